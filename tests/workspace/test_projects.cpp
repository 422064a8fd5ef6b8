// The project commands, the save-changes question and the recent projects, driven through
// the real window; the question, the choosers and the settings file through their seams.

#include "AnsiText.h"
#include "Application.h"
#include "Controls.h"
#include "Desktop.h"
#include "Forms.h"
#include "MainForm.h"
#include "MessageBox.h"
#include "ProjectFile.h"
#include "QtSupport.h"
#include "SysUtils.h"
#include "TestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTest>
#include <QToolButton>

#include <filesystem>
#include <memory>
#include <optional>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;

namespace {

// Drives the project commands (New, Open, Save, Save As, Reopen, Close and Exit) on a real TForm1
// and checks the form, the files on disk and the recent-projects list they leave behind. Message
// boxes and file choosers are scripted: a test queues answers with setNextAnswer, setNextFileName
// or setNextCancel before triggering a command, then drains what was asked with takeAnswered or
// takeRequests. Each test gets a fresh temporary folder whose settings file is named through
// QUORV_SETTINGS_FILE, and StartWindow stands for one program run, so destroying a window stores
// the list and a new window reads it back. Snapshot gathers every state a command may touch, so
// "nothing changed" is one comparison. ProjectFilter is the filter every project chooser request
// must carry.
const QString ProjectFilter = QStringLiteral("Quorvane Projects (*.qvp)");

// A project with something in every kind of field.
TWorkspace SampleWorkspace(const std::string& name = "Sample") {
    TWorkspace w;
    w.ProjectName = name;
    // A comment with a CRLF inside checks that a multi-line comment survives a save and a reload,
    // as saveWithAFileAsksNothing reads it back.
    w.ProjectComment = "first\r\nsecond";
    w.List(1).Items.Add("a");
    w.List(1).Items.Add("b");
    w.List(1).Name = "Letters";
    for (int i = 1; i <= 150; ++i)
        w.List(5).Items.Add(std::to_string(i));
    // List 10 gets a file name and a comment but no items, so Open must carry the fields of an
    // empty list too.
    w.List(10).FileName = "/home/u/ten.lst";
    w.List(10).Comment = "ten";
    return w;
}

// Writes the text ProjectText produces, so each file on disk is what the program's own save would
// write for that workspace.
void WriteProject(const std::string& path, const TWorkspace& w) {
    writeFile(path, ProjectText(w));
}

// Joins with '|' so a whole list compares as one string; an empty list gives an empty string.
QString Joined(const TStringList& list) {
    QStringList items;
    for (int i = 0; i < list.Count(); ++i)
        items << AnsiToQString(list[i]);
    return items.join(u'|');
}

// Captions in menu order; the tests expect "1. path" for the newest entry and higher numbers below
// it.
QStringList ReopenCaptions(TForm1& form) {
    QStringList captions;
    for (QAction* entry : form.Reopen1->actions())
        captions << entry->text();
    return captions;
}

// Everything a command may change, so that "untouched" is one comparison.
QStringList Snapshot(TForm1& form) {
    QStringList s;
    s << "name: " + AnsiToQString(form.ProjectName)
      << "file: " + PathToQString(form.ProjectFileName)
      << "comment: " + AnsiToQString(form.ProjectComment);
    // Lists are indexed from 1 to ListCount inclusive.
    for (int n = 1; n <= TForm1::ListCount; ++n) {
        const TVisList& list = *form.Lists[n];
        // Labels[0] is the card title carrying the item count, so a card that was not refreshed
        // shows up here.
        s << QStringLiteral("list %1: [%2] %3 | %4 | %5 | title %6 | checked %7")
                 .arg(n)
                 .arg(Joined(list.Items), AnsiToQString(list.Name), PathToQString(list.FileName),
                      AnsiToQString(list.Comment), list.Labels[0]->text())
                 .arg(list.CheckBox->isChecked());
    }
    // SaveProject1 and ToolButton3 together stand for the modified flag; the status bar, recent
    // list and Reopen visibility catch a command that changed more than the project.
    s << "caption: " + form.windowTitle()
      << QStringLiteral("modified: %1 %2")
             .arg(form.SaveProject1->isEnabled())
             .arg(form.ToolButton3->isEnabled())
      << QStringLiteral("current: %1").arg(form.CurrentList)
      << "status: " + form.StatusBar1->PanelText(0) << "recent: " + Joined(RecentFiles)
      << "reopen: " + ReopenCaptions(form).join(u'|')
      << QStringLiteral("reopen shown: %1").arg(form.Reopen1->menuAction()->isVisible());
    return s;
}

// Returns false when the file does not exist, which lets tests assert "not saved" for files never
// created.
bool FileHolds(const std::string& path, const std::string& item) {
    if (!std::filesystem::exists(path))
        return false;
    // Reads the file and writes it back as text before searching, and wraps the item in CRLFs so
    // "changed" matches only a whole line, never part of another.
    return ProjectText(ReadProjectText(readFile(path))).find("\r\n" + item + "\r\n") !=
           std::string::npos;
}

QString Message(const std::string& text) {
    // Expected box texts go through ErrorText so they match the form an error message takes in the
    // box.
    return AnsiToQString(TApplication::ErrorText(text));
}

// Files may grow to no more than limit bytes while it lives: a write past it fails as on a
// full disk. Works for root too, unlike permissions.
class FileSizeLimit {
public:
    // Lowers only the soft limit and keeps the hard limit from old_; SIGXFSZ is ignored first,
    // because by default a write beyond the limit kills the process, while ignoring it makes the
    // write fail with an error.
    explicit FileSizeLimit(rlim_t limit) {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit l = old_;
        l.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &l);
    }
    // Restores the limit and the earlier signal handler when the scope ends, so reads and writes
    // after the guarded save are unlimited again.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, oldHandler_);
    }

private:
    // The limits in force before construction, put back by the destructor.
    rlimit old_{};
    // The SIGXFSZ handler in force before construction, put back by the destructor.
    void (*oldHandler_)(int) = nullptr;
};

} // namespace

// Qt Test runs each private slot as a test, with init before and cleanup after each; dir and form
// live for one test and are rebuilt by init.
class TestProjects : public QObject {
    Q_OBJECT

private:
    // Removed in cleanup only after form, so the window's shutdown still writes into an existing
    // folder.
    std::unique_ptr<TempDir> dir;
    std::unique_ptr<TForm1> form;

    // A path inside the test's temporary folder.
    std::string file(const char* name) const { return dir->file(name); }
    // The settings file init names through QUORV_SETTINGS_FILE, so every window of a test reads
    // and stores its recent list here.
    std::string settingsFile() const { return dir->file("Quorvane.ini"); }

