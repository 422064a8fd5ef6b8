#include "MainForm.h"

#include "AnsiText.h"
#include "Controls.h"
#include "Pictures.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <string_view>
#include <vector>

TStringList RecentFiles;
std::string PendingOpPath;
std::string PendingOpLeaf;
int CheckedCount = 0;

namespace {

// Linux desktops have no colour for an active window's border: a neutral light grey
// that stands clearly apart from the current card's sky blue.
const QColor NormalCardColour(212, 208, 200);
const QColor CurrentCardColour(166, 202, 240); // sky blue

constexpr int DesignClientWidth = 691;
constexpr int DesignClientHeight = 498;
constexpr int DesignColumnWidth = 321;
constexpr int LargeScreenMinHeight = 751;
constexpr int LargeColumnWidth = 480;

// The operations tree as the window describes it: depth and text of every node, in order.
struct TreeNode {
    int depth;
    const char* text;
};
const TreeNode DesignTree[] = {
    {0, "Creation"},
    {1, "Lists of numbers"},
    {2, "Simple list"},
    {1, "Lists of files"},
    {2, "Simple list"},
    {0, "Editing"},
    {1, "Clipboard"},
    {2, "Cut"},
    {2, "Copy"},
    {2, "Paste"},
    {2, "Copy as line"},
    {2, "Paste as line"},
    {1, "Copy to other list"},
    {1, "Move to other list"},
    {1, "Exchange 2 lists"},
    {1, "Delete checked lists"},
    {0, "Operations with 1 list"},
    {1, "Basic"},
    {2, "Remove duplicates"},
    {2, "Reverse"},
    {2, "Sorting"},
    {3, "A...Z"},
    {3, "Z...A"},
    {3, "0...9"},
    {3, "9...0"},
    {3, "Random"},
    {2, "Export"},
    {3, "HTML"},
    {0, "Operations with 2 lists"},
    {1, "Basic"},
    {2, "List1 AND List2"},
    {2, "List1 OR List2"},
    {2, "List1 XOR List2"},
    {2, "List1 AND NOT List2"},
    {0, "Custom development"},
    {1, "Information"},
    {1, "Test"},
    {2, "1"},
    {2, "2"},
    {2, "3"},
};

int PrimaryScreenHeight() {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 0;
}

QString Number(int value) {
    return QString::number(value);
}

// A list box lays a row's whole text out, and a line of millions of characters is beyond
// it: the row would be blank or misplaced. The preview shows an item's beginning, as much as
// a card as wide as a large screen shows, and marks the cut as the box marks an elided row.
QString PreviewLine(std::string_view item) {
    if (item.size() <= TForm1::MaxPreviewChars)
        return AnsiToQString(item);
    return AnsiToQString(item.substr(0, TForm1::MaxPreviewChars)) + QChar(0x2026); // the ellipsis
}

} // namespace

TForm1::TForm1(std::optional<int> screenHeight)
    : ProjectName(Workspace.ProjectName), ProjectFileName(Workspace.ProjectFileName),
      ProjectComment(Workspace.ProjectComment),
      screenHeight_(screenHeight ? *screenHeight : PrimaryScreenHeight()) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Form1"));
    // The design font; start-up gives the window the desktop's font afterwards, but the
    // card titles keep the bold variant of this one.
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setContextMenuPolicy(Qt::NoContextMenu); // the tool bar cannot be hidden

    BuildMenu();
    BuildToolBar();
    BuildStatusBar();
    BuildColumnAndPanel();
    BuildTree();
    BuildTreeTools();
    resize(DesignClientWidth, DesignClientHeight + menuBar()->sizeHint().height());

    Guarded([this] { FormCreate(this); });
}

TForm1::~TForm1() {
    Guarded([this] { FormDestroy(this); });
}

