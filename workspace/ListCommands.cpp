// The commands on whole lists and their parts: clearing, copying and exchanging the parts
// chosen in the parts dialog, the clipboard, the creation dialogs' results, the cards'
// links and the HTML page.

#include "MainForm.h"

#include "AnsiText.h"
#include "FileIO.h"
#include "ListEdit1.h"
#include "ListFiles.h"
#include "ListOp.h"
#include "ListParts.h"
#include "ListParts1.h"
#include "SimpleFileListU1.h"
#include "SimpleNumberListU1.h"
#include "SysUtils.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

constexpr const char* ListFilter = "List files (*.lst, *.txt)|*.lst;*.txt";

// The parts as the parts dialog's boxes say at this moment.
TListParts ChosenParts() {
    return {ListPartsForm->CheckBox1->isChecked(), ListPartsForm->CheckBox2->isChecked(),
            ListPartsForm->CheckBox3->isChecked(), ListPartsForm->CheckBox4->isChecked()};
}

// The clipboard is shared with every program on the desktop: a write counts only once the
// clipboard gives the text back.
void SetClipboardText(const std::string& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QString written = AnsiToQString(text);
    clipboard->setText(written);
    if (clipboard->text() != written)
        throw Exception("Cannot open clipboard");
}

// The clipboard's text; the empty text when it holds none.
std::string ClipboardText() {
    return QStringToAnsi(QGuiApplication::clipboard()->text());
}

// The list number a card's link carries.
int LinkedList(QObject* Sender) {
    return Sender->property("Tag").toInt();
}

} // namespace

void TForm1::ClearListParts(int n) {
    ::ClearListParts(Workspace.List(n), ChosenParts());
}

void TForm1::CopyListParts(int source, int target) {
    ::CopyListParts(Workspace.List(source), Workspace.List(target), ChosenParts());
}

void TForm1::ExchangeListParts(int a, int b) {
    ::ExchangeListParts(Workspace.List(a), Workspace.List(b), ChosenParts());
}

void TForm1::ClipboardCut() {
    TStringList& items = Lists[CurrentList]->Items;
    SetClipboardText(items.Text());
    items.Clear();
}

void TForm1::ClipboardCopy() {
    SetClipboardText(Lists[CurrentList]->Items.Text());
}

void TForm1::ClipboardPaste() {
    Lists[CurrentList]->Items.SetText(ClipboardText());
}

void TForm1::ClipboardCopyAsLine() {
    SetClipboardText(Lists[CurrentList]->Items.CommaText());
}

void TForm1::ClipboardPasteAsLine() {
    Lists[CurrentList]->Items.SetCommaText(ClipboardText());
}

bool TForm1::CreateSimpleList(TOperation operation) {
    QPlainTextEdit* result;
    if (operation == TOperation::ListOfFiles) {
        if (SimpleFileListForm->ShowModal() != mrOk)
            return false;
        result = SimpleFileListForm->Memo1;
    } else {
        if (SimpleNumberListForm->ShowModal() != mrOk)
            return false;
        result = SimpleNumberListForm->Memo1;
    }
    Lists[CurrentList]->Items.SetText(MemoItemsText(*result));
    return true;
}

void TForm1::ExportListToHtml(int n, const std::string& FileName) {
    WriteFileAtomically(FileName, HtmlPageText(Lists[n]->Name, Lists[n]->Items));
}

void TForm1::EditListClick(QObject* Sender) {
    const int n = LinkedList(Sender);
    TVisList& list = *Lists[n];
    TListEditForm& form = *ListEditForm;
    form.Edit1->setText(AnsiToQString(list.Name));
    form.Edit2->setText(PathToQString(list.FileName));
    form.SetItemsText(list.Items.Text());
    SetMemoText(*form.Memo2, list.Comment);
    const bool ok = form.ShowModal() == mrOk;
    if (ok) {
        list.Name = QStringToAnsi(form.Edit1->text());
        list.FileName = QStringToPath(form.Edit2->text());
        list.Items.SetSorted(false);
        // A box the user left alone holds the list's own text form.
        if (form.ItemsChanged())
            list.Items.SetText(form.ItemsText());
        else
            list.Items.SetTextOf(list.Items);
        list.Comment = MemoText(*form.Memo2);
    }
    form.ReleaseItems();
    if (!ok)
        return;
    RefreshList(n);
    SetModified(true);
}

void TForm1::OpenListClick(QObject* Sender) {
    const TBusyCursor busy;
    const int n = LinkedList(Sender);
    TVisList& list = *Lists[n];
    OpenDialog1.FileName = list.FileName;
    OpenDialog1.Filter = ListFilter;
    if (!OpenDialog1.Execute(this))
        return;
    // A file that cannot be opened changes nothing and shows nothing.
    if (!LoadListFromFile(OpenDialog1.FileName, list.Items))
        return;
    list.FileName = OpenDialog1.FileName;
    RefreshList(n);
    SetModified(true);
}

void TForm1::SaveListClick(QObject* Sender) {
    const TBusyCursor busy;
    const int n = LinkedList(Sender);
    TVisList& list = *Lists[n];
    SaveDialog1.DefaultExt = "lst";
    SaveDialog1.FileName = list.FileName;
    SaveDialog1.Filter = ListFilter;
    if (!SaveDialog1.Execute(this))
        return;
    list.Items.SaveToFile(SaveDialog1.FileName);
    // The first path a list is saved to becomes its file name; later saves elsewhere are
    // copies.
    if (!HasFolderPart(list.FileName)) {
        list.FileName = SaveDialog1.FileName;
        SetModified(true);
    }
}
