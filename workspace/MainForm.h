#pragma once
// The main window: menu, tool bar, status bar, the column of the ten list cards and
// the operations tree. The lists' data lives in the workspace model; the window owns
// the model and keeps the cards in step with it.

#include "Application.h"
#include "Desktop.h"
#include "Operations.h"
#include "Workspace.h"

#include <QMainWindow>

#include <array>
#include <memory>
#include <optional>
#include <string>

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QScrollArea;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QTime;
class QLocale;
class TFindDialog;
class TSettingsStore;
class TSnapSplitter;
class TStatusBar;

/// One of the ten lists: its data, held in the workspace model, and its card.
class TVisList {
public:
    explicit TVisList(TListData& data)
        : Items(data.Items), Name(data.Name), FileName(data.FileName), Comment(data.Comment) {}

    TStringList& Items;
    std::string& Name;
    std::string& FileName;
    std::string& Comment;
    QFrame* Panel = nullptr;
    QListWidget* ListBox = nullptr; // the preview
    QCheckBox* CheckBox = nullptr;
    std::array<QLabel*, 4> Labels{}; // the title, then "Edit...", "Open...", "Save..."
};

// The window module's own state. It outlives every window, so that the window's
// destruction can still write the recent projects.
extern TStringList RecentFiles;
extern std::string PendingOpPath;
extern std::string PendingOpLeaf;
/// The number of checked lists; -1 while CheckAllLists sets the check boxes itself.
extern int CheckedCount;

