#pragma once
// Small helpers shared by the test programs: temporary folders and raw file access.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace testsupport {

/// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    /// The folder's path, without a trailing "/".
    const std::string& path() const { return path_; }
    /// path() + "/" + name.
    std::string file(std::string_view name) const;

private:
    std::string path_;
};

/// Writes bytes to a file, replacing it; throws std::runtime_error on failure.
void writeFile(const std::string& path, std::string_view bytes);
/// Reads a whole file as bytes; throws std::runtime_error on failure.
std::string readFile(const std::string& path);
/// The path of a fixture in tests/data.
std::string dataFile(std::string_view name);

/// Runs work in a child process and answers what it returned; nothing when the child did
/// not end normally. For work that changes the process for good (its user, a system-call
/// filter) or that must not outlive the test.
std::optional<std::string> runInChild(const std::function<std::string()>& work);

/// Runs work in a child process as the ordinary user "nobody" and answers what it
/// returned; nothing when the child could not become that user or could not reach
/// reachable (a path). Root ignores file permissions, so tests of refused access run
/// their checks this way when they run as root.
std::optional<std::string> runAsOrdinaryUser(const std::string& reachable,
                                             const std::function<std::string()>& work);

} // namespace testsupport
