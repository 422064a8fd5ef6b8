#include "QtSupport.h"

#include <QDir>

namespace testsupport {

ModalDriver::ModalDriver(std::function<bool(QWidget*)> matches, std::function<void(QWidget*)> act)
    : matches_(std::move(matches)), act_(std::move(act)) {
    timer_.setInterval(5);
    connect(&timer_, &QTimer::timeout, this, &ModalDriver::Poll);
    timer_.start();
}

ModalDriver::~ModalDriver() = default;

void ModalDriver::Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (ran_ || !modal || !modal->isVisible() || !matches_(modal))
        return;
    ran_ = true;
    timer_.stop();
    act_(modal);
}

void UsePrivateSettings() {
    static QTemporaryDir folder;
    qputenv("QUORV_SETTINGS_FILE", QDir(folder.path()).filePath("Quorvane.ini").toUtf8());
}

} // namespace testsupport
