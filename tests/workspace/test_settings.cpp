// The program's settings file: the code pages it names.
#include "Application.h"
#include "CodePages.h"
#include "MessageBox.h"
#include "QtSupport.h"
#include "Settings.h"

#include <QTemporaryDir>
#include <QtTest>

// Checks how LoadCodePageSetting turns the ANSI and OEM entries of an INI settings file into the
// current CodePages, and when it reports an entry it cannot use. Each data row writes its values
// to a temporary INI file and points the settings-file environment variable at it. It answers the
// next message box in advance, loads the setting, and compares the current code pages and any
// shown box with the expected ones. An unusable entry falls back to the default for that field
// alone, while the other field keeps its own value.
class TestSettings : public QObject {
    Q_OBJECT
private slots:
    void codePagesFromTheSettingsFile_data();
    void codePagesFromTheSettingsFile();
    // Restores the default CodePages after every row, so one row's loaded pages never become the
    // starting state of the next.
    void cleanup() { CodePages::SetCurrent(CodePages()); }
};

void TestSettings::codePagesFromTheSettingsFile_data() {
    QTest::addColumn<QString>("ansi");
    QTest::addColumn<QString>("oem");
    QTest::addColumn<QString>("expectedAnsi");
    QTest::addColumn<QString>("expectedOem");
    QTest::addColumn<bool>("reported");
    // The expected names come from CodePages itself rather than from literal strings, so the rows
    // follow whatever names the class produces for its defaults and for 1252 and 850.
    const QString w1251 = QString::fromStdString(CodePages().AnsiName());
    const QString cp866 = QString::fromStdString(CodePages().OemName());
    const CodePages western("1252", "850");
    const QString w1252 = QString::fromStdString(western.AnsiName());
    const QString cp850 = QString::fromStdString(western.OemName());
    QTest::newRow("no setting: the defaults") << ""
                                              << "" << w1251 << cp866 << false;
    QTest::newRow("numbers") << "1252"
                             << "850" << w1252 << cp850 << false;
    QTest::newRow("ICU names") << "windows-1252"
                               << "ibm-850" << w1252 << cp850 << false;
    QTest::newRow("bad ANSI value") << "utf-8"
                                    << "850" << w1251 << cp850 << true;
    QTest::newRow("both bad") << "nonsense"
                              << "65001" << w1251 << cp866 << true;
}

void TestSettings::codePagesFromTheSettingsFile() {
    QFETCH(QString, ansi);
    QFETCH(QString, oem);
    QTemporaryDir dir;
    const QString file = dir.filePath("Quorvane.ini");
    {
        QSettings settings(file, QSettings::IniFormat);
        if (!ansi.isEmpty())
            settings.setValue("CodePages/Ansi", ansi);
        if (!oem.isEmpty())
            settings.setValue("CodePages/Oem", oem);
    }
    // The previous value is kept and put back after the load, so later tests see the environment
    // as it was.
    const QByteArray before = qgetenv("QUORV_SETTINGS_FILE");
    qputenv("QUORV_SETTINGS_FILE", file.toUtf8());
    // Answering Ok in advance keeps a warning box from blocking the test; takeAnswered then
    // returns each box that was shown.
    MessageBox::setNextAnswer(QMessageBox::Ok);
    LoadCodePageSetting();
    const QList<MessageBox::Shown> shown = MessageBox::takeAnswered();
    MessageBox::setNextAnswer(QMessageBox::NoButton); // an unused answer must not linger
    qputenv("QUORV_SETTINGS_FILE", before);

    QFETCH(QString, expectedAnsi);
    QFETCH(QString, expectedOem);
    QFETCH(bool, reported);
    QCOMPARE(QString::fromStdString(CodePages::Current().AnsiName()), expectedAnsi);
    QCOMPARE(QString::fromStdString(CodePages::Current().OemName()), expectedOem);
    QCOMPARE(shown.size(), reported ? 1 : 0);
    if (reported) {
        QCOMPARE(shown[0].caption, QString("Quorvane"));
        // The box must name the rejected value. For the "bad ANSI value" row it must name "utf-8",
        // and for "both bad" it must name "nonsense"; oem is checked only when the ANSI value was
        // empty or "1252".
        QVERIFY(shown[0].text.contains(ansi.isEmpty() || ansi == "1252" ? oem : ansi));
    }
}

QUORV_TEST_MAIN(TestSettings)
#include "test_settings.moc"
