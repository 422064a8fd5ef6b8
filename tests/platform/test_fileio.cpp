#include "Classes.h"
#include "FileIO.h"
#include "SysUtils.h"
#include "TestSupport.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;

namespace {

// Every entry of a folder; a failed save must leave no temporary file behind.
std::vector<std::string> entries(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

mode_t modeOf(const std::string& path) {
    struct stat st {};
    stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

// Files may grow to no more than limit bytes while it lives; writing past it fails with
// EFBIG instead of a signal. Works for root too, unlike permissions.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit) {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit l = old_;
        l.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &l);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

} // namespace

TEST(ReadWholeFile, ReadsOrAnswersFalse) {
    TempDir dir;
    const std::string binary("a\0\xFF\r\n", 5);
    writeFile(dir.file("bin"), binary);
    writeFile(dir.file("empty"), "");
    std::string s = "old";
    ASSERT_TRUE(ReadWholeFile(dir.file("bin"), s));
    EXPECT_EQ(s, binary);
    ASSERT_TRUE(ReadWholeFile(dir.file("empty"), s));
    EXPECT_EQ(s, "");
    ASSERT_EQ(mkfifo(dir.file("pipe").c_str(), 0600), 0);
    for (const std::string& name : {dir.file("missing"), dir.path(), dir.file("pipe"),
                                    std::string(), std::string("/dev/null")}) {
        s = "old";
        EXPECT_FALSE(ReadWholeFile(name, s)) << name;
        EXPECT_EQ(s, "");
    }
}

// Root opens every file: the refusals are then checked as an ordinary user.
std::string asOrdinaryUser(const TempDir& dir, const std::function<std::string()>& check) {
    if (geteuid() != 0)
        return check();
    chmod(dir.path().c_str(), 0755);
    const std::optional<std::string> result = testsupport::runAsOrdinaryUser(dir.path(), check);
    return result ? *result : "skip";
}

TEST(ReadWholeFile, UnreadableFileAnswersFalse) {
    TempDir dir;
    writeFile(dir.file("secret"), "x");
    chmod(dir.file("secret").c_str(), 0);
    const std::string outcome = asOrdinaryUser(dir, [&] {
        std::string s = "old";
        return std::string(ReadWholeFile(dir.file("secret"), s) ? "read" : "refused") + s;
    });
    if (outcome == "skip")
        GTEST_SKIP() << "cannot run as an ordinary user here";
    EXPECT_EQ(outcome, "refused");
}

TEST(WriteFileAtomically, CreatesAndReplaces) {
    TempDir dir;
    const std::string path = dir.file("list.lst");
    WriteFileAtomically(path, "first");
    EXPECT_EQ(readFile(path), "first");
    WriteFileAtomically(path, std::string("a\0b", 3));
    EXPECT_EQ(readFile(path), std::string("a\0b", 3));
    WriteFileAtomically(path, "");
    EXPECT_EQ(readFile(path), "");
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"list.lst"});
}

TEST(WriteFileAtomically, KeepsPermissionsOfTheTarget) {
    TempDir dir;
    const std::string path = dir.file("shared.lst");
    writeFile(path, "old");
    chmod(path.c_str(), 0640);
    WriteFileAtomically(path, "new");
    EXPECT_EQ(modeOf(path), 0640u);
    // A new file gets the usual permissions for the user's umask.
    const mode_t mask = umask(022);
    umask(mask);
    WriteFileAtomically(dir.file("fresh.lst"), "x");
    EXPECT_EQ(modeOf(dir.file("fresh.lst")), 0666u & ~mask);
}

TEST(WriteFileAtomically, SavesThroughASymbolicLink) {
    TempDir dir;
    writeFile(dir.file("real.lst"), "old");
    fs::create_symlink(dir.file("real.lst"), dir.file("link.lst"));
    WriteFileAtomically(dir.file("link.lst"), "new");
    EXPECT_TRUE(fs::is_symlink(dir.file("link.lst")));
    EXPECT_EQ(readFile(dir.file("real.lst")), "new");
}

