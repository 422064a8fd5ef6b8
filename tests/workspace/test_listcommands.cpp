// The clipboard, the cards' "Edit...", "Open..." and "Save..." links, the HTML export and
// the creation dialogs' results, driven through the real window, the real clipboard and
// the real dialogs; only the file chooser is answered in advance.

#include "AnsiText.h"
#include "Application.h"
#include "Controls.h"
#include "Desktop.h"
#include "Forms.h"
#include "ListEdit1.h"
#include "MainForm.h"
#include "MessageBox.h"
#include "QtSupport.h"
#include "SimpleFileListU1.h"
#include "SimpleNumberListU1.h"
#include "TestSupport.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace {

using Lines = std::vector<std::string>;
using testsupport::readFile;
using testsupport::TempDir;
using testsupport::WhenModal;
using testsupport::writeFile;

// Every test reads and writes the one application clipboard through this, so what a test leaves
// there can reach the next; init clears it first.
QClipboard& Clipboard() {
    return *QGuiApplication::clipboard();
}

// Takes the clipboard over as soon as the program writes to it, as another program that
// holds the clipboard would.
class ClipboardThief : public QObject {
public:
    ClipboardThief() {
        // The thief itself is the connection's context, so the handler is disconnected once the
        // thief is destroyed at the end of the test that made it.
        connect(&Clipboard(), &QClipboard::dataChanged, this, [this] {
            // The setText below emits dataChanged again; done_ makes the handler ignore that
            // second signal and any later one, so it overwrites only once and cannot loop.
            if (done_)
                return;
            done_ = true;
            Clipboard().setText(QStringLiteral("someone else's"));
        });
    }

private:
    // False until the first clipboard change after construction is seen.
    bool done_ = false;
};

} // namespace

// init builds a fresh main form for each test and cleanup destroys it, so no list contents,
// clipboard text or file-chooser answer set by one test reaches the next.
class TestListCommands : public QObject {
    Q_OBJECT

private:
    // Owned here so cleanup can destroy the main window together with its cards before the next
    // test.
    std::unique_ptr<TForm1> form;
    // An error box that no test asked for fails the test instead of waiting for a person.
    std::unique_ptr<testsupport::ModalDriver> unexpectedBox;

    // Card n is the one whose default name is "List #n" and whose default file name is
    // "List<n>.lst", as the tests below expect.
    TVisList& List(int n) { return *form->Lists[n]; }

    // Writes the items straight into the model without refreshing the card's label, so the label
    // still reads "List #n" until a command refreshes it; some tests use that to tell whether a
    // command ran to its end.
    void SetItems(int n, const Lines& lines) {
        TStringList& items = List(n).Items;
        items.Clear();
        for (const std::string& line : lines)
            items.Add(line);
    }

    // Copies the items into a vector so QCOMPARE can show both sides of a mismatch.
    Lines ItemsOf(int n) {
        Lines lines;
        for (int i = 0; i < List(n).Items.Count(); ++i)
            lines.push_back(List(n).Items[i]);
        return lines;
    }

    // The enabled state of the "Save project" action serves as the project's modified flag.
    bool Modified() { return form->SaveProject1->isEnabled(); }
    // Tests compare this with endsWith, so anything in front of the message is not checked.
    QString Status() { return form->StatusBar1->PanelText(2); }

    // Runs a leaf of the operations tree as a user does: select it, press "Start".
    void RunFromTree(const QString& path) {
        // QVERIFY2 returns only from this helper, not from the calling test, so a missing node
        // fails the test and the caller then clicks "Start" on whatever node is current.
        QTreeWidgetItem* node = testsupport::NodeAt(form->TreeView1, path.toStdString());
        QVERIFY2(node, qPrintable(path));
        form->TreeView1->setCurrentItem(node);
        QTest::mouseClick(form->Button3, Qt::LeftButton);
    }

    // A click on one of a card's links: 1 "Edit...", 2 "Open...", 3 "Save...".
    void ClickLink(int n, int link) {
        // Labels[0] is the caption that shows the name and item count; the card may be scrolled
        // out of the scroll box, so it is brought into view before the click reaches the label.
        QLabel* label = List(n).Labels[link];
        form->ScrollBox1->ensureWidgetVisible(List(n).Panel);
        QTest::mouseClick(label, Qt::LeftButton, {}, label->rect().center());
    }

    // The error boxes shown since the last call.
    QStringList Errors() {
        // takeAnswered drains the record, so each call reports only the boxes shown since the
        // previous call or since init.
        QStringList texts;
        for (const MessageBox::Shown& shown : MessageBox::takeAnswered())
            texts << shown.text;
        return texts;
    }

private slots:
    void init() {
        // Drops the boxes and file-chooser requests left by an earlier test, so Errors() and
        // takeRequests() start empty.
        MessageBox::takeAnswered();
        FileDialog::takeRequests();
        // Installed before the form exists, so a box raised while the form is built is caught too;
        // rejecting it lets the test go on, and cleanup then fails the test.
        unexpectedBox = WhenModal<QMessageBox>([](QMessageBox& box) {
            qWarning() << "unexpected:" << box.text();
            box.reject();
        });
        form.reset(CreateForms(800));
        form->show();
        // Mouse clicks are only delivered once the window is on screen.
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        // Leaves no text from the desktop or an earlier test for a paste to pick up.
        Clipboard().clear();
    }
    void cleanup() {
        // Fails the test if the driver met an error box that no test asked for.
        QVERIFY(!unexpectedBox->Ran());
        form.reset();
        // Drops any file-chooser answer that was set but never used, so it cannot answer the next
        // test's chooser.
        FileDialog::takeRequests();
    }

