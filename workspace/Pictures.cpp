/*
 * Paints each tool-bar picture with antialiasing onto a transparent image of ToolPictureSize
 * pixels square, using one painter function per picture chosen from a table by the enum's value.
 * GreyPicture then turns a painted picture into light grey, and ToolIcon puts the colour picture
 * and its grey copy into one icon as the normal and the disabled look. Coordinates ending in .5
 * put the 1-pixel pens on pixel centres, so those lines stay sharp.
 */
#include "Pictures.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace {

const QColor Outline(70, 70, 70);

// Draws a white sheet whose top-right corner is cut off by ear pixels, and fills the cut triangle
// light grey as a folded corner; with lines set, it adds blue text rules across the sheet.
void Sheet(QPainter& p, const QRectF& r, bool lines) {
    const qreal ear = 4;
    QPainterPath sheet;
    sheet.moveTo(r.left(), r.top());
    sheet.lineTo(r.right() - ear, r.top());
    sheet.lineTo(r.right(), r.top() + ear);
    sheet.lineTo(r.right(), r.bottom());
    sheet.lineTo(r.left(), r.bottom());
    sheet.closeSubpath();
    p.setPen(QPen(Outline, 1));
    p.setBrush(Qt::white);
    p.drawPath(sheet);
    QPainterPath corner;
    corner.moveTo(r.right() - ear, r.top());
    corner.lineTo(r.right() - ear, r.top() + ear);
    corner.lineTo(r.right(), r.top() + ear);
    corner.closeSubpath();
    p.setBrush(QColor(210, 210, 210));
    p.drawPath(corner);
    if (!lines)
        return;
    p.setPen(QPen(QColor(90, 110, 160), 1));
    // Rules start 3 pixels below the ear and repeat every 3 pixels while more than 1.5 pixels
    // remain above the bottom: the first sheet of TwoSheets (top 1.5, bottom 16.5) gets rules at
    // 8.5, 11.5 and 14.5.
    for (qreal y = r.top() + ear + 3; y < r.bottom() - 1.5; y += 3)
        p.drawLine(QPointF(r.left() + 2.5, y), QPointF(r.right() - 2.5, y));
}

void NewSheet(QPainter& p) {
    // Called with lines false, so the sheet stays blank.
    Sheet(p, QRectF(5.5, 2.5, 13, 19), false);
}

