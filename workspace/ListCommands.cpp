// The commands on whole lists and their parts: clearing, copying and exchanging the parts
// chosen in the parts dialog, the clipboard, the cards' links and the HTML page.

#include "MainForm.h"

#include "ListParts.h"
#include "ListParts1.h"

#include <QCheckBox>

namespace {

// The parts as the parts dialog's boxes say at this moment.
TListParts ChosenParts() {
    return {ListPartsForm->CheckBox1->isChecked(), ListPartsForm->CheckBox2->isChecked(),
            ListPartsForm->CheckBox3->isChecked(), ListPartsForm->CheckBox4->isChecked()};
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

void TForm1::ClipboardCut() {}
void TForm1::ClipboardCopy() {}
void TForm1::ClipboardPaste() {}
void TForm1::ClipboardCopyAsLine() {}
void TForm1::ClipboardPasteAsLine() {}

bool TForm1::CreateSimpleList(TOperation) {
    return true;
}

void TForm1::ExportListToHtml(int, const std::string&) {}

void TForm1::EditListClick(QObject*) {}
void TForm1::OpenListClick(QObject*) {}
void TForm1::SaveListClick(QObject*) {}
