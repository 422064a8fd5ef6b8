// The operations tree's tools on the real window: the "Tree View" menu, "Find..." with its
// find window, and the custom operations added from "customop.dat".

#include "AnsiText.h"
#include "Application.h"
#include "FindDialog.h"
#include "Forms.h"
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

class TestTreeTools : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TForm1> form;

    QTreeWidgetItem* Node(const std::string& path) {
        return testsupport::NodeAt(form->TreeView1, path);
    }

    QString Selected() {
        QTreeWidgetItem* node = form->TreeView1->currentItem();
        return node ? QString::fromStdString(GetNodePath(node)) : QString();
    }

    // Every node that has children, with whether it is expanded.
    QStringList Branches(bool expanded) {
        QStringList branches;
        for (QTreeWidgetItemIterator it(form->TreeView1); *it; ++it)
            if ((*it)->childCount() > 0 && (*it)->isExpanded() == expanded)
                branches << QString::fromStdString(GetNodePath(*it));
        return branches;
    }

    int BranchCount() { return Branches(true).size() + Branches(false).size(); }

    // A node is shown when every node above it is expanded.
    bool Shown(QTreeWidgetItem* node) {
        for (QTreeWidgetItem* p = node->parent(); p; p = p->parent())
            if (!p->isExpanded())
                return false;
        return true;
    }

    void LoadCustom(const std::string& content) {
        TempDir dir;
        writeFile(dir.file("customop.dat"), content);
        form->LoadCustomOperationsFrom(dir.path() + "/");
    }

