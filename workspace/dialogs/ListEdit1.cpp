/*
 * Implements the list editor: name and file boxes, an items box filled in portions, and a comment
 * box. SetItemsText puts the first lines into the items box at once; a zero-interval timer then
 * appends further portions, spending up to StepMs in each turn of the event loop. Any user input
 * into the box, and any call to ItemsText, finishes the filling first, so that edits and reads act
 * on the whole list. While filling_ is set, text changes made by the program do not mark the items
 * as changed, and undo stays off until the box holds all the text.
 */
#include "ListEdit1.h"

#include "AnsiText.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

#include <limits>

QPointer<TListEditForm> ListEditForm;

namespace {

// Lines put into the items' box at once, and per step while the dialog is up: a million
// lines take seconds to build into the box's document, so the dialog opens first.
constexpr size_t FirstLines = 2000;
constexpr size_t StepLines = 2000;
// Milliseconds of appending in each timer turn; one portion can run past this, since the time is
// checked only between portions.
constexpr int StepMs = 15;

// Where text holds its count-th line break, just past it; the text's end when it has fewer.
size_t PastLines(const std::string& text, size_t from, size_t count) {
    size_t at = from;
    for (; count > 0 && at < text.size(); --count) {
        // A lone CR, a lone LF and a CRLF each count as one break. For example, in "a\r\nb\nc",
        // from 0 with count 2, the first break gives 3 and the second gives 5, the start of "c".
        at = text.find_first_of("\r\n", at);
        if (at == std::string::npos)
            return text.size();
        at += text.compare(at, 2, "\r\n") == 0 ? 2 : 1;
    }
    return at;
}

QLineEdit* NewEdit(QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setMaxLength(std::numeric_limits<int>::max()); // a name is never cut short
    return edit;
}

QPlainTextEdit* NewMemo(QWidget* parent, bool wordWrap) {
    auto* memo = new QPlainTextEdit(parent);
    // Tab moves the focus on rather than inserting a tab into the list.
    memo->setTabChangesFocus(true);
    memo->setLineWrapMode(wordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return memo;
}

} // namespace

TListEditForm::TListEditForm(QWidget* parent)
    : TDialogForm(parent, "ListEditForm", "Edit selected list", 445, 363, Border::Sizeable) {
    Label1 = AddLabel("Label1", "Name:", 16, 27);
    Label2 = AddLabel("Label2", "File:", 16, 59);
    Label3 = AddLabel("Label3", "List:", 16, 91);
    Label4 = AddLabel("Label4", "Comment:", 16, 235, akLeft | akBottom);
    Edit1 = Place(NewEdit(this), "Edit1", 80, 24, 273, 21, akLeft | akTop | akRight);
    Edit2 = Place(NewEdit(this), "Edit2", 80, 56, 273, 21, akLeft | akTop | akRight);
    Memo1 =
        Place(NewMemo(this, false), "Memo1", 80, 88, 273, 129, akLeft | akTop | akRight | akBottom);
    Button3 = Place(new QPushButton(QStringLiteral("Clear"), this), "Button3", 368, 93, 65, 21,
                    akTop | akRight);
    Memo2 = Place(NewMemo(this, true), "Memo2", 80, 232, 273, 73, akLeft | akRight | akBottom);
    Button1 = AddOkButton("Button1", 240, 328, akRight | akBottom);
    Button2 = AddCancelButton("Button2", 336, 328, akRight | akBottom);
    SetTabOrder({Edit1, Edit2, Memo1, Button3, Memo2, Button1, Button2});
    connect(Button3, &QPushButton::clicked, this, &TListEditForm::Button3Click);

    // Only changes the program does not make itself mark the items as changed, and clearing with
    // the Clear button counts as the user's change.
    connect(Memo1, &QPlainTextEdit::textChanged, this, [this] {
        if (!filling_)
            itemsChanged_ = true;
    });
    // With an interval of 0 the timer fires at each turn of the event loop, after the waiting
    // events have been handled, so the dialog stays responsive.
    fillTimer_.setInterval(0);
    connect(&fillTimer_, &QTimer::timeout, this, [this] { FillItems(StepMs); });
    // Whatever the user does in the box, he does to the whole list.
    Memo1->installEventFilter(this);
    // The viewport receives the mouse events of the box and the box receives the keys, so both
    // have to be watched.
    Memo1->viewport()->installEventFilter(this);

    // FormCreate: the text boxes show the content font.
    UseContentFont(Memo1);
    UseContentFont(Memo2);
}

void TListEditForm::Button3Click() {
    // Stopping the timer and dropping the unfilled rest keeps later timer turns from appending old
    // lines to the cleared box.
    fillTimer_.stop();
    itemsText_.clear();
    filled_ = 0;
    Memo1->clear();
    Memo1->setUndoRedoEnabled(true);
}

void TListEditForm::SetItemsText(std::string text) {
    fillTimer_.stop();
    itemsText_ = std::move(text);
    // filled_ is a byte offset into itemsText_, just past the last line already in the box.
    filled_ = PastLines(itemsText_, 0, FirstLines);
    // filling_ brackets the program's own change, so the textChanged handler does not set
    // itemsChanged_.
    filling_ = true;
    SetMemoText(*Memo1, std::string_view(itemsText_).substr(0, filled_));
    filling_ = false;
    itemsChanged_ = false;
    // Filling is no step the user could undo.
    Memo1->setUndoRedoEnabled(filled_ == itemsText_.size());
    if (filled_ < itemsText_.size())
        fillTimer_.start();
}

void TListEditForm::FillItems(int budgetMs) {
    QElapsedTimer clock;
    clock.start();
    // A cursor at the document's end, so that each insertion appends.
    QTextCursor end(Memo1->document());
    end.movePosition(QTextCursor::End);
    filling_ = true;
    // A negative budget means no time limit: a single pass appends everything that is left.
    while (filled_ < itemsText_.size() && (budgetMs < 0 || clock.elapsed() < budgetMs)) {
        const size_t next =
            budgetMs < 0 ? itemsText_.size() : PastLines(itemsText_, filled_, StepLines);
        end.insertText(MemoLines(std::string_view(itemsText_).substr(filled_, next - filled_)));
        filled_ = next;
    }
    filling_ = false;
    if (filled_ < itemsText_.size())
        return;
    // Once all the text is in the box, the timer, the held text and the offset are reset and undo
    // is turned on.
    fillTimer_.stop();
    itemsText_ = std::string();
    filled_ = 0;
    Memo1->setUndoRedoEnabled(true);
}

std::string TListEditForm::ItemsText() {
    // The box is filled completely first, so the text returned is never missing the lines still
    // waiting.
    FillItems(-1);
    return MemoItemsText(*Memo1);
}

void TListEditForm::ReleaseItems() {
    fillTimer_.stop();
    itemsText_ = std::string();
    filled_ = 0;
    // Set around clear() so that releasing does not count as a change the user made.
    filling_ = true;
    Memo1->clear();
    filling_ = false;
}

bool TListEditForm::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::Drop:
        // Finishes the filling only while it is still running; the event is then handled as usual,
        // so a key such as Ctrl+End reaches the real end of the list.
        if (fillTimer_.isActive())
            FillItems(-1);
        break;
    default:
        break;
    }
    return TDialogForm::eventFilter(watched, event);
}

void TListEditForm::FormShow() {
    // Runs at every showing, so the Name box has the focus each time the dialog opens.
    Edit1->setFocus();
}
