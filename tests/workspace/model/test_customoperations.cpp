// The custom operations file: its lines, the line rules over a tree, and the search of
// "Find..." on node texts.
#include "CustomOperations.h"
#include "NodeSearch.h"
#include "SysUtils.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

using testsupport::TempDir;
using testsupport::writeFile;
using Lines = std::vector<std::string>;

namespace {

// A plain tree: each node knows its text, its parent and its children.
class FakeTree : public TOperationTree {
public:
    // Each Node this tree hands out points to an Item.
    struct Item {
        std::string text;
        Item* parent = nullptr;
        std::vector<std::unique_ptr<Item>> children;
    };

    /// Built from lines of two blanks a level and the text, as Dump gives them.
    explicit FakeTree(const Lines& outline) {
        // parents holds the last item at each depth on the current path, and resizing it to the
        // line's depth drops any deeper ones. For "    2", depth is 2, so [Custom development,
        // Test, 1] shrinks to its first two and "2" goes under Test.
        std::vector<Item*> parents;
        for (const std::string& line : outline) {
            const size_t depth = line.find_first_not_of(' ') / 2;
            parents.resize(depth);
            Item* item = static_cast<Item*>(
                AddChild(parents.empty() ? nullptr : parents.back(), line.substr(depth * 2)));
            parents.push_back(item);
        }
    }

    ~FakeTree() override {
        // Deep trees are taken apart from the bottom, without recursion.
        std::vector<std::unique_ptr<Item>> pending = std::move(top_);
        while (!pending.empty()) {
            // Each item's children are moved onto pending before the item is freed at the end of
            // the pass, so every Item is destroyed with an empty child list.
            std::unique_ptr<Item> item = std::move(pending.back());
            pending.pop_back();
            for (auto& child : item->children)
                pending.push_back(std::move(child));
        }
    }

    int TopLevelCount() const override { return static_cast<int>(top_.size()); }
    // at throws for an index past the top level instead of reading out of range.
    Node TopLevelNode(int index) const override { return top_.at(index).get(); }
    std::string Text(Node node) const override { return Get(node)->text; }
    Node Parent(Node node) const override { return Get(node)->parent; }
    // Null for a leaf, which is what ends the walk down in DeepNestingNeedsNoRecursion.
    Node LastChild(Node node) const override {
        Item* item = Get(node);
        return item->children.empty() ? nullptr : item->children.back().get();
    }
    Node AddChild(Node parent, std::string_view text) override {
        auto item = std::make_unique<Item>();
        item->text = std::string(text);
        // A null parent gives a null Item, so a top-level item gets a null parent and is appended
        // to top_.
        item->parent = Get(parent);
        Item* added = item.get();
        (parent ? Get(parent)->children : top_).push_back(std::move(item));
        return added;
    }

