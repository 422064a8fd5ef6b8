#pragma once
// Where the program's own windows open: on the screen, and clear of what they are about.

#include <QRect>

/// frame moved as little as it takes to lie inside area. A frame larger than area keeps its
/// top-left corner there, so that its title bar can be reached.
QRect KeptInside(QRect frame, const QRect& area);

/// A frame of the given size inside area that leaves keepInView uncovered: beside it on the
/// left, on the right, below or above, the first of these that fits; where none does, the
/// one that covers the least of it.
QRect PlacedBeside(const QSize& frame, const QRect& keepInView, const QRect& area);
