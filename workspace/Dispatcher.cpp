// The operations tree's dispatcher: a request from the tree, "Start" or the Edit menu finds
// its operation by the table of Operations.h, shows the dialogs the operation needs, runs it
// on the lists, and reports it in the status bar.

#include "MainForm.h"

#include "AnsiText.h"
#include "Controls.h"
#include "Help.h"
#include "ListOp.h"
#include "ListParts1.h"
#include "Sel1List1.h"
#include "Sel2Lists1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLocale>
#include <QPushButton>
#include <QTime>
#include <QTreeWidget>

// Joins the node texts from the root down with backslashes; a node "Cut" under "Clipboard" under
// "Editing" gives "Editing\Clipboard\Cut", the same form that RunOperation takes.
std::string GetNodePath(const QTreeWidgetItem* Node) {
    std::string path = NodeText(*Node);
    for (Node = Node->parent(); Node; Node = Node->parent())
        path = NodeText(*Node) + "\\" + path;
    return path;
}

QString LongTimeText(const QTime& time, const QLocale& locale) {
    // The user's long time format, without its time zone.
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString withoutZone;
    bool quoted = false;
    // A quote toggles quoting and is itself kept; only unquoted 't' letters, the time-zone field,
    // are dropped, so "HH:mm:ss t" becomes "HH:mm:ss" after trimming.
    for (QChar c : format) {
        if (c == u'\'')
            quoted = !quoted;
        if (quoted || c != u't')
            withoutZone += c;
    }
    return locale.toString(time, withoutZone.trimmed());
}

void TForm1::TreeView1DblClick(QObject* Sender) {
    const TBusyCursor busy; // a million items take a moment; dialogs show the usual cursor
    std::string leaf, path;
    // A non-null sender means the tree, and only a selected leaf runs. A null sender comes from
    // RunOperation, which stores the path and leaf beforehand.
    if (Sender) {
        const QTreeWidgetItem* node = SelectedNode(TreeView1);
        if (!node || node->childCount() > 0)
            return;
        leaf = NodeText(*node);
        path = GetNodePath(node);
    } else {
        leaf = PendingOpLeaf;
        path = PendingOpPath;
    }

    bool readsOnly = false;
    // Perform answers false when a dialog was cancelled or a chosen list is out of range; then
    // there is no status message, no refresh and no change to the modified flag.
    if (!Perform(FindOperation(path, leaf).operation, readsOnly))
        return;

    StatusBar1->SetPanelText(2, LongTimeText(QTime::currentTime(), QLocale()) +
                                    QStringLiteral(": Operation {") + AnsiToQString(path) +
                                    QStringLiteral("} successfully finished!"));
    RefreshList(CurrentList);
    // An operation that only reads the lists leaves the modified flag as it is.
    if (!readsOnly)
        SetModified(true);
}

void TForm1::RunOperation(const std::string& Path) {
    PendingOpPath = Path;
    // The leaf is the text after the last backslash, so "Editing\Delete checked lists" gives
    // "Delete checked lists"; a path without a backslash is its own leaf.
    const size_t slash = Path.rfind('\\');
    PendingOpLeaf = slash == std::string::npos ? Path : Path.substr(slash + 1);
    TreeView1DblClick(nullptr);
}

bool TForm1::Perform(TOperation operation, bool& readsOnly) {
    TStringList& items = Lists[CurrentList]->Items;
    // readsOnly is set before the switch, so it is filled in on every path, including one that
    // returns false.
    readsOnly = ReadsOnly(operation);
    switch (operation) {
    case TOperation::None:
        return true;
    case TOperation::ListOfFiles:
    case TOperation::ListOfNumbers:
        return CreateSimpleList(operation);
    case TOperation::Cut:
        ClipboardCut();
        return true;
    case TOperation::Copy:
        ClipboardCopy();
        return true;
    case TOperation::Paste:
        ClipboardPaste();
        return true;
    case TOperation::CopyAsLine:
        ClipboardCopyAsLine();
        return true;
    case TOperation::PasteAsLine:
        ClipboardPasteAsLine();
        return true;
    case TOperation::Reverse:
        ReverseList(items);
        return true;
    case TOperation::RemoveDuplicates:
        RemoveDuplicates(items);
        return true;
    case TOperation::SortAZ:
    case TOperation::SortZA:
        items.Sort();
        items.SetSorted(false);
        // Z-A is the A-Z order reversed, not a sort of its own.
        if (operation == TOperation::SortZA)
            ReverseList(items);
        return true;
    case TOperation::Sort09:
    case TOperation::Sort90:
        SortByNumbers(items); // the order of CustomSort(CompareNumbers), each key taken once
        items.SetSorted(false);
        if (operation == TOperation::Sort90)
            ReverseList(items);
        return true;
    case TOperation::Random:
        ShuffleList(items);
        return true;
    case TOperation::ExportHtml:
        return ExportHtmlFlow();
    case TOperation::Information:
        ShowHelpTopic("tree-of-operations.htm#5");
        return true;
    default:
        // Any operation not named above goes to the list-parts flow or, failing that, to the
        // two-list flow.
        if (IsListPartsFlow(operation))
            return ListPartsFlow(operation);
        return TwoListFlow(operation);
    }
}

