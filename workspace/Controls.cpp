#include "Controls.h"

#include <QFocusEvent>
#include <QMouseEvent>

void TClickPanel::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    QFrame::mousePressEvent(event);
}

void TClickPanel::mouseReleaseEvent(QMouseEvent* event) {
    bool click = pressed_ && event->button() == Qt::LeftButton &&
                 rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click)
        emit clicked();
}

void TClickLabel::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    event->accept(); // a label's click is its own, not the card's
}

void TClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    bool click = pressed_ && event->button() == Qt::LeftButton &&
                 rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (click)
        emit clicked();
}

void TFocusListBox::focusInEvent(QFocusEvent* event) {
    QListWidget::focusInEvent(event);
    // Coming back to the window or closing a menu gives the focus back; that is no
    // entering of the list box.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        emit entered();
}

TStatusBar::TStatusBar(const std::vector<int>& widths, QWidget* parent) : QStatusBar(parent) {
    for (int width : widths) {
        auto* panel = new QLabel(this);
        panel->setFixedWidth(width);
        panel->setTextFormat(Qt::PlainText);
        panel->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        addWidget(panel);
        panels_.push_back(panel);
    }
}

namespace {

class TSnapSplitterHandle : public QSplitterHandle {
public:
    TSnapSplitterHandle(TSnapSplitter* parent) : QSplitterHandle(Qt::Horizontal, parent) {}

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton)
            grabOffset_ = event->position().toPoint().x();
        QSplitterHandle::mousePressEvent(event);
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (!(event->buttons() & Qt::LeftButton))
            return;
        QPoint inSplitter = mapTo(splitter(), event->position().toPoint());
        static_cast<TSnapSplitter*>(splitter())->DragTo(inSplitter.x() - grabOffset_);
    }

private:
    int grabOffset_ = 0;
};

} // namespace

TSnapSplitter::TSnapSplitter(QWidget* parent) : QSplitter(Qt::Horizontal, parent) {}

void TSnapSplitter::DragTo(int x) {
    if (count() < 2)
        return;
    if (x < SnapWidth) {
        QList<int> s = sizes();
        s[1] += s[0];
        s[0] = 0;
        setSizes(s);
    } else {
        moveSplitter(x, 1);
    }
}

QSplitterHandle* TSnapSplitter::createHandle() {
    return new TSnapSplitterHandle(this);
}
