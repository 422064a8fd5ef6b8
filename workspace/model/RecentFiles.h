#pragma once
// The recent projects: the list's rules, apart from the menu that shows it and the settings
// file that keeps it. The settings store is reached through a small interface, so the rules
// are tested over a fake one.

#include "Classes.h"
#include "SysUtils.h"

#include <optional>
#include <string>
#include <string_view>

/// A settings store that cannot be read or written: "Invalid data type for '%s'",
/// "Failed to set data for '%s'".
class ESettingsError : public Exception {
    using Exception::Exception;
};

/// Values by section and name, as bytes (paths as the file system's bytes).
class TSettingsStore {
public:
    virtual ~TSettingsStore() = default;
    /// The value, or nothing when the section or the value is missing; ESettingsError when
    /// it is there but holds no text.
    virtual std::optional<std::string> ReadString(std::string_view section,
                                                  std::string_view name) = 0;
    virtual void WriteString(std::string_view section, std::string_view name,
                             std::string_view value) = 0;
    virtual void WriteInteger(std::string_view section, std::string_view name, int value) = 0;
};

namespace RecentProjects {

inline constexpr const char* Section = "Reopen";
/// The most entries an addition leaves.
inline constexpr int MaxRecentFiles = 9;
/// The most entries read, whatever the stored count says.
inline constexpr int MaxStoredFiles = 1000;

/// The integer stored under section and name; defaultValue when it is missing or no
/// integer (StrToInt's form).
int ReadInteger(TSettingsStore& store, std::string_view section, std::string_view name,
                int defaultValue);

/// Appends the stored entries to list: "Count" of them (none for 0 or less, at most
/// MaxStoredFiles), "File1" the most recent; a missing one is an empty entry.
void Read(TSettingsStore& store, TStringList& list);
/// Stores list: "Count", then "File1"... Values numbered beyond it are left as they are.
void Write(TSettingsStore& store, const TStringList& list);
/// Puts path first: the first entry equal to it byte for byte (file names are
/// case-sensitive) goes, and the list is cut to MaxRecentFiles entries.
void Add(TStringList& list, const std::string& path);

} // namespace RecentProjects