    // One program run: the window of the run before is gone (and has stored its list) before
    // the settings file gets its stored content and the new window reads it.
    void StartWindow(const std::optional<std::string>& stored = std::nullopt) {
        // The old window goes first: its destruction stores its list, which would otherwise
        // overwrite the stored content written next.
        form.reset();
        if (stored)
            writeFile(settingsFile(), *stored);
        // RecentFiles is global and outlives the window; clearing it makes the new window start
        // only from the settings file.
        RecentFiles.Clear();
        form.reset(CreateForms(800));
    }

    // A change to list 3, as an operation would make it.
    void Modify() {
        // Items are added directly, so RefreshList has to update the card and SetModified has to
        // enable the save commands, as an operation would; "changed" is the line FileHolds looks
        // for later.
        form->Lists[3]->Items.Add("changed");
        form->RefreshList(3);
        form->SetModified(true);
    }

    // Opens path through File > Open Project... on an unchanged project.
    void OpenFromMenu(const std::string& path) {
        // Only a file name is queued, so the project must be unchanged: a modified one would ask
        // the save-changes question with no answer queued for it.
        FileDialog::setNextFileName(path);
        form->OpenProject1->trigger();
        // Drains the request so later counts in the test start from zero.
        FileDialog::takeRequests();
    }

    // Saves the project under path through File > Save Project As...
    void SaveAs(const std::string& path) {
        // Save As always shows its chooser, so one queued name is enough whether or not the
        // project already has a file.
        FileDialog::setNextFileName(path);
        form->SaveProjectAs1->trigger();
        FileDialog::takeRequests();
    }

    // Some state that New and Open put back: checks, another current list, a scrolled column.
    void DisturbTheView() {
        // The window must be shown and exposed, or the scroll box has no layout and its scroll bar
        // no range.
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        // Checked boxes, current list and scroll position do not mark the project modified;
        // newProjectPutsEverythingBack relies on New asking nothing after this.
        form->Lists[2]->CheckBox->setChecked(true);
        form->Lists[7]->CheckBox->setChecked(true);
        form->SelectList(4);
        QScrollBar* bar = form->ScrollBox1->verticalScrollBar();
        bar->setValue(bar->maximum());
        // If the column could not scroll, the later check that New or Open scrolled it back to 0
        // would prove nothing.
        QVERIFY(bar->value() > 0);
    }

    // The state both New and Open must leave: no checks, every card refreshed, list 1 current, the
    // column at the top and nothing to save.
    void VerifyShownAsOpenedOrNew() {
        for (int n = 1; n <= TForm1::ListCount; ++n) {
            QVERIFY(!form->Lists[n]->CheckBox->isChecked());
            // Every card was refreshed: its title carries the count.
            QVERIFY(form->Lists[n]->Labels[0]->text().endsWith(QStringLiteral(" items")));
        }
        QCOMPARE(form->StatusBar1->PanelText(0), QStringLiteral("Checked: 0"));
        QCOMPARE(form->CurrentList, 1);
        QCOMPARE(form->ScrollBox1->verticalScrollBar()->value(), 0);
        QVERIFY(!form->SaveProject1->isEnabled());
        QVERIFY(!form->ToolButton3->isEnabled());
    }

private slots:
    void init() {
        // The settings variable is set before StartWindow, because the window reads the settings
        // file as it is created.
        dir = std::make_unique<TempDir>();
        qputenv("QUORV_SETTINGS_FILE", QByteArray::fromStdString(settingsFile()));
        // Drains answers and requests a previous test may have left, so each test's counts are its
        // own.
        MessageBox::takeAnswered();
        FileDialog::takeRequests();
        StartWindow();
    }

    void cleanup() {
        // The window goes first so anything it asks or stores on shutdown happens while the folder
        // and the scripted boxes still exist.
        form.reset();
        MessageBox::setNextAnswer(QMessageBox::NoButton); // an unused answer must not linger
        MessageBox::takeAnswered();
        FileDialog::takeRequests();
        dir.reset();
    }

    // --- Open ---

