#pragma once
// The program's settings file: an INI file in the user's configuration folder. It holds
// the code pages and, in the section "Reopen", the recent projects.

#include <QSettings>

#include <memory>

/// The settings store, opened afresh; QUORV_SETTINGS_FILE names another file (tests).
std::unique_ptr<QSettings> OpenSettings();

/// Reads the section "CodePages" (keys "Ansi" and "Oem": an ICU converter name or a
/// Windows code-page number) and makes those the program's code pages. A bad value is
/// reported once and the default used.
void LoadCodePageSetting();
