// The project commands, the save-changes question and the recent projects.

#include "MainForm.h"

#include "AnsiText.h"
#include "Collation.h"
#include "FileIO.h"
#include "MessageBox.h"
#include "ProjectFile.h"
#include "Settings.h"
#include "SysUtils.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>

namespace {

constexpr const char* ProjectFilter = "Quorvane Projects (*.qvp)|*.qvp";
constexpr const char* NewProjectName = "New Project";

} // namespace

// --- The project file ---

bool TForm1::SaveProjectToFile(const std::string& FileName) {
    WriteFileAtomically(FileName, ProjectText(Workspace));
    return true;
}

bool TForm1::LoadProjectFromFile(const std::string& FileName) {
    std::string bytes;
    ReadExistingFile(FileName, bytes);
    // Read whole into a workspace of its own first: a file that fails half-way leaves the
    // open project as it was.
    TWorkspace loaded = ReadProjectText(bytes);
    bytes = std::string();
    loaded.ProjectFileName = std::move(ProjectFileName); // the caller's business
    Workspace = std::move(loaded);
    return true;
}

// --- The project commands ---

bool TForm1::AskSaveChanges() {
    if (!SaveProject1->isEnabled())
        return true;
    QWidget* owner = QApplication::activeWindow();
    const QMessageBox::StandardButton answer = MessageBox::Show(
        owner ? owner : this, QMessageBox::Question, QStringLiteral("Confirm"),
        QStringLiteral("Save current project changes?"),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (answer == QMessageBox::Yes)
        return SaveProject();
    return answer == QMessageBox::No;
}

void TForm1::ShowCaption() {
    setWindowTitle(QStringLiteral("Quorvane - ") + AnsiToQString(ProjectName));
}

void TForm1::ShowWholeProject() {
    for (int n = 1; n <= ListCount; ++n)
        RefreshList(n);
    CheckAllLists(false);
    ShowCaption();
    SelectList(1);
    ScrollBox1->verticalScrollBar()->setValue(0);
    SetModified(false);
}

bool TForm1::NewProject() {
    if (!AskSaveChanges())
        return false;
    TWorkspace fresh;
    fresh.ProjectName = NewProjectName;
    Workspace = std::move(fresh);
    ShowWholeProject();
    return true;
}

bool TForm1::OpenProject(const std::string& FileName) {
    std::string path = FileName;
    if (path.empty()) {
        OpenDialog1.FileName.clear();
        OpenDialog1.Filter = ProjectFilter;
        OpenDialog1.DefaultExt.clear();
        if (!OpenDialog1.Execute(this))
            return false;
        path = OpenDialog1.FileName;
    }
    // Asked only now that the file is known.
    if (!AskSaveChanges())
        return false;
    LoadProjectFromFile(path);
    ProjectFileName = path;
    ShowWholeProject();
    AddRecentFile(path);
    return true;
}

bool TForm1::SaveProject() {
    if (ProjectFileName.empty())
        return SaveProjectAs();
    SaveProjectToFile(ProjectFileName);
    SetModified(false);
    return true;
}

bool TForm1::SaveProjectAs() {
    SaveDialog1.FileName.clear();
    SaveDialog1.Filter = ProjectFilter;
    SaveDialog1.DefaultExt = "qvp";
    if (!SaveDialog1.Execute(this))
        return false;
    const std::string path = SaveDialog1.FileName;
    // The new name goes into the file, but the project takes it, and the file, only once
    // the file is written.
    std::string name = ProjectName;
    if (AnsiSameText(ProjectName, NewProjectName))
        name = ProjectNameFromFileName(path);
    std::swap(ProjectName, name);
    try {
        SaveProjectToFile(path);
    } catch (...) {
        std::swap(ProjectName, name);
        throw;
    }
    ProjectFileName = path;
    ShowCaption();
    SetModified(false);
    AddRecentFile(path);
    return true;
}

void TForm1::FormCloseQuery(QObject*, bool& CanClose) {
    const TBusyCursor busy; // the save that Yes asks for
    CanClose = false;
    CanClose = AskSaveChanges();
}

void TForm1::Newproject1Click(QObject*) {
    const TBusyCursor busy;
    NewProject();
}

void TForm1::OpenProject1Click(QObject*) {
    const TBusyCursor busy;
    OpenProject(std::string());
}

void TForm1::SaveProject1Click(QObject*) {
    const TBusyCursor busy;
    SaveProject();
}

void TForm1::SaveProjectAs1Click(QObject*) {
    const TBusyCursor busy;
    SaveProjectAs();
}

// --- The recent projects ---

void TForm1::LoadSettings() {
    TSettingsFile store;
    ReadRecentFiles(store);
    // A file that could not be read gave no entries; storing those at exit would replace the
    // entries it holds.
    recentFilesRead_ = store.Readable();
}

void TForm1::SaveSettings() {
    // A run that did not read the stored list completely leaves it as it is.
    if (!recentFilesRead_)
        return;
    TSettingsFile store;
    WriteRecentFiles(store);
    store.Flush();
}

void TForm1::ReadRecentFiles(TSettingsStore& Store) {
    try {
        RecentProjects::Read(Store, RecentFiles);
    } catch (...) {
        RebuildReopenMenu(); // the entries read so far stay, and show
        throw;
    }
    RebuildReopenMenu();
}

void TForm1::WriteRecentFiles(TSettingsStore& Store) {
    RecentProjects::Write(Store, RecentFiles);
}

void TForm1::AddRecentFile(const std::string& FileName) {
    RecentProjects::Add(RecentFiles, FileName);
    RebuildReopenMenu();
}

void TForm1::RebuildReopenMenu() {
    // This may run inside the click of an entry it replaces: the old entries go once the
    // click has been handled.
    for (QAction* entry : Reopen1->actions()) {
        Reopen1->removeAction(entry);
        entry->deleteLater();
    }
    for (int k = 1; k <= RecentFiles.Count(); ++k) {
        const std::string& path = RecentFiles[k - 1];
        QString caption = QString::number(k) + QStringLiteral(". ") + PathToQString(path);
        // In a menu "&" marks an accelerator and a TAB starts the shortcut column; the path
        // shows as it is, a TAB as a blank.
        caption.replace(u'&', QStringLiteral("&&"));
        caption.replace(u'\t', u' ');
        auto* entry = new QAction(caption, Reopen1);
        // The entry opens the path it was made from, never one read back from its caption.
        entry->setData(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
        Reopen1->addAction(entry);
        Wire(entry, &QAction::triggered, &TForm1::ReopenItemClick);
    }
    Reopen1->menuAction()->setVisible(RecentFiles.Count() > 0);
}

void TForm1::ReopenItemClick(QObject* Sender) {
    const TBusyCursor busy;
    // Copied first: opening rebuilds the menu, and this entry with it.
    const std::string path = static_cast<QAction*>(Sender)->data().toByteArray().toStdString();
    OpenProject(path);
}
