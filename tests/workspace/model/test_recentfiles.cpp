// The recent projects' rules over a settings store held in memory.
#include "RecentFiles.h"

#include "ListSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

using testsupport::Lines;
using testsupport::linesOf;
using testsupport::listOf;

// Stands in for the settings store: values live in a map, and every call is recorded so tests can
// check how many reads Read makes and which names Write writes, in what order.
class FakeStore : public TSettingsStore {
public:
    std::map<std::string, std::string> values; // "Section/Name" -> value
    std::set<std::string> unreadable;          // names whose value holds no text
    int reads = 0;
    Lines written; // "Name=value" in the order written

    std::optional<std::string> ReadString(std::string_view section,
                                          std::string_view name) override {
        // Counted before the checks, so a read that throws or finds nothing still adds one.
        ++reads;
        // Matched on the name alone, whatever the section, and tried before the lookup, so a name
        // listed here throws even when a value is stored for it.
        if (unreadable.count(std::string(name)))
            throw ESettingsError("Invalid data type for '" + std::string(name) + "'");
        const auto found = values.find(std::string(section) + "/" + std::string(name));
        if (found == values.end())
            return std::nullopt;
        return found->second;
    }
    void WriteString(std::string_view section, std::string_view name,
                     std::string_view value) override {
        values[std::string(section) + "/" + std::string(name)] = value;
        written.push_back(std::string(name) + "=" + std::string(value));
    }
    void WriteInteger(std::string_view section, std::string_view name, int value) override {
        // Goes through WriteString, so an integer lands in written as its decimal text, e.g.
        // Count=3.
        WriteString(section, name, std::to_string(value));
    }
};

// Puts each given pair under the Reopen section, the same section the Write test looks in for
// File10.
FakeStore Stored(const std::map<std::string, std::string>& reopen) {
    FakeStore store;
    for (const auto& [name, value] : reopen)
        store.values["Reopen/" + name] = value;
    return store;
}

struct ReadCase {
    const char* name;
    std::map<std::string, std::string> stored;
    Lines entries;
};

// Lets gtest name a failing row by its case name instead of dumping the struct's bytes.
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class RecentFilesRead : public testing::TestWithParam<ReadCase> {};

TEST_P(RecentFilesRead, TakesTheStoredEntriesAsStored) {
    FakeStore store = Stored(GetParam().stored);
    TStringList list = listOf({"before"});
    RecentProjects::Read(store, list);
    Lines expected{"before"}; // appended to what the list holds
    expected.insert(expected.end(), GetParam().entries.begin(), GetParam().entries.end());
    EXPECT_EQ(linesOf(list), expected);
}

