// Text at the widget boundary: ANSI bytes through QString, memos, tree nodes and paths, and
// the choosers' filters, keeping every byte.

#include "AnsiText.h"
#include "Application.h"
#include "CodePages.h"
#include "Desktop.h"
#include "QtSupport.h"

#include <QPlainTextEdit>
#include <QTreeWidgetItem>

#include <string>

// Checks that text crosses between byte strings and Qt widgets without losing bytes, and that the
// choosers and the URL opener can be answered or captured ahead of time, each recording what it
// was asked.
class TestWidgetText : public QObject {
    Q_OBJECT

private:
    // Yields bytes 1 to 255 without CR and LF, 253 in all; a memo turns either of those two bytes
    // into CR LF, so they would not compare equal.
    static std::string AllBytes() {
        std::string bytes;
        for (int b = 1; b < 256; ++b)
            if (b != '\r' && b != '\n')
                bytes += static_cast<char>(b);
        return bytes;
    }

private slots:
    // A default CodePages is put back after every slot, so the pages one test sets never reach the
    // next.
    void cleanup() { CodePages::SetCurrent(CodePages()); }

    // Each row names only the ANSI page; the OEM page paired with it is 866 in every row.
    void everyByteComesBack_data() {
        QTest::addColumn<QString>("ansi");
        QTest::newRow("1251") << "1251";
        QTest::newRow("1252") << "1252";
        QTest::newRow("1253: D2 and FF undefined") << "1253";
    }
    // The same bytes go through three paths: plain conversion, a memo, and a tree node. The node
    // keeps the raw bytes under a user role, so NodeText returns them unchanged.
    void everyByteComesBack() {
        QFETCH(QString, ansi);
        CodePages::SetCurrent(CodePages(ansi.toStdString(), "866"));
        const std::string bytes = AllBytes();
        // Under 1253, each undefined byte becomes 0xE000 plus the byte and maps back, so the round
        // trip holds there as well.
        QCOMPARE(QStringToAnsi(AnsiToQString(bytes)), bytes);

        QPlainTextEdit memo;
        // The tail adds an empty line, a no-break space byte and a final break. MemoText writes
        // each separator as CR LF, so the pairs come back as given.
        const std::string text = bytes + "\r\n\r\nlast\xa0item\r\n";
        SetMemoText(memo, text);
        QCOMPARE(MemoText(memo), text);

        QTreeWidgetItem node;
        SetNodeText(node, bytes);
        QCOMPARE(NodeText(node), bytes);
    }

    // What the README promises of text pasted from a UTF-8 desktop: a character the code page
    // lacks becomes a similar one, or "?" where there is none.
    void charactersOutsideTheCodePageBecomeSimilarOnes() {
        CodePages::SetCurrent(CodePages("1251", "866"));
        // The accented letters come back as their plain base letters.
        QCOMPARE(QStringToAnsi(QStringLiteral("na\u00efve caf\u00e9")), std::string("naive cafe"));
        // Characters with no similar one give one "?" each, so the two characters become two
        // bytes.
        QCOMPARE(QStringToAnsi(QStringLiteral("\u4e2d\u6587")), std::string("??"));
    }

    void undefinedBytesShowAsPrivateCharacters() {
        CodePages::SetCurrent(CodePages("1253", "737"));
        // Undefined byte 0xD2 shows as 0xE000 + 0xD2 = 0xE0D2, and converting that character gives
        // the byte back.
        QCOMPARE(AnsiToQString("\xd2").at(0).unicode(), char16_t(0xE0D2));
        QCOMPARE(QStringToAnsi(QString(QChar(0xE0D2))), std::string("\xd2"));
        // A private character of a defined byte is a character like any other the code
        // page lacks.
        QCOMPARE(QStringToAnsi(QString(QChar(0xE041))), std::string("?"));
    }

    // MemoLines turns CR, or CR followed by LF, into one LF, and the document breaks lines at LF.
    // MemoText then writes each break as CR LF.
    void memoLineBreaksBecomeCrLf_data() {
        QTest::addColumn<QByteArray>("in");
        QTest::addColumn<QByteArray>("out");
        QTest::newRow("CR LF") << QByteArray("a\r\nb") << QByteArray("a\r\nb");
        QTest::newRow("lone LF") << QByteArray("a\nb") << QByteArray("a\r\nb");
        QTest::newRow("lone CR") << QByteArray("a\rb") << QByteArray("a\r\nb");
        // Only CR followed by LF counts as a pair. LF then CR is one LF break followed by one CR
        // break, giving two CR LF pairs.
        QTest::newRow("LF CR is two") << QByteArray("a\n\rb") << QByteArray("a\r\n\r\nb");
        QTest::newRow("final break kept") << QByteArray("a\r\n") << QByteArray("a\r\n");
        QTest::newRow("no-break space kept") << QByteArray("a\xa0 b") << QByteArray("a\xa0 b");
        QTest::newRow("empty") << QByteArray() << QByteArray();
    }
    void memoLineBreaksBecomeCrLf() {
        QFETCH(QByteArray, in);
        QFETCH(QByteArray, out);
        QPlainTextEdit memo;
        SetMemoText(memo, in.toStdString());
        QCOMPARE(QByteArray::fromStdString(MemoText(memo)), out);
    }

