#include "Classes.h"
#include "FileIO.h"
#include "SysUtils.h"
#include "TestSupport.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <future>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/fs.h>
#include <linux/seccomp.h>
#include <memory>
#include <optional>
#include <poll.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <thread>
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

#if defined(__x86_64__)
constexpr unsigned NativeArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr unsigned NativeArch = AUDIT_ARCH_AARCH64;
#else
constexpr unsigned NativeArch = 0;
#endif

// Puts a system-call filter on this process, for good (so only ever in a child process):
// rules judge the native architecture's calls, with the call's number loaded; every other
// call goes through. False when no filter can be set here.
bool filterSystemCalls(std::initializer_list<sock_filter> rules) {
    if (NativeArch == 0)
        return false;
    std::vector<sock_filter> filter = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, NativeArch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
    };
    filter.insert(filter.end(), rules);
    sock_fprog program{static_cast<unsigned short>(filter.size()), filter.data()};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// Makes every later O_TMPFILE open of this process fail with error, as on a file system or
// kernel without unnamed files; false when that cannot be arranged here.
bool refuseUnnamedFiles(int error, const std::string& folder) {
    const unsigned tmpfileBit = O_TMPFILE & ~O_DIRECTORY;
    if (!filterSystemCalls({
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_openat, 1, 0),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
            // The flags' low half (little-endian), where the bit lives.
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[2])),
            BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, tmpfileBit, 0, 1),
            BPF_STMT(BPF_RET | BPF_K,
                     SECCOMP_RET_ERRNO | (static_cast<unsigned>(error) & SECCOMP_RET_DATA)),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        }))
        return false;
    // The filter must really be in the way, or the test would prove nothing.
    const int fd = open(folder.c_str(), O_TMPFILE | O_WRONLY, 0600);
    if (fd >= 0)
        close(fd);
    return fd < 0 && errno == error;
}

// The two ways a save makes its stand-in: unnamed until complete, or named from the start, as
// where the file system makes no unnamed files (refusal is then the error O_TMPFILE gets).
struct Route {
    int refusal; // 0: unnamed temporary files
    const char* name;
};
const Route routes[] = {
    {0, "unnamed temporary"},
    {EOPNOTSUPP, "named temporary"},
};

// Kills this process when it changes its umask; false when that cannot be arranged here.
bool lockUmask() {
    return filterSystemCalls({
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_umask, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    });
}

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

TEST(WriteFileAtomically, NormalSavesLeaveNoTemporaryFile) {
    TempDir dir;
    fs::create_directory(dir.file("sub"));
    writeFile(dir.file("sub/real.lst"), "old");
    fs::create_symlink("sub/real.lst", dir.file("link.lst"));
    const fs::path before = fs::current_path();
    fs::current_path(dir.path());
    struct Case {
        std::string path;
        std::string bytes;
        const char* fault;
    } cases[] = {
        {dir.file("new.lst"), "first", "a new file keeps a second name"},
        {dir.file("new.lst"), "second", "a replaced file leaves its temporary name"},
        {dir.file("new.lst"), "", "an empty save leaves its temporary name"},
        {dir.file("link.lst"), "through the link", "a save through a link leaves a name"},
        {"relative.lst", "here", "a name without a folder is saved elsewhere"},
        {"sub/real.lst", "again", "a relative name with a folder leaves a name"},
    };
    for (const Case& c : cases) {
        WriteFileAtomically(c.path, c.bytes);
        EXPECT_EQ(readFile(c.path), c.bytes) << c.fault;
    }
    fs::current_path(before);
    EXPECT_EQ(entries(dir.path()),
              (std::vector<std::string>{"link.lst", "new.lst", "relative.lst", "sub"}));
    EXPECT_EQ(entries(dir.file("sub")), std::vector<std::string>{"real.lst"});
    EXPECT_TRUE(fs::is_symlink(dir.file("link.lst")));
}

namespace {

// Where a save was killed: the system call it had reached, and whether that call had run.
struct KillPoint {
    long call = -1;
    bool done = false;
};

bool isRename(long call) {
#ifdef SYS_rename
    if (call == SYS_rename)
        return true;
#endif
    return call == SYS_renameat || call == SYS_renameat2;
}

// Saves bytes to path in a child process that is stopped at the entry and the exit of
// every system call and killed with SIGKILL at stop number stop; answers where, or nothing
// when the save ended first. Throws when this system lets no process be traced.
std::optional<KillPoint> saveKilledAtStop(const std::string& path, const std::string& bytes,
                                          int stop) {
    const pid_t child = fork();
    if (child < 0)
        throw std::runtime_error("no child");
    if (child == 0) {
        if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
            _exit(3);
        raise(SIGSTOP);
        try {
            WriteFileAtomically(path, bytes);
        } catch (...) {
            _exit(1);
        }
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFSTOPPED(status) ||
        ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL) != 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        throw std::runtime_error("cannot trace");
    }
    KillPoint at;
    for (int seen = 0;;) {
        ptrace(PTRACE_SYSCALL, child, nullptr, nullptr);
        waitpid(child, &status, 0);
        if (!WIFSTOPPED(status))
            return std::nullopt;
        if (WSTOPSIG(status) != (SIGTRAP | 0x80))
            continue;
        __ptrace_syscall_info info{};
        ptrace(PTRACE_GET_SYSCALL_INFO, child, sizeof info, &info);
        at.done = info.op != PTRACE_SYSCALL_INFO_ENTRY;
        if (!at.done)
            at.call = static_cast<long>(info.entry.nr);
        if (seen++ == stop) {
            // Stopped at its entry, the call never runs; at its exit, it has.
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return at;
        }
    }
}

} // namespace

