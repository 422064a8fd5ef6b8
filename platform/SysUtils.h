#pragma once
// Errors and small run-time helpers that the rest of the system builds on.

#include <exception>
#include <string>
#include <string_view>
#include <utility>

/// Base of every error the system raises; its message is what the user is shown.
class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }
    const std::string& Message() const { return message_; }

private:
    std::string message_;
};

/// An index outside a string list: "List index out of bounds (%d)".
class EStringListError : public Exception {
    using Exception::Exception;
};
/// A file that cannot be opened: "Cannot open file "%s". %s".
class EFOpenError : public Exception {
    using Exception::Exception;
};
/// A file that cannot be created or replaced: "Cannot create file "%s". %s".
class EFCreateError : public Exception {
    using Exception::Exception;
};
/// A file that was opened but could not be read whole: "Cannot read file "%s". %s".
class EReadError : public Exception {
    using Exception::Exception;
};
/// A write that stopped short: "Stream write error".
class EWriteError : public Exception {
    using Exception::Exception;
};
/// A text that is no integer: "'%s' is not a valid integer value".
class EConvertError : public Exception {
    using Exception::Exception;
};
/// An invalid file-name mask: "'%s' is an invalid mask at (%d)".
class EMaskException : public Exception {
    using Exception::Exception;
};

/// printf-style formatting into a std::string (%s takes a const char*).
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// A whole text as a 32-bit integer: leading blanks (spaces only), an optional sign, then
/// decimal digits in the 32-bit signed range, or up to eight significant hexadecimal
/// digits after "$", "x", "X", "0x" or "0X" (taken as the 32 bits of the value); nothing
/// may follow. False when the text is no such number.
bool TryStrToInt(std::string_view text, int& value);
/// TryStrToInt or EConvertError "'%s' is not a valid integer value".
int StrToInt(std::string_view text);
