#pragma once
// The program's help: its pages, read out of "Quorv.chm" beside the program.

#include <string>

/// Shows a topic of the help file ("benefits.htm", "tree-of-operations.htm#5").
void ShowHelpTopic(const std::string& Topic);
