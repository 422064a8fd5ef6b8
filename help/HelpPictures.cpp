// Writes the pictures of the help pages, painted by the same code as the program's own:
// its icon and the tool-bar buttons. Run by the build: help-pictures FOLDER.

#include "Pictures.h"
#include "ProgramIcon.h"

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: help-pictures FOLDER\n");
        return 2;
    }
    // Painting needs no screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QDir folder(QString::fromLocal8Bit(argv[1]));

    struct Picture {
        const char* file;
        QPixmap pixmap;
    };
    const Picture pictures[] = {
        {"icon.png", PaintProgramIcon(48)},
        {"tool-new.png", PaintToolPicture(ToolPicture::NewSheet)},
        {"tool-open.png", PaintToolPicture(ToolPicture::OpenFolder)},
        {"tool-save.png", PaintToolPicture(ToolPicture::Diskette)},
        {"tool-cut.png", PaintToolPicture(ToolPicture::Scissors)},
        {"tool-copy.png", PaintToolPicture(ToolPicture::TwoSheets)},
        {"tool-paste.png", PaintToolPicture(ToolPicture::Clipboard)},
        {"tool-delete.png", PaintToolPicture(ToolPicture::RedCross)},
    };
    for (const Picture& picture : pictures) {
        if (!picture.pixmap.save(folder.filePath(QString::fromLatin1(picture.file)), "PNG")) {
            std::fprintf(stderr, "help-pictures: cannot write %s\n", picture.file);
            return 1;
        }
    }
    return 0;
}
