#pragma once
// The program's own picture: a list card with numbered items on a blue tile. Every window
// carries it, and the About box shows it.

#include <QIcon>
#include <QPixmap>

/// The picture at size by size pixels.
QPixmap PaintProgramIcon(int size);
/// The picture at the sizes desktops ask for.
QIcon ProgramIcon();
