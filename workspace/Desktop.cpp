/*
 * Provides the file and folder choosers and the address opener, with a test hook kept in
 * file-scope state (next, nextPath, requests, captureOpen, captured). Each chooser first calls
 * TakeNext: a preset Choose or Cancel answers at once without showing anything and records the
 * request, while the default Show lets a real QFileDialog run under TInputCursor. A preset serves
 * exactly one chooser, because TakeNext resets it to Show. Paths cross into and out of widgets
 * through PathToQString and QStringToPath, and filters are converted from the pipe form to Qt's
 * form by QtFileFilter.
 */
#include "Desktop.h"

#include "AnsiText.h"
#include "Application.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QStringList>

namespace {

// Show displays a real chooser, Choose answers with nextPath, and Cancel answers as if the user
// cancelled.
enum class Next { Show, Choose, Cancel };
Next next = Next::Show;
std::string nextPath;
QList<FileDialog::Request> requests;
bool captureOpen = false;
QList<QUrl> captured;

// The answer set in advance, if any; records the request either way.
std::optional<std::optional<std::string>> TakeNext(FileDialog::Request request) {
    // The outer optional says whether a preset answered; the inner one is that answer, and an
    // empty inner optional means cancel.
    requests.append(std::move(request));
    const Next answer = next;
    // Reset before the answer is returned, so each preset answers only the next chooser.
    next = Next::Show;
    if (answer == Next::Choose)
        return std::optional<std::string>(nextPath);
    if (answer == Next::Cancel)
        return std::optional<std::string>();
    requests.removeLast(); // shown for real: nothing to record
    return std::nullopt;
}

std::optional<std::string> Chosen(QFileDialog& dialog) {
    // Shows the normal cursor while the modal dialog waits, even when a TBusyCursor is held.
    const TInputCursor input;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return QStringToPath(dialog.selectedFiles().constFirst());
}

} // namespace

QString QtFileFilter(std::string_view filter) {
    // Parts come in description and pattern pairs, and an odd last part is dropped. For example,
    // "List files (*.lst, *.txt)|*.lst;*.txt" becomes "List files (*.lst *.txt)".
    const QStringList parts = QString::fromUtf8(filter.data(), filter.size()).split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        // The description's own list of patterns is for people; Qt reads the last brackets.
        const qsizetype open = description.lastIndexOf(u'(');
        // The check open > 0 keeps a description that starts with "(" whole.
        if (open > 0 && description.endsWith(u')'))
            description = description.left(open).trimmed();
        QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
        for (QString& pattern : patterns)
            pattern = pattern.trimmed();
        filters << description + QStringLiteral(" (") + patterns.join(u' ') + u')';
    }
    return filters.join(QStringLiteral(";;"));
}

std::string WithDefaultExtension(const std::string& path, const std::string& ext) {
    if (ext.empty())
        return path;
    const size_t slash = path.rfind('/');
    const std::string_view name =
        std::string_view(path).substr(slash == std::string::npos ? 0 : slash + 1);
    // Only the last path component is checked, so with ext "htm", "/a.b/c" becomes "/a.b/c.htm",
    // while "/x/c.txt", a name with a leading dot, and a path ending in "/" stay as they are.
    if (name.empty() || name.find('.') != std::string_view::npos)
        return path;
    return path + "." + ext;
}

std::optional<std::string> FileDialog::Open(QWidget* parent, std::string_view filter,
                                            const std::string& fileName) {
    const QString qtFilter = QtFileFilter(filter);
    // A preset answer is returned unchanged; Open itself adds no extension.
    if (auto answer = TakeNext({Kind::Open, qtFilter, fileName, {}}))
        return *answer;
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile); // a typed name of a missing file is taken too
    dialog.setNameFilter(qtFilter);
    dialog.selectFile(PathToQString(fileName));
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Open"));
    return Chosen(dialog);
}

std::optional<std::string> FileDialog::Save(QWidget* parent, std::string_view filter,
                                            const std::string& fileName,
                                            const std::string& defaultExt) {
    const QString qtFilter = QtFileFilter(filter);
    if (auto answer = TakeNext({Kind::Save, qtFilter, fileName, defaultExt})) {
        // A preset path gets the default extension, just as a typed name would.
        if (*answer)
            return WithDefaultExtension(**answer, defaultExt);
        return *answer;
    }
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(qtFilter);
    // The chooser adds it before it asks about replacing, so the question names the file
    // that will be written.
    dialog.setDefaultSuffix(QString::fromStdString(defaultExt));
    dialog.selectFile(PathToQString(fileName));
    std::optional<std::string> path = Chosen(dialog);
    // A name that already got the dialog's default suffix contains a dot, so it is not extended
    // twice.
    if (path)
        path = WithDefaultExtension(*path, defaultExt);
    return path;
}

std::optional<std::string> FileDialog::Folder(QWidget* parent, const std::string& folder) {
    // The starting folder is recorded in the request's fileName, and the filter is left empty.
    if (auto answer = TakeNext({Kind::Folder, {}, folder, {}}))
        return *answer;
    const TInputCursor input;
    const QString chosen =
        QFileDialog::getExistingDirectory(parent, QString(), PathToQString(folder));
    if (chosen.isEmpty())
        return std::nullopt;
    return QStringToPath(chosen);
}

void FileDialog::setNextFileName(const std::string& path) {
    next = Next::Choose;
    nextPath = path;
}

void FileDialog::setNextCancel() {
    next = Next::Cancel;
}

QList<FileDialog::Request> FileDialog::takeRequests() {
    QList<Request> result;
    // Swapping empties the stored list, so the next call sees only newer requests.
    result.swap(requests);
    return result;
}

bool TOpenDialog::Execute(QWidget* owner) {
    std::optional<std::string> path = FileDialog::Open(owner, Filter, FileName);
    if (!path)
        return false;
    // Open does not add the extension, so the extension is added here.
    FileName = WithDefaultExtension(*path, DefaultExt);
    return true;
}

bool TSaveDialog::Execute(QWidget* owner) {
    std::optional<std::string> path = FileDialog::Save(owner, Filter, FileName, DefaultExt);
    if (!path)
        return false;
    FileName = *path;
    return true;
}

void DesktopOpener::Open(const QUrl& address) {
    // The capture flag is one-shot: it is cleared before the address is recorded, so only this one
    // Open is captured.
    if (captureOpen) {
        captureOpen = false;
        captured.append(address);
        return;
    }
    QDesktopServices::openUrl(address);
}

void DesktopOpener::captureNextOpen() {
    captureOpen = true;
}

QList<QUrl> DesktopOpener::takeCaptured() {
    QList<QUrl> result;
    result.swap(captured);
    return result;
}
