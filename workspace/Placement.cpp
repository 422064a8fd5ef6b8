#include "Placement.h"

#include <algorithm>

QRect KeptInside(QRect frame, const QRect& area) {
    // Right and bottom edges first, then left and top, which win when the frame is too large.
    frame.moveRight(std::min(frame.right(), area.right()));
    frame.moveBottom(std::min(frame.bottom(), area.bottom()));
    frame.moveLeft(std::max(frame.left(), area.left()));
    frame.moveTop(std::max(frame.top(), area.top()));
    return frame;
}
