// The help viewer on the help file the build made, Help > Help, the operation "Information",
// and the About box with its two links.

#include "AboutU1.h"
#include "AnsiText.h"
#include "Application.h"
#include "Desktop.h"
#include "Forms.h"
#include "Help.h"
#include "HelpFile.h"
#include "HelpViewer.h"
#include "MainForm.h"
#include "ProgramIcon.h"
#include "QtSupport.h"
#include "Settings.h"
#include "TestSupport.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTabWidget>
#include <QTextBlock>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

using testsupport::TempDir;
using testsupport::WhenModal;

namespace {

// The help file the build put beside this test program.
std::string BuiltHelp() {
    // The path is built from the program's folder, not the current folder, so changing the current
    // directory does not affect it.
    return ProgramFolder() + HelpFileName;
}

QString Page() {
    // The browser's source has the form "help:/page.htm#anchor". Its path is "/page.htm", and
    // mid(1) drops the leading slash, giving "page.htm".
    return HelpViewer->Browser->source().path().mid(1);
}

QString Text() {
    return HelpViewer->Browser->toPlainText();
}

// The top of the line that holds the anchor, in the viewer's visible area.
int AnchorTop(const QString& name) {
    // Walks every fragment of every block until one carries the named anchor, then returns the top
    // of that position's cursor rectangle in the viewport. A result from 0 to 40 means the
    // anchor's line sits at the top of the visible area. If no fragment matches, -1000 is
    // returned, so the range checks fail.
    QTextDocument* document = HelpViewer->Browser->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().anchorNames().contains(name)) {
                QTextCursor cursor(document);
                cursor.setPosition(it.fragment().position());
                return HelpViewer->Browser->cursorRect(cursor).top();
            }
    return -1000;
}

QStringList ContentsEntries() {
    QStringList entries;
    // QTreeWidgetItemIterator visits nested entries too, including those inside collapsed
    // branches.
    for (QTreeWidgetItemIterator it(HelpViewer->Contents); *it; ++it)
        entries << (*it)->text(0);
    return entries;
}

QTreeWidgetItem* ContentsEntry(const QString& text) {
    // Returns the first entry whose text matches exactly, or null if none does.
    for (QTreeWidgetItemIterator it(HelpViewer->Contents); *it; ++it)
        if ((*it)->text(0) == text)
            return *it;
    return nullptr;
}

void ClickOnText(const QString& text) {
    // Finds the first occurrence of the text and puts the cursor one character inside it, so that
    // the click lands on the link and not on its left edge. The view is scrolled to show it, then
    // the centre of the cursor rectangle is clicked.
    QTextCursor found = HelpViewer->Browser->document()->find(text);
    QVERIFY2(!found.isNull(), qPrintable(text));
    found.setPosition(found.selectionStart() + 1);
    HelpViewer->Browser->setTextCursor(found);
    HelpViewer->Browser->ensureCursorVisible();
    const QPoint at = HelpViewer->Browser->cursorRect(found).center();
    QTest::mouseClick(HelpViewer->Browser->viewport(), Qt::LeftButton, {}, at);
}

uint64_t LittleEndian(const std::string& bytes, size_t at, int width) {
    // Reads width bytes starting at at, highest address first, so that the first byte ends up
    // least significant. For example, bytes 01 02 with width 2 give 0x0201, which is 513. bytes.at
    // throws if the field runs past the end of the string.
    uint64_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes.at(at + i));
    return value;
}

void SetLittleEndian(std::string& bytes, size_t at, int width, uint64_t value) {
    // Writes value low byte first across width bytes, shifting by 8 after each one; bits above
    // width × 8 are dropped.
    for (int i = 0; i < width; ++i, value >>= 8)
        bytes.at(at + i) = static_cast<char>(value & 0xFF);
}

// These are names of objects in the help file's directory. ResetTableEntries and DirectoryPage are
// keys that HelpFileParts adds itself; they are not names found in the file.
const std::string ControlData = "::DataSpace/Storage/MSCompressed/ControlData";
const std::string ResetTable = "::DataSpace/Storage/MSCompressed/Transform/"
                               "{7FC28940-9D31-11D0-9B27-00A0C91E9C7C}/InstanceData/ResetTable";
const std::string ResetTableEntries = ResetTable + " entries";
const std::string DirectoryPage = "directory page 0";
// A value in a damaged file: the file's own length, so it points just past its end.
constexpr qulonglong PastTheEnd = ~0ull;

