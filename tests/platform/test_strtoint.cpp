/*
 * Table tests of StrToInt and TryStrToInt, one row per text. Each valid text must give its value.
 * Each invalid text must leave TryStrToInt's output as it was and make StrToInt throw an
 * EConvertError that quotes the whole text. The valid rows cover signs, leading blanks and zeros,
 * both ends of the 32-bit range, and hexadecimal after "$", "x" or "0x". The invalid rows cover
 * stray characters, bare signs and prefixes, values one past each end, and an embedded NUL.
 */
#include "SysUtils.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ValidCase {
    const char* text;
    int value;
};

// gtest shows a parameter through PrintTo, so a failing row is named by its quoted text.
void PrintTo(const ValidCase& c, std::ostream* os) {
    *os << "'" << c.text << "'";
}

class StrToIntValid : public ::testing::TestWithParam<ValidCase> {};

TEST_P(StrToIntValid, GivesTheNumbersValue) {
    EXPECT_EQ(StrToInt(GetParam().text), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StrToIntValid,
    ::testing::Values(ValidCase{"0", 0}, ValidCase{"42", 42}, ValidCase{"   42", 42},
                      ValidCase{"+42", 42}, ValidCase{"-42", -42}, ValidCase{" -7", -7},
                      ValidCase{"0007", 7}, ValidCase{"-0", 0},
                      ValidCase{"2147483647", 2147483647},       // the top of the range
                      ValidCase{"-2147483648", -2147483647 - 1}, // and its bottom
                      ValidCase{"000000000000002147483647", 2147483647}, ValidCase{"$1F", 31},
                      ValidCase{"x1f", 31}, ValidCase{"X10", 16}, ValidCase{"0x10", 16},
                      ValidCase{"0Xff", 255}, ValidCase{"-$10", -16}, ValidCase{" +0x10", 16},
                      ValidCase{"$FFFFFFFF", -1}, // eight digits are the value's 32 bits
                      ValidCase{"$80000000", -2147483647 - 1}, ValidCase{"-$FFFFFFFF", 1},
                      ValidCase{"$000000000001", 1})); // leading zeros are no digits of the value

class StrToIntInvalid : public ::testing::TestWithParam<std::string> {};

TEST_P(StrToIntInvalid, FailsWithTheWholeText) {
    const std::string& text = GetParam();
    // 123 is a marker: any other value after a failed TryStrToInt means the output was written.
    int value = 123;
    EXPECT_FALSE(TryStrToInt(text, value));
    EXPECT_EQ(value, 123); // untouched on failure
    try {
        StrToInt(text);
        FAIL() << "no error for '" << text << "'";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'" + text + "' is not a valid integer value");
    }
}

// The last row gives an explicit length of 3 so its text keeps the NUL between "4" and "2". The
// literal is split in two so that the \0 and the 2 are not read as one octal escape.
INSTANTIATE_TEST_SUITE_P(Table, StrToIntInvalid,
                         ::testing::Values("", " ", "+", "-", "42 ", "4 2", "\t42", "42\r", "ten",
                                           "1e3", "1.0", "--1", "+-1", "- 1",
                                           "2147483648",  // one past the top
                                           "-2147483649", // one past the bottom
                                           "99999999999999999999999", "$", "0x", "x", "$G", "$1 ",
                                           "$ 1",
                                           "$100000000", // nine significant digits
                                           "0x-1", "$+1", "0b1",
                                           std::string("4\0"
                                                       "2",
                                                       3)));

} // namespace
