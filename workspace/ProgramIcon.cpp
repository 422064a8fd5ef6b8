#include "ProgramIcon.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

QPixmap PaintProgramIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawn on a 32 by 32 grid.
    p.scale(size / 32.0, size / 32.0);

    // The tile.
    QLinearGradient tile(0, 1, 0, 31);
    tile.setColorAt(0, QColor(74, 136, 206));
    tile.setColorAt(1, QColor(32, 82, 150));
    p.setPen(QPen(QColor(22, 58, 108), 1));
    p.setBrush(tile);
    p.drawRoundedRect(QRectF(1.5, 1.5, 29, 29), 6, 6);

    // The card: sky blue, like the current list's card in the window.
    p.setPen(QPen(QColor(30, 60, 100), 1));
    p.setBrush(QColor(166, 202, 240));
    p.drawRoundedRect(QRectF(6.5, 5.5, 19, 21), 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8.5, 9.5, 15, 15));

    // Three items, each with its coloured mark.
    const QColor marks[] = {QColor(46, 160, 67), QColor(240, 160, 30), QColor(210, 50, 50)};
    for (int i = 0; i < 3; ++i) {
        const qreal y = 11.5 + i * 4.5;
        p.setPen(Qt::NoPen);
        p.setBrush(marks[i]);
        p.drawRect(QRectF(10, y, 3, 3));
        p.setBrush(QColor(90, 100, 120));
        p.drawRect(QRectF(14.5, y + 0.75, 7.5 - i * 1.5, 1.5));
    }
    // The title bar of the card.
    p.setBrush(QColor(30, 60, 100));
    p.drawRect(QRectF(9, 7, 10, 1.5));
    p.end();
    return QPixmap::fromImage(image);
}

QIcon ProgramIcon() {
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(PaintProgramIcon(size));
    return icon;
}
