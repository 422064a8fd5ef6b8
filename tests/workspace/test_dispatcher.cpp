// Requests from the operations tree, "Start" and the Edit menu, through the real window and
// its dialogs: which operation runs, on which lists, and how the request ends.

#include "AnsiText.h"
#include "Application.h"
#include "Controls.h"
#include "Forms.h"
#include "ListParts.h"
#include "ListParts1.h"
#include "MainForm.h"
#include "MessageBox.h"
#include "QtSupport.h"
#include "Sel1List1.h"
#include "Sel2Lists1.h"
#include "TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using testsupport::ModalDriver;
using testsupport::WhenModal;
using Lines = std::vector<std::string>;

// Registers Lines with Qt's metatype system so that QTest::addColumn<Lines> and QFETCH can carry
// whole item lists as columns of the data-driven tests.
Q_DECLARE_METATYPE(Lines)

namespace {

// The text that panel 2 of the status bar holds before any request finishes. Tests compare against
// it to tell that a request posted no message.
const QString Welcome = QStringLiteral("Welcome to Quorvane!");

// Copies list n's items out of the form's string list into a plain vector, so that QCOMPARE can
// check them against an expected Lines and print both on failure. n indexes form.Lists directly,
// and the tests pass the list numbers 1 to 10.
Lines ItemsOf(TForm1& form, int n) {
    Lines lines;
    const TStringList& items = form.Lists[n]->Items;
    for (int i = 0; i < items.Count(); ++i)
        lines.push_back(items[i]);
    return lines;
}

// Replaces list n's items by clearing the store and adding each line in order. It writes the items
// directly, not through any operation of the tree, so it sets up the data a request then works on.
void SetItems(TForm1& form, int n, const Lines& lines) {
    TStringList& items = form.Lists[n]->Items;
    items.Clear();
    for (const std::string& line : lines)
        items.Add(line);
}

// The parts dialog answered with the given boxes, then OK (or Cancel).
std::unique_ptr<ModalDriver> ChooseParts(TListParts parts, bool ok = true) {
    // Boxes 1 to 4 are set from Items, Name, FileName and Comment in that order. Button1 answers
    // OK and Button2 answers Cancel. The returned driver's Ran() tells a test whether the dialog
    // came up at all.
    return WhenModal<TListPartsForm>([parts, ok](TListPartsForm& f) {
        f.CheckBox1->setChecked(parts.Items);
        f.CheckBox2->setChecked(parts.Name);
        f.CheckBox3->setChecked(parts.FileName);
        f.CheckBox4->setChecked(parts.Comment);
        (ok ? f.Button1 : f.Button2)->click();
    });
}

// The combo box is indexed from 0 and the lists are numbered from 1, so ChooseList(4) selects
// index 3, which is list 4.
std::unique_ptr<ModalDriver> ChooseList(int n, bool ok = true) {
    return WhenModal<TSelect1ListForm>([n, ok](TSelect1ListForm& f) {
        f.ComboBox1->setCurrentIndex(n - 1);
        (ok ? f.Button1 : f.Button2)->click();
    });
}

// Answers the two-list dialog: a and b are the operands and r is the list that gets the result.
// Each number is shifted down by one to its combo index, as in ChooseList.
std::unique_ptr<ModalDriver> ChooseLists(int a, int b, int r, bool ok = true) {
    return WhenModal<TSelect2ListsForm>([a, b, r, ok](TSelect2ListsForm& f) {
        f.ComboBox1->setCurrentIndex(a - 1);
        f.ComboBox2->setCurrentIndex(b - 1);
        f.ComboBox3->setCurrentIndex(r - 1);
        (ok ? f.Button1 : f.Button2)->click();
    });
}

} // namespace

// Drives the main window as a user would, through the tree, "Start", the menus, the tool buttons
// and the dialogs. Each test gets a fresh form from init(), and cleanup() destroys it.
class TestDispatcher : public QObject {
    Q_OBJECT

private:
    // Recreated for each test, so list contents, checked boxes and the modified state never carry
    // over from one test to the next.
    std::unique_ptr<TForm1> form;

    // Finds a node by its backslash-separated path from the tree's root. Start treats a null
    // result as a failure and reports the path it could not find.
    QTreeWidgetItem* Node(const std::string& path) {
        return testsupport::NodeAt(form->TreeView1, path);
    }

    // Selects the node and presses "Start", as a user does.
    void Start(const std::string& path) {
        QTreeWidgetItem* node = Node(path);
        QVERIFY2(node, path.c_str());
        form->TreeView1->setCurrentItem(node);
        // "Start" is enabled only for a runnable node; aNodeWithChildrenOrNoNodeRunsNothing shows
        // it disabled on a node with children. This check makes a wrong path fail here, not as a
        // silent no-op.
        QVERIFY(form->Button3->isEnabled());
        form->Button3->click();
    }

