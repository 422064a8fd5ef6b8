#include "Masks.h"

#include "SysUtils.h"

#include <string>

namespace {

unsigned char upper(unsigned char c) {
    return (c >= 'a' && c <= 'z') ? c - ('a' - 'A') : c;
}

[[noreturn]] void invalidMask(std::string_view mask, size_t position) {
    // Built by hand rather than with Format, so that a mask holding a NUL byte is shown whole.
    throw EMaskException("'" + std::string(mask) + "' is an invalid mask at (" +
                         std::to_string(position) + ")");
}

// Both cases of every ASCII letter the set holds in either case: a range such as
// "^-~" holds the lower-case letters by byte value and must match their capitals too.
void addOtherCase(std::bitset<256>& set) {
    for (int c = 'A'; c <= 'Z'; ++c) {
        if (set[c] || set[c + ('a' - 'A')]) {
            set.set(c);
            set.set(c + ('a' - 'A'));
        }
    }
}

} // namespace

TMask::TMask(std::string_view mask) {
    const size_t length = mask.size();
    bool star = false; // a "*" run waits for the next element
    int runs = 0;

    // last: 0-based index of the element's last character (length for the mask's end),
    // the place reported when the element follows one run too many.
    auto add = [&](const std::bitset<256>* accepts, size_t last) {
        if (star) {
            if (++runs > MaxStarRuns)
                invalidMask(mask, last + 1);
            steps_.push_back(Step{true, {}});
            star = false;
        }
        if (accepts)
            steps_.push_back(Step{false, *accepts});
    };

    for (size_t i = 0; i < length; ++i) {
        const auto c = static_cast<unsigned char>(mask[i]);
        std::bitset<256> accepts;
        if (c == '*') {
            star = true;
        } else if (c == '?') {
            // "*?" is "*": a "?" after a run is dropped.
            if (!star) {
                accepts.set();
                add(&accepts, i);
            }
        } else if (c == '[') {
            size_t p = i + 1;
            bool negate = false;
            if (p < length && mask[p] == '!') {
                negate = true;
                ++p;
            }
            bool havePrevious = false;
            unsigned char previous = 0;
            // A character is a member of its own only when no "-" follows it: a range
            // whose end lies below its start adds nothing, its start included.
            bool pending = false;
            while (p < length && mask[p] != ']') {
                if (mask[p] == '-') {
                    if (!havePrevious)
                        invalidMask(mask, p + 1);
                    // The character after "-" always ends the range, even a "]".
                    if (p + 1 >= length)
                        invalidMask(mask, length + 1);
                    const unsigned char last = upper(static_cast<unsigned char>(mask[p + 1]));
                    for (unsigned b = previous; b <= last; ++b)
                        accepts.set(b);
                    previous = last;
                    pending = false;
                    p += 2;
                } else {
                    if (pending)
                        accepts.set(previous);
                    previous = upper(static_cast<unsigned char>(mask[p]));
                    havePrevious = true;
                    pending = true;
                    ++p;
                }
            }
            if (p >= length)
                invalidMask(mask, length + 1);
            if (pending)
                accepts.set(previous);
            if (accepts.none())
                invalidMask(mask, p + 1);
            addOtherCase(accepts);
            if (negate)
                accepts.flip();
            add(&accepts, p);
            i = p;
        } else {
            accepts.set(c);
            accepts.set(upper(c));
            if (c >= 'A' && c <= 'Z')
                accepts.set(c + ('a' - 'A'));
            add(&accepts, i);
        }
    }
    add(nullptr, length); // a trailing run counts as well
}

bool TMask::Matches(std::string_view name) const {
    // Greedy matching that returns to the last "*" on a mismatch: every other step takes
    // exactly one character, so the last run can absorb whatever an earlier one would
    // have, and the work stays within name length times mask length.
    const size_t count = steps_.size();
    size_t s = 0;
    size_t n = 0;
    size_t starStep = count; // none yet
    size_t starName = 0;
    while (n < name.size()) {
        if (s < count && steps_[s].star) {
            starStep = s++;
            starName = n;
        } else if (s < count && steps_[s].accepts[static_cast<unsigned char>(name[n])]) {
            ++s;
            ++n;
        } else if (starStep != count) {
            s = starStep + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (s < count && steps_[s].star)
        ++s;
    return s == count;
}
