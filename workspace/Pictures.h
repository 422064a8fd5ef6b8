#pragma once
// The tool bar's pictures, painted by the program itself at 24 by 24 pixels, each
// with a greyed variant for a disabled button.

#include <QIcon>
#include <QPixmap>

/// The pictures, in tool-bar order.
enum class ToolPicture {
    NewSheet,   // a blank white sheet
    OpenFolder, // a yellow open folder with a green arrow bending into it
    Diskette,   // a blue diskette
    Scissors,   // scissors
    TwoSheets,  // two overlapping sheets with text lines
    Clipboard,  // a clipboard with a sheet
    RedCross,   // a red cross
};

constexpr int ToolPictureSize = 24;

/// The picture in colour.
QPixmap PaintToolPicture(ToolPicture picture);
/// The same picture in light grey, for a disabled button.
QPixmap GreyPicture(const QPixmap& picture);
/// Both, as the normal and the disabled look of one icon.
QIcon ToolIcon(ToolPicture picture);
