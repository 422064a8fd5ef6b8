#include "SimpleNumberListU1.h"

#include "AnsiText.h"
#include "Application.h"
#include "SimpleLists.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSpinBox>

QPointer<TSimpleNumberListForm> SimpleNumberListForm;

namespace {

// The edit of an up-down control. It holds a number as typed, also one beyond the limits,
// and takes it only when the number is read (interpretText, leaving the box, an arrow):
// text that is no whole number within the limits then leaves the last valid position in
// force. Taken key by key, "20000" typed where 10000 is the limit would count as 2000.
class TUpDownEdit : public QSpinBox {
public:
    explicit TUpDownEdit(QWidget* parent) : QSpinBox(parent) { setKeyboardTracking(false); }

protected:
    // An arrow (or Up and Down in the edit) steps from the position in force. Qt's own spin
    // box does not step at all while its text is no valid number.
    void stepBy(int steps) override {
        interpretText();
        QSpinBox::stepBy(steps);
    }
    StepEnabled stepEnabled() const override {
        if (isReadOnly())
            return StepNone;
        const int position = PositionInForce();
        StepEnabled enabled = StepNone;
        if (position < maximum())
            enabled |= StepUpEnabled;
        if (position > minimum())
            enabled |= StepDownEnabled;
        return enabled;
    }

    // A step that a limit stops still takes the edit's text, so that the edit shows the
    // position in force rather than a number beyond the limit that will not be used.
    void keyPressEvent(QKeyEvent* event) override {
        switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_PageUp:
            TakeTextAtLimit(StepUpEnabled);
            break;
        case Qt::Key_Down:
        case Qt::Key_PageDown:
            TakeTextAtLimit(StepDownEnabled);
            break;
        default:
            break;
        }
        QSpinBox::keyPressEvent(event);
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) {
            QStyleOptionSpinBox option;
            initStyleOption(&option);
            const QStyle::SubControl arrow = style()->hitTestComplexControl(
                QStyle::CC_SpinBox, &option, event->position().toPoint(), this);
            if (arrow == QStyle::SC_SpinBoxUp)
                TakeTextAtLimit(StepUpEnabled);
            else if (arrow == QStyle::SC_SpinBoxDown)
                TakeTextAtLimit(StepDownEnabled);
        }
        QSpinBox::mousePressEvent(event);
    }

    QValidator::State validate(QString& text, int& pos) const override {
        const QValidator::State state = QSpinBox::validate(text, pos);
        if (state != QValidator::Invalid)
            return state;
        const QString separator = locale().groupSeparator();
        for (QChar c : text)
            if (!c.isDigit() && !c.isSpace() && c != u'-' && c != u'+' && !separator.contains(c))
                return QValidator::Invalid;
        return QValidator::Intermediate;
    }

private:
    void TakeTextAtLimit(StepEnabledFlag step) {
        if (!isReadOnly() && !(stepEnabled() & step))
            interpretText();
    }

    // The number typed when it is whole and within the limits, else the last valid position.
    int PositionInForce() const {
        QString typed = text();
        int pos = 0;
        return validate(typed, pos) == QValidator::Acceptable ? valueFromText(typed) : value();
    }
};

} // namespace

TSimpleNumberListForm::TSimpleNumberListForm(QWidget* parent)
    : TDialogForm(parent, "SimpleNumberListForm", "Create simple list of numbers", 359, 280,
                  Border::Dialog) {
    // The edit and its arrows together: 65 pixels of edit, 16 of arrows.
    auto number = [this](const char* name, int top, int maximum, int position) {
        auto* box = Place(new TUpDownEdit(this), name, 104, top, 65 + 16, 21);
        box->setRange(0, maximum);
        box->setValue(position);
        box->setGroupSeparatorShown(true);
        return box;
    };
    Label1 = AddLabel("Label1", "1st number:", 32, 43);
    UpDown1 = number("UpDown1", 40, 1000, 1);
    Label2 = AddLabel("Label2", "2nd number:", 32, 83);
    UpDown2 = number("UpDown2", 83, 1000, 2);
    Label3 = AddLabel("Label3", "Count:", 32, 123);
    UpDown3 = number("UpDown3", 120, 10000, 10);
    Button1 = Place(new QPushButton(QStringLiteral("Start ->"), this), "Button1", 104, 171, 81, 21);
    Label4 = AddLabel("Label4", "Result:", 224, 21);
    Memo1 = Place(new QPlainTextEdit(this), "Memo1", 224, 40, 105, 177);
    Memo1->setTabChangesFocus(true);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Button2 = AddOkButton("Button2", 94, 240);
    Button3 = AddCancelButton("Button3", 191, 240);
    SetTabOrder({UpDown1, UpDown2, UpDown3, Button1, Memo1, Button2, Button3});
    connect(Button1, &QPushButton::clicked, this, [this] { Guarded([this] { Button1Click(); }); });

    // FormCreate: the result box shows the content font.
    UseContentFont(Memo1);
}

void TSimpleNumberListForm::Button1Click() {
    // Text typed into a box counts when it is a whole number within the box's limits;
    // anything else leaves the last valid number in force.
    for (QSpinBox* box : {UpDown1, UpDown2, UpDown3})
        box->interpretText();
    SetMemoText(*Memo1,
                NumberSequence(UpDown1->value(), UpDown2->value(), UpDown3->value()).Text());
    Button2->setEnabled(true);
}

void TSimpleNumberListForm::FormShow() {
    Memo1->clear();
    Button2->setEnabled(false);
}
