/*
 * Moves a window rectangle into an area and picks a place for it beside a region that should stay
 * visible.
 */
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

QRect PlacedBeside(const QSize& frame, const QRect& keepInView, const QRect& area) {
    constexpr int Gap = 8;
    // Right and bottom edges are right() + 1 because QRect's right() is left + width - 1.
    const QRect candidates[] = {
        QRect(QPoint(keepInView.left() - Gap - frame.width(), keepInView.top()), frame),
        QRect(QPoint(keepInView.right() + 1 + Gap, keepInView.top()), frame),
        QRect(QPoint(keepInView.left(), keepInView.bottom() + 1 + Gap), frame),
        QRect(QPoint(keepInView.left(), keepInView.top() - Gap - frame.height()), frame),
    };
    QRect best;
    qint64 leastCovered = -1;
    for (const QRect& candidate : candidates) {
        const QRect placed = KeptInside(candidate, area);
        const QRect covered = placed.intersected(keepInView);
        const qint64 size = qint64{covered.width()} * covered.height();
        // Ties keep the earlier candidate, so the order left, right, below, above decides among
        // equal overlaps.
        if (leastCovered < 0 || size < leastCovered) {
            best = placed;
            leastCovered = size;
        }
        // A candidate that covers nothing cannot be beaten.
        if (size == 0)
            break;
    }
    return best;
}
