/*
 * Implements the base shared by the dialogs. Each control placed directly on the dialog is
 * recorded with its design rectangle and anchors. On every resize, FollowAnchors rebuilds each
 * recorded control's geometry from that rectangle and from how far the window's size differs from
 * the design size. A font change first refits the labels, which may rewrite a label's design
 * rectangle, and only then applies the anchors. When the program, and not the window system, shows
 * a dialog, FormShow runs and the dialog is centred on its parent's screen.
 */
#include "DialogBase.h"

#include "Application.h"

#include <QFontDatabase>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

#include <algorithm>
#include <limits>

TDialogForm::TDialogForm(QWidget* parent, const char* name, const char* caption, int clientWidth,
                         int clientHeight, Border border)
    : QDialog(parent), design_(clientWidth, clientHeight) {
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(QString::fromLatin1(caption));
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    // CustomizeWindowHint with only these hints leaves out the minimise button; a Sizeable border
    // adds the maximise button.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (border == Border::Sizeable)
        flags |= Qt::WindowMaximizeButtonHint;
    setWindowFlags(flags);
    // Starts at the design size, so dx and dy in FollowAnchors are both zero until the user
    // resizes.
    resize(design_);
    if (border == Border::Dialog) {
        setFixedSize(design_);
    } else {
        // Smaller than designed, controls would run over each other or vanish.
        setMinimumSize(design_);
        setSizeGripEnabled(true);
    }
}

int TDialogForm::ShowModal() {
    const TInputCursor input;
    // Any result other than Accepted, from Cancel, Esc or the close button, becomes mrCancel.
    return exec() == QDialog::Accepted ? mrOk : mrCancel;
}

void TDialogForm::PlaceWidget(QWidget* control, const char* name, const QRect& design,
                              int anchors) {
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(design);
    // Only direct children are recorded; a control inside another widget keeps the geometry set
    // here, and neither FollowAnchors nor FitLabels ever moves it.
    if (control->parentWidget() == this)
        anchored_.push_back({control, design, anchors});
}

QLabel* TDialogForm::AddLabel(const char* name, const char* text, int left, int top, int anchors) {
    auto* label = new QLabel(QString::fromLatin1(text), this);
    label->setTextFormat(Qt::PlainText);
    label->adjustSize();
    // The design left edge is kept apart from the rectangle, so that FitLabels can start again
    // from it after it has moved a label to the left.
    autoSized_.push_back({label, left});
    return Place(label, name, left, top, label->width(), label->height(), anchors);
}

QPushButton* TDialogForm::AddOkButton(const char* name, int left, int top, int anchors) {
    auto* button =
        Place(new QPushButton(QStringLiteral("OK"), this), name, left, top, 75, 25, anchors);
    // As the default button, it is pressed by Enter wherever the focus rests on no other button.
    button->setDefault(true);
    connect(button, &QPushButton::clicked, this, &QDialog::accept);
    return button;
}

QPushButton* TDialogForm::AddCancelButton(const char* name, int left, int top, int anchors) {
    auto* button =
        Place(new QPushButton(QStringLiteral("Cancel"), this), name, left, top, 75, 25, anchors);
    connect(button, &QPushButton::clicked, this, &QDialog::reject);
    return button;
}

void TDialogForm::SetTabOrder(std::initializer_list<QWidget*> controls) {
    QWidget* before = nullptr;
    for (QWidget* control : controls) {
        // Links each control to the one before it; a list with fewer than two controls sets
        // nothing.
        if (before)
            setTabOrder(before, control);
        before = control;
    }
}

void TDialogForm::showEvent(QShowEvent* event) {
    // Spontaneous shows come from the window system, for example when a window is restored, so
    // FormShow and centring run only when the program shows the dialog.
    if (!event->spontaneous()) {
        FormShow();
        if (QScreen* screen = parentWidget() ? parentWidget()->screen() : this->screen())
            move(screen->availableGeometry().center() - rect().center());
    }
    QDialog::showEvent(event);
}

void TDialogForm::resizeEvent(QResizeEvent* event) {
    // The base handler runs first, so width() and height() already hold the new size.
    QDialog::resizeEvent(event);
    FollowAnchors();
}

void TDialogForm::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() != QEvent::FontChange)
        return;
    // Labels are refitted before the anchors are applied, because FollowAnchors places each label
    // from the design rectangle that FitLabels rewrites.
    FitLabels();
    FollowAnchors();
}

void TDialogForm::FitLabels() {
    constexpr int Gap = 4;    // between a label and the control it names
    constexpr int Margin = 4; // from the window's edge
    for (const auto& [label, designLeft] : autoSized_) {
        label->adjustSize();
        Anchored* own = nullptr;
        for (Anchored& a : anchored_)
            if (a.control == label)
                own = &a;
        if (!own)
            continue;
        // A label wider in this font than in the design moves left, clear of the control
        // beside it, rather than run under it.
        QRect r(QPoint(designLeft, own->design.top()), label->size());
        // The room is the left edge, less Gap, of the nearest control other than a label that
        // starts at or right of the label's design left and overlaps it vertically. For example, a
        // label at 16 that grows to 70 px beside an edit at 80 gives room 76; its right edge 85 is
        // at or past 76, so it moves to 76 - 70 = 6.
        int room = std::numeric_limits<int>::max();
        for (const Anchored& a : anchored_)
            if (a.control != label && !qobject_cast<QLabel*>(a.control) &&
                a.design.left() >= designLeft && a.design.top() < r.bottom() &&
                a.design.bottom() > r.top())
                room = std::min(room, a.design.left() - Gap);
        if (r.right() >= room)
            r.moveLeft(std::max(Margin, room - r.width()));
        // The new rectangle replaces the design one for every later resize; the next font change
        // starts again from designLeft.
        own->design = r;
    }
}

void TDialogForm::FollowAnchors() {
    // For example, a Sizeable dialog widened from 445 to 545 gives dx = 100: a control anchored
    // left and right grows 100 px wider, and one anchored only right moves 100 px right.
    const int dx = width() - design_.width();
    const int dy = height() - design_.height();
    for (const Anchored& a : anchored_) {
        QRect r = a.design;
        if (a.anchors & akRight) {
            if (a.anchors & akLeft)
                r.setWidth(r.width() + dx);
            else
                r.moveLeft(r.left() + dx);
        }
        if (a.anchors & akBottom) {
            if (a.anchors & akTop)
                r.setHeight(r.height() + dy);
            else
                r.moveTop(r.top() + dy);
        }
        a.control->setGeometry(r);
    }
}

void UseContentFont(QWidget* box, const QStringList& families) {
    static const QString Calibri = QStringLiteral("Calibri");
    // Returning on a box that already has Calibri stops a second call from adding another 2
    // points.
    if (box->font().family().compare(Calibri, Qt::CaseInsensitive) == 0)
        return;
    if (!families.contains(Calibri, Qt::CaseInsensitive))
        return;
    QFont font = box->font();
    font.setFamily(Calibri);
    // Two points are added to the box's current size, whatever that size is.
    font.setPointSizeF(font.pointSizeF() + 2);
    box->setFont(font);
}

void UseContentFont(QWidget* box) {
    // Queries the installed font families at each call.
    UseContentFont(box, QFontDatabase::families());
}