// Whenever a save is killed, the folder holds the old file or the new one, and nothing else:
// a save is killed at each of its system calls in turn, before and after it runs.
TEST(WriteFileAtomically, KilledSaveLeavesTheOldFileOrTheNewOneOnly) {
    TempDir dir;
    const std::string path = dir.file("project.qvp");
    const std::string oldBytes = "the old content";
    std::string newBytes(8 << 20, 'n');
    newBytes.back() = 'z'; // a file cut short ends otherwise

    struct Case {
        bool exists;
        const char* fault;
    } cases[] = {
        {true, "a save over an old file, killed, leaves a temporary or a short file"},
        {false, "a new file, killed, is left short or under a temporary name"},
    };
    for (const Case& c : cases) {
        int stop = 0;
        for (;; ++stop) {
            for (const std::string& name : entries(dir.path()))
                fs::remove(dir.file(name));
            if (c.exists)
                writeFile(path, oldBytes);
            std::optional<KillPoint> at;
            try {
                at = saveKilledAtStop(path, newBytes, stop);
            } catch (const std::runtime_error&) {
                GTEST_SKIP() << "no process can be traced here";
            }
            const std::string when = at ? " (killed at stop " + std::to_string(stop) +
                                              ", system call " + std::to_string(at->call) +
                                              (at->done ? " done)" : " not yet run)")
                                        : " (not killed)";
            // Nothing gives an unnamed file the name of an existing one: a link to a
            // temporary name and a rename over the target, one right after the other.
            const bool named =
                at && c.exists &&
                ((at->call == SYS_linkat && at->done) || (isRename(at->call) && !at->done));
            std::vector<std::string> left = entries(dir.path());
            if (named)
                left.erase(std::remove_if(left.begin(), left.end(),
                                          [&](const std::string& name) {
                                              return name != "project.qvp" &&
                                                     readFile(dir.file(name)) == newBytes;
                                          }),
                           left.end());
            if (left.empty()) {
                EXPECT_FALSE(c.exists) << c.fault << when;
            } else {
                EXPECT_EQ(left, std::vector<std::string>{"project.qvp"}) << c.fault << when;
                if (fs::exists(path)) {
                    const std::string now = readFile(path);
                    EXPECT_TRUE(now == newBytes || (c.exists && now == oldBytes))
                        << c.fault << when << ": " << now.size() << " bytes";
                }
            }
            if (!at)
                break;
        }
        // The writing, flushing and naming take system calls of their own.
        EXPECT_GE(stop, 10) << c.fault;
        EXPECT_EQ(readFile(path), newBytes) << c.fault;
    }
}

// Where the file system makes no unnamed files, a named temporary file does the same.
TEST(WriteFileAtomically, WithoutUnnamedFilesANamedTemporaryServes) {
    struct Case {
        int error;
        const char* why;
    } cases[] = {
        {EOPNOTSUPP, "a file system without O_TMPFILE"},
        {EISDIR, "a kernel that takes O_TMPFILE for O_DIRECTORY"},
        {EINVAL, "a kernel that knows no O_TMPFILE"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        writeFile(dir.file("old.lst"), "old");
        chmod(dir.file("old.lst").c_str(), 0640);
        fs::create_symlink(dir.file("old.lst"), dir.file("link.lst"));
        const std::optional<std::string> outcome = testsupport::runInChild([&] {
            if (!refuseUnnamedFiles(c.error, dir.path()))
                return std::string("cannot refuse");
            std::string seen;
            WriteFileAtomically(dir.file("new.lst"), "first");
            WriteFileAtomically(dir.file("new.lst"), "second");
            WriteFileAtomically(dir.file("link.lst"), "through the link");
            try {
                FileSizeLimit limit(4);
                WriteFileAtomically(dir.file("old.lst"), "longer than the limit");
            } catch (const EWriteError& e) {
                seen += e.Message() + ";";
            }
            try {
                WriteFileAtomically(dir.file("missing/x.lst"), "x");
            } catch (const EFCreateError& e) {
                seen += e.Message() + ";";
            }
            return seen;
        });
        ASSERT_TRUE(outcome) << c.why;
        if (*outcome == "cannot refuse")
            GTEST_SKIP() << "cannot keep O_TMPFILE from this process here";
        EXPECT_EQ(*outcome, "Stream write error;Cannot create file \"" + dir.file("missing/x.lst") +
                                "\". No such file or directory;")
            << c.why;
        EXPECT_EQ(readFile(dir.file("new.lst")), "second") << c.why;
        EXPECT_EQ(readFile(dir.file("old.lst")), "through the link") << c.why;
        EXPECT_EQ(modeOf(dir.file("old.lst")), 0640u) << c.why;
        EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"link.lst", "new.lst", "old.lst"}))
            << c.why;
    }
}

