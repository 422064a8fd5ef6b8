#include "FileIO.h"

#include "Classes.h"
#include "CodePages.h"
#include "Memory.h"
#include "SysUtils.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>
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

[[noreturn]] void createError(const std::string& path, int error) {
    throw EFCreateError(
        Format("Cannot create file \"%s\". %s", MessagePath(path).c_str(), std::strerror(error)));
}

// Makes a name beside the target that no other file in the folder has and hands it to
// make (which creates it exclusively), trying again on a clash. What make returns, or -1
// with EEXIST after too many clashes.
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
        tempPath = (p.parent_path() / ("." + base + suffix + ".tmp")).string();
        const int result = make(tempPath.c_str());
        if (result >= 0 || errno != EEXIST)
            return result;
    }
    errno = EEXIST;
    return -1;
}

// A named temporary file, for file systems that make no unnamed ones.
int createTemporary(const std::string& target, std::string& tempPath) {
    return withTemporaryName(target, tempPath, [](const char* name) {
        // Private until the content is complete; the save gives it its final mode then.
        return ::open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    });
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

int linkUnnamed(int fd, const std::string& name) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW);
}

// Names an unnamed file with a fresh temporary name beside the target.
int linkTemporary(int fd, const std::string& target, std::string& tempPath) {
    return withTemporaryName(target, tempPath,
                             [fd](const char* name) { return linkUnnamed(fd, name); });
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

// Rewrites an existing file where it stands: emptied, then written. A failure half-way
// leaves it short, which only a folder we may not write forces on us.
void writeInPlace(const std::string& path, const std::string& target, std::string_view bytes) {
    FileDescriptor file(::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0)
        createError(path, errno);
    const bool written = writeAll(file.get(), bytes) && ::fsync(file.get()) == 0;
    if (!file.close() || !written)
        throw EWriteError("Stream write error");
}

// Makes a new name durable; a folder that cannot be synced changes nothing of the save.
void syncFolder(const std::string& folder) {
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0)
        ::fsync(dir.get());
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

    // Saving through a symbolic link replaces the file it names, not the link.
    std::string target = path;
    std::error_code ec;
    if (fs::is_symlink(path, ec)) {
        const fs::path resolved = fs::weakly_canonical(path, ec);
        if (!ec)
            target = resolved.string();
    }

    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists) {
        if (S_ISDIR(old.st_mode))
            createError(path, EISDIR);
        // Renaming would replace a file we may not write; refuse as opening it would.
        if (::access(target.c_str(), W_OK) != 0)
            createError(path, errno);
    }
    // A folder that takes no new file (or lets no one but the owner replace it) still lets
    // a writable file be rewritten where it stands.
    const bool inPlaceAllowed = exists && S_ISREG(old.st_mode);

    const fs::path parent = fs::path(target).parent_path();
    const std::string folder = parent.empty() ? std::string(".") : parent.string();
    // Unnamed until complete, so that a save killed half-way leaves nothing behind.
    const bool tryUnnamed = canNameUnnamedFiles();
    FileDescriptor file(tryUnnamed ? ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600)
                                   : -1);
    const bool unnamed = file.get() >= 0;
    std::string tempPath;
    if (!unnamed) {
        if (!tryUnnamed || noUnnamedFiles(errno))
            file.reset(createTemporary(target, tempPath));
        if (file.get() < 0) {
            const int error = errno;
            if (inPlaceAllowed && (error == EACCES || error == EPERM)) {
                writeInPlace(path, target, bytes);
                return;
            }
            createError(path, error);
        }
    }

    bool written = writeAll(file.get(), bytes);
    // Some file systems keep no permissions; the save still stands there.
    if (written && exists) {
        (void)::fchown(file.get(), old.st_uid, old.st_gid); // only where we may
        (void)::fchmod(file.get(), old.st_mode & 07777);
    } else if (written) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        (void)::fchmod(file.get(), 0666 & ~mask);
    }
    if (written)
        written = ::fsync(file.get()) == 0;

    if (unnamed && written) {
        // fsync has reported every write error, so the file stays open until it is named.
        // A link never replaces, so a file that appeared meanwhile is replaced by rename.
        if (!exists && linkUnnamed(file.get(), target) == 0) {
            syncFolder(folder);
            return;
        }
        if (!exists && errno != EEXIST)
            createError(path, errno);
        // Nothing replaces a file by an unnamed one; a name that lives from this link to
        // the rename right after it is the shortest window there is.
        if (linkTemporary(file.get(), target, tempPath) != 0)
            createError(path, errno);
    } else if (!file.close()) {
        written = false;
    }
    if (!written) {
        if (!tempPath.empty())
            ::unlink(tempPath.c_str());
        throw EWriteError("Stream write error");
    }

    if (::rename(tempPath.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(tempPath.c_str());
        // A sticky folder lets only the owner replace the file, yet others may write it.
        if (inPlaceAllowed && (error == EACCES || error == EPERM)) {
            writeInPlace(path, target, bytes);
            return;
        }
        createError(path, error);
    }
    syncFolder(folder);
}

void TStringList::SaveToFile(const std::string& fileName) const {
    WriteFileAtomically(fileName, Text());
}
