#pragma once
// Where the program's own windows open: on the screen.

#include <QRect>

/// frame moved as little as it takes to lie inside area. A frame larger than area keeps its
/// top-left corner there, so that its title bar can be reached.
QRect KeptInside(QRect frame, const QRect& area);