// A folder the user may not write (a shared one, or a sticky one with another user's file)
// still lets a file the user may write be saved, in place; nothing new appears in it.
TEST(WriteFileAtomically, WritableFileInAFolderThatRefusesNewFilesIsWrittenInPlace) {
    enum class Outcome { Saved, Denied, ShortWrite };
    struct Case {
        const char* folder;
        mode_t folderMode;
        mode_t fileMode; // 0: no file yet
        Outcome outcome;
        const char* fault;
    } cases[] = {
        {"shared", 0555, 0666, Outcome::Saved, "a writable file in a closed folder is refused"},
        {"sticky", 01777, 0666, Outcome::Saved, "another's writable file in a sticky folder"},
        {"sticky-new", 01777, 0, Outcome::Saved, "a new file in a sticky folder is refused"},
        {"shared-new", 0555, 0, Outcome::Denied, "a new file appears in a closed folder"},
        {"shared-locked", 0555, 0444, Outcome::Denied, "a read-only file is rewritten"},
        {"sticky-locked", 01777, 0444, Outcome::Denied, "a read-only file is replaced"},
        {"shared-full", 0555, 0666, Outcome::ShortWrite, "a short write in place goes unseen"},
    };
    for (const Route& route : routes) {
        TempDir dir;
        const auto pathOf = [&](const Case& c) { return dir.file(c.folder) + "/list.lst"; };
        for (const Case& c : cases) {
            fs::create_directory(dir.file(c.folder));
            if (c.fileMode != 0) {
                writeFile(pathOf(c), "old");
                chmod(pathOf(c).c_str(), c.fileMode);
            }
            chmod(dir.file(c.folder).c_str(), c.folderMode);
        }
        const auto saveAll = [&] {
            if (route.refusal != 0 && !refuseUnnamedFiles(route.refusal, dir.path()))
                return std::string("skip");
            std::string seen;
            for (const Case& c : cases) {
                try {
                    std::optional<FileSizeLimit> limit;
                    if (c.outcome == Outcome::ShortWrite)
                        limit.emplace(2);
                    WriteFileAtomically(pathOf(c), "new");
                    seen += "saved\n";
                } catch (const Exception& e) {
                    seen += e.Message() + "\n";
                }
            }
            return seen;
        };
        // Root writes anywhere, so the saves run as an ordinary user; a system-call filter
        // is for good, so it goes into a process of its own.
        const std::string outcome = asOrdinaryUser(dir, [&] {
            if (route.refusal == 0)
                return saveAll();
            return testsupport::runInChild(saveAll).value_or("skip");
        });
        if (outcome == "skip")
            GTEST_SKIP() << "cannot run as an ordinary user or refuse O_TMPFILE here";

        std::string expected;
        for (const Case& c : cases) {
            expected += c.outcome == Outcome::Saved ? "saved\n"
                        : c.outcome == Outcome::Denied
                            ? "Cannot create file \"" + pathOf(c) + "\". Permission denied\n"
                            : "Stream write error\n";
        }
        EXPECT_EQ(outcome, expected) << route.name;
        for (const Case& c : cases) {
            const std::string why = std::string(c.fault) + " (" + route.name + ")";
            if (c.outcome == Outcome::Saved) {
                EXPECT_EQ(readFile(pathOf(c)), "new") << why;
            }
            if (c.outcome == Outcome::Denied && c.fileMode != 0) {
                EXPECT_EQ(readFile(pathOf(c)), "old") << why;
            }
            if (c.fileMode != 0) {
                struct stat st {};
                stat(pathOf(c).c_str(), &st);
                EXPECT_EQ(st.st_mode & 07777, c.fileMode) << why;
                EXPECT_EQ(st.st_uid, geteuid()) << why << ": the file changed hands";
            }
            const bool none = c.outcome == Outcome::Denied && c.fileMode == 0;
            EXPECT_EQ(entries(dir.file(c.folder)),
                      none ? std::vector<std::string>{} : std::vector<std::string>{"list.lst"})
                << why;
        }
    }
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

// ---- A save changes the file's content and nothing else ----

namespace {

const std::string NewContent = "the new content\r\n";
const std::string MoreThanAPipeHolds = std::string(200'000, 'n') + "end";

// Who saves: the suite's own user, the ordinary user nobody (when the suite runs as root),
// or the suite's user in a process that may not touch its umask.
enum class Saver { Me, Nobody, MeWithUmaskLocked };

// What a row's fixture made: the name the user saves to and what must hold afterwards, or
// why the row cannot run here.
struct Fixture {
    using Check = std::function<void(const std::string& outcome)>;
    Fixture(std::string path, Check check) : path(std::move(path)), check(std::move(check)) {}
    static Fixture skipped(std::string why) {
        Fixture fixture("", {});
        fixture.skip = std::move(why);
        return fixture;
    }

    std::string path;
    Check check;
    std::string skip;
    std::string bytes = NewContent;
    int saves = 1;
};

struct KeepRow {
    const char* name;
    Saver saver;
    Fixture (*make)(const TempDir&, Saver);
};

struct Node {
    bool exists = false;
    struct stat st {};
};

Node nodeOf(const std::string& path) {
    Node n;
    n.exists = lstat(path.c_str(), &n.st) == 0;
    return n;
}

// The owner, group and mode a file had before the save.
void expectSameHandsAndMode(const Node& after, const Node& before) {
    EXPECT_EQ(after.st.st_uid, before.st.st_uid) << "the file changed hands";
    EXPECT_EQ(after.st.st_gid, before.st.st_gid);
    EXPECT_EQ(after.st.st_mode, before.st.st_mode);
}

std::optional<std::string> attribute(const std::string& path, const char* name) {
    char value[4096];
    const ssize_t n = lgetxattr(path.c_str(), name, value, sizeof value);
    if (n < 0)
        return std::nullopt;
    return std::string(value, static_cast<size_t>(n));
}

// A POSIX ACL in the form the kernel keeps it as an attribute.
struct AclEntry {
    uint16_t tag;
    uint16_t perm;
    uint32_t id;
};
enum : uint16_t { UserObj = 1, User = 2, GroupObj = 4, Group = 8, Mask = 0x10, Other = 0x20 };
constexpr uint32_t NoId = 0xFFFFFFFF;
constexpr uid_t NobodyId = 65534;
constexpr gid_t UsersGroup = 100;

std::string aclBytes(std::initializer_list<AclEntry> entries) {
    std::string bytes;
    const auto put = [&](auto value) {
        bytes.append(reinterpret_cast<const char*>(&value), sizeof value); // little-endian
    };
    put(uint32_t{2});
    for (const AclEntry& e : entries) {
        put(e.tag);
        put(e.perm);
        put(e.id);
    }
    return bytes;
}

bool setAttribute(const std::string& path, const char* name, const std::string& value) {
    return lsetxattr(path.c_str(), name, value.data(), value.size(), 0) == 0;
}

const char* const NoAcls = "the file system here keeps no ACLs or attributes";
const char* const NoOtherUsers = "only a suite run as root can give a file to another user";

// A folder that every user may write, where a row's files live.
std::string openFolder(const TempDir& dir) {
    const std::string folder = dir.file("f");
    fs::create_directory(folder);
    chmod(folder.c_str(), 0777);
    return folder;
}

// Reads a named pipe from before the save (so that it has a reader) until the writer is
// done or keep bytes have come, then closes it; gives up after ten quiet seconds.
std::shared_ptr<std::future<std::string>> readPipe(const std::string& path, size_t keep) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK);
    return std::make_shared<std::future<std::string>>(std::async(std::launch::async, [fd, keep] {
        std::string got;
        char buffer[65536];
        for (pollfd p{fd, POLLIN, 0}; got.size() < keep && poll(&p, 1, 10'000) > 0;) {
            const ssize_t n = read(fd, buffer, std::min(sizeof buffer, keep - got.size()));
            if (n < 0 && errno == EAGAIN)
                continue;
            if (n <= 0)
                break;
            got.append(buffer, static_cast<size_t>(n));
        }
        close(fd);
        return got;
    }));
}

std::string cannotCreate(const std::string& path, const char* reason) {
    return "Cannot create file \"" + path + "\". " + reason;
}

// The ordinary case: a new inode under the old name, with the old one's mode and owner.
Fixture ordinaryFile(const TempDir& dir, Saver saver) {
    const std::string folder = openFolder(dir);
    const std::string path = folder + "/list.lst";
    writeFile(path, "old");
    chmod(path.c_str(), 0640);
    if (saver == Saver::Nobody)
        chown(path.c_str(), NobodyId, NobodyId);
    const Node before = nodeOf(path);
    return {path, [=](const std::string& outcome) {
                EXPECT_EQ(outcome, "saved");
                EXPECT_EQ(readFile(path), NewContent);
                const Node after = nodeOf(path);
                EXPECT_NE(after.st.st_ino, before.st.st_ino) << "not replaced by rename";
                expectSameHandsAndMode(after, before);
                EXPECT_EQ(entries(folder), std::vector<std::string>{"list.lst"});
            }};
}

// A pipe or a device is written through and stays what it is.
void expectStillSpecial(const std::string& path, const Node& before) {
    const Node after = nodeOf(path);
    EXPECT_EQ(after.st.st_mode, before.st.st_mode) << "replaced by a plain file";
    EXPECT_EQ(after.st.st_ino, before.st.st_ino);
    EXPECT_EQ(after.st.st_rdev, before.st.st_rdev);
}

Fixture pipeWithReader(const TempDir& dir, Saver) {
    const std::string path = dir.file("p.lst");
    mkfifo(path.c_str(), 0666);
    const Node before = nodeOf(path);
    const auto reader = readPipe(path, std::string::npos);
    Fixture fixture{path, [=](const std::string& outcome) {
                        EXPECT_EQ(outcome, "saved");
                        EXPECT_TRUE(reader->get() == MoreThanAPipeHolds);
                        expectStillSpecial(path, before);
                    }};
    fixture.bytes = MoreThanAPipeHolds;
    return fixture;
}

Fixture pipeWithoutReader(const TempDir& dir, Saver) {
    const std::string path = dir.file("p.lst");
    mkfifo(path.c_str(), 0666);
    const Node before = nodeOf(path);
    return {path, [=](const std::string& outcome) {
                EXPECT_EQ(outcome, cannotCreate(path, "No program reads from the named pipe"));
                expectStillSpecial(path, before);
            }};
}

Fixture pipeWhoseReaderLeaves(const TempDir& dir, Saver) {
    const std::string path = dir.file("p.lst");
    mkfifo(path.c_str(), 0666);
    const Node before = nodeOf(path);
    const auto reader = readPipe(path, 1);
    Fixture fixture{path, [=](const std::string& outcome) {
                        EXPECT_EQ(outcome, "Stream write error"); // and the program lives on
                        EXPECT_EQ(reader->get(), "n");
                        expectStillSpecial(path, before);
                    }};
    fixture.bytes = MoreThanAPipeHolds;
    return fixture;
}

// The system's own null and full devices, made in the test's folder.
Fixture device(const TempDir& dir, unsigned minor, const std::string& expected) {
    const std::string path = dir.file("device.lst");
    if (mknod(path.c_str(), S_IFCHR | 0666, makedev(1, minor)) != 0)
        return Fixture::skipped("no device node can be made here");
    const int fd = open(path.c_str(), O_WRONLY);
    if (fd < 0)
        return Fixture::skipped("device nodes cannot be opened on this file system");
    close(fd);
    const Node before = nodeOf(path);
    const std::string folder = dir.path();
    return {path, [=](const std::string& outcome) {
                EXPECT_EQ(outcome, expected);
                expectStillSpecial(path, before);
                EXPECT_EQ(entries(folder), std::vector<std::string>{"device.lst"});
            }};
}

Fixture nullDevice(const TempDir& dir, Saver) {
    return device(dir, 3, "saved");
}

Fixture fullDevice(const TempDir& dir, Saver) {
    return device(dir, 7, "Stream write error");
}

// In place: the same inode with every name, owner, mode and attribute it had.
void expectRewrittenInPlace(const std::string& path, const Node& before) {
    EXPECT_EQ(readFile(path), NewContent);
    const Node after = nodeOf(path);
    EXPECT_EQ(after.st.st_ino, before.st.st_ino) << "replaced";
    EXPECT_EQ(after.st.st_nlink, before.st.st_nlink);
    expectSameHandsAndMode(after, before);
}

Fixture anotherUsersFile(const TempDir& dir, Saver) {
    const std::string folder = openFolder(dir);
    const std::string path = folder + "/f.lst";
    writeFile(path, "old");
    chmod(path.c_str(), 0666);
    if (chown(path.c_str(), 1001, 1002) != 0)
        return Fixture::skipped(NoOtherUsers);
    const Node before = nodeOf(path);
    return {path, [=](const std::string& outcome) {
                EXPECT_EQ(outcome, "saved");
                expectRewrittenInPlace(path, before);
                EXPECT_EQ(entries(folder), std::vector<std::string>{"f.lst"});
            }};
}

// setfacl -m u:nobody:rw,g:users:r on a 0640 file, and a user attribute.
Fixture aclAndAttributes(const TempDir& dir, Saver saver) {
    const std::string folder = openFolder(dir);
    const std::string path = folder + "/acl.lst";
    writeFile(path, "old");
    chmod(path.c_str(), 0640);
    const std::string acl = aclBytes({{UserObj, 6, NoId},
                                      {User, 6, NobodyId},
                                      {GroupObj, 4, NoId},
                                      {Group, 4, UsersGroup},
                                      {Mask, 6, NoId},
                                      {Other, 0, NoId}});
    if (!setAttribute(path, "system.posix_acl_access", acl) ||
        !setAttribute(path, "user.note", "keep me"))
        return Fixture::skipped(NoAcls);
    const Node before = nodeOf(path);
    return {path, [=](const std::string& outcome) {
                EXPECT_EQ(outcome, "saved");
                EXPECT_EQ(readFile(path), NewContent);
                EXPECT_EQ(attribute(path, "system.posix_acl_access"), acl)
                    << "the ACL is lost or the group gained rights";
                EXPECT_EQ(attribute(path, "user.note"), "keep me");
                const Node after = nodeOf(path);
                expectSameHandsAndMode(after, before);
                // The owner's own save keeps all of it and still replaces the file whole.
                if (saver == Saver::Me) {
                    EXPECT_NE(after.st.st_ino, before.st.st_ino) << "not replaced by rename";
                }
                EXPECT_EQ(entries(folder), std::vector<std::string>{"acl.lst"});
            }};
}

Fixture hardLinks(const TempDir& dir, Saver) {
    const std::string a = dir.file("a.lst"), b = dir.file("b.lst");
    writeFile(a, "old");
    fs::create_hard_link(a, b);
    const Node before = nodeOf(a);
    return {a, [=, &dir](const std::string& outcome) {
                EXPECT_EQ(outcome, "saved");
                expectRewrittenInPlace(a, before);
                EXPECT_EQ(readFile(b), NewContent) << "the links parted";
                EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"a.lst", "b.lst"}));
            }};
}

