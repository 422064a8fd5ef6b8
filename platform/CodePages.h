#pragma once
// The two 8-bit code pages of the system: the ANSI code page, in which every text
// is held, and the OEM (DOS) code page, which is only recognised in list files.

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

/// A code page name that ICU does not know, or one that is not single-byte.
class EInvalidCodePage : public std::invalid_argument {
    using std::invalid_argument::invalid_argument;
};

/// One pair of single-byte code pages, with their byte-to-Unicode tables.
class CodePages {
public:
    static constexpr const char* DefaultAnsi = "windows-1251";
    static constexpr const char* DefaultOem = "ibm-866";

    /// Each name is an ICU converter name or a Windows code-page number ("1252").
    /// Throws EInvalidCodePage for an unknown or multi-byte code page.
    explicit CodePages(std::string_view ansi = DefaultAnsi, std::string_view oem = DefaultOem);

    /// ICU's canonical names of the two code pages.
    const std::string& AnsiName() const { return ansiName_; }
    const std::string& OemName() const { return oemName_; }

    /// The character a byte stands for; U+FFFD where the code page defines none.
    char16_t AnsiToUnicode(unsigned char b) const { return ansiToUnicode_[b]; }
    char16_t OemToUnicode(unsigned char b) const { return oemToUnicode_[b]; }

    /// UTF-16 to the ANSI code page, one byte a unit: a character the code page lacks
    /// becomes a similar one where ICU's fallbacks define it, else the default character.
    std::string UnicodeToAnsi(std::u16string_view text) const;
    /// UTF-8 (file names, the desktop's texts) to the ANSI code page, as UnicodeToAnsi.
    std::string Utf8ToAnsi(std::string_view text) const;
    /// ANSI bytes to UTF-8; a byte the code page leaves undefined becomes U+FFFD.
    std::string AnsiToUtf8(std::string_view text) const;

    /// The code pages every part of the program uses unless it is handed others.
    static const CodePages& Current();
    /// Replaces the process's code pages (start-up; tests).
    static void SetCurrent(const CodePages& pages);

    /// Resolves a setting value to ICU's canonical name of a single-byte code page.
    static std::string ResolveName(std::string_view name);

private:
    std::string ansiName_;
    std::string oemName_;
    std::array<char16_t, 256> ansiToUnicode_{};
    std::array<char16_t, 256> oemToUnicode_{};
};
