// The operations tree's tools on the real window: the "Tree View" menu, "Find..." with its
// find window, and the custom operations added from "customop.dat".

#include "AnsiText.h"
#include "Application.h"
#include "Controls.h"
#include "FindDialog.h"
#include "Forms.h"
#include "HelpViewer.h"
#include "MainForm.h"
#include "MessageBox.h"
#include "QtSupport.h"
#include "SysUtils.h"
#include "TestSupport.h"

#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <sys/stat.h>

#include <memory>
#include <string>

using testsupport::TempDir;
using testsupport::writeFile;

// Drives a shown main form through its operations tree: the Tree View popup commands, the
// selection rules for mouse and keys, FindTreeNode with its modeless find window, and custom
// operations read from a customop.dat file. init builds, shows and waits for a fresh form before
// each test, and cleanup destroys it. Every test therefore starts from the built-in tree, with no
// custom nodes and no find window. The helpers address nodes by backslash-separated paths and read
// expansion straight from the QTreeWidget items. Expected results therefore rest on the tree's own
// state, not on what is painted.
class TestTreeTools : public QObject {
    Q_OBJECT

private:
    // Owned here so that cleanup's reset destroys the form, and with it any find window, before
    // the next test.
    std::unique_ptr<TForm1> form;

    QTreeWidgetItem* Node(const std::string& path) {
        return testsupport::NodeAt(form->TreeView1, path);
    }

    // Returns an empty QString when no node is selected; the find rows use an empty string to mean
    // exactly that.
    QString Selected() {
        QTreeWidgetItem* node = SelectedNode(form->TreeView1);
        return node ? QString::fromStdString(GetNodePath(node)) : QString();
    }

    // Every node that has children, with whether it is expanded.
    QStringList Branches(bool expanded) {
        // QTreeWidgetItemIterator walks every item in pre-order, including items inside collapsed
        // branches. The result is in tree order, which the exact QStringList comparisons rely on.
        QStringList branches;
        for (QTreeWidgetItemIterator it(form->TreeView1); *it; ++it)
            if ((*it)->childCount() > 0 && (*it)->isExpanded() == expanded)
                branches << QString::fromStdString(GetNodePath(*it));
        return branches;
    }

    // Each branch is either expanded or not, so the two lists together count every node that has
    // children.
    int BranchCount() { return Branches(true).size() + Branches(false).size(); }

    // A node is shown when every node above it is expanded.
    bool Shown(QTreeWidgetItem* node) {
        // Only the ancestors' expansion matters; a node scrolled out of the viewport still counts
        // as shown.
        for (QTreeWidgetItem* p = node->parent(); p; p = p->parent())
            if (!p->isExpanded())
                return false;
        return true;
    }

    void LoadCustom(const std::string& content) {
        // The folder lives only for this call, so LoadCustomOperationsFrom must read the file
        // before returning. It receives the folder path with a trailing slash.
        TempDir dir;
        writeFile(dir.file("customop.dat"), content);
        form->LoadCustomOperationsFrom(dir.path() + "/");
    }

private slots:
    void init() {
        // Drops message boxes recorded by earlier tests, so a test that counts shown boxes sees
        // only its own.
        MessageBox::takeAnswered();
        form.reset(CreateForms(600));
        form->move(0, 0);
        form->show();
        // Waiting for exposure lets geometry, focus and mouse clicks act on a laid-out window.
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }
    void cleanup() { form.reset(); }

    // --- Tree View ---

    void popupMenuHoldsTheFourCommandsInOrder() {
        QStringList items;
        for (QAction* action : form->PopupMenu1->actions())
            items << action->text();
        QCOMPARE(items,
                 (QStringList{"Expand Node", "Expand All", "Collapse Node", "Collapse All"}));
        // Comparing the action objects, not only their texts, ties the menu entries to the actions
        // the other tests trigger directly.
        QCOMPARE(form->PopupMenu1->actions().at(0), form->ExpandNode1);
        QCOMPARE(form->PopupMenu1->actions().at(3), form->CollapseAll1);
        QCOMPARE(form->Button1->text(), QStringLiteral("Tree View"));
        QCOMPARE(form->Button1->toolTip(), QStringLiteral("Expand/collapse tree nodes"));
    }

