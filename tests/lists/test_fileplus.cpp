/*
 * Tests FindFiles, which fills a TStringList with the files under a start folder whose names match
 * a mask, optionally walking sub-folders. Helpers create files in a TempDir, run FindFiles, and
 * compare the results with the start folder cut off and sorted. One helper rebuilds the readdir
 * order so the walk order itself can be checked. The fixture sets the code pages to Windows-1251
 * and IBM-866 before each test and restores the default afterwards, so names converted from UTF-8
 * on disk to ANSI text in the list are predictable. The tests cover masks, dotted folders, links,
 * the depth limit, unreadable folders, invalid masks and descriptor cleanup.
 */
#include "CodePages.h"
#include "FilePlus.h"
#include "ListSupport.h"
#include "SysUtils.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <dirent.h>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using testsupport::TempDir;
using testsupport::writeFile;

using testsupport::linesOf;

namespace {

// The paths found, with the start folder cut off, sorted.
std::vector<std::string> found(const std::string& path, const std::string& mask,
                               bool subfolders = true) {
    // The list is filled through FindFiles exactly as a caller would, then each item is checked to
    // begin with the given start path before that prefix is cut.
    TStringList list;
    FindFiles(path, mask, subfolders, list);
    std::vector<std::string> out;
    for (std::string item : linesOf(list)) {
        EXPECT_EQ(item.compare(0, path.size(), path), 0) << item;
        out.push_back(item.substr(path.size()));
    }
    // Sorting removes the dependence on the file system's enumeration order, which the walk
    // follows.
    std::sort(out.begin(), out.end());
    return out;
}

void makeFile(const TempDir& dir, const std::string& name) {
    // Parent folders are created first, so nested names such as "sub/deeper/d.txt" need one call.
    fs::create_directories(fs::path(dir.file(name)).parent_path());
    writeFile(dir.file(name), "x");
}

void makeFolder(const TempDir& dir, const std::string& name) {
    fs::create_directories(dir.file(name));
}

// Counts the entries of /proc/self/fd, so it only works on Linux. The iterator's own descriptor is
// counted on every call, so two counts stay comparable.
int openDescriptors() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

// What a folder's enumeration itself returns, in its order: the expected order of a walk
// without links, built the plain recursive way.
void walkInEnumerationOrder(const std::string& folder, const std::string& prefix,
                            std::vector<std::string>& out) {
    DIR* dir = opendir(folder.c_str());
    // ASSERT_NE in a void helper returns from this helper only, not from the calling test.
    ASSERT_NE(dir, nullptr);
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        // is_directory follows links, so this reference walk is only meant for trees without
        // links.
        if (fs::is_directory(folder + "/" + name)) {
            // Skips ".", ".." and every dotted folder, just as FindFiles never enters them. Dotted
            // files still fall through to the file branch.
            if (name[0] != '.')
                walkInEnumerationOrder(folder + "/" + name, prefix + name + "/", out);
        } else {
            out.push_back(prefix + name);
        }
    }
    closedir(dir);
}

class FindFilesTest : public ::testing::Test {
protected:
    // Fixed code pages make the UTF-8 to ANSI conversion of names the same on every machine.
    void SetUp() override { CodePages::SetCurrent(CodePages("windows-1251", "ibm-866")); }
    void TearDown() override { CodePages::SetCurrent(CodePages()); }

    TempDir dir;
    // The trailing slash lets found() cut root() and leave paths like "sub/c.txt" with no leading
    // slash.
    std::string root() const { return dir.path() + "/"; }
};

TEST_F(FindFilesTest, FollowsTheEnumerationOrderDepthFirst) {
    for (const char* name : {"a.txt", "sub/c.txt", "sub/deeper/d.txt", "sub/e.txt", "b.txt",
                             "other/f.txt", "g.txt", "other/x/y/z.txt"})
        makeFile(dir, name);
    std::vector<std::string> expected;
    // The expected order comes from readdir itself, so the test holds on any file system.
    walkInEnumerationOrder(dir.path(), root(), expected);

    TStringList list;
    FindFiles(root(), "*", true, list);
    EXPECT_EQ(linesOf(list), expected);
}

TEST_F(FindFilesTest, WithoutSubfoldersListsOnlyTheStartFolder) {
    for (const char* name : {"a.txt", "sub/c.txt", "b.txt"})
        makeFile(dir, name);
    EXPECT_EQ(found(root(), "*", false), (std::vector<std::string>{"a.txt", "b.txt"}));
}

TEST_F(FindFilesTest, AppendsToAClearedList) {
    makeFile(dir, "a.txt");
    TStringList list;
    // The item added here must vanish, because FindFiles clears the list before appending.
    list.Add("left over");
    FindFiles(root(), "*", true, list);
    EXPECT_EQ(linesOf(list), std::vector<std::string>{root() + "a.txt"});
}

struct TreeCase {
    const char* mask;
    bool subfolders;
    std::vector<std::string> expected; // sorted
};

void PrintTo(const TreeCase& c, std::ostream* os) {
    *os << "'" << c.mask << "'" << (c.subfolders ? " with sub-folders" : "");
}

