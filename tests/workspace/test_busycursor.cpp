// Requests that may take a while show the busy cursor from their start to their end; the
// dialogs and boxes they show meanwhile, and an error box, show the usual cursor.

#include "Application.h"
#include "Desktop.h"
#include "FileIO.h"
#include "Forms.h"
#include "MainForm.h"
#include "MessageBox.h"
#include "ProjectFile.h"
#include "QtSupport.h"
#include "Sel2Lists1.h"
#include "TestSupport.h"

#include <QAbstractItemModel>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QTreeWidget>

#include <memory>

using testsupport::TempDir;
using testsupport::WhenModal;

namespace {

// The override cursor's shape now; -1 for none, the windows' own cursors.
int CursorNow() {
    const QCursor* cursor = QApplication::overrideCursor();
    // The shape as an int compares directly with Qt::WaitCursor; -1 and the -2 used below lie
    // outside the cursor shapes.
    return cursor ? int(cursor->shape()) : -1;
}

} // namespace

// Each data row gets a fresh main form and temporary folder from init. cleanup deletes the form
// first and then requires that no override cursor is left, so a cursor still set after the form is
// gone fails the test even when the row's own checks passed.
class TestBusyCursor : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TForm1> form;
    std::unique_ptr<TempDir> dir;
    int duringWork = -2; // the cursor when the work showed its first result; -2: never

    // Notes the cursor the first time the work changes what the window shows.
    void WatchWork() {
        // Only the first signal is kept, so the value is the cursor at the moment the work first
        // showed something, not at its end.
        auto note = [this] {
            if (duringWork == -2)
                duringWork = CursorNow();
        };
        // Filling any list shows as inserted rows; a request that changes only the project shows
        // through the Save Project action changing.
        for (int n = 1; n <= TForm1::ListCount; ++n)
            connect(form->Lists[n]->ListBox->model(), &QAbstractItemModel::rowsInserted, this,
                    note);
        connect(form->SaveProject1, &QAction::changed, this, note);
    }

    void ClickLink(int n, int link) {
        QLabel* label = form->Lists[n]->Labels[link];
        // The card is brought into view in the scroll box before the click is sent to the label's
        // centre.
        form->ScrollBox1->ensureWidgetVisible(form->Lists[n]->Panel);
        QTest::mouseClick(label, Qt::LeftButton, {}, label->rect().center());
    }

    std::string file(const char* name) { return dir->file(name); }

