#pragma once
// Which operation a request runs: a table of fixed tests on the node's path (the node texts
// from the top joined by "\") and on the leaf's text, tried in order. Nodes carry no code of
// their own, so a node added from the custom operations file runs whatever its texts match.

#include <string_view>

enum class TOperation {
    None, // a leaf that no action handles: only the status message
    ListOfFiles,
    ListOfNumbers,
    Cut,
    Copy,
    Paste,
    CopyAsLine,
    PasteAsLine,
    DeleteCheckedLists, // the list-parts flow, by its leaf
    CopyToOtherList,
    MoveToOtherList,
    Exchange2Lists,
    OtherListParts, // the parts and list dialogs, then nothing
    Reverse,
    RemoveDuplicates,
    SortAZ,
    SortZA,
    Sort09,
    Sort90,
    Random,
    ExportHtml,
    ListsAnd, // the two-list flow, by its leaf
    ListsOr,
    ListsXor,
    ListsAndNot,
    OtherTwoLists, // the lists dialog, then an emptied result list
    Information,
};

/// The rule that matched (1 to 15) and the operation it runs.
struct TOperationMatch {
    int rule;
    TOperation operation;
};

/// Finds the operation of a request: path tests are exact substrings, leaf tests compare
/// whole texts ignoring case in the user's locale.
TOperationMatch FindOperation(std::string_view path, std::string_view leaf);

/// True for the operations that leave every list as it was (the project stays unmodified).
bool ReadsOnly(TOperation operation);
/// The operations of the list-parts flow and of the two-list flow.
bool IsListPartsFlow(TOperation operation);
bool IsTwoListFlow(TOperation operation);