    // Panel 2 is the one that gets the "Operation {...} successfully finished!" message.
    QString Status() const { return form->StatusBar1->PanelText(2); }
    // The enabled state of Save Project is read as the form's modified flag.
    bool Modified() const { return form->SaveProject1->isEnabled(); }

    // The request ended silently: no message, no refresh, modified state untouched.
    void ExpectNoEffect() {
        QCOMPARE(Status(), Welcome);
        QVERIFY(!Modified());
    }

private slots:
    void init() {
        // The C locale is the default for every test, so that time stamps and number sorting do
        // not depend on the machine. The tests that need another locale set it after this.
        QLocale::setDefault(QLocale::c());
        form.reset(CreateForms(800));
        form->show();
        // The window must be exposed before mouse clicks, visual item rectangles and geometry
        // checks mean anything.
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }
    // Destroys the form after each test, before the next init() makes a new one.
    void cleanup() { form.reset(); }

    // Each row names a leaf, the current list's items before the run and the items expected after
    // it.
    void oneListTransformsWorkOnTheCurrentList_data() {
        QTest::addColumn<QString>("leaf");
        QTest::addColumn<Lines>("before");
        QTest::addColumn<Lines>("after");
        const QString sorting = QStringLiteral("Operations with 1 list\\Basic\\Sorting\\");
        const QString basic = QStringLiteral("Operations with 1 list\\Basic\\");
        QTest::newRow("reverse") << basic + "Reverse" << Lines{"1", "2", "3"}
                                 << Lines{"3", "2", "1"};
        QTest::newRow("remove duplicates ignoring case")
            << basic + "Remove duplicates" << Lines{"a", "A", "b", "a"} << Lines{"a", "b"};
        QTest::newRow("A...Z ignores case")
            << sorting + "A...Z" << Lines{"b", "C", "a"} << Lines{"a", "b", "C"};
        QTest::newRow("Z...A") << sorting + "Z...A" << Lines{"b", "C", "a"} << Lines{"C", "b", "a"};
        // "x" is not a number, so it sorts before every number. The numbers then go by value, not
        // by text: -5, 2, 10, where a text sort would give "-5", "10", "2".
        QTest::newRow("0...9: no number first")
            << sorting + "0...9" << Lines{"10", "x", "-5", "2"} << Lines{"x", "-5", "2", "10"};
        // This is the mirror of the row above: numbers by value from the highest, then the item
        // that is not a number last.
        QTest::newRow("9...0: no number last")
            << sorting + "9...0" << Lines{"10", "x", "-5", "2"} << Lines{"10", "2", "-5", "x"};
    }
    // List 3 is made current and list 1 is filled as a bystander, to show that the operation
    // changes only the current list. The checks also cover the parts an item transform must leave
    // alone: the name, the comment and the Sorted flag. The card's label must show the new count,
    // for example "List #3 - 2 items" after duplicates are removed, and the project must be marked
    // modified.
    void oneListTransformsWorkOnTheCurrentList() {
        QFETCH(QString, leaf);
        QFETCH(Lines, before);
        QFETCH(Lines, after);
        form->SelectList(3);
        SetItems(*form, 3, before);
        SetItems(*form, 1, {"untouched", "list"});
        form->Lists[3]->Comment = "kept";
        Start(leaf.toStdString());
        QCOMPARE(ItemsOf(*form, 3), after);
        QCOMPARE(ItemsOf(*form, 1), (Lines{"untouched", "list"}));
        QCOMPARE(form->Lists[3]->Name, std::string("List #3"));
        QCOMPARE(form->Lists[3]->Comment, std::string("kept"));
        QVERIFY(!form->Lists[3]->Items.Sorted());
        QCOMPARE(form->Lists[3]->Labels[0]->text(),
                 QStringLiteral("List #3 - %1 items").arg(after.size()));
        QVERIFY(Modified());
    }

    // The items include "b"/"B" and "a"/"A" pairs. Z...A must give exactly the reverse of A...Z,
    // so items that compare equal ignoring case are ordered the same way in both directions.
    void zToAIsTheExactReverseOfAToZ() {
        const Lines items{"b", "B", "a", "A", "c", "b"};
        SetItems(*form, 1, items);
        Start("Operations with 1 list\\Basic\\Sorting\\A...Z");
        Lines ascending = ItemsOf(*form, 1);
        SetItems(*form, 1, items);
        Start("Operations with 1 list\\Basic\\Sorting\\Z...A");
        std::reverse(ascending.begin(), ascending.end());
        QCOMPARE(ItemsOf(*form, 1), ascending);
    }

