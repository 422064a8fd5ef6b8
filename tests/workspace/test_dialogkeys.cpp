// Enter and Esc in every dialog, typed as a user types them: Enter presses the button that
// has the keyboard focus, and OK only while the focus is on a control that is no button.

#include "AboutU1.h"
#include "Application.h"
#include "Desktop.h"
#include "FindDialog.h"
#include "Forms.h"
#include "ListEdit1.h"
#include "ListParts1.h"
#include "MainForm.h"
#include "QtSupport.h"
#include "Sel1List1.h"
#include "Sel2Lists1.h"
#include "SimpleFileListU1.h"
#include "SimpleNumberListU1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <memory>

using testsupport::PressKey;
using testsupport::WhenModal;

namespace {

TDialogForm* Dialog(const QString& name) {
    for (TDialogForm* d : Form1->findChildren<TDialogForm*>())
        if (d->objectName() == name)
            return d;
    return nullptr;
}

// Tab, as the user presses it, until the named control has the focus; false when Tab
// never reaches it.
bool TabTo(QWidget& dialog, const QString& control) {
    for (int i = 0; i < 20; ++i) {
        QWidget* focus = dialog.focusWidget();
        if (focus && focus->objectName() == control)
            return true;
        PressKey(dialog, Qt::Key_Tab);
    }
    return false;
}

// What Enter did, as the row expects it.
enum class Outcome {
    Ok,      // the dialog closed with OK
    Cancel,  // the dialog closed with Cancel
    Clear,   // the edit dialog's items box was emptied; the dialog is still up
    Start,   // the start button ran: the result box holds its result; the dialog is still up
    Browse,  // the folder chooser was asked for; the dialog is still up
    NewLine, // the memo with the focus broke its line; the dialog is still up
};

} // namespace

Q_DECLARE_METATYPE(Outcome)

class TestDialogKeys : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TForm1> form;