private slots:
    void init() {
        MessageBox::takeAnswered();
        form.reset(CreateForms(600));
        form->move(0, 0);
        form->show();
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
        QCOMPARE(form->PopupMenu1->actions().at(0), form->ExpandNode1);
        QCOMPARE(form->PopupMenu1->actions().at(3), form->CollapseAll1);
        QCOMPARE(form->Button1->text(), QStringLiteral("Tree View"));
        QCOMPARE(form->Button1->toolTip(), QStringLiteral("Expand/collapse tree nodes"));
    }

    void popupOpensBelowTheButtonAtItsLeftEdge() {
        // Short enough for the menu to fit below the button on the test screen.
        form->resize(form->width(), 380);
        QTest::qWait(20);
        QVERIFY(!form->PopupMenu1->isVisible());
        form->Button1->click();
        QVERIFY(form->PopupMenu1->isVisible());
        const QPoint expected = form->Panel1->mapToGlobal(
            QPoint(form->Button1->x(), form->Button1->y() + form->Button1->height() + 1));
        QCOMPARE(form->PopupMenu1->geometry().topLeft(), expected);
        form->PopupMenu1->close();
    }

    void expandAllOpensEveryBranchAndCollapseAllClosesThem() {
        LoadCustom("Mine\r\n>Deeper\r\n>Deepest\r\n");
        form->ExpandAll1->trigger();
        QCOMPARE(Branches(false), QStringList());
        QVERIFY(Branches(true).contains("Operations with 1 list\\Basic\\Sorting"));
        QVERIFY(Branches(true).contains("Operations with 1 list\\Basic\\Export"));
        QVERIFY(Branches(true).contains("Custom development\\Mine\\Deeper"));
        form->CollapseAll1->trigger();
        QCOMPARE(Branches(true), QStringList());
        QCOMPARE(Branches(false).size(), BranchCount());
    }

    void afterCollapseAllABranchOpensWithItsBranchesClosed() {
        form->ExpandAll1->trigger();
        form->CollapseAll1->trigger();
        Node("Operations with 1 list")->setExpanded(true); // its own button
        QVERIFY(Shown(Node("Operations with 1 list\\Basic")));
        QVERIFY(!Node("Operations with 1 list\\Basic")->isExpanded());
        QVERIFY(!Node("Operations with 1 list\\Basic\\Sorting")->isExpanded());
    }

    void expandAndCollapseNodeWorkOnTheSelectedBranchOnly() {
        form->CollapseAll1->trigger();
        form->TreeView1->setCurrentItem(Node("Operations with 1 list"));
        form->ExpandNode1->trigger();
        QCOMPARE(Branches(true),
                 (QStringList{"Operations with 1 list", "Operations with 1 list\\Basic",
                              "Operations with 1 list\\Basic\\Sorting",
                              "Operations with 1 list\\Basic\\Export"}));
        form->ExpandAll1->trigger();
        form->TreeView1->setCurrentItem(Node("Operations with 1 list\\Basic"));
        form->CollapseNode1->trigger();
        QCOMPARE(Branches(false), (QStringList{"Operations with 1 list\\Basic",
                                               "Operations with 1 list\\Basic\\Sorting",
                                               "Operations with 1 list\\Basic\\Export"}));
        QCOMPARE(Selected(), QStringLiteral("Operations with 1 list\\Basic"));
    }

    void expandAndCollapseNodeWithoutSelectionDoNothing() {
        form->CollapseAll1->trigger();
        form->TreeView1->setCurrentItem(nullptr);
        form->ExpandNode1->trigger();
        QCOMPARE(Branches(true), QStringList());
        form->ExpandAll1->trigger();
        form->TreeView1->setCurrentItem(nullptr);
        form->CollapseNode1->trigger();
        QCOMPARE(Branches(false), QStringList());
    }

    void collapsingTheSelectedLeafAwayKeepsStartForALeaf() {
        form->TreeView1->setCurrentItem(Node("Operations with 1 list\\Basic\\Sorting\\A...Z"));
        QVERIFY(form->Button3->isEnabled());
        form->CollapseAll1->trigger();
        QVERIFY(form->Button3->isEnabled() == (form->TreeView1->currentItem() &&
                                               form->TreeView1->currentItem()->childCount() == 0));
    }

    // --- Find ---

    void findSelectsTheNextMatchingNode_data() {
        QTest::addColumn<QString>("start"); // the selected node; empty for none
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("found"); // the selected node afterwards
        QTest::newRow("first match from the top") << ""
                                                  << "list"
                                                  << "Creation\\Lists of numbers";
        QTest::newRow("then its child") << "Creation\\Lists of numbers"
                                        << "list"
                                        << "Creation\\Lists of numbers\\Simple list";
        QTest::newRow("then the next branch") << "Creation\\Lists of numbers\\Simple list"
                                              << "list"
                                              << "Creation\\Lists of files";
        QTest::newRow("case is ignored") << ""
                                         << "TEST"
                                         << "Custom development\\Test";
        QTest::newRow("a path is not a text") << "Editing"
                                              << "Clipboard\\Cut"
                                              << "Editing";
        QTest::newRow("no wrap after the last match") << "Custom development\\Test\\3"
                                                      << "list"
                                                      << "Custom development\\Test\\3";
        QTest::newRow("the selected node itself is passed") << "Editing\\Clipboard\\Cut"
                                                            << "Cut"
                                                            << "Editing\\Clipboard\\Cut";
        QTest::newRow("empty text does nothing") << "Editing"
                                                 << ""
                                                 << "Editing";
        QTest::newRow("no match from the top leaves no selection") << ""
                                                                   << "zzz"
                                                                   << "";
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
        form->TreeView1->setCurrentItem(Node("Operations with 1 list"));
        FindTreeNode(form->TreeView1, "Sorting");
        QVERIFY(!form->Button3->isEnabled());
    }

    void findMatchesAnsiTextOfCustomNodes() {
        LoadCustom("\xd0\xe0\xe7\xe1\xee\xf0\r\n");    // Разбор
        FindTreeNode(form->TreeView1, "\xf0\xe0\xe7"); // раз
        QCOMPARE(form->TreeView1->currentItem(),
                 Node("Custom development\\\xd0\xe0\xe7\xe1\xee\xf0"));
    }

    void findWindowIsModelessAndFindNextSearchesOn() {
        QCOMPARE(form->Button2->text(), QStringLiteral("Find..."));
        QCOMPARE(form->Button2->toolTip(), QStringLiteral("Find operation"));
        QVERIFY(!form->FindDialog1);
        form->Button2->click();
        TFindDialog* find = form->FindDialog1;
        QVERIFY(find);
        QVERIFY(find->isVisible());
        QVERIFY(!find->isModal());
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(find->parentWidget(), form.get());
        QCOMPARE(find->Edit1->maxLength(), 255);
        QVERIFY(!find->FindNextButton->isEnabled());

        QTest::keyClicks(find->Edit1, "list");
        QVERIFY(find->FindNextButton->isEnabled());
        find->FindNextButton->click();
        QCOMPARE(Selected(), QStringLiteral("Creation\\Lists of numbers"));
        find->FindNextButton->click();
        find->FindNextButton->click();
        QCOMPARE(Selected(), QStringLiteral("Creation\\Lists of files"));

        // The main window stays usable meanwhile; the next search starts from its selection.
        form->TreeView1->setCurrentItem(Node("Editing"));
        find->FindNextButton->click();
        QCOMPARE(Selected(), QStringLiteral("Editing\\Copy to other list"));
    }

    void findAgainBringsTheSameWindowBackWithItsText() {
        form->Button2->click();
        TFindDialog* find = form->FindDialog1;
        find->Edit1->setText("Random");
        find->CancelButton->click();
        QVERIFY(!find->isVisible());
        form->Button2->click();
        QCOMPARE(form->FindDialog1, find);
        QVERIFY(find->isVisible());
        QCOMPARE(find->FindText(), std::string("Random"));
        form->Button2->click(); // already open: just to the top
        QVERIFY(find->isVisible());
        QCOMPARE(form->findChildren<TFindDialog*>().size(), 1);
    }

    void findWindowNeverOutlivesTheMainWindow() {
        form->Button2->click();
        TFindDialog* find = form->FindDialog1;
        QVERIFY(find->isVisible());
        // The program runs until the main window closes, as it does for a user.
        QVERIFY(testsupport::ClosingEndsTheProgram(form.get()));
        QVERIFY(!find->isVisible());
    }

    // --- Custom operations ---

    void customOperationsGrowTheCustomBranch() {
        const int before = form->TreeView1->topLevelItemCount();
        LoadCustom("My ops\r\n>Step A\r\n>Step B\r\n<\r\n<\r\nOther\r\n");
        QVERIFY(Node("Custom development\\My ops\\Step A\\Step B"));
        QTreeWidgetItem* custom = Node("Custom development");
        QCOMPARE(custom->childCount(), 4);
        QCOMPARE(NodeText(*custom->child(2)), std::string("My ops"));
        QCOMPARE(NodeText(*custom->child(3)), std::string("Other"));
        QCOMPARE(form->TreeView1->topLevelItemCount(), before);
        QVERIFY(!form->SaveProject1->isEnabled());
    }

    void customLeavesRunLikeBuiltInOnes() {
        LoadCustom("Daily\r\n>reVERSE\r\n");
        TStringList& items = form->Lists[1]->Items;
        items.Add("1");
        items.Add("2");
        form->TreeView1->setCurrentItem(Node("Custom development\\Daily"));
        QVERIFY(!form->Button3->isEnabled());
        form->TreeView1->setCurrentItem(Node("Custom development\\Daily\\reVERSE"));
        QVERIFY(form->Button3->isEnabled());
        form->Button3->click();
        QCOMPARE(items[0], std::string("2"));
        QCOMPARE(items[1], std::string("1"));
    }

    void customOperationsThatFailToReadAddNothing() {
        TempDir dir;
        QVERIFY(mkdir(dir.file("customop.dat").c_str(), 0755) == 0);
        int nodes = 0;
        for (QTreeWidgetItemIterator it(form->TreeView1); *it; ++it)
            ++nodes;
        QCOMPARE(nodes, 40);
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
        QCOMPARE(after, nodes);
    }

    void noCustomOperationsFileBesideTheProgramAddsNothing() {
        form->LoadCustomOperations(); // the test program's folder holds none
        QCOMPARE(Node("Custom development")->childCount(), 2);
        QCOMPARE(MessageBox::takeAnswered().size(), 0);
    }

    void aDeepCustomBranchExpandsCollapsesAndIsSearched() {
        // Deeper than the tree control's own layout can go on an ordinary stack.
        const int levels = 30000;
        std::string content;
        for (int i = 0; i < levels; ++i) {
            content += ">level ";
            content += std::to_string(i);
            content += '\n';
        }
        LoadCustom(content);

        form->ExpandAll1->trigger();
        QCoreApplication::processEvents();
        QTreeWidgetItem* custom = Node("Custom development");
        custom->setExpanded(false); // and open again by its own button: laid out anew
        QCoreApplication::processEvents();
        custom->setExpanded(true);
        QCoreApplication::processEvents();

        form->TreeView1->setCurrentItem(Node("Creation"));
        form->CollapseAll1->trigger();
        FindTreeNode(form->TreeView1, "level " + std::to_string(levels - 1));
        QTreeWidgetItem* deepest = form->TreeView1->currentItem();
        QVERIFY(deepest);
        QCOMPARE(NodeText(*deepest), "level " + std::to_string(levels - 1));
        QCOMPARE(deepest->childCount(), 0);
        QVERIFY(Shown(deepest));
        QCoreApplication::processEvents();

        form->TreeView1->setCurrentItem(custom);
        form->CollapseNode1->trigger();
        form->ExpandNode1->trigger();
        QCoreApplication::processEvents();
        QVERIFY(deepest->parent()->isExpanded());
        form.reset();
    }
};

QUORV_TEST_MAIN(TestTreeTools)
#include "test_treetools.moc"
