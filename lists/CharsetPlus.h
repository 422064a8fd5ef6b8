#pragma once
// Recognising the encoding of a list file's bytes and converting them to the ANSI code
// page: UTF-16 with a byte-order mark, DOS Cyrillic (CP866) by its letter statistics, and
// the OEM code page by pairs of lower-case letters. No state is kept between calls.

#include "CodePages.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

/// A foreign Cyrillic code page: entry i is (the Windows-1251 code of letter i of
/// RussianLetters minus its code in the foreign code page) mod 256.
using LetterTable = std::array<unsigned char, 66>;

/// The 33 lower-case then the 33 upper-case Russian letters in Windows-1251, in the order
/// а б в г д е ё ж з и й к л м н о п р с т у ф х ц ч ш щ ь ы ъ э ю я.
inline constexpr std::string_view RussianLetters{
    "\xE0\xE1\xE2\xE3\xE4\xE5\xB8\xE6\xE7\xE8\xE9\xEA\xEB\xEC\xED\xEE\xEF"
    "\xF0\xF1\xF2\xF3\xF4\xF5\xF6\xF7\xF8\xF9\xFC\xFB\xFA\xFD\xFE\xFF"
    "\xC0\xC1\xC2\xC3\xC4\xC5\xA8\xC6\xC7\xC8\xC9\xCA\xCB\xCC\xCD\xCE\xCF"
    "\xD0\xD1\xD2\xD3\xD4\xD5\xD6\xD7\xD8\xD9\xDC\xDB\xDA\xDD\xDE\xDF",
    66};

/// The letter table of CP866.
inline constexpr LetterTable CP866LetterDeltas{
    // а to е, ё, ж to п
    0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0xC7, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40,
    0x40,
    // р to я
    0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10,
    // А to Е, Ё, Ж to Я
    0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0xB8, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40,
    0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40,
    0x40};

/// The letter sets of the CP866 test, as CP866 bytes: а е и о; б г з й ч ы ь я; ц э.
inline constexpr std::string_view CP866FrequentLetters{"\xA0\xA5\xA8\xAE", 4};
inline constexpr std::string_view CP866MediumLetters{"\xA1\xA3\xA7\xA9\xE7\xEB\xEC\xEF", 8};
inline constexpr std::string_view CP866RareLetters{"\xE6\xED", 2};

/// The text is UTF-16 little-endian with a byte-order mark (even length, FF FE first).
bool IsUnicodeText(std::string_view text);
/// s becomes its 16-bit units (after a mark, which is dropped) in the ANSI code page; an
/// odd last byte is dropped, a text under 2 bytes stays as it is.
void UnicodeToAnsi(std::string& s, const CodePages& pages = CodePages::Current());

/// The frequent letters are common in text, the medium ones less and the rare ones rarer
/// still, with enough pairs of different letters close together. False when a set is empty.
bool MatchesLetterStatistics(std::string_view text, std::string_view frequent,
                             std::string_view medium, std::string_view rare);
/// MatchesLetterStatistics with the three CP866 sets.
bool IsDosText(std::string_view text);

/// The 66 Windows-1251 letters in s become their codes in the foreign code page.
void ConvertFromWin(std::string& s, const LetterTable& deltas);
/// The 66 letters of the foreign code page in s become their Windows-1251 codes.
void ConvertToWin(std::string& s, const LetterTable& deltas);
/// ConvertToWin with CP866LetterDeltas: only the Russian letters change.
void DosToWin(std::string& s);

/// s from the OEM to the ANSI code page, up to its first NUL byte; the length stays.
void OemToAnsiInPlace(std::string& s, const CodePages& pages = CodePages::Current());
/// s from the ANSI to the OEM code page, up to its first NUL byte; the length stays.
void AnsiToOemInPlace(std::string& s, const CodePages& pages = CodePages::Current());

/// The positions (from the second) whose byte is in letters, differs from the byte before,
/// and follows an ASCII lower-case letter or a byte in letters.
size_t CountLetterPairs(std::string_view text, std::string_view letters);
/// The text has more pairs of the OEM images of the ANSI lower-case letters than of those
/// letters themselves, and more than 4.
bool IsOemText(std::string_view text, const CodePages& pages = CodePages::Current());
