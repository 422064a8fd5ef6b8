#include "FindDialog.h"

#include "AnsiText.h"
#include "Placement.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TFindDialog::TFindDialog(QWidget* owner) : QDialog(owner) {
    setWindowTitle(QStringLiteral("Find"));
    setModal(false);
    // Only the main window decides when the program ends.
    setAttribute(Qt::WA_QuitOnClose, false);

    Label1 = new QLabel(QStringLiteral("Fi&nd what:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(MaxFindText);
    Edit1->setMinimumWidth(200);
    Label1->setBuddy(Edit1);
    FindNextButton = new QPushButton(QStringLiteral("&Find Next"), this);
    FindNextButton->setObjectName(QStringLiteral("FindNextButton"));
    FindNextButton->setDefault(true);
    FindNextButton->setEnabled(false);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(FindNextButton);
    buttons->addWidget(CancelButton);
    buttons->addStretch(1);
    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Edit1, 0, 1);
    grid->addLayout(buttons, 0, 2, 2, 1);
    grid->setRowStretch(1, 1);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    connect(Edit1, &QLineEdit::textChanged, this,
            [this](const QString& text) { FindNextButton->setEnabled(!text.isEmpty()); });
    connect(FindNextButton, &QPushButton::clicked, this, &TFindDialog::Find);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::close);
    if (owner)
        owner->installEventFilter(this);
}

std::string TFindDialog::FindText() const {
    return QStringToAnsi(Edit1->text());
}

void TFindDialog::SetFindText(const std::string& text) {
    Edit1->setText(AnsiToQString(text));
}

void TFindDialog::Execute(const QWidget* keepInView) {
    if (!isVisible() && keepInView)
        PlaceBeside(*keepInView);
    show();
    raise();
    activateWindow();
    Edit1->setFocus();
    Edit1->selectAll();
}

void TFindDialog::Uncover(const QRect& found, const QWidget& keepInView) {
    // The owner may have grown under the window since it opened; a window the user put
    // aside, covering nothing it finds, stays there.
    if (isVisible() && frameGeometry().intersects(found))
        PlaceBeside(keepInView);
}

void TFindDialog::PlaceBeside(const QWidget& keepInView) {
    // Not over what it finds: centred on its owner, it would cover the nodes it selects.
    const QScreen* screen = keepInView.screen();
    if (!screen)
        return;
    layout()->activate(); // the window's own size, before its first showing
    // Not shown yet, the window has no frame of its own: its owner's is the best guess.
    const QWidget* framed = isVisible() ? this : parentWidget();
    const QSize border =
        framed && framed->isVisible() ? framed->frameGeometry().size() - framed->size() : QSize();
    const QRect kept(keepInView.mapToGlobal(QPoint()), keepInView.size());
    move(PlacedBeside(size() + border, kept, screen->availableGeometry()).topLeft());
}

bool TFindDialog::eventFilter(QObject* watched, QEvent* event) {
    // The owner hidden by the program (closed, not minimised): the find window goes too.
    if (watched == parent() && event->type() == QEvent::Hide && !event->spontaneous())
        close();
    return QDialog::eventFilter(watched, event);
}
