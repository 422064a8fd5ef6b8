#pragma once
// What the program's dialog windows have in common: their design size and border, controls
// placed at their design positions and following the window's edges by their anchors,
// labels sized to their text, the OK and Cancel buttons, centring on the screen at every
// showing, and the content font of their text boxes.

#include <QDialog>

#include <initializer_list>
#include <utility>
#include <vector>

class QLabel;
class QPushButton;

/// The window edges a control follows when its dialog is resized.
enum TAnchor : int {
    akLeft = 1,
    akTop = 2,
    akRight = 4,
    akBottom = 8,
};

/// The modal results of the dialogs.
enum TModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
};

class TDialogForm : public QDialog {
    Q_OBJECT
public:
    enum class Border {
        Dialog,   // fixed size, no minimise or maximise button
        Sizeable, // sizeable down to the design size, with a maximise button but no minimise
    };

    /// Shows the dialog modally: mrOk when OK closed it, mrCancel otherwise (Cancel, Esc,
    /// the close button).
    int ShowModal();

protected:
    /// A hidden dialog owned by parent (so it stays above it), in the design font "Tahoma"
    /// 8 points, with the given client size.
    TDialogForm(QWidget* parent, const char* name, const char* caption, int clientWidth,
                int clientHeight, Border border);

    /// Places a control at its design position; it then follows the window's edges by its
    /// anchors. Returns the control.
    template <class Control>
    Control* Place(Control* control, const char* name, int left, int top, int width, int height,
                   int anchors = akLeft | akTop) {
        PlaceWidget(control, name, QRect(left, top, width, height), anchors);
        return control;
    }
    /// A label at its design position, always as large as its text.
    QLabel* AddLabel(const char* name, const char* text, int left, int top,
                     int anchors = akLeft | akTop);
    /// The OK button: the default button, modal result mrOk.
    QPushButton* AddOkButton(const char* name, int left, int top, int anchors = akLeft | akTop);
    /// The Cancel button: modal result mrCancel (Esc presses it too). Like every other
    /// button of a dialog, it takes Enter while it has the focus; elsewhere Enter presses OK.
    QPushButton* AddCancelButton(const char* name, int left, int top, int anchors = akLeft | akTop);

    /// Tab visits the controls in this order.
    void SetTabOrder(std::initializer_list<QWidget*> controls);

    /// Runs at every showing, before the dialog appears.
    virtual void FormShow() {}

    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void PlaceWidget(QWidget* control, const char* name, const QRect& design, int anchors);
    void FitLabels();
    void FollowAnchors();

    struct Anchored {
        QWidget* control;
        QRect design;
        int anchors;
    };
    std::vector<Anchored> anchored_;
    std::vector<std::pair<QLabel*, int>> autoSized_; // with its design left edge
    QSize design_;
};

/// Gives a text box the content font, "Calibri" 2 points larger than its font, when that
/// font is installed (families: the installed font families) and the box has not got it
/// already. A box given it keeps it when its window's font changes; otherwise it follows
/// the window's font.
void UseContentFont(QWidget* box, const QStringList& families);
void UseContentFont(QWidget* box);
