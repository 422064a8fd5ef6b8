#include "Application.h"

#include "AnsiText.h"
#include "MessageBox.h"
#include "ProgramIcon.h"
#include "SysUtils.h"

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("Quorvane"));
    setWindowIcon(ProgramIcon()); // every window's, in the title bar and the task switcher
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ShowException(error);
        return false;
    }
}

void TApplication::ShowException(const std::exception& error) {
    // The system's own errors may hold NUL bytes (a mask, a file name): show them whole.
    const auto* own = dynamic_cast<const Exception*>(&error);
    MessageBox::Show(activeWindow(), QMessageBox::Critical, applicationName(),
                     AnsiToQString(ErrorText(own ? own->Message() : error.what())),
                     QMessageBox::Ok);
}

TBusyCursor::TBusyCursor() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

TBusyCursor::~TBusyCursor() {
    QApplication::restoreOverrideCursor();
}

TInputCursor::TInputCursor() {
    while (const QCursor* cursor = QApplication::overrideCursor()) {
        held_.push_back(*cursor);
        QApplication::restoreOverrideCursor();
    }
}

TInputCursor::~TInputCursor() {
    for (auto it = held_.rbegin(); it != held_.rend(); ++it)
        QApplication::setOverrideCursor(*it);
}

std::string TApplication::ErrorText(std::string message) {
    // Byte order, not the collation: the collation puts ")" after ".", and a message
    // ending in ")" must not gain a full stop.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        message += '.';
    return message;
}
