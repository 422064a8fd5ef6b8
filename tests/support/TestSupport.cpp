/*
 * Test helpers over POSIX. TempDir makes a unique folder with mkdtemp and removes its whole tree
 * when it is destroyed. The whole-file reads and writes throw std::runtime_error on failure.
 * runInChild forks and runs the work in the child, which writes the returned string to a pipe; the
 * parent reads until end of file, then waits for the exit status. runAsOrdinaryUser wraps the work
 * so the child first drops its groups, group and user before it runs.
 */
#include "TestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <iterator>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace testsupport {

TempDir::TempDir() {
    // mkdtemp replaces the trailing XXXXXX in place, so pattern must be writable, and afterwards
    // it holds the new folder's path.
    std::string pattern = (fs::temp_directory_path() / "quorv-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // Tests take permissions away from folders; give them back so the tree can go.
    for (auto it = fs::recursive_directory_iterator(
             path_, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // Symlinked folders are skipped, so chmod never touches a folder that lies outside the
        // tree.
        if (it->is_directory(ec) && !it->is_symlink(ec))
            chmod(it->path().c_str(), 0700);
    }
    chmod(path_.c_str(), 0700);
    fs::remove_all(path_, ec);
}

std::string TempDir::file(std::string_view name) const {
    return path_ + "/" + std::string(name);
}

void writeFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string dataFile(std::string_view name) {
    const char* dir = std::getenv("QUORV_TEST_DATA");
    return std::string(dir ? dir : "tests/data") + "/" + std::string(name);
}

std::optional<std::string> runInChild(const std::function<std::string()>& work) {
    int fds[2];
    if (pipe(fds) != 0)
        return std::nullopt;
    const pid_t child = fork();
    if (child < 0)
        return std::nullopt;
    if (child == 0) {
        close(fds[0]);
        std::string text;
        try {
            text = work();
        } catch (...) {
            // Never back into the test program: the child would run the remaining tests.
            _exit(4);
        }
        // The exit status is 0 only when the whole text was written. A short write gives 2 and an
        // exception gives 4, and the parent treats both as no result.
        _exit(write(fds[1], text.data(), text.size()) == static_cast<ssize_t>(text.size()) ? 0 : 2);
    }
    // The parent closes its copy of the write end so that read reaches end of file once the child
    // exits.
    close(fds[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // A child killed by a signal, or one that exited with 2, 3 or 4, gives nothing.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return text;
}

std::optional<std::string> runAsOrdinaryUser(const std::string& reachable,
                                             const std::function<std::string()>& work) {
    return runInChild([&] {
        const uid_t nobody = 65534;
        // Without root's own groups too, or the child keeps their rights.
        if (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0 ||
            access(reachable.c_str(), X_OK) != 0)
            _exit(3);
        return work();
    });
}

} // namespace testsupport
