#pragma once
// The desktop's choosers and its opener of addresses, in one place beside MessageBox.
// Tests choose in advance (setNextFileName, setNextCancel, captureNextOpen), so that no
// test ever shows a real chooser or starts a browser, and the code after the answer runs
// as it would for a user.

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>
#include <string>
#include <string_view>

class QWidget;

/// The file and folder choosers. Paths go in and out as the file system's bytes.
class FileDialog {
public:
    enum class Kind { Open, Save, Folder };
    /// What a chooser was asked to show.
    struct Request {
        Kind kind;
        QString filter;       // the chooser's filter, in Qt's form
        std::string fileName; // the proposed file name, or the starting folder
        std::string defaultExt;
    };

    /// An open chooser for one file. filter is in the form "List files (*.lst, *.txt)|
    /// *.lst;*.txt"; a typed name of a missing file is accepted. Nothing on cancel.
    static std::optional<std::string> Open(QWidget* parent, std::string_view filter,
                                           const std::string& fileName);
    /// A save chooser that asks before an existing file is replaced; a chosen name without
    /// an extension gets defaultExt (when not empty). Nothing on cancel.
    static std::optional<std::string> Save(QWidget* parent, std::string_view filter,
                                           const std::string& fileName,
                                           const std::string& defaultExt);
    /// A folder chooser that starts at folder when it names one; only real folders can be
    /// chosen. Nothing on cancel.
    static std::optional<std::string> Folder(QWidget* parent, const std::string& folder);

    /// The next chooser is not shown: it returns path at once (and Save adds the default
    /// extension as for a typed name).
    static void setNextFileName(const std::string& path);
    /// The next chooser is not shown: it is cancelled.
    static void setNextCancel();
    /// The choosers asked since the last call, oldest first.
    static QList<Request> takeRequests();
};

/// A filter of the form "Description (*.a, *.b)|*.a;*.b|..." in Qt's form
/// "Description (*.a *.b);;...": the patterns after each "|" are the ones that count.
QString QtFileFilter(std::string_view filter);
/// path with "." and ext appended when its name (after the last "/") has no extension.
std::string WithDefaultExtension(const std::string& path, const std::string& ext);

/// The platform's open and save dialogs as the window keeps them: each user sets the file
/// name, the filter and the default extension before Execute; Execute sets FileName to
/// the chosen path and answers true, or answers false on cancel.
struct TOpenDialog {
    std::string FileName;
    std::string Filter;
    std::string DefaultExt;
    bool Execute(QWidget* owner);
};
struct TSaveDialog {
    std::string FileName;
    std::string Filter;
    std::string DefaultExt;
    bool Execute(QWidget* owner);
};

/// The desktop's default application for an address (a web page, "mailto:").
class DesktopOpener {
public:
    /// Opens address; what the desktop makes of it is not reported.
    static void Open(const QUrl& address);
    /// The next Open only records its address.
    static void captureNextOpen();
    /// The addresses recorded since the last call, oldest first.
    static QList<QUrl> takeCaptured();
};