    // --- The clipboard ---

    void clipboardActions_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<Lines>("items");
        // A null QString means the test puts a 2x2 image on the clipboard with no text at all,
        // which is different from an empty text.
        QTest::addColumn<QString>("before"); // the clipboard's text; null: a picture only
        QTest::addColumn<Lines>("after");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<bool>("modified");
        // Tree paths use backslashes between levels.
        const QString cut = "Editing\\Clipboard\\Cut", copy = "Editing\\Clipboard\\Copy",
                      paste = "Editing\\Clipboard\\Paste",
                      copyLine = "Editing\\Clipboard\\Copy as line",
                      pasteLine = "Editing\\Clipboard\\Paste as line";
        const Lines some{"a", "", "b c"};
        // Cut and Copy end every item with CR LF, the last one too, so {"a", "", "b c"} becomes
        // "a\r\n\r\nb c\r\n".
        QTest::newRow("cut: lines form, then cleared")
            << cut << some << "x" << Lines{} << "a\r\n\r\nb c\r\n"
            << true;
        QTest::newRow("copy: lines form, list kept")
            << copy << some << "x" << some << "a\r\n\r\nb c\r\n"
            << false;
        // No items give an empty text, while one empty item gives "\r\n".
        QTest::newRow("copy of no items: an empty text")
            << copy << Lines{} << "x" << Lines{} << "" << false;
        // CR LF, a lone LF and a lone CR each end an item, and the final break starts no fifth
        // item; pasting leaves the clipboard text as it was.
        QTest::newRow("paste: CR LF, CR and LF break")
            << paste << some << "x\r\ny\nz\rw\r\n"
            << Lines{"x", "y", "z", "w"} << "x\r\ny\nz\rw\r\n"
            << true;
        QTest::newRow("paste of an empty text empties")
            << paste << some << "" << Lines{} << "" << true;
        // A paste with no text on the clipboard still runs and replaces the items with none.
        QTest::newRow("paste of a picture empties")
            << paste << some << QString() << Lines{} << "" << true;
        // The length 9 keeps the NUL inside the QString; items stop at the NUL, so "c" and "d"
        // after it are dropped, but the clipboard itself keeps all 9 characters.
        QTest::newRow("paste ends at a NUL")
            << paste << some << QString::fromUtf8("a\r\nb\0c\r\nd", 9) << Lines{"a", "b"}
            << QString::fromUtf8("a\r\nb\0c\r\nd", 9) << true;
        // The items hold the text converted to the ANSI code page's bytes, not UTF-8.
        QTest::newRow("paste: Cyrillic to the ANSI code page")
            << paste << Lines{} << "Привет" << Lines{"\xcf\xf0\xe8\xe2\xe5\xf2"} << "Привет"
            << true;
        // Items are joined by commas; an item with a blank or a quote is put in quotes, and a
        // quote inside is doubled, so d"e becomes "d""e".
        QTest::newRow("copy as line: commas, quotes")
            << copyLine << Lines{"a", "b c", "d\"e"} << "x" << Lines{"a", "b c", "d\"e"}
            << "a,\"b c\",\"d\"\"e\"" << false;
        // One empty item gives "" in quotes, so it stays apart from an empty list, which gives an
        // empty text.
        QTest::newRow("copy as line of one empty item")
            << copyLine << Lines{""} << "x" << Lines{""} << "\"\"" << false;
        // Blanks separate unquoted items as commas do, two commas in a row give an empty item, and
        // a quoted item keeps its blank.
        QTest::newRow("paste as line: blanks and commas separate")
            << pasteLine << some << "a b,c,,\"d e\"" << Lines{"a", "b", "c", "", "d e"}
            << "a b,c,,\"d e\"" << true;
        QTest::newRow("paste as line of a picture empties")
            << pasteLine << some << QString() << Lines{} << "" << true;
    }
    void clipboardActions() {
        QFETCH(QString, path);
        QFETCH(Lines, items);
        QFETCH(QString, before);
        QFETCH(Lines, after);
        QFETCH(QString, clipboard);
        QFETCH(bool, modified);
        // List 3 is made current so the tree commands act on it; Name and Comment are set so the
        // test can check that the command leaves them.
        form->SelectList(3);
        SetItems(3, items);
        List(3).Name = "Keep";
        List(3).Comment = "comment";
        if (before.isNull()) {
            // setMimeData takes ownership of the QMimeData object, so it is not deleted here.
            auto* picture = new QMimeData;
            picture->setImageData(QImage(2, 2, QImage::Format_RGB32));
            Clipboard().setMimeData(picture);
        } else {
            Clipboard().setText(before);
        }
        RunFromTree(path);
        QVERIFY(Errors().isEmpty());
        QCOMPARE(ItemsOf(3), after);
        QCOMPARE(Clipboard().text(), clipboard);
        QCOMPARE(Modified(), modified);
        // The status names the operation by the same tree path that ran it.
        QVERIFY(Status().endsWith("Operation {" + path + "} successfully finished!"));
        // The label shows "Keep - N items" only if the command refreshed the card after changing
        // it.
        QCOMPARE(List(3).Labels[0]->text(),
                 QStringLiteral("Keep - %1 items").arg(after.size())); // refreshed
        QCOMPARE(List(3).Name, std::string("Keep"));
        // The card's default file name is kept, whatever the command did to the items.
        QCOMPARE(List(3).FileName, std::string("List3.lst"));
        QCOMPARE(List(3).Comment, std::string("comment"));
    }

    void editMenuReachesTheClipboard() {
        // No card is selected first, so Cut acts on list 1, the current list of a fresh form.
        SetItems(1, {"a", "b"});
        form->Cut1->trigger();
        QCOMPARE(ItemsOf(1), Lines{});
        QVERIFY(Status().endsWith("Operation {Editing\\Clipboard\\Cut} successfully finished!"));
        // Paste and Copy then act on list 2; Copy writes the items just pasted back in the same CR
        // LF form.
        form->SelectList(2);
        form->Paste1->trigger();
        QCOMPARE(ItemsOf(2), (Lines{"a", "b"}));
        form->Copy1->trigger();
        QCOMPARE(Clipboard().text(), QStringLiteral("a\r\nb\r\n"));
    }

    void copyThenPasteKeepsEveryByte() {
        // No-break space, a byte the code page leaves undefined, empty items, blanks.
        const Lines items{"\xa0x", "", "\x98", "  ", "\xff\x80", ""};
        SetItems(1, items);
        RunFromTree("Editing\\Clipboard\\Copy");
        form->SelectList(2);
        RunFromTree("Editing\\Clipboard\\Paste");
        // The bytes pass through the clipboard's Unicode text and come back unchanged, empty items
        // and blank-only items included.
        QCOMPARE(ItemsOf(2), items);
    }

    void copyAsLineThenPasteAsLineKeepsTheItems_data() {
        QTest::addColumn<Lines>("items");
        QTest::newRow("blanks, commas, quotes")
            << Lines{" a", "b,c", "\"", "d\"\"e", "", "\xa0", "x y "};
        // Items holding line breaks must come back as single items when copied as one line.
        QTest::newRow("line breaks inside") << Lines{"a\r\nb", "c\rd", "\n"};
        QTest::newRow("one empty item") << Lines{""};
        // An empty last item must not be lost as a trailing comma.
        QTest::newRow("empty last item") << Lines{"a", ""};
        QTest::newRow("no items") << Lines{};
    }
    void copyAsLineThenPasteAsLineKeepsTheItems() {
        QFETCH(Lines, items);
        SetItems(1, items);
        RunFromTree("Editing\\Clipboard\\Copy as line");
        form->SelectList(2);
        // List 2 is given an item first, so a paste that gives no items must still replace it.
        SetItems(2, {"old"});
        RunFromTree("Editing\\Clipboard\\Paste as line");
        QCOMPARE(ItemsOf(2), items);
    }

    void lineBreakInsideAnItemComesBackAsItsLines() {
        SetItems(1, {"a\r\nb", "c"});
        RunFromTree("Editing\\Clipboard\\Copy");
        RunFromTree("Editing\\Clipboard\\Paste");
        // Plain Copy writes the item's text as it is, so its inner CR LF splits it into two items
        // when pasted, unlike "Copy as line".
        QCOMPARE(ItemsOf(1), (Lines{"a", "b", "c"}));
    }

    void writeThatDoesNotTakeKeepsTheList_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("cut") << "Editing\\Clipboard\\Cut";
        QTest::newRow("copy") << "Editing\\Clipboard\\Copy";
        QTest::newRow("copy as line") << "Editing\\Clipboard\\Copy as line";
    }
    void writeThatDoesNotTakeKeepsTheList() {
        QFETCH(QString, path);
        SetItems(1, {"a", "b"});
        // Kept so the test can show that a failed write leaves the status as it was.
        const QString status = Status();
        // Destroyed at the end of this test, which ends its hold on the clipboard.
        ClipboardThief thief;
        // The expected error box is answered with OK.
        MessageBox::setNextAnswer(QMessageBox::Ok);
        RunFromTree(path);
        // The program notices that the clipboard no longer holds what it wrote and reports that.
        QCOMPARE(Errors(), QStringList{"Cannot open clipboard."});
        // Cut must not clear the items when the clipboard did not take them.
        QCOMPARE(ItemsOf(1), (Lines{"a", "b"}));
        QCOMPARE(Status(), status);
        QVERIFY(!Modified());
        QCOMPARE(List(1).Labels[0]->text(), QStringLiteral("List #1")); // not refreshed
    }

    // --- "Edit..." ---

    void editShowsTheListAndOkWithoutChangesKeepsEveryByte() {
        form->SelectList(2);
        // The items include an empty first-position item, bytes outside ASCII, a blank-only item
        // and an empty last item.
        SetItems(4, {"a", "",
                     "\xa0"
                     "b\x98",
                     "  ", ""});
        for (int i = 0; i < List(4).Items.Count(); ++i)
            List(4).Items.PutObject(i, 7);
        List(4).Name = "N\xa0\x98 <x>";
        // The name holds bytes that are not valid UTF-8, so it checks that OK without changes
        // writes back the original bytes rather than a converted form.
        List(4).FileName = "/tmp/\xff\xfe-not-utf8.lst"; // bytes the codec cannot show
        List(4).Comment = "one\r\ntwo\xa0";
        QString comment, name;
        std::string memo;
        // The driver answers the dialog once it is shown modally: it records what the boxes show
        // and presses OK without changing anything.
        auto dialog = WhenModal<TListEditForm>([&](TListEditForm& f) {
            name = f.Edit1->text();
            memo = MemoText(*f.Memo1);
            comment = f.Memo2->document()->toRawText();
            f.Button1->click();
        });
        // The card's "Edit..." link opens the dialog for list 4, although list 2 is current.
        ClickLink(4, 1);
        QVERIFY(dialog->Ran());
        QCOMPARE(name, AnsiToQString("N\xa0\x98 <x>"));
        // MemoText returns the items' bytes, each followed by CR LF, the last one included.
        QCOMPARE(memo, std::string("a\r\n\r\n\xa0"
                                   "b\x98\r\n  \r\n\r\n"));
        // toRawText shows each paragraph break as U+2029, so the comment's CR LF became one break
        // and its last byte a no-break space.
        QCOMPARE(comment, QStringLiteral("one\u2029two\u00a0"));
        QCOMPARE(ItemsOf(4), (Lines{"a", "",
                                    "\xa0"
                                    "b\x98",
                                    "  ", ""}));
        // OK rebuilds the items from the box's text, so the objects set above are all reset to 0.
        for (int i = 0; i < List(4).Items.Count(); ++i)
            QCOMPARE(List(4).Items.Objects(i), intptr_t(0));
        QCOMPARE(List(4).Name, std::string("N\xa0\x98 <x>"));
        QCOMPARE(List(4).FileName, std::string("/tmp/\xff\xfe-not-utf8.lst"));
        QCOMPARE(List(4).Comment, std::string("one\r\ntwo\xa0"));
        QCOMPARE(List(4).Labels[0]->text(), AnsiToQString("N\xa0\x98 <x> - 5 items"));
        // Even unchanged, OK marks the project modified and refreshes the label.
        QVERIFY(Modified());
        // The link edits its own card without making it current.
        QCOMPARE(form->CurrentList, 2);
    }

    void editTakesWhatTheBoxesHold_data() {
        QTest::addColumn<QString>("memo");
        QTest::addColumn<Lines>("items");
        // One final break starts no item, but two final breaks end in one empty item; a lone break
        // is one empty item.
        QTest::newRow("final break starts no item") << "a\nb\n" << Lines{"a", "b"};
        QTest::newRow("no final break") << "a\nb" << Lines{"a", "b"};
        QTest::newRow("two final breaks: an empty item") << "a\n\n" << Lines{"a", ""};
        QTest::newRow("one break: one empty item") << "\n" << Lines{""};
        QTest::newRow("empty: no items") << "" << Lines{};
        QTest::newRow("no-break space kept") << "\u00a0a"
                                             << Lines{"\xa0"
                                                      "a"};
    }
    void editTakesWhatTheBoxesHold() {
        QFETCH(QString, memo);
        QFETCH(Lines, items);
        SetItems(5, {"old"});
        auto dialog = WhenModal<TListEditForm>([&](TListEditForm& f) {
            // The name is typed in Cyrillic and the file name is typed as a Cyrillic path.
            f.Edit1->setText(QStringLiteral("Новое имя"));
            f.Edit2->setText(QStringLiteral("/tmp/новый.lst"));
            f.Memo1->setPlainText(memo);
            f.Memo2->clear();
            // The comment is typed key by key, with Return between the two lines.
            QTest::keyClicks(f.Memo2, QStringLiteral("line 1"));
            QTest::keyClick(f.Memo2, Qt::Key_Return);
            QTest::keyClicks(f.Memo2, QStringLiteral("line 2"));
            f.Button1->click();
        });
        ClickLink(5, 1);
        QVERIFY(dialog->Ran());
        QCOMPARE(ItemsOf(5), items);
        // The name is stored in the ANSI code page's bytes.
        QCOMPARE(List(5).Name, std::string("\xcd\xee\xe2\xee\xe5 \xe8\xec\xff"));
        // The file name, unlike the name, is stored as UTF-8 bytes.
        QCOMPARE(List(5).FileName, std::string("/tmp/новый.lst")); // UTF-8 path bytes
        // The typed break is stored as CR LF, with none after the last line.
        QCOMPARE(List(5).Comment, std::string("line 1\r\nline 2"));
        QVERIFY(Modified());
    }

    void editCancelChangesNothing() {
        SetItems(6, {"a"});
        QString cleared = "not cleared";
        auto dialog = WhenModal<TListEditForm>([&](TListEditForm& f) {
            f.Edit1->setText("changed");
            // Clear empties the item box while the dialog is still open.
            f.Button3->click(); // "Clear"
            cleared = f.Memo1->document()->toRawText();
            // Cancel must drop both the name change and the cleared items.
            f.Button2->click();
        });
        ClickLink(6, 1);
        QVERIFY(dialog->Ran());
        QCOMPARE(cleared, QString());
        QCOMPARE(ItemsOf(6), Lines{"a"});
        QCOMPARE(List(6).Name, std::string("List #6"));
        // Cancel leaves the label as it was, so the card was not refreshed.
        QCOMPARE(List(6).Labels[0]->text(), QStringLiteral("List #6")); // not refreshed
        QVERIFY(!Modified());
    }

    // A box can hold a NUL, pasted from elsewhere; the rest of the box must not be lost at it.
    void aPastedNulInAnItemsBoxBecomesABlank_data() {
        QTest::addColumn<QString>("box");
        QTest::newRow("Edit...") << "edit";
        QTest::newRow("list of numbers") << "numbers";
    }
    void aPastedNulInAnItemsBoxBecomesABlank() {
        QFETCH(QString, box);
        // The clipboard text holds a NUL between "a" and "b", then a line break before "c".
        Clipboard().setText(QStringLiteral("a") + QChar(0) + QStringLiteral("b\nc"));
        // Focus and a full selection make the paste replace everything in the box.
        auto paste = [](QDialog& f, QPlainTextEdit* memo) {
            memo->setFocus();
            memo->selectAll();
            testsupport::PressKey(f, Qt::Key_V, Qt::ControlModifier);
        };
        std::unique_ptr<testsupport::ModalDriver> dialog;
        if (box == "edit") {
            SetItems(4, {"old"});
            dialog = WhenModal<TListEditForm>([&](TListEditForm& f) {
                paste(f, f.Memo1);
                f.Button1->click();
            });
            ClickLink(4, 1);
        } else {
            form->SelectList(4);
            dialog = WhenModal<TSimpleNumberListForm>([&](TSimpleNumberListForm& f) {
                // Button1 fills the result box first; the paste then replaces what it put there,
                // and Button2 accepts.
                f.Button1->click();
                paste(f, f.Memo1);
                f.Button2->click();
            });
            RunFromTree("Creation\\Lists of numbers\\Simple list");
        }
        QVERIFY(dialog->Ran());
        // The NUL became a blank and the text after it was kept, in both dialogs.
        QCOMPARE(ItemsOf(4), (Lines{"a b", "c"}));
    }

    void editClearThenOkEmptiesOnlyTheItems() {
        SetItems(6, {"a", "b"});
        List(6).Comment = std::string("kept");
        auto dialog = WhenModal<TListEditForm>([](TListEditForm& f) {
            // Clear then OK: only the items change, and the label is refreshed to show 0 items.
            f.Button3->click();
            f.Button1->click();
        });
        ClickLink(6, 1);
        QVERIFY(dialog->Ran());
        QCOMPARE(ItemsOf(6), Lines{});
        QCOMPARE(List(6).Name, std::string("List #6"));
        QCOMPARE(List(6).FileName, std::string("List6.lst"));
        QCOMPARE(List(6).Comment, std::string("kept"));
        QCOMPARE(List(6).Labels[0]->text(), QStringLiteral("List #6 - 0 items"));
    }

    void editOfALongListWorksOnTheWholeList_data() {
        QTest::addColumn<QString>("action");
        // The expected list: "same" is the 60000 items as set, "same and tail" adds one item
        // "tail" after the last item, "empty" is no items.
        QTest::addColumn<QString>("result"); // "same", "same and tail", "empty"
        QTest::newRow("OK at once keeps every item") << "ok"
                                                     << "same";
        QTest::newRow("typing at the end types after the last item") << "type"
                                                                     << "same and tail";
        QTest::newRow("Clear while the box fills") << "clear"
                                                   << "empty";
        QTest::newRow("Cancel") << "cancel"
                                << "same";
    }
    void editOfALongListWorksOnTheWholeList() {
        QFETCH(QString, action);
        QFETCH(QString, result);
        Lines lines;
        // 60000 items, every seventh one empty, starting with item 0.
        for (int i = 0; i < 60000; ++i)
            lines.push_back(i % 7 == 0 ? std::string() : "item " + std::to_string(i));
        SetItems(2, lines);
        auto dialog = WhenModal<TListEditForm>([&action](TListEditForm& f) {
            if (action == "type") {
                // The first key completes the box, so Ctrl+End reaches the real end.
                QTest::keyClick(f.Memo1, Qt::Key_End, Qt::ControlModifier);
                QTest::keyClicks(f.Memo1, QStringLiteral("tail"));
            } else if (action == "clear") {
                f.Button3->click();
            }
            (action == "cancel" ? f.Button2 : f.Button1)->click();
        });
        ClickLink(2, 1);
        QVERIFY(dialog->Ran());
        // The expected list is built from the items set above, as the result column says.
        if (result == "empty")
            lines.clear();
        else if (result == "same and tail")
            lines.push_back("tail");
        QCOMPARE(ItemsOf(2), lines);
        // Once the dialog is closed, its item box is back to one empty block.
        QCOMPARE(ListEditForm->Memo1->document()->blockCount(), 1); // nothing held meanwhile
    }

    // --- "Open..." ---

    void openReadsTheFileAndTakesItsPath() {
        TempDir dir;
        const std::string path = dir.file("names.txt");
        // Both CR LF and a lone LF end lines; the final LF starts no item, so three items are
        // read.
        writeFile(path, "a\r\n\r\nb\n");
        SetItems(3, {"old"});
        FileDialog::setNextFileName(path);
        ClickLink(3, 2);
        QCOMPARE(ItemsOf(3), (Lines{"a", "", "b"}));
        // The card takes the path of the file just read.
        QCOMPARE(List(3).FileName, path);
        QCOMPARE(List(3).Labels[0]->text(), QStringLiteral("List #3 - 3 items"));
        QVERIFY(Modified());
        // List 1, the current list of a fresh form, stays current.
        QCOMPARE(form->CurrentList, 1);
        const QList<FileDialog::Request> requests = FileDialog::takeRequests();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].kind, FileDialog::Kind::Open);
        QCOMPARE(requests[0].filter, QStringLiteral("List files (*.lst *.txt)"));
        // The chooser starts at the card's current file name.
        QCOMPARE(requests[0].fileName, std::string("List3.lst"));
    }

    void openOfWhatCannotBeReadChangesNothing_data() {
        QTest::addColumn<QString>("what");
        QTest::newRow("missing file") << "missing";
        QTest::newRow("a folder") << "folder";
        QTest::newRow("a named pipe") << "pipe";
        QTest::newRow("cancelled") << "cancel";
    }
    void openOfWhatCannotBeReadChangesNothing() {
        QFETCH(QString, what);
        TempDir dir;
        std::string path = dir.file("missing.lst");
        // The chosen path is a folder, not a file.
        if (what == "folder")
            path = dir.path();
        if (what == "pipe") {
            path = dir.file("pipe");
            // The FIFO has no writer; the command must still come back with nothing changed and no
            // error box.
            QCOMPARE(mkfifo(path.c_str(), 0600), 0);
        }
        if (what == "cancel")
            FileDialog::setNextCancel();
        else
            FileDialog::setNextFileName(path);
        SetItems(3, {"1", "2", "3", "4", "5"});
        ClickLink(3, 2);
        QCOMPARE(ItemsOf(3), (Lines{"1", "2", "3", "4", "5"}));
        QCOMPARE(List(3).FileName, std::string("List3.lst"));
        QVERIFY(!Modified());
        // None of these cases shows an error box.
        QVERIFY(Errors().isEmpty());
    }

    // --- "Save..." ---

    void saveWritesTheListFile_data() {
        QTest::addColumn<Lines>("items");
        QTest::addColumn<QByteArray>("bytes");
        // Each item ends with CR LF, the last one too.
        QTest::newRow("a and an empty item") << Lines{"a", ""} << QByteArray("a\r\n\r\n");
        // No items give an empty file of 0 bytes.
        QTest::newRow("no items: 0 bytes") << Lines{} << QByteArray();
        // The items' bytes are written as they are held, with no conversion.
        QTest::newRow("bytes as held") << Lines{"\xa0\x98\xff"} << QByteArray("\xa0\x98\xff\r\n");
    }
    void saveWritesTheListFile() {
        QFETCH(Lines, items);
        QFETCH(QByteArray, bytes);
        TempDir dir;
        SetItems(2, items);
        FileDialog::setNextFileName(dir.file("out")); // typed without an extension
        ClickLink(2, 3);
        // The chooser's default extension "lst" is added to a name given without one.
        QCOMPARE(QByteArray::fromStdString(readFile(dir.file("out.lst"))), bytes);
        QCOMPARE(List(2).FileName, dir.file("out.lst"));
        QVERIFY(Modified());
        const QList<FileDialog::Request> requests = FileDialog::takeRequests();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].kind, FileDialog::Kind::Save);
        QCOMPARE(requests[0].defaultExt, std::string("lst"));
        QCOMPARE(requests[0].fileName, std::string("List2.lst"));
        QCOMPARE(requests[0].filter, QStringLiteral("List files (*.lst *.txt)"));
    }

    void saveTakesThePathOnlyForANameWithoutFolder_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("takesPath");
        QTest::newRow("default name") << "List2.lst" << true;
        QTest::newRow("empty name") << "" << true;
        // Neither a drive letter nor a backslash counts as a folder; only a slash does.
        QTest::newRow("drive-like name: no folder here") << "C:list.lst" << true;
        QTest::newRow("backslash: no folder here") << "a\\b.lst" << true;
        QTest::newRow("a folder") << "sub/x.lst" << false;
        QTest::newRow("a full path") << "/home/u/x.lst" << false;
    }
    void saveTakesThePathOnlyForANameWithoutFolder() {
        QFETCH(QString, fileName);
        QFETCH(bool, takesPath);
        TempDir dir;
        // Sets the file name the card holds before saving to b.txt.
        List(2).FileName = fileName.toStdString();
        SetItems(2, {"x"});
        FileDialog::setNextFileName(dir.file("b.txt"));
        ClickLink(2, 3);
        QCOMPARE(readFile(dir.file("b.txt")), std::string("x\r\n"));
        // The card takes the new path only if its file name had no folder; a name with a folder is
        // kept.
        QCOMPARE(List(2).FileName, takesPath ? dir.file("b.txt") : fileName.toStdString());
        // The project is marked modified only when the card's file name changed.
        QCOMPARE(Modified(), takesPath);
    }

    void laterSavesElsewhereKeepTheFirstPath() {
        TempDir dir;
        SetItems(2, {"x"});
        FileDialog::setNextFileName(dir.file("first.lst"));
        ClickLink(2, 3);
        // Clearing the flag shows whether the second save marks the project again.
        form->SetModified(false);
        FileDialog::setNextFileName(dir.file("second.lst"));
        ClickLink(2, 3);
        QCOMPARE(readFile(dir.file("second.lst")), std::string("x\r\n"));
        // After the first save the card holds a full path, so a later save elsewhere does not
        // replace it.
        QCOMPARE(List(2).FileName, dir.file("first.lst"));
        QVERIFY(!Modified());
        // The chooser for the second save starts at the first path.
        QCOMPARE(FileDialog::takeRequests().last().fileName, dir.file("first.lst"));
    }

    void saveThatFailsChangesNothing_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("reason");
        QTest::newRow("an existing folder") << "folder.lst"
                                            << "Is a directory";
        QTest::newRow("a missing folder") << "missing/x.lst"
                                          << "No such file or directory";
    }
    void saveThatFailsChangesNothing() {
        QFETCH(QString, target);
        QFETCH(QString, reason);
        TempDir dir;
        // A folder named like a list file, so that saving to it fails.
        QCOMPARE(mkdir(dir.file("folder.lst").c_str(), 0700), 0);
        const std::string path = dir.file(target.toStdString());
        SetItems(2, {"x"});
        MessageBox::setNextAnswer(QMessageBox::Ok);
        FileDialog::setNextFileName(path);
        ClickLink(2, 3);
        // The error names the path and the system's reason, followed by a full stop.
        QCOMPARE(Errors(), QStringList{QStringLiteral("Cannot create file \"%1\". %2.")
                                           .arg(QString::fromStdString(path), reason)});
        // A failed save leaves the card's file name and the modified flag as they were.
        QCOMPARE(List(2).FileName, std::string("List2.lst"));
        QVERIFY(!Modified());
    }

    // --- The HTML export ---

    void exportWritesThePageAndLeavesTheProjectUnchanged() {
        TempDir dir;
        form->SelectList(7);
        List(7).Name = "Fruits";
        SetItems(7, {"apple", "x<y"});
        // Typed without an extension, "htm" is added.
        FileDialog::setNextFileName(dir.file("fruits"));
        RunFromTree("Operations with 1 list\\Basic\\Export\\HTML");
        // The page holds the name in bold and one list entry per item, with "<" escaped and every
        // line ending in CR LF.
        QCOMPARE(readFile(dir.file("fruits.htm")),
                 std::string("<html><body>\r\n<b>Fruits</b><ul>\r\n<li>apple</li>\r\n"
                             "<li>x&lt;y</li>\r\n</ul></body></html>\r\n"));
        // Exporting does not mark the project modified.
        QVERIFY(!Modified());
        QVERIFY(Status().endsWith("Operation {Operations with 1 list\\Basic\\Export\\HTML} "
                                  "successfully finished!"));
        const QList<FileDialog::Request> requests = FileDialog::takeRequests();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].defaultExt, std::string("htm"));
        // The chooser starts with no file name.
        QCOMPARE(requests[0].fileName, std::string());
        QCOMPARE(requests[0].filter, QStringLiteral("HTML files (*.htm*)"));
    }

    void exportThatFailsShowsTheErrorAndNoStatus() {
        TempDir dir;
        const std::string old = "<html>old</html>\r\n";
        // A file beside the failed target; the test checks that the export left it as it was.
        writeFile(dir.file("page.htm"), old);
        QCOMPARE(chmod(dir.file("page.htm").c_str(), 0644), 0);
        // A folder named like a page, so writing there fails.
        QCOMPARE(mkdir(dir.file("folder.htm").c_str(), 0700), 0);
        const QString status = Status();
        MessageBox::setNextAnswer(QMessageBox::Ok);
        FileDialog::setNextFileName(dir.file("folder.htm"));
        RunFromTree("Operations with 1 list\\Basic\\Export\\HTML");
        QCOMPARE(Errors(), QStringList{QStringLiteral("Cannot create file \"%1\". Is a directory.")
                                           .arg(QString::fromStdString(dir.file("folder.htm")))});
        // A failed export shows no success status.
        QCOMPARE(Status(), status);
        QCOMPARE(readFile(dir.file("page.htm")), old);
    }

    // --- The creation dialogs' results ---

    void numberListFillsTheCurrentList() {
        form->SelectList(5);
        SetItems(5, {"old"});
        List(5).Name = "Numbers";
        auto dialog = WhenModal<TSimpleNumberListForm>([](TSimpleNumberListForm& f) {
            // The test expects the three values below to give the four items "5", "3", "1" and
            // "-1".
            f.UpDown1->setValue(5);
            f.UpDown2->setValue(3);
            f.UpDown3->setValue(4);
            // Button1 fills the result box; Button2 accepts and moves its lines into the current
            // list.
            QTest::mouseClick(f.Button1, Qt::LeftButton);
            QTest::mouseClick(f.Button2, Qt::LeftButton);
        });
        RunFromTree("Creation\\Lists of numbers\\Simple list");
        QVERIFY(dialog->Ran());
        QCOMPARE(ItemsOf(5), (Lines{"5", "3", "1", "-1"}));
        // The name is kept; only the items are replaced.
        QCOMPARE(List(5).Name, std::string("Numbers"));
        QCOMPARE(List(5).Labels[0]->text(), QStringLiteral("Numbers - 4 items"));
        QVERIFY(Modified());
        QVERIFY(Status().endsWith("Operation {Creation\\Lists of numbers\\Simple list} "
                                  "successfully finished!"));
    }

    void resultBoxEditsCount() {
        auto dialog = WhenModal<TSimpleNumberListForm>([](TSimpleNumberListForm& f) {
            f.Button1->click();
            // Changes to the result box after it is filled are what the list receives; two final
            // breaks end in one empty item, as in "Edit...".
            f.Memo1->setPlainText(QStringLiteral("x\n\ny\n\n"));
            f.Button2->click();
        });
        RunFromTree("Creation\\Lists of numbers\\Simple list");
        QVERIFY(dialog->Ran());
        QCOMPARE(ItemsOf(1), (Lines{"x", "", "y", ""}));
    }

    void creationCancelledChangesNothing_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("numbers") << "Creation\\Lists of numbers\\Simple list";
        QTest::newRow("files") << "Creation\\Lists of files\\Simple list";
    }
    void creationCancelledChangesNothing() {
        QFETCH(QString, path);
        SetItems(1, {"keep"});
        const QString status = Status();
        // Both drivers are installed because each row opens only one of the two dialogs.
        auto numbers = WhenModal<TSimpleNumberListForm>([](TSimpleNumberListForm& f) {
            f.Button1->click();
            // Button3 closes the dialog without a result.
            f.Button3->click();
        });
        auto files = WhenModal<TSimpleFileListForm>([](TSimpleFileListForm& f) {
            f.Button4->click();
            f.reject(); // the title-bar close button
        });
        RunFromTree(path);
        // Whichever dialog the row opened must have been shown.
        QVERIFY(numbers->Ran() || files->Ran());
        QCOMPARE(ItemsOf(1), Lines{"keep"});
        QCOMPARE(Status(), status);
        QVERIFY(!Modified());
    }

    void fileListFillsTheCurrentList() {
        TempDir dir;
        writeFile(dir.file("a.txt"), "");
        QCOMPARE(mkdir(dir.file("sub").c_str(), 0700), 0);
        writeFile(dir.file("sub/b.txt"), "");
        form->SelectList(8);
        auto dialog = WhenModal<TSimpleFileListForm>([&](TSimpleFileListForm& f) {
            f.ComboBox1->setEditText("*.txt");
            f.ComboBox2->setEditText(QString::fromStdString(dir.path()));
            // With CheckBox1 checked, the file in sub is found too.
            f.CheckBox1->setChecked(true);
            // Button4 runs the search.
            QTest::mouseClick(f.Button4, Qt::LeftButton);
            f.Button2->click();
        });
        RunFromTree("Creation\\Lists of files\\Simple list");
        QVERIFY(dialog->Ran());
        Lines items = ItemsOf(8);
        // The items are sorted before comparing, so the order the files were found in does not
        // matter.
        std::sort(items.begin(), items.end());
        // Items are full paths.
        QCOMPARE(items, (Lines{dir.file("a.txt"), dir.file("sub/b.txt")}));
        QVERIFY(Modified());
    }

    void nothingFoundThenOkEmptiesTheList() {
        TempDir dir;
        SetItems(1, {"a", "b"});
        auto dialog = WhenModal<TSimpleFileListForm>([&](TSimpleFileListForm& f) {
            // The folder does not exist, so the search finds nothing.
            f.ComboBox2->setEditText(QString::fromStdString(dir.file("nothing here")));
            f.Button4->click();
            f.Button2->click(); // enabled by the search
        });
        RunFromTree("Creation\\Lists of files\\Simple list");
        QVERIFY(dialog->Ran());
        // Accepting an empty result empties the list.
        QCOMPARE(ItemsOf(1), Lines{});
        QVERIFY(Modified());
    }
};

QUORV_TEST_MAIN(TestListCommands)
#include "test_listcommands.moc"