    // With 200 items, a shuffle that leaves the order unchanged is vanishingly unlikely, so the
    // inequality check is stable. Sorting both copies then shows that the shuffle kept the same
    // items, duplicates included.
    void randomKeepsTheItems() {
        Lines items;
        for (int i = 0; i < 200; ++i)
            items.push_back(std::to_string(i));
        SetItems(*form, 1, items);
        Start("Operations with 1 list\\Basic\\Sorting\\Random");
        Lines shuffled = ItemsOf(*form, 1);
        QVERIFY(shuffled != items);
        std::sort(shuffled.begin(), shuffled.end());
        std::sort(items.begin(), items.end());
        QCOMPARE(shuffled, items);
    }

    // Covers four routes that must not run anything. "Start" is disabled on a node with children.
    // A real double-click on that node does nothing, and so does the double-click handler called
    // with the tree as sender. The handler called with Button3 as sender while no item is current
    // also does nothing.
    void aNodeWithChildrenOrNoNodeRunsNothing() {
        SetItems(*form, 1, {"b", "a"});
        QTreeWidgetItem* sorting = Node("Operations with 1 list\\Basic\\Sorting");
        form->TreeView1->setCurrentItem(sorting);
        QVERIFY(!form->Button3->isEnabled());
        form->TreeView1->scrollToItem(sorting);
        const QRect row = form->TreeView1->visualItemRect(sorting);
        QTest::mouseDClick(form->TreeView1->viewport(), Qt::LeftButton, {}, row.center());
        form->TreeView1DblClick(form->TreeView1); // as "Start" would
        form->TreeView1->setCurrentItem(nullptr);
        form->TreeView1DblClick(form->Button3);
        QCOMPARE(ItemsOf(*form, 1), (Lines{"b", "a"}));
        ExpectNoEffect();
    }

    // A double-click on a leaf runs it just as "Start" does. The message begins with a time stamp,
    // so only its end is compared.
    void aDoubleClickRunsTheSelectedLeaf() {
        SetItems(*form, 1, {"1", "2"});
        QTreeWidgetItem* reverse = Node("Operations with 1 list\\Basic\\Reverse");
        form->TreeView1->setCurrentItem(reverse);
        form->TreeView1->scrollToItem(reverse);
        const QRect row = form->TreeView1->visualItemRect(reverse);
        QTest::mouseDClick(form->TreeView1->viewport(), Qt::LeftButton, {}, row.center());
        QCOMPARE(ItemsOf(*form, 1), (Lines{"2", "1"}));
        QVERIFY(Status().endsWith(
            QStringLiteral(": Operation {Operations with 1 list\\Basic\\Reverse} successfully "
                           "finished!")));
    }

