#include "Settings.h"

#include "CodePages.h"
#include "MessageBox.h"

#include <QApplication>
#include <QString>

std::unique_ptr<QSettings> OpenSettings() {
    const QString file = qEnvironmentVariable("QUORV_SETTINGS_FILE");
    if (!file.isEmpty())
        return std::make_unique<QSettings>(file, QSettings::IniFormat);
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, "Quorvane",
                                       "Quorvane");
}

void LoadCodePageSetting() {
    const auto settings = OpenSettings();
    // Names of code pages are ASCII; read them as such.
    const std::string ansi = settings->value("CodePages/Ansi").toString().toStdString();
    const std::string oem = settings->value("CodePages/Oem").toString().toStdString();
    std::string problem;
    CodePages::SetCurrent(CodePages::FromSettings(ansi, oem, &problem));
    if (!problem.empty())
        MessageBox::Show(nullptr, QMessageBox::Warning, QApplication::applicationName(),
                         QString::fromStdString(problem), QMessageBox::Ok);
}