// link.lst -> a/hop.lst -> ../b/real.lst, which is not there yet: relative links are read
// from their own folders, and the last one names the file the save creates.
Fixture danglingLink(const TempDir& dir, Saver) {
    fs::create_directory(dir.file("a"));
    fs::create_directory(dir.file("b"));
    fs::create_symlink("a/hop.lst", dir.file("link.lst"));
    fs::create_symlink("../b/real.lst", dir.file("a/hop.lst"));
    return {dir.file("link.lst"), [=, &dir](const std::string& outcome) {
                EXPECT_EQ(outcome, "saved");
                EXPECT_EQ(fs::read_symlink(dir.file("link.lst")), "a/hop.lst");
                EXPECT_EQ(fs::read_symlink(dir.file("a/hop.lst")), "../b/real.lst");
                EXPECT_EQ(readFile(dir.file("b/real.lst")), NewContent);
                EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"a", "b", "link.lst"}));
                EXPECT_EQ(entries(dir.file("b")), std::vector<std::string>{"real.lst"});
            }};
}

Fixture linkIntoMissingFolder(const TempDir& dir, Saver) {
    fs::create_symlink("missing/real.lst", dir.file("link.lst"));
    return {dir.file("link.lst"), [=, &dir](const std::string& outcome) {
                EXPECT_EQ(outcome, cannotCreate(dir.file("link.lst"), "No such file or directory"));
                EXPECT_EQ(fs::read_symlink(dir.file("link.lst")), "missing/real.lst");
                EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"link.lst"});
            }};
}

