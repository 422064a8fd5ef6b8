#include "FileIO.h"

#include "Classes.h"
#include "CodePages.h"
#include "Memory.h"
#include "SysUtils.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <linux/fs.h>
#include <map>
#include <optional>
#include <pthread.h>
#include <random>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        reset(std::exchange(other.fd_, -1));
        return *this;
    }
    int get() const { return fd_; }
    void reset(int fd) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }
    /// Closes now and reports the result (a delayed write error shows up here).
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

[[noreturn]] void readError(const std::string& path, const std::string& reason) {
    throw EReadError(
        Format("Cannot read file \"%s\". %s", MessagePath(path).c_str(), reason.c_str()));
}

[[noreturn]] void createError(const std::string& path, const char* reason) {
    throw EFCreateError(Format("Cannot create file \"%s\". %s", MessagePath(path).c_str(), reason));
}

[[noreturn]] void createError(const std::string& path, int error) {
    createError(path, std::strerror(error));
}

// Holds SIGPIPE back while it lives: a write to a pipe whose reader has gone then fails with
// EPIPE instead of ending the program. The signal that write raised is taken back.
class BrokenPipeAside {
public:
    BrokenPipeAside() {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
        sigset_t pending;
        wasPending_ = sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE);
    }
    ~BrokenPipeAside() {
        sigset_t pending;
        if (!wasPending_ && sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE)) {
            const timespec now{};
            sigtimedwait(&pipe_, nullptr, &now);
        }
        pthread_sigmask(SIG_SETMASK, &old_, nullptr);
    }
    BrokenPipeAside(const BrokenPipeAside&) = delete;
    BrokenPipeAside& operator=(const BrokenPipeAside&) = delete;

private:
    sigset_t pipe_{};
    sigset_t old_{};
    bool wasPending_ = false;
};

