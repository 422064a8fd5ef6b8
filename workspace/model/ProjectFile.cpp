#include "ProjectFile.h"

#include "CodePages.h"
#include "SysUtils.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr std::string_view Header = "1 10";
constexpr std::string_view LineEnd = "\r\n";
constexpr std::string_view CommentBreak = "#13#10";

// True when s holds no CR, no LF and no NUL: written as it is, it stays one line. Without
// an early exit, so that the loop runs on whole words at a time.
bool IsOneLine(std::string_view s) {
    unsigned odd = 0;
    for (const char c : s)
        odd |= static_cast<unsigned>(c == '\r') | static_cast<unsigned>(c == '\n') |
               static_cast<unsigned>(c == '\0');
    return odd == 0;
}

// A one-line field: every line break (CR LF, a lone CR or LF) and every NUL a blank.
void AppendField(std::string& out, std::string_view s) {
    if (IsOneLine(s)) {
        out += s;
    } else {
        for (size_t i = 0; i < s.size(); ++i) {
            const char c = s[i];
            if (c == '\r' && i + 1 < s.size() && s[i + 1] == '\n')
                ++i;
            out += c == '\r' || c == '\n' || c == '\0' ? ' ' : c;
        }
    }
    out += LineEnd;
}

// A comment: its line breaks, a lone CR or LF included, as "#13#10"; a NUL a blank.
void AppendComment(std::string& out, std::string_view s) {
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < s.size() && s[i + 1] == '\n')
                ++i;
            out += CommentBreak;
        } else {
            out += c == '\0' ? ' ' : c;
        }
    }
    out += LineEnd;
}

// Calls line(text) for each line an item holding line breaks or NUL bytes stands for: a NUL
// a blank, then cut as the text form of a list cuts an item (its text and a line break,
// split at every break). Answers how many there were.
template <class Line> size_t ForEachItemLine(std::string item, Line line) {
    std::replace(item.begin(), item.end(), '\0', ' ');
    item += LineEnd;
    size_t count = 0;
    size_t p = 0;
    while (p < item.size()) {
        const size_t stop = item.find_first_of("\r\n", p);
        line(std::string_view(item).substr(p, stop - p));
        ++count;
        p = stop;
        if (item[p] == '\r')
            ++p;
        if (p < item.size() && item[p] == '\n')
            ++p;
    }
    return count;
}

void AppendList(std::string& out, const TListData& list) {
    const std::vector<TStringList::Item>& items = list.Items.ItemsRef();
    // The count comes first: the items that stand for several lines are counted as such.
    size_t count = 0;
    bool oneLineEach = true;
    for (const TStringList::Item& item : items) {
        if (IsOneLine(item.text)) {
            ++count;
        } else {
            oneLineEach = false;
            count += ForEachItemLine(item.text, [](std::string_view) {});
        }
    }
    out += std::to_string(count);
    out += LineEnd;
    for (const TStringList::Item& item : items) {
        if (oneLineEach || IsOneLine(item.text)) {
            out += item.text;
            out += LineEnd;
        } else {
            ForEachItemLine(item.text, [&out](std::string_view line) {
                out += line;
                out += LineEnd;
            });
        }
    }
    AppendField(out, list.Name);
    AppendField(out, list.FileName);
    AppendComment(out, list.Comment);
}

// The lines of a text in order, numbered from 0. Breaks at CR LF, a lone CR or a lone LF;
// a break at the very end opens no further line.
class LineReader {
public:
    explicit LineReader(std::string_view text)
        : text_(text), nextCr_(Find('\r')), nextLf_(Find('\n')) {}

    /// The next line; EStringListError with its number when the text has ended.
    std::string_view Next() {
        if (at_ == text_.size())
            throw EStringListError(
                Format("List index out of bounds (%lld)", static_cast<long long>(number_)));
        // The next CR and the next LF are each searched for once and kept until passed, so a
        // text of lone CRs costs no more than one of CR LFs.
        if (nextCr_ < at_)
            nextCr_ = Find('\r');
        if (nextLf_ < at_)
            nextLf_ = Find('\n');
        const size_t stop = std::min(nextCr_, nextLf_);
        const std::string_view line = text_.substr(at_, stop - at_);
        at_ = stop;
        if (at_ < text_.size() && text_[at_] == '\r')
            ++at_;
        if (at_ < text_.size() && text_[at_] == '\n')
            ++at_;
        ++number_;
        return line;
    }

