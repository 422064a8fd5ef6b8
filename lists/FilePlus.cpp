#include "FilePlus.h"

#include "CodePages.h"
#include "Masks.h"

#include <array>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

enum class EntryKind { File, Folder, FolderLink };

// One open enumeration of a folder and the entry it stands on.
class SearchLevel {
public:
    // Opens a folder by name relative to an open folder (or AT_FDCWD). Sub-folders are
    // opened with O_NOFOLLOW, so a folder swapped for a link during the walk is not
    // followed either. A folder that cannot be opened gives a level with no entries.
    void Open(int at, const char* name, bool follow, std::string folderText) {
        folder = std::move(folderText);
        entry_ = nullptr;
        const int fd =
            openat(at, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW));
        if (fd < 0) {
            dir_.reset();
            return;
        }
        dir_.reset(fdopendir(fd));
        if (!dir_)
            close(fd);
    }

    // Moves to the next entry; false when there is none or the folder cannot be read.
    bool Next() {
        entry_ = dir_ ? readdir(dir_.get()) : nullptr;
        return entry_ != nullptr;
    }

    void Close() {
        dir_.reset();
        entry_ = nullptr;
    }

    int Fd() const { return dirfd(dir_.get()); }
    const char* Name() const { return entry_->d_name; }

    // Only links and file systems that give no entry type cost a stat.
    EntryKind Kind() const {
        unsigned char type = entry_->d_type;
        struct stat st;
        if (type == DT_UNKNOWN) {
            if (fstatat(Fd(), Name(), &st, AT_SYMLINK_NOFOLLOW) != 0)
                return EntryKind::File;
            if (S_ISDIR(st.st_mode))
                return EntryKind::Folder;
            if (!S_ISLNK(st.st_mode))
                return EntryKind::File;
            type = DT_LNK;
        }
        if (type == DT_DIR)
            return EntryKind::Folder;
        if (type == DT_LNK && fstatat(Fd(), Name(), &st, 0) == 0 && S_ISDIR(st.st_mode))
            return EntryKind::FolderLink;
        return EntryKind::File; // dangling and looping links too: they are no folders
    }

    std::string folder; // the ANSI path of this folder, ending with "/" (or empty)

private:
    std::unique_ptr<DIR, DirCloser> dir_;
    dirent* entry_ = nullptr;
};

// Names from the file system are UTF-8; the program holds ANSI text. Plain ASCII names,
// nearly all of them, skip the converter when the code page keeps ASCII as it is.
class NameConverter {
public:
    NameConverter() : pages_(CodePages::Current()) {
        std::string ascii;
        for (int c = 1; c < 0x80; ++c)
            ascii += static_cast<char>(c);
        asciiKept_ = pages_.Utf8ToAnsi(ascii) == ascii && pages_.AnsiToUtf8(ascii) == ascii;
    }

    std::string ToAnsi(std::string_view name) const {
        return IsAscii(name) ? std::string(name) : pages_.Utf8ToAnsi(name);
    }
    std::string ToUtf8(std::string_view text) const {
        return IsAscii(text) ? std::string(text) : pages_.AnsiToUtf8(text);
    }

private:
    bool IsAscii(std::string_view text) const {
        if (!asciiKept_)
            return false;
        for (const char c : text) {
            if (static_cast<unsigned char>(c) >= 0x80)
                return false;
        }
        return true;
    }

    const CodePages& pages_;
    bool asciiKept_ = false;
};

} // namespace

void FindFiles(const std::string& Path, const std::string& Mask, bool IncludeSubfolders,
               TStrings& List) {
    List.Clear();
    const NameConverter names;
    // The levels are the walk's stack; whatever leaves this function closes them all.
    std::array<SearchLevel, MaxSearchLevels> levels;
    int Level = 1;
    // Made at the first file, so that an invalid mask is reported only once a file is met;
    // one mask serves every file.
    std::optional<TMask> mask;

    // Path, then the name of the entry on each level 1 .. Level - SkipLast, each followed
    // by "/". Every level keeps its folder's text, so this is one append at most.
    auto BuildFolderPath = [&](int SkipLast) {
        if (SkipLast > 0)
            return levels[Level - SkipLast].folder;
        const SearchLevel& top = levels[Level - 1];
        return top.folder + names.ToAnsi(top.Name()) + "/";
    };

    const std::string start = names.ToUtf8(Path);
    levels[0].Open(AT_FDCWD, start.empty() ? "." : start.c_str(), true, Path);
    bool R = levels[0].Next();
    while (Level > 0) {
        SearchLevel& level = levels[Level - 1];
        if (!R) {
            level.Close();
            --Level;
        } else {
            const EntryKind kind = level.Kind();
            if (kind == EntryKind::Folder) {
                // On the deepest level a sub-folder is passed over like a hidden one.
                if (IncludeSubfolders && level.Name()[0] != '.' && Level < MaxSearchLevels) {
                    std::string sub = BuildFolderPath(0);
                    SearchLevel& next = levels[Level];
                    next.Open(level.Fd(), level.Name(), false, std::move(sub));
                    ++Level;
                    R = next.Next();
                    continue;
                }
            } else if (kind == EntryKind::File) {
                if (!mask)
                    mask.emplace(Mask);
                std::string name = names.ToAnsi(level.Name());
                if (mask->Matches(name))
                    List.Add(BuildFolderPath(1) + name);
            }
        }
        if (Level > 0)
            R = levels[Level - 1].Next();
    }
}
