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

#include <QAbstractItemView>
#include <QAbstractSpinBox>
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

// What a key did, as a row expects it.
enum class Outcome {
    Ok,      // the dialog closed with OK
    Cancel,  // the dialog closed with Cancel
    Clear,   // the edit dialog's items box was emptied; the dialog is still up
    Start,   // the start button ran: the result box holds its result; the dialog is still up
    Browse,  // the folder chooser was asked for; the dialog is still up
    NewLine, // the memo with the focus broke its line; the dialog is still up
    Toggle,  // the check box with the focus changed its state; the dialog is still up
    Blank,   // a blank was typed into the box with the focus (over the text Tab selected);
             // the dialog is still up
    List,    // the list box with the focus opened its list; the dialog is still up
};

// Every control of every dialog that takes the focus, with what Enter and Space do there.
// Enter presses the button with the focus; elsewhere OK takes it, but in a memo, where it
// breaks the line. Space presses a button, toggles a check box, opens a list box's list
// and types a blank into a text box. Esc cancels from every one of them.
struct ControlRow {
    const char* row;
    const char* dialog;
    const char* focus;
    Outcome enter;
    Outcome space;
};
using O = Outcome;
const ControlRow Controls[] = {
    {"second list: box", "Select1ListForm", "ComboBox1", O::Ok, O::List},
    {"second list: OK", "Select1ListForm", "Button1", O::Ok, O::Ok},
    {"second list: Cancel", "Select1ListForm", "Button2", O::Cancel, O::Cancel},
    {"two lists: list 1", "Select2ListsForm", "ComboBox1", O::Ok, O::List},
    {"two lists: list 2", "Select2ListsForm", "ComboBox2", O::Ok, O::List},
    {"two lists: result", "Select2ListsForm", "ComboBox3", O::Ok, O::List},
    {"two lists: OK", "Select2ListsForm", "Button1", O::Ok, O::Ok},
    {"two lists: Cancel", "Select2ListsForm", "Button2", O::Cancel, O::Cancel},
    {"parts: items box", "ListPartsForm", "CheckBox1", O::Ok, O::Toggle},
    {"parts: name box", "ListPartsForm", "CheckBox2", O::Ok, O::Toggle},
    {"parts: file name box", "ListPartsForm", "CheckBox3", O::Ok, O::Toggle},
    {"parts: comment box", "ListPartsForm", "CheckBox4", O::Ok, O::Toggle},
    {"parts: OK", "ListPartsForm", "Button1", O::Ok, O::Ok},
    {"parts: Cancel", "ListPartsForm", "Button2", O::Cancel, O::Cancel},
    {"edit: name", "ListEditForm", "Edit1", O::Ok, O::Blank},
    {"edit: file name", "ListEditForm", "Edit2", O::Ok, O::Blank},
    {"edit: items", "ListEditForm", "Memo1", O::NewLine, O::Blank},
    {"edit: Clear", "ListEditForm", "Button3", O::Clear, O::Clear},
    {"edit: comment", "ListEditForm", "Memo2", O::NewLine, O::Blank},
    {"edit: OK", "ListEditForm", "Button1", O::Ok, O::Ok},
    {"edit: Cancel", "ListEditForm", "Button2", O::Cancel, O::Cancel},
    {"numbers: 1st number", "SimpleNumberListForm", "UpDown1", O::Ok, O::Blank},
    {"numbers: 2nd number", "SimpleNumberListForm", "UpDown2", O::Ok, O::Blank},
    {"numbers: count", "SimpleNumberListForm", "UpDown3", O::Ok, O::Blank},
    {"numbers: Start", "SimpleNumberListForm", "Button1", O::Start, O::Start},
    {"numbers: result", "SimpleNumberListForm", "Memo1", O::NewLine, O::Blank},
    {"numbers: OK", "SimpleNumberListForm", "Button2", O::Ok, O::Ok},
    {"numbers: Cancel", "SimpleNumberListForm", "Button3", O::Cancel, O::Cancel},
    {"files: mask", "SimpleFileListForm", "ComboBox1", O::Ok, O::Blank},
    {"files: Start", "SimpleFileListForm", "Button4", O::Start, O::Start},
    {"files: location", "SimpleFileListForm", "ComboBox2", O::Ok, O::Blank},
    {"files: browse", "SimpleFileListForm", "Button1", O::Browse, O::Browse},
    {"files: subfolders", "SimpleFileListForm", "CheckBox1", O::Ok, O::Toggle},
    {"files: result", "SimpleFileListForm", "Memo1", O::NewLine, O::Blank},
    {"files: OK", "SimpleFileListForm", "Button2", O::Ok, O::Ok},
    {"files: Cancel", "SimpleFileListForm", "Button3", O::Cancel, O::Cancel},
    {"about: OK", "AboutForm", "Button1", O::Ok, O::Ok},
};

