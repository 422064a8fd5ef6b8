#pragma once
// The file search: the paths of the files below a folder whose names match a mask.

#include "Classes.h"

#include <string>

/// The most folders open at once: the start folder and 99 levels of sub-folders below it.
/// A sub-folder met on the deepest level is not entered.
inline constexpr int MaxSearchLevels = 100;

/// Clears List, then appends Path followed by the relative path of every file whose name
/// matches Mask, depth-first in the order the folders list their entries (a sub-folder's
/// files where the sub-folder is met). Path is ANSI text, empty (the current folder) or
/// ending with "/"; the paths found are ANSI text too. Folders whose names begin with "."
/// and symbolic links to folders are never entered; a link to anything else is a file.
/// Unreadable or missing folders contribute nothing. An invalid mask raises
/// EMaskException when the first file is tested, with List still empty.
void FindFiles(const std::string& Path, const std::string& Mask, bool IncludeSubfolders,
               TStrings& List);