// For a Count of N the rows expect File1 to FileN in order. A missing value becomes an empty
// entry, and values past the count are ignored. Duplicates and letter case are kept. A count of
// zero or below, or one that is not a bare number such as "two" or "1 ", reads nothing. A count
// written with a leading $ is read as hexadecimal.
INSTANTIATE_TEST_SUITE_P(
    Table, RecentFilesRead,
    testing::Values(
        ReadCase{"NothingStored", {}, {}},
        ReadCase{"InOrder",
                 {{"Count", "2"}, {"File1", "/a.qvp"}, {"File2", "/b.qvp"}},
                 {"/a.qvp", "/b.qvp"}},
        ReadCase{"MissingValueIsAnEmptyEntry",
                 {{"Count", "3"}, {"File1", "/a.qvp"}, {"File3", "/c.qvp"}},
                 {"/a.qvp", "", "/c.qvp"}},
        ReadCase{"ValuesBeyondTheCountUnread",
                 {{"Count", "1"}, {"File1", "/a.qvp"}, {"File2", "/b.qvp"}},
                 {"/a.qvp"}},
        ReadCase{"MoreThanNine",
                 {{"Count", "12"},
                  {"File1", "1"},
                  {"File2", "2"},
                  {"File3", "3"},
                  {"File4", "4"},
                  {"File5", "5"},
                  {"File6", "6"},
                  {"File7", "7"},
                  {"File8", "8"},
                  {"File9", "9"},
                  {"File10", "10"},
                  {"File11", "11"},
                  {"File12", "12"}},
                 {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}},
        ReadCase{"DuplicatesAndCaseKept",
                 {{"Count", "3"}, {"File1", "/a.qvp"}, {"File2", "/A.qvp"}, {"File3", "/a.qvp"}},
                 {"/a.qvp", "/A.qvp", "/a.qvp"}},
        ReadCase{"CountZero", {{"Count", "0"}, {"File1", "/a.qvp"}}, {}},
        ReadCase{"NegativeCount", {{"Count", "-3"}, {"File1", "/a.qvp"}}, {}},
        ReadCase{"CountNoNumber", {{"Count", "two"}, {"File1", "/a.qvp"}}, {}},
        ReadCase{"CountWithABlankAfter", {{"Count", "1 "}, {"File1", "/a.qvp"}}, {}},
        ReadCase{"HexadecimalCount", {{"Count", "$2"}, {"File1", "a"}, {"File2", "b"}}, {"a", "b"}},
        ReadCase{"PathsAsTheyAre",
                 {{"Count", "3"},
                  {"File1", "/x/a, b.qvp"},
                  {"File2", " /x/&y.qvp"},
                  {"File3", "/x/\xff\xfe.qvp"}},
                 {"/x/a, b.qvp", " /x/&y.qvp", "/x/\xff\xfe.qvp"}}),
    [](const testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

// Count 2147483647 is clamped: Read makes one read for Count and then one per slot up to
// MaxStoredFiles, and slots without a value become empty entries, so only the first entry holds a
// path.
TEST(RecentFilesRead, AnAbsurdCountReadsAtMostTheBound) {
    FakeStore store = Stored({{"Count", "2147483647"}, {"File1", "/a.qvp"}});
    TStringList list;
    RecentProjects::Read(store, list);
    EXPECT_EQ(list.Count(), RecentProjects::MaxStoredFiles);
    EXPECT_EQ(list[0], "/a.qvp");
    EXPECT_EQ(store.reads, 1 + RecentProjects::MaxStoredFiles);
}

// File2 throws, so File1 is already in the list and File3 is never read; the exception leaves Read
// with the list as far as it got.
TEST(RecentFilesRead, AValueOfAnotherKindEndsTheReadingAndKeepsWhatCameBefore) {
    FakeStore store = Stored({{"Count", "3"}, {"File1", "/a.qvp"}, {"File3", "/c.qvp"}});
    store.unreadable.insert("File2");
    TStringList list;
    EXPECT_THROW(RecentProjects::Read(store, list), ESettingsError);
    EXPECT_EQ(linesOf(list), Lines{"/a.qvp"});
}

// The store starts with Count 12 and a File10. Write puts Count first, then File1 to File3 in
// order, the empty entry included. It leaves File10 in place, where a later Read with Count 3 will
// not reach it.
TEST(RecentFilesWrite, CountThenEveryEntryAndNothingDeleted) {
    FakeStore store = Stored({{"Count", "12"}, {"File10", "/ten.qvp"}});
    RecentProjects::Write(store, listOf({"/a.qvp", "", "/c d.qvp"}));
    EXPECT_EQ(store.written, (Lines{"Count=3", "File1=/a.qvp", "File2=", "File3=/c d.qvp"}));
    EXPECT_EQ(store.values["Reopen/File10"], "/ten.qvp");
}

// Even with no entries Count is written, so a later Read finds zero rather than an older count.
TEST(RecentFilesWrite, AnEmptyListStoresACountOfZero) {
    FakeStore store;
    RecentProjects::Write(store, TStringList());
    EXPECT_EQ(store.written, Lines{"Count=0"});
}

struct AddCase {
    const char* name;
    Lines before;
    std::string path;
    Lines after;
};

void PrintTo(const AddCase& c, std::ostream* os) {
    *os << c.name;
}

class RecentFilesAdd : public testing::TestWithParam<AddCase> {};

// Add changes the list in place; each row compares the whole list afterwards.
TEST_P(RecentFilesAdd, PutsThePathFirst) {
    TStringList list = listOf(GetParam().before);
    RecentProjects::Add(list, GetParam().path);
    EXPECT_EQ(linesOf(list), GetParam().after);
}

// Nine entries, the most the rows show Add keeping.
const Lines Nine{"1", "2", "3", "4", "5", "6", "7", "8", "9"};

// Comparison is exact and case-sensitive, and only the first equal entry is removed before the
// path goes in front. The list is then cut to nine, so a tenth entry drops the last one and a
// twelve-entry list loses four. An empty path is added like any other.
INSTANTIATE_TEST_SUITE_P(
    Table, RecentFilesAdd,
    testing::Values(
        AddCase{"ToAnEmptyList", {}, "/a.qvp", {"/a.qvp"}},
        AddCase{"New", {"/a.qvp"}, "/b.qvp", {"/b.qvp", "/a.qvp"}},
        AddCase{"PresentMovesUp",
                {"/a.qvp", "/b.qvp", "/c.qvp"},
                "/b.qvp",
                {"/b.qvp", "/a.qvp", "/c.qvp"}},
        AddCase{"AlreadyFirst", {"/a.qvp", "/b.qvp"}, "/a.qvp", {"/a.qvp", "/b.qvp"}},
        AddCase{"CaseMatters", {"/a.qvp"}, "/A.qvp", {"/A.qvp", "/a.qvp"}},
        AddCase{"OnlyTheFirstEqualGoes",
                {"/a.qvp", "/b.qvp", "/a.qvp"},
                "/a.qvp",
                {"/a.qvp", "/b.qvp", "/a.qvp"}},
        AddCase{
            "TenthDropsTheOldest", Nine, "new", {"new", "1", "2", "3", "4", "5", "6", "7", "8"}},
        AddCase{"PresentInAFullList", Nine, "5", {"5", "1", "2", "3", "4", "6", "7", "8", "9"}},
        AddCase{"TwelveStoredCutToNine",
                {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"},
                "new",
                {"new", "1", "2", "3", "4", "5", "6", "7", "8"}},
        AddCase{"EmptyPathIsAnEntryToo", {"/a.qvp"}, "", {"", "/a.qvp"}}),
    [](const testing::TestParamInfo<AddCase>& info) { return info.param.name; });

} // namespace