    void popupOpensBelowTheButtonAtItsLeftEdge() {
        // Short enough for the menu to fit below the button on the test screen.
        form->resize(form->width(), 380);
        // The short wait lets the resize take effect before the popup's position is taken.
        QTest::qWait(20);
        QVERIFY(!form->PopupMenu1->isVisible());
        form->Button1->click();
        QVERIFY(form->PopupMenu1->isVisible());
        // The button's position is relative to Panel1, so it is mapped from the panel to global
        // coordinates. The expected corner is at the button's left x and one pixel below its
        // bottom edge.
        const QPoint expected = form->Panel1->mapToGlobal(
            QPoint(form->Button1->x(), form->Button1->y() + form->Button1->height() + 1));
        QCOMPARE(form->PopupMenu1->geometry().topLeft(), expected);
        form->PopupMenu1->close();
    }

    void expandAllOpensEveryBranchAndCollapseAllClosesThem() {
        // A line starting with ">" goes one level below the line before, so Deeper sits under Mine
        // and Deepest under Deeper. That makes "Custom development\Mine\Deeper" a branch that
        // Expand All must reach.
        LoadCustom("Mine\r\n>Deeper\r\n>Deepest\r\n");
        form->ExpandAll1->trigger();
        QCOMPARE(Branches(false), QStringList());
        QVERIFY(Branches(true).contains("Operations with 1 list\\Basic\\Sorting"));
        QVERIFY(Branches(true).contains("Operations with 1 list\\Basic\\Export"));
        QVERIFY(Branches(true).contains("Custom development\\Mine\\Deeper"));
        form->CollapseAll1->trigger();
        QCOMPARE(Branches(true), QStringList());
        // Together with the empty expanded list, this shows that Collapse All left every branch
        // closed, with none skipped.
        QCOMPARE(Branches(false).size(), BranchCount());
    }

    void afterCollapseAllABranchOpensWithItsBranchesClosed() {
        form->ExpandAll1->trigger();
        form->CollapseAll1->trigger();
        // Only the top node is reopened. Its branches must keep the closed state Collapse All gave
        // them, not the expanded state they had before it.
        Node("Operations with 1 list")->setExpanded(true); // its own button
        QVERIFY(Shown(Node("Operations with 1 list\\Basic")));
        QVERIFY(!Node("Operations with 1 list\\Basic")->isExpanded());
        QVERIFY(!Node("Operations with 1 list\\Basic\\Sorting")->isExpanded());
    }

    void expandAndCollapseNodeWorkOnTheSelectedBranchOnly() {
        form->CollapseAll1->trigger();
        form->TreeView1->setCurrentItem(Node("Operations with 1 list"));
        // Expand Node opens the selected node and every branch beneath it and nothing beside it.
        // The expanded list is exactly this subtree's four branches, in tree order.
        form->ExpandNode1->trigger();
        QCOMPARE(Branches(true),
                 (QStringList{"Operations with 1 list", "Operations with 1 list\\Basic",
                              "Operations with 1 list\\Basic\\Sorting",
                              "Operations with 1 list\\Basic\\Export"}));
        form->ExpandAll1->trigger();
        form->TreeView1->setCurrentItem(Node("Operations with 1 list\\Basic"));
        form->CollapseNode1->trigger();
        // Collapse Node likewise closes the selected branch together with all its sub-branches and
        // keeps the selection on it.
        QCOMPARE(Branches(false), (QStringList{"Operations with 1 list\\Basic",
                                               "Operations with 1 list\\Basic\\Sorting",
                                               "Operations with 1 list\\Basic\\Export"}));
        QCOMPARE(Selected(), QStringLiteral("Operations with 1 list\\Basic"));
    }

    void expandAndCollapseNodeWithoutSelectionDoNothing() {
        form->CollapseAll1->trigger();
        // With no current item both commands must do nothing: nothing opens after Collapse All,
        // and nothing closes after Expand All.
        form->TreeView1->setCurrentItem(nullptr);
        form->ExpandNode1->trigger();
        QCOMPARE(Branches(true), QStringList());
        form->ExpandAll1->trigger();
        form->TreeView1->setCurrentItem(nullptr);
        form->CollapseNode1->trigger();
        QCOMPARE(Branches(false), QStringList());
    }