    // The rows marked false only read the lists. An unhandled leaf and a reverse of an empty list
    // still count as modifying.
    void modifiedStateAfterEachKindOfRequest_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("modified");
        QTest::newRow("copy reads only") << "Editing\\Clipboard\\Copy" << false;
        QTest::newRow("copy as line reads only") << "Editing\\Clipboard\\Copy as line" << false;
        QTest::newRow("information reads only") << "Custom development\\Information" << false;
        QTest::newRow("a leaf nothing handles") << "Custom development\\Test\\2" << true;
        QTest::newRow("cut") << "Editing\\Clipboard\\Cut" << true;
        QTest::newRow("paste") << "Editing\\Clipboard\\Paste" << true;
        QTest::newRow("reverse of an empty list")
            << "Operations with 1 list\\Basic\\Reverse" << true;
    }
    // The path runs twice. The first run shows the modified state a fresh form gets from this
    // request. The second run, after SetModified(true), shows that a read-only request never
    // clears a state that is already set.
    void modifiedStateAfterEachKindOfRequest() {
        QFETCH(QString, path);
        QFETCH(bool, modified);
        Start(path.toStdString());
        QVERIFY(Status() != Welcome);
        QCOMPARE(Modified(), modified);
        form->SetModified(true); // and a set state stays set
        Start(path.toStdString());
        QVERIFY(Modified());
    }

    // The file dialog is scripted: setNextFileName gives the answer the next Save dialog returns,
    // and takeRequests hands back what was asked. Exactly one Save request must come, with the
    // HTML filter, no file name filled in and "htm" as the default extension.
    void htmlExportLeavesTheModifiedStateAlone() {
        testsupport::TempDir dir;
        FileDialog::setNextFileName(dir.file("page"));
        Start("Operations with 1 list\\Basic\\Export\\HTML");
        const QList<FileDialog::Request> asked = FileDialog::takeRequests();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].kind, FileDialog::Kind::Save);
        QCOMPARE(asked[0].filter, QStringLiteral("HTML files (*.htm*)"));
        QCOMPARE(asked[0].fileName, std::string());
        QCOMPARE(asked[0].defaultExt, std::string("htm"));
        QVERIFY(Status() != Welcome);
        QVERIFY(!Modified());

        // Panel 2 is reset to the welcome text by hand, so that ExpectNoEffect can tell whether
        // the cancelled export posted a message of its own.
        FileDialog::setNextCancel();
        form->StatusBar1->SetPanelText(2, Welcome);
        Start("Operations with 1 list\\Basic\\Export\\HTML");
        ExpectNoEffect();
    }

    // Each row gives a locale and a regular expression for the time stamp. C gives 24-hour
    // HH:MM:SS, and en_US gives a one- or two-digit hour followed by AM or PM.
    void statusMessageNamesTimeAndPath_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("time");
        QTest::newRow("C: 24 hours") << "C"
                                     << "\\d\\d:\\d\\d:\\d\\d";
        QTest::newRow("en_US: 12 hours, PM after") << "en_US"
                                                   << "\\d{1,2}:\\d\\d:\\d\\d [AP]M";
    }
    // The locale is changed after the form exists, so the time format must be read from the
    // default locale when the request finishes, not when the form is built.
    void statusMessageNamesTimeAndPath() {
        QFETCH(QString, locale);
        QFETCH(QString, time);
        QLocale::setDefault(QLocale(locale));
        form->Paste1->trigger();
        // A doubled backslash in the C++ literal becomes "\\" in the pattern, which matches one
        // literal backslash of the path. The braces are escaped because they are special in a
        // regular expression.
        const QRegularExpression expected(
            QStringLiteral("^%1: Operation \\{Editing\\\\Clipboard\\\\Paste\\} successfully "
                           "finished!$")
                .arg(time));
        QVERIFY2(expected.match(Status()).hasMatch(), qPrintable(Status()));
    }

    // Hour and text rows for LongTimeText. In each row the minutes are 3 and the seconds 9, so for
    // example 14:03:09 in en_US is written "2:03:09 PM".
    void longTimeFormatWithoutTimeZone_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("hour");
        QTest::addColumn<QString>("text");
        QTest::newRow("C") << "C" << 14 << "14:03:09";
        QTest::newRow("de_DE") << "de_DE" << 14 << "14:03:09";
        QTest::newRow("en_US afternoon") << "en_US" << 14 << "2:03:09 PM";
        QTest::newRow("en_US morning") << "en_US" << 9 << "9:03:09 AM";
        QTest::newRow("ko_KR: the designator before")
            << "ko_KR" << 14 << QString::fromUtf8("오후 2시 3분 9초");
    }
    // LongTimeText must give the locale's long time format with no time zone appended. In ko_KR
    // the AM/PM designator comes before the hour.
    void longTimeFormatWithoutTimeZone() {
        QFETCH(QString, locale);
        QFETCH(int, hour);
        QFETCH(QString, text);
        QCOMPARE(LongTimeText(QTime(hour, 3, 9), QLocale(locale)), text);
    }

    // Each row names an object, either a menu action or a tool button, and the fixed path it must
    // run.
    void editMenuAndToolButtonsRunFixedPaths_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("path");
        QTest::newRow("Cut") << "Cut1"
                             << "Editing\\Clipboard\\Cut";
        QTest::newRow("Copy") << "Copy1"
                              << "Editing\\Clipboard\\Copy";
        QTest::newRow("Paste") << "Paste1"
                               << "Editing\\Clipboard\\Paste";
        QTest::newRow("Cut button") << "ToolButton5"
                                    << "Editing\\Clipboard\\Cut";
        QTest::newRow("Copy button") << "ToolButton6"
                                     << "Editing\\Clipboard\\Copy";
        QTest::newRow("Paste button") << "ToolButton7"
                                      << "Editing\\Clipboard\\Paste";
    }
    // "Creation" is made current first, to show that these commands ignore the tree's selection.
    // findChild looks the command up by object name: actions are triggered and tool buttons are
    // clicked. PendingOpPath keeps the whole path, and PendingOpLeaf keeps its last segment, which
    // section(u'\\', -1) gives: "Editing\\Clipboard\\Cut" gives "Cut".
    void editMenuAndToolButtonsRunFixedPaths() {
        QFETCH(QString, command);
        QFETCH(QString, path);
        QTreeWidgetItem* selected = Node("Creation");
        form->TreeView1->setCurrentItem(selected);
        if (auto* action = form->findChild<QAction*>(command))
            action->trigger();
        else
            QTest::mouseClick(form->findChild<QWidget*>(command), Qt::LeftButton);
        QVERIFY2(Status().endsWith(": Operation {" + path + "} successfully finished!"),
                 qPrintable(Status()));
        QCOMPARE(form->TreeView1->currentItem(), selected); // the tree is neither read nor changed
        QCOMPARE(QString::fromStdString(PendingOpPath), path);
        QCOMPARE(QString::fromStdString(PendingOpLeaf), path.section(u'\\', -1));
    }

    // Lists 2, 5 and 7 get an item and a comment, and only 2 and 5 are checked. The parts dialog
    // ticks Items and Name, so checked lists lose their items and get the name "none", while the
    // comment and file name stay. Delete must not ask for a list, so the single-list driver is
    // armed only to show that it never ran. List 7 is unchecked and keeps its item.
    void deleteClearsTheChosenPartsOfCheckedLists() {
        for (int n : {2, 5, 7}) {
            SetItems(*form, n, {"x"});
            form->Lists[n]->Comment = "c";
        }
        form->Lists[2]->CheckBox->setChecked(true);
        form->Lists[5]->CheckBox->setChecked(true);
        auto parts = ChooseParts({true, true, false, false});
        auto select = ChooseList(1); // must not come up
        QTest::mouseClick(form->ToolButton8, Qt::LeftButton);
        QVERIFY(parts->Ran());
        QVERIFY(!select->Ran());
        for (int n : {2, 5}) {
            QCOMPARE(ItemsOf(*form, n), Lines{});
            QCOMPARE(form->Lists[n]->Name, std::string("none"));
            QCOMPARE(form->Lists[n]->FileName, "List" + std::to_string(n) + ".lst");
            QCOMPARE(form->Lists[n]->Comment, std::string("c"));
            QCOMPARE(form->Lists[n]->Labels[0]->text(), QStringLiteral("none - 0 items"));
        }
        QCOMPARE(ItemsOf(*form, 7), Lines{"x"});
        QVERIFY(Modified());
        QVERIFY(Status().endsWith("{Editing\\Delete checked lists} successfully finished!"));
    }

    // Even with no list checked, Delete still asks for parts, marks the project modified and posts
    // its message.
    void deleteWithNoListCheckedStillFinishes() {
        auto parts = ChooseParts({true, true, true, true});
        form->Delete1->trigger();
        QVERIFY(parts->Ran());
        QVERIFY(Modified());
        QVERIFY(Status() != Welcome);
    }

    // List 2 is the current source and list 4 holds "four" under the name "Four". In "move onto
    // itself clears", source and target are both list 2, so the move empties it. An Editing leaf
    // that nothing handles still shows both dialogs and changes nothing.
    void listPartsFlow_data() {
        QTest::addColumn<QString>("leaf");
        QTest::addColumn<int>("target");
        QTest::addColumn<Lines>("current"); // list 2's items afterwards
        QTest::addColumn<QString>("currentName");
        QTest::addColumn<Lines>("other"); // the target's items afterwards
        QTest::addColumn<QString>("otherName");
        QTest::newRow("copy") << "Copy to other list" << 4 << Lines{"a", "", "b"} << "Two"
                              << Lines{"a", "", "b"} << "Two";
        QTest::newRow("move") << "Move to other list" << 4 << Lines{} << "none"
                              << Lines{"a", "", "b"} << "Two";
        QTest::newRow("move onto itself clears")
            << "Move to other list" << 2 << Lines{} << "none" << Lines{} << "none";
        QTest::newRow("exchange") << "Exchange 2 lists" << 4 << Lines{"four"} << "Four"
                                  << Lines{"a", "", "b"} << "Two";
        QTest::newRow("an Editing leaf nothing handles")
            << "Custom list tool" << 4 << Lines{"a", "", "b"} << "Two" << Lines{"four"} << "Four";
    }
    // RunOperation is called with a full path instead of going through the tree. Only Items and
    // Name are ticked, so the checks cover items and names. The current list must stay list 2
    // after the operation.
    void listPartsFlow() {
        QFETCH(QString, leaf);
        QFETCH(int, target);
        form->SelectList(2);
        SetItems(*form, 2, {"a", "", "b"});
        form->Lists[2]->Name = "Two";
        SetItems(*form, 4, {"four"});
        form->Lists[4]->Name = "Four";
        auto parts = ChooseParts({true, true, false, false});
        auto select = ChooseList(target);
        form->RunOperation("Editing\\" + leaf.toStdString());
        QVERIFY(parts->Ran());
        QVERIFY(select->Ran());

        QFETCH(Lines, current);
        QFETCH(QString, currentName);
        QFETCH(Lines, other);
        QFETCH(QString, otherName);
        QCOMPARE(ItemsOf(*form, 2), current);
        QCOMPARE(QString::fromStdString(form->Lists[2]->Name), currentName);
        QCOMPARE(ItemsOf(*form, target), other);
        QCOMPARE(QString::fromStdString(form->Lists[target]->Name), otherName);
        // Both cards show what they hold.
        for (int n : {2, target})
            QVERIFY(form->Lists[n]->Labels[0]->text().endsWith(
                QStringLiteral(" - %1 items").arg(form->Lists[n]->Items.Count())));
        QVERIFY(Modified());
        QCOMPARE(form->CurrentList, 2);
    }

    // Each row gives a path and which dialog of its flow is cancelled.
    void cancelAtAnyDialogEndsSilently_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("cancelAt"); // the dialog (1, 2) of the flow that is cancelled
        QTest::newRow("parts dialog") << "Editing\\Copy to other list" << 1;
        QTest::newRow("list dialog") << "Editing\\Move to other list" << 2;
        QTest::newRow("parts dialog of Delete") << "Editing\\Delete checked lists" << 1;
        QTest::newRow("lists dialog") << "Operations with 2 lists\\Basic\\List1 OR List2" << 1;
    }
    // All ten lists are filled and checked, so any change made by a cancelled flow would show. A
    // cancel at the parts dialog means the list dialog never comes up, so second->Ran() is
    // expected only when cancelAt is 2. The two-list flow has one dialog, and it is cancelled. The
    // labels must still read "List #n" with no item count: SetItems does not refresh a card, so
    // any count there would show that a refresh happened.
    void cancelAtAnyDialogEndsSilently() {
        QFETCH(QString, path);
        QFETCH(int, cancelAt);
        for (int n = 1; n <= 10; ++n) {
            SetItems(*form, n, {"item " + std::to_string(n)});
            form->Lists[n]->CheckBox->setChecked(true);
        }
        std::unique_ptr<ModalDriver> first, second;
        if (path.startsWith("Editing")) {
            first = ChooseParts({true, true, true, true}, cancelAt != 1);
            second = ChooseList(3, cancelAt != 2);
        } else {
            first = ChooseLists(1, 2, 3, false);
        }
        form->RunOperation(path.toStdString());
        QVERIFY(first->Ran());
        QCOMPARE(second && second->Ran(), cancelAt == 2);
        for (int n = 1; n <= 10; ++n) {
            QCOMPARE(ItemsOf(*form, n), Lines{"item " + std::to_string(n)});
            QCOMPARE(form->Lists[n]->Labels[0]->text(), QStringLiteral("List #%1").arg(n));
        }
        ExpectNoEffect();
    }

    void partsBoxesAreReadWhenTheOperationRuns() {
        // A Cancel keeps what the user set in the boxes for the next showing.
        auto cancelled = ChooseParts({false, true, false, false}, false);
        // This first run is cancelled with only the Name box ticked.
        form->RunOperation("Editing\\Copy to other list");
        QVERIFY(cancelled->Ran());
        form->Lists[1]->Name = "Source";
        // The next showing must still have Name ticked after the Cancel. OK is pressed without
        // touching the boxes, so the run uses what was left there.
        auto parts = WhenModal<TListPartsForm>([](TListPartsForm& f) {
            QVERIFY(f.CheckBox2->isChecked());
            f.Button1->click();
        });
        // The source here is list 1, named "Source". Only the name may travel to list 6; its file
        // name stays "List6.lst".
        auto select = ChooseList(6);
        form->RunOperation("Editing\\Copy to other list");
        QVERIFY(parts->Ran() && select->Ran());
        QCOMPARE(form->Lists[6]->Name, std::string("Source"));
        QCOMPARE(form->Lists[6]->FileName, std::string("List6.lst"));
    }

    // The columns are the leaf, the two operands a and b, the result list r, and the expected
    // result in lower case.
    void twoListFlow_data() {
        QTest::addColumn<QString>("leaf");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<int>("r");
        QTest::addColumn<Lines>("result");
        // List 1 holds c, a, b, A, c and list 2 holds d, B, c. Ignoring case, their sets are {a,
        // b, c} and {b, c, d}, so AND gives b, c, OR gives a, b, c, d, and XOR gives a, d.
        QTest::newRow("AND") << "List1 AND List2" << 1 << 2 << 3 << Lines{"b", "c"};
        QTest::newRow("OR") << "List1 OR List2" << 1 << 2 << 3 << Lines{"a", "b", "c", "d"};
        QTest::newRow("XOR") << "List1 XOR List2" << 1 << 2 << 3 << Lines{"a", "d"};
        // The result goes into list 1, which is also the first operand: {a, b, c} minus {b, c, d}
        // leaves a.
        QTest::newRow("AND NOT into its first operand")
            << "List1 AND NOT List2" << 1 << 2 << 1 << Lines{"a"};
        // A list ANDed with itself keeps each item once, so duplicates ignoring case collapse: {a,
        // b, c}.
        QTest::newRow("AND of a list with itself")
            << "List1 AND List2" << 1 << 1 << 3 << Lines{"a", "b", "c"};
        QTest::newRow("XOR of a list with itself") << "List1 XOR List2" << 2 << 2 << 3 << Lines{};
        // An unhandled two-list leaf still writes its result, an empty one, so list 2 ends up
        // empty.
        QTest::newRow("a leaf nothing handles empties the result")
            << "List1 NAND List2" << 1 << 2 << 2 << Lines{};
    }
    // List 3 is named "Result" to show that writing a result never renames a list, even when list
    // 3 is the target.
    void twoListFlow() {
        QFETCH(QString, leaf);
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(int, r);
        QFETCH(Lines, result);
        SetItems(*form, 1, {"c", "a", "b", "A", "c"});
        SetItems(*form, 2, {"d", "B", "c"});
        SetItems(*form, 3, {"old"});
        form->Lists[3]->Name = "Result";
        auto lists = ChooseLists(a, b, r);
        form->RunOperation("Operations with 2 lists\\Basic\\" + leaf.toStdString());
        QVERIFY(lists->Ran());
        Lines got = ItemsOf(*form, r);
        // Which of two equal items survives is the operation's business; compare ignoring case.
        for (std::string& line : got)
            std::transform(line.begin(), line.end(), line.begin(), ::tolower);
        QCOMPARE(got, result);
        // The result list must not be left sorted, and its card must show the new count.
        QVERIFY(!form->Lists[r]->Items.Sorted());
        QCOMPARE(form->Lists[3]->Name, std::string("Result"));
        QVERIFY(form->Lists[r]->Labels[0]->text().endsWith(
            QStringLiteral(" - %1 items").arg(result.size())));
        QVERIFY(Modified());
    }

    // List 2 is empty, so the OR copies list 1, and the item holding a CR LF pair is split into
    // the items "x" and "y".
    void twoListResultCutsItemsAtLineBreaks() {
        SetItems(*form, 1, {"x\r\ny", "z"});
        auto lists = ChooseLists(1, 2, 3);
        form->RunOperation("Operations with 2 lists\\Basic\\List1 OR List2");
        QVERIFY(lists->Ran());
        QCOMPARE(ItemsOf(*form, 3), (Lines{"x", "y", "z"}));
    }

    // Lists 2 and 3 share a name and list 4 has an empty name. Each combo box must show the ten
    // list names as they are, with no entry chosen at first. OK stays disabled until all three
    // boxes hold a choice. After Cancel, the next showing must open with no choice again.
    void listChoiceBoxesAreRefilledWithoutAChoice() {
        form->Lists[2]->Name = "Same";
        form->Lists[3]->Name = "Same";
        form->Lists[4]->Name = "";
        auto lists = WhenModal<TSelect2ListsForm>([](TSelect2ListsForm& f) {
            for (QComboBox* box : {f.ComboBox1, f.ComboBox2, f.ComboBox3}) {
                QCOMPARE(box->count(), 10);
                QCOMPARE(box->currentIndex(), -1);
                QCOMPARE(box->itemText(1), QStringLiteral("Same"));
                QCOMPARE(box->itemText(2), QStringLiteral("Same"));
                QCOMPARE(box->itemText(3), QString());
                QCOMPARE(box->itemText(9), QStringLiteral("List #10"));
            }
            QVERIFY(!f.Button1->isEnabled()); // no list number outside the ten
            // Operands 1 and 3 are chosen but no result yet, so OK must stay disabled.
            f.ComboBox1->setCurrentIndex(0);
            f.ComboBox2->setCurrentIndex(2);
            QVERIFY(!f.Button1->isEnabled());
            f.ComboBox3->setCurrentIndex(2);
            QVERIFY(f.Button1->isEnabled());
            f.ComboBox1->setCurrentIndex(5); // a choice made before is no longer offered
            f.Button2->click();
        });
        form->RunOperation("Operations with 2 lists\\Basic\\List1 OR List2");
        QVERIFY(lists->Ran());
        auto again = WhenModal<TSelect2ListsForm>([](TSelect2ListsForm& f) {
            QCOMPARE(f.ComboBox1->currentIndex(), -1);
            f.Button2->click();
        });
        form->RunOperation("Operations with 2 lists\\Basic\\List1 OR List2");
        QVERIFY(again->Ran());
    }

    // Each row gives the group (empty means directly below "Custom development"), the leaf text as
    // raw bytes, and whether list 1 ends up reversed.
    void customNodesRunTheRuleTheirTextsMatch_data() {
        QTest::addColumn<QByteArray>("group"); // empty: directly below "Custom development"
        QTest::addColumn<QByteArray>("leaf");
        QTest::addColumn<bool>("reversed");
        QTest::newRow("Reverse in any case") << QByteArray() << QByteArray("rEVERSE") << true;
        QTest::newRow("below a lower-case clipboard group")
            << QByteArray("clipboard") << QByteArray("Reverse") << true;
        // A group spelled "Clipboard" in exactly this case takes the node before the leaf's own
        // "Reverse" can, so the list is not reversed. The lower-case group in the row above does
        // not, and the leaf still reverses.
        QTest::newRow("a Clipboard group catches it first")
            << QByteArray("Clipboard") << QByteArray("Reverse") << false;
        QTest::newRow("undefined bytes around it")
            << QByteArray() << QByteArray("\x98Reverse\x98") << true;
        QTest::newRow("a backslash in the text")
            << QByteArray("a\\b") << QByteArray("Reverse") << true;
        QTest::newRow("a long text") << QByteArray() << QByteArray(70000, 'R') << false;
    }
    // The nodes are made at run time below "Custom development", and SetNodeText sets each text
    // from its raw bytes. Even when no rule reverses the list, the request marks the project
    // modified. The message must name the node's path as GetNodePath gives it, converted with
    // AnsiToQString.
    void customNodesRunTheRuleTheirTextsMatch() {
        QFETCH(QByteArray, group);
        QFETCH(QByteArray, leaf);
        QFETCH(bool, reversed);
        QTreeWidgetItem* parent = Node("Custom development");
        if (!group.isEmpty()) {
            parent = new QTreeWidgetItem(parent);
            SetNodeText(*parent, group.toStdString());
        }
        auto* node = new QTreeWidgetItem(parent);
        SetNodeText(*node, leaf.toStdString());
        SetItems(*form, 1, {"1", "2"});
        form->TreeView1->setCurrentItem(node);
        form->Button3->click();
        const Lines expected = reversed ? Lines{"2", "1"} : Lines{"1", "2"};
        QCOMPARE(ItemsOf(*form, 1), expected);
        QVERIFY(Modified());
        QVERIFY(Status().contains(AnsiToQString(GetNodePath(node))));
    }

    // The message has the rest of the bar: at the size the window opens at, the message of
    // the longest built-in path shows whole, in any of these locales' time formats.
    void messageOfTheLongestPathFitsItsPanel_data() {
        // Each row gives a locale whose time format lengthens or reorders the message.
        QTest::addColumn<QString>("locale");
        QTest::newRow("C") << "C";
        QTest::newRow("en_US") << "en_US";
        QTest::newRow("ko_KR") << "ko_KR";
    }
    // The longest path is found by walking every leaf of the tree, and the test pins it so that a
    // longer new path shows up here. The whole message must fit the panel's contents rectangle. A
    // 2000-character message must not widen the 960 by 720 window. Panels 0 and 1 keep 100 pixels
    // each. When the window is narrowed to 500, panel 2 keeps at least 350 pixels.
    void messageOfTheLongestPathFitsItsPanel() {
        QFETCH(QString, locale);
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(form->frameGeometry().size(), QSize(960, 720));
        std::string longest;
        for (QTreeWidgetItemIterator it(form->TreeView1); *it; ++it)
            if ((*it)->childCount() == 0 && GetNodePath(*it).size() > longest.size())
                longest = GetNodePath(*it);
        QCOMPARE(longest, std::string("Operations with 2 lists\\Basic\\List1 AND NOT List2"));
        auto lists = ChooseLists(1, 2, 3);
        Start(longest);
        QVERIFY(lists->Ran());
        QLabel* panel = form->StatusBar1->Panel(2);
        QVERIFY(Status().endsWith(QStringLiteral("} successfully finished!")));
        QVERIFY2(panel->fontMetrics().horizontalAdvance(Status()) <= panel->contentsRect().width(),
                 qPrintable(Status()));
        // It reaches the bar's right end, however long the message.
        QVERIFY(panel->geometry().right() >= form->StatusBar1->width() - 30);
        form->StatusBar1->SetPanelText(2, QString(2000, u'x'));
        QCoreApplication::processEvents();
        QCOMPARE(form->frameGeometry().size(), QSize(960, 720));
        QVERIFY(form->minimumSizeHint().width() < 960);
        QCOMPARE(form->StatusBar1->Panel(0)->width(), 100);
        QCOMPARE(form->StatusBar1->Panel(1)->width(), 100);
        form->resize(500, 720); // narrower than the panels: the last keeps its least width
        QCoreApplication::processEvents();
        QVERIFY(panel->width() >= 350);
    }

    // A click in list 1's preview gives its ListBox the focus. A click near the bottom edge of
    // list 3's card, CardHeight - 3 from the top, makes list 3 current but leaves the focus on
    // list 1's ListBox.
    void clickOnACardKeepsTheFocusWhereItWas() {
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QWidget* preview = form->Lists[1]->ListBox->viewport();
        QTest::mouseClick(preview, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(QApplication::focusWidget(), form->Lists[1]->ListBox);
        form->ScrollBox1->ensureWidgetVisible(form->Lists[3]->Panel);
        QTest::mouseClick(form->Lists[3]->Panel, Qt::LeftButton, {},
                          QPoint(3, TForm1::CardHeight - 3));
        QCOMPARE(form->CurrentList, 3);
        QCOMPARE(QApplication::focusWidget(), form->Lists[1]->ListBox);
        // Clicking back into the preview that kept the focus selects nothing.
        form->ScrollBox1->ensureWidgetVisible(form->Lists[1]->Panel);
        QTest::mouseClick(preview, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(form->CurrentList, 3);
    }
};

QUORV_TEST_MAIN(TestDispatcher)
#include "test_dispatcher.moc"