bool TForm1::ListPartsFlow(TOperation operation) {
    if (ListPartsForm->ShowModal() != mrOk)
        return false;
    // Deleting checked lists needs only the parts dialog, not a target list.
    if (operation == TOperation::DeleteCheckedLists) {
        for (int n = 1; n <= ListCount; ++n)
            if (Lists[n]->CheckBox->isChecked()) {
                ClearListParts(n);
                RefreshList(n);
            }
        return true;
    }
    FillSelect1ListForm();
    if (Select1ListForm->ShowModal() != mrOk)
        return false;
    // An untouched box has index -1, which gives t = 0 and is rejected below.
    const int t = Select1ListForm->ComboBox1->currentIndex() + 1;
    if (t < 1 || t > ListCount)
        return false; // OK waits for a choice; a list outside the ten is never reached
    switch (operation) {
    case TOperation::CopyToOtherList:
        CopyListParts(CurrentList, t);
        break;
    case TOperation::MoveToOtherList:
        // A move is a copy to the target followed by clearing the parts of the current list.
        CopyListParts(CurrentList, t);
        ClearListParts(CurrentList);
        break;
    case TOperation::Exchange2Lists:
        ExchangeListParts(CurrentList, t);
        break;
    default:
        break;
    }
    // Only the target is refreshed here; the caller refreshes the current list after a successful
    // run.
    RefreshList(t);
    return true;
}

bool TForm1::TwoListFlow(TOperation operation) {
    FillSelect2ListsForm();
    if (Select2ListsForm->ShowModal() != mrOk)
        return false;
    const int a = Select2ListsForm->ComboBox1->currentIndex() + 1;
    const int b = Select2ListsForm->ComboBox2->currentIndex() + 1;
    const int r = Select2ListsForm->ComboBox3->currentIndex() + 1;
    // Each of the three boxes must hold a choice, since index -1 gives 0.
    for (int n : {a, b, r})
        if (n < 1 || n > ListCount)
            return false;

    TStringList result;
    const TStringList& first = Lists[a]->Items;
    const TStringList& second = Lists[b]->Items;
    switch (operation) {
    case TOperation::ListsAnd:
        ListsAnd(first, second, result);
        break;
    case TOperation::ListsOr:
        ListsOr(first, second, result);
        break;
    case TOperation::ListsXor:
        ListsXor(first, second, result);
        break;
    case TOperation::ListsAndNot:
        ListsAndNot(first, second, result);
        break;
    default:
        break;
    }
    // The result is complete before list r, which may be an operand, is written.
    Lists[r]->Items.SetTextOf(std::move(result));
    Lists[r]->Items.SetSorted(false);
    // a, b and r may name the same list; each one is still refreshed.
    RefreshList(a);
    RefreshList(b);
    RefreshList(r);
    return true;
}

bool TForm1::ExportHtmlFlow() {
    // Every field is reset on each export, so an earlier file name is never offered.
    SaveDialog1.DefaultExt = "htm";
    SaveDialog1.FileName.clear();
    // The single pattern "*.htm*" matches both .htm and .html.
    SaveDialog1.Filter = "HTML files (*.htm, *.html)|*.htm*";
    if (!SaveDialog1.Execute(this))
        return false;
    ExportListToHtml(CurrentList, SaveDialog1.FileName);
    return true;
}

void TForm1::FillSelect1ListForm() {
    QComboBox* box = Select1ListForm->ComboBox1;
    box->clear();
    for (int n = 1; n <= ListCount; ++n)
        box->addItem(AnsiToQString(Lists[n]->Name));
    // No list is preselected, so the user must pick one; box index n-1 is list n.
    box->setCurrentIndex(-1);
}

void TForm1::FillSelect2ListsForm() {
    QComboBox* boxes[] = {Select2ListsForm->ComboBox1, Select2ListsForm->ComboBox2,
                          Select2ListsForm->ComboBox3};
    // All three boxes get the same names in list order, so each box's index maps to a list number
    // the same way.
    for (QComboBox* box : boxes)
        box->clear();
    for (int n = 1; n <= ListCount; ++n)
        for (QComboBox* box : boxes)
            box->addItem(AnsiToQString(Lists[n]->Name));
    for (QComboBox* box : boxes)
        box->setCurrentIndex(-1);
}

void TForm1::Cut1Click(QObject*) {
    RunOperation("Editing\\Clipboard\\Cut");
}

void TForm1::Copy1Click(QObject*) {
    RunOperation("Editing\\Clipboard\\Copy");
}

void TForm1::Paste1Click(QObject*) {
    RunOperation("Editing\\Clipboard\\Paste");
}

void TForm1::Delete1Click(QObject*) {
    RunOperation("Editing\\Delete checked lists");
}

void TForm1::TreeView1Change(QObject*, QTreeWidgetItem* Node) {
    // The button is enabled only for a leaf, the same condition that TreeView1DblClick checks
    // before running an operation.
    Button3->setEnabled(Node != nullptr && Node->childCount() == 0);
}