void TForm1::BuildMenu() {
    auto addItem = [this](QMenu* menu, const char* name, const char* text,
                          void (TForm1::*handler)(QObject*)) {
        QAction* item = menu->addAction(QString::fromLatin1(text));
        item->setObjectName(QString::fromLatin1(name));
        if (handler)
            Wire(item, &QAction::triggered, handler);
        return item;
    };
    auto addMenu = [this](const char* name, const char* text) {
        QMenu* menu = menuBar()->addMenu(QString::fromLatin1(text));
        menu->setObjectName(QString::fromLatin1(name));
        return menu;
    };

    File1 = addMenu("File1", "File");
    Newproject1 = addItem(File1, "Newproject1", "New Project", &TForm1::Newproject1Click);
    OpenProject1 = addItem(File1, "OpenProject1", "Open Project...", &TForm1::OpenProject1Click);
    Reopen1 = File1->addMenu(QStringLiteral("Reopen"));
    Reopen1->setObjectName(QStringLiteral("Reopen1"));
    Reopen1->menuAction()->setVisible(false); // hidden while there are no recent projects
    SaveProject1 = addItem(File1, "SaveProject1", "Save Project", &TForm1::SaveProject1Click);
    SaveProjectAs1 =
        addItem(File1, "SaveProjectAs1", "Save Project As...", &TForm1::SaveProjectAs1Click);
    N1 = File1->addSeparator();
    N1->setObjectName(QStringLiteral("N1"));
    Exit1 = addItem(File1, "Exit1", "Exit", &TForm1::Exit1Click);

    Edit1 = addMenu("Edit1", "Edit");
    Cut1 = addItem(Edit1, "Cut1", "Cut", &TForm1::Cut1Click);
    Copy1 = addItem(Edit1, "Copy1", "Copy", &TForm1::Copy1Click);
    Paste1 = addItem(Edit1, "Paste1", "Paste", &TForm1::Paste1Click);
    Delete1 = addItem(Edit1, "Delete1", "Delete", &TForm1::Delete1Click);
    N2 = Edit1->addSeparator();
    N2->setObjectName(QStringLiteral("N2"));
    CheckAll1 = addItem(Edit1, "CheckAll1", "Check All", &TForm1::CheckAll1Click);
    UncheckAll1 = addItem(Edit1, "UncheckAll1", "Uncheck All", &TForm1::UncheckAll1Click);

    Help1 = addMenu("Help1", "Help");
    Help2 = addItem(Help1, "Help2", "Help", &TForm1::Help2Click);
    About1 = addItem(Help1, "About1", "About", &TForm1::About1Click);
}

QToolButton* TForm1::AddToolButton(const char* name, int picture, const char* hint,
                                   void (TForm1::*handler)(QObject*)) {
    auto* button = new QToolButton(ToolBar1);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(ToolIcon(static_cast<ToolPicture>(picture)));
    button->setIconSize(QSize(ToolPictureSize, ToolPictureSize));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setAutoRaise(true);
    button->setToolTip(QString::fromLatin1(hint));
    button->setFocusPolicy(Qt::NoFocus);
    ToolBar1->addWidget(button);
    Wire(button, &QToolButton::clicked, handler);
    return button;
}

void TForm1::BuildToolBar() {
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setIconSize(QSize(ToolPictureSize, ToolPictureSize));
    addToolBar(Qt::TopToolBarArea, ToolBar1);

    ToolButton1 = AddToolButton("ToolButton1", 0, "New Project", &TForm1::Newproject1Click);
    ToolButton2 = AddToolButton("ToolButton2", 1, "Open Project...", &TForm1::OpenProject1Click);
    ToolButton3 = AddToolButton("ToolButton3", 2, "Save Project", &TForm1::SaveProject1Click);
    ToolButton4 = ToolBar1->addSeparator();
    ToolButton4->setObjectName(QStringLiteral("ToolButton4"));
    ToolButton5 = AddToolButton("ToolButton5", 3, "Cut Selected List", &TForm1::Cut1Click);
    ToolButton6 = AddToolButton("ToolButton6", 4, "Copy Selected List", &TForm1::Copy1Click);
    ToolButton7 = AddToolButton("ToolButton7", 5, "Paste To Selected List", &TForm1::Paste1Click);
    ToolButton8 = AddToolButton("ToolButton8", 6, "Delete Checked Lists...", &TForm1::Delete1Click);
}

