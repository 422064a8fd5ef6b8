#pragma once
// The project file: the project's name and comment and the ten lists, as 8-bit text with one
// field a line. Text in, text out: only the project commands touch files.
//
// Layout (lines numbered from 0): "1 10", the project name, the project comment; then for
// each list, 1 to 10: its item count, its items, its name, its file name, its comment.
// Comments carry their line breaks as "#13#10"; nothing else is escaped.

#include "Workspace.h"

#include <string>
#include <string_view>

/// The file's bytes for a workspace, every line ending in CR LF. A value that would break
/// the one-line-a-field layout is written so that the file still reads back field by field:
/// an item holding line breaks becomes the items its lines are (as the text form of a list
/// cuts it), a line break in the project name, a list name or a file name becomes a blank,
/// a lone CR or LF in a comment becomes CR LF before the escape, and a NUL byte (which
/// would end the text) becomes a blank.
std::string ProjectText(const TWorkspace& workspace);

/// A fresh workspace holding what a project file's bytes say; its ProjectFileName is empty
/// and its item lists are unsorted. Lines break at CR LF, a lone CR or a lone LF; nothing
/// after a NUL byte is read; the header line is not looked at, nor anything after the tenth
/// list. Errors, at the first line that is missing or wrong:
/// - EStringListError "List index out of bounds (%d)": the number of the missing line;
/// - EConvertError "'%s' is not a valid integer value": a count line that is no number;
/// - EConvertError "'%s' is not a valid item count (line %d)": a negative count.
TWorkspace ReadProjectText(std::string_view text);

/// The project name that Save As derives from a chosen file: the file's name without its
/// folder (after the last "/"), in the ANSI code page, less its last four characters (the
/// usual ".qvp"); a name of three characters or fewer whole.
std::string ProjectNameFromFileName(const std::string& path);
