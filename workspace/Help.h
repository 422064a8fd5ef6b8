#pragma once
// The program's help: its pages, read out of "Quorv.chm" beside the program and shown in
// the program's own help viewer.

#include <string>

/// The help file's name, in the program's folder.
inline constexpr const char* HelpFileName = "Quorv.chm";

/// The folder of the running program, with its final "/": the help file and the custom
/// operations file are looked up there, whatever the current folder is.
std::string ProgramFolder();

/// Shows a topic of the help file: a page, optionally with "#" and an anchor
/// ("benefits.htm", "tree-of-operations.htm#5"). The viewer opens when it is not open yet
/// and is not modal. A missing help file or topic shows the viewer's page saying so.
void ShowHelpTopic(const std::string& Topic);
/// The same with the help file given by its path.
void ShowHelpTopic(const std::string& HelpFile, const std::string& Topic);