// Where the parts of a compiled help file lie, found through its own headers: the "ITSF"
// header leads to the directory ("ITSP" header, then "PMGL" pages), and the directory to
// each object of the uncompressed section. Offsets are from the start of the file.
std::map<std::string, size_t> HelpFileParts(const std::string& chm) {
    // Returns an empty map if the data does not start with "ITSF", or if no "ITSP" lies at the
    // directory offset read at 0x48.
    std::map<std::string, size_t> parts;
    if (chm.compare(0, 4, "ITSF") != 0)
        return parts;
    const size_t directory = LittleEndian(chm, 0x48, 8);
    // A 4-byte value at offset 4 picks how the start of section 0 is found. At 3 or more, it is
    // read directly at 0x58. Below 3, it is the directory's offset plus the value at 0x50.
    const size_t section0 = LittleEndian(chm, 4, 4) >= 3 ? LittleEndian(chm, 0x58, 8)
                                                         : directory + LittleEndian(chm, 0x50, 8);
    if (chm.compare(directory, 4, "ITSP") != 0)
        return parts;
    // The first page lies at the directory's offset plus the 4-byte value at directory + 0x08. The
    // page size and page count are read at 0x10 and 0x2C.
    const size_t pages = directory + LittleEndian(chm, directory + 0x08, 4);
    const size_t pageSize = LittleEndian(chm, directory + 0x10, 4);
    const size_t pageCount = LittleEndian(chm, directory + 0x2C, 4);
    for (size_t n = 0; n < pageCount; ++n) {
        const size_t page = pages + n * pageSize;
        // Pages that do not start with "PMGL" are skipped; the others are recorded as "directory
        // page n".
        if (chm.compare(page, 4, "PMGL") != 0)
            continue;
        parts.emplace("directory page " + std::to_string(n), page);
        size_t at = page + 0x14;
        // Entries start 0x14 bytes into the page. They stop short of the page's end by the 4-byte
        // amount stored at page + 0x04.
        const size_t end = page + pageSize - LittleEndian(chm, page + 0x04, 4);
        // Reads one number stored in 7-bit groups, most significant group first; a set high bit
        // means another byte follows. For example, 0x81 0x05 gives (1 << 7) | 5 = 133.
        auto number = [&] {
            uint64_t value = 0;
            unsigned char byte = 0;
            do {
                byte = static_cast<unsigned char>(chm.at(at++));
                value = value << 7 | (byte & 0x7F);
            } while (byte & 0x80);
            return value;
        };
        // Each entry is a name length, the name, a section, an offset and a length. Only section-0
        // entries are kept, at section0 plus their offset. emplace keeps the first entry when a
        // name repeats.
        while (at < end) {
            const size_t length = number();
            const std::string name = chm.substr(at, length);
            at += length;
            const uint64_t section = number();
            const uint64_t offset = number();
            number(); // length
            if (section == 0)
                parts.emplace(name, section0 + offset);
        }
    }
    // The entries of the reset table lie at the table's start plus the 4-byte value at its offset
    // 0x0C. The count check comes first so that parts[] cannot insert a zero.
    if (parts.count(ResetTable))
        parts.emplace(ResetTableEntries,
                      parts[ResetTable] + LittleEndian(chm, parts[ResetTable] + 0x0C, 4));
    return parts;
}

} // namespace

// Tests the help viewer on the help file the build produced, the Information operation and the
// About box. Each test starts from a new form and ends by deleting the viewer it opened.
class TestHelp : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TForm1> form;

