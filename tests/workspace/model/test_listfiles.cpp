/*
 * Checks the helpers behind list files: the HTML page a list is exported to, the test for a folder
 * part in a file name, the number sequences a list of numbers is built from, and the final
 * separator a search folder gets. Table-driven cases compare each helper's exact output. PageLines
 * first checks that every line break of a page is CR LF and then splits the page into lines, so
 * the page tests compare it line by line.
 */
#include "ListFiles.h"
#include "SimpleLists.h"

#include "ListSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testsupport::Lines;
using testsupport::linesOf;
using testsupport::listOf;

// The page's lines, each of which must end in CR LF, the last one too.
Lines PageLines(const std::string& page) {
    // The split into lines would look the same with or without a final CR LF, so the ending is
    // checked here, before SetText can hide it.
    EXPECT_TRUE(page.size() >= 2 && page.compare(page.size() - 2, 2, "\r\n") == 0);
    TStringList lines;
    lines.SetText(page);
    // If the list's text differs from the page, some break in the page was a lone CR or LF rather
    // than CR LF.
    EXPECT_EQ(lines.Text(), page) << "every break is CR LF";
    return linesOf(lines);
}

// Even an empty list gives the opening line, the bold name with the list's opening tag, and the
// closing line, each ending in CR LF.
TEST(HtmlPage, ListWithoutItemsGivesThreeLines) {
    EXPECT_EQ(HtmlPageText("List #1", TStringList()),
              "<html><body>\r\n<b>List #1</b><ul>\r\n</ul></body></html>\r\n");
}

TEST(HtmlPage, FruitsWithTheLessThanSignEscaped) {
    EXPECT_EQ(PageLines(HtmlPageText("Fruits", listOf({"apple", "x<y"}))),
              (Lines{"<html><body>", "<b>Fruits</b><ul>", "<li>apple</li>", "<li>x&lt;y</li>",
                     "</ul></body></html>"}));
}

struct EscapeCase {
    const char* name;
    std::string text;
    std::string written;
};

// With this, gtest shows a failing case by its name instead of dumping its bytes.
void PrintTo(const EscapeCase& c, std::ostream* os) {
    *os << c.name;
}

class HtmlEscaping : public testing::TestWithParam<EscapeCase> {};

TEST_P(HtmlEscaping, InNameAndItems) {
    // The same text is the page name and the first item, followed by an empty second item, so
    // every case gives five lines: opening, name, two items, closing.
    const Lines lines = PageLines(HtmlPageText(GetParam().text, listOf({GetParam().text, ""})));
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1], "<b>" + GetParam().written + "</b><ul>");
    EXPECT_EQ(lines[2], "<li>" + GetParam().written + "</li>");
    EXPECT_EQ(lines[3], "<li></li>") << "an empty item keeps its line";
}

// An ampersand that already starts an entity is escaped again. In these rows only &, < and > are
// rewritten, while quotes and high bytes pass through as they are.
INSTANTIATE_TEST_SUITE_P(
    Characters, HtmlEscaping,
    testing::Values(EscapeCase{"Ampersand", "a&b", "a&amp;b"},
                    EscapeCase{"AmpersandOfAnEntityToo", "&lt;", "&amp;lt;"},
                    EscapeCase{"Script", "<script>x</script>", "&lt;script&gt;x&lt;/script&gt;"},
                    EscapeCase{"QuotesStay", "\"a\" 'b'", "\"a\" 'b'"},
                    EscapeCase{"AnsiBytesStay", "\xa0\xc0\xff\x98", "\xa0\xc0\xff\x98"}),
    [](const testing::TestParamInfo<EscapeCase>& info) { return info.param.name; });

struct FolderCase {
    const char* fileName;
    bool hasFolder;
};

class FolderPart : public testing::TestWithParam<FolderCase> {};

// Only a forward slash marks a folder part: a drive colon or a backslash does not, and a lone
// slash does.
TEST_P(FolderPart, OnlyASlashCounts) {
    EXPECT_EQ(HasFolderPart(GetParam().fileName), GetParam().hasFolder);
}

INSTANTIATE_TEST_SUITE_P(Names, FolderPart,
                         testing::Values(FolderCase{"List3.lst", false}, FolderCase{"", false},
                                         FolderCase{"C:list.lst", false},
                                         FolderCase{"a\\b.lst", false},
                                         FolderCase{"/home/u/a.lst", true},
                                         FolderCase{"sub/a.lst", true}, FolderCase{"/", true}));

struct SequenceCase {
    // first and second set the step as their difference, count is what is asked for, and lines is
    // how many lines come back.
    int first, second, count;
    int lines;
    const char* head;
    const char* last;
};

class Numbers : public testing::TestWithParam<SequenceCase> {};

// A count of 0 still gives one line, the first number, as the second row shows.
TEST_P(Numbers, FollowTheStep) {
    const SequenceCase& c = GetParam();
    const TStringList lines = NumberSequence(c.first, c.second, c.count);
    ASSERT_EQ(lines.Count(), c.lines);
    EXPECT_EQ(lines[0], c.head);
    EXPECT_EQ(lines[lines.Count() - 1], c.last);
}

INSTANTIATE_TEST_SUITE_P(Sequences, Numbers,
                         testing::Values(SequenceCase{1, 2, 10, 10, "1", "10"},
                                         SequenceCase{1, 2, 0, 1, "1", "1"},
                                         SequenceCase{1, 2, 1, 1, "1", "1"},
                                         SequenceCase{7, 7, 3, 3, "7", "7"},
                                         SequenceCase{1000, 0, 10000, 10000, "1000", "-9998000"},
                                         SequenceCase{0, 1000, 10000, 10000, "0", "9999000"}));

// The step is 3 - 5 = -2, which carries the sequence from 5 through zero into the negatives.
TEST(Numbers, DownwardsPastZero) {
    EXPECT_EQ(linesOf(NumberSequence(5, 3, 4)), (Lines{"5", "3", "1", "-1"}));
}

// Numbers are written as plain integers, with no thousands separator once they reach four digits.
TEST(Numbers, NoSeparatorsFromAThousandOn) {
    EXPECT_EQ(linesOf(NumberSequence(999, 1000, 3)), (Lines{"999", "1000", "1001"}));
}

// A slash is added only when the last character is not one, and an empty folder stays empty rather
// than turning into the root.
TEST(SearchFolder, SeparatorAddedOnlyWhereMissing) {
    EXPECT_EQ(WithFinalSeparator(""), "");
    EXPECT_EQ(WithFinalSeparator("/"), "/");
    EXPECT_EQ(WithFinalSeparator("/tmp"), "/tmp/");
    EXPECT_EQ(WithFinalSeparator("/tmp/"), "/tmp/");
    EXPECT_EQ(WithFinalSeparator("sub"), "sub/");
    EXPECT_EQ(WithFinalSeparator("a\\"), "a\\/") << "a backslash is part of a name here";
}

} // namespace