class FindFilesTree : public FindFilesTest, public ::testing::WithParamInterface<TreeCase> {};

TEST_P(FindFilesTree, ListsTheMatchingFiles) {
    for (const char* name :
         {"readme", "a.b.c", "a.txt", "B.TXT", ".gitignore", ".hidden.txt", "a", "sub/c.txt",
          "sub/readme", "sub/.cache/skip.txt", ".git/config", ".git/objects/o.txt", "x.y/z.txt"})
        makeFile(dir, name);
    const TreeCase& c = GetParam();
    // Each table row supplies a mask, the sub-folder flag and the sorted relative paths expected
    // from the fixed tree built above.
    EXPECT_EQ(found(root(), c.mask, c.subfolders), c.expected) << c.mask;
}

// "*.*" needs a dot, so "readme" and "a" drop out. "*.TXT" also matches lower-case names. "config"
// finds nothing because ".git" is never entered.
INSTANTIATE_TEST_SUITE_P(
    Table, FindFilesTree,
    ::testing::Values(
        // dotted folders are never entered; dotted files are files like any other
        TreeCase{
            "*.*",
            true,
            {".gitignore", ".hidden.txt", "B.TXT", "a.b.c", "a.txt", "sub/c.txt", "x.y/z.txt"}},
        TreeCase{"*.*", false, {".gitignore", ".hidden.txt", "B.TXT", "a.b.c", "a.txt"}},
        TreeCase{
            "*", false, {".gitignore", ".hidden.txt", "B.TXT", "a", "a.b.c", "a.txt", "readme"}},
        TreeCase{"*.TXT", true, {".hidden.txt", "B.TXT", "a.txt", "sub/c.txt", "x.y/z.txt"}},
        TreeCase{"readme", true, {"readme", "sub/readme"}},
        // only the name is matched, never the path
        TreeCase{"sub*", true, {}}, TreeCase{"*z.txt", true, {"x.y/z.txt"}},
        TreeCase{"a*?", true, {"a", "a.b.c", "a.txt"}}, TreeCase{"a?", true, {}},
        TreeCase{"config", true, {}}));

TEST_F(FindFilesTest, MissingStartFolderOrAFileGiveNothing) {
    makeFile(dir, "a.txt");
    EXPECT_TRUE(found(root() + "missing/", "*").empty());
    // A file used as the start folder yields an empty list and raises no error.
    EXPECT_TRUE(found(root() + "a.txt/", "*").empty());
    EXPECT_TRUE(found(root() + "a.txt", "[").empty()); // no file is ever tested
}

TEST_F(FindFilesTest, InvalidMaskIsRaisedAtTheFirstFileWithTheListEmpty) {
    makeFile(dir, "one/two/three/a.txt");
    makeFile(dir, "one/two/b.txt");
    // The count is taken first, so any folder left open when the exception unwinds the walk would
    // raise it.
    const int before = openDescriptors();
    TStringList list;
    list.Add("left over");
    try {
        FindFiles(root(), "[", true, list);
        FAIL() << "no error";
    } catch (const EMaskException& e) {
        // The message quotes the mask and a position inside it.
        EXPECT_EQ(e.Message(), "'[' is an invalid mask at (2)");
    }
    // The list was cleared before the error, so even "left over" is gone.
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(openDescriptors(), before); // every open folder was closed
}

TEST_F(FindFilesTest, InvalidMaskIsNoErrorWhereNoFileIsMet) {
    makeFolder(dir, "empty");
    makeFolder(dir, "only/folders/here");
    makeFile(dir, ".git/a.txt");
    // These are an empty folder, a tree of folders only, and a root whose only file sits under the
    // dotted ".git". No name is ever tested against the mask, so the bad mask passes.
    for (const std::string& path : {root() + "empty/", root() + "only/", root()}) {
        TStringList list;
        EXPECT_NO_THROW(FindFiles(path, "[", true, list)) << path;
        EXPECT_EQ(list.Count(), 0);
    }
    makeFile(dir, "only/folders/a.txt");
    TStringList list;
    EXPECT_NO_THROW(FindFiles(root() + "only/", "[", false, list)); // "folders" is not entered
    // Once a file is reachable through sub-folders, the same mask raises.
    EXPECT_THROW(FindFiles(root(), "[", true, list), EMaskException);
}

TEST_F(FindFilesTest, EmptyPathIsTheCurrentFolder) {
    makeFile(dir, "a.txt");
    makeFile(dir, "sub/c.txt");
    // The working folder is restored even if found throws, since the catch swallows the error
    // before the restore.
    const fs::path saved = fs::current_path();
    fs::current_path(dir.path());
    std::vector<std::string> result;
    try {
        result = found("", "*.txt");
    } catch (...) {
    }
    fs::current_path(saved);
    EXPECT_EQ(result, (std::vector<std::string>{"a.txt", "sub/c.txt"}));
}

