#include "Random.h"

#include <chrono>
#include <random>

namespace {
std::mt19937& generator() {
    static std::mt19937 g(5489u);
    return g;
}
} // namespace

void Randomize() {
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    generator().seed(static_cast<uint32_t>(ticks));
}

int32_t Random(int32_t range) {
    std::uniform_int_distribution<int32_t> draw(0, range - 1);
    return draw(generator());
}

std::vector<int32_t> RandomDraws(int32_t range, size_t count) {
    // One distribution for all draws: a call per draw cost as much as the draw.
    std::uniform_int_distribution<int32_t> draw(0, range - 1);
    std::mt19937& g = generator();
    std::vector<int32_t> draws(count);
    for (int32_t& d : draws)
        d = draw(g);
    return draws;
}
