// The project file: its lines as written, its reading, and its errors.
#include "ProjectFile.h"
#include "SysUtils.h"
#include "Workspace.h"

#include "ListSupport.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;
using testsupport::Lines;
using testsupport::linesOf;

// A list block as the file holds it.
struct Block {
    // The count is kept as text, so rows can write malformed or hexadecimal counts.
    std::string count;
    Lines items;
    std::string name;
    std::string fileName;
    std::string comment;
};

// An unused list as the example project holds it: count 0, no items, the list's default name and
// file name, and an empty comment.
Block DefaultBlock(int n) {
    return {"0", {}, TListData::DefaultName(n), TListData::DefaultFileName(n), ""};
}

// The lines of a project file: the example project (ten empty lists with their defaults)
// unless changed.
struct FileLines {
    // The first line, which reading does not look at, as HeaderIsNotLookedAt shows.
    std::string header = "1 10";
    std::string name = "New Project";
    std::string comment;
    std::vector<Block> blocks{DefaultBlock(1), DefaultBlock(2), DefaultBlock(3), DefaultBlock(4),
                              DefaultBlock(5), DefaultBlock(6), DefaultBlock(7), DefaultBlock(8),
                              DefaultBlock(9), DefaultBlock(10)};
    // Lines after the tenth list's comment, which the reader ignores.
    Lines after;

    // Lays out header, project name and project comment, then for each list its count, its items,
    // name, file name and comment, then the extra lines. Ten empty lists give 3 + 10 * 4 = 43
    // lines.
    Lines lines() const {
        Lines out{header, name, comment};
        for (const Block& b : blocks) {
            out.push_back(b.count);
            out.insert(out.end(), b.items.begin(), b.items.end());
            out.insert(out.end(), {b.name, b.fileName, b.comment});
        }
        out.insert(out.end(), after.begin(), after.end());
        return out;
    }
    // Every line, the last one too, gets lineEnd, so the text always ends with it.
    std::string text(const std::string& lineEnd = "\r\n") const {
        std::string out;
        for (const std::string& line : lines())
            out += line + lineEnd;
        return out;
    }
};

// n counts lists from 1, as the workspace does.
FileLines WithBlock(int n, Block block) {
    FileLines f;
    f.blocks[n - 1] = std::move(block);
    return f;
}

// Every field of a workspace in order, so that a difference shows as the field it is in.
Lines Fields(const TWorkspace& w) {
    Lines out{"name: " + w.ProjectName, "file: " + w.ProjectFileName,
              "comment: " + w.ProjectComment};
    for (int n = 1; n <= TWorkspace::ListCount; ++n) {
        const TListData& list = w.List(n);
        out.push_back("list " + std::to_string(n) + ": " + std::to_string(list.Items.Count()) +
                      (list.Items.Sorted() ? " sorted" : ""));
        for (const std::string& item : linesOf(list.Items))
            out.push_back("  " + item);
        out.insert(out.end(), {"  name: " + list.Name, "  file: " + list.FileName,
                               "  comment: " + list.Comment});
    }
    return out;
}

// A default workspace named New Project, which the ten default blocks of FileLines match.
TWorkspace NewProject() {
    TWorkspace w;
    w.ProjectName = "New Project";
    return w;
}

// Splits on CR LF only, so a lone CR or LF stays inside its line. Text after the last CR LF is not
// returned as a line; instead it fails the check.
std::vector<std::string> SplitCrLf(const std::string& text) {
    std::vector<std::string> lines;
    size_t p = 0;
    for (size_t e; (e = text.find("\r\n", p)) != std::string::npos; p = e + 2)
        lines.push_back(text.substr(p, e - p));
    EXPECT_EQ(p, text.size()) << "the last line ends in CR LF";
    return lines;
}

// --- Writing ---

TEST(ProjectFileWriting, TheExampleProjectIs43Lines) {
    const std::string text = ProjectText(NewProject());
    EXPECT_EQ(text, FileLines().text());
    EXPECT_EQ(SplitCrLf(text).size(), 43u);
    // The last list's comment is empty, so the file ends with an empty line after its CR LF, which
    // makes two CR LF pairs in a row.
    EXPECT_TRUE(text.ends_with("\r\n\r\n"));
}