/// The operation path of a node: the node texts from the top down, joined by "\".
std::string GetNodePath(const QTreeWidgetItem* Node);
/// The node the tree shows selected, or null. Never the tree's current item as such: Qt keeps
/// one where the keyboard focus last was, also when nothing is selected.
QTreeWidgetItem* SelectedNode(const QTreeWidget* Tree);
/// Selects and reveals the next node after the selected one (the first node when none is
/// selected), in pre-order over every node, whose text contains Text ignoring case; nothing
/// when there is none.
void FindTreeNode(QTreeWidget* Tree, const std::string& Text);
/// The time as the status bar shows it: the locale's long time format, without time zone.
QString LongTimeText(const QTime& time, const QLocale& locale);

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int ListCount = TWorkspace::ListCount;
    static constexpr int MaxPreviewItems = 100;
    static constexpr size_t MaxPreviewChars = 500; // of an item, in its preview row
    static constexpr int CardPitch = 90;
    static constexpr int CardHeight = 82;
    static constexpr int LargeWidth = 960; // the start-up size on a display over 750 high
    static constexpr int LargeHeight = 720;

    /// Builds the window and runs FormCreate. screenHeight stands in for the height of
    /// the primary display, which decides the start-up size; tests inject it.
    explicit TForm1(std::optional<int> screenHeight = std::nullopt);
    /// Runs FormDestroy.
    ~TForm1() override;

    TWorkspace Workspace;
    std::string& ProjectName;
    std::string& ProjectFileName;
    std::string& ProjectComment;

    std::array<std::unique_ptr<TVisList>, ListCount + 1> Lists; // by list number; [0] unused
    int CurrentList = 0;

    // Main menu.
    QMenu* File1;
    QAction* Newproject1;
    QAction* OpenProject1;
    QMenu* Reopen1;
    QAction* SaveProject1;
    QAction* SaveProjectAs1;
    QAction* N1;
    QAction* Exit1;
    QMenu* Edit1;
    QAction* Cut1;
    QAction* Copy1;
    QAction* Paste1;
    QAction* Delete1;
    QAction* N2;
    QAction* CheckAll1;
    QAction* UncheckAll1;
    QMenu* Help1;
    QAction* Help2;
    QAction* About1;

    QToolBar* ToolBar1;
    QToolButton* ToolButton1;
    QToolButton* ToolButton2;
    QToolButton* ToolButton3;
    QAction* ToolButton4; // the separator
    QToolButton* ToolButton5;
    QToolButton* ToolButton6;
    QToolButton* ToolButton7;
    QToolButton* ToolButton8;

    TStatusBar* StatusBar1;
    TSnapSplitter* Splitter1;
    QScrollArea* ScrollBox1;
    QWidget* Panel1;
    QTreeWidget* TreeView1;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;

    // The tree's popup menu and its find window (TreeTools.cpp).
    QMenu* PopupMenu1;
    QAction* ExpandNode1;
    QAction* ExpandAll1;
    QAction* CollapseNode1;
    QAction* CollapseAll1;
    TFindDialog* FindDialog1 = nullptr; // created by the first "Find..."

    // The shared file dialogs of the list commands, the HTML export and the projects.
    TOpenDialog OpenDialog1;
    TSaveDialog SaveDialog1;

    // The list slots and their cards.
    void CreateListPanels();
    void SelectList(int n);
    void RefreshList(int n);
    void SetModified(bool Value);
    void CheckAllLists(bool Value);
    void FreeLists();

    // The operations (Dispatcher.cpp).
    /// Runs the operation that Path names, without looking at the tree.
    void RunOperation(const std::string& Path);
    void FillSelect1ListForm();
    void FillSelect2ListsForm();

    // List parts, the clipboard, the cards' links and the HTML page (ListCommands.cpp).
    /// The parts chosen in the parts dialog, cleared, copied or exchanged.
    void ClearListParts(int n);
    void CopyListParts(int source, int target);
    void ExchangeListParts(int a, int b);
    /// The five clipboard actions on the current list.
    void ClipboardCut();
    void ClipboardCopy();
    void ClipboardPaste();
    void ClipboardCopyAsLine();
    void ClipboardPasteAsLine();
    /// Shows the creation dialog of operation (ListOfFiles or ListOfNumbers); on OK the
    /// current list's items become the lines of its result box. False on Cancel.
    bool CreateSimpleList(TOperation operation);
    /// Writes list n as an HTML page.
    void ExportListToHtml(int n, const std::string& FileName);

    // Projects and the recent projects (ProjectCommands.cpp). A failure to read or write a
    // project file is raised, never answered by false.
    /// Resets the workspace; false when the save-changes question stopped it.
    bool NewProject();
    /// Opens FileName, or the file the open dialog gives when it is empty; false when the
    /// dialog or the save-changes question stopped it.
    bool OpenProject(const std::string& FileName);
    /// Writes the project to its file, or runs SaveProjectAs when it has none.
    bool SaveProject();
    /// Writes the project to the file the save dialog gives; false on cancel.
    bool SaveProjectAs();
    bool SaveProjectToFile(const std::string& FileName);
    /// Replaces the project's name, comment and lists by the file's, or leaves them all
    /// as they were when the file fails to read.
    bool LoadProjectFromFile(const std::string& FileName);
    void ReadRecentFiles(TSettingsStore& Store);
    void WriteRecentFiles(TSettingsStore& Store);
    void AddRecentFile(const std::string& FileName);
    void RebuildReopenMenu();
    void ReopenItemClick(QObject* Sender);

    // Start-up and shutdown.
    void FormCreate(QObject* Sender);
    void FormDestroy(QObject* Sender);
    void FormCloseQuery(QObject* Sender, bool& CanClose);
    void LoadCustomOperations();
    /// Adds the nodes of the custom operations file in folder (ending with "/") to the tree.
    void LoadCustomOperationsFrom(const std::string& folder);
    void LoadSettings();
    void SaveSettings();

    // Event handlers.
    void Newproject1Click(QObject* Sender);
    void OpenProject1Click(QObject* Sender);
    void SaveProject1Click(QObject* Sender);
    void SaveProjectAs1Click(QObject* Sender);
    void Exit1Click(QObject* Sender);
    void Cut1Click(QObject* Sender);
    void Copy1Click(QObject* Sender);
    void Paste1Click(QObject* Sender);
    void Delete1Click(QObject* Sender);
    void CheckAll1Click(QObject* Sender);
    void UncheckAll1Click(QObject* Sender);
    void Help2Click(QObject* Sender);
    void About1Click(QObject* Sender);
    void Button1Click(QObject* Sender);
    void Button2Click(QObject* Sender);
    void ExpandNode1Click(QObject* Sender);
    void ExpandAll1Click(QObject* Sender);
    void CollapseNode1Click(QObject* Sender);
    void CollapseAll1Click(QObject* Sender);
    void FindDialog1Find(QObject* Sender);
    void TreeView1DblClick(QObject* Sender);
    void TreeView1Change(QObject* Sender, QTreeWidgetItem* Node);
    void ListPanelClick(QObject* Sender);
    void ListCheckBoxClick(QObject* Sender);
    void EditListClick(QObject* Sender);
    void OpenListClick(QObject* Sender);
    void SaveListClick(QObject* Sender);

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenu();
    void BuildToolBar();
    void BuildStatusBar();
    void BuildColumnAndPanel();
    void BuildTree();
    void BuildTreeTools();
    /// Runs the request in hand; false when it ended silently (a dialog was cancelled).
    bool Perform(TOperation operation, bool& readsOnly);
    bool ListPartsFlow(TOperation operation);
    bool TwoListFlow(TOperation operation);
    bool ExportHtmlFlow();
    QToolButton* AddToolButton(const char* name, int picture, const char* hint,
                               void (TForm1::*handler)(QObject*));
    void PaintCard(int n, const QColor& colour);
    /// The save-changes question: true when the command may go on.
    bool AskSaveChanges();
    void ShowCaption();
    /// The cards, check marks, caption, current list and column after a project came in.
    void ShowWholeProject();
    /// A collapse that hid the selected node selects the collapsed node that still shows,
    /// as the tree does when the user collapses by its arrow.
    void KeepSelectionVisible();
    /// Makes the large start-up size the size of the frame, caption bar included, once the
    /// window manager has told how large its frame is.
    void FitFrame();

    /// Connects a signal to a handler, which gets sender (by default the signal's
    /// source) as Sender; an error leaving the handler goes to the application's
    /// default handler instead of Qt's event loop.
    template <class Source, class Signal>
    void Wire(Source* source, Signal signal, void (TForm1::*handler)(QObject*),
              QObject* sender = nullptr) {
        if (!sender)
            sender = source;
        connect(source, signal, this,
                [this, sender, handler] { Guarded([&] { (this->*handler)(sender); }); });
    }

    int screenHeight_;
    QWidget* cardColumn_ = nullptr; // the scrolled widget that holds the cards
    bool recentFilesRead_ = false;  // the stored recent projects were read whole
    bool fitFrame_ = false;         // the start-up size waits for the frame's size
};
