/*
 * Builds the HTML page of a list in one pass into a buffer reserved ahead, and tests whether a
 * file name holds a folder part.
 */
#include "ListFiles.h"

namespace {

// Escapes only &, < and >; every other byte, quotes included, is copied as it is.
void AppendEscaped(std::string& out, std::string_view text) {
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
    }
}

} // namespace

bool HasFolderPart(std::string_view fileName) {
    return fileName.find('/') != std::string_view::npos;
}

std::string HtmlPageText(std::string_view name, const TStringList& items) {
    static constexpr std::string_view ItemStart = "<li>", ItemEnd = "</li>\r\n";
    // The size is an estimate: the fixed markup takes 48 bytes, within the 64 allowed, but
    // escaping lengthens the text (each & becomes 5 bytes), and then the string simply grows past
    // the reserve.
    size_t size = 64 + name.size();
    for (const TStringList::Item& item : items.ItemsRef())
        size += ItemStart.size() + item.text.size() + ItemEnd.size();
    std::string page;
    page.reserve(size);
    page += "<html><body>\r\n<b>";
    AppendEscaped(page, name);
    page += "</b><ul>\r\n";
    for (const TStringList::Item& item : items.ItemsRef()) {
        page += ItemStart;
        AppendEscaped(page, item.text);
        page += ItemEnd;
    }
    page += "</ul></body></html>\r\n";
    return page;
}