    // --- The selection, as the user makes it with mouse and keys ---

    // A collapse that hides the selected node selects the collapsed node that still shows,
    // so "Start" and the double-click never act on a node nobody sees.
    void collapsingAwayTheSelectedLeafSelectsTheNodeThatShows_data() {
        // "how" picks the way the branch above the leaf gets closed, and "selected" names the node
        // expected to be selected afterwards.
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("selected");
        QTest::newRow("Collapse All") << "all"
                                      << "Operations with 1 list";
        QTest::newRow("the arrow of a branch above") << "arrow"
                                                     << "Operations with 1 list\\Basic";
        QTest::newRow("Left on the branch above") << "key"
                                                  << "Operations with 1 list\\Basic";
    }
    void collapsingAwayTheSelectedLeafSelectsTheNodeThatShows() {
        QFETCH(QString, how);
        QFETCH(QString, selected);
        QTreeView* tree = form->TreeView1;
        form->CollapseAll1->trigger();
        QTreeWidgetItem* leaf = Node("Operations with 1 list\\Basic\\Reverse");
        QTreeWidgetItem* basic = Node("Operations with 1 list\\Basic");
        // Scrolling first puts the leaf's row inside the viewport, so the click lands on it.
        form->TreeView1->scrollToItem(leaf);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          form->TreeView1->visualItemRect(leaf).center());
        QCOMPARE(SelectedNode(form->TreeView1), leaf);
        QVERIFY(form->Button3->isEnabled());
        form->TreeView1->setFocus();
        if (how == "all") {
            form->CollapseAll1->trigger();
        } else if (how == "arrow") {
            const QRect row = form->TreeView1->visualItemRect(basic);
            // The expand arrow sits in the indentation to the left of the row. Half an indentation
            // step left of the row's left edge hits it.
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                              QPoint(row.left() - tree->indentation() / 2, row.center().y()));
        } else {
            QTest::keyClick(tree, Qt::Key_Left); // to the branch above the leaf
            QCOMPARE(SelectedNode(form->TreeView1), basic);
            QTest::keyClick(tree, Qt::Key_Left); // closes it
        }
        QVERIFY(!basic->isExpanded());
        QCOMPARE(Selected(), selected);
        QVERIFY(!form->Button3->isEnabled());
        // Nothing runs, not even by a double-click where the hidden leaf stood.
        form->Lists[1]->Items.SetText("1\r\n2\r\n");
        form->Button3->click();
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {},
                           QPoint(20, tree->viewport()->height() - 4));
        QCOMPARE(form->Lists[1]->Items[0], std::string("1"));
        QCOMPARE(form->StatusBar1->PanelText(2), QStringLiteral("Welcome to Quorvane!"));
    }

    // The selection only ever moves to a node: a click beside the nodes, Ctrl+click and
    // Ctrl+Space leave the selected leaf selected, and "Start" or a double-click anywhere in
    // the tree runs it.
    void theSelectedLeafStaysSelectedAndRuns_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("runBy");
        QTest::newRow("click beside the nodes, double-click there") << "beside"
                                                                    << "double-click";
        QTest::newRow("Ctrl+click on the leaf, double-click beside the nodes") << "ctrl+click"
                                                                               << "double-click";
        QTest::newRow("Ctrl+click beside the nodes, Start") << "ctrl+beside"
                                                            << "start";
        QTest::newRow("Ctrl+Space on the leaf, double-click beside the nodes") << "ctrl+space"
                                                                               << "double-click";
    }
    void theSelectedLeafStaysSelectedAndRuns() {
        QFETCH(QString, how);
        QFETCH(QString, runBy);
        // The window must be active for the Ctrl+Space row, whose key press has to reach the tree.
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QTreeView* tree = form->TreeView1;
        form->CollapseAll1->trigger();
        Node("Custom development")->setExpanded(true);
        QTreeWidgetItem* leaf = Node("Custom development\\Information");
        const QPoint onLeaf = form->TreeView1->visualItemRect(leaf).center();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, onLeaf);
        QCOMPARE(SelectedNode(form->TreeView1), leaf);
        QVERIFY(form->Button3->isEnabled());
        // A point near the viewport's bottom, left of the rows, where no item lies; the check
        // below confirms it before any row relies on it.
        const QPoint beside(20, tree->viewport()->height() - 4);
        QVERIFY(!form->TreeView1->itemAt(beside));
        if (how == "beside")
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, beside);
        else if (how == "ctrl+click")
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::ControlModifier, onLeaf);
        else if (how == "ctrl+beside")
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::ControlModifier, beside);
        else
            testsupport::PressKey(*form, Qt::Key_Space, Qt::ControlModifier);
        QCOMPARE(SelectedNode(form->TreeView1), leaf);
        QVERIFY(form->Button3->isEnabled());
        // No help viewer exists before the run, so one appearing afterwards shows that
        // "Information" ran.
        QVERIFY(!HelpViewer);
        if (runBy == "start")
            QTest::mouseClick(form->Button3, Qt::LeftButton);
        else
            QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, beside);
        // Only the end of the panel text is compared; its start is left unchecked.
        QVERIFY(form->StatusBar1->PanelText(2).endsWith(QStringLiteral(
            ": Operation {Custom development\\Information} successfully finished!")));
        QVERIFY(HelpViewer); // "Information" ran
        QCOMPARE(SelectedNode(form->TreeView1), leaf);
    }

    // The focus arriving in the tree gives it a current node, which nobody selected: Find,
    // "Expand Node" and "Start" go by the selection alone.
    void theFocusAloneSelectsNothing() {
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        // Presses Tab until the tree has the focus. The cap of 60 presses turns a changed tab
        // order into a failed comparison instead of an endless loop.
        for (int i = 0; i < 60 && QApplication::focusWidget() != form->TreeView1; ++i)
            testsupport::PressKey(*form, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form->TreeView1);
        // Arriving by focus makes the first top-level node current without selecting it, so
        // SelectedNode stays null and Start stays disabled.
        QCOMPARE(form->TreeView1->currentItem(), Node("Creation"));
        QCOMPARE(SelectedNode(form->TreeView1), nullptr);
        QVERIFY(!form->Button3->isEnabled());
        // Expand Node goes by the selection, not the current item, so Creation stays closed.
        form->ExpandNode1->trigger();
        QVERIFY(!Node("Creation")->isExpanded());
        // With nothing selected, Find searches from the top and selects its match, so "crea"
        // selects Creation.
        FindTreeNode(form->TreeView1, "crea");
        QCOMPARE(Selected(), QStringLiteral("Creation"));
        form->TreeView1->clearSelection();
        // Creation is still current but no longer selected, so Find starts from the top again and
        // matches Creation itself for "c" rather than a node after it.
        FindTreeNode(form->TreeView1, "c");
        QCOMPARE(Selected(), QStringLiteral("Creation"));
    }

    // Keys in the tree move and select, but run nothing: only "Start" and the double-click
    // run a leaf. Space selects the node the keyboard is on.
    void keysInTheTreeSelectButRunNothing() {
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        form->CollapseAll1->trigger();
        Node("Custom development")->setExpanded(true);
        form->Lists[1]->Items.SetText("1\r\n2\r\n");
        // Focus by Tab gives the tree a current item but, as the next check shows, no selection.
        form->TreeView1->setFocus(Qt::TabFocusReason);
        QCOMPARE(SelectedNode(form->TreeView1), nullptr);
        // Space selects the current node, Creation. Creation is a branch, so Start stays disabled.
        testsupport::PressKey(*form, Qt::Key_Space);
        QCOMPARE(Selected(), QStringLiteral("Creation"));
        QVERIFY(!form->Button3->isEnabled());
        testsupport::PressKey(*form, Qt::Key_End); // the last node: "Custom development\Test"
        testsupport::PressKey(*form, Qt::Key_Up);  // "Information"
        QCOMPARE(Selected(), QStringLiteral("Custom development\\Information"));
        QVERIFY(form->Button3->isEnabled());
        // None of these keys runs the selected leaf: the status bar keeps its welcome text and no
        // help viewer opens. Escape and Space also leave the selection where it was.
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_Space})
            testsupport::PressKey(*form, key);
        QCOMPARE(form->StatusBar1->PanelText(2), QStringLiteral("Welcome to Quorvane!"));
        QVERIFY(!HelpViewer);
        QCOMPARE(Selected(), QStringLiteral("Custom development\\Information"));
    }

    // --- Find ---

    void findSelectsTheNextMatchingNode_data() {
        QTest::addColumn<QString>("start"); // the selected node; empty for none
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("found"); // the selected node afterwards
        QTest::newRow("first match from the top") << ""
                                                  << "list"
                                                  << "Creation\\Lists of numbers";
        // The search starts after the selected node in tree order, so a branch's own children come
        // before its next sibling.
        QTest::newRow("then its child") << "Creation\\Lists of numbers"
                                        << "list"
                                        << "Creation\\Lists of numbers\\Simple list";
        QTest::newRow("then the next branch") << "Creation\\Lists of numbers\\Simple list"
                                              << "list"
                                              << "Creation\\Lists of files";
        QTest::newRow("case is ignored") << ""
                                         << "TEST"
                                         << "Custom development\\Test";
        // Matching is against a node's own text, not its path. "Clipboard\Cut" therefore matches
        // nothing, and the selection stays.
        QTest::newRow("a path is not a text") << "Editing"
                                              << "Clipboard\\Cut"
                                              << "Editing";
        // The search does not wrap: with no match after the selected node, that node stays
        // selected.
        QTest::newRow("no wrap after the last match") << "Custom development\\Test\\3"
                                                      << "list"
                                                      << "Custom development\\Test\\3";
        // The search begins after the selected node, so its own matching text is skipped. No later
        // node matches "Cut", so the selection stays.
        QTest::newRow("the selected node itself is passed") << "Editing\\Clipboard\\Cut"
                                                            << "Cut"
                                                            << "Editing\\Clipboard\\Cut";
        QTest::newRow("empty text does nothing") << "Editing"
                                                 << ""
                                                 << "Editing";
        QTest::newRow("no match from the top leaves no selection") << ""
                                                                   << "zzz"
                                                                   << "";
        // Find goes on into the selected branch's children: "Basic" is the first node after
        // "Operations with 1 list" whose text contains "a".
        QTest::newRow("searches on below a branch") << "Operations with 1 list"
                                                    << "a"
                                                    << "Operations with 1 list\\Basic";
    }
    void findSelectsTheNextMatchingNode() {
        QFETCH(QString, start);
        QFETCH(QString, text);
        QFETCH(QString, found);
        form->TreeView1->setCurrentItem(start.isEmpty() ? nullptr : Node(start.toStdString()));
        FindTreeNode(form->TreeView1, text.toStdString());
        QCOMPARE(Selected(), found);
    }

    void aNodeInACollapsedBranchIsFoundAndRevealed() {
        // With every branch collapsed the match lies hidden three levels down. Find must expand
        // its ancestors and scroll it into the viewport.
        form->CollapseAll1->trigger();
        FindTreeNode(form->TreeView1, "z...a");
        QTreeWidgetItem* node = Node("Operations with 1 list\\Basic\\Sorting\\Z...A");
        QCOMPARE(form->TreeView1->currentItem(), node);
        QVERIFY(node->isSelected());
        QVERIFY(Shown(node));
        QVERIFY(form->TreeView1->viewport()->rect().contains(
            form->TreeView1->visualItemRect(node).center()));
        // Selected by Find like by the mouse: "Start" follows.
        QVERIFY(form->Button3->isEnabled());
        // The search finds the branch "Sorting". Start stays disabled because it only runs leaves.
        form->TreeView1->setCurrentItem(Node("Operations with 1 list"));
        FindTreeNode(form->TreeView1, "Sorting");
        QVERIFY(!form->Button3->isEnabled());
    }

    void findMatchesAnsiTextOfCustomNodes() {
        // The node text and the search text are raw bytes in the ANSI code page, not UTF-8. Find
        // has to compare them in that code page to reach the node.
        LoadCustom("\xd0\xe0\xe7\xe1\xee\xf0\r\n");    // Разбор
        FindTreeNode(form->TreeView1, "\xf0\xe0\xe7"); // раз
        QCOMPARE(form->TreeView1->currentItem(),
                 Node("Custom development\\\xd0\xe0\xe7\xe1\xee\xf0"));
    }

    void findWindowIsModelessAndFindNextSearchesOn() {
        QCOMPARE(form->Button2->text(), QStringLiteral("Find..."));
        QCOMPARE(form->Button2->toolTip(), QStringLiteral("Find operation"));
        // The find window is created on the first click; until then FindDialog1 is null.
        QVERIFY(!form->FindDialog1);
        form->Button2->click();
        TFindDialog* find = form->FindDialog1;
        QVERIFY(find);
        QVERIFY(find->isVisible());
        QVERIFY(!find->isModal());
        // Modeless: no modal widget is active, so the main window keeps taking input while the
        // window is open.
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(find->parentWidget(), form.get());
        QCOMPARE(find->Edit1->maxLength(), 255);
        // Find Next stays disabled while the edit is empty; typing enables it.
        QVERIFY(!find->FindNextButton->isEnabled());

        QTest::keyClicks(find->Edit1, "list");
        QVERIFY(find->FindNextButton->isEnabled());
        find->FindNextButton->click();
        QCOMPARE(Selected(), QStringLiteral("Creation\\Lists of numbers"));
        // As in the find rows, the second click selects "Simple list" under "Lists of numbers",
        // and the third selects "Lists of files".
        find->FindNextButton->click();
        find->FindNextButton->click();
        QCOMPARE(Selected(), QStringLiteral("Creation\\Lists of files"));

        // The main window stays usable meanwhile; the next search starts from its selection.
        form->TreeView1->setCurrentItem(Node("Editing"));
        find->FindNextButton->click();
        QCOMPARE(Selected(), QStringLiteral("Editing\\Copy to other list"));
    }

    // The find window opens clear of the tree, so that the nodes Find Next selects stay in
    // view, also with every branch expanded; and so again when it is opened once more.
    void findWindowLeavesTheTreeInView() {
        form->ExpandAll1->trigger();
        // The tree's rectangle in global coordinates, the same space as the find window's frame
        // geometry.
        const QRect tree(form->TreeView1->mapToGlobal(QPoint()), form->TreeView1->size());
        // Runs twice, so a reopened window must also be placed clear of the tree.
        for (int opening = 1; opening <= 2; ++opening) {
            QTest::mouseClick(form->Button2, Qt::LeftButton);
            TFindDialog* find = form->FindDialog1;
            QVERIFY(QTest::qWaitForWindowExposed(find));
            const QRect window = find->frameGeometry();
            QVERIFY(find->screen()->availableGeometry().contains(window));
            QVERIFY(!window.intersects(tree));
            find->Edit1->clear();
            QTest::keyClicks(find->Edit1, "list");
            // Clearing the current item makes each opening search from the top, so the four
            // matches are the same each time.
            form->TreeView1->setCurrentItem(nullptr);
            for (int i = 0; i < 4; ++i) {
                QTest::mouseClick(find->FindNextButton, Qt::LeftButton);
                QTreeWidgetItem* found = SelectedNode(form->TreeView1);
                QVERIFY(found);
                const QRect row = form->TreeView1->visualItemRect(found);
                QVERIFY(form->TreeView1->viewport()->rect().contains(row.center()));
                const QRect shown(form->TreeView1->viewport()->mapToGlobal(row.topLeft()),
                                  row.size());
                QVERIFY(!window.intersects(shown));
            }
            QTest::mouseClick(find->CancelButton, Qt::LeftButton);
            QVERIFY(!find->isVisible());
        }
    }

    // The find window stays where it opened while the main window grows under it; a node it
    // would cover when found moves it clear of the tree again, and only then.
    void findNextMovesTheFindWindowOffTheNodeItFinds() {
        QTest::mouseClick(form->Button2, Qt::LeftButton);
        TFindDialog* find = form->FindDialog1;
        QVERIFY(QTest::qWaitForWindowExposed(find));
        // The available screen area is kept for the maximized size and for placing the window
        // aside later.
        const QRect screen = form->screen()->availableGeometry();
        form->showMaximized();
        // QTRY_COMPARE waits for the window system to finish maximizing before any row positions
        // are taken.
        QTRY_COMPARE(form->frameGeometry().size(), screen.size());
        form->ExpandAll1->trigger();
        // The selected node's row in global coordinates, to compare with the find window's frame.
        auto foundRow = [this] {
            const QRect row = form->TreeView1->visualItemRect(SelectedNode(form->TreeView1));
            return QRect(form->TreeView1->viewport()->mapToGlobal(row.topLeft()), row.size());
        };
        QTreeWidgetItem* creation = Node("Creation");
        QTest::mouseClick(form->TreeView1->viewport(), Qt::LeftButton, {},
                          form->TreeView1->visualItemRect(creation).center());
        QCOMPARE(SelectedNode(form->TreeView1), creation);
        find->Edit1->clear();
        QTest::keyClicks(find->Edit1, "o"); // most nodes, down the whole tree
        // Find Next does not wrap: after the last match the selection stays put, and that ends the
        // loop.
        for (QTreeWidgetItem* last = creation;;) {
            QTest::mouseClick(find->FindNextButton, Qt::LeftButton);
            QTreeWidgetItem* found = SelectedNode(form->TreeView1);
            if (found == last)
                break;
            last = found;
            QVERIFY2(!find->frameGeometry().intersects(foundRow()), GetNodePath(found).c_str());
        }

        // Put by the user where it covers no node that it finds, it stays there.
        const QPoint aside(screen.left(), screen.bottom() + 1 - find->frameGeometry().height());
        find->move(aside);
        form->TreeView1->setCurrentItem(creation);
        QTest::mouseClick(find->FindNextButton, Qt::LeftButton);
        QVERIFY(!find->frameGeometry().intersects(foundRow()));
        // The found row is clear of the window, so Find Next must leave the window exactly where
        // the user put it.
        QCOMPARE(find->pos(), aside);
    }

    void findAgainBringsTheSameWindowBackWithItsText() {
        form->Button2->click();
        TFindDialog* find = form->FindDialog1;
        find->Edit1->setText("Random");
        find->CancelButton->click();
        QVERIFY(!find->isVisible());
        form->Button2->click();
        // The same dialog object comes back, hidden rather than destroyed by Cancel, which is why
        // its text survives.
        QCOMPARE(form->FindDialog1, find);
        QVERIFY(find->isVisible());
        QCOMPARE(find->FindText(), std::string("Random"));
        form->Button2->click(); // already open: just to the top
        QVERIFY(find->isVisible());
        // Clicking again on an open window creates no second dialog; the form has one TFindDialog
        // child.
        QCOMPARE(form->findChildren<TFindDialog*>().size(), 1);
    }

    void findWindowNeverOutlivesTheMainWindow() {
        form->Button2->click();
        TFindDialog* find = form->FindDialog1;
        QVERIFY(find->isVisible());
        // The program runs until the main window closes, as it does for a user.
        QVERIFY(testsupport::ClosingEndsTheProgram(form.get()));
        // Closing the main window also closes the find window.
        QVERIFY(!find->isVisible());
    }

    // --- Custom operations ---

    void customOperationsGrowTheCustomBranch() {
        const int before = form->TreeView1->topLevelItemCount();
        // A "<" line steps one level back up, so after two of them "Other" is a sibling of "My
        // ops" directly under Custom development.
        LoadCustom("My ops\r\n>Step A\r\n>Step B\r\n<\r\n<\r\nOther\r\n");
        QVERIFY(Node("Custom development\\My ops\\Step A\\Step B"));
        QTreeWidgetItem* custom = Node("Custom development");
        // The branch holds its built-in children plus "My ops" and "Other". The custom entries are
        // appended after the built-in ones, at indexes 2 and 3.
        QCOMPARE(custom->childCount(), 4);
        QCOMPARE(NodeText(*custom->child(2)), std::string("My ops"));
        QCOMPARE(NodeText(*custom->child(3)), std::string("Other"));
        // Custom entries only go under Custom development and add no top-level nodes.
        QCOMPARE(form->TreeView1->topLevelItemCount(), before);
        QVERIFY(!form->SaveProject1->isEnabled());
    }

    void customLeavesRunLikeBuiltInOnes() {
        // The leaf text differs in case from "Reverse" yet runs it: the swap checked below is what
        // Reverse does to two items.
        LoadCustom("Daily\r\n>reVERSE\r\n");
        TStringList& items = form->Lists[1]->Items;
        items.Add("1");
        items.Add("2");
        form->TreeView1->setCurrentItem(Node("Custom development\\Daily"));
        // "Daily" is a branch, so Start stays disabled until its leaf is selected.
        QVERIFY(!form->Button3->isEnabled());
        form->TreeView1->setCurrentItem(Node("Custom development\\Daily\\reVERSE"));
        QVERIFY(form->Button3->isEnabled());
        form->Button3->click();
        QCOMPARE(items[0], std::string("2"));
        QCOMPARE(items[1], std::string("1"));
    }

    void customOperationsThatFailToReadAddNothing() {
        TempDir dir;
        // A directory named customop.dat makes opening the file fail.
        QVERIFY(mkdir(dir.file("customop.dat").c_str(), 0755) == 0);
        int nodes = 0;
        for (QTreeWidgetItemIterator it(form->TreeView1); *it; ++it)
            ++nodes;
        // The fresh tree holds 40 nodes; this count is the baseline the count after the failed
        // load must match.
        QCOMPARE(nodes, 40);
        // The load must throw EFOpenError naming the path and the system's reason; returning
        // normally fails the test.
        try {
            form->LoadCustomOperationsFrom(dir.path() + "/");
            QFAIL("no error");
        } catch (const EFOpenError& error) {
            QCOMPARE(error.Message(),
                     "Cannot open file \"" + dir.file("customop.dat") + "\". Is a directory");
        }
        int after = 0;
        for (QTreeWidgetItemIterator it(form->TreeView1); *it; ++it)
            ++after;
        // The failed load leaves the tree as it was, with no node added.
        QCOMPARE(after, nodes);
    }

    void noCustomOperationsFileBesideTheProgramAddsNothing() {
        form->LoadCustomOperations(); // the test program's folder holds none
        QCOMPARE(Node("Custom development")->childCount(), 2);
        // A missing file is passed over silently, with no message box.
        QCOMPARE(MessageBox::takeAnswered().size(), 0);
    }

    void aDeepCustomBranchExpandsCollapsesAndIsSearched() {
        // Deeper than the tree control's own layout can go on an ordinary stack.
        const int levels = 30000;
        std::string content;
        // Each line steps one level below the line before, so the nodes form one chain 30000 deep.
        // The lines end in a bare '\n', with no "\r".
        for (int i = 0; i < levels; ++i) {
            content += ">level ";
            content += std::to_string(i);
            content += '\n';
        }
        LoadCustom(content);

        form->ExpandAll1->trigger();
        // Processing events makes the tree lay out the fully expanded chain now, inside this test.
        QCoreApplication::processEvents();
        QTreeWidgetItem* custom = Node("Custom development");
        // Closing and reopening the custom branch makes the tree lay out the deep chain again from
        // scratch.
        custom->setExpanded(false); // and open again by its own button: laid out anew
        QCoreApplication::processEvents();
        custom->setExpanded(true);
        QCoreApplication::processEvents();

        form->TreeView1->setCurrentItem(Node("Creation"));
        form->CollapseAll1->trigger();
        // Starting from Creation with every branch closed, Find must reach the deepest node, the
        // last level, and expand all of its ancestors.
        FindTreeNode(form->TreeView1, "level " + std::to_string(levels - 1));
        QTreeWidgetItem* deepest = form->TreeView1->currentItem();
        QVERIFY(deepest);
        QCOMPARE(NodeText(*deepest), "level " + std::to_string(levels - 1));
        QCOMPARE(deepest->childCount(), 0);
        QVERIFY(Shown(deepest));
        QCoreApplication::processEvents();

        form->TreeView1->setCurrentItem(custom);
        // Collapse Node then Expand Node on the custom branch must reopen the whole chain, down to
        // the deepest node's parent.
        form->CollapseNode1->trigger();
        form->ExpandNode1->trigger();
        QCoreApplication::processEvents();
        QVERIFY(deepest->parent()->isExpanded());
        form.reset();
    }
};

QUORV_TEST_MAIN(TestTreeTools)
#include "test_treetools.moc"
