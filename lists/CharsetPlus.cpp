/*
 * Recognises and converts Cyrillic text between encodings. It detects UTF-16LE text by its FF FE
 * mark and narrows it to ANSI through CodePages in place, and it offers a letter-frequency test
 * that IsDosText applies with the CP866 letter sets. Two byte-shift converters use one delta
 * table, and ConvertToWin undoes ConvertFromWin for the listed letters. Thin wrappers convert
 * between OEM and ANSI, and IsOemText decides by comparing pairs of ANSI lower-case letters with
 * pairs of their OEM images.
 */
#include "CharsetPlus.h"

namespace {

using ByteSet = std::array<bool, 256>;

// Each byte of letters is marked once, so duplicates do no harm and an empty string gives an empty
// set.
ByteSet makeSet(std::string_view letters) {
    ByteSet set{};
    for (char c : letters)
        set[static_cast<unsigned char>(c)] = true;
    return set;
}

} // namespace

bool IsUnicodeText(std::string_view text) {
    // Both conditions are needed: "FF FE 41 00" passes, while three bytes starting FF FE fail
    // because of the odd size.
    return text.size() >= 2 && text.size() % 2 == 0 &&
           static_cast<unsigned char>(text[0]) == 0xFF &&
           static_cast<unsigned char>(text[1]) == 0xFE;
}

void UnicodeToAnsi(std::string& s, const CodePages& pages) {
    if (s.size() < 2)
        return;
    // An odd final byte is dropped, and a leading mark removes one unit: six bytes with the mark
    // give two units.
    size_t units = s.size() / 2;
    size_t from = 0;
    if (static_cast<unsigned char>(s[0]) == 0xFF && static_cast<unsigned char>(s[1]) == 0xFE) {
        from = 2;
        --units;
    }
    // One byte comes of every two, so the result is written over the text it is read from.
    char* p = s.data();
    for (size_t i = 0; i < units; ++i) {
        // Units are little-endian, low byte first; the read position from + 2 * i is never below
        // i, so writing p[i] never overwrites a byte still to be read.
        const size_t at = from + 2 * i;
        const char16_t unit = static_cast<char16_t>(static_cast<unsigned char>(p[at]) |
                                                    static_cast<unsigned char>(p[at + 1]) << 8);
        p[i] = static_cast<char>(pages.UnitToAnsi(unit));
    }
    // For example "FF FE 41 00 42 00" ends as two bytes.
    s.resize(units);
}

bool MatchesLetterStatistics(std::string_view text, std::string_view frequent,
                             std::string_view medium, std::string_view rare) {
    const ByteSet inFrequent = makeSet(frequent);
    const ByteSet inMedium = makeSet(medium);
    const ByteSet inRare = makeSet(rare);
    // Counts members rather than string lengths, so a letter listed twice counts once.
    const auto setSize = [](const ByteSet& set) {
        double size = 0;
        for (bool member : set)
            size += member ? 1 : 0;
        return size;
    };
    const double frequentSize = setSize(inFrequent);
    const double mediumSize = setSize(inMedium);
    const double rareSize = setSize(inRare);
    // The ratios below divide by the set sizes.
    if (frequentSize == 0 || mediumSize == 0 || rareSize == 0)
        return false;

    double c1 = 0, c2 = 0, c3 = 0;
    double n = static_cast<double>(text.size());
    // A byte counts in the first set that holds it; bytes in no set below 0x80 leave n, so spaces
    // and Latin text do not dilute the share, while other high bytes stay in it.
    for (char c : text) {
        const unsigned char b = static_cast<unsigned char>(c);
        if (inFrequent[b])
            c1 += 1;
        else if (inMedium[b])
            c2 += 1;
        else if (inRare[b])
            c3 += 1;
        else if (b < 0x80)
            n -= 1;
    }
    // Frequent letters must make up at least a fifth of n: with n of 100, a c1 of 19 fails because
    // 95 < 100.
    if (5 * c1 < n)
        return false;

    const double length = static_cast<double>(text.size());
    // Runs for texts under 100 bytes, or when set letters are under a twentieth of the length:
    // 1000 bytes with 40 set letters gives 1000 > 800, so the check runs.
    if (length < 100 || length > 20 * (c1 + c2 + c3)) {
        double pairs = 0;
        bool haveLast = false;
        size_t last = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            const unsigned char b = static_cast<unsigned char>(text[i]);
            if (!inFrequent[b] && !inMedium[b] && !inRare[b])
                continue;
            // A pair is two set letters at most five bytes apart that differ; runs of the same
            // letter never count.
            if (haveLast && i - last <= 5 && text[last] != text[i])
                pairs += 1;
            haveLast = true;
            last = i;
        }
        if (pairs < 2)
            return false;
        // For example a c1 of 30 needs at least 6 pairs.
        if (5 * pairs < c1)
            return false;
    }

    const double r1 = c1 / frequentSize;
    const double r2 = c2 / mediumSize;
    const double r3 = c3 / rareSize;
    // Rates are per set member, and each rarer set may reach at most half the rate of the one
    // before: an r1 of 2 and an r2 of 1.2 fail because 2.4 > 2.
    if (2 * r2 > r1)
        return false;
    if (2 * r3 > r2)
        return false;
    return true;
}