// The text of a text box of any kind; empty for other controls.
QString TextOf(QWidget* control) {
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return edit->text();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(control))
        return memo->toPlainText();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(control))
        return spin->text();
    if (auto* box = qobject_cast<QComboBox*>(control))
        return box->currentText();
    return {};
}

} // namespace

Q_DECLARE_METATYPE(Outcome)

class TestDialogKeys : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TForm1> form;

    // One row per control, with the outcome the key has there (Cancel for Esc).
    static void ControlRows(Qt::Key key) {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("focus"); // the control Tab goes to before the key
        QTest::addColumn<Outcome>("outcome");
        for (const ControlRow& r : Controls)
            QTest::newRow(r.row) << QString::fromLatin1(r.dialog) << QString::fromLatin1(r.focus)
                                 << (key == Qt::Key_Return  ? r.enter
                                     : key == Qt::Key_Space ? r.space
                                                            : Outcome::Cancel);
    }

    // Shows the row's dialog, Tabs to its control, presses key there and checks the outcome.
    void PressOnControl(Qt::Key key) {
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
        bool checkedBefore = false, checkedAfter = false, listOpened = false;
        QString result, before, typed;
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
            QWidget* control = f.findChild<QWidget*>(focus);
            if (outcome == Outcome::Start) // the start button's earlier result, if any
                if (auto* memo = f.findChild<QPlainTextEdit*>(QStringLiteral("Memo1")))
                    memo->clear();
            auto* typedInto = qobject_cast<QPlainTextEdit*>(control);
            if (typedInto) {
                typedInto->setPlainText(QStringLiteral("ab"));
                typedInto->moveCursor(QTextCursor::End);
            }
            auto* check = qobject_cast<QCheckBox*>(control);
            checkedBefore = check && check->isChecked();
            before = TextOf(control);
            PressKey(f, key);
            stillUp = f.isVisible();
            checkedAfter = check && check->isChecked();
            typed = TextOf(control);
            if (auto* box = qobject_cast<QComboBox*>(control); box && !box->isEditable()) {
                listOpened = box->view()->isVisible();
                box->hidePopup();
            }
            if (auto* memo =
                    typedInto ? typedInto : f.findChild<QPlainTextEdit*>(QStringLiteral("Memo1")))
                result = memo->toPlainText();
            if (stillUp)
                PressKey(f, Qt::Key_Escape);
        });
        const int modal = d->ShowModal();
        QVERIFY(driver->Ran());
        const QList<FileDialog::Request> asked = FileDialog::takeRequests();
        if (outcome == Outcome::Ok || outcome == Outcome::Cancel) {
            QVERIFY2(!stillUp, "the key left the dialog up");
            QCOMPARE(modal, int(outcome == Outcome::Ok ? mrOk : mrCancel));
            return;
        }
        QVERIFY2(stillUp, "the key closed the dialog");
        QCOMPARE(modal, int(mrCancel)); // closed afterwards by Esc
        switch (outcome) {
        case Outcome::Clear:
            QCOMPARE(result, QString());
            break;
        case Outcome::Start:
            if (dialog == "SimpleNumberListForm")
                QVERIFY(!result.isEmpty());
            else
                QCOMPARE(qobject_cast<TSimpleFileListForm*>(d)->Label4->text(),
                         QStringLiteral("0 files found."));
            break;
        case Outcome::NewLine:
            QCOMPARE(result, QStringLiteral("ab\n"));
            break;
        case Outcome::Browse:
            QCOMPARE(asked.size(), 1);
            QCOMPARE(asked[0].kind, FileDialog::Kind::Folder);
            break;
        case Outcome::Toggle:
            QVERIFY(checkedAfter != checkedBefore);
            break;
        case Outcome::Blank:
            QVERIFY2(typed != before, qPrintable(typed));
            break;
        case Outcome::List:
            QVERIFY(listOpened);
            break;
        default:
            break;
        }
    }

private slots:
    void init() {
        form.reset(CreateForms(800));
        FileDialog::takeRequests();
    }
    void cleanup() { form.reset(); }

    void enterPressesTheFocusedButton_data() { ControlRows(Qt::Key_Return); }
    void enterPressesTheFocusedButton() { PressOnControl(Qt::Key_Return); }

    void spaceActsOnTheFocusedControl_data() { ControlRows(Qt::Key_Space); }
    void spaceActsOnTheFocusedControl() { PressOnControl(Qt::Key_Space); }

    void escCancelsFromEveryControl_data() { ControlRows(Qt::Key_Escape); }
    void escCancelsFromEveryControl() { PressOnControl(Qt::Key_Escape); }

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
