#pragma once
// The one place where the program's ANSI bytes meet Qt's UTF-16 texts. Every text that
// a widget shows or hands back (names, items, node texts, memo and clipboard texts)
// passes through here, and comes back with the same bytes.

#include <QByteArray>
#include <QString>

#include <string>
#include <string_view>

class QPlainTextEdit;
class QTreeWidgetItem;

/// ANSI bytes of the current code page to a QString. A byte the code page leaves undefined
/// becomes the private-use character U+E000 plus the byte, so that it survives the way back.
QString AnsiToQString(std::string_view text);
/// A QString to ANSI bytes of the current code page; such a private-use character becomes
/// its byte again, and a character the code page lacks becomes a similar one where there is
/// one, else the code page's default character.
std::string QStringToAnsi(const QString& text);

/// A memo's text as the program holds it: its lines joined by CR LF, no-break spaces and
/// every other character kept (never toPlainText, which turns no-break spaces into blanks).
std::string MemoText(const QPlainTextEdit& memo);
/// A memo's text as the items of a list: MemoText with every NUL a blank. A box can hold a
/// NUL (pasted), and a list's text form ends at one, which would lose the rest.
std::string MemoItemsText(const QPlainTextEdit& memo);
/// Puts ANSI text into a memo: every line break (CR LF, a lone CR or LF) is one line break.
void SetMemoText(QPlainTextEdit& memo, std::string_view text);
/// ANSI text as a memo's document holds it: every line break (CR LF, a lone CR or LF) one LF.
QString MemoLines(std::string_view text);

/// A tree node that keeps its ANSI bytes beside the text it shows.
void SetNodeText(QTreeWidgetItem& node, std::string_view text);
/// The ANSI bytes of a node's text.
std::string NodeText(const QTreeWidgetItem& node);

/// A path (the file system's bytes) as the desktop shows it: UTF-8, the file-name codec. A byte
/// that is no part of valid UTF-8 becomes the lone surrogate U+DC00 plus the byte.
QString PathToQString(std::string_view path);
/// A path typed or chosen in a widget, as the file system's bytes; such a surrogate becomes
/// its byte again.
std::string QStringToPath(const QString& path);
