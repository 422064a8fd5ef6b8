/*
 * Checks that a fresh TWorkspace numbers its ten lists from 1 to 10 with default names and file
 * names, empty unsorted items and empty project fields, and that the lists share no state.
 */
#include "Workspace.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(Workspace, ListsStartWithTheirDefaults) {
    TWorkspace workspace;
    struct Case {
        int n;
        const char* name;
        const char* fileName;
    };
    // The first, a middle and the last list; the tenth checks two-digit numbers in both the name
    // and the file name.
    const Case cases[] = {
        {1, "List #1", "List1.lst"}, {3, "List #3", "List3.lst"}, {10, "List #10", "List10.lst"}};
    for (const Case& c : cases) {
        const TListData& list = workspace.List(c.n);
        EXPECT_EQ(list.Name, c.name);
        EXPECT_EQ(list.FileName, c.fileName);
        EXPECT_EQ(list.Comment, "");
        EXPECT_EQ(list.Items.Count(), 0);
        EXPECT_FALSE(list.Items.Sorted());
    }
}

TEST(Workspace, ProjectFieldsStartEmpty) {
    TWorkspace workspace;
    EXPECT_EQ(workspace.ProjectName, "");
    EXPECT_EQ(workspace.ProjectFileName, "");
    EXPECT_EQ(workspace.ProjectComment, "");
}

TEST(Workspace, ListNumbersRunFromOneToTen) {
    TWorkspace workspace;
    EXPECT_EQ(TWorkspace::ListCount, 10);
    // The neighbours of the valid range, 0 and 11, both throw.
    EXPECT_THROW(workspace.List(0), std::out_of_range);
    EXPECT_THROW(workspace.List(11), std::out_of_range);
}

TEST(Workspace, ListsAreIndependent) {
    TWorkspace workspace;
    workspace.List(2).Items.Add("a");
    workspace.List(2).Name = "Names";
    // Lists 1 and 3, on either side of the changed one, keep their defaults.
    EXPECT_EQ(workspace.List(1).Items.Count(), 0);
    EXPECT_EQ(workspace.List(3).Items.Count(), 0);
    EXPECT_EQ(workspace.List(1).Name, "List #1");
    EXPECT_EQ(workspace.List(2).Items.Count(), 1);
}