TEST_F(FindFilesTest, LinksToFoldersAreNotEnteredLinksToFilesAreFiles) {
    makeFile(dir, "a.txt");
    makeFile(dir, "sub/c.txt");
    // The links make a folder link, a loop back up, a file link, a dangling link and a self-loop.
    // Only the folder links are absent from the expected result.
    fs::create_symlink("sub", dir.file("sublink"));              // a folder
    fs::create_symlink("..", dir.file("sub/up"));                // a loop through the tree
    fs::create_symlink("a.txt", dir.file("alias.txt"));          // a file
    fs::create_symlink("missing.txt", dir.file("dangling.txt")); // nothing
    fs::create_symlink("self.txt", dir.file("self.txt"));        // a loop of links
    EXPECT_EQ(found(root(), "*"), (std::vector<std::string>{"a.txt", "alias.txt", "dangling.txt",
                                                            "self.txt", "sub/c.txt"}));
}

TEST_F(FindFilesTest, SubFoldersBelowTheDeepestLevelAreNotEntered) {
    // The start folder and 104 levels below it, each holding a file.
    std::string folder;
    // This builds 105 levels, the start folder plus 104, each with its own f.txt.
    for (int depth = 0; depth <= 104; ++depth) {
        makeFile(dir, folder + "f.txt");
        folder += "d/";
    }
    const std::vector<std::string> result = found(root(), "*.txt");
    // One file per level is found, so MaxSearchLevels levels are read. The deepest path therefore
    // holds MaxSearchLevels - 1 "d/" parts.
    ASSERT_EQ(result.size(), static_cast<size_t>(MaxSearchLevels));
    std::string deepest;
    for (int depth = 1; depth < MaxSearchLevels; ++depth)
        deepest += "d/";
    EXPECT_EQ(*std::max_element(
                  result.begin(), result.end(),
                  [](const std::string& a, const std::string& b) { return a.size() < b.size(); }),
              deepest + "f.txt");
}

TEST_F(FindFilesTest, UnreadableFolderContributesNothing) {
    makeFile(dir, "a.txt");
    makeFile(dir, "locked/secret.txt");
    makeFile(dir, "open/b.txt");
    const std::vector<std::string> expected{"a.txt", "open/b.txt"};
    // With no permissions, an ordinary user can neither list nor enter "locked".
    fs::permissions(dir.file("locked"), fs::perms::none);
    // Root ignores these permission bits, so the plain check only proves anything for other users.
    if (geteuid() != 0) {
        EXPECT_EQ(found(root(), "*.txt"), expected);
        return;
    }
    // Root reads every folder: search as an ordinary user in a child process instead.
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read |
                                    fs::perms::others_exec);
    const std::optional<std::string> searched =
        testsupport::runAsOrdinaryUser(dir.file("open"), [&] {
            TStringList list;
            FindFiles(root(), "*.txt", true, list);
            // The list crosses the process boundary as text and is rebuilt with SetText below.
            return list.Text();
        });
    // An empty result means the child could not be run as an ordinary user, so the test is skipped
    // rather than failed.
    if (!searched)
        GTEST_SKIP() << "cannot search as an ordinary user here";
    const std::string& text = *searched;
    TStringList list;
    list.SetText(text);
    std::vector<std::string> result;
    for (const std::string& item : linesOf(list))
        result.push_back(item.substr(root().size()));
    std::sort(result.begin(), result.end());
    EXPECT_EQ(result, expected);
}

TEST_F(FindFilesTest, NamesBecomeAnsiTextAndPathIsAnsiText) {
    // UTF-8 on disk; Windows-1251 in the list.
    makeFile(
        dir,
        "\xD0\xBF\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0/\xD0\x9F\xD1\x80\xD0\xB8.txt"); // папка/При.txt
    makeFile(dir, "\xE6\x97\xA5.txt"); // a character Windows-1251 lacks
    makeFile(dir, "\xFF\xFE.txt");     // no UTF-8 at all
    // The expected ANSI form of a name Windows-1251 lacks is taken from Utf8ToAnsi itself,
    // whatever replacement it chooses.
    const CodePages& pages = CodePages::Current();
    // The mask is Windows-1251 text, matched against names already converted from UTF-8.
    EXPECT_EQ(found(root(), "*\xF0\xE8.*"), // "*ри.*" in Windows-1251
              std::vector<std::string>{"\xEF\xE0\xEF\xEA\xE0/\xCF\xF0\xE8.txt"});
    EXPECT_TRUE(found(root(), "*\xD0\xC8.*").empty()); // Cyrillic letters keep their case
    const std::vector<std::string> all = found(root(), "*.txt");
    // All three names are listed, including the one that is not valid UTF-8.
    EXPECT_EQ(all.size(), 3u);
    EXPECT_NE(std::find(all.begin(), all.end(), pages.Utf8ToAnsi("\xE6\x97\xA5.txt")), all.end());

    // A start folder given as ANSI text is opened by its UTF-8 name and kept as given.
    const std::string ansiFolder = root() + "\xEF\xE0\xEF\xEA\xE0/";
    TStringList list;
    FindFiles(ansiFolder, "*", true, list);
    EXPECT_EQ(linesOf(list), std::vector<std::string>{ansiFolder + "\xCF\xF0\xE8.txt"});
}

} // namespace