    void openFromTheMenu() {
        const std::string path = file("sample.qvp");
        WriteProject(path, SampleWorkspace());
        DisturbTheView();
        FileDialog::setNextFileName(path);
        form->OpenProject1->trigger();

        // Expects exactly one Open request with the project filter, no preset name and no default
        // extension.
        const QList<FileDialog::Request> requests = FileDialog::takeRequests();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].kind, FileDialog::Kind::Open);
        QCOMPARE(requests[0].filter, ProjectFilter);
        QCOMPARE(requests[0].fileName, std::string());
        QCOMPARE(requests[0].defaultExt, std::string());
        QVERIFY(MessageBox::takeAnswered().isEmpty()); // nothing to ask: nothing changed

        QCOMPARE(form->ProjectName, std::string("Sample"));
        QCOMPARE(form->ProjectFileName, path);
        QCOMPARE(form->ProjectComment, std::string("first\r\nsecond"));
        QCOMPARE(form->windowTitle(), QStringLiteral("Quorvane - Sample"));
        QCOMPARE(form->Lists[1]->Labels[0]->text(), QStringLiteral("Letters - 2 items"));
        // The title counts all 150 items, while the list box holds 101 rows for them.
        QCOMPARE(form->Lists[5]->Labels[0]->text(), QStringLiteral("List #5 - 150 items"));
        QCOMPARE(form->Lists[5]->ListBox->count(), 101);
        QCOMPARE(form->Lists[10]->FileName, std::string("/home/u/ten.lst"));
        QCOMPARE(form->Lists[10]->Comment, std::string("ten"));
        // The loaded list is not in sorted mode, so its items stay in file order.
        QVERIFY(!form->Lists[1]->Items.Sorted());
        VerifyShownAsOpenedOrNew();
        // An opened project goes to the top of the recent list and makes the Reopen menu visible.
        QCOMPARE(ReopenCaptions(*form), QStringList{"1. " + PathToQString(path)});
        QVERIFY(form->Reopen1->menuAction()->isVisible());
    }

    // The chooser comes before the save-changes question: cancelling it leaves even a modified
    // project without a question.
    void openCancelledInTheChooserAsksNothing() {
        Modify();
        const QStringList before = Snapshot(*form);
        FileDialog::setNextCancel();
        // ToolButton2 runs the same Open command as the menu item.
        form->ToolButton2->click();
        QCOMPARE(FileDialog::takeRequests().size(), 1);
        QVERIFY(MessageBox::takeAnswered().isEmpty());
        QCOMPARE(Snapshot(*form), before);
    }

    void failedOpenLeavesTheProjectWhole_data() {
        // For the "missing" and "folder" rows content is unused; only "file" rows write it.
        QTest::addColumn<QByteArray>("content"); // empty with "what" naming another kind
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("message"); // %1 stands for the file's path
        // After arg fills in its number, no "%1" is left in these messages, so the later replace
        // of "%1" by the path changes nothing for them.
        const QString missing = QStringLiteral("List index out of bounds (%1)");
        QTest::newRow("missing") << QByteArray() << "missing"
                                 << "Cannot open file \"%1\". No such file or directory.";
        QTest::newRow("folder") << QByteArray() << "folder"
                                << "Cannot open file \"%1\". Is a directory.";
        QTest::newRow("empty") << QByteArray() << "file" << missing.arg(1);
        QTest::newRow("header only") << QByteArray("1 10\r\n") << "file" << missing.arg(1);
        QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << "file"
                                << missing.arg(2);
        const std::string good = ProjectText(SampleWorkspace());
        size_t cut = 0;
        // Each find moves past the next CRLF; after 100 rounds cut sits just after the 100th line
        // break, so substr keeps exactly 100 whole lines.
        for (int line = 0; line < 100; ++line)
            cut = good.find("\r\n", cut) + 2;
        QTest::newRow("cut short")
            << QByteArray::fromStdString(good.substr(0, cut)) << "file" << missing.arg(100);
        QTest::newRow("NUL inside")
            << QByteArray::fromStdString(good).replace("\r\n42\r\n", QByteArray("\0", 1)) << "file"
            << missing.arg(63);
        std::string negative = good;
        // Seven characters is the length of "\r\n150\r\n": two, three and two.
        negative.replace(negative.find("\r\n150\r\n"), 7, "\r\n-150\r\n");
        QTest::newRow("negative count") << QByteArray::fromStdString(negative) << "file"
                                        << "'-150' is not a valid item count (line 21)";
        std::string huge = good;
        // A count of INT_MAX asks for far more lines than the file has.
        huge.replace(huge.find("\r\n150\r\n"), 7, "\r\n2147483647\r\n");
        QTest::newRow("huge count")
            << QByteArray::fromStdString(huge) << "file" << missing.arg(43 + 2 + 150);
        std::string words = good;
        words.replace(words.find("\r\n150\r\n"), 7, "\r\nmany\r\n");
        QTest::newRow("count in words") << QByteArray::fromStdString(words) << "file"
                                        << "'many' is not a valid integer value.";
        // The box shows the start and the end of a long message, and appears at once.
        std::string longLine = good;
        // A ten-million-character count line makes the error text huge; the box must show its
        // first 500 characters, an ellipsis (U+2026) and its last 500.
        longLine.replace(longLine.find("\r\n150\r\n"), 7,
                         "\r\n" + std::string(10'000'000, 'x') + "\r\n");
        const QString whole = "'" + QString(10'000'000, u'x') + "' is not a valid integer value.";
        QTest::newRow("count line of ten million characters")
            << QByteArray::fromStdString(longLine) << "file"
            << whole.left(500) + QChar(0x2026) + whole.right(500);
    }

    void failedOpenLeavesTheProjectWhole() {
        QFETCH(QByteArray, content);
        QFETCH(QString, what);
        QFETCH(QString, message);
        const std::string good = file("good.qvp");
        WriteProject(good, SampleWorkspace("Good"));
        // The project is opened, modified, given a check and another current list, so a failed
        // open has plenty it could wrongly reset.
        OpenFromMenu(good);
        Modify();
        form->Lists[6]->CheckBox->setChecked(true);
        form->SelectList(2);
        const QStringList before = Snapshot(*form);

        const std::string bad = file("bad.qvp");
        // The "missing" row creates nothing at bad.qvp.
        if (what == "folder")
            std::filesystem::create_directory(bad);
        else if (what == "file")
            writeFile(bad, content.toStdString());
        FileDialog::setNextFileName(bad);
        // No discards the changes, so the command goes on to read the file and fails only after
        // the question.
        MessageBox::setNextAnswer(QMessageBox::No); // discard the changes...
        QString shown;
        // WhenModal runs the handler when a modal QMessageBox appears; clicking Ok lets the
        // triggered command return.
        auto errorBox = testsupport::WhenModal<QMessageBox>([&](QMessageBox& box) {
            shown = testsupport::BoxText(box);
            box.button(QMessageBox::Ok)->click();
        });
        form->OpenProject1->trigger();
        QVERIFY(errorBox->Ran());
        // replace changes message in place, putting the failed file's path where the row wrote %1.
        QCOMPARE(shown, message.replace("%1", QString::fromStdString(bad)));
        // ... but the file failed: the project stays as it was, and still changed.
        QCOMPARE(Snapshot(*form), before);

        // A later save writes the project to its own file, not over the one that failed.
        const std::string badBefore = what == "file" ? readFile(bad) : std::string();
        // The project file name is still good.qvp, so Save writes there and leaves the failed file
        // byte for byte as it was.
        form->SaveProject1->trigger();
        QVERIFY(FileHolds(good, "changed"));
        if (what == "file")
            QCOMPARE(readFile(bad), badBefore);
        QVERIFY(!form->SaveProject1->isEnabled());
    }

    // A long error keeps its reason in view: the box shows the start and the end of the
    // text, broken to the box's width also inside a run without blanks, and Ctrl+C in it
    // copies the whole text.
    void aLongErrorShowsItsReasonAndCopiesWhole_data() {
        // With an empty countLine the row opens a long path that does not exist instead of a file.
        QTest::addColumn<QByteArray>("countLine"); // empty: a long path of no file instead
        QTest::addColumn<QString>("reason");
        QTest::newRow("count line of ten million digits")
            << QByteArray(10'000'000, '7') << "' is not a valid integer value.";
        QTest::newRow("count line of 2000 digits and an x")
            << QByteArray(2000, '7') + 'x' << "7x' is not a valid integer value.";
        // Four folders of 250 letters each plus the file name make a path of well over 975
        // characters.
        QTest::newRow("path of over 975 characters")
            << QByteArray() << "/none.qvp\". No such file or directory.";
    }
    void aLongErrorShowsItsReasonAndCopiesWhole() {
        QFETCH(QByteArray, countLine);
        QFETCH(QString, reason);
        std::string path = dir->path();
        QString whole;
        if (countLine.isEmpty()) {
            // Each round adds "/" and 250 copies of one letter, a to d: 4 × 251 = 1004 characters
            // before "/none.qvp"; none of these folders exist.
            for (int i = 0; i < 4; ++i)
                path += "/" + std::string(250, 'a' + i);
            path += "/none.qvp";
            whole = "Cannot open file \"" + PathToQString(path) + "\". No such file or directory.";
        } else {
            path = file("long.qvp");
            std::string text = ProjectText(SampleWorkspace());
            text.replace(text.find("\r\n150\r\n"), 7, "\r\n" + countLine.toStdString() + "\r\n");
            writeFile(path, text);
            // The count line is plain ASCII, so fromLatin1 gives one character per byte.
            whole = "'" + QString::fromLatin1(countLine) + "' is not a valid integer value.";
        }
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        // Clearing first proves the final clipboard text came from Ctrl+C in the box, not from an
        // earlier copy.
        QGuiApplication::clipboard()->clear();

        QString shown;
        QRect textArea, laidOut, boxArea, labelInBox, boxFrame;
        QRect screen;
        auto errorBox = testsupport::WhenModal<QMessageBox>([&](QMessageBox& box) {
            shown = testsupport::BoxText(box);
            QLabel* label = nullptr;
            // Picks the label whose text is the box text; with several matches the last one wins.
            for (QLabel* l : box.findChildren<QLabel*>())
                if (l->text() == box.text())
                    label = l;
            if (label) {
                // Where the label lays its text out at the size it has: all of it must lie
                // inside the label, the label inside the box and the box on the screen.
                textArea = label->contentsRect();
                // boundingRect with word wrap gives the area the text needs inside the label's
                // contents; a run without blanks that could not be broken would stick out and fail
                // the contains check.
                laidOut = QFontMetrics(label->font())
                              .boundingRect(textArea, int(label->alignment()) | Qt::TextWordWrap,
                                            label->text());
                labelInBox = QRect(label->mapTo(&box, QPoint()), label->size());
            }
            boxArea = box.rect();
            boxFrame = box.frameGeometry();
            screen = box.screen()->availableGeometry();
            // Ctrl+C goes to the box while it is open, before Ok closes it.
            testsupport::PressKey(box, Qt::Key_C, Qt::ControlModifier);
            box.button(QMessageBox::Ok)->click();
        });
        OpenFromMenu(path);
        QVERIFY(errorBox->Ran());
        QVERIFY2(shown.endsWith(reason), qPrintable(shown.right(80)));
        // The same 500 + ellipsis + 500 shortening applies to the long path as to the long count
        // line.
        QCOMPARE(shown, whole.left(500) + QChar(0x2026) + whole.right(500));
        QVERIFY(!textArea.isEmpty());
        QVERIFY2(textArea.contains(laidOut), qPrintable(QStringLiteral("%1x%2 text in %3x%4")
                                                            .arg(laidOut.width())
                                                            .arg(laidOut.height())
                                                            .arg(textArea.width())
                                                            .arg(textArea.height())));
        QVERIFY(boxArea.contains(labelInBox));
        QVERIFY(screen.contains(boxFrame));
        // The clipboard gets the whole text, not the shortened one in the box.
        QCOMPARE(QGuiApplication::clipboard()->text(), whole);
    }

    void unreadableFileIsNotOpened() {
        const std::string path = file("locked.qvp");
        WriteProject(path, SampleWorkspace());
        // Mode 0 takes every permission off the file; the folder is opened up so an ordinary user
        // can reach it.
        chmod(path.c_str(), 0);
        chmod(dir->path().c_str(), 0755);
        const std::string before = ProjectText(form->Workspace);
        // LoadProjectFromFile is called directly; " (changed)" is appended when the workspace
        // differs afterwards, so the comparison also checks that a failed read left it whole.
        auto attempt = [&]() -> std::string {
            try {
                form->LoadProjectFromFile(path);
                return "read";
            } catch (const EFOpenError& e) {
                return e.Message() + (ProjectText(form->Workspace) == before ? "" : " (changed)");
            }
        };
        // Root can read a mode-0 file, so under root the attempt runs as an ordinary user; an
        // empty result means that could not be arranged.
        const std::optional<std::string> result =
            getuid() == 0 ? testsupport::runAsOrdinaryUser(dir->path(), attempt) : attempt();
        if (!result)
            QSKIP("cannot run as an ordinary user here");
        QCOMPARE(*result, "Cannot open file \"" + path + "\". Permission denied");
    }

    // --- New ---

    void newProjectPutsEverythingBack() {
        const std::string path = file("sample.qvp");
        WriteProject(path, SampleWorkspace());
        OpenFromMenu(path);
        DisturbTheView();
        // ToolButton1 is New; the project is unchanged since the open, so no question may be
        // asked.
        form->ToolButton1->click();
        QVERIFY(MessageBox::takeAnswered().isEmpty());

        QCOMPARE(form->ProjectName, std::string("New Project"));
        QCOMPARE(form->ProjectFileName, std::string());
        QCOMPARE(form->ProjectComment, std::string());
        QCOMPARE(form->windowTitle(), QStringLiteral("Quorvane - New Project"));
        for (int n = 1; n <= TForm1::ListCount; ++n) {
            QCOMPARE(form->Lists[n]->Items.Count(), 0);
            // Each list gets back its default name and file name for its number.
            QCOMPARE(form->Lists[n]->Name, TListData::DefaultName(n));
            QCOMPARE(form->Lists[n]->FileName, TListData::DefaultFileName(n));
            QCOMPARE(form->Lists[n]->Comment, std::string());
            // An empty list shows a single "empty" row.
            QCOMPARE(form->Lists[n]->ListBox->item(0)->text(), QStringLiteral("empty"));
        }
        QCOMPARE(form->Lists[1]->Labels[0]->text(), QStringLiteral("List #1 - 0 items"));
        VerifyShownAsOpenedOrNew();
        // New does not touch the recent list.
        QCOMPARE(Joined(RecentFiles), PathToQString(path)); // unchanged
    }

    // --- The save-changes question ---

    void saveChangesQuestion_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("hasFile");
        // Empty when no Save As chooser is expected.
        QTest::addColumn<QString>("saveAs"); // the Save As chooser: "", "cancel" or "choose"
        QTest::addColumn<bool>("goesOn");
        // Which file should hold the change afterwards: none, the project's own file or the chosen
        // one.
        QTest::addColumn<QString>("savedTo"); // "", "old" or "chosen"
        const int yes = QMessageBox::Yes, no = QMessageBox::No, cancel = QMessageBox::Cancel;
        // Each command is crossed with each answer the question can get.
        for (const char* command : {"new", "open", "reopen", "close", "exit"}) {
            auto row = [&](const char* name) -> QTestData& {
                // addRow formats the row name and the lambda fills the command column, so each row
                // below starts from the answer column.
                return QTest::addRow("%s: %s", command, name) << QString(command);
            };
            // Cancel stops the command; No goes on without saving, with or without a file; Yes
            // saves to the project's own file.
            row("Cancel") << cancel << true << "" << false << "";
            row("No") << no << true << "" << true << "";
            row("No, never saved") << no << false << "" << true << "";
            row("Yes with a file") << yes << true << "" << true << "old";
            if (QString(command) == "open")
                continue; // its own chooser came first; the seam answers one chooser a command
            // Yes for a project without a file opens Save As; cancelling it stops the command,
            // choosing a file saves there and goes on.
            row("Yes, never saved, Save As cancelled") << yes << false << "cancel" << false << "";
            row("Yes, never saved, saved as") << yes << false << "choose" << true << "chosen";
        }
    }

    void saveChangesQuestion() {
        QFETCH(QString, command);
        QFETCH(int, answer);
        QFETCH(bool, hasFile);
        QFETCH(QString, saveAs);
        QFETCH(bool, goesOn);
        QFETCH(QString, savedTo);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        const std::string old = file("old.qvp"), chosen = file("chosen.qvp");
        const std::string target = file("target.qvp");
        WriteProject(target, SampleWorkspace("Target"));
        // Added first, so it stays the last Reopen entry even after SaveAs records old.qvp above
        // it.
        form->AddRecentFile(target);
        if (hasFile)
            SaveAs(old);
        Modify();
        const QStringList before = Snapshot(*form);

        // Open's own chooser is queued before the question's answer, since it is asked first.
        if (command == "open")
            FileDialog::setNextFileName(target);
        MessageBox::setNextAnswer(static_cast<QMessageBox::StandardButton>(answer));
        if (saveAs == "cancel")
            FileDialog::setNextCancel();
        else if (saveAs == "choose")
            FileDialog::setNextFileName(chosen);
        bool closed = false;
        if (command == "new")
            form->Newproject1->trigger();
        else if (command == "open")
            form->OpenProject1->trigger();
        else if (command == "reopen")
            form->Reopen1->actions().constLast()->trigger();
        else if (command == "close")
            closed = form->close();
        else {
            // Exit returns nothing, so whether it closed is read from the window's visibility.
            form->Exit1->trigger();
            closed = !form->isVisible();
        }

        const QList<MessageBox::Shown> asked = MessageBox::takeAnswered();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].caption, QStringLiteral("Confirm"));
        QCOMPARE(asked[0].text, QStringLiteral("Save current project changes?"));
        QCOMPARE(asked[0].icon, QMessageBox::Question);
        QCOMPARE(asked[0].buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // One request for Open's own chooser plus one when Save As is shown: Open with Yes and a
        // file gives 1 + 0 = 1, New saved as a chosen file gives 0 + 1 = 1.
        QCOMPARE(int(FileDialog::takeRequests().size()),
                 int(command == "open") + !saveAs.isEmpty());

        // FileHolds is false for a file never written, so each row checks that only the expected
        // file has the change.
        QCOMPARE(FileHolds(old, "changed"), savedTo == "old");
        QCOMPARE(FileHolds(chosen, "changed"), savedTo == "chosen");
        if (!goesOn) {
            // A stopped command leaves every part of the snapshot as it was and the window open.
            QCOMPARE(Snapshot(*form), before);
            QVERIFY(form->isVisible());
            return;
        }
        if (command == "close" || command == "exit") {
            QVERIFY(closed);
        } else if (command == "new") {
            QCOMPARE(form->ProjectName, std::string("New Project"));
            QCOMPARE(form->Lists[3]->Items.Count(), 0);
        } else {
            QCOMPARE(form->ProjectName, std::string("Target"));
            QCOMPARE(form->ProjectFileName, target);
            // The saved project was recorded first, the opened one above it.
            QCOMPARE(RecentFiles[0], target);
            if (savedTo == "chosen")
                QCOMPARE(RecentFiles[1], chosen);
        }
        // After New, Open and Reopen the new project has nothing to save.
        if (command != "close" && command != "exit")
            QVERIFY(!form->SaveProject1->isEnabled());
    }

    // The box itself: Yes is the default and Esc answers Cancel.
    void questionBoxDefaultsToYesAndEscCancels() {
        Modify();
        const QStringList before = Snapshot(*form);
        bool checked = false;
        auto question = testsupport::WhenModal<QMessageBox>([&](QMessageBox& box) {
            // Checks the box itself: caption, icon, text, Yes as default button and exactly the
            // three buttons.
            checked =
                box.windowTitle() == "Confirm" && box.icon() == QMessageBox::Question &&
                box.text() == "Save current project changes?" &&
                static_cast<QAbstractButton*>(box.defaultButton()) ==
                    box.button(QMessageBox::Yes) &&
                box.standardButtons() == (QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            // Escape answers Cancel, so the New is abandoned and the snapshot must not change.
            QTest::keyClick(&box, Qt::Key_Escape);
        });
        // No answer is queued here, so the handler sees the box and answers it.
        form->Newproject1->trigger();
        QVERIFY(question->Ran());
        QVERIFY(checked);
        QCOMPARE(Snapshot(*form), before);
    }

    void unchangedProjectIsNeverAsked() {
        const std::string path = file("sample.qvp");
        WriteProject(path, SampleWorkspace());
        form->Newproject1->trigger();
        OpenFromMenu(path);
        // The first Reopen entry is the file just opened, so this reopens an unchanged project.
        form->Reopen1->actions().constFirst()->trigger();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        // close must succeed on its own, with no question asked.
        QVERIFY(form->close());
        QVERIFY(MessageBox::takeAnswered().isEmpty());
    }

    void saveFailingInTheQuestionStopsTheCommand() {
        SaveAs(file("old.qvp"));
        Modify();
        // A folder in place of the project file makes the save that Yes starts fail.
        std::filesystem::remove(file("old.qvp"));
        std::filesystem::create_directory(file("old.qvp")); // can no longer be written
        const QStringList before = Snapshot(*form);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        MessageBox::setNextAnswer(QMessageBox::Yes);
        QString shown;
        auto errorBox = testsupport::WhenModal<QMessageBox>([&](QMessageBox& box) {
            shown = testsupport::BoxText(box);
            box.button(QMessageBox::Ok)->click();
        });
        // The failed save refuses the close, so the window stays and keeps its modified project.
        QVERIFY(!form->close());
        QVERIFY(errorBox->Ran());
        QCOMPARE(shown, "Cannot create file \"" + QString::fromStdString(file("old.qvp")) +
                            "\". Is a directory.");
        QVERIFY(form->isVisible());
        QCOMPARE(Snapshot(*form), before);
    }

    // --- Save and Save As ---

    void saveWithAFileAsksNothing() {
        const std::string path = file("sample.qvp");
        WriteProject(path, SampleWorkspace());
        OpenFromMenu(path);
        Modify();
        const QString caption = form->windowTitle();
        // ToolButton3 runs Save.
        form->ToolButton3->click();
        QVERIFY(FileDialog::takeRequests().isEmpty());
        QVERIFY(MessageBox::takeAnswered().isEmpty());
        QVERIFY(FileHolds(path, "changed"));
        // Save writes the whole project, the CRLF inside the comment included.
        QCOMPARE(ReadProjectText(readFile(path)).ProjectComment, std::string("first\r\nsecond"));
        QVERIFY(!form->SaveProject1->isEnabled());
        QVERIFY(!form->ToolButton3->isEnabled());
        // The project name does not change, so neither does the caption.
        QCOMPARE(form->windowTitle(), caption);
        QCOMPARE(Joined(RecentFiles), PathToQString(path));
    }

    void saveWithoutAFileAsksForOne() {
        Modify();
        // No extension is typed; the request's default extension "qvp" turns it into typed.qvp.
        FileDialog::setNextFileName(file("typed")); // typed without an extension
        form->SaveProject1->trigger();
        const QList<FileDialog::Request> requests = FileDialog::takeRequests();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].kind, FileDialog::Kind::Save);
        QCOMPARE(requests[0].filter, ProjectFilter);
        QCOMPARE(requests[0].fileName, std::string());
        QCOMPARE(requests[0].defaultExt, std::string("qvp"));
        QCOMPARE(form->ProjectFileName, file("typed.qvp"));
        QVERIFY(FileHolds(file("typed.qvp"), "changed"));
        // A project named "New Project" takes the file's name without its extension.
        QCOMPARE(form->windowTitle(), QStringLiteral("Quorvane - typed"));
        QVERIFY(!form->SaveProject1->isEnabled());
        QCOMPARE(Joined(RecentFiles), PathToQString(file("typed.qvp")));
    }

    void saveCancelledChangesNothing() {
        Modify();
        const QStringList before = Snapshot(*form);
        FileDialog::setNextCancel();
        form->SaveProject1->trigger();
        QCOMPARE(FileDialog::takeRequests().size(), 1);
        QCOMPARE(Snapshot(*form), before);
    }

    void saveAsNamesTheProject_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("expected");
        // "New Project" in any letter case is replaced by the chosen file's name; any other name
        // is kept.
        QTest::newRow("new project") << "New Project"
                                     << "reports.qvp"
                                     << "reports";
        QTest::newRow("in another case") << "nEW pROJECT"
                                         << "reports.qvp"
                                         << "reports";
        QTest::newRow("any other name is kept") << "Mine"
                                                << "reports.qvp"
                                                << "Mine";
        // These rows pin the short names: "a.qv" leaves an empty project name, while "a.b" is kept
        // whole.
        QTest::newRow("four characters") << "New Project"
                                         << "a.qv"
                                         << "";
        QTest::newRow("three characters") << "New Project"
                                          << "a.b"
                                          << "a.b";
        QTest::newRow("blanks in the name") << "New Project"
                                            << "my list.qvp"
                                            << "my list";
    }

    void saveAsNamesTheProject() {
        QFETCH(QString, name);
        QFETCH(QString, chosen);
        QFETCH(QString, expected);
        // The name is set directly, as a loaded project would have it.
        form->ProjectName = name.toStdString();
        const std::string path = dir->file(chosen.toStdString());
        FileDialog::setNextFileName(path);
        form->SaveProjectAs1->trigger();
        QCOMPARE(AnsiToQString(form->ProjectName), expected);
        QCOMPARE(form->windowTitle(), "Quorvane - " + expected);
        QCOMPARE(form->ProjectFileName, path);
        // The new name is also the one written into the file.
        QCOMPARE(AnsiToQString(ReadProjectText(readFile(path)).ProjectName), expected);
        QCOMPARE(Joined(RecentFiles), PathToQString(path));
    }

    void projectFileNamedNewProjectTakesTheFileName() {
        const std::string path = file("old.qvp");
        WriteProject(path, SampleWorkspace("New Project"));
        OpenFromMenu(path);
        FileDialog::setNextFileName(file("renamed.qvp"));
        form->SaveProjectAs1->trigger();
        // Save As always asks, with an empty name, even for a project with a file.
        const QList<FileDialog::Request> requests = FileDialog::takeRequests();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].fileName, std::string());
        // A project named "New Project" takes the new file's name even though it was opened from a
        // file.
        QCOMPARE(form->ProjectName, std::string("renamed"));
        // The saved file goes above the one it was opened from.
        QCOMPARE(Joined(RecentFiles),
                 PathToQString(file("renamed.qvp")) + "|" + PathToQString(path));
    }

    void failedSaveAsKeepsNameAndFile_data() {
        QTest::addColumn<bool>("hasFile");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing folder") << false << "missing/x.qvp"
                                        << "No such file or directory";
        QTest::newRow("a folder") << false << "folder.qvp"
                                  << "Is a directory";
        QTest::newRow("with a file") << true << "folder.qvp"
                                     << "Is a directory";
    }

    void failedSaveAsKeepsNameAndFile() {
        QFETCH(bool, hasFile);
        QFETCH(QString, chosen);
        QFETCH(QString, reason);
        // The folder exists for every row; only rows that choose it fail with "Is a directory".
        std::filesystem::create_directory(file("folder.qvp"));
        if (hasFile) {
            SaveAs(file("old.qvp"));
            // The name makes a successful Save As rename the project, so the snapshot also shows
            // that a failed one did not.
            form->ProjectName = "New Project"; // named so by a project file, say
        }
        Modify();
        const QStringList before = Snapshot(*form);
        const std::string path = dir->file(chosen.toStdString());
        FileDialog::setNextFileName(path);
        // Ok answers the error box.
        MessageBox::setNextAnswer(QMessageBox::Ok);
        form->SaveProjectAs1->trigger();
        const QList<MessageBox::Shown> shown = MessageBox::takeAnswered();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text,
                 Message("Cannot create file \"" + path + "\". " + reason.toStdString()));
        QCOMPARE(Snapshot(*form), before);
        // After a failed Save As, Save still writes to the project's own file.
        if (hasFile) {
            form->SaveProject1->trigger();
            QVERIFY(FileHolds(file("old.qvp"), "changed"));
        }
    }

    void failedWriteKeepsTheOldFile() {
        SaveAs(file("old.qvp"));
        const std::string old = readFile(file("old.qvp"));
        // 20000 items of about 40 bytes each make roughly 800 KB, far beyond the 64 KiB limit.
        for (int i = 0; i < 20000; ++i)
            form->Lists[3]->Items.Add("a longer item to outgrow the limit " + std::to_string(i));
        Modify();
        const QStringList before = Snapshot(*form);
        MessageBox::setNextAnswer(QMessageBox::Ok);
        {
            // The limit holds only during the save; leaving the block restores it before the old
            // file is read back.
            const FileSizeLimit limit(64 * 1024);
            form->SaveProject1->trigger();
        }
        const QList<MessageBox::Shown> shown = MessageBox::takeAnswered();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, QStringLiteral("Stream write error."));
        // The failed write leaves the earlier file byte for byte as it was.
        QCOMPARE(readFile(file("old.qvp")), old);
        // A failed write may leave no file whose name begins with a dot in the folder.
        for (const auto& entry : std::filesystem::directory_iterator(dir->path()))
            QVERIFY2(!entry.path().filename().string().starts_with("."),
                     "a temporary file is left");
        QCOMPARE(Snapshot(*form), before);
    }

    // --- Recent projects ---

    void reopenEntriesOpenTheirOwnPaths() {
        // "&" would mark an accelerator, a TAB a shortcut column.
        const std::string odd = file("R&D\tplan, v2.qvp");
        WriteProject(odd, SampleWorkspace("Odd"));
        // gone.qvp is added first, so the odd path is entry 1 and gone.qvp entry 2.
        form->AddRecentFile(file("gone.qvp"));
        form->AddRecentFile(odd);
        // In the caption "&" is doubled and the TAB shown as a blank, while the entry still opens
        // the exact path.
        QCOMPARE(ReopenCaptions(*form),
                 (QStringList{"1. " + PathToQString(dir->file("R&&D plan, v2.qvp")),
                              "2. " + PathToQString(file("gone.qvp"))}));

        // QPointer becomes null when the action is deleted, so the test can see when that happens.
        QPointer<QAction> entry = form->Reopen1->actions().constFirst();
        entry->trigger();
        QCOMPARE(form->ProjectFileName, odd);
        QCOMPARE(form->ProjectName, std::string("Odd"));
        QVERIFY(FileDialog::takeRequests().isEmpty());
        // The clicked entry outlives its own click, and goes once the click is over.
        QVERIFY(!entry.isNull());
        QVERIFY(!form->Reopen1->actions().contains(entry.data()));
        // The entry is removed from the menu at once but deleted only when deferred deletes run,
        // after its click is over.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(entry.isNull());

        // An entry whose file is gone fails and keeps its place.
        MessageBox::setNextAnswer(QMessageBox::Ok);
        // A failing reopen keeps its entry in place and leaves the open project as it was.
        form->Reopen1->actions().at(1)->trigger();
        const QList<MessageBox::Shown> shown = MessageBox::takeAnswered();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, Message("Cannot open file \"" + file("gone.qvp") +
                                        "\". No such file or directory"));
        QCOMPARE(Joined(RecentFiles), PathToQString(odd) + "|" + PathToQString(file("gone.qvp")));
        QCOMPARE(form->ProjectName, std::string("Odd"));
    }

    void emptyEntryShowsTheOpenChooser() {
        // File2 is missing, so entry 2 has an empty caption; triggering it shows the Open chooser
        // instead of reading a file.
        StartWindow("[Reopen]\nCount=3\nFile1=/a.qvp\nFile3=/c.qvp\n");
        QCOMPARE(ReopenCaptions(*form), (QStringList{"1. /a.qvp", "2. ", "3. /c.qvp"}));
        FileDialog::setNextCancel();
        form->Reopen1->actions().at(1)->trigger();
        const QList<FileDialog::Request> requests = FileDialog::takeRequests();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].kind, FileDialog::Kind::Open);
    }

    void cancelAfterChoosingAnEntryChangesNothing() {
        const std::string path = file("sample.qvp");
        WriteProject(path, SampleWorkspace());
        form->AddRecentFile(file("other.qvp"));
        form->AddRecentFile(path);
        form->AddRecentFile(file("top.qvp"));
        Modify();
        const QStringList before = Snapshot(*form);
        MessageBox::setNextAnswer(QMessageBox::Cancel);
        // Entry 1 is sample.qvp, between top.qvp and other.qvp; Cancel in the question stops the
        // reopen.
        form->Reopen1->actions().at(1)->trigger();
        QCOMPARE(MessageBox::takeAnswered().size(), 1);
        QCOMPARE(Snapshot(*form), before);
    }

    void tenProjectsLeaveTheNineLatest() {
        QStringList expected;
        for (int i = 1; i <= 10; ++i) {
            const std::string path = dir->file(QStringLiteral("p%1.qvp").arg(i).toStdString());
            WriteProject(path, SampleWorkspace());
            OpenFromMenu(path);
            expected.prepend(QString::number(11 - i) + ". " + PathToQString(path));
        }
        QStringList captions = ReopenCaptions(*form);
        // Only the nine latest stay: p10 down to p2, numbered 1 to 9; p1 is dropped.
        QCOMPARE(captions.size(), 9);
        QVERIFY(captions[0].endsWith("/p10.qvp"));
        QVERIFY(captions[8].endsWith("/p2.qvp"));
        QVERIFY(captions[0].startsWith("1. "));
        QVERIFY(captions[8].startsWith("9. "));
    }

    void recentProjectsOutliveTheRun() {
        const std::string a = file("a.qvp"), b = file("b b.qvp");
        WriteProject(a, SampleWorkspace());
        WriteProject(b, SampleWorkspace());
        OpenFromMenu(a);
        OpenFromMenu(b);
        // The path bytes are not valid UTF-8; the list must store and read them back unchanged.
        const std::string odd = dir->path() + "/\xff\xfe-latin1-\xe9.qvp"; // not UTF-8
        form->AddRecentFile(odd);
        // Destroying the window stores its list in the settings file.
        form.reset();
        QSettings stored(QString::fromStdString(settingsFile()), QSettings::IniFormat);
        QCOMPARE(stored.value("Reopen/Count").toInt(), 3);
        // File1 is the odd path, so b is entry 2.
        QCOMPARE(stored.value("Reopen/File2").toString(), PathToQString(b));

        // No stored content is given, so the new window reads what the previous one stored.
        StartWindow();
        QCOMPARE(RecentFiles.Count(), 3);
        QCOMPARE(RecentFiles[0], odd); // byte for byte
        QCOMPARE(RecentFiles[1], b);
        QCOMPARE(RecentFiles[2], a);
        // The entry's data holds the raw path bytes.
        QCOMPARE(form->Reopen1->actions().constFirst()->data().toByteArray().toStdString(), odd);
        QVERIFY(form->Reopen1->menuAction()->isVisible());
    }

    void storedList_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QStringList>("entries");
        // Keys without a slash are in the Reopen group; "<absent>" means the key must not exist.
        QTest::addColumn<QStringList>("atExit"); // key=value read back from the file
        // With no settings file, shutdown writes Count=0 and no entries.
        QTest::newRow("no settings file")
            << QByteArray() << QStringList() << QStringList{"Count=0", "File1=<absent>"};
        // Other groups in the file are kept when the list is stored.
        QTest::newRow("code pages only")
            << QByteArray("[CodePages]\nAnsi=1251\n") << QStringList()
            << QStringList{"Count=0", "CodePages/Ansi=1251", "File1=<absent>"};
        // A missing value becomes an empty entry and is written back as an empty File2.
        QTest::newRow("missing value")
            << QByteArray("[Reopen]\nCount=3\nFile1=/a.qvp\nFile3=/c.qvp\n")
            << QStringList{"1. /a.qvp", "2. ", "3. /c.qvp"}
            << QStringList{"Count=3", "File1=/a.qvp", "File2=", "File3=/c.qvp"};
        // A count that is no number, or a negative one, reads as no entries, and the File1 already
        // there is left alone.
        QTest::newRow("count of no number")
            << QByteArray("[Reopen]\nCount=many\nFile1=/a.qvp\n") << QStringList()
            << QStringList{"Count=0", "File1=/a.qvp"};
        QTest::newRow("negative count") << QByteArray("[Reopen]\nCount=-2\nFile1=/a.qvp\n")
                                        << QStringList() << QStringList{"Count=0", "File1=/a.qvp"};
        QTest::newRow("hand-written comma")
            << QByteArray("[Reopen]\nCount=2\nFile1=/x/a, b.qvp\nFile2=/x/c,d,  e.qvp\n")
            << QStringList{"1. /x/a, b.qvp", "2. /x/c,d,  e.qvp"}
            << QStringList{"Count=2", "File1=/x/a, b.qvp", "File2=/x/c,d,  e.qvp"};
        // Values beyond the count are not read and are not removed on store.
        QTest::newRow("values beyond the count stay")
            << QByteArray("[Reopen]\nCount=1\nFile1=/a.qvp\nFile2=/b.qvp\n")
            << QStringList{"1. /a.qvp"} << QStringList{"Count=1", "File2=/b.qvp"};
    }

    void storedList() {
        QFETCH(QByteArray, stored);
        QFETCH(QStringList, entries);
        QFETCH(QStringList, atExit);
        // The settings file is removed so each row starts from its own content only.
        form.reset();
        std::filesystem::remove(settingsFile());
        StartWindow(stored.isEmpty() ? std::nullopt : std::optional(stored.toStdString()));
        QCOMPARE(ReopenCaptions(*form), entries);
        QCOMPARE(form->Reopen1->menuAction()->isVisible(), !entries.isEmpty());
        QVERIFY(MessageBox::takeAnswered().isEmpty());
        // Storing the list at shutdown may show no box either.
        form.reset();
        QVERIFY(MessageBox::takeAnswered().isEmpty());
        QSettings file(QString::fromStdString(settingsFile()), QSettings::IniFormat);
        for (const QString& pair : atExit) {
            // section splits at the first '=', so a value may itself contain one.
            const QString key = pair.section(u'=', 0, 0), value = pair.section(u'=', 1);
            const QString full = key.contains(u'/') ? key : "Reopen/" + key;
            if (value == "<absent>")
                QVERIFY2(!file.contains(full), qPrintable(full));
            else
                QCOMPARE(file.value(full).toString(), value);
        }
    }

    void absurdCountReadsAThousand() {
        // The count is capped at 1000 entries; only File1 exists, so the last caption is "1000. "
        // with no path.
        StartWindow("[Reopen]\nCount=2147483647\nFile1=/a.qvp\n");
        QCOMPARE(RecentFiles.Count(), 1000);
        QCOMPARE(form->Reopen1->actions().size(), 1000);
        QCOMPARE(form->Reopen1->actions().constLast()->text(), QStringLiteral("1000. "));
    }

    void twelveStoredEntriesAreCutToNineByAnAddition() {
        QByteArray stored = "[Reopen]\nCount=12\n";
        for (int k = 1; k <= 12; ++k)
            stored += "File" + QByteArray::number(k) + "=/p" + QByteArray::number(k) + ".qvp\n";
        StartWindow(stored.toStdString());
        // All twelve stored entries are shown; the cut to nine happens only when one is added.
        QCOMPARE(form->Reopen1->actions().size(), 12);
        QCOMPARE(form->Reopen1->actions().constLast()->text(), QStringLiteral("12. /p12.qvp"));
        // The new entry goes on top and p9 to p12 fall off, leaving /new.qvp and p1 to p8.
        form->AddRecentFile("/new.qvp");
        QCOMPARE(form->Reopen1->actions().size(), 9);
        form.reset();
        QSettings file(QString::fromStdString(settingsFile()), QSettings::IniFormat);
        QCOMPARE(file.value("Reopen/Count").toInt(), 9);
        QCOMPARE(file.value("Reopen/File1").toString(), QStringLiteral("/new.qvp"));
        QCOMPARE(file.value("Reopen/File9").toString(), QStringLiteral("/p8.qvp"));
        // Storing writes Count and File1 to File9 only, so File12 stays in the file.
        QCOMPARE(file.value("Reopen/File12").toString(), QStringLiteral("/p12.qvp")); // unread
    }

    void unreadableValueIsReportedAndTheStoredListKept() {
        const std::string stored =
            "[Reopen]\nCount=3\nFile1=/a.qvp\nFile2=@Rect(1 2 3 4)\nFile3=/c.qvp\n";
        form.reset();
        MessageBox::setNextAnswer(QMessageBox::Ok);
        StartWindow(stored);
        const QList<MessageBox::Shown> shown = MessageBox::takeAnswered();
        QCOMPARE(shown.size(), 1);
        // Reading stops at the failing value, so only File1 reaches the menu.
        QCOMPARE(shown[0].text, QStringLiteral("Invalid data type for 'File2'"));
        QCOMPARE(ReopenCaptions(*form), QStringList{"1. /a.qvp"});
        // The window is usable, and a run that did not read the list whole does not store it.
        QCOMPARE(form->windowTitle(), QStringLiteral("Quorvane - New Project"));
        form->AddRecentFile("/new.qvp");
        form.reset();
        // The run did not read the whole list, so it stores nothing and the file keeps its exact
        // bytes.
        QCOMPARE(readFile(settingsFile()), stored);
    }

    void unwritableSettingsAreReportedAndShutdownGoesOn_data() {
        // In the false row the settings file would lie below a regular file named like a folder.
        QTest::addColumn<bool>("readOnlyFile"); // else a file in a folder that cannot exist
        QTest::newRow("read-only file") << true;
        QTest::newRow("no folder for it") << false;
    }

    void unwritableSettingsAreReportedAndShutdownGoesOn() {
        QFETCH(bool, readOnlyFile);
        // Root can write a read-only file, so that row cannot fail for root.
        if (readOnlyFile && getuid() == 0)
            QSKIP("root writes read-only files");
        form.reset();
        std::string path = file("not-a-folder/q.ini");
        const std::string stored = "[Reopen]\nCount=1\nFile1=/old.qvp\n";
        if (readOnlyFile) {
            path = settingsFile();
            writeFile(path, stored);
            chmod(path.c_str(), 0444);
        } else {
            writeFile(file("not-a-folder"), "");
        }
        // Points this run at the unwritable file; init sets the variable again for the next test.
        qputenv("QUORV_SETTINGS_FILE", QByteArray::fromStdString(path));
        StartWindow();
        form->AddRecentFile("/a.qvp");
        // Ok answers the error box shutdown shows.
        MessageBox::setNextAnswer(QMessageBox::Ok);
        QPointer<TForm1> window = form.get();
        form.reset();
        // The window is destroyed even though storing the list failed.
        QVERIFY(window.isNull());
        const QList<MessageBox::Shown> shown = MessageBox::takeAnswered();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].caption, QStringLiteral("Quorvane"));
        QCOMPARE(shown[0].text, QStringLiteral("Failed to set data for 'Count'"));
        // A read-only file keeps its earlier content.
        if (readOnlyFile)
            QCOMPARE(readFile(path), stored);
    }
};

QUORV_TEST_MAIN(TestProjects)
#include "test_projects.moc"
