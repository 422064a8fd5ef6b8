/*
 * Shows the help file's pages in a window with the file's contents and index beside them.
 * THelpBrowser serves every "help:" address from the open THelpFile and puts a generated page in
 * place of a missing HTML page. THelpViewer builds the toolbar, the tabbed contents and index, and
 * the browser in a splitter. Each ShowTopic reopens the file, rebuilds both lists, places the
 * window on its first showing and then moves to the topic. The browser's sourceChanged signal
 * retitles the window and selects the matching contents entry. The browser keeps a plain pointer
 * to the file that file_ owns, so that pointer is cleared before the file is replaced or
 * destroyed.
 */
#include "HelpViewer.h"

#include "AnsiText.h"
#include "Desktop.h"
#include "HelpFile.h"
#include "Placement.h"

#include <QAction>
#include <QKeySequence>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

QPointer<THelpViewer> HelpViewer;

namespace {

const QString ViewerTitle = QStringLiteral("Quorvane Help");
// Contents and index items keep the page address they open ("page.htm#anchor") under this role,
// and their text holds only the title.
constexpr int LocalRole = Qt::UserRole;

// fileOpened tells a file that opened but lacks the page from a file that could not be opened at
// all. Both names are HTML-escaped because they are placed inside markup.
QString NotFoundPage(const QString& page, const QString& fileName, bool fileOpened) {
    const QString reason =
        fileOpened ? QStringLiteral("<p>The help file <b>%1</b> has no page <b>%2</b>.</p>")
                         .arg(fileName.toHtmlEscaped(), page.toHtmlEscaped())
                   : QStringLiteral("<p>The help file <b>%1</b> is missing or damaged, so the page "
                                    "<b>%2</b> cannot be shown.</p>")
                         .arg(fileName.toHtmlEscaped(), page.toHtmlEscaped());
    return QStringLiteral("<html><head><title>Page not found</title></head><body>"
                          "<h2>Page not found</h2>%1"
                          "<p>The help file belongs in the folder of the program. Installing "
                          "Quorvane again puts it there.</p></body></html>")
        .arg(reason);
}

// The page of an address, without its anchor.
QUrl PageOf(QUrl url) {
    url.setFragment(QString());
    return url;
}

} // namespace

QVariant THelpBrowser::loadResource(int type, const QUrl& name) {
    // Only the help file's own pages, pictures and style sheets: nothing from elsewhere.
    if (name.scheme() != QLatin1StringView(THelpViewer::Scheme))
        return {};
    // "help:benefits.htm" has the path "benefits.htm", so a slash is put in front to match the
    // file's "/name" objects.
    QString path = name.path(QUrl::FullyDecoded);
    if (!path.startsWith(u'/'))
        path.prepend(u'/');
    std::optional<QByteArray> bytes;
    if (File && !path.endsWith(u'/')) // a folder is no page
        bytes = File->Read(path);
    // Only the loading of a page sets NotFound, and each page load sets it again. A missing
    // picture or style sheet returns nothing and leaves the flag as it was.
    if (type == QTextDocument::HtmlResource) {
        NotFound = !bytes;
        if (!bytes)
            return NotFoundPage(path.mid(1), FileName, File != nullptr);
    }
    if (!bytes)
        return {};
    return *bytes;
}

void THelpBrowser::doSetSource(const QUrl& name, QTextDocument::ResourceType type) {
    // A followed link stays selected, and the history would keep that selection with the
    // page: Back and Forward would then scroll to the link instead of to where the page was
    // shown. Dropped here, the page keeps its scroll position alone.
    QTextCursor cursor = textCursor();
    if (cursor.hasSelection()) {
        // Setting the cursor can scroll to make it visible, so both positions are read first and
        // put back afterwards.
        const int left = horizontalScrollBar()->value();
        const int top = verticalScrollBar()->value();
        cursor.clearSelection();
        setTextCursor(cursor);
        horizontalScrollBar()->setValue(left);
        verticalScrollBar()->setValue(top);
    }
    QTextBrowser::doSetSource(name, type);
}

