// The operations tree's tools: expanding and collapsing, finding a node, and the custom
// operations added from "customop.dat".

#include "MainForm.h"

#include "AnsiText.h"
#include "CustomOperations.h"
#include "FindDialog.h"
#include "Help.h"
#include "NodeSearch.h"

#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <sys/resource.h>

#include <algorithm>
#include <vector>

namespace {

// The window's tree as the custom operations grow it.
class TTreeWidgetOperations : public TOperationTree {
public:
    explicit TTreeWidgetOperations(QTreeWidget& tree) : tree_(tree) {}

    int TopLevelCount() const override { return tree_.topLevelItemCount(); }
    Node TopLevelNode(int index) const override { return tree_.topLevelItem(index); }
    std::string Text(Node node) const override { return NodeText(*Item(node)); }
    Node Parent(Node node) const override { return Item(node)->parent(); }
    Node LastChild(Node node) const override {
        QTreeWidgetItem* item = Item(node);
        return item->childCount() > 0 ? item->child(item->childCount() - 1) : nullptr;
    }
    Node AddChild(Node parent, std::string_view text) override {
        auto* item = parent ? new QTreeWidgetItem(Item(parent)) : new QTreeWidgetItem(&tree_);
        SetNodeText(*item, text);
        return item;
    }

private:
    static QTreeWidgetItem* Item(Node node) { return static_cast<QTreeWidgetItem*>(node); }
    QTreeWidget& tree_;
};

// The tree control lays out expanded branches recursively, a few hundred bytes of stack a
// level, and the main thread's stack grows only up to its limit: a custom branch tens of
// thousands of levels deep would overflow it when expanded. Raise the limit to fit.
void MakeStackRoomForDepth(int depth) {
    constexpr int ShallowDepth = 1000; // fits the usual 8 MiB many times over
    constexpr rlim_t BytesPerLevel = 1024;
    constexpr rlim_t Reserve = rlim_t{8} << 20;
    if (depth < ShallowDepth)
        return;
    rlimit limit{};
    if (getrlimit(RLIMIT_STACK, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return;
    const rlim_t wanted = Reserve + static_cast<rlim_t>(depth) * BytesPerLevel;
    if (limit.rlim_cur >= wanted)
        return;
    limit.rlim_cur = limit.rlim_max == RLIM_INFINITY ? wanted : std::min(wanted, limit.rlim_max);
    setrlimit(RLIMIT_STACK, &limit);
}

QModelIndex ModelIndex(const QTreeWidget& tree, QTreeWidgetItem* node) {
    std::vector<QTreeWidgetItem*> chain;
    for (; node; node = node->parent())
        chain.push_back(node);
    QModelIndex index;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const QTreeWidgetItem* parent = (*it)->parent();
        const int row = parent ? parent->indexOfChild(*it) : tree.indexOfTopLevelItem(*it);
        index = tree.model()->index(row, 0, index);
    }
    return index;
}

// Collapses node and every node below it, the node first, so that the rest are hidden
// already and collapse without a new layout. No recursion: custom branches may be deep.
void CollapseBranch(QTreeWidgetItem* node) {
    std::vector<QTreeWidgetItem*> pending{node};
    while (!pending.empty()) {
        QTreeWidgetItem* item = pending.back();
        pending.pop_back();
        if (item->childCount() == 0)
            continue;
        item->setExpanded(false);
        for (int i = item->childCount() - 1; i >= 0; --i)
            pending.push_back(item->child(i));
    }
}

} // namespace

QTreeWidgetItem* SelectedNode(const QTreeWidget* Tree) {
    const QList<QTreeWidgetItem*> selected = Tree->selectedItems();
    return selected.isEmpty() ? nullptr : selected.constFirst();
}

void FindTreeNode(QTreeWidget* Tree, const std::string& Text) {
    if (Text.empty())
        return;
    const TNodeSearch search(Text);
    // The selected node's successor in pre-order, collapsed branches included; no wrap.
    QTreeWidgetItem* selected = SelectedNode(Tree);
    QTreeWidgetItemIterator it =
        selected ? QTreeWidgetItemIterator(selected) : QTreeWidgetItemIterator(Tree);
    if (selected)
        ++it;
    for (; *it; ++it) {
        if (search.Matches(NodeText(**it))) {
            Tree->setCurrentItem(*it);
            Tree->scrollToItem(*it); // expands its collapsed ancestors
            return;
        }
    }
}

void TForm1::BuildTreeTools() {
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    auto addItem = [this](const char* name, const char* text, void (TForm1::*handler)(QObject*)) {
        QAction* item = PopupMenu1->addAction(QString::fromLatin1(text));
        item->setObjectName(QString::fromLatin1(name));
        Wire(item, &QAction::triggered, handler);
        return item;
    };
    ExpandNode1 = addItem("ExpandNode1", "Expand Node", &TForm1::ExpandNode1Click);
    ExpandAll1 = addItem("ExpandAll1", "Expand All", &TForm1::ExpandAll1Click);
    CollapseNode1 = addItem("CollapseNode1", "Collapse Node", &TForm1::CollapseNode1Click);
    CollapseAll1 = addItem("CollapseAll1", "Collapse All", &TForm1::CollapseAll1Click);
}

void TForm1::Button1Click(QObject*) {
    // Aligned with the button's left edge, one pixel row below it.
    const QPoint corner(Button1->x(), Button1->y() + Button1->height() + 1);
    PopupMenu1->popup(Button1->parentWidget()->mapToGlobal(corner));
}

void TForm1::ExpandNode1Click(QObject*) {
    if (QTreeWidgetItem* node = SelectedNode(TreeView1))
        TreeView1->expandRecursively(ModelIndex(*TreeView1, node));
}

void TForm1::ExpandAll1Click(QObject*) {
    TreeView1->expandAll();
}

void TForm1::CollapseNode1Click(QObject*) {
    if (QTreeWidgetItem* node = SelectedNode(TreeView1))
        CollapseBranch(node);
}

void TForm1::CollapseAll1Click(QObject*) {
    TreeView1->collapseAll(); // reports no single collapse
    KeepSelectionVisible();
}

void TForm1::KeepSelectionVisible() {
    QTreeWidgetItem* const selected = SelectedNode(TreeView1);
    QTreeWidgetItem* shown = selected; // the outermost collapsed node above it, if any
    for (QTreeWidgetItem* node = selected; node; node = node->parent())
        if (node->parent() && !node->parent()->isExpanded())
            shown = node->parent();
    if (shown != selected)
        TreeView1->setCurrentItem(shown);
}

void TForm1::Button2Click(QObject*) {
    if (!FindDialog1) {
        FindDialog1 = new TFindDialog(this);
        FindDialog1->setObjectName(QStringLiteral("FindDialog1"));
        Wire(FindDialog1, &TFindDialog::Find, &TForm1::FindDialog1Find);
    }
    FindDialog1->Execute(TreeView1); // clear of the tree, where it selects the nodes it finds
}

void TForm1::FindDialog1Find(QObject*) {
    QTreeWidgetItem* const before = SelectedNode(TreeView1);
    FindTreeNode(TreeView1, FindDialog1->FindText());
    QTreeWidgetItem* const found = SelectedNode(TreeView1);
    if (!found || found == before)
        return;
    // Revealed, yet perhaps under the find window, which stays where it opened.
    const QRect row = TreeView1->visualItemRect(found);
    FindDialog1->Uncover(QRect(TreeView1->viewport()->mapToGlobal(row.topLeft()), row.size()),
                         *TreeView1);
}

void TForm1::LoadCustomOperations() {
    LoadCustomOperationsFrom(ProgramFolder());
}

void TForm1::LoadCustomOperationsFrom(const std::string& folder) {
    // Read whole first: a file that fails to read adds no node.
    TStringList lines;
    if (!ReadCustomOperations(folder + CustomOperationsFileName, lines))
        return;
    TTreeWidgetOperations tree(*TreeView1);
    MakeStackRoomForDepth(AddCustomOperations(tree, lines));
}