private slots:
    void init() {
        form.reset(CreateForms(800));
        // Clears any desktop opens captured by an earlier test, so that the checks below start
        // from an empty record.
        DesktopOpener::takeCaptured();
    }
    void cleanup() {
        // The viewer is deleted before the form, so the next test opens a new viewer. Deleting a
        // null pointer does nothing.
        delete HelpViewer;
        form.reset();
    }

    void theBuildPutsTheHelpFileBesideTheProgram() {
        // The file must exist and open. It must name its contents and index sitemaps, which the
        // viewer fills its two tabs from.
        QVERIFY2(QFile::exists(PathToQString(BuiltHelp())), BuiltHelp().c_str());
        const std::unique_ptr<THelpFile> file = THelpFile::Open(BuiltHelp());
        QVERIFY(file);
        QCOMPARE(file->ContentsFile(), QStringLiteral("/Quorv.hhc"));
        QCOMPARE(file->IndexFile(), QStringLiteral("/Quorv.hhk"));
    }

    void helpMenuOpensBenefitsWhateverTheCurrentFolder() {
        TempDir elsewhere;
        const QString home = QDir::currentPath();
        // The current folder is moved to an empty temporary folder before Help is triggered, and
        // restored right after. A relative lookup of the help file would then fail, and the checks
        // would see the not-found page.
        QVERIFY(QDir::setCurrent(QString::fromStdString(elsewhere.path())));
        form->Help2->trigger();
        QDir::setCurrent(home);
        QVERIFY(HelpViewer);
        QVERIFY(HelpViewer->isVisible());
        QVERIFY(!HelpViewer->ShowsNotFound());
        QCOMPARE(Page(), QStringLiteral("benefits.htm"));
        QCOMPARE(HelpViewer->Browser->documentTitle(), QStringLiteral("What Quorvane is for"));
        QVERIFY(Text().contains(QStringLiteral("Quorvane keeps plain-text lists")));
        QCOMPARE(HelpViewer->windowTitle(), QStringLiteral("What Quorvane is for - Quorvane Help"));
        // Not modal: the main window goes on taking input.
        QVERIFY(!HelpViewer->isModal());
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(!HelpViewer->testAttribute(Qt::WA_QuitOnClose));
    }

    // The viewer opens over the main window, centred on it and inside the screen, not at the
    // screen's corner; once open, it stays where the user puts it.
    void viewerOpensCentredOnTheMainWindow_data() {
        // Each row offsets the main window's centre from the centre of the available screen area.
        QTest::addColumn<QPoint>("mainAt"); // the main window's centre, from the screen's
        QTest::newRow("main window in the middle") << QPoint(0, 0);
        QTest::newRow("main window near the right edge") << QPoint(250, 0);
    }
    // The 480 by 360 main window is moved so that its centre is the screen's centre plus mainAt.
    // In the centred row, the viewer's centre must be within 4 pixels (Manhattan) of the main
    // window's centre. In the right-edge row, the viewer has to be pushed back inside the screen,
    // so only its side of the screen's centre is checked. A second Help must not move a viewer
    // that is already open.
    void viewerOpensCentredOnTheMainWindow() {
        QFETCH(QPoint, mainAt);
        const QRect screen = form->screen()->availableGeometry();
        form->resize(480, 360);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QRect placed(QPoint(), form->frameGeometry().size());
        placed.moveCenter(screen.center() + mainAt);
        form->move(placed.topLeft());
        form->Help2->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(HelpViewer));
        const QRect viewer = HelpViewer->frameGeometry();
        QVERIFY2(screen.contains(viewer), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                         .arg(viewer.x())
                                                         .arg(viewer.y())
                                                         .arg(viewer.width())
                                                         .arg(viewer.height())));
        if (mainAt.isNull())
            QVERIFY((viewer.center() - form->frameGeometry().center()).manhattanLength() <= 4);
        else
            QVERIFY(viewer.center().x() > screen.center().x());
        HelpViewer->move(screen.topLeft() + QPoint(5, 5)); // put aside by the user
        form->Help2->trigger();
        QCOMPARE(HelpViewer->pos(), screen.topLeft() + QPoint(5, 5));
    }

    // A viewer that cannot shrink to a small screen opens at the screen's corner, where its
    // title bar can be reached, not beyond the screen's edge.
    void aViewerLargerThanTheScreenOpensAtItsCorner() {
        // A viewer is made beforehand with a minimum size 100 pixels larger than the screen each
        // way. Help reuses it, so it cannot fit, and its frame's top-left must land on the
        // screen's top-left.
        const QRect screen = form->screen()->availableGeometry();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        HelpViewer = new THelpViewer(form.get());
        HelpViewer->setMinimumSize(screen.size() + QSize(100, 100));
        form->Help2->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(HelpViewer));
        QCOMPARE(HelpViewer->frameGeometry().topLeft(), screen.topLeft());
    }

    void informationOpensTheCustomOperationsAtTheirAnchor() {
        // Small enough that the page runs on well below the anchor.
        ShowHelpTopic("benefits.htm");
        // Another page is shown first, so that the operation has to change both page and anchor.
        // QTRY_VERIFY waits, because the scroll to the anchor can come after the layout. The
        // anchor's line must end up within the top 40 pixels.
        HelpViewer->resize(640, 400);
        form->RunOperation("Custom development\\Information");
        QVERIFY(!HelpViewer->ShowsNotFound());
        QCOMPARE(Page(), QStringLiteral("tree-of-operations.htm"));
        QCOMPARE(HelpViewer->Browser->source().fragment(), QStringLiteral("5"));
        QTRY_VERIFY(HelpViewer->Browser->verticalScrollBar()->value() > 0);
        const int top = AnchorTop("5");
        QVERIFY2(top >= 0 && top < 40, qPrintable(QString::number(top)));
        QVERIFY(Text().contains(QStringLiteral("customop.dat")));
        // The Information operation reads only: the project stays unmodified.
        QVERIFY(!form->SaveProject1->isEnabled());
    }

    // The contents have 7 top-level entries. The nine titles checked include nested ones, which is
    // why ContentsEntries walks the whole tree. A mouse click on an entry opens its page and
    // selects the entry. Activating the Custom development entry opens its anchor, #5 of the
    // tree-of-operations page.
    void theContentsListEveryPageAndOpenThem() {
        ShowHelpTopic("benefits.htm");
        QCOMPARE(HelpViewer->Contents->topLevelItemCount(), 7);
        const QStringList entries = ContentsEntries();
        for (const char* entry :
             {"What Quorvane is for", "The main window", "List cards", "The tree of operations",
              "Creation", "Custom development and customop.dat", "List files and their encodings",
              "Projects", "Settings"})
            QVERIFY2(entries.contains(QString::fromLatin1(entry)), entry);
        QCOMPARE(HelpViewer->Contents->currentItem(), ContentsEntry("What Quorvane is for"));

        QTreeWidgetItem* projects = ContentsEntry("Projects");
        HelpViewer->Contents->scrollToItem(projects);
        QTest::mouseClick(HelpViewer->Contents->viewport(), Qt::LeftButton, {},
                          HelpViewer->Contents->visualItemRect(projects).center());
        QCOMPARE(Page(), QStringLiteral("projects.htm"));
        QCOMPARE(HelpViewer->Contents->currentItem(), projects);

        emit HelpViewer->Contents->itemActivated(
            ContentsEntry("Custom development and customop.dat"), 0);
        QCOMPARE(HelpViewer->Browser->source().toString(),
                 QStringLiteral("help:/tree-of-operations.htm#5"));
    }

    // The contents open wide enough for every title they show, none of them cut short.
    void theContentsOpenWideEnoughForTheirTitles() {
        // This goes through the Help menu and waits for exposure, so the widths measured are those
        // of the window as it first opens.
        form->Help2->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(HelpViewer));
        QTreeWidget* contents = HelpViewer->Contents;
        // Each title needs its text width plus a focus-frame margin on both sides. Rows inside
        // closed branches have empty rectangles and are skipped. Each shown row must fit both
        // within its own rectangle and within the viewport.
        const int margin = contents->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1;
        const int room = contents->viewport()->width();
        QStringList shown;
        for (QTreeWidgetItemIterator it(contents); *it; ++it) {
            const QRect row = contents->visualItemRect(*it);
            if (row.isEmpty())
                continue; // inside a closed branch
            shown << (*it)->text(0);
            const int needed =
                contents->fontMetrics().horizontalAdvance((*it)->text(0)) + 2 * margin;
            QVERIFY2(row.left() + needed <= std::min(row.right() + 1, room),
                     qPrintable(QStringLiteral("%1: %2 + %3 in %4")
                                    .arg((*it)->text(0))
                                    .arg(row.left())
                                    .arg(needed)
                                    .arg(room)));
        }
        QVERIFY(shown.contains(QStringLiteral("Custom development and customop.dat")));
    }

    void theIndexFindsAKeyword() {
        // The index must have more than 20 keywords. Typing "custom" in the filter selects
        // "customop.dat" as the current item, and Return opens that keyword's page at anchor #5.
        // Entries that do not match are hidden, and only two remain shown.
        ShowHelpTopic("benefits.htm");
        QVERIFY(HelpViewer->Index->count() > 20);
        HelpViewer->Tabs->setCurrentIndex(1);
        QTest::keyClicks(HelpViewer->IndexFilter, "custom");
        QCOMPARE(HelpViewer->Index->currentItem()->text(), QStringLiteral("customop.dat"));
        QTest::keyClick(HelpViewer->IndexFilter, Qt::Key_Return);
        QCOMPARE(HelpViewer->Browser->source().toString(),
                 QStringLiteral("help:/tree-of-operations.htm#5"));
        int shown = 0;
        for (int i = 0; i < HelpViewer->Index->count(); ++i)
            shown += HelpViewer->Index->item(i)->isHidden() ? 0 : 1;
        QCOMPARE(shown, 2); // customop.dat, Custom development
    }

    void linksAreFollowedAndBackAndForwardRetraceThem() {
        // Back is disabled until a link is followed. Two clicks build a history of three pages,
        // Back retraces them, and Forward then becomes enabled. Links inside the help must never
        // reach the desktop opener.
        ShowHelpTopic("benefits.htm");
        QVERIFY(!HelpViewer->BackAction->isEnabled());
        ClickOnText(QStringLiteral("List cards"));
        QCOMPARE(Page(), QStringLiteral("list-cards.htm"));
        QVERIFY(HelpViewer->BackAction->isEnabled());
        ClickOnText(QStringLiteral("Projects"));
        QCOMPARE(Page(), QStringLiteral("projects.htm"));
        HelpViewer->BackAction->trigger();
        QCOMPARE(Page(), QStringLiteral("list-cards.htm"));
        HelpViewer->BackAction->trigger();
        QCOMPARE(Page(), QStringLiteral("benefits.htm"));
        QVERIFY(HelpViewer->ForwardAction->isEnabled());
        HelpViewer->ForwardAction->trigger();
        QCOMPARE(Page(), QStringLiteral("list-cards.htm"));
        QVERIFY(DesktopOpener::takeCaptured().isEmpty());
    }

    void anAnchorOnTheSamePageScrollsToIt() {
        // The viewer is made small so that the anchor lies below the first screen and the scroll
        // bar starts at 0. Clicking a link to an anchor on the same page sets fragment #4 and
        // brings that anchor's line to the top.
        ShowHelpTopic("tree-of-operations.htm");
        HelpViewer->resize(640, 400);
        QCOMPARE(HelpViewer->Browser->verticalScrollBar()->value(), 0);
        ClickOnText(QStringLiteral("Operations with 2 lists:"));
        QCOMPARE(HelpViewer->Browser->source().toString(),
                 QStringLiteral("help:/tree-of-operations.htm#4"));
        const int top = AnchorTop("4");
        QVERIFY2(top >= 0 && top < 40, qPrintable(QString::number(top)));
    }

    // Back and Forward show a page as it was left or reached: Forward after an anchor's link
    // comes back to the anchor, not to the link that led there.
    void backAndForwardComeBackToAnAnchorOnTheSamePage() {
        // The clicks go through the "Navigation" tool bar's buttons and the contents tree, not the
        // actions' triggers. Back returns to the page as it was left: no fragment and scrolled to
        // the top. Forward comes back to anchor #3, scrolled so that its line sits at the top.
        form->Help2->trigger();
        HelpViewer->resize(640, 400);
        QVERIFY(QTest::qWaitForWindowExposed(HelpViewer));
        QTreeWidgetItem* tree = ContentsEntry("The tree of operations");
        QTest::mouseClick(HelpViewer->Contents->viewport(), Qt::LeftButton, {},
                          HelpViewer->Contents->visualItemRect(tree).center());
        QCOMPARE(Page(), QStringLiteral("tree-of-operations.htm"));
        ClickOnText(QStringLiteral("Operations with 1 list"));
        QCOMPARE(HelpViewer->Browser->source().fragment(), QStringLiteral("3"));
        auto* tools = HelpViewer->findChild<QToolBar*>(QStringLiteral("Navigation"));
        QTest::mouseClick(tools->widgetForAction(HelpViewer->BackAction), Qt::LeftButton);
        QCOMPARE(HelpViewer->Browser->source().fragment(), QString());
        QCOMPARE(HelpViewer->Browser->verticalScrollBar()->value(), 0);
        QTest::mouseClick(tools->widgetForAction(HelpViewer->ForwardAction), Qt::LeftButton);
        QCOMPARE(HelpViewer->Browser->source().fragment(), QStringLiteral("3"));
        const int top = AnchorTop("3");
        QVERIFY2(top >= 0 && top < 40, qPrintable(QString::number(top)));
    }

    void outsideLinksGoToTheDesktopsOpener() {
        // captureNextOpen records the next desktop open instead of performing it. Emitting
        // anchorClicked directly, for a web link and a mail link in turn, must hand exactly that
        // URL to the opener while the page shown stays the same.
        ShowHelpTopic("benefits.htm");
        for (const char* address : {"https://www.example.com/quorvane", "mailto:a@example.com"}) {
            DesktopOpener::captureNextOpen();
            emit HelpViewer->Browser->anchorClicked(QUrl(QString::fromLatin1(address)));
            QCOMPARE(DesktopOpener::takeCaptured(),
                     QList<QUrl>{QUrl(QString::fromLatin1(address))});
            QCOMPARE(Page(), QStringLiteral("benefits.htm"));
        }
    }

    // Pictures are looked up as help: resources, so they must come from inside the help file. The
    // first block is the page's heading, and its colour is compared with the one help.css gives
    // headings.
    void picturesAndTheStyleSheetComeFromTheHelpFile() {
        ShowHelpTopic("main-window.htm");
        QTextDocument* document = HelpViewer->Browser->document();
        for (const char* picture : {"tool-new.png", "tool-delete.png"}) {
            const QVariant image =
                document->resource(QTextDocument::ImageResource,
                                   QUrl(QStringLiteral("help:/") + QString::fromLatin1(picture)));
            QVERIFY2(image.isValid(), picture);
        }
        // The headings take their colour from help.css.
        const QTextBlock heading = document->begin();
        QCOMPARE(heading.text().trimmed(), QStringLiteral("The main window"));
        QCOMPARE(heading.charFormat().foreground().color(), QColor(0x1d, 0x4f, 0x8f));
    }

    // Every href and src in every .htm page is resolved against the page's own help: URL. The
    // target must stay in the help scheme and be readable from the file. If the link has a
    // fragment, the target page must contain an <a name="..."> with that name. More than 30 links
    // must be found, so that an empty scan cannot pass. Each sitemap entry's page, taken without
    // its #fragment and with a leading "/", must exist.
    void everyLinkOfTheHelpLeadsToAPageAndAnchorInIt() {
        const std::unique_ptr<THelpFile> file = THelpFile::Open(BuiltHelp());
        QVERIFY(file);
        const QRegularExpression reference(QStringLiteral(R"re((?:href|src)="([^"]*)")re"));
        const QRegularExpression anchor(QStringLiteral(R"re(<a name="([^"]*)")re"));
        int links = 0;
        for (const QString& path : file->Files()) {
            if (!path.endsWith(QStringLiteral(".htm")))
                continue;
            const QString page = QString::fromUtf8(*file->Read(path));
            for (auto it = reference.globalMatch(page); it.hasNext();) {
                const QUrl target =
                    QUrl(QStringLiteral("help:") + path).resolved(QUrl(it.next().captured(1)));
                QCOMPARE(target.scheme(), QStringLiteral("help"));
                const std::optional<QByteArray> bytes = file->Read(target.path());
                QVERIFY2(bytes, qPrintable(path + " -> " + target.toString()));
                if (target.hasFragment()) {
                    QStringList names;
                    for (auto a = anchor.globalMatch(QString::fromUtf8(*bytes)); a.hasNext();)
                        names << a.next().captured(1);
                    QVERIFY2(names.contains(target.fragment()),
                             qPrintable(path + " -> " + target.toString()));
                }
                ++links;
            }
        }
        QVERIFY(links > 30);
        for (const QString& sitemap : {file->ContentsFile(), file->IndexFile()})
            for (const THelpEntry& entry : ReadSitemap(QString::fromUtf8(*file->Read(sitemap))))
                QVERIFY2(file->Read(QStringLiteral("/") + entry.local.section(u'#', 0, 0)),
                         qPrintable(entry.local));
    }

    void aMissingOrDamagedHelpFileOrTopicShowsTheNotFoundPage_data() {
        // Each row names a kind of help file and a topic. "built" means the real file, "folder" a
        // directory in place of the file, and "text" an HTML file that is not compiled.
        QTest::addColumn<QString>("file"); // "built", "missing", "folder", "empty", "half"
        QTest::addColumn<QString>("topic");
        QTest::newRow("topic not in the file") << "built"
                                               << "nowhere.htm";
        QTest::newRow("empty topic") << "built"
                                     << "";
        QTest::newRow("missing file") << "missing"
                                      << "benefits.htm";
        QTest::newRow("a folder") << "folder"
                                  << "benefits.htm";
        QTest::newRow("empty file") << "empty"
                                    << "benefits.htm";
        QTest::newRow("not a help file") << "text"
                                         << "benefits.htm";
    }
    // For each file kind the test builds a path in a temporary folder or takes the built file. The
    // not-found page must begin "Page not found" and name the path that failed.
    void aMissingOrDamagedHelpFileOrTopicShowsTheNotFoundPage() {
        QFETCH(QString, file);
        QFETCH(QString, topic);
        TempDir dir;
        std::string path = BuiltHelp();
        if (file == "missing")
            path = dir.file("Quorv.chm");
        if (file == "folder")
            path = dir.path();
        if (file == "empty" || file == "text") {
            path = dir.file("Quorv.chm");
            testsupport::writeFile(path, file == "text" ? "<html>not compiled</html>" : "");
        }
        // A real page is shown first, so the check fails if the viewer just keeps the earlier
        // page.
        ShowHelpTopic("benefits.htm"); // a page shown before must not stay
        ShowHelpTopic(path, topic.toStdString());
        QVERIFY(HelpViewer->isVisible());
        QVERIFY(HelpViewer->ShowsNotFound());
        QVERIFY(Text().startsWith(QStringLiteral("Page not found")));
        QVERIFY(Text().contains(PathToQString(path)));
    }

    void aHelpFileCutShortShowsTheNotFoundPage() {
        // Cut short, the help file would read its missing parts back as zeros.
        const std::string whole = testsupport::readFile(BuiltHelp());
        // The file is cut to its length minus one, to half its length plus 7, and to each multiple
        // of a seventeenth of it from 0. Every cut must show the not-found page with empty
        // contents. Loading the whole file at the end shows that the same viewer recovers, with
        // all 7 contents entries.
        TempDir dir;
        const std::string path = dir.file("Quorv.chm");
        std::vector<size_t> lengths = {whole.size() - 1, whole.size() / 2 + 7};
        for (size_t length = 0; length < whole.size(); length += whole.size() / 17)
            lengths.push_back(length);
        for (size_t length : lengths) {
            testsupport::writeFile(path, whole.substr(0, length));
            ShowHelpTopic(path, "tree-of-operations.htm#5");
            QVERIFY2(HelpViewer->ShowsNotFound(), qPrintable(QString::number(length)));
            QCOMPARE(HelpViewer->Contents->topLevelItemCount(), 0);
        }
        ShowHelpTopic(BuiltHelp(), "tree-of-operations.htm#5");
        QVERIFY(!HelpViewer->ShowsNotFound());
        QCOMPARE(HelpViewer->Contents->topLevelItemCount(), 7);
    }

    void aDamagedHelpFileIsReadRightOrShowsTheNotFoundPage_data() {
        // Each row names a part found by HelpFileParts, a field's offset in it, the field's width
        // in bytes, the value written there, and whether the file must still read.
        QTest::addColumn<QString>("part");
        QTest::addColumn<int>("field"); // its offset in the part
        QTest::addColumn<int>("width");
        QTest::addColumn<qulonglong>("value");
        QTest::addColumn<bool>("readable");
        const auto control = QString::fromStdString(ControlData);
        const auto resets = QString::fromStdString(ResetTable);
        const auto resetEntries = QString::fromStdString(ResetTableEntries);
        const auto directory = QString::fromStdString(DirectoryPage);
        // Control data that no LZX stream has (a careless reader writes through a null
        // pointer or divides by zero); the windows per reset are not needed to decompress.
        QTest::newRow("LZX version 3") << control << 0x08 << 4 << 3ull << false;
        QTest::newRow("LZX version 1") << control << 0x08 << 4 << 1ull << false;
        QTest::newRow("LZX window size 0") << control << 0x10 << 4 << 0ull << false;
        QTest::newRow("LZX reset interval 0") << control << 0x0C << 4 << 0ull << false;
        // The number of windows per reset is not needed to decompress, so the file must still
        // read.
        QTest::newRow("LZX 0 windows per reset") << control << 0x14 << 4 << 0ull << true;
        // A block past the end cannot be read (a careless reader reads past its buffer, or
        // asks for gigabytes at once); the lengths are not needed, the span gives the length.
        QTest::newRow("first block beyond the file")
            << resetEntries << 0 << 8 << PastTheEnd << false;
        // The span between reset entries gives the block lengths, so damaging the stored lengths
        // must leave the file readable.
        QTest::newRow("compressed length beyond the file")
            << resets << 0x18 << 8 << PastTheEnd << true;
        // The pages are read in order and their links are not followed, so a page that names
        // itself as next must still be readable.
        QTest::newRow("block length 4 GiB") << resets << 0x20 << 8 << 0xFFFFFFFFull << true;
        // The directory's pages are read in order, not by their links (a careless reader
        // lists the files for ever, growing without bound).
        QTest::newRow("next page is itself") << directory << 0x10 << 4 << 0ull << true;
    }
    // One field is overwritten in a copy of the built file; PastTheEnd is replaced by the file's
    // length. damaged != built makes sure that the write changed something, so no row passes by
    // leaving the file intact. An unreadable file must show the not-found page with empty
    // contents. A readable one must list the same objects as the built file, each with identical
    // bytes.
    void aDamagedHelpFileIsReadRightOrShowsTheNotFoundPage() {
        QFETCH(QString, part);
        QFETCH(int, field);
        QFETCH(int, width);
        QFETCH(qulonglong, value);
        QFETCH(bool, readable);
        const std::string built = testsupport::readFile(BuiltHelp());
        std::map<std::string, size_t> parts = HelpFileParts(built);
        QVERIFY2(parts.count(part.toStdString()), qPrintable(part));
        std::string damaged = built;
        SetLittleEndian(damaged, parts[part.toStdString()] + static_cast<size_t>(field), width,
                        value == PastTheEnd ? built.size() : value);
        QVERIFY(damaged != built);
        TempDir dir;
        const std::string path = dir.file("Quorv.chm");
        testsupport::writeFile(path, damaged);

        ShowHelpTopic(path, "tree-of-operations.htm#5");
        QVERIFY(HelpViewer->isVisible());
        if (!readable) {
            QVERIFY(HelpViewer->ShowsNotFound());
            QVERIFY(Text().startsWith(QStringLiteral("Page not found")));
            QVERIFY(Text().contains(PathToQString(path)));
            QCOMPARE(HelpViewer->Contents->topLevelItemCount(), 0);
            return;
        }
        QVERIFY(!HelpViewer->ShowsNotFound());
        QCOMPARE(Page(), QStringLiteral("tree-of-operations.htm"));
        QCOMPARE(HelpViewer->Contents->topLevelItemCount(), 7);
        // Every object reads back as built: nothing half-read passes for a page.
        const std::unique_ptr<THelpFile> original = THelpFile::Open(BuiltHelp());
        const std::unique_ptr<THelpFile> file = THelpFile::Open(path);
        QVERIFY(original && file);
        QCOMPARE(file->Files(), original->Files());
        for (const QString& name : original->Files())
            QVERIFY2(file->Read(name) == original->Read(name), qPrintable(name));
    }

    void theViewerClosesAndOpensAgain() {
        ShowHelpTopic("benefits.htm");
        // A QPointer becomes null when the viewer is deleted. Showing a second topic must reuse
        // the same viewer. After close, QTRY_VERIFY waits for the deletion, and the next topic
        // opens a new viewer.
        QPointer<THelpViewer> first = HelpViewer;
        ShowHelpTopic("projects.htm");
        QCOMPARE(HelpViewer, first); // one viewer
        HelpViewer->close();
        QTRY_VERIFY(!first); // closing deletes it
        ShowHelpTopic("projects.htm");
        QVERIFY(HelpViewer);
        QCOMPARE(Page(), QStringLiteral("projects.htm"));
    }

    // The viewer holds the help file open while it shows it; a program started meanwhile,
    // such as the browser of a link, does not get it.
    void programsStartedMeanwhileDoNotInheritTheHelpFile() {
        // The test scans /proc/self/fd for a descriptor that resolves to the canonical path of the
        // help file, which shows that the viewer holds it open. read_symlink with an error_code
        // does not throw for a descriptor that has already gone.
        form->Help2->trigger();
        QVERIFY(HelpViewer);
        QVERIFY(!HelpViewer->ShowsNotFound());
        const std::string help = std::filesystem::canonical(BuiltHelp()).string();
        bool heldHere = false;
        for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
            std::error_code gone; // the iterator's own descriptor is closed meanwhile
            heldHere |= std::filesystem::read_symlink(fd.path(), gone).string() == help;
        }
        QVERIFY(heldHere);
        // The child lists its own descriptors. "/proc/" in the output shows that the listing ran,
        // and the help file's absence shows that the descriptor was not passed on to the child.
        QProcess child;
        child.start(QStringLiteral("ls"), {QStringLiteral("-l"), QStringLiteral("/proc/self/fd")});
        QVERIFY(child.waitForFinished());
        const QString held = QString::fromLocal8Bit(child.readAllStandardOutput());
        QVERIFY(held.contains(QStringLiteral("/proc/")));
        QVERIFY2(!held.contains(QString::fromStdString(help)), qPrintable(held));
    }

    void theViewerNeverKeepsTheProgramRunning() {
        // With the main window shown and the viewer open, closing the main window must end the
        // program, as the helper reports.
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        form->Help2->trigger();
        QVERIFY(HelpViewer->isVisible());
        QVERIFY(testsupport::ClosingEndsTheProgram(form.get()));
    }

    // --- About ---

    void aboutShowsTheProductItsVersionAndItsLinks() {
        // The About form already exists after init(). It has a fixed size because its minimum
        // equals its maximum, and its parent is the main window. The main window uses the system's
        // general font.
        QCOMPARE(AboutForm->windowTitle(), QStringLiteral("About"));
        QCOMPARE(AboutForm->size(), QSize(292, 213));
        QCOMPARE(AboutForm->minimumSize(), AboutForm->maximumSize());
        QCOMPARE(AboutForm->parentWidget(), form.get());
        // The one window that keeps its design font.
        QCOMPARE(AboutForm->font().family(), QStringLiteral("Tahoma"));
        QCOMPARE(AboutForm->font().pointSize(), 8);
        QCOMPARE(form->font(), QFontDatabase::systemFont(QFontDatabase::GeneralFont));

        QList<QUrl> opened;
        QString site, mail;
        bool stayedOpen = false;
        // Inside the modal dialog, the links are blue, underlined and show a pointing-hand cursor.
        // Each click records one URL and leaves the dialog open. The site label shows no scheme,
        // yet it opens with https, and the mail label opens with mailto.
        auto d = WhenModal<TAboutForm>([&](TAboutForm& f) {
            QCOMPARE(f.Label1->text(), QStringLiteral("Quorvane"));
            QCOMPARE(f.Label1->font().family(), QStringLiteral("Tahoma"));
            QCOMPARE(f.Label1->font().pointSize(), 12);
            QVERIFY(f.Label1->font().bold());
            QCOMPARE(f.Label1->pos(), QPoint(94, 16));
            QCOMPARE(f.Label2->text(), QStringLiteral("Version 1.0 beta 4 (free)"));
            QCOMPARE(f.Label2->pos(), QPoint(94, 40));
            QCOMPARE(f.Image1->geometry(), QRect(24, 16, 64, 64));
            QCOMPARE(f.Image1->pixmap().size(), QSize(32, 32));
            QCOMPARE(f.Image1->pixmap().toImage(), PaintProgramIcon(32).toImage());
            for (QLabel* link : {f.Label4, f.Label5}) {
                QVERIFY(link->font().underline());
                QCOMPARE(link->palette().color(QPalette::WindowText), QColor(0, 0, 255));
                QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
            }
            QCOMPARE(f.Label4->pos(), QPoint(94, 96));
            QCOMPARE(f.Label5->pos(), QPoint(94, 120));
            site = f.Label4->text();
            mail = f.Label5->text();
            QCOMPARE(f.Button1->text(), QStringLiteral("OK"));
            QVERIFY(f.Button1->isDefault());
            QCOMPARE(f.Button1->geometry(), QRect(104, 176, 75, 25));
            for (QLabel* link : {f.Label4, f.Label5}) {
                DesktopOpener::captureNextOpen();
                QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
                opened += DesktopOpener::takeCaptured();
            }
            stayedOpen = f.isVisible();
            f.Button1->click();
        });
        form->About1->trigger();
        QVERIFY(d->Ran());
        QVERIFY(stayedOpen);
        QCOMPARE(site, QStringLiteral("www.example.com/quorvane"));
        QCOMPARE(mail, QStringLiteral("quorvane@example.com"));
        QCOMPARE(opened, (QList<QUrl>{QUrl(QStringLiteral("https://www.example.com/quorvane")),
                                      QUrl(QStringLiteral("mailto:quorvane@example.com"))}));
    }

    void aboutTakesItsAddressesFromTheSettings() {
        {
            // The settings object lives only in this block, so it is gone before About reads the
            // addresses. The site is stored with an upper-case scheme, which the label drops and
            // the opened URL has in lower case.
            const auto settings = OpenSettings();
            settings->setValue("About/Site", "HTTPS://lists.example.org/");
            settings->setValue("About/Mail", "team@example.org");
        }
        QList<QUrl> opened;
        // The box is shown twice and each showing must open both links once, so the record is the
        // two URLs twice over. Removing the About group at the end keeps these addresses out of
        // later tests.
        for (int showing = 0; showing < 2; ++showing) { // no state from one showing to the next
            auto d = WhenModal<TAboutForm>([&](TAboutForm& f) {
                QCOMPARE(f.Label4->text(), QStringLiteral("lists.example.org/"));
                QCOMPARE(f.Label5->text(), QStringLiteral("team@example.org"));
                QVERIFY(f.Label4->width() >= f.Label4->sizeHint().width());
                for (QLabel* link : {f.Label4, f.Label5}) {
                    DesktopOpener::captureNextOpen();
                    QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
                    opened += DesktopOpener::takeCaptured();
                }
                QTest::keyClick(&f, Qt::Key_Return); // Enter closes it too
            });
            form->About1->trigger();
            QVERIFY(d->Ran());
        }
        const QList<QUrl> once = {QUrl(QStringLiteral("https://lists.example.org/")),
                                  QUrl(QStringLiteral("mailto:team@example.org"))};
        QCOMPARE(opened, once + once);
        OpenSettings()->remove("About");
    }

    void everyWindowCarriesTheProgramsIcon() {
        // The application's icon must be the program's painted 32-pixel icon. The main window, the
        // About box and the viewer must share that same icon, compared by cache key.
        QVERIFY(!QApplication::windowIcon().isNull());
        QCOMPARE(QApplication::windowIcon().pixmap(32).toImage(), PaintProgramIcon(32).toImage());
        ShowHelpTopic("benefits.htm");
        for (QWidget* window : std::initializer_list<QWidget*>{form.get(), AboutForm, HelpViewer})
            QCOMPARE(window->windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
    }
};

QUORV_TEST_MAIN(TestHelp)
#include "test_help.moc"
