#include "CodePages.h"
#include "Collation.h"
#include "Parallel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

int sign(int v) {
    return (v > 0) - (v < 0);
}

// Puts the default code pages and the user's locale back after each test.
class CollationTest : public testing::Test {
protected:
    void TearDown() override {
        CodePages::SetCurrent(CodePages());
        Collation::SetLocale("");
    }
};

struct PairCase {
    std::string a, b;
    int expected;
};

TEST_F(CollationTest, IgnoresCaseKeepsAccents) {
    const PairCase cases[] = {
        {"a", "A", 0},
        {"apple", "APPLE", 0},
        {"a", "b", -1},
        {"B", "a", 1},
        {"", "a", -1},
        {"", "", 0},
        {"abc", "ABD", -1},
        {"ab", "abc", -1},
        {"\xE0\xE1\xE2", "\xC0\xC1\xC2", 0}, // Cyrillic in Windows-1251, lower vs upper
        {"\xE5", "\xB8", -1},                // e before yo: the accent counts
        {"\xB8", "\xA8", 0},                 // yo in both cases
        {"z", "\xE0", -1},                   // Latin before Cyrillic in the root order
    };
    for (const PairCase& c : cases) {
        EXPECT_EQ(sign(AnsiCompareText(c.a, c.b)), c.expected) << c.a << " vs " << c.b;
        EXPECT_EQ(sign(AnsiCompareText(c.b, c.a)), -c.expected) << c.b << " vs " << c.a;
    }
}

TEST_F(CollationTest, PosixLocaleUsesTheRootOrderWhereCaseIsIgnored) {
    const char* saved = std::getenv("LC_ALL");
    const std::string keep = saved ? saved : "";
    setenv("LC_ALL", "C", 1);
    Collation::SetLocale("");
    EXPECT_EQ(Collation::Instance().LocaleName(), "");
    EXPECT_EQ(AnsiCompareText("a", "A"), 0);
    if (saved)
        setenv("LC_ALL", keep.c_str(), 1);
    else
        unsetenv("LC_ALL");
}

struct PageSetup {
    const char* ansi;
    const char* oem;
    const char* locale;
};

std::string randomText(std::mt19937& rng) {
    static const std::string common = "aAbBeElL1290 -.,'\xB7\xE0\xC0\xE5\xB8\xA8\xB9";
    std::string t(rng() % 7, ' ');
    for (char& c : t)
        c = rng() % 3 == 0 ? static_cast<char>(rng() % 256) : common[rng() % common.size()];
    return t;
}

// The per-byte tables must give exactly ICU's order, whatever the code page and locale;
// where they cannot, ICU itself is used.
TEST_F(CollationTest, AgreesWithIcuForEveryCodePageAndLocale) {
    const PageSetup setups[] = {{"1251", "866", ""},   {"1251", "866", "ru"},
                                {"1252", "850", ""},   {"1252", "850", "de"},
                                {"1252", "850", "sk"}, {"1250", "852", "cs"},
                                {"1253", "737", "el"}, {"1257", "775", "lt"},
                                {"1254", "857", "tr"}, {"1252", "850", "fr_CA"}};
    std::mt19937 rng(7);
    for (const PageSetup& s : setups) {
        CodePages::SetCurrent(CodePages(s.ansi, s.oem));
        Collation::SetLocale(s.locale);
        const Collation& collation = Collation::Instance();
        for (int i = 0; i < 4000; ++i) {
            const std::string a = randomText(rng), b = randomText(rng);
            ASSERT_EQ(sign(collation.Compare(a, b)), sign(collation.CompareIcu(a, b)))
                << s.ansi << "/" << s.locale << ": '" << a << "' vs '" << b << "'";
        }
    }
}

std::string_view textAt(const void* c, size_t i) {
    return (*static_cast<const std::vector<std::string>*>(c))[i];
}

// Checks an ordering of texts against a comparison: ascending, equal texts by their
// numbers, a group mark exactly where a text differs from the one before it.
void expectOrderedBy(const std::vector<std::string>& texts, const SortKeys& keys,
                     const SortKeys::Ordering& sorted,
                     int (*compare)(std::string_view, std::string_view), const std::string& what) {
    const std::vector<uint32_t>& order = sorted.order;
    ASSERT_EQ(order.size(), texts.size()) << what;
    if (texts.empty())
        return;
    ASSERT_EQ(sorted.startsGroup[0], 1) << what;
    std::vector<bool> seen(texts.size());
    for (size_t i = 0; i < order.size(); ++i) {
        ASSERT_LT(order[i], texts.size()) << what;
        ASSERT_FALSE(seen[order[i]]) << what << ": text " << order[i] << " twice";
        seen[order[i]] = true;
    }
    for (size_t i = 1; i < order.size(); ++i) {
        const int c = sign(compare(texts[order[i - 1]], texts[order[i]]));
        ASSERT_LE(c, 0) << what << ": out of order at " << i;
        if (c == 0) {
            ASSERT_LT(order[i - 1], order[i]) << what << ": equal texts keep their numbering";
        }
        ASSERT_EQ(sign(keys.Compare(order[i - 1], order[i])), c) << what << " at " << i;
        ASSERT_EQ(sorted.startsGroup[i], c != 0 ? 1 : 0) << what << ": group mark at " << i;
    }
}

