/*
 * Turns Qt's raw mouse and focus events into the signals the main window connects to. The click
 * filter swallows its widget's presses and releases, and emits clicked only for a left press
 * followed by a left release inside the widget; the double-click filter only watches and lets
 * events through. The snap splitter installs its own handles, which send every drag to DragTo,
 * where a first pane narrower than SnapWidth collapses to zero. The tree overrides
 * selectionCommand so that user input can move the selection but not clear it.
 */
#include "Controls.h"

#include <QFocusEvent>
#include <QMouseEvent>

TClickFilter* TClickFilter::On(QWidget* widget) {
    // The widget is the filter's parent, so the filter is deleted along with the widget.
    auto* filter = new TClickFilter(widget);
    widget->installEventFilter(filter);
    return filter;
}

bool TClickFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        // Every press is swallowed, but only a left press arms a click, so a right press cancels
        // an earlier left one.
        pressed_ = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // A release counts only after an armed press and with the pointer still inside the
        // widget's own rectangle; dragging out before releasing is no click.
        bool click = pressed_ && mouse->button() == Qt::LeftButton &&
                     static_cast<QWidget*>(watched)->rect().contains(mouse->position().toPoint());
        // Disarmed at every release, so a second release without a new press emits nothing.
        pressed_ = false;
        if (click)
            emit clicked();
        return true;
    }
    return false;
}

void TFocusListBox::focusInEvent(QFocusEvent* event) {
    QListWidget::focusInEvent(event);
    // Coming back to the window or closing a menu gives the focus back; that is no
    // entering of the list box.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        emit entered();
}

TStatusBar::TStatusBar(const std::vector<int>& widths, QWidget* parent) : QStatusBar(parent) {
    for (size_t i = 0; i < widths.size(); ++i) {
        auto* panel = new QLabel(this);
        panel->setTextFormat(Qt::PlainText);
        panel->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        // With widths {100, 200, 50}, the first two panels are fixed at 100 and 200, and the third
        // keeps at least 50 and takes stretch factor 1.
        const bool last = i + 1 == widths.size();
        if (last) {
            // The rest of the bar, however long its text: a long message is cut at the
            // bar's end rather than widening the window.
            panel->setMinimumWidth(widths[i]);
            panel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        } else {
            panel->setFixedWidth(widths[i]);
        }
        addWidget(panel, last ? 1 : 0);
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
    // Replaces the base class's move handling entirely, so every drag passes through DragTo's
    // snapping.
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
    // With fewer than two panes there is no handle to move.
    if (count() < 2)
        return;
    // With sizes {25, 400} and x 20, the result is {0, 425}: the first pane's width goes to the
    // second and the total stays the same; an x of SnapWidth or more moves handle 1 normally,
    // which also reopens a closed pane.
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

TDoubleClickFilter* TDoubleClickFilter::On(QWidget* widget) {
    auto* filter = new TDoubleClickFilter(widget);
    widget->installEventFilter(filter);
    return filter;
}

bool TDoubleClickFilter::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        emit doubleClicked();
    return false; // the widget still sees it (a branch node opens or closes)
}

QItemSelectionModel::SelectionFlags TTreeView::selectionCommand(const QModelIndex& index,
                                                                const QEvent* event) const {
    const QItemSelectionModel::SelectionFlags command = QTreeWidget::selectionCommand(index, event);
    // Only the user's clicks and keys: the program itself may still clear the selection.
    if (event && (!index.isValid() ||
                  (command & (QItemSelectionModel::Deselect | QItemSelectionModel::Toggle))))
        return QItemSelectionModel::NoUpdate;
    return command;
}