void TForm1::BuildStatusBar() {
    StatusBar1 = new TStatusBar({100, 100, 350}, this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->SetPanelText(0, QStringLiteral("Checked: 0"));
    StatusBar1->SetPanelText(1, QStringLiteral("Total: 10"));
    StatusBar1->SetPanelText(2, QStringLiteral("Welcome to Quorvane!"));
    setStatusBar(StatusBar1);
}

void TForm1::BuildColumnAndPanel() {
    Splitter1 = new TSnapSplitter(this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setChildrenCollapsible(true);
    Splitter1->setHandleWidth(3);

    ScrollBox1 = new QScrollArea(Splitter1);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    ScrollBox1->setWidgetResizable(true);
    ScrollBox1->setMinimumWidth(1); // the splitter, not the scroll area, sets the limit
    // Only the cards' check boxes and previews take the focus; a click on a card body
    // must not move it to the column.
    ScrollBox1->setFocusPolicy(Qt::NoFocus);
    cardColumn_ = new QWidget;
    cardColumn_->setObjectName(QStringLiteral("CardColumn"));
    QPalette white = cardColumn_->palette();
    white.setColor(QPalette::Window, Qt::white);
    cardColumn_->setPalette(white);
    cardColumn_->setAutoFillBackground(true);
    ScrollBox1->viewport()->setPalette(white);
    ScrollBox1->viewport()->setAutoFillBackground(true);
    auto* cards = new QVBoxLayout(cardColumn_);
    cards->setContentsMargins(8, 8, 8, 8);
    cards->setSpacing(CardPitch - CardHeight);
    ScrollBox1->setWidget(cardColumn_);

    Panel1 = new QWidget(Splitter1);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    TreeView1 = new TTreeView(Panel1);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    Button1 = new QPushButton(QStringLiteral("Tree View"), Panel1);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setToolTip(QStringLiteral("Expand/collapse tree nodes"));
    Button2 = new QPushButton(QStringLiteral("Find..."), Panel1);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setToolTip(QStringLiteral("Find operation"));
    Button3 = new QPushButton(QStringLiteral("Start"), Panel1);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button3->setToolTip(QStringLiteral("Start selected operation"));
    Button3->setEnabled(false);
    for (QPushButton* b : {Button1, Button2, Button3})
        b->setAutoDefault(false);

    auto* panel = new QVBoxLayout(Panel1);
    panel->setContentsMargins(16, 16, 14, 16);
    panel->setSpacing(16);
    panel->addWidget(TreeView1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(7, 0, 8, 0);
    buttons->setSpacing(14);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    buttons->addStretch(1);
    buttons->addWidget(Button3);
    panel->addLayout(buttons);

    Wire(Button1, &QPushButton::clicked, &TForm1::Button1Click);
    Wire(Button2, &QPushButton::clicked, &TForm1::Button2Click);
    Wire(Button3, &QPushButton::clicked, &TForm1::TreeView1DblClick);

    // The column keeps its width when the window is resized; the panel takes the rest.
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setCollapsible(1, false);
    Splitter1->setSizes({DesignColumnWidth, DesignClientWidth - DesignColumnWidth});
    setCentralWidget(Splitter1);
}

void TForm1::BuildTree() {
    TreeView1->setColumnCount(1);
    TreeView1->setHeaderHidden(true);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView1->setSelectionMode(QAbstractItemView::SingleSelection);
    TreeView1->setIndentation(19);
    // Keep the selection as clearly visible when the focus is elsewhere.
    QPalette palette = TreeView1->palette();
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    TreeView1->setPalette(palette);

    std::vector<QTreeWidgetItem*> parents;
    for (const TreeNode& node : DesignTree) {
        parents.resize(node.depth);
        QTreeWidgetItem* item =
            parents.empty() ? new QTreeWidgetItem(TreeView1) : new QTreeWidgetItem(parents.back());
        SetNodeText(*item, node.text);
        parents.push_back(item);
    }

    // The double-click runs the selected node wherever in the tree it lands.
    connect(TDoubleClickFilter::On(TreeView1->viewport()), &TDoubleClickFilter::doubleClicked, this,
            [this] { Guarded([this] { TreeView1DblClick(TreeView1); }); });
    // Start follows the selection, which the user moves from node to node.
    connect(TreeView1, &QTreeWidget::itemSelectionChanged, this,
            [this] { Guarded([this] { TreeView1Change(TreeView1, SelectedNode(TreeView1)); }); });
    connect(TreeView1, &QTreeWidget::itemCollapsed, this,
            [this] { Guarded([this] { KeepSelectionVisible(); }); });
}

// --- The list slots and their cards ---

void TForm1::CreateListPanels() {
    auto* column = static_cast<QVBoxLayout*>(cardColumn_->layout());
    // The titles are bold in the font the window has now, and keep it when the window's
    // font changes later.
    QFont titleFont = font();
    titleFont.setBold(true);
    titleFont.setResolveMask(QFont::AllPropertiesResolved);

    for (int n = 1; n <= ListCount; ++n) {
        auto slot = std::make_unique<TVisList>(Workspace.List(n));

        auto* panel = new QFrame(cardColumn_);
        panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
        panel->setLineWidth(1);
        panel->setAutoFillBackground(true);
        panel->setFixedHeight(CardHeight);
        panel->setProperty("Tag", n);
        slot->Panel = panel;

        auto* title = new QLabel(AnsiToQString(slot->Name), panel);
        title->setTextFormat(Qt::PlainText);
        title->setFont(titleFont);
        title->setIndent(4);
        // A long name is cut off at the card's edge rather than widening the column.
        title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        title->setProperty("Tag", n);
        slot->Labels[0] = title;

        auto* check = new QCheckBox(panel);
        slot->CheckBox = check;

        auto* preview = new TFocusListBox(panel);
        preview->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        preview->setUniformItemSizes(true);
        preview->addItem(QStringLiteral("empty"));
        preview->setProperty("Tag", n);
        slot->ListBox = preview;

        const char* links[] = {"Edit...", "Open...", "Save..."};
        auto* linkColumn = new QVBoxLayout;
        linkColumn->setSpacing(2);
        linkColumn->addStretch(1);
        for (int i = 1; i <= 3; ++i) {
            auto* link = new QLabel(QString::fromLatin1(links[i - 1]), panel);
            link->setTextFormat(Qt::PlainText);
            link->setCursor(Qt::PointingHandCursor);
            link->setProperty("Tag", n);
            slot->Labels[i] = link;
            linkColumn->addWidget(link);
        }
        linkColumn->addStretch(1);

        auto* grid = new QGridLayout(panel);
        grid->setContentsMargins(8, 4, 12, 6);
        grid->setHorizontalSpacing(4);
        grid->setVerticalSpacing(2);
        grid->addWidget(title, 0, 0, 1, 2);
        grid->addWidget(check, 1, 0, Qt::AlignVCenter);
        grid->addWidget(preview, 1, 1);
        grid->addItem(new QSpacerItem(12, 0, QSizePolicy::Fixed), 0, 2, 2, 1);
        grid->addLayout(linkColumn, 0, 3, 2, 1);
        grid->setColumnStretch(1, 1);
        column->addWidget(panel);

        connect(TClickFilter::On(panel), &TClickFilter::clicked, this,
                [this, panel] { Guarded([&] { ListPanelClick(panel); }); });
        connect(TClickFilter::On(title), &TClickFilter::clicked, this,
                [this, title] { Guarded([&] { ListPanelClick(title); }); });
        connect(preview, &TFocusListBox::entered, this,
                [this, preview] { Guarded([&] { ListPanelClick(preview); }); });
        connect(check, &QCheckBox::toggled, this,
                [this, check] { Guarded([&] { ListCheckBoxClick(check); }); });
        void (TForm1::*linkHandlers[])(QObject*) = {&TForm1::EditListClick, &TForm1::OpenListClick,
                                                    &TForm1::SaveListClick};
        for (int i = 1; i <= 3; ++i)
            Wire(TClickFilter::On(slot->Labels[i]), &TClickFilter::clicked, linkHandlers[i - 1],
                 slot->Labels[i]);

        Lists[n] = std::move(slot);
        PaintCard(n, NormalCardColour);
    }
    column->addStretch(1);
    // A new window's cards are all unchecked.
    CheckedCount = 0;
}

void TForm1::PaintCard(int n, const QColor& colour) {
    QPalette palette = Lists[n]->Panel->palette();
    palette.setColor(QPalette::Window, colour);
    Lists[n]->Panel->setPalette(palette);
}

void TForm1::SelectList(int n) {
    if (n == CurrentList)
        return;
    if (CurrentList != 0)
        PaintCard(CurrentList, NormalCardColour);
    PaintCard(n, CurrentCardColour);
    CurrentList = n;
}

void TForm1::RefreshList(int n) {
    TVisList& list = *Lists[n];
    const int count = list.Items.Count();
    list.Labels[0]->setText(AnsiToQString(list.Name + " - " + std::to_string(count) + " items"));
    QListWidget* preview = list.ListBox;
    preview->clear();
    for (int i = 0; i < count && i < MaxPreviewItems; ++i)
        preview->addItem(PreviewLine(list.Items[i]));
    if (count == 0)
        preview->addItem(QStringLiteral("empty"));
    else if (count > MaxPreviewItems)
        preview->addItem(QStringLiteral("..."));
    // Emptying the box keeps its scroll position: a new list would show from its middle.
    preview->scrollToTop();
}

void TForm1::SetModified(bool Value) {
    SaveProject1->setEnabled(Value);
    ToolButton3->setEnabled(Value);
}

void TForm1::CheckAllLists(bool Value) {
    CheckedCount = -1;
    for (int n = 1; n <= ListCount; ++n)
        Lists[n]->CheckBox->setChecked(Value);
    CheckedCount = Value ? ListCount : 0;
    StatusBar1->SetPanelText(0, QStringLiteral("Checked: ") + Number(CheckedCount));
}

void TForm1::FreeLists() {
    for (int n = 1; n <= ListCount; ++n) {
        if (!Lists[n])
            continue;
        // The cards outlive their slots briefly; they must not call into freed ones.
        QFrame* card = Lists[n]->Panel;
        card->disconnect(this);
        for (QObject* control : card->findChildren<QObject*>())
            control->disconnect(this);
        Lists[n].reset();
    }
}

void TForm1::CheckAll1Click(QObject*) {
    CheckAllLists(true);
}

void TForm1::UncheckAll1Click(QObject*) {
    CheckAllLists(false);
}

void TForm1::ListPanelClick(QObject* Sender) {
    SelectList(Sender->property("Tag").toInt());
}

void TForm1::ListCheckBoxClick(QObject* Sender) {
    if (CheckedCount == -1)
        return;
    CheckedCount += static_cast<QCheckBox*>(Sender)->isChecked() ? 1 : -1;
    StatusBar1->SetPanelText(0, QStringLiteral("Checked: ") + Number(CheckedCount));
}

// --- Start-up and shutdown ---

void TForm1::FormCreate(QObject*) {
    // Nothing to do about the taskbar: on Linux the window manager gives the main window
    // its entry, and the dialogs, owned by this window, get none.
    CurrentList = 0;
    CreateListPanels();
    // A broken custom-operations file is reported; the window still comes up usable.
    Guarded([this] { LoadCustomOperations(); });
    if (screenHeight_ >= LargeScreenMinHeight) {
        resize(LargeWidth, LargeHeight);
        Splitter1->setSizes({LargeColumnWidth, LargeWidth - LargeColumnWidth});
        fitFrame_ = true; // the size is the frame's, once the window manager tells it
    }
    ProjectName = "New Project";
    ProjectFileName.clear();
    ProjectComment.clear();
    setWindowTitle(QStringLiteral("Quorvane - ") + AnsiToQString(ProjectName));
    SelectList(1);
    SetModified(false);
    Guarded([this] { LoadSettings(); });
}

void TForm1::FormDestroy(QObject*) {
    // A failed write of the settings is reported and shutdown goes on.
    Guarded([this] { SaveSettings(); });
    FreeLists();
}

bool TForm1::event(QEvent* event) {
    const bool handled = QMainWindow::event(event);
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
        if (fitFrame_)
            FitFrame();
        break;
    default:
        break;
    }
    return handled;
}

void TForm1::FitFrame() {
    // The window manager reports its frame only once the window is up, some time after
    // it was shown; until then the frame seems to have no size.
    const QSize frame = frameGeometry().size() - size();
    if (!isVisible() || frame.isNull())
        return;
    fitFrame_ = false;
    // A window the user resized or maximised meanwhile keeps the size it has now.
    if (size() == QSize(LargeWidth, LargeHeight) && windowState() == Qt::WindowNoState)
        resize(QSize(LargeWidth, LargeHeight) - frame);
}

void TForm1::closeEvent(QCloseEvent* event) {
    bool CanClose = true;
    bool answered = false;
    Guarded([&] {
        FormCloseQuery(this, CanClose);
        answered = true;
    });
    // An error in the close query keeps the window open.
    if (answered && CanClose)
        event->accept();
    else
        event->ignore();
}

void TForm1::Exit1Click(QObject*) {
    close();
}