int compareText(std::string_view a, std::string_view b) {
    return AnsiCompareText(a, b);
}
int compareIcu(std::string_view a, std::string_view b) {
    return Collation::Instance().CompareIcu(a, b);
}

TEST_F(CollationTest, SortKeyOrderIsTheComparisonsOrder) {
    for (const char* locale : {"", "ru", "sk"}) {
        Collation::SetLocale(locale);
        std::mt19937 rng(11);
        std::vector<std::string> texts(3000);
        // Long shared beginnings take the sort past its first key bytes.
        for (size_t i = 0; i < texts.size(); i += 3)
            texts[i] = std::string(30 + i % 50, 'm');
        for (std::string& t : texts)
            t += randomText(rng);
        const SortKeys keys(texts.size(), textAt, &texts);
        expectOrderedBy(texts, keys, keys.Order(true), compareText, locale);
    }
}

struct LongTextsCase {
    const char* name;
    std::vector<std::string> (*make)();
};

// Lines of 65535 letters that agree on nearly all of them: sorting must cost their length,
// not its square (each group of equal beginnings once read again from the start took seconds).
const LongTextsCase longTextsCases[] = {
    {"TwentyEqualLines", [] { return std::vector<std::string>(20, std::string(65535, 'a')); }},
    {"CaseDiffersDeepInside",
     [] {
         std::vector<std::string> texts(24, std::string(65535, 'a'));
         for (size_t i = 0; i < texts.size(); ++i)
             texts[i][65535 - 1 - i * i * 97] = i % 3 ? 'A' : 'b';
         return texts;
     }},
    {"LastLettersDiffer",
     [] {
         std::vector<std::string> texts(40, std::string(65534, 'a'));
         for (size_t i = 0; i < texts.size(); ++i)
             texts[i] += "bBcCaA\xE0\xC0"[i % 8];
         return texts;
     }},
    {"PrefixesOfOneAnother",
     [] {
         std::vector<std::string> texts;
         for (size_t i = 0; i < 30; ++i)
             texts.push_back(std::string(65535 - (i % 10) * 7, i % 2 ? 'a' : 'A'));
         return texts;
     }},
    {"AccentAtTheEnd",
     [] {
         std::vector<std::string> texts(18, std::string(65535, '\xE5'));
         for (size_t i = 0; i < texts.size(); i += 2)
             texts[i].back() = '\xB8'; // e and yo differ only at the secondary level
         return texts;
     }},
};

TEST_F(CollationTest, LongSimilarTextsSortByTheComparison) {
    for (const char* locale : {"", "sk"}) {
        Collation::SetLocale(locale);
        for (const LongTextsCase& c : longTextsCases) {
            const std::vector<std::string> texts = c.make();
            const SortKeys keys(texts.size(), textAt, &texts);
            expectOrderedBy(texts, keys, keys.Order(true), compareIcu,
                            std::string(c.name) + " in '" + locale + "'");
        }
    }
}

// Large lists are sorted on every core, in rounds of large runs cut into pieces: the result
// must be the one a small list gets, whatever the split.
TEST_F(CollationTest, LargeListsOrderAsSmallOnes) {
    for (const char* locale : {"", "sk"}) {
        Collation::SetLocale(locale);
        std::mt19937 rng(29);
        std::vector<std::string> texts;
        // Short texts with many equal ones, so that groups straddle the pieces.
        for (size_t i = 0; i < ParallelFrom; ++i)
            texts.push_back(randomText(rng));
        // A large run that agrees on far more than one chunk of key bytes.
        for (size_t i = 0; i < ParallelFrom + 500; ++i)
            texts.push_back(std::string(60, i % 2 ? 'm' : 'M') + randomText(rng) + randomText(rng));
        // Equal texts in a large group of their own.
        for (size_t i = 0; i < ParallelFrom / 2; ++i)
            texts.push_back(i % 3 ? "same" : "SAME");
        std::shuffle(texts.begin(), texts.end(), rng);
        const SortKeys keys(texts.size(), textAt, &texts);
        expectOrderedBy(texts, keys, keys.Order(true), compareText, locale);
        const SortKeys::Ordering plain = keys.Order(false);
        EXPECT_EQ(plain.order, keys.Order(true).order) << "the marks change no order";
    }
}

TEST_F(CollationTest, IsATotalOrder) {
    std::mt19937 rng(3);
    for (int i = 0; i < 20000; ++i) {
        const std::string a = randomText(rng), b = randomText(rng), c = randomText(rng);
        const int ab = AnsiCompareText(a, b), bc = AnsiCompareText(b, c);
        if (ab <= 0 && bc <= 0) {
            ASSERT_LE(AnsiCompareText(a, c), 0) << a << " " << b << " " << c;
        }
        if (ab == 0) {
            ASSERT_EQ(sign(AnsiCompareText(a, c)), sign(bc)) << a << " " << b << " " << c;
        }
    }
}

TEST(CodePagesTest, AcceptsNamesAndNumbersOfSingleByteCodePagesOnly) {
    EXPECT_EQ(CodePages("1251", "866").AnsiName(), CodePages("windows-1251", "cp866").AnsiName());
    EXPECT_THROW(CodePages("utf-8", "866"), EInvalidCodePage);
    EXPECT_THROW(CodePages("1251", "no-such-page"), EInvalidCodePage);
    EXPECT_THROW(CodePages("", "866"), EInvalidCodePage);
}

} // namespace