    void pathsAreTheFileSystemsBytes() {
        // Valid two-byte UTF-8 sequences convert like ordinary UTF-8 text.
        const std::string path = "/tmp/\xd0\xa1\xd0\xbf\xd0\xb8\xd1\x81\xd0\xba\xd0\xb8/a.lst";
        QCOMPARE(PathToQString(path), QString::fromUtf8(path.c_str()));
        QCOMPARE(QStringToPath(PathToQString(path)), path);
        // Any bytes Linux allows: invalid, cut short, overlong, an encoded surrogate.
        for (const std::string& bytes :
             {std::string("/tmp/\xff\xfe.lst"), std::string("a\xd0"), std::string("\xc0\xaf"),
              std::string("\xed\xa0\x80"), std::string("\xf0\x9f\x98\x80 ok")})
            QCOMPARE(QStringToPath(PathToQString(bytes)), bytes);
        // A valid four-byte sequence becomes a real surrogate pair, not four escapes.
        // QStringToPath skips the escape check for a low surrogate that follows a high one.
        QCOMPARE(PathToQString("\xf0\x9f\x98\x80"), QString::fromUtf8("\xf0\x9f\x98\x80"));
    }

    // Each "description|patterns" entry keeps the text before its parentheses and puts the
    // patterns in them, with ";" turned to spaces. Entries are joined by ";;", and a bare
    // description such as "Everything" gains "(*)".
    void filtersInQtsForm_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("qt");
        QTest::newRow("list files") << "List files (*.lst, *.txt)|*.lst;*.txt"
                                    << "List files (*.lst *.txt)";
        QTest::newRow("HTML") << "HTML files (*.htm, *.html)|*.htm*"
                              << "HTML files (*.htm*)";
        QTest::newRow("projects") << "Quorvane Projects (*.qvp)|*.qvp"
                                  << "Quorvane Projects (*.qvp)";
        QTest::newRow("no patterns in the description") << "Everything|*"
                                                        << "Everything (*)";
        QTest::newRow("two entries") << "A (*.a)|*.a|B|*.b;*.c"
                                     << "A (*.a);;B (*.b *.c)";
    }
    void filtersInQtsForm() {
        QFETCH(QString, filter);
        QFETCH(QString, qt);
        QCOMPARE(QtFileFilter(filter.toStdString()), qt);
    }

    // The extension is added only when the last path part has no dot; the dot in the folder "a.b"
    // does not count.
    void defaultExtensionOnlyForANameWithout_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("result");
        QTest::newRow("none") << "/a/list"
                              << "/a/list.lst";
        QTest::newRow("has one") << "/a/list.txt"
                                 << "/a/list.txt";
        QTest::newRow("dot in a folder only") << "/a.b/list"
                                              << "/a.b/list.lst";
        QTest::newRow("relative") << "list"
                                  << "list.lst";
    }
    void defaultExtensionOnlyForANameWithout() {
        QFETCH(QString, path);
        QFETCH(QString, result);
        QCOMPARE(QString::fromStdString(WithDefaultExtension(path.toStdString(), "lst")), result);
        // An empty default extension leaves every path unchanged.
        QCOMPARE(WithDefaultExtension(path.toStdString(), ""), path.toStdString());
    }

    // Each queued answer or cancel serves the next chooser call. Save adds the default extension,
    // so "/x/page" becomes "/x/page.htm", and a cancel gives an empty optional.
    void choosersAnswerInAdvance() {
        FileDialog::setNextFileName("/x/page");
        QCOMPARE(FileDialog::Save(nullptr, "HTML files (*.htm, *.html)|*.htm*", "", "htm"),
                 std::optional<std::string>("/x/page.htm"));
        FileDialog::setNextCancel();
        QCOMPARE(FileDialog::Open(nullptr, "List files (*.lst, *.txt)|*.lst;*.txt", "a.lst"),
                 std::optional<std::string>());
        FileDialog::setNextFileName("/home");
        QCOMPARE(FileDialog::Folder(nullptr, "/tmp"), std::optional<std::string>("/home"));
        const QList<FileDialog::Request> asked = FileDialog::takeRequests();
        QCOMPARE(asked.size(), 3);
        QCOMPARE(asked[1].kind, FileDialog::Kind::Open);
        QCOMPARE(asked[1].fileName, std::string("a.lst"));
        // The request stores the filter already in Qt's form, not as it was passed.
        QCOMPARE(asked[1].filter, QStringLiteral("List files (*.lst *.txt)"));
        QCOMPARE(asked[2].kind, FileDialog::Kind::Folder);
        QCOMPARE(asked[2].fileName, std::string("/tmp"));
        // takeRequests empties the list it returns, so a second call finds nothing.
        QVERIFY(FileDialog::takeRequests().isEmpty());

        TSaveDialog save;
        save.DefaultExt = "lst";
        FileDialog::setNextFileName("/x/list");
        QVERIFY(save.Execute(nullptr));
        QCOMPARE(save.FileName, std::string("/x/list.lst"));
        FileDialog::setNextCancel();
        // A cancelled Execute returns false and leaves FileName as the last accepted name.
        QVERIFY(!save.Execute(nullptr));
        QCOMPARE(save.FileName, std::string("/x/list.lst"));
        // Drains the two requests from the save dialog, leaving none queued.
        FileDialog::takeRequests();
    }

    void openerRecordsInsteadOfOpening() {
        // Only the next Open is captured, and takeCaptured empties the list it returns.
        DesktopOpener::captureNextOpen();
        DesktopOpener::Open(QUrl("mailto:someone@example.com"));
        QCOMPARE(DesktopOpener::takeCaptured(), QList<QUrl>{QUrl("mailto:someone@example.com")});
        QVERIFY(DesktopOpener::takeCaptured().isEmpty());
    }
};

QUORV_TEST_MAIN(TestWidgetText)
#include "test_widgettext.moc"