TEST(ProjectFileWriting, FieldsInTheirPlaces) {
    TWorkspace w = NewProject();
    w.ProjectName = " Reports ";
    w.ProjectComment = "a\r\nb";
    // Items keep their blanks, empty items and a literal #13#10 as they are, and the count line
    // becomes 3.
    w.List(1).Items = testsupport::listOf({" x ", "", "#13#10"});
    w.List(1).Name = "Names #13#10";
    w.List(1).FileName = "/home/u/names.lst";
    // A comment's line breaks, a final one included, are written as #13#10. Names and file names
    // keep a literal #13#10 unchanged.
    w.List(1).Comment = "one\r\ntwo\r\n";
    w.List(10).Items = testsupport::listOf({"last"});
    FileLines f;
    f.name = " Reports ";
    f.comment = "a#13#10b";
    f.blocks[0] = {
        "3", {" x ", "", "#13#10"}, "Names #13#10", "/home/u/names.lst", "one#13#10two#13#10"};
    f.blocks[9].count = "1";
    f.blocks[9].items = {"last"};
    EXPECT_EQ(SplitCrLf(ProjectText(w)), f.lines());
}

struct OneLineCase {
    const char* name;
    std::string value;
    std::string written; // as a one-line field
    std::string comment; // as a comment line
};

void PrintTo(const OneLineCase& c, std::ostream* os) {
    *os << c.name;
}

class ValuesBreakingTheLineLimit : public testing::TestWithParam<OneLineCase> {};

// Such a value written unchanged would run over two lines and shift every later field.
TEST_P(ValuesBreakingTheLineLimit, StayOnTheirLine) {
    const OneLineCase& c = GetParam();
    TWorkspace w = NewProject();
    w.ProjectName = c.value;
    w.ProjectComment = c.value;
    w.List(4).Name = c.value;
    w.List(4).FileName = c.value;
    w.List(4).Comment = c.value;
    FileLines f;
    f.name = c.written;
    f.comment = c.comment;
    // List 4 sits in the middle of the file, so a value running onto a second line would shift
    // list 5 and every later list.
    f.blocks[3] = {"0", {}, c.written, c.written, c.comment};
    const std::string text = ProjectText(w);
    EXPECT_EQ(SplitCrLf(text), f.lines());
    // Reading back checks that list 5's default name is still in its place.
    const TWorkspace back = ReadProjectText(text);
    EXPECT_EQ(back.List(5).Name, "List #5") << "the later lists are in their places";
}

// A one-line field turns each CR, LF or NUL into a blank, with CR LF counted as a single break, so
// LF CR gives two blanks. A comment writes each break as #13#10, with the same pairing, and still
// writes a NUL as a blank.
INSTANTIATE_TEST_SUITE_P(Table, ValuesBreakingTheLineLimit,
                         testing::Values(OneLineCase{"Plain", "a b", "a b", "a b"},
                                         OneLineCase{"CrLf", "a\r\nb", "a b", "a#13#10b"},
                                         OneLineCase{"LoneCr", "a\rb", "a b", "a#13#10b"},
                                         OneLineCase{"LoneLf", "a\nb", "a b", "a#13#10b"},
                                         OneLineCase{"LfCr", "a\n\rb", "a  b", "a#13#10#13#10b"},
                                         OneLineCase{"BreakAtTheEnd", "a\r\n", "a ", "a#13#10"},
                                         OneLineCase{"Nul", "a\0b"s, "a b", "a b"}),
                         [](const testing::TestParamInfo<OneLineCase>& info) {
                             return info.param.name;
                         });

struct ItemCase {
    const char* name;
    Lines items;
    Lines written;
};

void PrintTo(const ItemCase& c, std::ostream* os) {
    *os << c.name;
}

class ItemsHoldingLineBreaks : public testing::TestWithParam<ItemCase> {};

