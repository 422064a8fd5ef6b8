#pragma once
// The application object and its default error handler: an error that leaves an event
// handler is shown in a message box and the program goes on. Exceptions never unwind
// through Qt's event loop.

#include <QApplication>
#include <QCursor>

#include <exception>
#include <string>
#include <vector>

class TApplication : public QApplication {
    Q_OBJECT
public:
    /// Also sets the application title, "Quorvane", which captions the error boxes.
    TApplication(int& argc, char** argv);

    /// Delivers an event; an error escaping its handler goes to ShowException.
    bool notify(QObject* receiver, QEvent* event) override;

    /// The default handler: the error's text in a box captioned with the application
    /// title, with the stop icon and an OK button.
    static void ShowException(const std::exception& error);
    /// The text the default handler shows for a message: a full stop is added when the
    /// last character comes after "." ("...(5)" gets none).
    static std::string ErrorText(std::string message);
};

/// The busy cursor over every window of the program for as long as it lives: a request that
/// may take a while holds one from its start to its end, and every way out restores the
/// cursor, an error on its way to the error box included.
class TBusyCursor {
public:
    TBusyCursor();
    ~TBusyCursor();
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
};

/// While it lives, the windows show their own cursors again, whatever busy cursors are held:
/// a dialog, box or chooser that a request shows waits for the user, not the user for it.
class TInputCursor {
public:
    TInputCursor();
    ~TInputCursor();
    TInputCursor(const TInputCursor&) = delete;
    TInputCursor& operator=(const TInputCursor&) = delete;

private:
    std::vector<QCursor> held_; // the cursors set aside, innermost first
};

/// Runs an event handler so that an error leaving it reaches the default handler.
template <class Handler> void Guarded(Handler&& handler) noexcept {
    try {
        handler();
    } catch (const std::exception& error) {
        TApplication::ShowException(error);
    }
}