THelpViewer::THelpViewer(QWidget* owner) : QMainWindow(owner, Qt::Window) {
    setObjectName(QStringLiteral("HelpViewer"));
    setWindowTitle(ViewerTitle);
    setAttribute(Qt::WA_DeleteOnClose);
    // Only the main window decides when the program ends.
    setAttribute(Qt::WA_QuitOnClose, false);

    Browser = new THelpBrowser(this);
    Browser->setObjectName(QStringLiteral("Browser"));
    // The browser opens no link itself. LinkClicked chooses between the help file and the desktop.
    Browser->setOpenLinks(false);
    Browser->setOpenExternalLinks(false);

    auto* tools = addToolBar(QStringLiteral("Navigation"));
    tools->setObjectName(QStringLiteral("Navigation"));
    tools->setMovable(false);
    tools->setFloatable(false);
    tools->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Both buttons start disabled and then follow the browser's backwardAvailable and
    // forwardAvailable signals, which are connected below.
    BackAction = tools->addAction(QIcon::fromTheme(QStringLiteral("go-previous")),
                                  QStringLiteral("Back"), Browser, &QTextBrowser::backward);
    BackAction->setShortcut(QKeySequence::Back);
    BackAction->setEnabled(false);
    ForwardAction = tools->addAction(QIcon::fromTheme(QStringLiteral("go-next")),
                                     QStringLiteral("Forward"), Browser, &QTextBrowser::forward);
    ForwardAction->setShortcut(QKeySequence::Forward);
    ForwardAction->setEnabled(false);

    Contents = new QTreeWidget;
    Contents->setObjectName(QStringLiteral("Contents"));
    Contents->setHeaderHidden(true);
    Contents->setColumnCount(1);
    IndexFilter = new QLineEdit;
    IndexFilter->setObjectName(QStringLiteral("IndexFilter"));
    IndexFilter->setPlaceholderText(QStringLiteral("Type a keyword"));
    IndexFilter->setClearButtonEnabled(true);
    Index = new QListWidget;
    Index->setObjectName(QStringLiteral("Index"));
    auto* indexPage = new QWidget;
    auto* indexLayout = new QVBoxLayout(indexPage);
    indexLayout->setContentsMargins(0, 0, 0, 0);
    indexLayout->addWidget(IndexFilter);
    indexLayout->addWidget(Index);
    Tabs = new QTabWidget;
    Tabs->setObjectName(QStringLiteral("Tabs"));
    Tabs->addTab(Contents, QStringLiteral("Contents"));
    Tabs->addTab(indexPage, QStringLiteral("Index"));

    Panes = new QSplitter(this);
    Panes->setObjectName(QStringLiteral("Panes"));
    Panes->addWidget(Tabs);
    Panes->addWidget(Browser);
    // The page takes all extra width when the window is resized. 240 and 660 are only starting
    // widths, which FitContents may widen on the first showing.
    Panes->setStretchFactor(1, 1);
    Panes->setSizes({240, 660});
    setCentralWidget(Panes);
    resize(900, 640);

    connect(Browser, &QTextBrowser::anchorClicked, this, &THelpViewer::LinkClicked);
    connect(Browser, &QTextBrowser::backwardAvailable, BackAction, &QAction::setEnabled);
    connect(Browser, &QTextBrowser::forwardAvailable, ForwardAction, &QAction::setEnabled);
    // This runs for every new page, whether reached by a link, by Back or Forward, or from a list.
    // The window title comes from the page's title, or the plain viewer title when the page has
    // none.
    connect(Browser, &QTextBrowser::sourceChanged, this, [this](const QUrl& url) {
        const QString title = Browser->documentTitle();
        setWindowTitle(title.isEmpty() ? ViewerTitle : title + QStringLiteral(" - ") + ViewerTitle);
        SelectContentsEntry(url);
    });
    // Both clicking and activating an entry open its page. An entry with an empty address opens
    // nothing because Open ignores it.
    auto openEntry = [this](QTreeWidgetItem* item) {
        if (item)
            Open(item->data(0, LocalRole).toString());
    };
    connect(Contents, &QTreeWidget::itemClicked, this, openEntry);
    connect(Contents, &QTreeWidget::itemActivated, this, openEntry);
    auto openKeyword = [this](QListWidgetItem* item) {
        if (item)
            Open(item->data(LocalRole).toString());
    };
    connect(Index, &QListWidget::itemClicked, this, openKeyword);
    connect(Index, &QListWidget::itemActivated, this, openKeyword);
    connect(IndexFilter, &QLineEdit::textChanged, this, &THelpViewer::FilterIndex);
    // FilterIndex makes the first matching keyword current, so Enter opens the first match.
    connect(IndexFilter, &QLineEdit::returnPressed, this,
            [this, openKeyword] { openKeyword(Index->currentItem()); });
}