// What stands at an open descriptor: for one opened with O_PATH | O_NOFOLLOW, the link itself.
bool statOf(int fd, struct statx& st) {
    return ::statx(fd, "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS, &st) == 0;
}

bool sameNode(const struct statx& a, const struct statx& b) {
    return a.stx_ino == b.stx_ino && a.stx_dev_major == b.stx_dev_major &&
           a.stx_dev_minor == b.stx_dev_minor;
}

// In a sticky folder that every user may write (as /tmp), what another user put there is
// neither followed nor written: only what belongs to the saving user or to the folder's
// owner. The kernel guards plain opens so (fs.protected_symlinks, protected_regular and
// protected_fifos), but only where the system is set to, and never the links this code
// follows itself.
bool mayUse(const struct statx& folder, const struct statx& node) {
    const bool shared = (folder.stx_mode & S_ISVTX) && (folder.stx_mode & S_IWOTH);
    return !shared || node.stx_uid == ::geteuid() || node.stx_uid == folder.stx_uid;
}

// Where a save writes: the folder that holds the file, opened once, so that every later step
// acts on that folder even when it is moved meanwhile; the file's name in it; and what stands
// there, if anything.
struct SaveTarget {
    FileDescriptor folder{-1};
    struct statx folderSt {};
    std::string name;
    bool exists = false; // false: a new file
    struct statx st {};  // what the name gave
};

// Adds the names of a path or a link's text to those still to walk, which are taken from the
// back. A trailing "/" asks for a folder, which a last "." makes the walk insist on.
void addNames(std::vector<std::string>& names, std::string_view text) {
    if (!text.empty() && text.back() == '/')
        names.emplace_back(".");
    for (size_t end = text.size(); end > 0;) {
        const size_t slash = text.rfind('/', end - 1);
        const size_t begin = slash == std::string_view::npos ? 0 : slash + 1;
        if (begin < end)
            names.emplace_back(text.substr(begin, end - begin));
        end = slash == std::string_view::npos ? 0 : slash;
    }
}

int openFolder(bool root) {
    return ::open(root ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
}

// Walks the path one name at a time from its first folder, each step relative to the folder
// the last one opened, and follows symbolic links itself: through a dangling one too, as
// saving through it creates the file it names. A link in a shared sticky folder that neither
// the user nor the folder's owner made is refused; a loop gets the system's own error.
SaveTarget resolveTarget(const std::string& path) {
    constexpr int MaxLinks = 40; // the kernel's limit
    SaveTarget target;
    std::vector<std::string> names;
    addNames(names, path);
    target.folder.reset(openFolder(path.front() == '/'));
    if (target.folder.get() < 0)
        createError(path, errno);
    for (int links = 0;;) {
        std::string name = std::move(names.back());
        names.pop_back();
        FileDescriptor node(
            ::openat(target.folder.get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        struct statx st {};
        if (node.get() < 0 ? !(errno == ENOENT && names.empty()) : !statOf(node.get(), st))
            createError(path, errno);
        const bool link = node.get() >= 0 && S_ISLNK(st.stx_mode);
        if (!link && !names.empty()) { // a folder on the way
            if (!S_ISDIR(st.stx_mode))
                createError(path, ENOTDIR);
            target.folder = std::move(node);
            continue;
        }
        if (!statOf(target.folder.get(), target.folderSt))
            createError(path, errno);
        if (!link) {
            target.name = std::move(name);
            target.exists = node.get() >= 0;
            target.st = st;
            return target;
        }
        if (++links > MaxLinks)
            createError(path, ELOOP);
        if (!mayUse(target.folderSt, st))
            createError(path, EACCES);
        char buffer[PATH_MAX];
        const ssize_t n = ::readlinkat(node.get(), "", buffer, sizeof buffer);
        if (n < 0)
            createError(path, errno);
        if (static_cast<size_t>(n) == sizeof buffer)
            createError(path, ENAMETOOLONG);
        const std::string_view text(buffer, static_cast<size_t>(n));
        // A relative link is read from the folder it is in, an absolute one from the root.
        if (!text.empty() && text.front() == '/')
            target.folder.reset(openFolder(true));
        addNames(names, text);
    }
}

// Makes a name beside the target that no other file in the folder has and hands it to
// make (which creates it exclusively), trying again on a clash. What make returns, or -1
// with EEXIST after too many clashes; tempName is left empty on failure.
template <typename Make>
int withTemporaryName(const std::string& target, std::string& tempName, Make make) {
    static std::mt19937_64 random{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        char name[256];
        // Kept short enough for the folder's name limit whatever the target's length.
        std::snprintf(name, sizeof name, ".%.200s.%012llx.tmp", target.c_str(),
                      static_cast<unsigned long long>(random() & 0xFFFFFFFFFFFFull));
        const int result = make(name);
        if (result >= 0) {
            tempName = name;
            return result;
        }
        if (errno != EEXIST)
            return -1;
    }
    errno = EEXIST;
    return -1;
}

// An unnamed file gets its name through /proc (a link from the descriptor itself needs
// a capability); without /proc it could never be named.
bool canNameUnnamedFiles() {
    static const bool procMounted = ::access("/proc/self/fd", X_OK) == 0;
    return procMounted;
}

// How opening with O_TMPFILE fails on a file system or kernel without it.
bool noUnnamedFiles(int error) {
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

int linkUnnamed(int fd, int folder, const char* name) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return ::linkat(AT_FDCWD, self.c_str(), folder, name, AT_SYMLINK_FOLLOW);
}

// Renames without replacing a file that took the name meanwhile, where the file system can
// promise that.
int renameNoReplace(int folder, const char* from, const char* to) {
    if (::renameat2(folder, from, folder, to, RENAME_NOREPLACE) == 0)
        return 0;
    return errno == EINVAL || errno == ENOSYS ? ::renameat(folder, from, folder, to) : -1;
}

bool writeAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Makes a new name durable; a folder that cannot be synced changes nothing of the save.
void syncFolder(int folder) {
    FileDescriptor dir(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0)
        ::fsync(dir.get());
}

// What a call that fills a buffer (a list of attribute names, an attribute's value) gives,
// with the size asked first; nothing when it fails, errno telling why.
template <typename Fill> std::optional<std::string> filled(Fill fill) {
    for (std::string bytes;;) {
        const ssize_t size = fill(nullptr, 0);
        if (size < 0)
            return std::nullopt;
        bytes.resize(static_cast<size_t>(size));
        const ssize_t n = fill(bytes.data(), bytes.size());
        if (n >= 0) {
            bytes.resize(static_cast<size_t>(n));
            return bytes;
        }
        if (errno != ERANGE) // ERANGE: it grew meanwhile
            return std::nullopt;
    }
}

// A file's extended attributes by name (its ACL among them); nothing where one cannot be
// read. A file system that keeps none gives none.
std::optional<std::map<std::string, std::string>> attributesOf(int fd) {
    const std::optional<std::string> names = filled(
        [fd](void* list, size_t size) { return ::flistxattr(fd, static_cast<char*>(list), size); });
    if (!names)
        return errno == ENOTSUP ? std::make_optional(std::map<std::string, std::string>{})
                                : std::nullopt;
    std::map<std::string, std::string> attributes;
    for (size_t at = 0; at < names->size(); at = names->find('\0', at) + 1) {
        const std::string name = names->c_str() + at;
        std::optional<std::string> value = filled(
            [&](void* buffer, size_t size) { return ::fgetxattr(fd, name.c_str(), buffer, size); });
        if (!value)
            return std::nullopt;
        attributes.emplace(name, std::move(*value));
    }
    return attributes;
}

// Gives the file open as to exactly the extended attributes of the one open as from: the
// ACL, which also decides what the mode's group bits mean, and every other one this user may
// read. False where one cannot be read, set or removed.
bool copyAttributes(int from, int to) {
    const auto wanted = attributesOf(from);
    // A new file may have been given some already (a folder's default ACL, a label).
    const auto present = attributesOf(to);
    if (!wanted || !present)
        return false;
    for (const auto& [name, value] : *present) {
        if (!wanted->count(name) && ::fremovexattr(to, name.c_str()) != 0)
            return false;
    }
    for (const auto& [name, value] : *wanted) {
        const auto same = present->find(name);
        if ((same == present->end() || same->second != value) &&
            ::fsetxattr(to, name.c_str(), value.data(), value.size(), 0) != 0)
            return false;
    }
    return true;
}

// The file flags a user may set on a file of their own (chattr: no-dump, no-atime, compress
// and the like). The others are the file system's own, or would stop any save (immutable,
// append-only), or mean something only for folders.
constexpr int UserFileFlags = FS_SECRM_FL | FS_UNRM_FL | FS_COMPR_FL | FS_SYNC_FL | FS_NODUMP_FL |
                              FS_NOATIME_FL | FS_NOCOMP_FL | FS_JOURNAL_DATA_FL | FS_NOTAIL_FL |
                              FS_NOCOW_FL | FS_DAX_FL;

// How asking for a file's flags fails on a file system that keeps none.
bool keepsNoFlags(int error) {
    return error == ENOTTY || error == EOPNOTSUPP || error == ENOTSUP || error == EINVAL ||
           error == ENOSYS;
}

// Gives the file open as to the user's flags of the one open as from, and keeps its own
// others (a new file's extents, say). False where they cannot be read or set.
bool copyFlags(int from, int to) {
    int wanted = 0, present = 0;
    if (::ioctl(from, FS_IOC_GETFLAGS, &wanted) != 0)
        return keepsNoFlags(errno);
    if (::ioctl(to, FS_IOC_GETFLAGS, &present) != 0)
        return false;
    int flags = (present & ~UserFileFlags) | (wanted & UserFileFlags);
    return flags == present || (::ioctl(to, FS_IOC_SETFLAGS, &flags) == 0 &&
                                ::ioctl(to, FS_IOC_GETFLAGS, &present) == 0 &&
                                (present & UserFileFlags) == (wanted & UserFileFlags));
}

// Sets mode again where a write or a truncation dropped set-user-ID or set-group-ID bits, as
// it does unless the writer may keep them; the owner may set them again. False unless the
// file has mode now.
bool restoreSetIdBits(int fd, mode_t mode) {
    struct stat now {};
    if ((mode & (S_ISUID | S_ISGID)) == 0 ||
        (::fstat(fd, &now) == 0 && (now.st_mode & 07777) == mode))
        return true;
    if (::fchmod(fd, mode) != 0 || ::fstat(fd, &now) != 0)
        return false;
    errno = EPERM;
    return (now.st_mode & 07777) == mode;
}

// The file a save writes whole before it takes the target's place: unnamed until then where
// the file system allows, under a temporary name beside the target elsewhere. It lives in
// the target's folder, opened once.
class StandIn {
public:
    explicit StandIn(const SaveTarget& target) : target_(target) {}
    StandIn(const StandIn&) = delete;
    StandIn& operator=(const StandIn&) = delete;
    ~StandIn() { discard(); }

    int fd() const { return file_.get(); }
    bool unnamed() const { return tempName_.empty(); }
    const std::string& tempName() const { return tempName_; }

    /// Creates it with mode; false (errno set) when refused.
    bool open(mode_t mode) {
        const int folder = target_.folder.get();
        if (canNameUnnamedFiles()) {
            file_.reset(::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
            if (file_.get() >= 0 || !noUnnamedFiles(errno))
                return file_.get() >= 0;
        }
        file_.reset(withTemporaryName(target_.name, tempName_, [folder, mode](const char* name) {
            return ::openat(folder, name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        }));
        return file_.get() >= 0;
    }

    /// Gives it a temporary name, so that a rename can put it in the old file's place:
    /// nothing replaces a file by an unnamed one.
    bool name() {
        return withTemporaryName(target_.name, tempName_, [this](const char* name) {
                   return linkUnnamed(fd(), target_.folder.get(), name);
               }) >= 0;
    }

    /// It is the target now.
    void named() { tempName_.clear(); }

    /// Removes every trace of it. A named one is emptied and unlinked while still open: FUSE
    /// file systems send the close on its way without waiting, and an unlink that overtakes
    /// it only hides the file, for good when the disk is too full to hide a full one.
    void discard() {
        if (!tempName_.empty() && file_.get() >= 0) {
            (void)::ftruncate(file_.get(), 0);
            ::unlinkat(target_.folder.get(), tempName_.c_str(), 0);
        }
        tempName_.clear();
        file_.reset(-1);
    }

private:
    const SaveTarget& target_;
    FileDescriptor file_{-1};
    std::string tempName_;
};

// Gives the stand-in everything of the old file but its content: owner, group, extended
// attributes and ACL, file flags, mode. False where any of it cannot be kept.
bool makeLike(const StandIn& standIn, int old, const struct statx& st) {
    const mode_t mode = st.stx_mode & 07777;
    struct stat now {};
    // fchown drops set-user-ID and set-group-ID bits, and fchmod may quietly refuse them.
    return ::fchown(standIn.fd(), st.stx_uid, st.stx_gid) == 0 &&
           copyAttributes(old, standIn.fd()) && copyFlags(old, standIn.fd()) &&
           ::fchmod(standIn.fd(), mode) == 0 && ::fstat(standIn.fd(), &now) == 0 &&
           now.st_uid == st.stx_uid && now.st_gid == st.stx_gid && (now.st_mode & 07777) == mode;
}

// How a save puts its bytes in place, decided once from what the target is.
enum class SaveWay {
    Replace, // a stand-in takes the target's name: nothing of the old file is lost on failure
    InPlace, // the old file is emptied and written where it stands
    Again,   // the name changed under the save: it is resolved anew
};

// A new file, or a regular file with one name that nothing is mounted on and whose owner,
// group, ACL, attributes and flags a stand-in takes, is replaced; anything else is rewritten
// in place, as the save would never turn it into another file. Opens the stand-in for
// Replace.
SaveWay chooseWay(const std::string& path, const SaveTarget& target, StandIn& standIn) {
    if (!target.exists) {
        // 0666 lets the kernel apply the umask or the folder's default ACL, as any create does.
        if (!standIn.open(0666))
            createError(path, errno);
        return SaveWay::Replace;
    }
    const auto& st = target.st;
    if (S_ISDIR(st.stx_mode))
        createError(path, EISDIR);
    if ((S_ISREG(st.stx_mode) || S_ISFIFO(st.stx_mode)) && !mayUse(target.folderSt, st))
        createError(path, EACCES);
    const bool mountedOn = st.stx_attributes_mask & st.stx_attributes & STATX_ATTR_MOUNT_ROOT;
    if (!S_ISREG(st.stx_mode) || st.stx_nlink != 1 || mountedOn)
        return SaveWay::InPlace;
    const int folder = target.folder.get();
    const char* name = target.name.c_str();
    // Renaming would replace a file we may not write; refuse as opening it would.
    if (::faccessat(folder, name, W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0)
        createError(path, errno);
    // Its attributes and flags are read through a descriptor of its own, which must be the
    // file the name gave; one that cannot be read is rewritten in place.
    FileDescriptor old(
        ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct statx now {};
    if (old.get() < 0)
        return errno == ELOOP || errno == ENOENT ? SaveWay::Again : SaveWay::InPlace;
    if (!statOf(old.get(), now) || !sameNode(now, st))
        return SaveWay::Again;
    // Private until it is like the old file.
    if (!standIn.open(0600)) {
        // A folder that takes no new file still lets a writable file be rewritten.
        if (errno == EACCES || errno == EPERM)
            return SaveWay::InPlace;
        createError(path, errno);
    }
    if (makeLike(standIn, old.get(), st))
        return SaveWay::Replace;
    standIn.discard();
    return SaveWay::InPlace;
}

// Writes the stand-in whole, makes it durable and gives it the target's name: a new name is
// linked, an old file is renamed over. False when a file took the new name meanwhile.
bool replaceWith(StandIn& standIn, const std::string& path, const SaveTarget& target,
                 std::string_view bytes) {
    if (!writeAll(standIn.fd(), bytes)) {
        standIn.discard();
        throw EWriteError("Stream write error");
    }
    if (target.exists && !restoreSetIdBits(standIn.fd(), target.st.stx_mode & 07777)) {
        const int error = errno;
        standIn.discard();
        createError(path, error);
    }
    if (::fsync(standIn.fd()) != 0) {
        standIn.discard();
        throw EWriteError("Stream write error");
    }
    // fsync has reported every write error, so the file stays open until it is named.
    const int folder = target.folder.get();
    const char* name = target.name.c_str();
    int placed;
    if (standIn.unnamed() && !target.exists) {
        placed = linkUnnamed(standIn.fd(), folder, name);
    } else {
        // Nothing replaces a file by an unnamed one: a name that lives from this link to the
        // rename right after it is the shortest window there is.
        if (standIn.unnamed() && !standIn.name())
            createError(path, errno);
        const char* from = standIn.tempName().c_str();
        placed = target.exists ? ::renameat(folder, from, folder, name)
                               : renameNoReplace(folder, from, name);
    }
    if (placed != 0) {
        if (errno == EEXIST && !target.exists)
            return false;
        createError(path, errno);
    }
    standIn.named();
    syncFolder(folder);
    return true;
}

// Rewrites the target where it stands: emptied, then written. A failure half-way leaves it
// short. A named pipe or a device takes the bytes and stays what it is. False when the name
// gives another file than it did.
bool rewriteInPlace(const std::string& path, const SaveTarget& target, std::string_view bytes) {
    // Non-blocking, so that a named pipe that no one reads refuses at once instead of hanging;
    // not truncated until it is known to be the file the name gave.
    FileDescriptor file(::openat(target.folder.get(), target.name.c_str(),
                                 O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.get() < 0) {
        if (errno == ENXIO && S_ISFIFO(target.st.stx_mode))
            createError(path, "No program reads from the named pipe");
        if (errno == ELOOP || errno == ENOENT)
            return false;
        createError(path, errno);
    }
    struct statx now {};
    if (!statOf(file.get(), now) || !sameNode(now, target.st))
        return false;
    ::fcntl(file.get(), F_SETFL, ::fcntl(file.get(), F_GETFL) & ~O_NONBLOCK);
    const bool regular = S_ISREG(now.stx_mode);
    if (regular && ::ftruncate(file.get(), 0) != 0)
        createError(path, errno);
    bool written;
    {
        // A reader that goes away mid-save ends the save, not the program.
        const BrokenPipeAside aside;
        written = writeAll(file.get(), bytes);
    }
    if (written && regular) {
        // Only the owner gets the set-ID bits back; another user's file keeps what is left.
        (void)restoreSetIdBits(file.get(), target.st.stx_mode & 07777);
        written = ::fsync(file.get()) == 0;
    }
    if (!file.close() || !written)
        throw EWriteError("Stream write error");
    return true;
}

} // namespace

std::string MessagePath(const std::string& path) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    // Paths are the file system's bytes (UTF-8); messages are ANSI text like every other.
    return CodePages::Current().Utf8ToAnsi(ec ? path : absolute.lexically_normal().string());
}

bool ReadWholeFile(const std::string& path, std::string& bytes) {
    bytes.clear();
    if (path.empty() || path.find('\0') != std::string::npos)
        return false;
    // Non-blocking, so that a named pipe does not hang the open; it is refused below.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.get() < 0)
        return false;
    struct stat st {};
    if (::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    const size_t size = static_cast<size_t>(st.st_size);
    if (size > MaxReadFileSize)
        readError(path, "Files of 2 GB or more cannot be read.");

    std::string text;
    text.reserve(size);
    AdviseHugePages(text.data(), size);
    text.resize(size);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(file.get(), text.data() + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            readError(path, std::strerror(errno));
        if (n == 0)
            readError(path, "The file became shorter while it was read.");
        done += static_cast<size_t>(n);
    }
    bytes = std::move(text);
    return true;
}

namespace {

// Why a file could not be opened for reading, in the system's words.
std::string OpenFailure(const std::string& path) {
    if (path.find('\0') != std::string::npos)
        return std::strerror(EINVAL);
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return std::strerror(errno);
    if (S_ISDIR(st.st_mode))
        return std::strerror(EISDIR);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return std::strerror(errno);
    ::close(fd);
    return "Not a regular file";
}

} // namespace

void ReadExistingFile(const std::string& path, std::string& bytes) {
    if (!ReadWholeFile(path, bytes))
        throw EFOpenError(Format("Cannot open file \"%s\". %s", MessagePath(path).c_str(),
                                 OpenFailure(path).c_str()));
}

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
    if (path.empty())
        createError(path, ENOENT);
    if (path.find('\0') != std::string::npos)
        createError(path, EINVAL);
    // A name that another program takes, or that changes kind, while the save works on it is
    // resolved anew.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const SaveTarget target = resolveTarget(path);
        StandIn standIn(target);
        switch (chooseWay(path, target, standIn)) {
        case SaveWay::InPlace:
            if (rewriteInPlace(path, target, bytes))
                return;
            break;
        case SaveWay::Replace:
            if (replaceWith(standIn, path, target, bytes))
                return;
            break;
        case SaveWay::Again:
            break;
        }
    }
    createError(path, EEXIST);
}

void TStringList::SaveToFile(const std::string& fileName) const {
    WriteFileAtomically(fileName, Text());
}