// As the text form of a list cuts them: each line its own item, the count to match.
TEST_P(ItemsHoldingLineBreaks, AreWrittenAsTheirLines) {
    TWorkspace w = NewProject();
    w.List(2).Items = testsupport::listOf(GetParam().items);
    // The count written is the number of lines after splitting, not the number of items given;
    // CrLf, for example, has two items but writes 3.
    const FileLines f = WithBlock(2, {std::to_string(GetParam().written.size()), GetParam().written,
                                      "List #2", "List2.lst", ""});
    const std::string text = ProjectText(w);
    EXPECT_EQ(text, f.text());
    EXPECT_EQ(linesOf(ReadProjectText(text).List(2).Items), GetParam().written);
}

// Splitting follows the list's text form: CR LF, a lone CR and a lone LF each end a line, and a
// break at the end of an item leaves an empty line after it. A NUL becomes a blank instead of
// splitting.
INSTANTIATE_TEST_SUITE_P(Table, ItemsHoldingLineBreaks,
                         testing::Values(ItemCase{"CrLf", {"a\r\nb", "c"}, {"a", "b", "c"}},
                                         ItemCase{"LoneCrAndLf", {"a\rb\nc"}, {"a", "b", "c"}},
                                         ItemCase{"BreakAtTheEnd", {"a\r\n", "b"}, {"a", "", "b"}},
                                         ItemCase{"LoneCrAtTheEnd", {"a\r"}, {"a", ""}},
                                         ItemCase{"OnlyABreak", {"\n"}, {"", ""}},
                                         ItemCase{"Nul", {"a\0b"s, "c"}, {"a b", "c"}}),
                         [](const testing::TestParamInfo<ItemCase>& info) {
                             return info.param.name;
                         });

// --- Reading ---

struct ReadCase {
    const char* name;
    std::string text;
    // A function that builds the expected workspace when called, so each case gets a fresh one.
    TWorkspace (*expected)();
};

void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class ProjectFileReads : public testing::TestWithParam<ReadCase> {};

TEST_P(ProjectFileReads, AsItsLinesSay) {
    // Comparing the field lists names the first field that differs instead of just reporting the
    // workspaces as unequal.
    EXPECT_EQ(Fields(ReadProjectText(GetParam().text)), Fields(GetParam().expected()));
}

TWorkspace TwoItemsInList3() {
    TWorkspace w = NewProject();
    w.List(3).Items = testsupport::listOf({"a", "b"});
    return w;
}

// The count is passed as text, so the same file can be fed with different spellings of list 3's
// count line.
FileLines TwoItemsInList3As(const std::string& count) {
    return WithBlock(3, {count, {"a", "b"}, "List #3", "List3.lst", ""});
}

// Only the project and list comments have #13#10 turned back into CR LF; items, names and file
// names keep it literally. The list comment mixes real breaks with a cut #13#1 and a lone #, which
// must come back as they were.
TWorkspace Escapes() {
    TWorkspace w = NewProject();
    w.ProjectComment = "x\r\ny";
    w.List(1).Items = testsupport::listOf({"#13#10"});
    w.List(1).Name = "n#13#10";
    w.List(1).FileName = "f#13#10";
    w.List(1).Comment = "\r\n#13#1\r\n#";
    return w;
}

FileLines EscapesFile() {
    FileLines f = WithBlock(1, {"1", {"#13#10"}, "n#13#10", "f#13#10", "#13#10#13#1#13#10#"});
    f.comment = "x#13#10y";
    return f;
}

TWorkspace Blanks() {
    TWorkspace w = NewProject();
    w.ProjectName = "  p ";
    w.List(7).Items = testsupport::listOf({" a ", "", "  "});
    w.List(7).Name = " n";
    w.List(7).FileName = "f ";
    return w;
}

FileLines BlanksFile() {
    FileLines f = WithBlock(7, {"3", {" a ", "", "  "}, " n", "f ", ""});
    f.name = "  p ";
    return f;
}

// The last comment is made non-empty, so dropping the final CR LF leaves a last line that has
// content.
FileLines LastCommentEnd() {
    FileLines f;
    f.blocks[9].comment = "end";
    return f;
}

TWorkspace LastCommentEndWorkspace() {
    TWorkspace w = NewProject();
    w.List(10).Comment = "end";
    return w;
}

FileLines WithHeader(const std::string& header) {
    FileLines f;
    f.header = header;
    return f;
}

