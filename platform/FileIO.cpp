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
#include <map>
#include <optional>
#include <pthread.h>
#include <random>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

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

// The file a save writes: the path with its symbolic links followed to the name the last
// one gives, and what stands there.
struct SaveTarget {
    std::string name;
    bool exists = false;
    struct statx st {};

    std::string folder() const {
        const fs::path parent = fs::path(name).parent_path();
        return parent.empty() ? std::string(".") : parent.string();
    }
};

// Follows links as opening the path would, but also through a dangling one: saving through
// it creates the file it names. A loop gets the system's own error.
SaveTarget resolveTarget(const std::string& path) {
    constexpr int MaxLinks = 40; // the kernel's limit
    SaveTarget target{path};
    for (int links = 0;; ++links) {
        if (::statx(AT_FDCWD, target.name.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS,
                    &target.st) != 0) {
            if (errno != ENOENT)
                createError(path, errno);
            return target;
        }
        if (!S_ISLNK(target.st.stx_mode)) {
            target.exists = true;
            return target;
        }
        if (links == MaxLinks)
            createError(path, ELOOP);
        char buffer[PATH_MAX];
        const ssize_t n = ::readlink(target.name.c_str(), buffer, sizeof buffer);
        if (n < 0)
            createError(path, errno);
        if (static_cast<size_t>(n) == sizeof buffer)
            createError(path, ENAMETOOLONG);
        const std::string link(buffer, static_cast<size_t>(n));
        const size_t slash = target.name.rfind('/');
        // A relative link is read from the folder the link is in.
        target.name = (!link.empty() && link.front() == '/') || slash == std::string::npos
                          ? link
                          : target.name.substr(0, slash + 1) + link;
    }
}

// Makes a name beside the target that no other file in the folder has and hands it to
// make (which creates it exclusively), trying again on a clash. What make returns, or -1
// with EEXIST after too many clashes; tempPath is left empty on failure.
template <typename Make>
int withTemporaryName(const std::string& target, std::string& tempPath, Make make) {
    const fs::path p(target);
    static std::mt19937_64 random{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, ".%012llx",
                      static_cast<unsigned long long>(random() & 0xFFFFFFFFFFFFull));
        // Kept short enough for the folder's name limit whatever the target's length.
        const std::string base = p.filename().string().substr(0, 200);
        const std::string name = (p.parent_path() / ("." + base + suffix + ".tmp")).string();
        const int result = make(name.c_str());
        if (result >= 0) {
            tempPath = name;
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

int linkUnnamed(int fd, const char* name) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name, AT_SYMLINK_FOLLOW);
}