THelpViewer::~THelpViewer() {
    // file_ is destroyed after this body but before the base class deletes the browser, so the
    // browser must not point into it meanwhile.
    Browser->File = nullptr;
}

// "tree-of-operations.htm#5" gives path "/tree-of-operations.htm" and fragment "5".
// "/benefits.htm" and "benefits.htm" give the same address. Only the first "#" splits, and decoded
// mode lets QUrl encode characters such as spaces itself.
QUrl THelpViewer::TopicUrl(const std::string& topic) {
    const QString text = QString::fromUtf8(topic.data(), static_cast<qsizetype>(topic.size()));
    const qsizetype hash = text.indexOf(u'#');
    QString page = hash < 0 ? text : text.left(hash);
    while (page.startsWith(u'/'))
        page.remove(0, 1);
    QUrl url;
    url.setScheme(QString::fromLatin1(Scheme));
    url.setPath(u'/' + page, QUrl::DecodedMode);
    if (hash >= 0)
        url.setFragment(text.mid(hash + 1), QUrl::DecodedMode);
    return url;
}

bool THelpViewer::ShowsNotFound() const {
    return Browser->NotFound;
}

void THelpViewer::ShowTopic(const std::string& helpFile, const std::string& topic) {
    // This is cleared before the assignment frees the old file, so no load can see a freed file.
    // When Open fails, file_ is null and pages show the "missing or damaged" text.
    Browser->File = nullptr;
    file_ = THelpFile::Open(helpFile);
    Browser->File = file_.get();
    Browser->FileName = PathToQString(helpFile);
    LoadContents();

    // Placing and fitting happen only when the window was hidden, so an open viewer that the user
    // moved or resized stays as it is. FitContents comes after show because the widths are set
    // only then.
    const bool opening = !isVisible();
    if (opening)
        PlaceOver(parentWidget());
    show();
    if (opening)
        FitContents();
    raise();
    activateWindow();

    const QUrl url = TopicUrl(topic);
    // Pages are compared without their anchors. A different page goes through setSource, which
    // scrolls to its anchor itself.
    if (PageOf(url) != PageOf(Browser->source())) {
        Browser->setSource(url);
        return;
    }
    // The same page, perhaps from a file that changed meanwhile: read it again.
    Browser->reload();
    // Without an anchor, the reloaded page goes back to its top.
    if (url.hasFragment())
        Browser->scrollToAnchor(url.fragment());
    else
        Browser->verticalScrollBar()->setValue(0);
}

void THelpViewer::PlaceOver(const QWidget* window) {
    // Where the user is working, not where the window system puts a new window (its top-left
    // corner, over the main window's menu): centred on the main window, inside the screen.
    const QScreen* screen = window ? window->screen() : this->screen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    // With 800x600 available, the starting 900x640 becomes at most 720x540. With 1280x720
    // available, it stays as it is.
    resize(size().boundedTo(available.size() * 0.9));
    const bool over = window && window->isVisible();
    // Not shown yet, the viewer has no frame of its own: the main window's is the best guess.
    const QSize border = over ? window->frameGeometry().size() - window->size() : QSize();
    QRect frame(QPoint(), size() + border);
    frame.moveCenter(over ? window->frameGeometry().center() : available.center());
    // move() places a top-level window by its frame, so the corner of the frame rectangle is used.
    move(KeptInside(frame, available).topLeft()); // the frame's corner
}

void THelpViewer::FitContents() {
    // Every title the contents show, up to half the window: the page needs the room more.
    const QAbstractItemView& view = *Contents; // where the tree's width hint is public
    const int titles = view.sizeHintForColumn(0);
    // The width the tab widget adds around the tree's viewport, such as frames, margins and the
    // scroll bar.
    const int around = Tabs->width() - Contents->viewport()->width();
    const QList<int> sizes = Panes->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    // With titles 300, around 20 and total 900, wanted is 320 and the sizes become {320, 580}.
    // Titles of 600 are capped at 450. The pane is only ever widened.
    const int wanted = std::min(titles + around, total / 2);
    if (wanted > sizes.value(0))
        Panes->setSizes({wanted, total - wanted});
}

