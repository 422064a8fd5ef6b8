#pragma once
// The per-list commands without their window: which list file names the first save
// replaces, and the HTML page of a list.

#include "Classes.h"

#include <string>
#include <string_view>

/// A list's file name holds a folder when it contains "/"; one without (the default
/// "List3.lst", an empty name, a typed bare name) is replaced by the first path saved to.
bool HasFolderPart(std::string_view fileName);

/// The HTML page of a list: "<html><body>", the name in bold, one "<li>" line per item,
/// "</ul></body></html>", each line followed by CR LF. The characters &, < and > of the
/// name and the items are written as entities, so that no item can break the page or
/// bring script into it.
std::string HtmlPageText(std::string_view name, const TStringList& items);
