/*
 * Builds the resizable dialog that collects the files matching a mask under a location, optionally
 * through subfolders, for the user to edit before OK. "..." fills the location from a folder
 * chooser; "Start" runs FindFiles under a busy cursor, writes the paths into the result box, sets
 * the count label and enables OK. Each showing resets the count, the result box and OK, so OK
 * stays disabled until a search has run in that showing.
 */
#include "SimpleFileListU1.h"

#include "AnsiText.h"
#include "Application.h"
#include "Desktop.h"
#include "FilePlus.h"
#include "SimpleLists.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <filesystem>

QPointer<TSimpleFileListForm> SimpleFileListForm;

namespace {

// An edit box with an empty drop-down list that never gains entries.
QComboBox* NewEditBox(QWidget* parent, const char* text) {
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    // NoInsert keeps typed text out of the drop-down list when Enter is pressed, so the list stays
    // empty.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setEditText(QString::fromLatin1(text));
    return box;
}

} // namespace

TSimpleFileListForm::TSimpleFileListForm(QWidget* parent)
    : TDialogForm(parent, "SimpleFileListForm", "Create simple list of files", 426, 335,
                  Border::Sizeable) {
    Label1 = AddLabel("Label1", "File mask:", 19, 27);
    ComboBox1 =
        Place(NewEditBox(this, "*.*"), "ComboBox1", 80, 24, 250, 21, akLeft | akTop | akRight);
    Button4 = Place(new QPushButton(QStringLiteral("Start"), this), "Button4", 336, 24, 75, 21,
                    akTop | akRight);
    Label2 = AddLabel("Label2", "Location:", 19, 59);
    ComboBox2 =
        Place(NewEditBox(this, "/"), "ComboBox2", 80, 56, 292, 21, akLeft | akTop | akRight);
    Button1 = Place(new QPushButton(QStringLiteral("..."), this), "Button1", 378, 56, 33, 21,
                    akTop | akRight);
    CheckBox1 = Place(new QCheckBox(QStringLiteral("Include subfolders"), this), "CheckBox1", 80,
                      83, 161, 17);
    Label3 = AddLabel("Label3", "Result:", 19, 131);
    Memo1 = Place(new QPlainTextEdit(this), "Memo1", 80, 128, 292, 121,
                  akLeft | akTop | akRight | akBottom);
    Memo1->setTabChangesFocus(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Label4 = AddLabel("Label4", "0 files found", 80, 255, akLeft | akBottom);
    Button2 = AddOkButton("Button2", 200, 296, akRight | akBottom);
    Button3 = AddCancelButton("Button3", 304, 296, akRight | akBottom);
    SetTabOrder({ComboBox1, Button4, ComboBox2, Button1, CheckBox1, Memo1, Button2, Button3});
    connect(Button1, &QPushButton::clicked, this, [this] { Guarded([this] { Button1Click(); }); });
    connect(Button4, &QPushButton::clicked, this, [this] { Guarded([this] { Button4Click(); }); });

    // FormCreate: the result box shows the content font.
    UseContentFont(Memo1);
}

void TSimpleFileListForm::Button1Click() {
    std::string folder = QStringToPath(ComboBox2->currentText());
    // The chooser starts with the location selected only when it names a folder.
    std::error_code error;
    // The error_code overload does not throw: a missing or unreadable location just counts as no
    // folder, and the chooser then starts with nothing selected.
    if (!std::filesystem::is_directory(folder, error))
        folder.clear();
    // A cancelled chooser leaves folder unchanged; if the location was no folder, folder is empty
    // and nothing changes, otherwise the existing location is written back through
    // WithFinalSeparator.
    if (std::optional<std::string> chosen = FileDialog::Folder(this, folder))
        folder = *chosen;
    if (folder.empty())
        return;
    ComboBox2->setEditText(PathToQString(WithFinalSeparator(folder)));
}

void TSimpleFileListForm::Button4Click() {
    TStringList found;
    {
        // A large tree takes a while; the window repaints once the search is over.
        const TBusyCursor busy;
        // The braces end the busy cursor before the count and the result box are updated;
        // FindFiles receives the mask and the location as ANSI text, with a final separator added
        // to the location.
        FindFiles(WithFinalSeparator(QStringToAnsi(ComboBox2->currentText())),
                  QStringToAnsi(ComboBox1->currentText()), CheckBox1->isChecked(), found);
    }
    ShowCount(QString::number(found.Count()) + QStringLiteral(" files found."));
    SetMemoText(*Memo1, found.Text());
    // OK becomes usable after any search, even one that found 0 files.
    Button2->setEnabled(true);
}

void TSimpleFileListForm::FormShow() {
    ShowCount(QStringLiteral("0 files found"));
    Memo1->clear();
    Button2->setEnabled(false);
}

void TSimpleFileListForm::ShowCount(const QString& text) {
    Label4->setText(text);
    // The label grows to the right with its text, as it does with the window's font.
    Label4->setMinimumWidth(Label4->sizeHint().width());
}
