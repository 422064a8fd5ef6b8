/*
 * Formats printf-style text into a std::string and converts text to a 32-bit integer. Format
 * measures the result first, then writes it; StrToInt raises EConvertError where TryStrToInt
 * returns false.
 */
#include "SysUtils.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>

std::string Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    // The first vsnprintf consumes its argument list, so the measuring pass works on a copy and
    // the writing pass on the original.
    va_copy(copy, args);
    const int size = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string result;
    // A negative size (a formatting error) or zero leaves the result empty.
    if (size > 0) {
        result.resize(static_cast<size_t>(size));
        // size + 1 lets vsnprintf place its closing NUL on the string's own terminator.
        std::vsnprintf(result.data(), result.size() + 1, format, args);
    }
    va_end(args);
    return result;
}

bool TryStrToInt(std::string_view text, int& value) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    const std::string_view rest = text.substr(i);
    uint64_t magnitude = 0;
    size_t digits = 0;
    if (rest.starts_with('$') || rest.starts_with('x') || rest.starts_with('X') ||
        rest.starts_with("0x") || rest.starts_with("0X")) {
        // "0x" skips two characters and the other prefixes one: "0x1F" leaves "1F".
        const std::string_view hex = rest.substr(rest[0] == '0' ? 2 : 1);
        for (char c : hex) {
            int digit;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            else
                return false;
            magnitude = magnitude * 16 + static_cast<unsigned>(digit);
            // The check after each digit lets leading zeros pass but fails a ninth significant
            // digit.
            if (magnitude > 0xFFFFFFFFu)
                return false;
            ++digits;
        }
        if (digits == 0)
            return false;
        // The eight digits are the value's 32 bits: $FFFFFFFF is -1.
        const uint32_t bits = static_cast<uint32_t>(magnitude);
        value = static_cast<int32_t>(negative ? 0u - bits : bits);
        return true;
    }
    // The negative bound is one larger: "-2147483648" passes, "2147483648" fails.
    const uint64_t limit = negative ? uint64_t{1} << 31 : (uint64_t{1} << 31) - 1;
    for (char c : rest) {
        if (c < '0' || c > '9')
            return false;
        magnitude = magnitude * 10 + static_cast<unsigned>(c - '0');
        if (magnitude > limit)
            return false;
        ++digits;
    }
    if (digits == 0)
        return false;
    // Negating through int64_t turns a magnitude of 2^31 into INT_MIN without overflow.
    value =
        negative ? static_cast<int>(-static_cast<int64_t>(magnitude)) : static_cast<int>(magnitude);
    return true;
}

int StrToInt(std::string_view text) {
    int value = 0;
    if (!TryStrToInt(text, value))
        // Built whole rather than through Format: the text may hold any byte.
        throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
    return value;
}
