/*
 * Reads and writes the program's settings in an INI file, either the one named by an environment
 * variable or the per-user one. TSettingsFile holds one QSettings for its life, turns stored
 * values back into byte strings whatever type the INI reader gave them, and stores a string as
 * text only if it converts back to the same bytes. It keeps the first name written, so that Flush
 * can name it when writing fails.
 */
#include "Settings.h"

#include "CodePages.h"
#include "MessageBox.h"

#include "AnsiText.h"
#include "SysUtils.h"

#include <QApplication>
#include <QFile>
#include <QString>

std::unique_ptr<QSettings> OpenSettings() {
    // A non-empty variable overrides the per-user location.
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
    // The result of FromSettings is made current even when it reports a problem; the problem is
    // then only shown as a warning.
    CodePages::SetCurrent(CodePages::FromSettings(ansi, oem, &problem));
    if (!problem.empty())
        MessageBox::Show(nullptr, QMessageBox::Warning, QApplication::applicationName(),
                         QString::fromStdString(problem), QMessageBox::Ok);
}

namespace {

// QSettings reads a "/" in a key as a group, so section/name finds name under [section].
QString Key(std::string_view section, std::string_view name) {
    return QString::fromUtf8(section.data(), static_cast<qsizetype>(section.size())) + u'/' +
           QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

// The text after "name=" in the section, as the file holds it: the INI reader splits a value
// with a bare comma into a list, which would lose the blanks around the commas.
std::optional<std::string> RawValue(const QString& fileName, std::string_view section,
                                    std::string_view name) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray header = "[" + QByteArray(section.data(), section.size()) + "]";
    bool inSection = false;
    std::optional<std::string> value;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        // Any line starting with "[" ends the current section; only an exact match of the header
        // starts the wanted one.
        if (line.startsWith('[')) {
            inSection = line == header;
        } else if (inSection) {
            // Lines without "=" or starting with it are skipped.
            const qsizetype equals = line.indexOf('=');
            if (equals > 0 && line.left(equals).trimmed() == QByteArray(name.data(), name.size()))
                value = line.mid(equals + 1).trimmed().toStdString(); // the last one counts
        }
    }
    return value;
}

} // namespace

// The file is opened here, so Readable can tell at once whether it could be read.
TSettingsFile::TSettingsFile() : settings_(OpenSettings()) {}

std::optional<std::string> TSettingsFile::ReadString(std::string_view section,
                                                     std::string_view name) {
    const QVariant value = settings_->value(Key(section, name));
    if (!value.isValid())
        return std::nullopt;
    // The type that QSettings gave the value decides how it turns back into bytes.
    switch (value.typeId()) {
    case QMetaType::QString:
        return QStringToPath(value.toString());
    case QMetaType::QByteArray:
        return value.toByteArray().toStdString();
    case QMetaType::Int: // a number this run has written itself
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return value.toString().toStdString();
    case QMetaType::QStringList:
        // Where the file cannot be read again, the list items are joined with ", ", which may not
        // match the blanks in the file.
        if (std::optional<std::string> raw = RawValue(settings_->fileName(), section, name))
            return raw;
        return QStringToPath(value.toStringList().join(QStringLiteral(", ")));
    default:
        throw ESettingsError(Format("Invalid data type for '%s'", std::string(name).c_str()));
    }
}

void TSettingsFile::WriteString(std::string_view section, std::string_view name,
                                std::string_view value) {
    // Only the first name is kept; later writes leave it unchanged.
    if (firstWritten_.empty())
        firstWritten_ = name;
    const QString shown = PathToQString(value);
    // Text that survives the round trip is stored readably; anything else is stored as a byte
    // array.
    if (QStringToPath(shown) == value)
        settings_->setValue(Key(section, name), shown);
    else // bytes that are no text in the file-name codec are kept as they are
        settings_->setValue(Key(section, name),
                            QByteArray(value.data(), static_cast<qsizetype>(value.size())));
}

void TSettingsFile::WriteInteger(std::string_view section, std::string_view name, int value) {
    if (firstWritten_.empty())
        firstWritten_ = name;
    settings_->setValue(Key(section, name), value);
}

bool TSettingsFile::Readable() const {
    // Only an access error counts; a format error still reports the file as readable.
    return settings_->status() != QSettings::AccessError;
}

void TSettingsFile::Flush() {
    const auto failed = [this] {
        return ESettingsError(Format("Failed to set data for '%s'", firstWritten_.c_str()));
    };
    // A file that is not writable fails before sync tries it; sync's own failure shows only in the
    // status afterwards.
    if (!settings_->isWritable())
        throw failed();
    settings_->sync();
    if (settings_->status() == QSettings::AccessError)
        throw failed();
}