Fixture linkLoop(const TempDir& dir, Saver) {
    fs::create_symlink("l2", dir.file("l1"));
    fs::create_symlink("l1", dir.file("l2"));
    return {dir.file("l1"), [=, &dir](const std::string& outcome) {
                EXPECT_EQ(outcome,
                          cannotCreate(dir.file("l1"), "Too many levels of symbolic links"));
                EXPECT_EQ(fs::read_symlink(dir.file("l1")), "l2");
                EXPECT_EQ(fs::read_symlink(dir.file("l2")), "l1");
                EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"l1", "l2"}));
            }};
}

// setfacl -d -m u:nobody:rw on the folder: a new list gets what open(O_CREAT, 0666) gives.
Fixture folderWithDefaultAcl(const TempDir& dir, Saver) {
    const std::string folder = dir.file("shared");
    fs::create_directory(folder);
    if (!setAttribute(folder, "system.posix_acl_default",
                      aclBytes({{UserObj, 7, NoId},
                                {User, 6, NobodyId},
                                {GroupObj, 5, NoId},
                                {Mask, 7, NoId},
                                {Other, 5, NoId}})))
        return Fixture::skipped(NoAcls);
    const std::string reference = folder + "/reference";
    close(open(reference.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666));
    return {folder + "/new.lst", [=](const std::string& outcome) {
                EXPECT_EQ(outcome, "saved");
                const std::string path = folder + "/new.lst";
                EXPECT_EQ(readFile(path), NewContent);
                EXPECT_EQ(attribute(path, "system.posix_acl_access"),
                          attribute(reference, "system.posix_acl_access"));
                EXPECT_EQ(nodeOf(path).st.st_mode, nodeOf(reference).st.st_mode);
            }};
}

// The umask is the whole process's: a save that changed it, even for a moment, would let
// another thread create files without it.
Fixture newFileUnderTheUmask(const TempDir& dir, Saver) {
    const std::string path = dir.file("new.lst");
    const mode_t mask = umask(022);
    umask(mask);
    return {path, [=](const std::string& outcome) {
                EXPECT_EQ(outcome, "saved");
                EXPECT_EQ(readFile(path), NewContent);
                EXPECT_EQ(nodeOf(path).st.st_mode & 07777, 0666u & ~mask);
            }};
}

// A small ext2 disk through FUSE (fuse2fs), which makes no unnamed files, filled by saves
// that cannot fit: every one fails, and none leaves a file behind, hidden or not.
Fixture fullFuseDisk(const TempDir& dir, Saver) {
    if (geteuid() != 0 || access("/dev/fuse", R_OK | W_OK) != 0 ||
        std::system("command -v fuse2fs >/dev/null && command -v mkfs.ext2 >/dev/null") != 0)
        return Fixture::skipped(
            "no FUSE file system can be mounted here (root, /dev/fuse, fuse2fs)");
    const std::string image = dir.file("disk.img"), mount = dir.file("disk");
    writeFile(image, "");
    fs::resize_file(image, 4 << 20);
    fs::create_directory(mount);
    struct statfs fsInfo {};
    if (std::system(("mkfs.ext2 -q -F '" + image + "' && fuse2fs -o fakeroot '" + image + "' '" +
                     mount + "'")
                        .c_str()) != 0 ||
        statfs(mount.c_str(), &fsInfo) != 0 || fsInfo.f_type != 0x65735546)
        return Fixture::skipped(
            "no FUSE file system can be mounted here (root, /dev/fuse, fuse2fs)");
    const auto mounted =
        std::shared_ptr<void>(nullptr, [mount](void*) { umount2(mount.c_str(), MNT_DETACH); });
    const std::string path = mount + "/list.lst";
    writeFile(path, "old");
    Fixture fixture{
        path, [=](const std::string& outcome) {
            EXPECT_NE(outcome, "saved");
            EXPECT_EQ(readFile(path), "old");
            EXPECT_EQ(entries(mount), (std::vector<std::string>{"list.lst", "lost+found"}));
            (void)mounted;
        }};
    fixture.bytes = std::string(8 << 20, 'n');
    fixture.saves = 8; // one left-over file was seen in about every third save
    return fixture;
}