// These lines look like another block, a count followed by items, but the reader stops after list
// 10.
FileLines WithLinesAfter() {
    FileLines f;
    f.after = {"5", "a", "b"};
    return f;
}

// A lone LF or a lone CR is also read as a line end. Counts may have leading blanks, a plus sign,
// leading zeros, or hexadecimal written with $ or 0x. A NUL ends the text, so nothing after it is
// read.
INSTANTIATE_TEST_SUITE_P(
    Table, ProjectFileReads,
    testing::Values(
        ReadCase{"TheExampleProject", FileLines().text(), NewProject},
        ReadCase{"LfLineEnds", TwoItemsInList3As("2").text("\n"), TwoItemsInList3},
        ReadCase{"CrLineEnds", TwoItemsInList3As("2").text("\r"), TwoItemsInList3},
        ReadCase{"NoBreakAfterTheLastLine",
                 LastCommentEnd().text().substr(0, LastCommentEnd().text().size() - 2),
                 LastCommentEndWorkspace},
        ReadCase{"HeaderIsNotLookedAt", WithHeader("anything at all").text(), NewProject},
        ReadCase{"EmptyHeader", WithHeader("").text(), NewProject},
        ReadCase{"BlanksBeforeTheCount", TwoItemsInList3As("  2").text(), TwoItemsInList3},
        ReadCase{"PlusSign", TwoItemsInList3As("+2").text(), TwoItemsInList3},
        ReadCase{"LeadingZeros", TwoItemsInList3As("0002").text(), TwoItemsInList3},
        ReadCase{"Hexadecimal", TwoItemsInList3As("$2").text(), TwoItemsInList3},
        ReadCase{"HexadecimalAfter0x", TwoItemsInList3As("0x02").text(), TwoItemsInList3},
        ReadCase{"OnlyCommentsAreUnescaped", EscapesFile().text(), Escapes},
        ReadCase{"BlanksAndEmptyItemsKept", BlanksFile().text(), Blanks},
        ReadCase{"LinesAfterTheTenthListIgnored", WithLinesAfter().text(), NewProject},
        ReadCase{"NulEndsTheText", FileLines().text() + "\0garbage\r\n"s, NewProject}),
    [](const testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

TEST(ProjectFileReading, LfCrIsTwoBreaks) {
    // List 3's count, then "a", LF CR (two breaks: an empty line between), then "b".
    std::string text = TwoItemsInList3As("3").text();
    // The search string is list 3's count and its two items, nine characters in all. The
    // replacement has the same length, with LF CR between a and b.
    const size_t a = text.find("3\r\na\r\nb\r\n");
    ASSERT_NE(a, std::string::npos);
    text.replace(a, 9, "3\r\na\n\rb\r\n");
    EXPECT_EQ(linesOf(ReadProjectText(text).List(3).Items), (Lines{"a", "", "b"}));
}

TEST(ProjectFileReading, ItemListsAreUnsortedAndSlotsEmpty) {
    // The items read back are unsorted and their slots empty, and reading text leaves the
    // project's file name unset.
    const TWorkspace w = ReadProjectText(TwoItemsInList3As("2").text());
    EXPECT_FALSE(w.List(3).Items.Sorted());
    EXPECT_EQ(w.List(3).Items.Objects(0), 0);
    EXPECT_EQ(w.ProjectFileName, "");
}

struct FailCase {
    const char* name;
    std::string text;
    std::string message;
    bool convert; // EConvertError, else EStringListError
};

void PrintTo(const FailCase& c, std::ostream* os) {
    *os << c.name;
}

class ProjectFileFails : public testing::TestWithParam<FailCase> {};

// try and catch let the test check both the exception's type and its message. Any other exception
// escapes to gtest, which fails the test.
TEST_P(ProjectFileFails, AtTheFirstLineMissingOrWrong) {
    const FailCase& c = GetParam();
    try {
        ReadProjectText(c.text);
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_TRUE(c.convert);
        EXPECT_EQ(e.Message(), c.message);
    } catch (const EStringListError& e) {
        EXPECT_FALSE(c.convert);
        EXPECT_EQ(e.Message(), c.message);
    }
}

std::string Missing(int line) {
    return "List index out of bounds (" + std::to_string(line) + ")";
}

std::string NotAnInteger(const std::string& line) {
    return "'" + line + "' is not a valid integer value";
}

// The first lines of f, each followed by CR LF, as a file cut short would hold them.
std::string CutAfterLine(const FileLines& f, size_t lines) {
    std::string out;
    const Lines all = f.lines();
    for (size_t i = 0; i < lines; ++i)
        out += all[i] + "\r\n";
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProjectFileFails,
    testing::Values(
        FailCase{"EmptyFile", "", Missing(1), false},
        FailCase{"OnlyTheHeader", "1 10\r\n", Missing(1), false},
        FailCase{"OnlyTheHeaderNoBreak", "1 10", Missing(1), false},
        FailCase{"OnlyABreak", "\r\n", Missing(1), false},
        FailCase{"WithoutTheLastEmptyLine", CutAfterLine(FileLines(), 42), Missing(42), false},
        FailCase{"CutInTheFifthList", CutAfterLine(FileLines(), 20), Missing(20), false},
        FailCase{"NulCutsItShort", "1 10\r\nNew Project\r\n\0\r\n"s, Missing(2), false},
        FailCase{"Binary", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"s, Missing(2), false},
        FailCase{"CountBeyondTheLinesLeft", TwoItemsInList3As("50").text(), Missing(45), false},
        FailCase{"HugeCount", TwoItemsInList3As("2147483647").text(), Missing(45), false},
        FailCase{"HugeHexadecimalCount", TwoItemsInList3As("$7FFFFFFF").text(), Missing(45), false},
        FailCase{"BlankAfterTheCount", TwoItemsInList3As("2 ").text(), NotAnInteger("2 "), true},
        FailCase{"EmptyCount", TwoItemsInList3As("").text(), NotAnInteger(""), true},
        FailCase{"CountInWords", TwoItemsInList3As("two").text(), NotAnInteger("two"), true},
        FailCase{"CountBeyond32Bits", TwoItemsInList3As("2147483648").text(),
                 NotAnInteger("2147483648"), true},
        FailCase{"CountWithATab", TwoItemsInList3As("\t2").text(), NotAnInteger("\t2"), true},
        FailCase{"NegativeCount", TwoItemsInList3As("-1").text(),
                 "'-1' is not a valid item count (line 11)", true},
        FailCase{"MostNegativeCount", TwoItemsInList3As("-2147483648").text(),
                 "'-2147483648' is not a valid item count (line 11)", true},
        FailCase{"NegativeHexadecimal", TwoItemsInList3As("$FFFFFFFF").text(),
                 "'$FFFFFFFF' is not a valid item count (line 11)", true}),
    [](const testing::TestParamInfo<FailCase>& info) { return info.param.name; });

// --- Round trips ---

// Random bytes with no CR, LF or NUL, often with blanks, "#" and the escape's own digits.
std::string RandomLine(std::mt19937& rng, size_t maxLength) {
    // In about a quarter of the picks a character is taken from here, so blanks, # and runs like
    // the escape come up often.
    static const std::string common = " #13#10 ab";
    std::uniform_int_distribution<size_t> length(0, maxLength);
    // any starts at 1, so NUL never comes up; the do-while loop below redraws on CR and LF.
    std::uniform_int_distribution<int> kind(0, 3), any(1, 255), pick(0, 9);
    std::string s(length(rng), ' ');
    for (char& c : s) {
        do
            c = kind(rng) == 0 ? common[static_cast<size_t>(pick(rng))]
                               : static_cast<char>(any(rng));
        while (c == '\r' || c == '\n');
    }
    return s;
}

// With anyBytes, each byte whose value is a multiple of 17 becomes CR, LF or NUL by its value mod
// 3. For example, 17 % 3 = 2 gives NUL, 34 % 3 = 1 gives LF and 51 % 3 = 0 gives CR.
TWorkspace RandomWorkspace(std::mt19937& rng, bool anyBytes) {
    std::uniform_int_distribution<int> items(0, 30), lines(1, 3);
    auto text = [&](size_t maxLength) {
        if (!anyBytes)
            return RandomLine(rng, maxLength);
        std::string s = RandomLine(rng, maxLength);
        for (char& c : s)
            if (static_cast<unsigned char>(c) % 17 == 0)
                c = "\r\n\0"[static_cast<unsigned char>(c) % 3];
        return s;
    };
    // A comment's lines, joined by CR LF; no "#13#10" of its own, which would read back as
    // a line break.
    auto comment = [&] {
        std::string s;
        for (int i = lines(rng); i > 0; --i) {
            std::string line = text(20);
            // Overwriting the # with h removes that match, so the loop ends once no #13#10 is left
            // in the line.
            for (size_t p; (p = line.find("#13#10")) != std::string::npos;)
                line[p] = 'h';
            // Lines are joined by CR LF, with none after the last, so a comment never ends in a
            // break.
            s += line + (i > 1 ? "\r\n" : "");
        }
        return s;
    };
    TWorkspace w;
    w.ProjectName = text(20);
    w.ProjectComment = comment();
    for (int n = 1; n <= TWorkspace::ListCount; ++n) {
        TListData& list = w.List(n);
        for (int i = items(rng); i > 0; --i)
            list.Items.Add(text(40));
        list.Name = text(20);
        list.FileName = text(20);
        list.Comment = comment();
    }
    return w;
}

TEST(ProjectFileRoundTrip, RandomWorkspacesComeBackWhole) {
    // A fixed seed makes each round, and so a reported failing round, repeatable.
    std::mt19937 rng(2024);
    for (int round = 0; round < 300; ++round) {
        const TWorkspace w = RandomWorkspace(rng, false);
        // Without CR, LF or NUL in the one-line fields and items, every field is expected to come
        // back exactly as it was.
        const TWorkspace back = ReadProjectText(ProjectText(w));
        ASSERT_EQ(Fields(back), Fields(w)) << "round " << round;
    }
}

// Any bytes at all: the file reads back, and writing what was read gives the same file.
TEST(ProjectFileRoundTrip, AnyBytesReadBackFieldByField) {
    std::mt19937 rng(77);
    for (int round = 0; round < 300; ++round) {
        const TWorkspace w = RandomWorkspace(rng, true);
        const std::string text = ProjectText(w);
        const TWorkspace back = ReadProjectText(text);
        // Fields can't come back exactly, because breaks in names become blanks and breaks in
        // items split them. So the test checks instead that writing what was read gives the same
        // text, and that no list ends up with fewer items.
        ASSERT_EQ(ProjectText(back), text) << "round " << round;
        for (int n = 1; n <= TWorkspace::ListCount; ++n)
            ASSERT_GE(back.List(n).Items.Count(), w.List(n).Items.Count());
    }
}

// --- The name Save As derives ---

struct NameCase {
    const char* path;
    const char* name;
};

class ProjectNameFromFile : public testing::TestWithParam<NameCase> {};

// Only the part after the last slash is used. A name of four or more characters loses its last
// four, so abcd gives an empty name, while shorter names such as abc come back whole.
TEST_P(ProjectNameFromFile, DropsFolderAndLastFourCharacters) {
    EXPECT_EQ(ProjectNameFromFileName(GetParam().path), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProjectNameFromFile,
    testing::Values(NameCase{"/home/u/reports.qvp", "reports"},
                    NameCase{"/home/u/reports.QVP", "reports"},
                    NameCase{"/home/u/reports.text", "reports."}, // four characters, whatever
                    NameCase{"/home/u/a.qvp", "a"}, NameCase{"/x/abcd", ""},
                    NameCase{"/x/abc", "abc"}, NameCase{"/x/ab", "ab"},
                    NameCase{"/x.y/ab", "ab"},     // the folder's dot is not the name's
                    NameCase{"/x/c:d.qvp", "c:d"}, // ":" is an ordinary character
                    NameCase{"plain.qvp", "plain"},
                    NameCase{"/x/\xD0\xBE\xD1\x82\xD1\x87\xD1\x91\xD1\x82.qvp", // UTF-8
                             "\xEE\xF2\xF7\xB8\xF2"}));                         // Windows-1251

} // namespace
