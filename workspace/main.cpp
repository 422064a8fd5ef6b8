// Quorv: the workspace window.

#include "Application.h"
#include "Forms.h"
#include "MainForm.h"
#include "Memory.h"
#include "Settings.h"

#include <QScreen>

#include <memory>

int main(int argc, char** argv) {
    UseHugePageHeap(argv);        // large lists are built several times faster
    TApplication app(argc, argv); // titled "Quorvane"
    // Every text is held in the ANSI code page: settle it before anything holds text.
    Guarded(LoadCodePageSetting);

    const std::unique_ptr<TForm1> main(CreateForms());
    if (QScreen* screen = main->screen())
        main->move(screen->availableGeometry().center() - main->rect().center());
    main->show();
    return app.exec();
}
