// The two list-creation dialogs, driven through their real controls: the number sequence
// and the file search on a small tree; the folder chooser is answered in advance.

#include "AnsiText.h"
#include "Application.h"
#include "Desktop.h"
#include "Forms.h"
#include "MainForm.h"
#include "MessageBox.h"
#include "QtSupport.h"
#include "SimpleFileListU1.h"
#include "SimpleNumberListU1.h"
#include "TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyleOptionSpinBox>
#include <QTest>

#include <algorithm>
#include <memory>
#include <sys/stat.h>

namespace {

using testsupport::TempDir;
using testsupport::writeFile;

// Splits the memo's text, converted from ANSI, into lines at CR LF. For example "1\r\n2\r\n"
// splits into "1", "2" and "", and the trailing empty piece is dropped, giving two lines; an empty
// memo gives no lines.
QStringList MemoLines(const QPlainTextEdit& memo) {
    QStringList lines = AnsiToQString(MemoText(memo)).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the final break starts no line
    return lines;
}

// The control of controls that holds the keyboard focus (a spin box's own edit counts as
// the spin box).
QWidget* FocusedOf(const QList<QWidget*>& controls) {
    // Climbs from the focus widget through its parents and returns the first one listed; nullptr
    // when focus lies outside all of them.
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (controls.contains(w))
            return w;
    return nullptr;
}

// The result box shows "Calibri" 2 points larger where it is installed, else the
// dialog's font.
void CheckContentFont(QDialog& dialog, QPlainTextEdit& memo) {
    // Calibri is looked up case-insensitively; its expected size is an 8-point Tahoma font's size
    // as QFont reports it, plus 2.
    if (QFontDatabase::families().contains(QStringLiteral("Calibri"), Qt::CaseInsensitive)) {
        QCOMPARE(memo.font().family(), QStringLiteral("Calibri"));
        QCOMPARE(memo.font().pointSizeF(), QFont(QStringLiteral("Tahoma"), 8).pointSizeF() + 2);
    } else {
        QCOMPARE(memo.font(), dialog.font());
    }
}

// The controls in the order Tab visits them, from the first one on.
QList<QWidget*> TabOrder(const QList<QWidget*>& controls) {
    // Starts with the tab focus reason, as a real Tab would give. After each control is recorded
    // one Tab is pressed, so n controls take n presses. A control that is skipped or out of place
    // shows up as a mismatch or nullptr in the result.
    controls.first()->setFocus(Qt::TabFocusReason);
    QList<QWidget*> order;
    for (int i = 0; i < controls.size(); ++i) {
        order << FocusedOf(controls);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    return order;
}

} // namespace

// Each test gets a fresh main form from CreateForms in init. Numbers() and Files() dereference
// global dialog pointers, so they are called only after init has built the forms.
class TestCreationDialogs : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TForm1> form;
    // Catches any message box a test did not expect: it is logged and rejected so the test cannot
    // block, and cleanup fails the test if one ran.
    std::unique_ptr<testsupport::ModalDriver> unexpectedBox;

    TSimpleNumberListForm& Numbers() { return *SimpleNumberListForm; }
    TSimpleFileListForm& Files() { return *SimpleFileListForm; }

    // Shows the dialog without a modal loop, so the test keeps control and ends with reject or an
    // OK click.
    void Open(QDialog& dialog) {
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    }

private slots:
    void init() {
        MessageBox::takeAnswered();
        FileDialog::takeRequests();
        // Rejecting closes the box, so the modal loop that opened it returns.
        unexpectedBox = testsupport::WhenModal<QMessageBox>([](QMessageBox& box) {
            qWarning() << "unexpected:" << box.text();
            box.reject();
        });
        form.reset(CreateForms(800));
    }
    void cleanup() {
        QVERIFY(!unexpectedBox->Ran());
        form.reset();
        // Drops dialog answers a test queued but did not use, so they cannot reach the next test.
        FileDialog::takeRequests();
    }

    // --- "Create simple list of numbers" ---

