// The list-choice, list-parts and list-edit dialogs: their look, their controls and what a
// showing resets or keeps.

#include "Application.h"
#include "DialogBase.h"
#include "Forms.h"
#include "ListEdit1.h"
#include "ListParts1.h"
#include "MainForm.h"
#include "QtSupport.h"
#include "Sel1List1.h"
#include "Sel2Lists1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <memory>

using testsupport::WhenModal;

namespace {

// Maps a dialog's name to its global instance; any name not listed gives the edit dialog.
TDialogForm* Dialog(const QString& name) {
    if (name == "Select1ListForm")
        return Select1ListForm;
    if (name == "Select2ListsForm")
        return Select2ListsForm;
    if (name == "ListPartsForm")
        return ListPartsForm;
    return ListEditForm;
}

// The controls that Tab visits, in order, starting from first.
QStringList TabOrder(QWidget* first) {
    // Starts at first and follows the focus chain until it comes back to first; the limit of 20
    // names stops a chain that never returns.
    QStringList names;
    QWidget* w = first;
    do {
        // Only widgets that accept Tab focus are counted, so labels and group boxes are skipped.
        if (w->focusPolicy() & Qt::TabFocus)
            names << w->objectName();
        w = w->nextInFocusChain();
    } while (w != first && names.size() < 20);
    return names;
}

} // namespace

// init creates the main form and its dialogs for each test, and cleanup destroys them, so a dialog
// changed in one test does not carry its state into the next.
class TestListDialogs : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TForm1> form;

