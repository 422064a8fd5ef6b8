#pragma once
// File-name masks: "*" runs, "?", and sets "[...]" with ranges and a "!" complement.

#include <bitset>
#include <string_view>
#include <vector>

/// A file-name mask, checked and compiled once; then tested against any number of names.
class TMask {
public:
    /// The most runs of "*" one mask may hold.
    static constexpr int MaxStarRuns = 30;

    /// Raises EMaskException "'%s' is an invalid mask at (%d)" for an invalid mask.
    explicit TMask(std::string_view mask);

    /// True when the whole name matches the whole mask. ASCII letters match regardless
    /// of case; every other byte only itself.
    bool Matches(std::string_view name) const;

private:
    // One step of the compiled mask: a "*" run, or one character out of a set
    // (a plain character and "?" are sets too).
    struct Step {
        bool star = false;
        std::bitset<256> accepts;
    };

    std::vector<Step> steps_;
};
