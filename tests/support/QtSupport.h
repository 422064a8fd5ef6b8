#pragma once
// Helpers of the window tests: a main that runs a QtTest class headless with a settings
// file of its own, and a driver for the modal dialogs that the code under test shows.

#include <QApplication>
#include <QObject>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class QMessageBox;
class QTreeWidget;
class QTreeWidgetItem;

#include <functional>
#include <memory>
#include <string>

namespace testsupport {

/// Watches for a modal dialog of one type and acts on it once, when it is up: the test sets
/// its controls and presses its button, and the code that showed it goes on as for a user.
class ModalDriver : public QObject {
    Q_OBJECT
public:
    ModalDriver(std::function<bool(QWidget*)> matches, std::function<void(QWidget*)> act);
    ~ModalDriver() override;
    /// True once the dialog came up and was acted on.
    bool Ran() const { return ran_; }

private:
    void Poll();

    std::function<bool(QWidget*)> matches_;
    std::function<void(QWidget*)> act_;
    QTimer timer_;
    bool ran_ = false;
};

/// Acts on the next modal dialog of type Form. Keep the result until the dialog was shown;
/// dropping it stops the watch.
template <class Form> std::unique_ptr<ModalDriver> WhenModal(std::function<void(Form&)> act) {
    return std::make_unique<ModalDriver>(
        [](QWidget* w) { return qobject_cast<Form*>(w) != nullptr; },
        [act](QWidget* w) { act(*qobject_cast<Form*>(w)); });
}

/// The node of the tree whose operation path ("Editing\\Clipboard\\Cut") is path, or null.
QTreeWidgetItem* NodeAt(QTreeWidget* tree, const std::string& path);

/// The text of a message box as a person reads it: without the invisible marks that let a
/// long run without blanks break at the box's edge.
QString BoxText(const QMessageBox& box);

/// Closes main from inside the running event loop, as a user does, and answers whether the
/// loop then ended by itself (after the last window closed) rather than hanging.
bool ClosingEndsTheProgram(QWidget* main);

/// Presses and releases key as the window system delivers it to window: to the control
/// there that has the keyboard focus, through every filter and handler on the way.
void PressKey(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

/// Types text into window key by key, as PressKey delivers each key.
void TypeText(QWidget& window, const QString& text);

/// Points the program's settings at a file in a fresh folder for the rest of the run, and
/// answers the folder: a program that ends without running its static destructors
/// (std::_Exit) removes it itself.
QTemporaryDir& UsePrivateSettings();

} // namespace testsupport

/// main() of a window test: the program's application object, private settings, headless.
#define QUORV_TEST_MAIN(TestClass)                                                                 \
    int main(int argc, char** argv) {                                                              \
        TApplication app(argc, argv);                                                              \
        testsupport::UsePrivateSettings();                                                         \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