private slots:
    void init() { form.reset(CreateForms(800)); }
    void cleanup() { form.reset(); }

    void dialogsHaveTheirCaptionSizeAndBorder_data() {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("sizeable");
        QTest::newRow("second list") << "Select1ListForm"
                                     << "Select 2nd list for operation" << QSize(334, 144) << false;
        QTest::newRow("two lists") << "Select2ListsForm"
                                   << "Select lists for operation" << QSize(336, 191) << false;
        QTest::newRow("parts") << "ListPartsForm"
                               << "Select elements for operation" << QSize(352, 188) << false;
        QTest::newRow("edit") << "ListEditForm"
                              << "Edit selected list" << QSize(445, 363) << true;
    }
    void dialogsHaveTheirCaptionSizeAndBorder() {
        QFETCH(QString, dialog);
        QFETCH(QString, caption);
        QFETCH(QSize, size);
        QFETCH(bool, sizeable);
        TDialogForm* d = Dialog(dialog);
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), caption);
        QCOMPARE(d->size(), size);
        QVERIFY(!d->isVisible());
        // The dialog is a child of the main window, so it is destroyed with the form in cleanup.
        QCOMPARE(d->parentWidget(), form.get()); // stays above the main window
        QVERIFY(!(d->windowFlags() & Qt::WindowMinimizeButtonHint));
        QCOMPARE(bool(d->windowFlags() & Qt::WindowMaximizeButtonHint), sizeable);
        // A fixed dialog has equal minimum and maximum sizes; a sizeable one does not.
        QCOMPARE(d->minimumSize() == d->maximumSize(), !sizeable);
        // Every dialog takes the desktop's font in place of its design font.
        QCOMPARE(d->font(), QFontDatabase::systemFont(QFontDatabase::GeneralFont));
        auto* ok = d->findChild<QPushButton*>("Button1");
        auto* cancel = d->findChild<QPushButton*>("Button2");
        QCOMPARE(ok->text(), QStringLiteral("OK"));
        QVERIFY(ok->isDefault());
        QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
        // OK is the default button, so Enter presses it.
        QCOMPARE(ok->size(), QSize(75, 25));
    }

    void controlsStandInTabOrder_data() {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("second list")
            << "Select1ListForm" << QStringList{"ComboBox1", "Button1", "Button2"};
        QTest::newRow("two lists")
            << "Select2ListsForm"
            << QStringList{"ComboBox1", "ComboBox2", "ComboBox3", "Button1", "Button2"};
        QTest::newRow("parts") << "ListPartsForm"
                               << QStringList{"CheckBox1", "CheckBox2", "CheckBox3",
                                              "CheckBox4", "Button1",   "Button2"};
        QTest::newRow("edit") << "ListEditForm"
                              << QStringList{"Edit1", "Edit2",   "Memo1",  "Button3",
                                             "Memo2", "Button1", "Button2"};
    }
    void controlsStandInTabOrder() {
        QFETCH(QString, dialog);
        QFETCH(QStringList, order);
        TDialogForm* d = Dialog(dialog);
        // The walk starts at the first expected control, so the list also shows that nothing else
        // comes between its entries.
        QCOMPARE(TabOrder(d->findChild<QWidget*>(order.first())), order);
    }

    void showingPutsTheFocusOnTheFirstControl_data() {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("focus");
        QTest::newRow("second list") << "Select1ListForm"
                                     << "ComboBox1";
        QTest::newRow("two lists") << "Select2ListsForm"
                                   << "ComboBox1";
        QTest::newRow("parts") << "ListPartsForm"
                               << "CheckBox1";
        QTest::newRow("edit") << "ListEditForm"
                              << "Edit1";
    }
    void showingPutsTheFocusOnTheFirstControl() {
        QFETCH(QString, dialog);
        QFETCH(QString, focus);
        TDialogForm* d = Dialog(dialog);
        // Puts the focus on Cancel beforehand, so the test shows that a showing moves it back to
        // the first control.
        d->findChild<QPushButton*>("Button2")->setFocus(); // where an earlier showing left it
        QString focused;
        // Matches whichever dialog shows, since every dialog here is a TDialogForm.
        auto driver = WhenModal<TDialogForm>([&focused](TDialogForm& f) {
            focused = f.focusWidget() ? f.focusWidget()->objectName() : QString();
            // Rejecting ends the showing with mrCancel.
            f.reject();
        });
        QCOMPARE(d->ShowModal(), int(mrCancel));
        QVERIFY(driver->Ran());
        QCOMPARE(focused, focus);
    }

    void keysAndCloseButtonGiveTheirResults_data() {
        QTest::addColumn<int>("key"); // 0: the title bar's close button
        QTest::addColumn<int>("result");
        QTest::newRow("Enter presses OK") << int(Qt::Key_Return) << int(mrOk);
        QTest::newRow("Esc cancels") << int(Qt::Key_Escape) << int(mrCancel);
        QTest::newRow("close button cancels") << 0 << int(mrCancel);
    }
    void keysAndCloseButtonGiveTheirResults() {
        QFETCH(int, key);
        QFETCH(int, result);
        auto driver = WhenModal<TListPartsForm>([key](TListPartsForm& f) {
            // A zero key stands for the title bar's close button and is sent as close().
            if (key)
                QTest::keyClick(&f, Qt::Key(key));
            else
                f.close();
        });
        // Enter gives the default button's result, OK; Esc and close give Cancel.
        QCOMPARE(ListPartsForm->ShowModal(), result);
        QVERIFY(driver->Ran());
    }

    void partsDialogShowsItsBoxes() {
        QCOMPARE(ListPartsForm->GroupBox1->title(), QStringLiteral("Elements of list"));
        const QCheckBox* boxes[] = {ListPartsForm->CheckBox1, ListPartsForm->CheckBox2,
                                    ListPartsForm->CheckBox3, ListPartsForm->CheckBox4};
        const char* captions[] = {"List items", "Name", "File name", "Comment"};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(boxes[i]->text(), QString::fromLatin1(captions[i]));
            QVERIFY(!boxes[i]->isChecked());
            QCOMPARE(boxes[i]->parentWidget(), ListPartsForm->GroupBox1);
            // The boxes lie inside the group box, 23 pixels apart from the top one at (24, 24).
            QCOMPARE(boxes[i]->pos(), QPoint(24, 24 + 23 * i));
        }
    }

    // Dragged smaller than designed, the boxes would run over each other or vanish.
    void sizeableDialogsGoNoSmallerThanDesigned_data() {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QSize>("design");
        QTest::newRow("edit") << "ListEditForm" << QSize(445, 363);
        QTest::newRow("files") << "SimpleFileListForm" << QSize(426, 335);
    }
    void sizeableDialogsGoNoSmallerThanDesigned() {
        QFETCH(QString, dialog);
        QFETCH(QSize, design);
        auto* d = form->findChild<TDialogForm*>(dialog);
        QVERIFY(d);
        d->show();
        QVERIFY(QTest::qWaitForWindowExposed(d));
        // A resize below the design size stops at the design size.
        d->resize(120, 80);
        QCOMPARE(d->size(), design);
        d->resize(design + QSize(60, 40)); // and larger as before
        QCOMPARE(d->size(), design + QSize(60, 40));
        auto* memo = d->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
        // Shrunk again after growing, Memo1 keeps a height of at least 100.
        d->resize(120, 80);
        QVERIFY(memo->height() >= 100);
        d->hide();
    }

    void editDialogFollowsItsEdgesWhenResized() {
        TListEditForm& d = *ListEditForm;
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        const QRect memo1 = d.Memo1->geometry(), memo2 = d.Memo2->geometry();
        const QRect edit1 = d.Edit1->geometry(), clear = d.Button3->geometry();
        const QRect ok = d.Button1->geometry(), comment = d.Label4->geometry();
        // Grows the dialog by 100 to the right and 50 downward.
        d.resize(d.width() + 100, d.height() + 50);
        // Memo1 grows with both edges; Memo2 moves down 50 and widens by 100; Edit1 only widens.
        QCOMPARE(d.Memo1->geometry(), memo1.adjusted(0, 0, 100, 50));
        QCOMPARE(d.Memo2->geometry(), memo2.adjusted(0, 50, 100, 50));
        QCOMPARE(d.Edit1->geometry(), edit1.adjusted(0, 0, 100, 0));
        // Clear moves right, OK moves right and down, and the comment label moves down; Label1
        // stays where it was.
        QCOMPARE(d.Button3->geometry(), clear.translated(100, 0));
        QCOMPARE(d.Button1->geometry(), ok.translated(100, 50));
        QCOMPARE(d.Label4->geometry(), comment.translated(0, 50));
        QCOMPARE(d.Label1->pos(), QPoint(16, 27));
    }

    void editDialogClearEmptiesTheItemsOnly() {
        TListEditForm& d = *ListEditForm;
        d.Edit1->setText("name");
        d.Memo1->setPlainText("a\nb");
        d.Memo2->setPlainText("comment");
        // Works without showing the dialog.
        QTest::mouseClick(d.Button3, Qt::LeftButton);
        QCOMPARE(d.Memo1->toPlainText(), QString());
        QCOMPARE(d.Edit1->text(), QStringLiteral("name"));
        QCOMPARE(d.Memo2->toPlainText(), QStringLiteral("comment"));
        // Tab leaves the item box instead of typing a tab, which the tab order above needs.
        QVERIFY(d.Memo1->tabChangesFocus());
        QCOMPARE(d.Memo1->lineWrapMode(), QPlainTextEdit::NoWrap);
        QCOMPARE(d.Memo2->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    }

    void labelsStayClearOfTheirControlsInALargerFont() {
        const QList<TDialogForm*> dialogs = form->findChildren<TDialogForm*>();
        // The check covers every dialog the form created, at least six of them.
        QVERIFY(dialogs.size() >= 6);
        for (TDialogForm* d : dialogs) {
            if (d->objectName() == "AboutForm")
                continue; // it keeps its design fonts
            // A larger font than the design font makes the labels wider.
            d->setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
            for (QLabel* label : d->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
                QVERIFY(label->x() >= 0);
                for (QWidget* other : d->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                    const QRect g = other->geometry();
                    // A control counts as beside the label if it is not a label, starts right of
                    // the label's left edge and overlaps it vertically; the label must end before
                    // that control begins.
                    const bool beside = !qobject_cast<QLabel*>(other) && g.left() > label->x() &&
                                        g.top() < label->geometry().bottom() &&
                                        g.bottom() > label->y();
                    if (beside)
                        QVERIFY2(label->geometry().right() < g.left(),
                                 qPrintable(d->objectName() + "." + label->objectName()));
                }
            }
        }
    }

    void contentFontWhereCalibriIsInstalled_data() {
        QTest::addColumn<QStringList>("families");
        QTest::addColumn<bool>("calibri");
        // The family list is matched without regard to case, and the memo gets the family's own
        // spelling.
        QTest::newRow("installed") << QStringList{"DejaVu Sans", "calibri"} << true;
        QTest::newRow("missing") << QStringList{"DejaVu Sans"} << false;
    }
    void contentFontWhereCalibriIsInstalled() {
        QFETCH(QStringList, families);
        QFETCH(bool, calibri);
        QWidget window;
        window.setFont(QFont(QStringLiteral("Tahoma"), 8));
        auto* memo = new QPlainTextEdit(&window);
        // With the family installed, the memo gets its own font; otherwise it keeps inheriting the
        // window's font.
        UseContentFont(memo, families);
        // Changing the parent's font afterwards shows whether the memo still follows it: only a
        // memo without Calibri picks up the 13 points.
        window.setFont(QFont(QStringLiteral("DejaVu Serif"), 13)); // the desktop's font
        if (calibri) {
            QCOMPARE(memo->font().family(), QStringLiteral("Calibri"));
            QCOMPARE(memo->font().pointSize(), 10);
        } else {
            QCOMPARE(memo->font().pointSize(), 13);
        }
        // A second call keeps the font the memo already has: Calibri at 10 points, or the 13
        // points it inherited.
        UseContentFont(memo, families); // a box with the font keeps it as it is
        QCOMPARE(memo->font().pointSize(), calibri ? 10 : 13);
    }
};

QUORV_TEST_MAIN(TestListDialogs)
#include "test_listdialogs.moc"