// A file with another bind-mounted on it cannot be renamed over; it is written through.
Fixture fileMountedOn(const TempDir& dir, Saver) {
    const std::string source = dir.file("source.lst"), path = dir.file("list.lst");
    writeFile(source, "old");
    writeFile(path, "");
    if (mount(source.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) != 0)
        return Fixture::skipped("no file can be mounted on here");
    const auto mounted =
        std::shared_ptr<void>(nullptr, [path](void*) { umount2(path.c_str(), MNT_DETACH); });
    const Node before = nodeOf(path);
    return {
        path, [=, &dir](const std::string& outcome) {
            EXPECT_EQ(outcome, "saved");
            expectRewrittenInPlace(path, before);
            EXPECT_EQ(readFile(source), NewContent);
            EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"list.lst", "source.lst"}));
            (void)mounted;
        }};
}

// ---- Shared sticky folders: what another user planted is neither followed nor written ----

// A folder like /tmp (sticky, root's, every user may write it) beside root's private folder
// with a secret in it.
struct SharedFolder {
    std::string shared, hidden, secret;
};

SharedFolder sharedFolder(const TempDir& dir) {
    SharedFolder f{dir.file("shared"), dir.file("private"), dir.file("private/secret.lst")};
    fs::create_directory(f.shared);
    chmod(f.shared.c_str(), 01777);
    fs::create_directory(f.hidden);
    chmod(f.hidden.c_str(), 0700);
    writeFile(f.secret, "secret");
    chmod(f.secret.c_str(), 0600);
    return f;
}

// Gives what lies at path to nobody, as though nobody had put it there; false unless the
// suite runs as root (and so is another user than nobody).
bool plantedByNobody(const std::string& path) {
    return geteuid() == 0 && lchown(path.c_str(), NobodyId, NobodyId) == 0;
}

const char* const NoPlanting = "only a suite run as root can plant another user's files";

// The secret and the shared folder are as they were, and nothing new is in the private one.
void expectNothingChanged(const SharedFolder& f, const std::vector<std::string>& shared) {
    EXPECT_EQ(readFile(f.secret), "secret") << "the planted name sent the save elsewhere";
    EXPECT_EQ(entries(f.hidden), std::vector<std::string>{"secret.lst"});
    EXPECT_EQ(entries(f.shared), shared);
}

// shared/list.lst -> private/secret.lst, or private/planted.lst that is not there, or
// shared/folder -> private with the save aimed at shared/folder/list.lst.
template <bool Dangling> Fixture plantedLink(const TempDir& dir, Saver) {
    const SharedFolder f = sharedFolder(dir);
    const std::string path = f.shared + "/list.lst";
    const std::string aim = Dangling ? f.hidden + "/planted.lst" : f.secret;
    fs::create_symlink(aim, path);
    if (!plantedByNobody(path))
        return Fixture::skipped(NoPlanting);
    return {path, [=](const std::string& outcome) {
                EXPECT_EQ(outcome, cannotCreate(path, "Permission denied"));
                EXPECT_EQ(fs::read_symlink(path), aim);
                expectNothingChanged(f, {"list.lst"});
            }};
}

Fixture plantedLinkToAFolder(const TempDir& dir, Saver) {
    const SharedFolder f = sharedFolder(dir);
    fs::create_symlink(f.hidden, f.shared + "/folder");
    if (!plantedByNobody(f.shared + "/folder"))
        return Fixture::skipped(NoPlanting);
    const std::string path = f.shared + "/folder/list.lst";
    return {path, [=](const std::string& outcome) {
                EXPECT_EQ(outcome, cannotCreate(path, "Permission denied"));
                expectNothingChanged(f, {"folder"});
            }};
}

// nobody's own file or named pipe under the name root saves to.
template <mode_t Kind> Fixture plantedNode(const TempDir& dir, Saver) {
    const SharedFolder f = sharedFolder(dir);
    const std::string path = f.shared + "/list.lst";
    if (Kind == S_IFIFO)
        mkfifo(path.c_str(), 0666);
    else
        writeFile(path, "planted");
    chmod(path.c_str(), 0666);
    if (!plantedByNobody(path))
        return Fixture::skipped(NoPlanting);
    const Node before = nodeOf(path);
    return {path, [=](const std::string& outcome) {
                EXPECT_EQ(outcome, cannotCreate(path, "Permission denied"));
                const Node after = nodeOf(path);
                EXPECT_EQ(after.st.st_ino, before.st.st_ino);
                expectSameHandsAndMode(after, before);
                if (Kind != S_IFIFO) {
                    EXPECT_EQ(readFile(path), "planted") << "the planter can read root's list";
                }
                expectNothingChanged(f, {"list.lst"});
            }};
}

// What the saving user or the folder's owner put there is used as anywhere else: root's
// own link in the shared folder, nobody's own link saved by nobody, a link nobody put in a
// folder that has no sticky bit.
enum class LinkIn { StickyFolder, OpenFolder };

template <LinkIn Where> Fixture trustedLink(const TempDir& dir, Saver saver) {
    const SharedFolder f = sharedFolder(dir);
    const std::string folder = Where == LinkIn::StickyFolder ? f.shared : openFolder(dir);
    const std::string path = folder + "/list.lst";
    std::string aim = f.secret;
    if (saver == Saver::Nobody) {
        aim = openFolder(dir) + "/own.lst";
        writeFile(aim, "old");
        chown(aim.c_str(), NobodyId, NobodyId);
    }
    fs::create_symlink(aim, path);
    const bool mine = saver == Saver::Me && Where == LinkIn::StickyFolder;
    if (!mine && !plantedByNobody(path))
        return Fixture::skipped(NoPlanting);
    return {path, [=](const std::string& outcome) {
                EXPECT_EQ(outcome, "saved");
                EXPECT_EQ(readFile(aim), NewContent);
                EXPECT_EQ(fs::read_symlink(path), aim);
            }};
}

