// The operations tree's tools: expanding and collapsing, finding a node, and the custom
// operations added from "customop.dat".

#include "MainForm.h"

void TForm1::LoadCustomOperations() {}
void TForm1::Button1Click(QObject*) {}
void TForm1::Button2Click(QObject*) {}
