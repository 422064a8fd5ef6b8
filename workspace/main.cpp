// Quorv: the workspace window.

#include "Application.h"
#include "MainForm.h"
#include "Memory.h"
#include "Settings.h"

#include <QFontDatabase>
#include <QScreen>

int main(int argc, char** argv) {
    UseHugePageHeap(argv);        // large lists are built several times faster
    TApplication app(argc, argv); // titled "Quorvane"
    // Every text is held in the ANSI code page: settle it before anything holds text.
    Guarded(LoadCodePageSetting);

    // The main window comes first; its creation sets it up (FormCreate). The dialogs
    // follow, each created hidden with Form1 as its parent so that it stays above it.
    auto* Form1 = new TForm1;
    QWidget* AboutForm = nullptr; // keeps its own fonts

    const QFont desktopFont = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != AboutForm)
            window->setFont(desktopFont);

    if (QScreen* screen = Form1->screen())
        Form1->move(screen->availableGeometry().center() - Form1->rect().center());
    Form1->show();
    int result = app.exec();
    delete Form1;
    return result;
}
