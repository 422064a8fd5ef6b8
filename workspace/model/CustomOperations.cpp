#include "CustomOperations.h"

#include "Collation.h"
#include "FileIO.h"
#include "SysUtils.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

namespace {

constexpr std::string_view CustomBranch = "Custom development";

} // namespace

bool ReadCustomOperations(const std::string& path, TStringList& lines) {
    // No file is no error; one that is there must be read.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR))
        return false;
    std::string bytes;
    ReadExistingFile(path, bytes);
    lines.SetText(bytes);
    return true;
}

int AddCustomOperations(TOperationTree& tree, const TStringList& lines) {
    using Node = TOperationTree::Node;

    // The position and its depth (0 at the root position) are tracked together, so that
    // no line costs a walk up the tree.
    Node position = nullptr;
    int depth = 0;
    for (int i = 0; i < tree.TopLevelCount(); ++i) {
        Node top = tree.TopLevelNode(i);
        if (AnsiSameText(tree.Text(top), CustomBranch)) {
            position = tree.LastChild(top);
            depth = position ? 2 : 0;
            break;
        }
    }

    int deepest = 0;
    for (int i = 0; i < lines.Count(); ++i) {
        const std::string& line = lines[i];
        if (line.empty())
            continue;
        if (line == "<") {
            // At the root position there is nowhere further up: stay there.
            if (position) {
                position = tree.Parent(position);
                --depth;
            }
            continue;
        }
        if (line[0] == '>') {
            position = tree.AddChild(position, std::string_view(line).substr(1));
            ++depth;
        } else {
            position = tree.AddChild(position ? tree.Parent(position) : nullptr, line);
            depth = std::max(depth, 1);
        }
        deepest = std::max(deepest, depth);
    }
    return deepest;
}