    void numberDialogAsDesigned() {
        TSimpleNumberListForm& f = Numbers();
        QCOMPARE(f.windowTitle(), QStringLiteral("Create simple list of numbers"));
        QCOMPARE(f.size(), QSize(359, 280));
        QCOMPARE(f.minimumSize(), f.maximumSize()); // a fixed border
        QCOMPARE(f.parentWidget(), form.get());
        QCOMPARE(f.Label1->text(), QStringLiteral("1st number:"));
        QCOMPARE(f.Label2->text(), QStringLiteral("2nd number:"));
        QCOMPARE(f.Label3->text(), QStringLiteral("Count:"));
        QCOMPARE(f.Label4->text(), QStringLiteral("Result:"));
        QCOMPARE(f.Button1->text(), QStringLiteral("Start ->"));
        QCOMPARE(f.Button2->text(), QStringLiteral("OK"));
        QCOMPARE(f.Button3->text(), QStringLiteral("Cancel"));
        QVERIFY(f.Button2->isDefault());
        // The maximum, starting position and top-left corner of each spin box; all three share the
        // 81 by 21 size and a minimum of 0.
        const struct {
            QSpinBox* box;
            int maximum, position;
            QPoint at;
        } numbers[] = {{f.UpDown1, 1000, 1, {104, 40}},
                       {f.UpDown2, 1000, 2, {104, 83}},
                       {f.UpDown3, 10000, 10, {104, 120}}};
        for (const auto& n : numbers) {
            QCOMPARE(n.box->minimum(), 0);
            QCOMPARE(n.box->maximum(), n.maximum);
            QCOMPARE(n.box->value(), n.position);
            // The text must equal the bare number, so no prefix, suffix or group separator shows
            // at these starting values.
            QCOMPARE(n.box->text(), QString::number(n.position));
            QCOMPARE(n.box->geometry(), QRect(n.at, QSize(81, 21)));
            // With wrapping off, the arrows stop at the limits, as checked key by key further
            // down.
            QVERIFY(!n.box->wrapping());
        }
        QCOMPARE(f.Memo1->geometry(), QRect(224, 40, 105, 177));
        QVERIFY(!f.Memo1->isReadOnly());
        // The number result wraps at the box's width, unlike the file result, which does not wrap.
        QCOMPARE(f.Memo1->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QCOMPARE(f.Button2->geometry(), QRect(94, 240, 75, 25));
        QCOMPARE(f.Button3->geometry(), QRect(191, 240, 75, 25));
        CheckContentFont(f, *f.Memo1);
    }

    void numberDialogTabOrder() {
        TSimpleNumberListForm& f = Numbers();
        Open(f);
        f.Button1->click(); // OK takes part once enabled
        const QList<QWidget*> order = {f.UpDown1, f.UpDown2, f.UpDown3, f.Button1,
                                       f.Memo1,   f.Button2, f.Button3};
        QCOMPARE(TabOrder(order), order);
        f.reject();
    }

    // The expected values fit a step of second minus first. With 1000, 0 and 10000 the list goes
    // down by 1000 to 1000 + 9999 × (-1000) = -9998000. With 0, 1000 and 10000 it goes up to 9999
    // × 1000 = 9999000. A count of 0 still gives the first number alone.
    void sequences_data() {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("head");
        QTest::addColumn<QString>("last");
        QTest::newRow("as designed: 1 to 10") << 1 << 2 << 10 << 10 << "1"
                                              << "10";
        QTest::newRow("count 0: the first number") << 4 << 9 << 0 << 1 << "4"
                                                   << "4";
        QTest::newRow("count 1: the first number") << 4 << 9 << 1 << 1 << "4"
                                                   << "4";
        QTest::newRow("1000, 0, 10000: down to -9998000") << 1000 << 0 << 10000 << 10000 << "1000"
                                                          << "-9998000";
        QTest::newRow("0, 1000, 10000: up to 9999000") << 0 << 1000 << 10000 << 10000 << "0"
                                                       << "9999000";
        QTest::newRow("equal numbers: copies") << 3 << 3 << 5 << 5 << "3"
                                               << "3";
    }
    void sequences() {
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(int, count);
        QFETCH(int, lines);
        QFETCH(QString, head);
        QFETCH(QString, last);
        TSimpleNumberListForm& f = Numbers();
        Open(f);
        // OK is disabled until Start has produced a result.
        QVERIFY(!f.Button2->isEnabled());
        f.UpDown1->setValue(first);
        f.UpDown2->setValue(second);
        f.UpDown3->setValue(count);
        QTest::mouseClick(f.Button1, Qt::LeftButton);
        const QStringList result = MemoLines(*f.Memo1);
        QCOMPARE(result.size(), lines);
        QCOMPARE(result.first(), head);
        QCOMPARE(result.last(), last);
        // Any Start enables OK, even one that gives a single line.
        QVERIFY(f.Button2->isEnabled());
        f.reject();
    }

    void typedTextCountsOnlyWithinTheLimits_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("first");
        QTest::newRow("a number") << "7" << 7;
        QTest::newRow("the limit") << "1000" << 1000;
        QTest::newRow("over the limit") << "1001" << 3;
        QTest::newRow("negative") << "-5" << 3;
        QTest::newRow("letters") << "abc" << 3;
        QTest::newRow("empty") << "" << 3;
        QTest::newRow("with a group separator") << "1,000" << 1000;
    }
    void typedTextCountsOnlyWithinTheLimits() {
        QFETCH(QString, typed);
        QFETCH(int, first);
        TSimpleNumberListForm& f = Numbers();
        // US English makes the comma a group separator, so "1,000" reads as 1000.
        f.UpDown1->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        Open(f);
        f.UpDown1->setValue(3);
        // A count of 1 leaves a single line, the first number, in the result.
        f.UpDown3->setValue(1);
        f.UpDown1->findChild<QLineEdit*>()->setText(typed); // as if pasted
        QTest::mouseClick(f.Button1, Qt::LeftButton);
        // A text the box cannot take as a number from 0 to 1000 leaves the earlier position 3.
        QCOMPARE(MemoLines(*f.Memo1), QStringList{QString::number(first)});
        f.reject();
    }

