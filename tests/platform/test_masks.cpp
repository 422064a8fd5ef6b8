#include "Masks.h"
#include "SysUtils.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <string>

namespace {

std::string repeat(const std::string& part, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += part;
    return out;
}

struct MatchCase {
    std::string mask;
    std::string name;
    bool matches;
};

// Cases show as readable text in test listings: bytes outside ASCII as \xNN.
std::string printable(const std::string& s) {
    std::string out;
    for (unsigned char c : s) {
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

void PrintTo(const MatchCase& c, std::ostream* os) {
    *os << "'" << printable(c.mask) << "' on '" << printable(c.name) << "'";
}

class MaskMatches : public ::testing::TestWithParam<MatchCase> {};

TEST_P(MaskMatches, AsTheSyntaxSays) {
    const MatchCase& c = GetParam();
    EXPECT_EQ(TMask(c.mask).Matches(c.name), c.matches)
        << "mask '" << c.mask << "', name '" << c.name << "'";
}

INSTANTIATE_TEST_SUITE_P(
    Table, MaskMatches,
    ::testing::Values(
        // "*" and whole-name matching
        MatchCase{"*", "readme", true}, MatchCase{"*.*", "readme", false},
        MatchCase{"*.*", "a.b.c", true}, MatchCase{"*.*", ".gitignore", true},
        MatchCase{"*.txt", "a.txt.bak", false}, MatchCase{"a", "ab", false},
        MatchCase{"ab", "a", false}, MatchCase{"", "", true}, MatchCase{"", "a", false},
        MatchCase{"**a", "ba", true}, MatchCase{"*a", "aaa", true},
        MatchCase{"*ab", "aab", true}, // the run must give back what it took
        MatchCase{"a*a*a", "aa", false}, MatchCase{"a*b*c", "aXbYc", true},
        MatchCase{"a*b*c", "aXcYb", false}, MatchCase{"*x*", "x", true},
        // "?" and "*?"
        MatchCase{"a?", "a", false}, MatchCase{"a?", "ab", true}, MatchCase{"a??", "ab", false},
        MatchCase{"a*?", "a", true}, // "?" after "*" is dropped
        MatchCase{"*??x", "x", true}, MatchCase{"*?*", "", true}, MatchCase{"?", "\xFF", true},
        MatchCase{"?*", "", false},
        // case: ASCII letters only
        MatchCase{"*.TXT", "a.txt", true}, MatchCase{"ReadMe", "rEADmE", true},
        MatchCase{"\xC0", "\xE0", false}, // Cyrillic capital and small A in Windows-1251
        MatchCase{"\xC0", "\xC0", true},
        // ";" and "," are plain characters
        MatchCase{"*.txt;*.doc", "a.txt", false}, MatchCase{"a,b", "a,b", true},
        MatchCase{"a;b", "a;b", true},
        // sets
        MatchCase{"[abc]", "B", true}, MatchCase{"[abc]", "d", false},
        MatchCase{"[abc]", "ab", false}, MatchCase{"[a-c]x", "bx", true},
        MatchCase{"[A-C]x", "bX", true}, MatchCase{"[!a-c]", "d", true},
        MatchCase{"[!a-c]", "A", false}, MatchCase{"[*?]", "*", true},
        MatchCase{"[*?]", "a", false}, MatchCase{"[a!]", "!", true}, MatchCase{"[!!]", "a", true},
        MatchCase{"[!!]", "!", false},
        MatchCase{"[a-]]", "]", true}, // "]" ends the range, a later "]" the set
        MatchCase{"[a-]]", "z", true}, MatchCase{"[a-]]", "^", false},
        MatchCase{"[c-ax]", "b", false}, // a range whose end lies below its start
        MatchCase{"[c-ax]", "c", false}, MatchCase{"[c-ax]", "X", true},
        MatchCase{"[ac-e]", "A", true}, MatchCase{"[a-cx-z]", "y", true},
        MatchCase{"[a-c-e]", "d", true}, MatchCase{"[A-z]", "q", true},
        MatchCase{"[A-z]", "_", false},                               // ends fold to A-Z
        MatchCase{"[^-~]", "a", true}, MatchCase{"[^-~]", "A", true}, // by byte value, both cases
        MatchCase{"[\xC0-\xDF]", "\xC1", true}, MatchCase{"[\xC0-\xDF]", "\xE1", false},
        MatchCase{"*[0-9]", "file7", true}, MatchCase{"*[0-9]", "file", false}));

struct InvalidCase {
    std::string mask;
    int position;
};

void PrintTo(const InvalidCase& c, std::ostream* os) {
    *os << "'" << printable(c.mask) << "'";
}

class MaskInvalid : public ::testing::TestWithParam<InvalidCase> {};

TEST_P(MaskInvalid, ReportsTheFaultsPosition) {
    const InvalidCase& c = GetParam();
    try {
        TMask mask(c.mask);
        FAIL() << "no error for '" << c.mask << "'";
    } catch (const EMaskException& e) {
        EXPECT_EQ(e.Message(),
                  Format("'%s' is an invalid mask at (%d)", c.mask.c_str(), c.position));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, MaskInvalid,
    ::testing::Values(
        // a set with no closing "]": one past the end
        InvalidCase{"[abc", 5}, InvalidCase{"[", 2}, InvalidCase{"x[!", 4}, InvalidCase{"[a-", 4},
        InvalidCase{"[a-]", 5}, // "-]" does not close the set
        // an empty set: the "]"
        InvalidCase{"[]", 2}, InvalidCase{"[!]", 3}, InvalidCase{"x[]", 3}, InvalidCase{"[]]", 2},
        InvalidCase{"[z-a]", 5}, // its only range adds nothing
        // a "-" with nothing before it: the "-"
        InvalidCase{"[-a]", 2}, InvalidCase{"[!-a]", 3}, InvalidCase{"[-]", 2},
        // 31 runs of "*": the last character of the element after the 31st run
        InvalidCase{repeat("*a", 31), 62}, InvalidCase{repeat("**a", 31), 93},
        InvalidCase{repeat("*?a", 31), 93}, InvalidCase{repeat("*a", 30) + "*[xy]", 65},
        InvalidCase{repeat("*a", 31) + "bc", 62},
        // ... or one past the end when that run ends the mask
        InvalidCase{repeat("a*", 31), 63}, InvalidCase{repeat("*a", 30) + "*", 62},
        InvalidCase{repeat("*a", 30) + "*?", 63},
        // the set's own fault comes first
        InvalidCase{repeat("*a", 30) + "*[x", 64}));

TEST(Mask, MessageKeepsTheWholeMask) {
    const std::string mask("a\0[", 3);
    try {
        TMask m(mask);
        FAIL() << "no error";
    } catch (const EMaskException& e) {
        EXPECT_EQ(e.Message(), "'" + mask + "' is an invalid mask at (4)");
    }
}

TEST(Mask, ThirtyRunsAreAllowed) {
    EXPECT_NO_THROW(TMask(repeat("*a", 30)));
    EXPECT_NO_THROW(TMask(repeat("a*", 30)));
    EXPECT_NO_THROW(TMask(repeat("**?a", 30)));
}

TEST(Mask, ManyRunsAgainstALongNameFinish) {
    // Backtracking into every run would take for ever here.
    const TMask mask(repeat("*a", 29) + "*b");
    EXPECT_FALSE(mask.Matches(std::string(20000, 'a')));
    EXPECT_TRUE(mask.Matches(std::string(20000, 'a') + "b"));
}

TEST(Mask, OneMaskServesManyNames) {
    const TMask mask("*.txt");
    EXPECT_TRUE(mask.Matches("a.txt"));
    EXPECT_FALSE(mask.Matches("a.doc"));
    EXPECT_TRUE(mask.Matches("B.TXT"));
}

} // namespace
