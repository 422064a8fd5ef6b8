#pragma once
// The workspace without its window: the ten lists and the project fields. The project
// file reader and writer work on this alone; the main window shows it.

#include "Classes.h"

#include <array>
#include <string>

/// The data of one list slot.
class TListData {
public:
    /// A fresh list n (1..10): no items, "List #n", "Listn.lst", no comment.
    explicit TListData(int n);

    TStringList Items; // never in sorted mode
    std::string Name;
    std::string FileName;
    std::string Comment;

    static std::string DefaultName(int n);
    static std::string DefaultFileName(int n);
};

/// The ten lists and the project they form.
class TWorkspace {
public:
    static constexpr int ListCount = 10;

    TWorkspace();

    /// List n, 1..ListCount; std::out_of_range outside.
    TListData& List(int n) { return lists_.at(n - 1); }
    const TListData& List(int n) const { return lists_.at(n - 1); }

    std::string ProjectName;
    std::string ProjectFileName; // empty while the project was never saved or opened
    std::string ProjectComment;

private:
    std::array<TListData, ListCount> lists_;
};
