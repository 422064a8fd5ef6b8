#pragma once
// The program's windows, created once at start-up and living for the whole run.

#include <QPointer>

#include <optional>

class TForm1;

/// The main window, once created.
extern QPointer<TForm1> Form1;

/// Creates the windows in start-up order, all hidden: the main window first (its creation
/// sets it up), then the dialogs, each owned by the main window so that it stays above it.
/// Then every window but the About box takes the desktop's font. screenHeight stands in
/// for the height of the primary display (tests). Deleting the main window deletes them all.
TForm1* CreateForms(std::optional<int> screenHeight = std::nullopt);