// root's 0666 file in root's shared folder, saved by nobody: the folder's owner is trusted.
Fixture folderOwnersFile(const TempDir& dir, Saver) {
    const SharedFolder f = sharedFolder(dir);
    const std::string path = f.shared + "/list.lst";
    writeFile(path, "old");
    chmod(path.c_str(), 0666);
    const Node before = nodeOf(path);
    return {path, [=](const std::string& outcome) {
                EXPECT_EQ(outcome, "saved");
                expectRewrittenInPlace(path, before);
            }};
}

// ---- Set-ID bits and file flags ----

// nobody's own program file with set-ID bits, with one name or two: a write drops the bits
// where the writer may not keep them, and the owner's save sets them again.
template <mode_t Mode, int Names> Fixture setIdFile(const TempDir& dir, Saver) {
    const std::string folder = openFolder(dir);
    const std::string path = folder + "/prog.lst";
    writeFile(path, "old");
    if (chown(path.c_str(), NobodyId, NobodyId) != 0)
        return Fixture::skipped(NoOtherUsers);
    chmod(path.c_str(), Mode); // after chown, which drops the bits
    if (Names == 2)
        fs::create_hard_link(path, folder + "/other.lst");
    const Node before = nodeOf(path);
    return {path, [=](const std::string& outcome) {
                EXPECT_EQ(outcome, "saved");
                EXPECT_EQ(readFile(path), NewContent);
                const Node after = nodeOf(path);
                EXPECT_EQ(after.st.st_mode & 07777, Mode) << "the set-ID bits are lost";
                expectSameHandsAndMode(after, before);
                if (Names == 2) {
                    EXPECT_EQ(after.st.st_ino, before.st.st_ino) << "the names parted";
                    EXPECT_EQ(readFile(folder + "/other.lst"), NewContent);
                } else {
                    EXPECT_NE(after.st.st_ino, before.st.st_ino) << "not replaced by rename";
                }
            }};
}

// Another user's set-ID file that nobody may write: rewritten in place, and the system takes
// the bits, which only the owner may set again; the save itself succeeds.
Fixture anotherUsersSetIdFile(const TempDir& dir, Saver) {
    const std::string folder = openFolder(dir);
    const std::string path = folder + "/prog.lst";
    writeFile(path, "old");
    if (chown(path.c_str(), 1001, 1002) != 0)
        return Fixture::skipped(NoOtherUsers);
    chmod(path.c_str(), 04777);
    const Node before = nodeOf(path);
    return {path, [=](const std::string& outcome) {
                EXPECT_EQ(outcome, "saved");
                EXPECT_EQ(readFile(path), NewContent);
                const Node after = nodeOf(path);
                EXPECT_EQ(after.st.st_ino, before.st.st_ino) << "replaced";
                EXPECT_EQ(after.st.st_uid, before.st.st_uid) << "the file changed hands";
                EXPECT_EQ(after.st.st_mode & 0777, 0777u);
            }};
}

int fileFlags(const std::string& path) {
    int flags = -1;
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0)
        flags = -1;
    if (fd >= 0)
        close(fd);
    return flags;
}

// chattr +dA: no-dump and no-atime stay on the file a save puts in the old one's place.
Fixture fileWithFlags(const TempDir& dir, Saver) {
    const std::string folder = openFolder(dir);
    const std::string path = folder + "/list.lst";
    writeFile(path, "old");
    constexpr int Kept = FS_NODUMP_FL | FS_NOATIME_FL;
    const int fd = open(path.c_str(), O_RDONLY);
    int flags = fileFlags(path) | Kept;
    const bool set = fd >= 0 && fileFlags(path) >= 0 && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    close(fd);
    if (!set)
        return Fixture::skipped("the file system here keeps no file flags (chattr)");
    const Node before = nodeOf(path);
    return {path, [=](const std::string& outcome) {
                EXPECT_EQ(outcome, "saved");
                EXPECT_EQ(readFile(path), NewContent);
                EXPECT_EQ(fileFlags(path) & Kept, Kept) << "no-dump or no-atime is lost";
                EXPECT_NE(nodeOf(path).st.st_ino, before.st.st_ino) << "not replaced by rename";
            }};
}

std::string saveAs(Saver saver, const TempDir& dir, const std::string& path,
                   const std::string& bytes) {
    const auto save = [&] {
        try {
            WriteFileAtomically(path, bytes);
            return std::string("saved");
        } catch (const Exception& e) {
            return e.Message();
        }
    };
    switch (saver) {
    case Saver::Nobody:
        return testsupport::runAsOrdinaryUser(dir.path(), save).value_or("nobody's save died");
    case Saver::MeWithUmaskLocked:
        return testsupport::runInChild(
                   [&] { return lockUmask() ? save() : std::string("cannot lock the umask"); })
            .value_or("killed for changing the umask");
    case Saver::Me:
        break;
    }
    return save();
}

