// The project commands, the save-changes question and the recent projects.

#include "MainForm.h"

void TForm1::FormCloseQuery(QObject*, bool& CanClose) {
    CanClose = true;
}

void TForm1::LoadSettings() {}
void TForm1::SaveSettings() {}
void TForm1::Newproject1Click(QObject*) {}
void TForm1::OpenProject1Click(QObject*) {}
void TForm1::SaveProject1Click(QObject*) {}
void TForm1::SaveProjectAs1Click(QObject*) {}
