// The main window and its ten list cards, driven through the real controls.

#include "AnsiText.h"
#include "Application.h"
#include "Controls.h"
#include "Desktop.h"
#include "Forms.h"
#include "ListEdit1.h"
#include "MainForm.h"
#include "MessageBox.h"
#include "QtSupport.h"
#include "SysUtils.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSplitterHandle>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>
#include <stdexcept>

namespace {

// The colour a selected card's panel carries; tests compare each card's panel colour with it to
// tell which card looks current, alongside the CurrentList number.
const QColor SkyBlue(166, 202, 240);

// Reads the Window role of card n's panel palette; the tests treat equality with SkyBlue as "this
// card is shown selected". The tests index Lists from 1 to 10.
QColor CardColour(TForm1& form, int n) {
    return form.Lists[n]->Panel->palette().color(QPalette::Window);
}

// Collects the texts of card n's preview list box in row order, so a whole preview can be checked
// with one QCOMPARE against a QStringList.
QStringList PreviewLines(TForm1& form, int n) {
    QStringList lines;
    for (int i = 0; i < form.Lists[n]->ListBox->count(); ++i)
        lines << form.Lists[n]->ListBox->item(i)->text();
    return lines;
}

// A point on the card itself, clear of the controls on it.
const QPoint CardEdge(3, TForm1::CardHeight - 3);

} // namespace

// Each private slot is one Qt Test case; init and cleanup run around every case, so each test
// works on a freshly built window and nothing it changes carries into the next.
class TestMainForm : public QObject {
    Q_OBJECT

private:
    // Owned here and destroyed in cleanup; sizeDependsOnTheScreenHeight also replaces it mid-test
    // to build the window for another screen height.
    std::unique_ptr<TForm1> form;

    // Tests that click, press keys or read laid-out geometry call this first, because positions,
    // sizes and scroll values are only settled once the window is shown and active.
    void ShowActive() {
        form->show();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }

private slots:
    // takeAnswered empties the record of boxes left by an earlier test, so checks such as
    // shown.size() == 1 count only this test's boxes. 800 is a screen height above 750, which the
    // sizing test shows selects the large window.
    void init() {
        MessageBox::takeAnswered();
        form.reset(CreateForms(800));
    }
    void cleanup() { form.reset(); }

    // A new window has list 1 current and sky blue, Save disabled in the menu, toolbar and Start
    // button, and ten lists counted in the status bar's second panel.
    void startsAsANewProject() {
        QCOMPARE(form->windowTitle(), QStringLiteral("Quorvane - New Project"));
        QCOMPARE(form->ProjectName, std::string("New Project"));
        QCOMPARE(form->ProjectFileName, std::string());
        QCOMPARE(form->ProjectComment, std::string());
        QCOMPARE(form->CurrentList, 1);
        QCOMPARE(CardColour(*form, 1), SkyBlue);
        for (int n = 2; n <= 10; ++n)
            QVERIFY(CardColour(*form, n) != SkyBlue);
        QVERIFY(!form->SaveProject1->isEnabled());
        QVERIFY(!form->ToolButton3->isEnabled());
        QVERIFY(!form->Button3->isEnabled());
        QCOMPARE(form->StatusBar1->PanelText(0), QStringLiteral("Checked: 0"));
        QCOMPARE(form->StatusBar1->PanelText(1), QStringLiteral("Total: 10"));
        QCOMPARE(form->StatusBar1->PanelText(2), QStringLiteral("Welcome to Quorvane!"));
        QCOMPARE(form->StatusBar1->Panel(0)->width(), 100);
        QCOMPARE(form->StatusBar1->Panel(1)->width(), 100);
        QVERIFY(form->StatusBar1->Panel(2)->width() >= 350);
        QVERIFY(!form->Reopen1->menuAction()->isVisible());
    }

    // Before any RefreshList the title is the bare name without an item count, and the preview
    // holds the single line "empty"; each card's file name follows its number, as List3.lst for
    // card 3.
    void cardsStartUnrefreshed() {
        for (int n = 1; n <= 10; ++n) {
            const QString name = QStringLiteral("List #%1").arg(n);
            QCOMPARE(form->Lists[n]->Labels[0]->text(), name); // no item count yet
            QCOMPARE(form->Lists[n]->Name, name.toStdString());
            QCOMPARE(form->Lists[n]->FileName, QStringLiteral("List%1.lst").arg(n).toStdString());
            QCOMPARE(PreviewLines(*form, n), QStringList{"empty"});
            QVERIFY(!form->Lists[n]->CheckBox->isChecked());
            QCOMPARE(form->Lists[n]->CheckBox->text(), QString());
            QCOMPARE(form->Lists[n]->Labels[1]->text(), QStringLiteral("Edit..."));
            QCOMPARE(form->Lists[n]->Labels[2]->text(), QStringLiteral("Open..."));
            QCOMPARE(form->Lists[n]->Labels[3]->text(), QStringLiteral("Save..."));
            for (int i = 1; i <= 3; ++i)
                QCOMPARE(form->Lists[n]->Labels[i]->cursor().shape(), Qt::PointingHandCursor);
            QVERIFY(form->Lists[n]->Labels[0]->font().bold());
        }
    }