    // Typed key by key, a number beyond the limits stays in the box as typed; "Start ->"
    // takes it only when it is valid, and otherwise the position the box had before.
    void typedKeysCountWhenTheNumberIsRead_data() {
        QTest::addColumn<int>("box"); // 1 first number, 3 count
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("first");
        QTest::newRow("count within the limit") << 3 << "500" << 500 << "1";
        // After four keys the box read 2000, a valid count; the fifth key makes 20000, past 10000.
        // The result still has the earlier 10 lines, so only the text in force at Start counts.
        QTest::newRow("count past the limit: not its first digits") << 3 << "20000" << 10 << "1";
        QTest::newRow("first number past the limit") << 1 << "1500" << 10 << "1";
        QTest::newRow("first number within the limit") << 1 << "150" << 10 << "150";
    }
    void typedKeysCountWhenTheNumberIsRead() {
        QFETCH(int, box);
        QFETCH(QString, typed);
        QFETCH(int, lines);
        QFETCH(QString, first);
        TSimpleNumberListForm& f = Numbers();
        f.UpDown1->setValue(1);
        f.UpDown2->setValue(2);
        f.UpDown3->setValue(10);
        QSpinBox* typedInto = box == 1 ? f.UpDown1 : f.UpDown3;
        Open(f);
        // The window must be active so the key presses below go to the focused box.
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        typedInto->setFocus(Qt::TabFocusReason);
        // Ctrl+A selects the box's text so that typing replaces it.
        testsupport::PressKey(f, Qt::Key_A, Qt::ControlModifier);
        testsupport::TypeText(f, typed);
        QCOMPARE(typedInto->text(), typed); // no keystroke dropped
        QTest::mouseClick(f.Button1, Qt::LeftButton);
        const QStringList result = MemoLines(*f.Memo1);
        QCOMPARE(result.size(), lines);
        // In the first-number rows the count stays 10, so only the head line shows whether the
        // typed 150 or the earlier 1 was used.
        QCOMPARE(result.first(), first);
        f.reject();
    }

    void arrowsStopAtTheLimitsAndShowGroupSeparators() {
        TSimpleNumberListForm& f = Numbers();
        // US English shows 1000 with a comma.
        f.UpDown3->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        Open(f);
        f.UpDown3->setFocus();
        f.UpDown3->setValue(999);
        QCOMPARE(f.UpDown3->text(), QStringLiteral("999"));
        // Up from 999 reaches 1000, and the text picks up the group separator.
        QTest::keyClick(f.UpDown3, Qt::Key_Up);
        QCOMPARE(f.UpDown3->value(), 1000);
        QCOMPARE(f.UpDown3->text(), QStringLiteral("1,000"));
        f.UpDown3->setValue(10000);
        // Without wrapping, Up at 10000 and Down at 0 leave the value where it is.
        QTest::keyClick(f.UpDown3, Qt::Key_Up);
        QCOMPARE(f.UpDown3->value(), 10000);
        QCOMPARE(f.UpDown3->text(), QStringLiteral("10,000"));
        f.UpDown3->setValue(0);
        QTest::keyClick(f.UpDown3, Qt::Key_Down);
        QCOMPARE(f.UpDown3->value(), 0);
        f.reject();
    }

