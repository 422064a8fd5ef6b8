#pragma once
// The program's settings file: an INI file in the user's configuration folder. It holds
// the code pages and, in the section "Reopen", the recent projects.

#include "RecentFiles.h"

#include <QSettings>

#include <memory>
#include <string>

/// The settings store, opened afresh; QUORV_SETTINGS_FILE names another file (tests).
std::unique_ptr<QSettings> OpenSettings();

/// Reads the section "CodePages" (keys "Ansi" and "Oem": an ICU converter name or a
/// Windows code-page number) and makes those the program's code pages. A bad value is
/// reported once and the default used.
void LoadCodePageSetting();

/// The settings file as the recent projects' store. A path is kept as the file-name codec
/// shows it, or as raw bytes where that codec cannot carry it back byte for byte.
class TSettingsFile : public TSettingsStore {
public:
    TSettingsFile();

    /// Texts and raw bytes are values; a hand-written value with a comma in it is taken as
    /// written. ESettingsError "Invalid data type for '%s'" for any other kind of value.
    std::optional<std::string> ReadString(std::string_view section, std::string_view name) override;
    void WriteString(std::string_view section, std::string_view name,
                     std::string_view value) override;
    void WriteInteger(std::string_view section, std::string_view name, int value) override;

    /// False when the file is there but could not be read.
    bool Readable() const;
    /// Writes what was set to the file; ESettingsError "Failed to set data for '%s'" with
    /// the first value set when the file cannot be written.
    void Flush();

private:
    std::unique_ptr<QSettings> settings_;
    std::string firstWritten_;
};
