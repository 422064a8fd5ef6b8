#pragma once
// The one place where the program's ANSI bytes meet Qt's UTF-16 texts. Every text that
// a widget shows or hands back (names, items, node texts) passes through here.

#include <QString>

#include <string>
#include <string_view>

/// ANSI bytes of the current code page to a QString; undefined bytes become U+FFFD.
QString AnsiToQString(std::string_view text);
/// A QString to ANSI bytes of the current code page; a character the code page lacks
/// becomes a similar one where there is one, else the code page's default character.
std::string QStringToAnsi(const QString& text);
