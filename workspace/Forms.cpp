#include "Forms.h"

#include "AboutU1.h"
#include "ListEdit1.h"
#include "ListParts1.h"
#include "MainForm.h"
#include "Sel1List1.h"
#include "Sel2Lists1.h"
#include "SimpleFileListU1.h"
#include "SimpleNumberListU1.h"

#include <QApplication>
#include <QFontDatabase>
#include <QMenuBar>

QPointer<TForm1> Form1;

TForm1* CreateForms(std::optional<int> screenHeight) {
    Form1 = new TForm1(screenHeight);
    ListEditForm = new TListEditForm(Form1);
    Select2ListsForm = new TSelect2ListsForm(Form1);
    ListPartsForm = new TListPartsForm(Form1);
    Select1ListForm = new TSelect1ListForm(Form1);
    AboutForm = new TAboutForm(Form1);
    SimpleFileListForm = new TSimpleFileListForm(Form1);
    SimpleNumberListForm = new TSimpleNumberListForm(Form1);

    // The About box keeps the fonts of its design; every other window takes the desktop's.
    const QFont desktopFont = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    const QList<QWidget*> windows = {
        Form1,           ListEditForm,       Select2ListsForm,    ListPartsForm,
        Select1ListForm, SimpleFileListForm, SimpleNumberListForm};
    // The menu bar grows or shrinks with the font; the area below it keeps its size.
    const int client = Form1->height() - Form1->menuBar()->sizeHint().height();
    for (QWidget* window : windows)
        window->setFont(desktopFont);
    if (Form1->height() != TForm1::LargeHeight)
        Form1->resize(Form1->width(), client + Form1->menuBar()->sizeHint().height());
    return Form1;
}
