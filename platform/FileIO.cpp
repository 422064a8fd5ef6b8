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

// A name that no other file in the folder has; opened exclusively, so a clash just retries.
int createTemporary(const std::string& target, std::string& tempPath) {
    const fs::path p(target);
    static std::mt19937_64 random{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, ".%012llx",
                      static_cast<unsigned long long>(random() & 0xFFFFFFFFFFFFull));
        // Kept short enough for the folder's name limit whatever the target's length.
        const std::string base = p.filename().string().substr(0, 200);
        tempPath = (p.parent_path() / ("." + base + suffix + ".tmp")).string();
        // Private until the content is complete; the save gives it its final mode then.
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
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

    std::string tempPath;
    FileDescriptor file(createTemporary(target, tempPath));
    if (file.get() < 0)
        createError(path, errno);

    bool written = true;
    size_t done = 0;
    while (written && done < bytes.size()) {
        const ssize_t n = ::write(file.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            written = false;
        else
            done += static_cast<size_t>(n);
    }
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
    if (!file.close())
        written = false;
    if (!written) {
        ::unlink(tempPath.c_str());
        throw EWriteError("Stream write error");
    }

    if (::rename(tempPath.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(tempPath.c_str());
        createError(path, error);
    }
    // Make the rename itself durable; a folder that cannot be synced changes nothing above.
    const std::string folder = fs::path(target).parent_path().string();
    FileDescriptor dir(
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0)
        ::fsync(dir.get());
}

void TStringList::SaveToFile(const std::string& fileName) const {
    WriteFileAtomically(fileName, Text());
}