    /// Passes over the next line, which need not be there.
    void Skip() {
        if (at_ == text_.size())
            ++number_;
        else
            Next();
    }

    /// The number of the line Next gives.
    int64_t Number() const { return number_; }

private:
    size_t Find(char c) const {
        const void* found = std::memchr(text_.data() + at_, c, text_.size() - at_);
        return found ? static_cast<size_t>(static_cast<const char*>(found) - text_.data())
                     : text_.size();
    }

    std::string_view text_;
    size_t at_ = 0;
    size_t nextCr_;
    size_t nextLf_;
    int64_t number_ = 0;
};

std::string Unescaped(std::string_view comment) {
    std::string out;
    out.reserve(comment.size());
    size_t p = 0;
    for (size_t found; (found = comment.find(CommentBreak, p)) != std::string_view::npos;
         p = found + CommentBreak.size()) {
        out += comment.substr(p, found - p);
        out += LineEnd;
    }
    out += comment.substr(p);
    return out;
}

int ReadCount(LineReader& lines) {
    const int64_t number = lines.Number();
    const std::string_view line = lines.Next();
    const int count = StrToInt(line);
    // The writer never writes one; read on, it would make the name a line before the items.
    if (count < 0)
        throw EConvertError("'" + std::string(line) + "' is not a valid item count (line " +
                            std::to_string(number) + ")");
    return count;
}

} // namespace

std::string ProjectText(const TWorkspace& workspace) {
    size_t size = Header.size() + 2 + workspace.ProjectName.size() + 2 +
                  workspace.ProjectComment.size() * 3 + 2;
    for (int n = 1; n <= TWorkspace::ListCount; ++n) {
        const TListData& list = workspace.List(n);
        size += 12 + list.Name.size() + 2 + list.FileName.size() + 2 + list.Comment.size() * 3 + 2;
        for (const TStringList::Item& item : list.Items.ItemsRef())
            size += item.text.size() + 2;
    }
    std::string out;
    out.reserve(size);
    out += Header;
    out += LineEnd;
    AppendField(out, workspace.ProjectName);
    AppendComment(out, workspace.ProjectComment);
    for (int n = 1; n <= TWorkspace::ListCount; ++n)
        AppendList(out, workspace.List(n));
    return out;
}

TWorkspace ReadProjectText(std::string_view text) {
    // Nothing after a NUL byte belongs to the text.
    if (const void* nul = std::memchr(text.data(), '\0', text.size()))
        text = text.substr(0, static_cast<size_t>(static_cast<const char*>(nul) - text.data()));

    TWorkspace workspace;
    LineReader lines(text);
    // The header line is skipped unread; the first line needed is the project name.
    lines.Skip();
    workspace.ProjectName = lines.Next();
    workspace.ProjectComment = Unescaped(lines.Next());
    for (int n = 1; n <= TWorkspace::ListCount; ++n) {
        TListData& list = workspace.List(n);
        const int count = ReadCount(lines);
        // Items are added as their lines turn up: a count is not trusted for memory before
        // its lines exist.
        std::vector<TStringList::Item>& items = list.Items.ItemsRef();
        for (int i = 0; i < count; ++i)
            items.push_back({std::string(lines.Next()), 0});
        list.Name = lines.Next();
        list.FileName = lines.Next();
        list.Comment = Unescaped(lines.Next());
    }
    return workspace;
}

std::string ProjectNameFromFileName(const std::string& path) {
    const size_t slash = path.rfind('/');
    // Paths are the file system's bytes; the project name is ANSI text like every other.
    std::string name =
        CodePages::Current().Utf8ToAnsi(slash == std::string::npos ? path : path.substr(slash + 1));
    if (name.size() > 3)
        name.resize(name.size() - 4);
    return name;
}