// Renames without replacing a file that took the name meanwhile, where the file system can
// promise that.
int renameNoReplace(const char* from, const char* to) {
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return 0;
    return errno == EINVAL || errno == ENOSYS ? ::rename(from, to) : -1;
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
void syncFolder(const std::string& folder) {
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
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
template <typename List, typename Get>
std::optional<std::map<std::string, std::string>> attributesOf(List list, Get get) {
    const std::optional<std::string> names = filled(list);
    if (!names)
        return errno == ENOTSUP ? std::make_optional(std::map<std::string, std::string>{})
                                : std::nullopt;
    std::map<std::string, std::string> attributes;
    for (size_t at = 0; at < names->size(); at = names->find('\0', at) + 1) {
        const std::string name = names->c_str() + at;
        std::optional<std::string> value =
            filled([&](void* buffer, size_t size) { return get(name.c_str(), buffer, size); });
        if (!value)
            return std::nullopt;
        attributes.emplace(name, std::move(*value));
    }
    return attributes;
}

// Gives the file fd exactly the extended attributes of the file at path: the ACL, which
// also decides what the mode's group bits mean, and every other one this user may read.
// False where one cannot be read, set or removed.
bool copyAttributes(const std::string& path, int fd) {
    const auto wanted = attributesOf(
        [&](void* list, size_t size) {
            return ::llistxattr(path.c_str(), static_cast<char*>(list), size);
        },
        [&](const char* name, void* value, size_t size) {
            return ::lgetxattr(path.c_str(), name, value, size);
        });
    // A new file may have been given some already (a folder's default ACL, a label).
    const auto present = attributesOf(
        [&](void* list, size_t size) { return ::flistxattr(fd, static_cast<char*>(list), size); },
        [&](const char* name, void* value, size_t size) {
            return ::fgetxattr(fd, name, value, size);
        });
    if (!wanted || !present)
        return false;
    for (const auto& [name, value] : *present) {
        if (!wanted->count(name) && ::fremovexattr(fd, name.c_str()) != 0)
            return false;
    }
    for (const auto& [name, value] : *wanted) {
        const auto same = present->find(name);
        if ((same == present->end() || same->second != value) &&
            ::fsetxattr(fd, name.c_str(), value.data(), value.size(), 0) != 0)
            return false;
    }
    return true;
}

// The file a save writes whole before it takes the target's place: unnamed until then where
// the file system allows, under a temporary name beside the target elsewhere.
class StandIn {
public:
    StandIn() = default;
    StandIn(const StandIn&) = delete;
    StandIn& operator=(const StandIn&) = delete;
    ~StandIn() { discard(); }

    int fd() const { return file_.get(); }
    bool unnamed() const { return tempPath_.empty(); }
    const std::string& tempPath() const { return tempPath_; }

    /// Creates it in the target's folder with mode; false (errno set) when refused.
    bool open(const SaveTarget& target, mode_t mode) {
        if (canNameUnnamedFiles()) {
            file_.reset(::open(target.folder().c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
            if (file_.get() >= 0 || !noUnnamedFiles(errno))
                return file_.get() >= 0;
        }
        file_.reset(withTemporaryName(target.name, tempPath_, [mode](const char* name) {
            return ::open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        }));
        return file_.get() >= 0;
    }

    /// Gives it a temporary name, so that a rename can put it in the old file's place:
    /// nothing replaces a file by an unnamed one.
    bool name(const std::string& target) {
        return withTemporaryName(target, tempPath_,
                                 [this](const char* name) { return linkUnnamed(fd(), name); }) >= 0;
    }

    /// It is the target now.
    void named() { tempPath_.clear(); }

    /// Removes every trace of it. A named one is emptied and unlinked while still open: FUSE
    /// file systems send the close on its way without waiting, and an unlink that overtakes
    /// it only hides the file, for good when the disk is too full to hide a full one.
    void discard() {
        if (!tempPath_.empty() && file_.get() >= 0) {
            (void)::ftruncate(file_.get(), 0);
            ::unlink(tempPath_.c_str());
        }
        tempPath_.clear();
        file_.reset(-1);
    }

private:
    FileDescriptor file_{-1};
    std::string tempPath_;
};

// Gives the stand-in everything of the old file but its content: owner, group, extended
// attributes and ACL, mode. False where any of it cannot be kept.
bool makeLike(const StandIn& standIn, const SaveTarget& old) {
    const mode_t mode = old.st.stx_mode & 07777;
    struct stat now {};
    // fchown drops set-user-ID and set-group-ID bits, and fchmod may quietly refuse them.
    return ::fchown(standIn.fd(), old.st.stx_uid, old.st.stx_gid) == 0 &&
           copyAttributes(old.name, standIn.fd()) && ::fchmod(standIn.fd(), mode) == 0 &&
           ::fstat(standIn.fd(), &now) == 0 && now.st_uid == old.st.stx_uid &&
           now.st_gid == old.st.stx_gid && (now.st_mode & 07777) == mode;
}

// How a save puts its bytes in place, decided once from what the target is.
enum class SaveWay {
    Replace, // a stand-in takes the target's name: nothing of the old file is lost on failure
    InPlace, // the old file is emptied and written where it stands
};

// A new file, or a regular file with one name that nothing is mounted on and whose owner,
// group, ACL and attributes a stand-in takes, is replaced; anything else is rewritten in
// place, as the save would never turn it into another file. Opens the stand-in for Replace.
SaveWay chooseWay(const std::string& path, const SaveTarget& target, StandIn& standIn) {
    if (!target.exists) {
        // 0666 lets the kernel apply the umask or the folder's default ACL, as any create does.
        if (!standIn.open(target, 0666))
            createError(path, errno);
        return SaveWay::Replace;
    }
    const auto& st = target.st;
    if (S_ISDIR(st.stx_mode))
        createError(path, EISDIR);
    const bool mountedOn = st.stx_attributes_mask & st.stx_attributes & STATX_ATTR_MOUNT_ROOT;
    if (!S_ISREG(st.stx_mode) || st.stx_nlink != 1 || mountedOn)
        return SaveWay::InPlace;
    // Renaming would replace a file we may not write; refuse as opening it would.
    if (::faccessat(AT_FDCWD, target.name.c_str(), W_OK, AT_EACCESS) != 0)
        createError(path, errno);
    // Private until it is like the old file.
    if (!standIn.open(target, 0600)) {
        // A folder that takes no new file still lets a writable file be rewritten.
        if (errno == EACCES || errno == EPERM)
            return SaveWay::InPlace;
        createError(path, errno);
    }
    if (makeLike(standIn, target))
        return SaveWay::Replace;
    standIn.discard();
    return SaveWay::InPlace;
}

// Writes the stand-in whole, makes it durable and gives it the target's name: a new name is
// linked, an old file is renamed over. False when a file took the new name meanwhile.
bool replaceWith(StandIn& standIn, const std::string& path, const SaveTarget& target,
                 std::string_view bytes) {
    if (!writeAll(standIn.fd(), bytes) || ::fsync(standIn.fd()) != 0) {
        standIn.discard();
        throw EWriteError("Stream write error");
    }
    // fsync has reported every write error, so the file stays open until it is named.
    const char* name = target.name.c_str();
    int placed;
    if (standIn.unnamed() && !target.exists) {
        placed = linkUnnamed(standIn.fd(), name);
    } else {
        // Nothing replaces a file by an unnamed one: a name that lives from this link to the
        // rename right after it is the shortest window there is.
        if (standIn.unnamed() && !standIn.name(target.name))
            createError(path, errno);
        const char* from = standIn.tempPath().c_str();
        placed = target.exists ? ::rename(from, name) : renameNoReplace(from, name);
    }
    if (placed != 0) {
        if (errno == EEXIST && !target.exists)
            return false;
        createError(path, errno);
    }
    standIn.named();
    syncFolder(target.folder());
    return true;
}

// Rewrites the target where it stands: emptied, then written. A failure half-way leaves it
// short. A named pipe or a device takes the bytes and stays what it is.
void rewriteInPlace(const std::string& path, const SaveTarget& target, std::string_view bytes) {
    // Non-blocking, so that a named pipe that no one reads refuses at once instead of hanging.
    FileDescriptor file(
        ::open(target.name.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.get() < 0) {
        if (errno == ENXIO && S_ISFIFO(target.st.stx_mode))
            createError(path, "No program reads from the named pipe");
        createError(path, errno);
    }
    ::fcntl(file.get(), F_SETFL, ::fcntl(file.get(), F_GETFL) & ~O_NONBLOCK);
    struct stat st {};
    const bool regular = ::fstat(file.get(), &st) == 0 && S_ISREG(st.st_mode);
    bool written;
    {
        // A reader that goes away mid-save ends the save, not the program.
        const BrokenPipeAside aside;
        written = writeAll(file.get(), bytes) && (!regular || ::fsync(file.get()) == 0);
    }
    if (!file.close() || !written)
        throw EWriteError("Stream write error");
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
    // A new name that another program takes while the save writes is decided on anew.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const SaveTarget target = resolveTarget(path);
        StandIn standIn;
        if (chooseWay(path, target, standIn) == SaveWay::InPlace) {
            rewriteInPlace(path, target, bytes);
            return;
        }
        if (replaceWith(standIn, path, target, bytes))
            return;
    }
    createError(path, EEXIST);
}

void TStringList::SaveToFile(const std::string& fileName) const {
    WriteFileAtomically(fileName, Text());
}