    /// Every node in pre-order, two blanks a level before its text; no recursion.
    Lines Dump() const {
        Lines lines;
        std::vector<std::pair<const Item*, size_t>> pending;
        // Top-level items and each item's children are pushed in reverse, so the stack pops them
        // first to last, in pre-order.
        for (auto it = top_.rbegin(); it != top_.rend(); ++it)
            pending.push_back({it->get(), 0});
        while (!pending.empty()) {
            auto [item, depth] = pending.back();
            pending.pop_back();
            lines.push_back(std::string(depth * 2, ' ') + item->text);
            for (auto it = item->children.rbegin(); it != item->children.rend(); ++it)
                pending.push_back({it->get(), depth + 1});
        }
        return lines;
    }

private:
    // A null Node gives a null Item.
    static Item* Get(Node node) { return static_cast<Item*>(node); }
    std::vector<std::unique_ptr<Item>> top_;
};

// The part of the built-in tree that the rules look at.
const Lines DesignTree = {
    "Creation",
    "  Lists of numbers",
    "Custom development",
    "  Information",
    "  Test",
    "    1",
    "    2",
    "    3",
};

TStringList LinesOf(const Lines& lines) {
    TStringList list;
    for (const std::string& line : lines)
        list.Add(line);
    return list;
}

struct RuleCase {
    const char* name; // the fault the row would catch
    Lines tree;
    Lines lines;
    Lines expected;
    // The expected result is the deepest level, counting the top level as 1, at which any line was
    // added, or 0 when no line was added.
    int depth;
};

void PrintTo(const RuleCase& c, std::ostream* os) {
    *os << c.name;
}

class LineRules : public testing::TestWithParam<RuleCase> {};

TEST_P(LineRules, GrowTheTreeFromTheCustomBranch) {
    const RuleCase& c = GetParam();
    FakeTree tree(c.tree);
    EXPECT_EQ(AddCustomOperations(tree, LinesOf(c.lines)), c.depth);
    EXPECT_EQ(tree.Dump(), c.expected);
}

const Lines Design = DesignTree;

// Takes lines by value, so each row gets its own copy with more appended.
Lines With(Lines lines, const Lines& more) {
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

// Taken together, the rows expect the following. The position starts at the custom branch's last
// child. A plain line is added after that position, ">" adds the rest of the line as its child,
// and a lone "<" moves the position to its parent but never above the top level. In
// ExampleOfTheManual, "My ops" follows Test at level 2 and the two ">" lines go to levels 3 and 4.
// The two "<" lines return to My ops, "Other" follows it at level 2, and the result is 4.
const RuleCase RuleCases[] = {
    {"NoLinesAddNothing", Design, {}, Design, 0},
    {"EmptyLinesAreSkipped", Design, {"", "", ""}, Design, 0},
    {"ExampleOfTheManual",
     Design,
     {"My ops", ">Step A", ">Step B", "<", "<", "Other"},
     With(Design, {"  My ops", "    Step A", "      Step B", "  Other"}),
     4},
    {"FirstPlainLineFollowsTest", Design, {"a"}, With(Design, {"  a"}), 2},
    {"FirstChildLineGoesUnderTestAfter3", Design, {">a"}, With(Design, {"    a"}), 3},
    {"StepUpFromTestThenPlainLineIsTopLevel", Design, {"<", "a"}, With(Design, {"a"}), 1},
    {"StepUpTwiceReachesTheRootPosition",
     Design,
     {"<", "<", ">a", ">b", "c"},
     With(Design, {"a", "  b", "  c"}),
     2},
    {"StepUpAtTheRootStaysThere",
     Design,
     {"<", "<", "<", "<", "a", "<", "b"},
     With(Design, {"a", "b"}),
     1},
    {"StepUpAtTheRootKeepsEarlierNodes",
     Design,
     {"x", "<", "<", "<", ">y"},
     With(Design, {"  x", "y"}),
     2},
    {"BlanksBelongToTheText", Design, {" a ", ">\tb"}, With(Design, {"   a ", "    \tb"}), 3},
    {"OnlyALoneLessThanStepsUp",
     Design,
     {"< ", "<<", " <"},
     With(Design, {"  < ", "  <<", "   <"}),
     2},
    {"GreaterThanAloneAddsAnEmptyChild", Design, {">"}, With(Design, {"    "}), 3},
    {"GreaterThanKeepsTheRestWhole", Design, {">>x<"}, With(Design, {"    >x<"}), 3},
    {"CustomBranchFoundIgnoringCase",
     {"CUSTOM development", "  Test", "Custom development", "  Other"},
     {"a"},
     {"CUSTOM development", "  Test", "  a", "Custom development", "  Other"},
     2},
    {"WithoutTheCustomBranchAtTheRoot",
     {"Creation", "  Simple list"},
     {"a", ">b", "<", "<", "c"},
     {"Creation", "  Simple list", "a", "  b", "c"},
     2},
    {"CustomBranchWithoutChildrenAtTheRoot",
     {"Custom development"},
     {">a"},
     {"Custom development", "a"},
     1},
};

// Each row's name becomes its test name, so names must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, LineRules, testing::ValuesIn(RuleCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LineRules, DeepNestingNeedsNoRecursion) {
    const int levels = 100000;
    TStringList lines;
    for (int i = 0; i < levels; ++i) {
        std::string line = ">";
        line += std::to_string(i);
        lines.Add(line);
    }
    FakeTree tree(DesignTree);
    // The 100000 ">" lines nest one under another starting below Test, so the deepest lies at 3 +
    // 99999 = levels + 2.
    EXPECT_EQ(AddCustomOperations(tree, lines), levels + 2);
    // Each line one level further down, the first after "3".
    TOperationTree::Node node = tree.LastChild(tree.TopLevelNode(1)); // "Test"
    for (int i = 0; i < levels && node; ++i) {
        node = tree.LastChild(node);
        ASSERT_TRUE(node);
        ASSERT_EQ(tree.Text(node), std::to_string(i));
    }
    // After the loop, node is the item "99999", and it must have no child.
    EXPECT_EQ(tree.LastChild(node), nullptr);

    // Back up all the way and beyond: the root position holds.
    for (int i = 0; i < levels + 5; ++i)
        lines.Add("<");
    lines.Add("top");
    FakeTree again(DesignTree);
    // The deepest level is unchanged. After more "<" lines than levels, the position stays at the
    // root, so "top" follows the two design branches as the third top-level node.
    EXPECT_EQ(AddCustomOperations(again, lines), levels + 2);
    ASSERT_EQ(again.TopLevelCount(), 3);
    EXPECT_EQ(again.Text(again.TopLevelNode(2)), "top");
}

TEST(LineRules, ManyLinesAreAllAdded) {
    FakeTree tree(DesignTree);
    TStringList lines;
    for (int i = 0; i < 100000; ++i)
        lines.Add("op " + std::to_string(i));
    // All 100000 plain lines land in order at level 2 after Test, so the dump grows by exactly
    // their count.
    EXPECT_EQ(AddCustomOperations(tree, lines), 2);
    const Lines dump = tree.Dump();
    ASSERT_EQ(dump.size(), DesignTree.size() + 100000);
    EXPECT_EQ(dump[DesignTree.size()], "  op 0");
    EXPECT_EQ(dump.back(), "  op 99999");
}

// --- Reading the file ---

struct FileCase {
    const char* name;
    std::string bytes;
    Lines lines;
};

void PrintTo(const FileCase& c, std::ostream* os) {
    *os << c.name;
}

class CustomOperationsFile : public testing::TestWithParam<FileCase> {};

TEST_P(CustomOperationsFile, IsCutIntoLines) {
    const FileCase& c = GetParam();
    TempDir dir;
    writeFile(dir.file("customop.dat"), c.bytes);
    TStringList lines;
    // The file exists here, so the read must answer true even for empty content.
    ASSERT_TRUE(ReadCustomOperations(dir.file("customop.dat"), lines));
    Lines got;
    for (int i = 0; i < lines.Count(); ++i)
        got.push_back(lines[i]);
    EXPECT_EQ(got, c.lines);
}

// The rows expect CR LF, LF and CR each to end a line, and LF then CR to count as two breaks. A
// last line without a break is still kept, a NUL ends the text, and every other byte passes
// through unchanged.
const FileCase FileCases[] = {
    {"Empty", "", {}},
    {"CrLf", "a\r\nb\r\n", {"a", "b"}},
    {"LfOnly", "a\nb\n", {"a", "b"}},
    {"CrOnly", "a\rb\r", {"a", "b"}},
    {"LastLineWithoutBreak", "a\r\nb", {"a", "b"}},
    {"LfCrIsTwoBreaks", "a\n\rb", {"a", "", "b"}},
    {"EmptyLinesKept", "\r\n\r\n<\r\n", {"", "", "<"}},
    {"NulEndsTheText", std::string("a\r\nb\0c\r\nd", 9), {"a", "b"}},
    {"NulFirst", std::string("\0a\r\nb", 5), {}},
    {"BinaryBytesKept", "\x01\xff\xfe\t>\x80", {"\x01\xff\xfe\t>\x80"}},
    {"NoConversion", "\xcf\xf0\xe8\xe2\xe5\xf2", {"\xcf\xf0\xe8\xe2\xe5\xf2"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, CustomOperationsFile, testing::ValuesIn(FileCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CustomOperationsFile, MissingFileIsNoError) {
    TempDir dir;
    TStringList lines;
    lines.Add("kept");
    // A missing file answers false and leaves the list as it was, and a link whose target is
    // missing must behave the same way.
    EXPECT_FALSE(ReadCustomOperations(dir.file("customop.dat"), lines));
    // A link to nothing is no file either.
    ASSERT_EQ(symlink(dir.file("gone").c_str(), dir.file("link").c_str()), 0);
    EXPECT_FALSE(ReadCustomOperations(dir.file("link"), lines));
    ASSERT_EQ(lines.Count(), 1);
    EXPECT_EQ(lines[0], "kept");
}

TEST(CustomOperationsFile, AFolderOfThatNameCannotBeOpened) {
    TempDir dir;
    // A folder in the file's place must raise EFOpenError with the system's reason appended,
    // rather than read as empty or missing.
    ASSERT_EQ(mkdir(dir.file("customop.dat").c_str(), 0755), 0);
    TStringList lines;
    try {
        ReadCustomOperations(dir.file("customop.dat"), lines);
        FAIL() << "no error";
    } catch (const EFOpenError& error) {
        EXPECT_EQ(error.Message(),
                  "Cannot open file \"" + dir.file("customop.dat") + "\". Is a directory");
    }
    EXPECT_EQ(lines.Count(), 0);
}

TEST(CustomOperationsFile, AnUnreadableFileCannotBeOpened) {
    TempDir dir;
    writeFile(dir.file("customop.dat"), "a\r\n");
    // Mode 0 clears every permission bit, so only root could still open the file.
    chmod(dir.file("customop.dat").c_str(), 0);
    auto check = [&] {
        TStringList lines;
        try {
            ReadCustomOperations(dir.file("customop.dat"), lines);
            return std::string("read");
        } catch (const EFOpenError& error) {
            // The result string records whether lines were added before the throw, so a child
            // process can report that as well.
            return error.Message() + (lines.Count() == 0 ? "" : " with lines");
        }
    };
    std::string outcome;
    // Root ignores permission bits, so as root the check runs in a child as an ordinary user. The
    // folder is opened up to 0755 first so that user can reach the file.
    if (geteuid() != 0) {
        outcome = check();
    } else {
        chmod(dir.path().c_str(), 0755);
        const std::optional<std::string> result = testsupport::runAsOrdinaryUser(dir.path(), check);
        // No result means the child could not become that user or reach the folder, so the test is
        // skipped rather than failed.
        if (!result)
            GTEST_SKIP() << "cannot run as an ordinary user here";
        outcome = *result;
    }
    EXPECT_EQ(outcome, "Cannot open file \"" + dir.file("customop.dat") + "\". Permission denied");
}

// --- The search of Find... ---

struct SearchCase {
    const char* name;
    std::string search;
    std::string node;
    bool matches;
};

void PrintTo(const SearchCase& c, std::ostream* os) {
    *os << c.name;
}

class NodeSearch : public testing::TestWithParam<SearchCase> {};

TEST_P(NodeSearch, MatchesAPartOfTheTextIgnoringCase) {
    const SearchCase& c = GetParam();
    // Each row builds a fresh TNodeSearch, so no state carries over from one row to the next.
    EXPECT_EQ(TNodeSearch(c.search).Matches(c.node), c.matches);
}

// The rows expect a case-insensitive substring test on one node's text. An empty search or an
// empty text never matches, blanks must match exactly, and a path never matches as text.
const SearchCase SearchCases[] = {
    {"PartOfTheText", "list", "Lists of numbers", true},
    {"UpperCaseSearch", "TEST", "Test", true},
    {"UpperCaseNode", "test", "TEST", true},
    {"WholeText", "Random", "Random", true},
    {"NotContained", "lists", "Simple list", false},
    {"PathsAreNotTexts", "Clipboard\\Cut", "Cut", false},
    {"EmptySearchMatchesNothing", "", "Cut", false},
    {"EmptyNodeIsNeverMatched", "x", "", false},
    {"BothEmpty", "", "", false},
    {"BlanksCount", " of ", "Lists of files", true},
    {"BlanksMustBeThere", "of  ", "Lists of files", false},
    {"AnsiLettersIgnoreCase", "\xd2\xc5\xd1\xd2", "\xf2\xe5\xf1\xf2 1", true}, // ТЕСТ, тест
    {"AnsiLettersStillDiffer", "\xf2\xe5\xf1\xf2", "\xf2\xe0\xf1\xf2", false},
};

INSTANTIATE_TEST_SUITE_P(Cases, NodeSearch, testing::ValuesIn(SearchCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
