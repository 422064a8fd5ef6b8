#pragma once
// The custom operations file "customop.dat" beside the program: one instruction a line,
// each adding a node to the operations tree or moving the place where the next one goes.
// The window hands the tree over through TOperationTree, so the rules run without it.

#include "Classes.h"

#include <string>
#include <string_view>

/// The operations tree as the custom operations grow it. A node is a handle of the tree's
/// own; nullptr stands for the root position above the top-level nodes.
class TOperationTree {
public:
    using Node = void*;

    virtual ~TOperationTree() = default;
    virtual int TopLevelCount() const = 0;
    virtual Node TopLevelNode(int index) const = 0;
    virtual std::string Text(Node node) const = 0;
    /// The node's parent; nullptr for a top-level node.
    virtual Node Parent(Node node) const = 0;
    /// The node's last child; nullptr when it has none.
    virtual Node LastChild(Node node) const = 0;
    /// Adds a node as the last child of parent, or as the last top-level node when parent is
    /// nullptr, and returns it.
    virtual Node AddChild(Node parent, std::string_view text) = 0;
};

/// The name of the file, in the program's folder.
inline constexpr const char* CustomOperationsFileName = "customop.dat";

/// Reads the file at path whole and cuts it into lines: at CR LF, CR or LF, a break at the
/// very end adding no line, a NUL byte ending the text. False (lines untouched) when there
/// is no such file. EFOpenError "Cannot open file "%s". %s" when it exists but cannot be
/// opened; EReadError when it opened but could not be read whole.
bool ReadCustomOperations(const std::string& path, TStringList& lines);

/// Applies the lines in order, starting at the last child of the first top-level node
/// named "Custom development" (ignoring case); without one, at the root position:
/// - an empty line does nothing;
/// - "<" moves to the parent (from a top-level node, and at the root position, to the root
///   position);
/// - ">text" adds text as the last child of the current node (at the root position, as
///   the last top-level node);
/// - any other line adds itself after the current node's last sibling (for a top-level node
///   or at the root position, as the last top-level node).
/// Each added node becomes the current one. Returns the depth of the deepest node added
/// (a top-level node has depth 1), 0 when none was.
int AddCustomOperations(TOperationTree& tree, const TStringList& lines);
