#include "ListEdit1.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <limits>

QPointer<TListEditForm> ListEditForm;

namespace {

QLineEdit* NewEdit(QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setMaxLength(std::numeric_limits<int>::max()); // a name is never cut short
    return edit;
}

QPlainTextEdit* NewMemo(QWidget* parent, bool wordWrap) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setTabChangesFocus(true);
    memo->setLineWrapMode(wordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return memo;
}

} // namespace

TListEditForm::TListEditForm(QWidget* parent)
    : TDialogForm(parent, "ListEditForm", "Edit selected list", 445, 363, Border::Sizeable) {
    Label1 = AddLabel("Label1", "Name:", 16, 27);
    Label2 = AddLabel("Label2", "File:", 16, 59);
    Label3 = AddLabel("Label3", "List:", 16, 91);
    Label4 = AddLabel("Label4", "Comment:", 16, 235, akLeft | akBottom);
    Edit1 = Place(NewEdit(this), "Edit1", 80, 24, 273, 21, akLeft | akTop | akRight);
    Edit2 = Place(NewEdit(this), "Edit2", 80, 56, 273, 21, akLeft | akTop | akRight);
    Memo1 =
        Place(NewMemo(this, false), "Memo1", 80, 88, 273, 129, akLeft | akTop | akRight | akBottom);
    Button3 = Place(new QPushButton(QStringLiteral("Clear"), this), "Button3", 368, 93, 65, 21,
                    akTop | akRight);
    Button3->setAutoDefault(false);
    Memo2 = Place(NewMemo(this, true), "Memo2", 80, 232, 273, 73, akLeft | akRight | akBottom);
    Button1 = AddOkButton("Button1", 240, 328, akRight | akBottom);
    Button2 = AddCancelButton("Button2", 336, 328, akRight | akBottom);
    SetTabOrder({Edit1, Edit2, Memo1, Button3, Memo2, Button1, Button2});
    connect(Button3, &QPushButton::clicked, this, &TListEditForm::Button3Click);

    // FormCreate: the text boxes show the content font.
    UseContentFont(Memo1);
    UseContentFont(Memo2);
}

void TListEditForm::Button3Click() {
    Memo1->clear();
}

void TListEditForm::FormShow() {
    Edit1->setFocus();
}