private slots:
    void init() {
        form.reset(CreateForms(800));
        FileDialog::takeRequests();
    }
    void cleanup() { form.reset(); }

    void enterPressesTheFocusedButton_data() {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("focus"); // the control Tab goes to before Enter
        QTest::addColumn<Outcome>("outcome");
        // Every control that takes the focus. A box that is no memo, or a check box, leaves
        // Enter to the dialog, and OK takes it; in a memo Enter breaks the line.
        const struct {
            const char* row;
            const char* dialog;
            const char* focus;
            Outcome outcome;
        } rows[] = {
            {"second list: box", "Select1ListForm", "ComboBox1", Outcome::Ok},
            {"second list: OK", "Select1ListForm", "Button1", Outcome::Ok},
            {"second list: Cancel", "Select1ListForm", "Button2", Outcome::Cancel},
            {"two lists: list 1", "Select2ListsForm", "ComboBox1", Outcome::Ok},
            {"two lists: list 2", "Select2ListsForm", "ComboBox2", Outcome::Ok},
            {"two lists: result", "Select2ListsForm", "ComboBox3", Outcome::Ok},
            {"two lists: OK", "Select2ListsForm", "Button1", Outcome::Ok},
            {"two lists: Cancel", "Select2ListsForm", "Button2", Outcome::Cancel},
            {"parts: items box", "ListPartsForm", "CheckBox1", Outcome::Ok},
            {"parts: comment box", "ListPartsForm", "CheckBox4", Outcome::Ok},
            {"parts: OK", "ListPartsForm", "Button1", Outcome::Ok},
            {"parts: Cancel", "ListPartsForm", "Button2", Outcome::Cancel},
            {"edit: name", "ListEditForm", "Edit1", Outcome::Ok},
            {"edit: file name", "ListEditForm", "Edit2", Outcome::Ok},
            {"edit: items", "ListEditForm", "Memo1", Outcome::NewLine},
            {"edit: Clear", "ListEditForm", "Button3", Outcome::Clear},
            {"edit: comment", "ListEditForm", "Memo2", Outcome::NewLine},
            {"edit: OK", "ListEditForm", "Button1", Outcome::Ok},
            {"edit: Cancel", "ListEditForm", "Button2", Outcome::Cancel},
            {"numbers: 1st number", "SimpleNumberListForm", "UpDown1", Outcome::Ok},
            {"numbers: 2nd number", "SimpleNumberListForm", "UpDown2", Outcome::Ok},
            {"numbers: count", "SimpleNumberListForm", "UpDown3", Outcome::Ok},
            {"numbers: Start", "SimpleNumberListForm", "Button1", Outcome::Start},
            {"numbers: result", "SimpleNumberListForm", "Memo1", Outcome::NewLine},
            {"numbers: OK", "SimpleNumberListForm", "Button2", Outcome::Ok},
            {"numbers: Cancel", "SimpleNumberListForm", "Button3", Outcome::Cancel},
            {"files: mask", "SimpleFileListForm", "ComboBox1", Outcome::Ok},
            {"files: Start", "SimpleFileListForm", "Button4", Outcome::Start},
            {"files: location", "SimpleFileListForm", "ComboBox2", Outcome::Ok},
            {"files: browse", "SimpleFileListForm", "Button1", Outcome::Browse},
            {"files: subfolders", "SimpleFileListForm", "CheckBox1", Outcome::Ok},
            {"files: result", "SimpleFileListForm", "Memo1", Outcome::NewLine},
            {"files: OK", "SimpleFileListForm", "Button2", Outcome::Ok},
            {"files: Cancel", "SimpleFileListForm", "Button3", Outcome::Cancel},
            {"about: OK", "AboutForm", "Button1", Outcome::Ok},
        };
        for (const auto& r : rows)
            QTest::newRow(r.row) << QString::fromLatin1(r.dialog) << QString::fromLatin1(r.focus)
                                 << r.outcome;
    }
    void enterPressesTheFocusedButton() {
        QFETCH(QString, dialog);
        QFETCH(QString, focus);
        QFETCH(Outcome, outcome);
        TDialogForm* d = Dialog(dialog);
        QVERIFY(d);
        // The creation dialogs' OK waits for their start button.
        auto* start = d->findChild<QPushButton*>(
            dialog == "SimpleFileListForm" ? QStringLiteral("Button4") : QStringLiteral("Button1"));
        const bool creation = dialog.startsWith(u"Simple");
        if (auto* files = qobject_cast<TSimpleFileListForm*>(d))
            files->ComboBox2->setEditText(QStringLiteral("/nonexistent-folder-of-no-one/"));
        if (auto* edit = qobject_cast<TListEditForm*>(d))
            edit->SetItemsText("a\r\nb\r\n");
        form->FillSelect1ListForm();
        form->FillSelect2ListsForm();
        FileDialog::setNextCancel(); // only the browse button asks for it

        bool stillUp = false;
        QString result;
        auto driver = WhenModal<TDialogForm>([&](TDialogForm& f) {
            if (creation && outcome != Outcome::Start)
                QTest::mouseClick(start, Qt::LeftButton);
            // The list-choice dialogs' OK waits for a choice in every box.
            for (QComboBox* box : f.findChildren<QComboBox*>())
                if (!box->isEditable()) {
                    box->setFocus(Qt::TabFocusReason);
                    PressKey(f, Qt::Key_Down);
                }
            if (!TabTo(f, focus)) {
                f.reject();
                return;
            }
            if (outcome == Outcome::Start) // the start button's earlier result, if any
                if (auto* memo = f.findChild<QPlainTextEdit*>(QStringLiteral("Memo1")))
                    memo->clear();
            auto* typedInto = f.findChild<QPlainTextEdit*>(focus);
            if (typedInto) {
                typedInto->setPlainText(QStringLiteral("ab"));
                typedInto->moveCursor(QTextCursor::End);
            }
            PressKey(f, Qt::Key_Return);
            stillUp = f.isVisible();
            if (auto* memo =
                    typedInto ? typedInto : f.findChild<QPlainTextEdit*>(QStringLiteral("Memo1")))
                result = memo->toPlainText();
            if (stillUp)
                PressKey(f, Qt::Key_Escape);
        });
        const int modal = d->ShowModal();
        QVERIFY(driver->Ran());
        const QList<FileDialog::Request> asked = FileDialog::takeRequests();
        switch (outcome) {
        case Outcome::Ok:
        case Outcome::Cancel:
            QVERIFY2(!stillUp, "Enter left the dialog up");
            QCOMPARE(modal, int(outcome == Outcome::Ok ? mrOk : mrCancel));
            break;
        case Outcome::Clear:
            QVERIFY(stillUp);
            QCOMPARE(result, QString());
            QCOMPARE(modal, int(mrCancel));
            break;
        case Outcome::Start:
            QVERIFY(stillUp);
            if (dialog == "SimpleNumberListForm")
                QVERIFY(!result.isEmpty());
            else
                QCOMPARE(qobject_cast<TSimpleFileListForm*>(d)->Label4->text(),
                         QStringLiteral("0 files found."));
            QCOMPARE(modal, int(mrCancel));
            break;
        case Outcome::NewLine:
            QVERIFY(stillUp);
            QCOMPARE(result, QStringLiteral("ab\n"));
            QCOMPARE(modal, int(mrCancel));
            break;
        case Outcome::Browse:
            QVERIFY(stillUp);
            QCOMPARE(asked.size(), 1);
            QCOMPARE(asked[0].kind, FileDialog::Kind::Folder);
            QCOMPARE(modal, int(mrCancel));
            break;
        }
    }

    // A click puts the focus on a button as Tab does: Enter then presses that button again.
    void enterAfterAClickOnClearClearsAgain() {
        TListEditForm& d = *ListEditForm;
        d.SetItemsText("a\r\nb\r\n");
        bool stillUp = false;
        QString items;
        auto driver = WhenModal<TListEditForm>([&](TListEditForm& f) {
            QTest::mouseClick(f.Button3, Qt::LeftButton);
            QTest::keyClicks(f.Memo1, QStringLiteral("typed"));
            QTest::mouseClick(f.Button3, Qt::LeftButton);
            f.Memo1->setPlainText(QStringLiteral("again"));
            PressKey(f, Qt::Key_Return);
            stillUp = f.isVisible();
            items = f.Memo1->toPlainText();
            if (stillUp)
                PressKey(f, Qt::Key_Escape);
        });
        QCOMPARE(d.ShowModal(), int(mrCancel));
        QVERIFY(driver->Ran());
        QVERIFY(stillUp);
        QCOMPARE(items, QString());
    }

    // Edit > Delete: Tab to Cancel and Enter clears nothing.
    void deleteCancelledByEnterOnCancelKeepsTheLists() {
        form->Lists[3]->Items.SetText("kept\r\n");
        form->Lists[3]->CheckBox->setChecked(true);
        ListPartsForm->CheckBox1->setChecked(true);
        auto driver = WhenModal<TListPartsForm>([](TListPartsForm& f) {
            if (TabTo(f, QStringLiteral("Button2")))
                PressKey(f, Qt::Key_Return);
            else
                f.accept(); // shows as the failure below
        });
        form->Delete1->trigger();
        QVERIFY(driver->Ran());
        QCOMPARE(form->Lists[3]->Items.Count(), 1);
    }

    // The find window: Enter on Cancel closes it and finds nothing.
    void findWindowEnterOnCancelCloses() {
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        form->Button2->click();
        TFindDialog* find = form->FindDialog1;
        QVERIFY(find);
        QVERIFY(QTest::qWaitForWindowExposed(find));
        QTest::keyClicks(find->Edit1, QStringLiteral("list"));
        QVERIFY(TabTo(*find, QStringLiteral("CancelButton")));
        PressKey(*find, Qt::Key_Return);
        QVERIFY(!find->isVisible());
        QVERIFY(form->TreeView1->selectedItems().isEmpty());
    }
};

QUORV_TEST_MAIN(TestDialogKeys)
#include "test_dialogkeys.moc"
