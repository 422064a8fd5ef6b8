#include "Help.h"

#include "MainForm.h"

void ShowHelpTopic(const std::string&) {}

void TForm1::Help2Click(QObject*) {}
void TForm1::About1Click(QObject*) {}