const KeepRow keepRows[] = {
    {"OrdinaryFileIsReplacedByRename", Saver::Me, ordinaryFile},
    {"OrdinaryFileIsReplacedByRenameForItsOwner", Saver::Nobody, ordinaryFile},
    {"NamedPipeIsWrittenThrough", Saver::Me, pipeWithReader},
    {"NamedPipeWithoutReaderIsRefusedAtOnce", Saver::Me, pipeWithoutReader},
    {"NamedPipeWhoseReaderLeavesEndsTheSave", Saver::Me, pipeWhoseReaderLeaves},
    {"DeviceIsWrittenThrough", Saver::Me, nullDevice},
    {"FullDeviceReportsTheShortWrite", Saver::Me, fullDevice},
    {"AnotherUsersFileKeepsItsOwner", Saver::Nobody, anotherUsersFile},
    {"AclAndAttributesAreKept", Saver::Me, aclAndAttributes},
    {"AclAndAttributesAreKeptWhenAnotherUserSaves", Saver::Nobody, aclAndAttributes},
    {"HardLinksStayOneFile", Saver::Me, hardLinks},
    {"DanglingLinkCreatesTheFileItNames", Saver::Me, danglingLink},
    {"LinkIntoAMissingFolderIsRefused", Saver::Me, linkIntoMissingFolder},
    {"LinkLoopIsRefused", Saver::Me, linkLoop},
    {"NewFileTakesTheFoldersDefaultAcl", Saver::Me, folderWithDefaultAcl},
    {"NewFileLeavesTheUmaskAlone", Saver::MeWithUmaskLocked, newFileUnderTheUmask},
    {"FailedSavesOnAFullFuseDiskLeaveNothing", Saver::Me, fullFuseDisk},
    {"FileMountedOnIsWrittenThrough", Saver::Me, fileMountedOn},
    {"PlantedLinkInAStickyFolderIsNotFollowed", Saver::Me, plantedLink<false>},
    {"PlantedDanglingLinkInAStickyFolderCreatesNothing", Saver::Me, plantedLink<true>},
    {"PlantedLinkToAFolderIsNotFollowed", Saver::Me, plantedLinkToAFolder},
    {"PlantedFileInAStickyFolderIsNotWritten", Saver::Me, plantedNode<S_IFREG>},
    {"PlantedNamedPipeInAStickyFolderIsNotWritten", Saver::Me, plantedNode<S_IFIFO>},
    {"OwnLinkInAStickyFolderIsFollowed", Saver::Me, trustedLink<LinkIn::StickyFolder>},
    {"UsersOwnLinkInAStickyFolderIsFollowed", Saver::Nobody, trustedLink<LinkIn::StickyFolder>},
    {"LinkInAFolderWithoutTheStickyBitIsFollowed", Saver::Me, trustedLink<LinkIn::OpenFolder>},
    {"FolderOwnersFileInAStickyFolderIsWritten", Saver::Nobody, folderOwnersFile},
    {"OwnersSetUserIdFileKeepsItsMode", Saver::Nobody, setIdFile<04755, 1>},
    {"OwnersSetGroupIdFileKeepsItsMode", Saver::Nobody, setIdFile<02755, 1>},
    {"OwnersSetUserAndGroupIdFileKeepsItsMode", Saver::Nobody, setIdFile<06755, 1>},
    {"OwnersHardLinkedSetUserIdFileKeepsItsMode", Saver::Nobody, setIdFile<04755, 2>},
    {"OwnersHardLinkedSetGroupIdFileKeepsItsMode", Saver::Nobody, setIdFile<02755, 2>},
    {"OwnersHardLinkedSetUserAndGroupIdFileKeepsItsMode", Saver::Nobody, setIdFile<06755, 2>},
    {"AnotherUsersSetIdFileIsSavedInPlace", Saver::Nobody, anotherUsersSetIdFile},
    {"FileFlagsAreKept", Saver::Me, fileWithFlags},
};

// The row's name in the test's output, not its bytes.
void PrintTo(const KeepRow& row, std::ostream* out) {
    *out << row.name;
}

class WhatASaveKeeps : public testing::TestWithParam<KeepRow> {};

} // namespace

TEST_P(WhatASaveKeeps, OnlyTheContentChanges) {
    const KeepRow& row = GetParam();
    if (row.saver == Saver::Nobody && geteuid() != 0)
        GTEST_SKIP() << "only a suite run as root can save as another user";
    TempDir dir;
    chmod(dir.path().c_str(), 0755);
    const Fixture fixture = row.make(dir, row.saver);
    if (!fixture.skip.empty())
        GTEST_SKIP() << fixture.skip;
    std::string outcome;
    for (int i = 0; i < fixture.saves; ++i)
        outcome = saveAs(row.saver, dir, fixture.path, fixture.bytes);
    if (outcome == "cannot lock the umask")
        GTEST_SKIP() << "cannot keep this process from changing its umask here";
    fixture.check(outcome);
}

INSTANTIATE_TEST_SUITE_P(Saves, WhatASaveKeeps, testing::ValuesIn(keepRows),
                         [](const testing::TestParamInfo<KeepRow>& info) {
                             return std::string(info.param.name);
                         });

// Another program swaps the target's folder with a second one throughout 100 saves: each save
// lands whole in one of the two, or fails with a clear error, and neither folder is left with
// a stand-in.
TEST(WriteFileAtomically, FolderSwappedMidSaveMisdirectsNothing) {
    for (const Route& route : routes) {
        TempDir dir;
        const std::string a = dir.file("a"), b = dir.file("b");
        fs::create_directory(a);
        fs::create_directory(b);
        writeFile(a + "/list.lst", "old a");
        writeFile(b + "/list.lst", "old b");
        const auto content = [](int save) {
            return std::string(256 << 10, static_cast<char>('a' + save % 26)) +
                   std::to_string(save);
        };
        const std::optional<std::string> outcome = testsupport::runInChild([&] {
            if (route.refusal != 0 && !refuseUnnamedFiles(route.refusal, dir.path()))
                return std::string("skip");
            std::atomic<bool> done{false};
            std::atomic<int> swaps{0};
            std::thread swapper([&] {
                while (!done) {
                    if (renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0)
                        ++swaps;
                }
            });
            std::string seen;
            for (int save = 0; save < 100; ++save) {
                try {
                    WriteFileAtomically(a + "/list.lst", content(save));
                } catch (const Exception& e) {
                    if (e.Message().rfind("Cannot create file \"" + a + "/list.lst\". ", 0) != 0)
                        seen += e.Message() + "\n";
                }
            }
            done = true;
            swapper.join();
            return swaps < 100 ? std::string("too few swaps") : seen;
        });
        ASSERT_TRUE(outcome) << route.name;
        if (*outcome == "skip")
            GTEST_SKIP() << "cannot keep O_TMPFILE from this process here";
        EXPECT_EQ(*outcome, "") << route.name;
        for (const std::string& folder : {a, b}) {
            EXPECT_EQ(entries(folder), std::vector<std::string>{"list.lst"})
                << route.name << ": a stand-in is left in " << folder;
            const std::string now = readFile(folder + "/list.lst");
            bool whole = now == "old a" || now == "old b";
            for (int save = 0; save < 100 && !whole; ++save)
                whole = now == content(save);
            EXPECT_TRUE(whole) << route.name << ": " << folder << " holds " << now.size()
                               << " bytes of no save";
        }
    }
}
