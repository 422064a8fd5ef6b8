/*
 * Opens help topics from the help file in the program's folder in one non-modal viewer, which is
 * made when needed and owned by the main window.
 */
#include "Help.h"

#include "AboutU1.h"
#include "AnsiText.h"
#include "Forms.h"
#include "HelpViewer.h"
#include "MainForm.h"

#include <QCoreApplication>

std::string ProgramFolder() {
    return QStringToPath(QCoreApplication::applicationDirPath()) + "/";
}

void ShowHelpTopic(const std::string& Topic) {
    ShowHelpTopic(ProgramFolder() + HelpFileName, Topic);
}

void ShowHelpTopic(const std::string& HelpFile, const std::string& Topic) {
    // The viewer deletes itself on close and the QPointer then empties, so the next topic makes a
    // new one.
    if (!HelpViewer)
        HelpViewer = new THelpViewer(Form1);
    HelpViewer->ShowTopic(HelpFile, Topic);
}

void TForm1::Help2Click(QObject*) {
    ShowHelpTopic("benefits.htm");
}

void TForm1::About1Click(QObject*) {
    AboutForm->ShowModal();
}