private slots:
    void init() {
        dir = std::make_unique<TempDir>();
        // Empties the records of answered boxes and file-dialog requests so each test sees only
        // its own.
        MessageBox::takeAnswered();
        FileDialog::takeRequests();
        form.reset(CreateForms(800));
        form->show();
        // Waiting until the window is exposed lets the mouse clicks reach widgets that are shown
        // and placed.
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        // Reset for each data row, since one test object runs all the rows.
        duringWork = -2;
    }
    void cleanup() {
        form.reset();
        QCOMPARE(CursorNow(), -1);
        dir.reset();
    }

    void requestsShowTheBusyCursorWhileTheyWork_data() {
        QTest::addColumn<QString>("request");
        QTest::newRow("Start on the tree") << "start";
        QTest::newRow("Edit > Paste") << "paste";
        QTest::newRow("File > New Project") << "new";
        QTest::newRow("File > Open Project...") << "open";
        QTest::newRow("File > Reopen") << "reopen";
        QTest::newRow("File > Save Project") << "save";
        QTest::newRow("File > Save Project As...") << "save as";
        QTest::newRow("a card's Open...") << "open list";
        QTest::newRow("a card's Save...") << "save list";
    }
    void requestsShowTheBusyCursorWhileTheyWork() {
        QFETCH(QString, request);
        const std::string project = file("p.qvp");
        // A valid project file and a two-line list file give the open requests something to load;
        // list 1 gets items for the tree operation and for the list save.
        WriteFileAtomically(project, ProjectText(TWorkspace()));
        const std::string list = file("l.lst");
        WriteFileAtomically(list, "a\r\nb\r\n");
        form->Lists[1]->Items.SetText("1\r\n2\r\n");
        // The plain save gets a file name to save under, and both saves start from a modified
        // project.
        if (request == "save")
            form->ProjectFileName = file("s.qvp");
        if (request == "save" || request == "save as")
            form->SetModified(true);
        // Watched only after the setup, so the setup's own list filling and modified flag are not
        // taken for the work.
        WatchWork();

        if (request == "start") {
            form->TreeView1->setCurrentItem(
                testsupport::NodeAt(form->TreeView1, "Operations with 1 list\\Basic\\Reverse"));
            QTest::mouseClick(form->Button3, Qt::LeftButton);
        } else if (request == "paste") {
            QGuiApplication::clipboard()->setText(QStringLiteral("x\ny"));
            form->Paste1->trigger();
        } else if (request == "new") {
            form->Newproject1->trigger();
        } else if (request == "open") {
            FileDialog::setNextFileName(project);
            form->OpenProject1->trigger();
        } else if (request == "reopen") {
            form->AddRecentFile(project);
            // The recent file goes first in the Reopen menu, so the menu's first action reopens
            // the project.
            form->Reopen1->actions().constFirst()->trigger();
        } else if (request == "save") {
            form->SaveProject1->trigger();
        } else if (request == "save as") {
            FileDialog::setNextFileName(file("as.qvp"));
            form->SaveProjectAs1->trigger();
        } else if (request == "open list") {
            FileDialog::setNextFileName(list);
            // Link 2 of a card opens a list file; link 3 saves one.
            ClickLink(1, 2);
        } else if (request == "save list") {
            FileDialog::setNextFileName(file("saved.lst"));
            ClickLink(1, 3);
        }
        // The cursor was busy when the work first showed a result (-2 would mean it showed
        // nothing) and is back to none once the request has returned.
        QCOMPARE(duringWork, int(Qt::WaitCursor));
        QCOMPARE(CursorNow(), -1);
    }

    // The request is busy, but its dialog and the save-changes question wait for the user.
    void dialogsAndQuestionsOfARequestShowTheUsualCursor() {
        int inDialog = -2;
        // The handler runs when the dialog becomes modal: it records the cursor, picks the first
        // entry in each box and confirms.
        auto dialog = WhenModal<TSelect2ListsForm>([&](TSelect2ListsForm& f) {
            inDialog = CursorNow();
            for (QComboBox* box : {f.ComboBox1, f.ComboBox2, f.ComboBox3})
                box->setCurrentIndex(0);
            f.Button1->click();
        });
        form->TreeView1->setCurrentItem(
            testsupport::NodeAt(form->TreeView1, "Operations with 2 lists\\Basic\\List1 OR List2"));
        QTest::mouseClick(form->Button3, Qt::LeftButton);
        QVERIFY(dialog->Ran());
        QCOMPARE(inDialog, -1);
        QCOMPARE(CursorNow(), -1);

        int inQuestion = -2;
        // Records the cursor while the save-changes box is up, then answers No.
        auto question = WhenModal<QMessageBox>([&](QMessageBox& box) {
            inQuestion = CursorNow();
            box.button(QMessageBox::No)->click();
        });
        form->Newproject1->trigger(); // the project changed above
        QVERIFY(question->Ran());
        QCOMPARE(inQuestion, -1);
        QCOMPARE(CursorNow(), -1);
    }

    // A request that fails shows its error with the usual cursor, and leaves no busy one.
    void anErrorBoxShowsTheUsualCursor() {
        const std::string bad = file("bad.qvp");
        // Text that is not a project makes opening fail with an error box, which is answered with
        // Ok.
        testsupport::writeFile(bad, "not a project\r\n");
        FileDialog::setNextFileName(bad);
        int inBox = -2;
        auto error = WhenModal<QMessageBox>([&](QMessageBox& box) {
            inBox = CursorNow();
            box.button(QMessageBox::Ok)->click();
        });
        form->OpenProject1->trigger();
        QVERIFY(error->Ran());
        QCOMPARE(inBox, -1);
        QCOMPARE(CursorNow(), -1);
    }
};

QUORV_TEST_MAIN(TestBusyCursor)
#include "test_busycursor.moc"