bool IsDosText(std::string_view text) {
    return MatchesLetterStatistics(text, CP866FrequentLetters, CP866MediumLetters,
                                   CP866RareLetters);
}

void ConvertFromWin(std::string& s, const LetterTable& deltas) {
    // Bytes outside RussianLetters keep a delta of zero and stay as they are; the subtraction
    // wraps modulo 256, and deltas must not be longer than RussianLetters.
    std::array<unsigned char, 256> t{};
    for (size_t i = 0; i < deltas.size(); ++i)
        t[static_cast<unsigned char>(RussianLetters[i])] = deltas[i];
    for (char& c : s) {
        const unsigned char b = static_cast<unsigned char>(c);
        c = static_cast<char>(static_cast<unsigned char>(b - t[b]));
    }
}

void ConvertToWin(std::string& s, const LetterTable& deltas) {
    // The letters are shifted to their foreign bytes first, so that adding the same deltas at
    // those bytes maps them back.
    std::string foreign(RussianLetters);
    ConvertFromWin(foreign, deltas);
    std::array<unsigned char, 256> t{};
    for (size_t i = 0; i < deltas.size(); ++i)
        t[static_cast<unsigned char>(foreign[i])] = deltas[i];
    for (char& c : s) {
        const unsigned char b = static_cast<unsigned char>(c);
        c = static_cast<char>(static_cast<unsigned char>(b + t[b]));
    }
}

void DosToWin(std::string& s) {
    ConvertToWin(s, CP866LetterDeltas);
}

void OemToAnsiInPlace(std::string& s, const CodePages& pages) {
    if (s.empty())
        return;
    // The conversion writes over its own input.
    OemToCharA(s.data(), s.data(), pages);
}

void AnsiToOemInPlace(std::string& s, const CodePages& pages) {
    if (s.empty())
        return;
    // Bytes after a NUL are not converted; they keep their place in the new string.
    std::string converted(s);
    CharToOemA(s.c_str(), converted.data(), pages);
    // Replaces s only after the whole copy is converted.
    s = std::move(converted);
}

size_t CountLetterPairs(std::string_view text, std::string_view letters) {
    const ByteSet inLetters = makeSet(letters);
    size_t count = 0;
    // Starts at 1 so that each byte has a predecessor; a letter counts when it differs from that
    // byte and the byte is ASCII lower case or a letter too, so "ab" with letters "b" gives 1.
    for (size_t i = 1; i < text.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        const unsigned char before = static_cast<unsigned char>(text[i - 1]);
        if (inLetters[b] && b != before && ((before >= 'a' && before <= 'z') || inLetters[before]))
            ++count;
    }
    return count;
}

bool IsOemText(std::string_view text, const CodePages& pages) {
    std::string lower;
    // Collects the high bytes that the code page marks as lower case.
    for (int b = 0x80; b <= 0xFF; ++b)
        if (IsCharLowerA(static_cast<char>(b), pages))
            lower += static_cast<char>(b);
    std::string image = lower;
    // image holds the same letters as their OEM bytes, in the same order.
    AnsiToOemInPlace(image, pages);
    const size_t a = CountLetterPairs(text, lower);
    const size_t b = CountLetterPairs(text, image);
    // OEM wins only when its pairs outnumber the ANSI pairs and exceed four: 3 against 5 is true,
    // 5 against 5 is false.
    return a < b && b > 4;
}
