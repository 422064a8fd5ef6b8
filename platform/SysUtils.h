#pragma once
// Errors and small run-time helpers that the rest of the system builds on.

#include <exception>
#include <string>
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
