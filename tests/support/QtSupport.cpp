/*
 * ModalDriver polls every 5 ms for the active modal widget. It runs its action once, on the first
 * visible widget that matches, and then stops polling. The other helpers find a tree node by its
 * operation path, read a message box's text, close a window from inside the event loop, send keys
 * through the real window handle, and point the settings at a file in a temporary folder that
 * lives for the whole run.
 */
#include "QtSupport.h"

#include "MainForm.h"

#include <QDir>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QWindow>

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
    // Returning before ran_ is set passes over a modal of another type, or one not yet shown, and
    // leaves it to a later poll.
    if (ran_ || !modal || !modal->isVisible() || !matches_(modal))
        return;
    ran_ = true;
    timer_.stop();
    act_(modal);
}

QTreeWidgetItem* NodeAt(QTreeWidget* tree, const std::string& path) {
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if (GetNodePath(*it) == path)
            return *it;
    return nullptr;
}

QString BoxText(const QMessageBox& box) {
    return box.text().remove(QChar(0x200B));
}

bool ClosingEndsTheProgram(QWidget* main) {
    QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);
    QTimer::singleShot(0, main, [main] { main->close(); });
    QTimer guard; // only against a hang: the loop must end by itself
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, qApp, &QCoreApplication::quit);
    guard.start(10000);
    QApplication::exec();
    // The guard is still active only when exec returned before its 10 seconds ran out. The spy
    // must then have seen exactly one last-window-closed signal.
    return guard.isActive() && lastClosed.count() == 1;
}

void PressKey(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QWindow* handle = window.window()->windowHandle();
    QVERIFY2(handle && window.isVisible(), "keys reach only a window that is up");
    QTest::keyClick(handle, key, modifiers);
}

void TypeText(QWidget& window, const QString& text) {
    QWindow* handle = window.window()->windowHandle();
    QVERIFY2(handle && window.isVisible(), "keys reach only a window that is up");
    for (QChar c : text)
        QTest::keyClick(handle, c.toLatin1());
}

QTemporaryDir& UsePrivateSettings() {
    static QTemporaryDir folder;
    qputenv("QUORV_SETTINGS_FILE", QDir(folder.path()).filePath("Quorvane.ini").toUtf8());
    return folder;
}

} // namespace testsupport
