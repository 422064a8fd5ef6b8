#pragma once
// The two 8-bit code pages of the system: the ANSI code page, in which every text
// is held, and the OEM (DOS) code page, which is only recognised in list files.

#include <array>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

/// A code page name that ICU does not know, or one that is not single-byte with ASCII
/// in its lower half.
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

    /// One UTF-16 unit in the ANSI code page: the exact character, else ICU's fallback,
    /// else the base letter of an accented one, else '?' (surrogates too).
    unsigned char UnitToAnsi(char16_t unit) const { return (*unicodeToAnsi_)[unit]; }
    /// One byte converted between the two code pages (bytes 00 to 7F stay as they are;
    /// a byte the source code page leaves undefined stays too).
    unsigned char OemToAnsi(unsigned char b) const { return oemToAnsi_[b]; }
    unsigned char AnsiToOem(unsigned char b) const { return ansiToOem_[b]; }
    /// The ANSI byte is a lower-case letter.
    bool IsAnsiLower(unsigned char b) const { return ansiLower_[b]; }
    /// The ANSI byte's upper- or lower-case partner in the ANSI code page, or b itself.
    unsigned char AnsiUpper(unsigned char b) const { return ansiUpperCase_[b]; }
    unsigned char AnsiLower(unsigned char b) const { return ansiLowerCase_[b]; }

    /// AnsiToUnicode of b, except that a byte the code page defines no character for becomes
    /// privateBase plus the byte, so that it can come back.
    char16_t AnsiToUnit(unsigned char b, char16_t privateBase) const {
        const char16_t c = ansiToUnicode_[b];
        return c == u'\uFFFD' ? static_cast<char16_t>(privateBase + b) : c;
    }
    /// UnitToAnsi of unit, except that privateBase plus a byte the code page defines no
    /// character for becomes that byte again.
    unsigned char UnitToAnsi(char16_t unit, char16_t privateBase) const {
        const auto offset = static_cast<char16_t>(unit - privateBase);
        return offset <= 0xFF && ansiToUnicode_[offset] == u'\uFFFD'
                   ? static_cast<unsigned char>(offset)
                   : UnitToAnsi(unit);
    }

    /// AnsiToUnit of every byte of text into out (text.size() units). On every core for a
    /// long text.
    void AnsiToUnits(std::string_view text, char16_t* out, char16_t privateBase) const;
    /// UnitToAnsi with privateBase of every unit into out (units.size() bytes). On every core
    /// for a long text.
    void UnitsToAnsi(std::u16string_view units, char* out, char16_t privateBase) const;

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

    /// The code pages a settings file names: empty values mean the defaults. A bad value
    /// gives the default for that code page, and *problem (when given) one message that
    /// names every bad value; otherwise *problem is cleared.
    static CodePages FromSettings(std::string_view ansi, std::string_view oem,
                                  std::string* problem);

    /// Resolves a setting value to ICU's canonical name of a single-byte code page.
    static std::string ResolveName(std::string_view name);

private:
    std::string ansiName_;
    std::string oemName_;
    std::array<char16_t, 256> ansiToUnicode_{};
    std::array<char16_t, 256> oemToUnicode_{};
    // Shared between copies: 64 KiB that never changes once built.
    std::shared_ptr<const std::array<unsigned char, 65536>> unicodeToAnsi_;
    std::array<unsigned char, 256> oemToAnsi_{};
    std::array<unsigned char, 256> ansiToOem_{};
    std::array<bool, 256> ansiLower_{};
    std::array<unsigned char, 256> ansiUpperCase_{};
    std::array<unsigned char, 256> ansiLowerCase_{};
};

// Stand-ins for the Windows code-page calls, over a pair of code pages.

/// UTF-16 units to the ANSI code page, one byte a unit (see CodePages::UnitToAnsi).
std::string WideCharToMultiByte(std::u16string_view units,
                                const CodePages& pages = CodePages::Current());
/// Converts the NUL-terminated text at src from the OEM to the ANSI code page into dst,
/// which may be src itself; the conversion ends at the first NUL byte.
void OemToCharA(const char* src, char* dst, const CodePages& pages = CodePages::Current());
/// Converts the NUL-terminated text at src from the ANSI to the OEM code page into dst.
/// Unlike OemToCharA it guesses no base letters, and a character the OEM code page lacks
/// becomes SUB (1A), so that detection built on it never takes plain ASCII text (a letter,
/// a question mark) for the image of a letter.
void CharToOemA(const char* src, char* dst, const CodePages& pages = CodePages::Current());
/// The byte stands for a lower-case letter in the ANSI code page.
bool IsCharLowerA(char c, const CodePages& pages = CodePages::Current());
/// Upper-cases (lower-cases) length bytes in place in the ANSI code page; returns length.
size_t CharUpperBuffA(char* buffer, size_t length, const CodePages& pages = CodePages::Current());
size_t CharLowerBuffA(char* buffer, size_t length, const CodePages& pages = CodePages::Current());