    // Cards are 82 pixels high on a 90-pixel pitch from y = 8, leaving 8 pixels between them: card
    // 1 at 8, card 2 at 98, card 10 at 8 + 9 * 90 = 818.
    void cardsStandAtTheirPitch() {
        ShowActive();
        for (int n = 1; n <= 10; ++n) {
            QCOMPARE(form->Lists[n]->Panel->y(), 8 + (n - 1) * 90);
            QCOMPARE(form->Lists[n]->Panel->height(), 82);
            QCOMPARE(form->Lists[n]->Panel->x(), 8);
        }
    }

    // Each row pairs an object name with its expected text; Help1 is the menu and Help2 the item
    // inside it, both reading "Help".
    void menuHoldsEveryItem_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("File") << "File1"
                              << "File";
        QTest::newRow("New") << "Newproject1"
                             << "New Project";
        QTest::newRow("Open") << "OpenProject1"
                              << "Open Project...";
        QTest::newRow("Reopen") << "Reopen1"
                                << "Reopen";
        QTest::newRow("Save") << "SaveProject1"
                              << "Save Project";
        QTest::newRow("SaveAs") << "SaveProjectAs1"
                                << "Save Project As...";
        QTest::newRow("Exit") << "Exit1"
                              << "Exit";
        QTest::newRow("Edit") << "Edit1"
                              << "Edit";
        QTest::newRow("Cut") << "Cut1"
                             << "Cut";
        QTest::newRow("Copy") << "Copy1"
                              << "Copy";
        QTest::newRow("Paste") << "Paste1"
                               << "Paste";
        QTest::newRow("Delete") << "Delete1"
                                << "Delete";
        QTest::newRow("CheckAll") << "CheckAll1"
                                  << "Check All";
        QTest::newRow("UncheckAll") << "UncheckAll1"
                                    << "Uncheck All";
        QTest::newRow("Help menu") << "Help1"
                                   << "Help";
        QTest::newRow("Help") << "Help2"
                              << "Help";
        QTest::newRow("About") << "About1"
                               << "About";
    }
    // A menu is found as a QMenu rather than a QAction, so for menus the check falls back to the
    // menu's own action, whose text is the menu title.
    void menuHoldsEveryItem() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QAction* item = form->findChild<QAction*>(name);
        if (!item) {
            auto* menu = form->findChild<QMenu*>(name);
            QVERIFY2(menu, qPrintable(name));
            item = menu->menuAction();
        }
        QCOMPARE(item->text(), text); // no "&": no accelerator letter
        QVERIFY(item->shortcut().isEmpty());
    }

    // Separators are written as "-" so the order of items and separators is checked together in
    // one list.
    void menuOrderAndSeparators() {
        QStringList file, edit;
        for (QAction* a : form->File1->actions())
            file << (a->isSeparator() ? "-" : a->text());
        for (QAction* a : form->Edit1->actions())
            edit << (a->isSeparator() ? "-" : a->text());
        QCOMPARE(file, (QStringList{"New Project", "Open Project...", "Reopen", "Save Project",
                                    "Save Project As...", "-", "Exit"}));
        QCOMPARE(edit,
                 (QStringList{"Cut", "Copy", "Paste", "Delete", "-", "Check All", "Uncheck All"}));
        QStringList bar;
        for (QAction* a : form->menuBar()->actions())
            bar << a->text();
        QCOMPARE(bar, (QStringList{"File", "Edit", "Help"}));
    }

    // ToolButton4 has no row because it is the separator, checked in
    // toolBarHasOneSeparatorAfterSave; Button1 to Button3 are the push buttons beside the tree.
    void toolBarButtonsAndHints_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("hint");
        QTest::newRow("1") << "ToolButton1"
                           << "New Project";
        QTest::newRow("2") << "ToolButton2"
                           << "Open Project...";
        QTest::newRow("3") << "ToolButton3"
                           << "Save Project";
        QTest::newRow("5") << "ToolButton5"
                           << "Cut Selected List";
        QTest::newRow("6") << "ToolButton6"
                           << "Copy Selected List";
        QTest::newRow("7") << "ToolButton7"
                           << "Paste To Selected List";
        QTest::newRow("8") << "ToolButton8"
                           << "Delete Checked Lists...";
        QTest::newRow("tree view") << "Button1"
                                   << "Expand/collapse tree nodes";
        QTest::newRow("find") << "Button2"
                              << "Find operation";
        QTest::newRow("start") << "Button3"
                               << "Start selected operation";
    }
    void toolBarButtonsAndHints() {
        QFETCH(QString, name);
        QFETCH(QString, hint);
        auto* control = form->findChild<QWidget*>(name);
        QVERIFY2(control, qPrintable(name));
        QCOMPARE(control->toolTip(), hint);
        // qobject_cast yields null for the push buttons, so only the tool buttons must carry a 24
        // by 24 icon.
        if (auto* button = qobject_cast<QToolButton*>(control)) {
            QCOMPARE(button->iconSize(), QSize(24, 24));
            QVERIFY(!button->icon().isNull());
        }
    }

    // Seven buttons and one separator make eight actions; the separator sits at index 3, right
    // after New, Open and Save, whose widget is ToolButton3 at index 2.
    void toolBarHasOneSeparatorAfterSave() {
        QList<QAction*> actions = form->ToolBar1->actions();
        QCOMPARE(actions.size(), 8);
        QCOMPARE(actions.at(3), form->ToolButton4);
        QVERIFY(form->ToolButton4->isSeparator());
        QCOMPARE(form->ToolBar1->widgetForAction(actions.at(2)), form->ToolButton3);
    }

    void treeButtonsTexts() {
        QCOMPARE(form->Button1->text(), QStringLiteral("Tree View"));
        QCOMPARE(form->Button2->text(), QStringLiteral("Find..."));
        QCOMPARE(form->Button3->text(), QStringLiteral("Start"));
    }

    // The iterator visits every node at every depth, so 40 counts all nodes, and every one must
    // start collapsed and not editable.
    void treeHoldsTheDesignNodesCollapsed() {
        QTreeWidget* tree = form->TreeView1;
        int count = 0;
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            ++count;
            QVERIFY(!(*it)->isExpanded());
            QVERIFY(!((*it)->flags() & Qt::ItemIsEditable));
        }
        QCOMPARE(count, 40);
        QStringList top;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            top << tree->topLevelItem(i)->text(0);
        QCOMPARE(top, (QStringList{"Creation", "Editing", "Operations with 1 list",
                                   "Operations with 2 lists", "Custom development"}));
        // Third top-level group, its first child, that child's third child.
        QTreeWidgetItem* sorting = tree->topLevelItem(2)->child(0)->child(2);
        QCOMPARE(sorting->text(0), QStringLiteral("Sorting"));
        QStringList leaves;
        for (int i = 0; i < sorting->childCount(); ++i)
            leaves << sorting->child(i)->text(0);
        QCOMPARE(leaves, (QStringList{"A...Z", "Z...A", "0...9", "9...0", "Random"}));
        QCOMPARE(tree->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(tree->indentation(), 19);
    }

    // Choosing a leaf, an operation, enables Start; choosing a top-level group disables it again.
    void startFollowsTheSelectedNode() {
        QTreeWidget* tree = form->TreeView1;
        QTreeWidgetItem* creation = tree->topLevelItem(0);
        QTreeWidgetItem* leaf = creation->child(0)->child(0); // Simple list
        tree->setCurrentItem(leaf);
        QVERIFY(form->Button3->isEnabled());
        tree->setCurrentItem(creation);
        QVERIFY(!form->Button3->isEnabled());
    }

    // Columns: items put into list 1, the expected title, the number of preview lines and the last
    // line. The preview holds at most 100 items, then a "..." line: 101 items give 100 + 1 = 101
    // lines, and so do 2500. The count always reads "items", even for 1.
    void refreshShowsCountAndPreview_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("last");
        QTest::newRow("empty: the line empty") << 0 << "List #1 - 0 items" << 1 << "empty";
        QTest::newRow("one: no singular") << 1 << "List #1 - 1 items" << 1 << "item 0";
        QTest::newRow("100: all, no dots") << 100 << "List #1 - 100 items" << 100 << "item 99";
        QTest::newRow("101: 100 and dots") << 101 << "List #1 - 101 items" << 101 << "...";
        QTest::newRow("2500: still 101 lines") << 2500 << "List #1 - 2500 items" << 101 << "...";
    }
    void refreshShowsCountAndPreview() {
        QFETCH(int, count);
        QFETCH(QString, title);
        QFETCH(int, lines);
        QFETCH(QString, last);
        // Items are filled straight into the list; title and preview change only when
        // RefreshList(1) runs.
        for (int i = 0; i < count; ++i)
            form->Lists[1]->Items.Add("item " + std::to_string(i));
        form->RefreshList(1);
        QCOMPARE(form->Lists[1]->Labels[0]->text(), title);
        QStringList preview = PreviewLines(*form, 1);
        QCOMPARE(preview.size(), lines);
        QCOMPARE(preview.last(), last);
        // An empty list's only line is "empty", so the first-line check applies only when there
        // are items.
        if (count > 0)
            QCOMPARE(preview.first(), QStringLiteral("item 0"));
    }

    // The first refresh shows two lines; after clearing, the second refresh must leave exactly
    // one, so a refresh replaces the preview rather than adding to it. The byte strings go through
    // the program's ANSI conversion, and the expected QStrings are what that conversion must
    // yield.
    void refreshReplacesThePreviewAndShowsNames() {
        form->Lists[4]->Items.Add("a");
        form->Lists[4]->Items.Add("b");
        form->RefreshList(4);
        form->Lists[4]->Items.Clear();
        form->Lists[4]->Items.Add("\xcf\xf0\xe8\xe2\xe5\xf2"); // Windows-1251
        form->Lists[4]->Name = "\xc8\xec\xe5\xed\xe0";
        form->RefreshList(4);
        QCOMPARE(PreviewLines(*form, 4), QStringList{QStringLiteral("Привет")});
        QCOMPARE(form->Lists[4]->Labels[0]->text(), QStringLiteral("Имена - 1 items"));
        // Refreshing touches neither the colour, the check mark nor the modified state.
        QCOMPARE(form->CurrentList, 1);
        QVERIFY(CardColour(*form, 4) != SkyBlue);
        QVERIFY(!form->SaveProject1->isEnabled());
        // The name set on the card is expected to be the one Workspace holds for list 4.
        QCOMPARE(form->Workspace.List(4).Name, std::string("\xc8\xec\xe5\xed\xe0"));
    }

    // A refreshed preview shows the list from its first line, however far the user had
    // scrolled it: after Reverse, 50 49 48 ..., not the reversed list's middle.
    void aRefreshShowsThePreviewFromItsFirstLine() {
        // Fifty items 1 to 50 give a preview that scrolls.
        ShowActive();
        for (int i = 1; i <= 50; ++i)
            form->Lists[1]->Items.Add(std::to_string(i));
        form->RefreshList(1);
        QListWidget* preview = form->Lists[1]->ListBox;
        // The click gives the preview focus so End scrolls it; list 1 is already current.
        QTest::mouseClick(preview->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        testsupport::PressKey(*form, Qt::Key_End);
        // Proves the preview really was scrolled, so the later value of 0 shows the refresh reset
        // it.
        QVERIFY(preview->verticalScrollBar()->value() > 0);

        // NodeAt walks a backslash-separated path from the top level; scrollToItem keeps the node
        // inside the viewport so the click at its rectangle's centre lands on it.
        QTreeWidgetItem* reverse =
            testsupport::NodeAt(form->TreeView1, "Operations with 1 list\\Basic\\Reverse");
        form->TreeView1->scrollToItem(reverse);
        QTest::mouseClick(form->TreeView1->viewport(), Qt::LeftButton, {},
                          form->TreeView1->visualItemRect(reverse).center());
        QTest::mouseClick(form->Button3, Qt::LeftButton);
        // Reverse of 1..50 puts "50" first, which must also be the preview's top row.
        QCOMPARE(form->Lists[1]->Items[0], std::string("50"));
        QCOMPARE(preview->verticalScrollBar()->value(), 0);
        const QListWidgetItem* top = preview->itemAt(QPoint(5, 2));
        QVERIFY(top);
        QCOMPARE(top->text(), QStringLiteral("50"));
    }

    // An item of millions of characters is more than a list box can lay out in one line: the
    // preview shows its beginning in the top row, while the list keeps the whole item.
    void aVeryLongItemShowsItsBeginningInTheTopRow() {
        ShowActive();
        // Ten characters of "Beginning " plus 9,999,990 sevens make an item of exactly ten million
        // characters.
        const std::string item = "Beginning " + std::string(10'000'000 - 10, '7');
        QGuiApplication::clipboard()->setText(AnsiToQString(item));
        // Pastes the clipboard text as one item into the current list, list 1.
        QTest::mouseClick(form->ToolButton7, Qt::LeftButton); // Paste
        QCOMPARE(form->Lists[1]->Items.Count(), 1);
        // Every character reaches the list; the text is plain ASCII, so byte and character counts
        // agree.
        QCOMPARE(form->Lists[1]->Items[0].size(), item.size());
        QCOMPARE(form->Lists[1]->Labels[0]->text(), QStringLiteral("List #1 - 1 items"));

        QListWidget* preview = form->Lists[1]->ListBox;
        QCOMPARE(preview->count(), 1);
        const QListWidgetItem* top = preview->itemAt(QPoint(5, 2));
        QVERIFY(top);
        const QRect row = preview->visualItemRect(top);
        // The top row must start within 4 pixels of the viewport top; on failure its position is
        // printed.
        QVERIFY2(row.top() >= 0 && row.top() < 4, qPrintable(QString::number(row.top())));
        QVERIFY(row.height() < preview->viewport()->height());
        QVERIFY(!preview->verticalScrollBar()->isVisible());
        QVERIFY(top->text().startsWith(QStringLiteral("Beginning 777")));
        // The row shows a shortened text, under 1000 characters, ending in an ellipsis.
        QVERIFY(top->text().size() < 1000);
        QVERIFY(top->text().endsWith(QChar(0x2026))); // the cut shows
    }

    // Selecting the list already current keeps it sky blue; selecting another moves both the
    // number and the colour.
    void selectingTheCurrentListChangesNothing() {
        form->SelectList(1);
        QCOMPARE(form->CurrentList, 1);
        QCOMPARE(CardColour(*form, 1), SkyBlue);
        form->SelectList(5);
        QCOMPARE(form->CurrentList, 5);
        QCOMPARE(CardColour(*form, 5), SkyBlue);
        QVERIFY(CardColour(*form, 1) != SkyBlue);
    }

    // Clicks on the card, its title or into its preview make list 3 current; clicks on the check
    // box or the three links leave list 1 current.
    void clicksSelectOrNot_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("selects");
        QTest::newRow("the card") << "card" << true;
        QTest::newRow("the title") << "title" << true;
        QTest::newRow("into the preview") << "preview" << true;
        QTest::newRow("the check box") << "check" << false;
        QTest::newRow("Edit...") << "edit" << false;
        QTest::newRow("Open...") << "open" << false;
        QTest::newRow("Save...") << "save" << false;
    }
    void clicksSelectOrNot() {
        QFETCH(QString, target);
        QFETCH(bool, selects);
        ShowActive();
        TVisList& list = *form->Lists[3];
        // Brings card 3 into the scroll box's view so the click reaches a visible widget.
        form->ScrollBox1->ensureWidgetVisible(list.Panel);
        QWidget* widget = nullptr;
        QPoint at;
        if (target == "card") {
            widget = list.Panel;
            at = CardEdge;
        } else if (target == "title") {
            widget = list.Labels[0];
        } else if (target == "preview") {
            widget = list.ListBox->viewport();
        } else if (target == "check") {
            widget = list.CheckBox;
        } else {
            // Maps the link to its label: edit 1, open 2, anything else (save) 3, as in
            // cardsStartUnrefreshed.
            int i = target == "edit" ? 1 : target == "open" ? 2 : 3;
            widget = list.Labels[i];
        }
        // at is still (0, 0) for every target but the card, so those are clicked at their centre;
        // CardEdge is never (0, 0).
        if (at.isNull())
            at = QPoint(widget->width() / 2, widget->height() / 2);
        // The links show their dialogs, cancelled here.
        std::unique_ptr<testsupport::ModalDriver> editDialog;
        if (target == "edit")
            editDialog =
                testsupport::WhenModal<TListEditForm>([](TListEditForm& f) { f.Button2->click(); });
        if (target == "open" || target == "save")
            FileDialog::setNextCancel();
        QTest::mouseClick(widget, Qt::LeftButton, {}, at);
        // For the edit link the editor must actually have opened; for other targets editDialog is
        // null and this passes.
        QVERIFY(!editDialog || editDialog->Ran());
        QCOMPARE(form->CurrentList, selects ? 3 : 1);
        QCOMPARE(CardColour(*form, 3) == SkyBlue, selects);
        QCOMPARE(CardColour(*form, 1) == SkyBlue, !selects);
    }

    // Focus given to the check box programmatically selects nothing; Tab from there into list 4's
    // preview does.
    void tabIntoThePreviewSelects() {
        ShowActive();
        form->Lists[4]->CheckBox->setFocus(Qt::OtherFocusReason);
        QCOMPARE(form->CurrentList, 1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form->Lists[4]->ListBox);
        QCOMPARE(form->CurrentList, 4);
    }

    // The first click focuses preview 6 and selects list 6; after SelectList(2), a second click
    // into that same preview must leave list 2 current.
    void clickIntoAFocusedPreviewDoesNotSelect() {
        ShowActive();
        QWidget* preview = form->Lists[6]->ListBox->viewport();
        form->ScrollBox1->ensureWidgetVisible(form->Lists[6]->Panel);
        QTest::mouseClick(preview, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(form->CurrentList, 6);
        form->SelectList(2);
        QTest::mouseClick(preview, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(form->CurrentList, 2);
    }

    // Programmatic focus into preview 7 selects list 7; a focus-in arriving because the window
    // became active again, sent here directly, must not take the selection back from list 2.
    void windowComingBackDoesNotSelect() {
        ShowActive();
        form->Lists[7]->ListBox->setFocus(Qt::OtherFocusReason);
        QCOMPARE(form->CurrentList, 7);
        form->SelectList(2);
        QFocusEvent back(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(form->Lists[7]->ListBox, &back);
        QCOMPARE(form->CurrentList, 2);
    }

    // Each click first scrolls its card into view; CheckedCount and the first status panel must
    // agree after every step.
    void checkMarksAreCounted() {
        ShowActive();
        auto click = [this](int n) {
            form->ScrollBox1->ensureWidgetVisible(form->Lists[n]->Panel);
            QTest::mouseClick(form->Lists[n]->CheckBox, Qt::LeftButton);
        };
        click(1);
        click(4);
        click(9);
        QCOMPARE(form->StatusBar1->PanelText(0), QStringLiteral("Checked: 3"));
        QCOMPARE(CheckedCount, 3);
        form->CheckAll1->trigger();
        QCOMPARE(form->StatusBar1->PanelText(0), QStringLiteral("Checked: 10"));
        for (int n = 1; n <= 10; ++n)
            QVERIFY(form->Lists[n]->CheckBox->isChecked());
        // A second Check All must not count the lists again.
        form->CheckAll1->trigger(); // already all checked
        QCOMPARE(form->StatusBar1->PanelText(0), QStringLiteral("Checked: 10"));
        QCOMPARE(CheckedCount, 10);
        // Clicking an already checked box unchecks it: 10 - 1 = 9.
        click(4);
        QCOMPARE(form->StatusBar1->PanelText(0), QStringLiteral("Checked: 9"));
        form->UncheckAll1->trigger();
        QCOMPARE(form->StatusBar1->PanelText(0), QStringLiteral("Checked: 0"));
        QCOMPARE(CheckedCount, 0);
        for (int n = 1; n <= 10; ++n)
            QVERIFY(!form->Lists[n]->CheckBox->isChecked());
        QCOMPARE(form->CurrentList, 1); // checking selects nothing
    }

    // With CheckedCount at -1, a check mark changes neither the count nor the status panel; the
    // count is not a form member, so the test puts it back to 0.
    void countingWaitsWhileSuspended() {
        CheckedCount = -1;
        form->StatusBar1->SetPanelText(0, QStringLiteral("untouched"));
        form->Lists[2]->CheckBox->setChecked(true);
        QCOMPARE(CheckedCount, -1);
        QCOMPARE(form->StatusBar1->PanelText(0), QStringLiteral("untouched"));
        CheckedCount = 0;
    }

    // The disabled Save picture must differ from the normal one, so a disabled button looks
    // disabled; SetModified switches the menu item and the toolbar button together and selects
    // nothing.
    void modifiedStateIsMenuAndButtonTogether() {
        ShowActive();
        QIcon icon = form->ToolButton3->icon();
        QVERIFY(icon.pixmap(24, QIcon::Disabled).toImage() !=
                icon.pixmap(24, QIcon::Normal).toImage());
        form->SetModified(true);
        QVERIFY(form->SaveProject1->isEnabled());
        QVERIFY(form->ToolButton3->isEnabled());
        form->SetModified(false);
        QVERIFY(!form->SaveProject1->isEnabled());
        QVERIFY(!form->ToolButton3->isEnabled());
        QCOMPARE(form->CurrentList, 1);
    }

    // Every pixel with any opacity in the disabled picture must have equal red, green and blue.
    void greyPictureIsGrey() {
        QImage grey = form->ToolButton3->icon().pixmap(24, QIcon::Disabled).toImage();
        bool painted = false;
        for (int y = 0; y < grey.height(); ++y)
            for (int x = 0; x < grey.width(); ++x) {
                QColor c = grey.pixelColor(x, y);
                if (c.alpha() == 0)
                    continue;
                painted = true;
                QCOMPARE(c.red(), c.green());
                QCOMPARE(c.green(), c.blue());
            }
        // Without a painted pixel the loop would pass on an empty picture.
        QVERIFY(painted);
    }

    // Widening the column by 100 pixels widens card and preview by 100 and moves the three links
    // right by 100, while title, check box, card top and height stay put.
    void cardsFollowTheColumnWidth() {
        ShowActive();
        TVisList& list = *form->Lists[2];
        const int card = list.Panel->width();
        const int preview = list.ListBox->width();
        const int title = list.Labels[0]->x();
        const int check = list.CheckBox->x();
        const int top = list.Panel->y();
        const int link = list.Labels[1]->x();
        const int column = form->ScrollBox1->width();
        form->Splitter1->DragTo(column + 100);
        // QTRY_COMPARE waits for the layout to follow the drag.
        QTRY_COMPARE(form->ScrollBox1->width(), column + 100);
        QTRY_COMPARE(list.Panel->width(), card + 100);
        QCOMPARE(list.ListBox->width(), preview + 100);
        for (int i = 1; i <= 3; ++i)
            QCOMPARE(list.Labels[i]->x(), link + 100);
        QCOMPARE(list.Labels[0]->x(), title);
        QCOMPARE(list.CheckBox->x(), check);
        QCOMPARE(list.Panel->y(), top);
        QCOMPARE(list.Panel->height(), 82);
    }

    // Drags to less than 30 pixels close the column to 0; 30 and more leave it at the dragged
    // width.
    void columnSnapsShutBelowThirtyPixels_data() {
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("width");
        QTest::newRow("29 closes") << 29 << 0;
        QTest::newRow("5 closes") << 5 << 0;
        QTest::newRow("30 stays") << 30 << 30;
        QTest::newRow("200") << 200 << 200;
    }
    void columnSnapsShutBelowThirtyPixels() {
        QFETCH(int, to);
        QFETCH(int, width);
        ShowActive();
        form->Splitter1->DragTo(to);
        QCOMPARE(form->Splitter1->sizes().at(0), width);
        // Reopening to 250 shows a closed column can be opened again.
        form->Splitter1->DragTo(250); // and opens again
        QCOMPARE(form->Splitter1->sizes().at(0), 250);
    }

    // Mouse events are sent straight to the handle; send maps a splitter x into handle
    // coordinates, with grab at the handle's left edge so the column width follows the given x.
    void draggingTheHandleSnaps() {
        ShowActive();
        QSplitterHandle* handle = form->Splitter1->handle(1);
        QPoint grab(0, handle->height() / 2);
        auto send = [&](QEvent::Type type, int splitterX, Qt::MouseButtons buttons) {
            QPoint local = handle->mapFrom(form->Splitter1, QPoint(splitterX + grab.x(), grab.y()));
            QMouseEvent event(type, local, handle->mapToGlobal(local), Qt::LeftButton, buttons,
                              Qt::NoModifier);
            QApplication::sendEvent(handle, &event);
        };
        const int start = form->Splitter1->sizes().at(0);
        send(QEvent::MouseButtonPress, start, Qt::LeftButton);
        send(QEvent::MouseMove, 150, Qt::LeftButton);
        QVERIFY(qAbs(form->Splitter1->sizes().at(0) - 150) <= 1); // the handle's own rounding
        // 20 is below 30, so the column snaps shut while the button is still down.
        send(QEvent::MouseMove, 20, Qt::LeftButton);
        QCOMPARE(form->Splitter1->sizes().at(0), 0);
        send(QEvent::MouseButtonRelease, 20, Qt::NoButton);
    }

    // Screens taller than 750 pixels get the large window; 750 and below get the design size.
    void sizeDependsOnTheScreenHeight_data() {
        QTest::addColumn<int>("screen");
        QTest::addColumn<bool>("large");
        QTest::newRow("751: large") << 751 << true;
        QTest::newRow("1080: large") << 1080 << true;
        QTest::newRow("750: design size") << 750 << false;
        QTest::newRow("600: design size") << 600 << false;
    }
    void sizeDependsOnTheScreenHeight() {
        QFETCH(int, screen);
        QFETCH(bool, large);
        // The old window is destroyed before CreateForms builds the one for this screen height.
        form.reset();
        form.reset(CreateForms(screen));
        ShowActive();
        if (large) {
            // The frame and caption bar included, whatever the window manager's frame.
            QTRY_COMPARE(form->frameGeometry().size(), QSize(960, 720));
            QVERIFY(form->size() != form->frameGeometry().size());
            // The large window's column is 480, half of 960.
            QCOMPARE(form->ScrollBox1->width(), 480);
        } else {
            // The design size: 691 wide, 498 high below the menu bar, with a 321-pixel column.
            QCOMPARE(form->width(), 691);
            QCOMPARE(form->height() - form->menuBar()->height(), 498);
            QCOMPARE(form->ScrollBox1->width(), 321);
        }
        // The cards take the column's width: 159 more in the large window.
        TForm1 small(750);
        small.show();
        QVERIFY(QTest::qWaitForWindowExposed(&small));
        // Cards follow the column width: 480 - 321 = 159 wider in the large window, no difference
        // otherwise.
        QCOMPARE(form->Lists[1]->Panel->width() - small.Lists[1]->Panel->width(), large ? 159 : 0);
    }

    // A new window font reaches the previews and links at 17 points, while the titles keep their
    // own bold font.
    void titlesKeepTheirFont() {
        const QFont title = form->Lists[1]->Labels[0]->font();
        QFont desktop(QStringLiteral("DejaVu Serif"), 17);
        form->setFont(desktop);
        QCOMPARE(form->Lists[1]->Labels[0]->font(), title);
        QVERIFY(form->Lists[1]->Labels[0]->font().bold());
        QCOMPARE(form->Lists[1]->ListBox->font().pointSize(), 17);
        QCOMPARE(form->Lists[1]->Labels[1]->font().pointSize(), 17);
    }

    void exitClosesTheWindow() {
        ShowActive();
        form->Exit1->trigger();
        QVERIFY(!form->isVisible());
    }

    // Texts up to MaxShownLength show whole; one more character keeps the first and last halves
    // around an ellipsis. A surrogate pair is two UTF-16 units: when a cut falls inside it, the
    // whole character is dropped, so that half shortens by one unit.
    void boxesShowTheStartAndTheEndOfALongText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        const QString start(MessageBox::MaxShownLength / 2, u'a');
        const QString end(MessageBox::MaxShownLength / 2, u'z');
        const QString ellipsis(QChar(0x2026));
        QTest::newRow("as long as a box shows") << start + end << start + end;
        QTest::newRow("one more") << start + u'm' + end << start + ellipsis + end;
        const QString clef = QStringLiteral("\U0001D11E"); // two UTF-16 units
        QTest::newRow("a character across the first cut is left out whole")
            << start.left(start.size() - 1) + clef + u'm' + end
            << start.left(start.size() - 1) + ellipsis + end;
        QTest::newRow("a character across the second cut is left out whole")
            << start + u'm' + clef + end.left(end.size() - 1)
            << start + ellipsis + end.left(end.size() - 1);
    }
    void boxesShowTheStartAndTheEndOfALongText() {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(MessageBox::ShownText(text), shown);
        // setNextAnswer answers the box without a user; the record shows the shortened text.
        MessageBox::setNextAnswer(QMessageBox::Ok);
        MessageBox::Show(nullptr, QMessageBox::Critical, "Quorvane", text, QMessageBox::Ok);
        QCOMPARE(MessageBox::takeAnswered().at(0).text, shown);
    }

    // The exception from the slot is reported in a Critical "Quorvane" box with only Ok, its text
    // ending in a letter and so gaining a full stop, and the window still selects card 2
    // afterwards.
    void errorInAHandlerIsShownAndTheProgramGoesOn() {
        ShowActive();
        // An error thrown while Qt delivers a click reaches the default handler.
        connect(form->Button1, &QPushButton::clicked, form.get(),
                [] { throw EFOpenError("Cannot open file \"/x/a.lst\". No such file"); });
        MessageBox::setNextAnswer(QMessageBox::Ok);
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        QList<MessageBox::Shown> shown = MessageBox::takeAnswered();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].caption, QStringLiteral("Quorvane"));
        QCOMPARE(shown[0].icon, QMessageBox::Critical);
        QCOMPARE(shown[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(shown[0].text, QStringLiteral("Cannot open file \"/x/a.lst\". No such file."));
        // The window still works.
        form->ScrollBox1->ensureWidgetVisible(form->Lists[2]->Panel);
        QTest::mouseClick(form->Lists[2]->Panel, Qt::LeftButton, {}, CardEdge);
        QCOMPARE(form->CurrentList, 2);
        QVERIFY(form->isVisible());
    }

    void errorTextIsShownWholeWithNulBytes() {
        MessageBox::setNextAnswer(QMessageBox::Ok);
        // The explicit length 32 keeps the embedded NUL; the box text must carry all 32
        // characters, and it ends in ")" so no full stop is added.
        Guarded([] { throw EMaskException(std::string("'a\0[' is an invalid mask at (4)", 32)); });
        const QList<MessageBox::Shown> shown = MessageBox::takeAnswered();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, QString::fromUtf8("'a\0[' is an invalid mask at (4)", 32));
    }

    // The filter on the tree's viewport emits doubleClicked both below the last node and on a row,
    // so the count goes 1, then 2.
    void doubleClickBesideTheNodesReachesTheTree() {
        ShowActive();
        auto* filter = form->TreeView1->viewport()->findChild<TDoubleClickFilter*>();
        QVERIFY(filter);
        QSignalSpy spy(filter, &TDoubleClickFilter::doubleClicked);
        const QPoint belowTheNodes(20, form->TreeView1->viewport()->height() - 5);
        QTest::mouseDClick(form->TreeView1->viewport(), Qt::LeftButton, {}, belowTheNodes);
        QCOMPARE(spy.count(), 1);
        const QRect firstRow = form->TreeView1->visualItemRect(form->TreeView1->topLevelItem(0));
        QTest::mouseDClick(form->TreeView1->viewport(), Qt::LeftButton, {}, firstRow.center());
        QCOMPARE(spy.count(), 2);
    }

    // A std::runtime_error is reported with its message as it stands, the closing bracket getting
    // no full stop.
    void guardedHandlerReportsStandardErrors() {
        MessageBox::setNextAnswer(QMessageBox::Ok);
        Guarded([] { throw std::runtime_error("List index out of bounds (12)"); });
        QList<MessageBox::Shown> shown = MessageBox::takeAnswered();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, QStringLiteral("List index out of bounds (12)"));
    }

    // A full stop is added after a letter, a digit, a high byte or "?"; a closing bracket, full
    // stop, quote or comma gets none, and an empty message stays empty.
    void fullStopRule_data() {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QByteArray>("shown");
        QTest::newRow("letter") << QByteArray("Stream write error")
                                << QByteArray("Stream write error.");
        QTest::newRow("bracket") << QByteArray("List index out of bounds (5)")
                                 << QByteArray("List index out of bounds (5)");
        QTest::newRow("full stop") << QByteArray("Done.") << QByteArray("Done.");
        QTest::newRow("digit") << QByteArray("Line 5") << QByteArray("Line 5.");
        QTest::newRow("quote") << QByteArray("'x' is not a valid integer value'")
                               << QByteArray("'x' is not a valid integer value'");
        QTest::newRow("comma") << QByteArray("a,") << QByteArray("a,");
        QTest::newRow("question") << QByteArray("why?") << QByteArray("why?.");
        QTest::newRow("Cyrillic") << QByteArray("\xd4\xe0\xe9\xeb")
                                  << QByteArray("\xd4\xe0\xe9\xeb.");
        QTest::newRow("empty") << QByteArray("") << QByteArray("");
    }
    void fullStopRule() {
        QFETCH(QByteArray, message);
        QFETCH(QByteArray, shown);
        // ErrorText works on the bytes of a std::string, so QByteArray keeps the comparison byte
        // for byte.
        QCOMPARE(QByteArray::fromStdString(TApplication::ErrorText(message.toStdString())), shown);
    }

    void ansiTextRoundTrip() {
        const std::string ansi = "\xcf\xf0\xe8\xe2\xe5\xf2, world";
        QCOMPARE(AnsiToQString(ansi), QStringLiteral("Привет, world"));
        QCOMPARE(QStringToAnsi(QStringLiteral("Привет, world")), ansi);
        // An embedded NUL is converted, not treated as the end: three bytes, three characters.
        QCOMPARE(AnsiToQString(std::string("a\0b", 3)).size(), 3);
        QCOMPARE(AnsiToQString(""), QString());
    }

    void freeListsReleasesTheSlots() {
        // FreeLists leaves every slot null rather than holding a freed card; the loop checks all
        // ten.
        form->FreeLists();
        for (int n = 1; n <= 10; ++n)
            QVERIFY(!form->Lists[n]);
        form->FreeLists(); // twice is harmless: destruction runs it again
    }
};

QUORV_TEST_MAIN(TestMainForm)

#include "test_mainform.moc"