void THelpViewer::LoadContents() {
    Contents->clear();
    Index->clear();
    if (!file_)
        return;
    auto sitemap = [this](const QString& path) {
        // An empty path means the file has no such list. An unreadable one gives no entries.
        const std::optional<QByteArray> bytes = path.isEmpty() ? std::nullopt : file_->Read(path);
        return bytes ? ReadSitemap(QString::fromUtf8(*bytes)) : std::vector<THelpEntry>{};
    };

    // Nested by level, without recursion; a level deeper than the last by more than one
    // hangs under the last entry.
    std::vector<QTreeWidgetItem*> parents;
    for (const THelpEntry& entry : sitemap(file_->ContentsFile())) {
        // For levels 0, 1, 3, 0: the first entry goes on top, the second under it, and the third
        // cuts the chain to two and hangs under the second. The last entry cuts the chain to none
        // and goes on top again.
        parents.resize(std::min<size_t>(parents.size(), static_cast<size_t>(entry.level)));
        auto* item =
            parents.empty() ? new QTreeWidgetItem(Contents) : new QTreeWidgetItem(parents.back());
        item->setText(0, entry.name);
        item->setData(0, LocalRole, entry.local);
        parents.push_back(item);
    }
    // The top entries are shown with their children; deeper levels stay folded.
    Contents->expandToDepth(0);

    for (const THelpEntry& entry : sitemap(file_->IndexFile())) {
        // Keywords are indented four spaces per level. FilterIndex trims the text, so indented
        // sub-keywords still match by their first word.
        auto* item = new QListWidgetItem(QString(entry.level * 4, u' ') + entry.name, Index);
        item->setData(LocalRole, entry.local);
    }
    // The filter text still in the box is applied to the new keywords.
    FilterIndex(IndexFilter->text());
}

void THelpViewer::LinkClicked(const QUrl& link) {
    // A relative link is resolved against the page shown: "b.htm#x" on "help:/dir/a.htm" becomes
    // "help:/dir/b.htm#x".
    const QUrl target = Browser->source().resolved(link);
    if (target.scheme() == QLatin1StringView(Scheme))
        Browser->setSource(target);
    else
        DesktopOpener::Open(target);
}

void THelpViewer::Open(const QString& local) {
    // toStdString gives UTF-8, which TopicUrl reads back with fromUtf8.
    if (!local.isEmpty())
        Browser->setSource(TopicUrl(local.toStdString()));
}

void THelpViewer::FilterIndex(const QString& text) {
    const QString wanted = text.trimmed();
    QListWidgetItem* first = nullptr;
    for (int i = 0; i < Index->count(); ++i) {
        QListWidgetItem* item = Index->item(i);
        const bool shown =
            wanted.isEmpty() || item->text().trimmed().startsWith(wanted, Qt::CaseInsensitive);
        item->setHidden(!shown);
        if (shown && !first)
            first = item;
    }
    // An emptied filter leaves the current keyword where it was.
    if (!wanted.isEmpty() && first)
        Index->setCurrentItem(first);
}

void THelpViewer::SelectContentsEntry(const QUrl& page) {
    const QString path = page.path(QUrl::FullyDecoded).mid(1);
    const QString withAnchor =
        page.hasFragment() ? path + u'#' + page.fragment(QUrl::FullyDecoded) : path;
    QTreeWidgetItem* match = nullptr;
    // An entry with the same page and anchor wins and ends the search. Otherwise the first entry
    // with the bare page is kept. For "a.htm#x" with entries "a.htm" then "a.htm#x", the second is
    // chosen.
    for (QTreeWidgetItemIterator it(Contents); *it; ++it) {
        const QString local = (*it)->data(0, LocalRole).toString();
        if (local == withAnchor) {
            match = *it;
            break;
        }
        if (!match && local == path)
            match = *it;
    }
    // The tree's signals are blocked while it follows the browser. Without a match, the current
    // entry is cleared.
    const QSignalBlocker blocker(Contents);
    Contents->setCurrentItem(match);
}