void OpenFolder(QPainter& p) {
    QColor edge(140, 100, 20);
    p.setPen(QPen(edge, 1));
    p.setBrush(QColor(222, 170, 50));
    // The back has a tab on its upper left; the front is a slanted parallelogram drawn over it, so
    // the folder looks open.
    QPolygonF back{{1.5, 8.5}, {7.5, 8.5}, {9.5, 10.5}, {18.5, 10.5}, {18.5, 21.5}, {1.5, 21.5}};
    p.drawPolygon(back);
    p.setBrush(QColor(250, 212, 90));
    QPolygonF front{{5.5, 13.5}, {22.5, 13.5}, {18.5, 21.5}, {1.5, 21.5}};
    p.drawPolygon(front);
    // The green arrow bends down into the folder.
    QColor green(40, 150, 50);
    QPainterPath arrow;
    arrow.moveTo(8, 6);
    arrow.cubicTo(11, 1.5, 17.5, 1.5, 17.5, 8.5);
    p.setPen(QPen(green, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(arrow);
    p.setPen(Qt::NoPen);
    p.setBrush(green);
    // The arrow head points down, centred on x 17.5, where the curve ends at y 8.5.
    p.drawPolygon(QPolygonF{{14, 8}, {21, 8}, {17.5, 12.5}});
}

void Diskette(QPainter& p) {
    QPainterPath body;
    body.moveTo(3.5, 3.5);
    body.lineTo(18.5, 3.5);
    body.lineTo(20.5, 5.5);
    body.lineTo(20.5, 20.5);
    body.lineTo(3.5, 20.5);
    body.closeSubpath();
    p.setPen(QPen(QColor(20, 40, 100), 1));
    p.setBrush(QColor(50, 95, 190));
    p.drawPath(body);
    p.setBrush(QColor(200, 205, 215));
    // The grey shutter sits on the top edge of the body.
    p.drawRect(QRectF(7.5, 3.5, 9, 6));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(50, 95, 190));
    // Without a pen, this blue slot shows as a hole in the shutter.
    p.drawRect(QRectF(13, 4.5, 2, 4));
    p.setPen(QPen(QColor(20, 40, 100), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(6.5, 12.5, 11, 8));
    p.setPen(QPen(QColor(150, 150, 170), 1));
    p.drawLine(QPointF(8, 15.5), QPointF(16, 15.5));
    p.drawLine(QPointF(8, 17.5), QPointF(16, 17.5));
}

void Scissors(QPainter& p) {
    p.setPen(QPen(QColor(120, 125, 135), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8.5, 14), QPointF(15.5, 2.5));
    p.drawLine(QPointF(15.5, 14), QPointF(8.5, 2.5));
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(QColor(60, 60, 60));
    // The pivot where the two blades cross.
    p.drawEllipse(QPointF(12, 9.2), 1, 1);
    p.setPen(QPen(QColor(190, 30, 30), 2));
    p.setBrush(Qt::NoBrush);
    // The two red rings are the handles, drawn as outlines only because the brush was cleared.
    p.drawEllipse(QPointF(7, 18), 3.3, 3.3);
    p.drawEllipse(QPointF(17, 18), 3.3, 3.3);
}

void TwoSheets(QPainter& p) {
    Sheet(p, QRectF(2.5, 1.5, 12, 15), true);
    Sheet(p, QRectF(9.5, 7.5, 12, 15), true);
}

void Clipboard(QPainter& p) {
    p.setPen(QPen(QColor(100, 65, 30), 1));
    p.setBrush(QColor(185, 130, 75));
    p.drawRoundedRect(QRectF(3.5, 4.5, 15, 18), 1.5, 1.5);
    p.setPen(QPen(QColor(70, 70, 70), 1));
    p.setBrush(QColor(190, 190, 195));
    p.drawRoundedRect(QRectF(7.5, 2.5, 7, 4), 1, 1);
    Sheet(p, QRectF(9.5, 9.5, 12, 13), true);
}

void RedCross(QPainter& p) {
    p.setPen(QPen(QColor(205, 30, 30), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(6, 6), QPointF(18, 18));
    p.drawLine(QPointF(18, 6), QPointF(6, 18));
}

// In the order of ToolPicture.
void (*const Painters[])(QPainter&) = {NewSheet,  OpenFolder, Diskette, Scissors,
                                       TwoSheets, Clipboard,  RedCross};

} // namespace

QPixmap PaintToolPicture(ToolPicture picture) {
    // The premultiplied format is the one QPainter draws into fastest; the transparent fill leaves
    // only the painted shapes visible.
    QImage image(ToolPictureSize, ToolPictureSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The enum's value indexes the table, so the table's order must match ToolPicture's.
    Painters[static_cast<int>(picture)](p);
    // The painter is ended before the image is converted, so the conversion sees all the painting.
    p.end();
    return QPixmap::fromImage(image);
}

QPixmap GreyPicture(const QPixmap& picture) {
    // Plain ARGB32 holds each pixel's colour apart from its alpha, so qGray reads the true colour
    // and qRgba writes the grey back without premultiplying.
    QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Light grey, keeping enough of the shape to be recognised.
            int v = 110 + qGray(line[x]) * 115 / 255;
            // v runs from 110 for black to 110 + 255 * 115 / 255 = 225 for white; alpha is kept,
            // so transparent pixels stay transparent.
            line[x] = qRgba(v, v, v, qAlpha(line[x]));
        }
    }
    return QPixmap::fromImage(image);
}

QIcon ToolIcon(ToolPicture picture) {
    QPixmap colour = PaintToolPicture(picture);
    QIcon icon;
    icon.addPixmap(colour, QIcon::Normal);
    // QIcon uses the Disabled pixmap whenever the widget showing the icon is disabled.
    icon.addPixmap(GreyPicture(colour), QIcon::Disabled);
    return icon;
}
