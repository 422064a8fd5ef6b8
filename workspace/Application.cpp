#include "Application.h"

#include "AnsiText.h"
#include "MessageBox.h"

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("Quorvane"));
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
    MessageBox::Show(activeWindow(), QMessageBox::Critical, applicationName(),
                     AnsiToQString(ErrorText(error.what())), QMessageBox::Ok);
}

std::string TApplication::ErrorText(std::string message) {
    // Byte order, not the collation: the collation puts ")" after ".", and a message
    // ending in ")" must not gain a full stop.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        message += '.';
    return message;
}