TEST(WriteFileAtomically, CannotCreateNamesTheFullPathAndReason) {
    TempDir dir;
    struct Case {
        std::string path;
        const char* reason;
    } cases[] = {
        {dir.file("missing/list.lst"), "No such file or directory"},
        {dir.path(), "Is a directory"},
    };
    for (const Case& c : cases) {
        try {
            WriteFileAtomically(c.path, "x");
            ADD_FAILURE() << c.path;
        } catch (const EFCreateError& e) {
            EXPECT_EQ(e.Message(), "Cannot create file \"" + c.path + "\". " + c.reason);
        }
    }
    // A relative name is reported with its full path.
    const fs::path before = fs::current_path();
    fs::current_path(dir.path());
    try {
        WriteFileAtomically("nowhere/x.lst", "x");
        ADD_FAILURE();
    } catch (const EFCreateError& e) {
        EXPECT_EQ(e.Message(), "Cannot create file \"" + dir.file("nowhere/x.lst") +
                                   "\". No such file or directory");
    }
    fs::current_path(before);
}

TEST(WriteFileAtomically, MessageNamesAPathAsAnsiText) {
    // The path is UTF-8 on disk; the message, like every text, is in the ANSI code page.
    TempDir dir;
    const std::string folder = "\xd0\xa1\xd0\xbf\xd0\xb8\xd1\x81\xd0\xba\xd0\xb8"; // Списки
    try {
        WriteFileAtomically(dir.file(folder + "/a.lst"), "x");
        ADD_FAILURE();
    } catch (const EFCreateError& e) {
        EXPECT_EQ(e.Message(), "Cannot create file \"" + dir.file("\xd1\xef\xe8\xf1\xea\xe8") +
                                   "/a.lst\". No such file or directory");
    }
}

TEST(WriteFileAtomically, ReadOnlyTargetOrFolderIsRefused) {
    TempDir dir;
    const std::string path = dir.file("locked.lst");
    writeFile(path, "old");
    chmod(path.c_str(), 0444);
    fs::create_directory(dir.file("ro"));
    chmod(dir.file("ro").c_str(), 0555);
    const std::string outcome = asOrdinaryUser(dir, [&] {
        std::string seen;
        for (const std::string& target : {path, dir.file("ro/x.lst")}) {
            try {
                WriteFileAtomically(target, "new");
                seen += "written;";
            } catch (const EFCreateError&) {
                seen += "refused;";
            }
        }
        return seen;
    });
    if (outcome == "skip")
        GTEST_SKIP() << "cannot run as an ordinary user here";
    EXPECT_EQ(outcome, "refused;refused;");
    EXPECT_EQ(readFile(path), "old");
    EXPECT_FALSE(fs::exists(dir.file("ro/x.lst")));
}

TEST(WriteFileAtomically, FailedWriteKeepsTheOldFileWhole) {
    TempDir dir;
    const std::string path = dir.file("list.lst");
    writeFile(path, "the old content");
    {
        FileSizeLimit limit(8);
        try {
            WriteFileAtomically(path, std::string(100, 'n'));
            ADD_FAILURE() << "no error";
        } catch (const EWriteError& e) {
            EXPECT_EQ(e.Message(), "Stream write error");
        }
    }
    EXPECT_EQ(readFile(path), "the old content");
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"list.lst"});
}

TEST(SaveToFile, EveryItemEndsInCrLfAndNothingElse) {
    TempDir dir;
    struct Case {
        std::vector<std::string> items;
        std::string bytes;
    } cases[] = {
        {{}, ""},
        {{""}, "\r\n"},
        {{"a", "b"}, "a\r\nb\r\n"},
        {{"\xCF\xF0\xE8\xE2\xE5\xF2", " x "}, "\xCF\xF0\xE8\xE2\xE5\xF2\r\n x \r\n"},
    };
    for (const Case& c : cases) {
        TStringList list;
        for (const std::string& item : c.items)
            list.Add(item);
        list.SaveToFile(dir.file("out.lst"));
        EXPECT_EQ(readFile(dir.file("out.lst")), c.bytes);
    }
}