    // The arrows and the Up and Down keys step from the position in force: a number typed
    // within the limits first, otherwise the last valid position.
    void arrowsStepFromTheLastValidPosition_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("step"); // a key in the edit, or a click on an arrow
        QTest::addColumn<int>("position");
        QTest::newRow("past the limit, Up") << 10 << "20000"
                                            << "Up" << 11;
        QTest::newRow("past the limit, Down") << 10 << "20000"
                                              << "Down" << 9;
        QTest::newRow("negative, Up") << 10 << "-5"
                                      << "Up" << 11;
        QTest::newRow("empty, Up") << 10 << ""
                                   << "Up" << 11;
        QTest::newRow("past the limit, the up arrow") << 10 << "20000"
                                                      << "up arrow" << 11;
        QTest::newRow("empty, the down arrow") << 10 << ""
                                               << "down arrow" << 9;
        QTest::newRow("within the limits, Up") << 10 << "500"
                                               << "Up" << 501;
        // The box sits at the top limit, but the valid 5 is typed, so the step starts from 5.
        QTest::newRow("within the limits, typed at the top limit, Up") << 10000 << "5"
                                                                       << "Up" << 6;
        QTest::newRow("within the limits, typed at the bottom limit, the down arrow")
            << 0 << "5"
            << "down arrow" << 4;
        // At a limit the position stays, and the edit shows it instead of the typed text.
        QTest::newRow("past the limit, at the top limit, Up") << 10000 << "20000"
                                                              << "Up" << 10000;
        QTest::newRow("past the limit, at the top limit, the up arrow") << 10000 << "20000"
                                                                        << "up arrow" << 10000;
        // 20000 is not valid, so the step starts from 9999 and reaches the limit 10000.
        QTest::newRow("past the limit, below the top limit, Up") << 9999 << "20000"
                                                                 << "Up" << 10000;
        QTest::newRow("negative, at the bottom limit, Down") << 0 << "-5"
                                                             << "Down" << 0;
        QTest::newRow("negative, at the bottom limit, the down arrow") << 0 << "-5"
                                                                       << "down arrow" << 0;
    }
    void arrowsStepFromTheLastValidPosition() {
        QFETCH(int, from);
        QFETCH(QString, typed);
        QFETCH(QString, step);
        QFETCH(int, position);
        TSimpleNumberListForm& f = Numbers();
        f.UpDown3->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        f.UpDown3->setValue(from);
        Open(f);
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        f.UpDown3->setFocus(Qt::TabFocusReason);
        // Select-all then Backspace empties the box, so the "empty" rows type nothing into an
        // empty edit.
        testsupport::PressKey(f, Qt::Key_A, Qt::ControlModifier);
        testsupport::PressKey(f, Qt::Key_Backspace);
        testsupport::TypeText(f, typed);
        QCOMPARE(f.UpDown3->text(), typed);
        if (step == "Up" || step == "Down") {
            testsupport::PressKey(f, step == "Up" ? Qt::Key_Up : Qt::Key_Down);
        } else {
            // The arrow rectangles come from the style, given an option filled as for the box
            // itself, so the click lands on the intended arrow.
            QStyleOptionSpinBox option;
            option.initFrom(f.UpDown3);
            option.frame = f.UpDown3->hasFrame();
            option.subControls = QStyle::SC_All;
            const QRect arrow = f.UpDown3->style()->subControlRect(
                QStyle::CC_SpinBox, &option,
                step == "up arrow" ? QStyle::SC_SpinBoxUp : QStyle::SC_SpinBoxDown, f.UpDown3);
            QTest::mouseClick(f.UpDown3, Qt::LeftButton, {}, arrow.center());
        }
        QCOMPARE(f.UpDown3->value(), position);
        // The text must show the new position in US format, replacing whatever was typed.
        QCOMPARE(f.UpDown3->text(),
                 QLocale(QLocale::English, QLocale::UnitedStates).toString(position));
        f.reject();
    }

    // OK closes the dialog; on reopening, the numbers stay, but the result is empty and OK is
    // disabled again.
    void reopeningKeepsTheNumbersAndEmptiesTheResult() {
        TSimpleNumberListForm& f = Numbers();
        Open(f);
        f.UpDown1->setValue(20);
        f.UpDown2->setValue(30);
        f.UpDown3->setValue(3);
        f.Button1->click();
        QVERIFY(f.Button2->isEnabled());
        f.Button2->click();
        Open(f);
        QCOMPARE(f.UpDown1->value(), 20);
        QCOMPARE(f.UpDown2->value(), 30);
        QCOMPARE(f.UpDown3->value(), 3);
        QCOMPARE(f.Memo1->document()->toRawText(), QString());
        QVERIFY(!f.Button2->isEnabled());
        f.reject();
    }

    // Once Start has run, neither changing a number nor clearing the result disables OK.
    void okStaysEnabledWhateverChangesAfterStart() {
        TSimpleNumberListForm& f = Numbers();
        Open(f);
        f.Button1->click();
        f.UpDown1->setValue(9);
        f.Memo1->clear();
        QVERIFY(f.Button2->isEnabled());
        f.reject();
    }

    // --- "Create simple list of files" ---

    void fileDialogAsDesigned() {
        TSimpleFileListForm& f = Files();
        QCOMPARE(f.windowTitle(), QStringLiteral("Create simple list of files"));
        QCOMPARE(f.size(), QSize(426, 335));
        QVERIFY(f.minimumSize() != f.maximumSize()); // sizeable
        QVERIFY(f.windowFlags() & Qt::WindowMaximizeButtonHint);
        QVERIFY(!(f.windowFlags() & Qt::WindowMinimizeButtonHint));
        QCOMPARE(f.Label1->text(), QStringLiteral("File mask:"));
        QCOMPARE(f.Label2->text(), QStringLiteral("Location:"));
        QCOMPARE(f.Label3->text(), QStringLiteral("Result:"));
        QCOMPARE(f.ComboBox1->currentText(), QStringLiteral("*.*"));
        QCOMPARE(f.ComboBox2->currentText(), QStringLiteral("/"));
        // Both combo boxes show text but hold no list entries.
        QCOMPARE(f.ComboBox1->count(), 0);
        QCOMPARE(f.ComboBox2->count(), 0);
        QCOMPARE(f.Button4->text(), QStringLiteral("Start"));
        QCOMPARE(f.Button1->text(), QStringLiteral("..."));
        QCOMPARE(f.CheckBox1->text(), QStringLiteral("Include subfolders"));
        QVERIFY(!f.CheckBox1->isChecked());
        QCOMPARE(f.Memo1->lineWrapMode(), QPlainTextEdit::NoWrap);
        QCOMPARE(f.Button2->text(), QStringLiteral("OK"));
        QCOMPARE(f.Button3->text(), QStringLiteral("Cancel"));
        QVERIFY(f.Button2->isDefault());
        CheckContentFont(f, *f.Memo1);
        Open(f);
        // Before any search the count label has no full stop; after a search it reads "N files
        // found." with one.
        QCOMPARE(f.Label4->text(), QStringLiteral("0 files found"));
        QVERIFY(!f.Button2->isEnabled());
        f.reject();
    }

    void fileDialogFollowsItsEdges() {
        TSimpleFileListForm& f = Files();
        Open(f);
        const QRect memo = f.Memo1->geometry(), mask = f.ComboBox1->geometry(),
                    start = f.Button4->geometry(), ok = f.Button2->geometry(),
                    count = f.Label4->geometry(), check = f.CheckBox1->geometry();
        // The dialog grows by 100 by 50. The result grows both ways, the mask box widens, Start
        // moves right, and OK moves right and down. The count label moves down, and the check box
        // stays put.
        f.resize(f.width() + 100, f.height() + 50);
        QCOMPARE(f.Memo1->geometry(), memo.adjusted(0, 0, 100, 50));
        QCOMPARE(f.ComboBox1->geometry(), mask.adjusted(0, 0, 100, 0));
        QCOMPARE(f.Button4->geometry(), start.translated(100, 0));
        QCOMPARE(f.Button2->geometry(), ok.translated(100, 50));
        QCOMPARE(f.Label4->geometry().topLeft(), count.topLeft() + QPoint(0, 50));
        QCOMPARE(f.CheckBox1->geometry(), check);
        f.reject();
    }

    void fileDialogTabOrder() {
        TSimpleFileListForm& f = Files();
        Open(f);
        f.Button4->click(); // OK takes part once enabled
        const QList<QWidget*> order = {f.ComboBox1, f.Button4, f.ComboBox2, f.Button1,
                                       f.CheckBox1, f.Memo1,   f.Button2,   f.Button3};
        QCOMPARE(TabOrder(order), order);
        f.reject();
    }

    // The fixture has top-level files, sub and sub/deeper with a file each, and a .git folder with
    // a file. "*.*" leaves out "readme", which has no full stop. "*" with sub-folders reaches the
    // deeper files but nothing in .git. "*.TXT" also matches lower-case names.
    void searches_data() {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<bool>("subfolders");
        QTest::addColumn<bool>("finalSlash");
        QTest::addColumn<QStringList>("found"); // relative to the fixture, in any order
        QTest::newRow("*.* wants a full stop")
            << "*.*" << false << true << QStringList{".hidden.txt", "a.txt", "b.TXT", "x.y.z"};
        QTest::newRow("location without its final slash")
            << "*.*" << false << false << QStringList{".hidden.txt", "a.txt", "b.TXT", "x.y.z"};
        QTest::newRow("* lists every file, sub-folders too, never .git")
            << "*" << true << true
            << QStringList{".hidden.txt",      "a.txt", "b.TXT", "readme", "sub/c.txt",
                           "sub/deeper/d.txt", "x.y.z"};
        QTest::newRow("ASCII letters match in any case")
            << "*.TXT" << true << true
            << QStringList{".hidden.txt", "a.txt", "b.TXT", "sub/c.txt", "sub/deeper/d.txt"};
        QTest::newRow("a*? acts as a*") << "a*?" << false << true << QStringList{"a.txt"};
        QTest::newRow("nothing matches") << "*.none" << true << true << QStringList{};
    }
    void searches() {
        QFETCH(QString, mask);
        QFETCH(bool, subfolders);
        QFETCH(bool, finalSlash);
        QFETCH(QStringList, found);
        TempDir dir;
        for (const char* name : {"a.txt", "b.TXT", "readme", "x.y.z", ".hidden.txt"})
            writeFile(dir.file(name), "");
        // mkdir returning 0 confirms that each folder was made before files go into it.
        for (const char* folder : {"sub", "sub/deeper", ".git"})
            QCOMPARE(mkdir(dir.file(folder).c_str(), 0700), 0);
        for (const char* name : {"sub/c.txt", "sub/deeper/d.txt", ".git/e.txt"})
            writeFile(dir.file(name), "");

        TSimpleFileListForm& f = Files();
        Open(f);
        // Rows with and without the final slash expect the same paths, with a single slash before
        // each name.
        const QString location = QString::fromStdString(dir.path()) + (finalSlash ? "/" : "");
        f.ComboBox1->setEditText(mask);
        f.ComboBox2->setEditText(location);
        f.CheckBox1->setChecked(subfolders);
        QTest::mouseClick(f.Button4, Qt::LeftButton);
        QStringList paths = MemoLines(*f.Memo1);
        // Both sides are sorted, since the search order is not checked.
        paths.sort();
        QStringList expected;
        for (const QString& name : found)
            expected << QString::fromStdString(dir.path()) + "/" + name;
        expected.sort();
        QCOMPARE(paths, expected);
        // The label counts the files found and ends with a full stop after a search.
        QCOMPARE(f.Label4->text(), QStringLiteral("%1 files found.").arg(found.size()));
        QCOMPARE(f.ComboBox2->currentText(), location); // the box keeps what was typed
        QVERIFY(f.Button2->isEnabled());
        // Searching adds nothing to either box's entry list.
        QCOMPARE(f.ComboBox1->count(), 0);
        QCOMPARE(f.ComboBox2->count(), 0);
        f.reject();
    }

    void locationThatNamesNothingFindsNothing() {
        TempDir dir;
        TSimpleFileListForm& f = Files();
        Open(f);
        // A location that does not exist finds nothing but still counts as a search, so OK is
        // enabled.
        f.ComboBox2->setEditText(QString::fromStdString(dir.file("no such folder")));
        f.Button4->click();
        QCOMPARE(f.Label4->text(), QStringLiteral("0 files found."));
        QCOMPARE(f.Memo1->document()->toRawText(), QString());
        QVERIFY(f.Button2->isEnabled());
        f.reject();
    }

    void emptyLocationSearchesTheCurrentFolder() {
        TempDir dir;
        writeFile(dir.file("top.txt"), "");
        QCOMPARE(mkdir(dir.file("sub").c_str(), 0700), 0);
        writeFile(dir.file("sub/low.txt"), "");
        const QString before = QDir::currentPath();
        // The current folder changes for this test only and is restored right after the search,
        // before any check can end the test early.
        QVERIFY(QDir::setCurrent(QString::fromStdString(dir.path())));
        TSimpleFileListForm& f = Files();
        Open(f);
        f.ComboBox2->setEditText(QString());
        // Sub-folders are on, so the lower file shows how a nested path is written.
        f.CheckBox1->setChecked(true);
        f.Button4->click();
        QDir::setCurrent(before);
        QStringList paths = MemoLines(*f.Memo1);
        paths.sort();
        // Found paths are written relative to the current folder, not as absolute paths.
        QCOMPARE(paths, (QStringList{"sub/low.txt", "top.txt"}));
        f.reject();
    }

    void invalidMaskIsReportedAndChangesNothing_data() {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("message");
        // The expected positions count from 1: "[abc" has four characters and fails at 5, just
        // past its end, while "[]" and "[-a]" fail at their second character.
        QTest::newRow("unclosed set") << "[abc"
                                      << "'[abc' is an invalid mask at (5)";
        QTest::newRow("empty set") << "[]"
                                   << "'[]' is an invalid mask at (2)";
        QTest::newRow("range without start") << "[-a]"
                                             << "'[-a]' is an invalid mask at (2)";
        // "*a" repeated 31 times is 62 characters, and the error is placed at the last one.
        const QString runs = QString("*a").repeated(31);
        QTest::newRow("31 runs of *") << runs << "'" + runs + "' is an invalid mask at (62)";
    }
    void invalidMaskIsReportedAndChangesNothing() {
        QFETCH(QString, mask);
        QFETCH(QString, message);
        TempDir dir;
        writeFile(dir.file("a.txt"), "");
        TSimpleFileListForm& f = Files();
        Open(f);
        f.ComboBox2->setEditText(QString::fromStdString(dir.path()));
        // A valid search first gives a result and a count that the failing search must leave
        // alone.
        f.ComboBox1->setEditText("*");
        f.Button4->click();
        const QString count = f.Label4->text();
        const QString result = f.Memo1->document()->toRawText();
        f.Memo1->appendPlainText("typed"); // kept too
        f.ComboBox1->setEditText(mask);
        // The error box is answered Ok in advance and recorded, so takeAnswered can return its
        // text.
        MessageBox::setNextAnswer(QMessageBox::Ok);
        QTest::mouseClick(f.Button4, Qt::LeftButton);
        // Exactly one box was shown, with the mask quoted and its error position.
        const QList<MessageBox::Shown> shown = MessageBox::takeAnswered();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, message);
        QCOMPARE(f.Label4->text(), count);
        // toRawText separates blocks with a paragraph separator, so the added line follows one in
        // the expected text.
        QCOMPARE(f.Memo1->document()->toRawText(), result + QChar::ParagraphSeparator + "typed");
        QVERIFY(!QApplication::overrideCursor()); // the busy cursor is gone
        f.reject();
    }

    // On a folder holding only a sub-folder, the broken mask "[" brings no error box (the catcher
    // from init would fail the test), and the search reports 0 files.
    void invalidMaskOnAFolderWithoutFilesFindsNothing() {
        TempDir dir;
        QCOMPARE(mkdir(dir.file("only a folder").c_str(), 0700), 0);
        TSimpleFileListForm& f = Files();
        Open(f);
        f.ComboBox2->setEditText(QString::fromStdString(dir.path()));
        f.ComboBox1->setEditText("[");
        f.Button4->click();
        QCOMPARE(f.Label4->text(), QStringLiteral("0 files found."));
        QVERIFY(f.Button2->isEnabled());
        f.reject();
    }

    void reopeningKeepsTheInputsAndEmptiesTheResult() {
        TempDir dir;
        writeFile(dir.file("a.txt"), "");
        TSimpleFileListForm& f = Files();
        Open(f);
        f.ComboBox1->setEditText("*.txt");
        f.ComboBox2->setEditText(QString::fromStdString(dir.path()));
        f.CheckBox1->setChecked(true);
        f.Button4->click();
        QCOMPARE(f.Label4->text(), QStringLiteral("1 files found."));
        // The size set here must survive the close and the reopening.
        f.resize(500, 400);
        f.Button2->click();
        Open(f);
        QCOMPARE(f.ComboBox1->currentText(), QStringLiteral("*.txt"));
        QCOMPARE(f.ComboBox2->currentText(), QString::fromStdString(dir.path()));
        QVERIFY(f.CheckBox1->isChecked());
        QCOMPARE(f.size(), QSize(500, 400));
        // The count label goes back to its text without a full stop, and with the result cleared
        // OK is disabled again.
        QCOMPARE(f.Label4->text(), QStringLiteral("0 files found"));
        QCOMPARE(f.Memo1->document()->toRawText(), QString());
        QVERIFY(!f.Button2->isEnabled());
        f.reject();
    }

    void folderChooser_data() {
        QTest::addColumn<QString>("location"); // "<dir>" stands for the fixture folder
        QTest::addColumn<QString>("chosen");   // empty: cancelled
        QTest::addColumn<QString>("startsAt");
        QTest::addColumn<QString>("after");
        // After a cancel, an existing folder gets a final slash. A location naming nothing starts
        // the chooser with an empty name and is kept as typed. A chosen folder gets a final slash,
        // except the root, which stays "/".
        QTest::newRow("a folder, cancelled: final slash added") << "<dir>"
                                                                << ""
                                                                << "<dir>"
                                                                << "<dir>/";
        QTest::newRow("a folder with its slash, cancelled") << "<dir>/"
                                                            << ""
                                                            << "<dir>/"
                                                            << "<dir>/";
        QTest::newRow("names nothing, cancelled: unchanged") << "<dir>/none"
                                                             << ""
                                                             << ""
                                                             << "<dir>/none";
        QTest::newRow("names nothing, a folder chosen") << "<dir>/none"
                                                        << "<dir>/sub"
                                                        << ""
                                                        << "<dir>/sub/";
        QTest::newRow("a name that is no UTF-8, cancelled") << "<dir>/<ff>"
                                                            << ""
                                                            << "<dir>/<ff>"
                                                            << "<dir>/<ff>/";
        QTest::newRow("the root chosen") << "<dir>"
                                         << "/"
                                         << "<dir>"
                                         << "/";
    }
    void folderChooser() {
        QFETCH(QString, location);
        QFETCH(QString, chosen);
        QFETCH(QString, startsAt);
        QFETCH(QString, after);
        TempDir dir;
        QCOMPARE(mkdir(dir.file("sub").c_str(), 0700), 0);
        // The byte-named folder for the row whose location is no UTF-8.
        QCOMPARE(mkdir(dir.file("\xff").c_str(), 0700), 0);
        const QString path = QString::fromStdString(dir.path());
        // The placeholders in all four columns become the real path, and <ff> is converted with
        // PathToQString, the same conversion used to compare the request below.
        for (QString* text : {&location, &chosen, &startsAt, &after})
            text->replace("<dir>", path).replace("<ff>", PathToQString("\xff"));
        TSimpleFileListForm& f = Files();
        Open(f);
        f.ComboBox2->setEditText(location);
        // The next folder request is set up to be cancelled or answered with the chosen path
        // before "..." is clicked.
        if (chosen.isEmpty())
            FileDialog::setNextCancel();
        else
            FileDialog::setNextFileName(QStringToPath(chosen));
        QTest::mouseClick(f.Button1, Qt::LeftButton);
        const QList<FileDialog::Request> requests = FileDialog::takeRequests();
        // Exactly one folder request, started at the expected name.
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].kind, FileDialog::Kind::Folder);
        QCOMPARE(PathToQString(requests[0].fileName), startsAt);
        QCOMPARE(f.ComboBox2->currentText(), after);
        f.reject();
    }

    // An editable QComboBox by default adds the entered text as an entry on Return; the mask box
    // must keep its text without adding one.
    void enterInTheMaskAddsNoEntry() {
        TSimpleFileListForm& f = Files();
        Open(f);
        f.ComboBox1->setFocus();
        f.ComboBox1->setEditText("*.lst");
        QTest::keyClick(f.ComboBox1, Qt::Key_Return);
        QCOMPARE(f.ComboBox1->count(), 0);
        QCOMPARE(f.ComboBox1->currentText(), QStringLiteral("*.lst"));
        f.reject();
    }
};

QUORV_TEST_MAIN(TestCreationDialogs)
#include "test_creationdialogs.moc"
