/*
 * Builds the "Select elements for operation" dialog: four check boxes in one group box, then OK
 * and Cancel. Each showing only moves focus to the first box and never resets the boxes, so a
 * caller reads whatever state the user left.
 */
#include "ListParts1.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>

QPointer<TListPartsForm> ListPartsForm;

TListPartsForm::TListPartsForm(QWidget* parent)
    : TDialogForm(parent, "ListPartsForm", "Select elements for operation", 352, 188,
                  Border::Dialog) {
    GroupBox1 = Place(new QGroupBox(QStringLiteral("Elements of list"), this), "GroupBox1", 16, 16,
                      321, 121);
    // The boxes are children of GroupBox1, so their positions are relative to it; their tops step
    // by 23 pixels (24, 47, 70, 93).
    auto box = [this](const char* name, const char* text, int top) {
        return Place(new QCheckBox(QString::fromLatin1(text), GroupBox1), name, 24, top, 97, 17);
    };
    CheckBox1 = box("CheckBox1", "List items", 24);
    CheckBox2 = box("CheckBox2", "Name", 47);
    CheckBox3 = box("CheckBox3", "File name", 70);
    CheckBox4 = box("CheckBox4", "Comment", 93);
    Button1 = AddOkButton("Button1", 160, 152);
    Button2 = AddCancelButton("Button2", 249, 152);
    SetTabOrder({CheckBox1, CheckBox2, CheckBox3, CheckBox4, Button1, Button2});
}

void TListPartsForm::FormShow() {
    CheckBox1->setFocus();
}
