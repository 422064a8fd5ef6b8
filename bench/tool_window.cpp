// tool_window OP FILE [FILE2]: the real window, offscreen, with its lists loaded from list
// files; runs one request as a user starts it (dialogs answered as a user would, the cards
// refreshed, the status message written) and prints how long the whole request took, in
// seconds. With QUORV_BENCH_MEMORY=1 it prints instead the peak of memory the request
// needed beyond what the process held before it, as a multiple of what the lists took.
// bench/compare sets the times against `sort -f` of the same items.
//   OP: reverse | dedup | az | za | 09 | 90 | random | and | copyparts | exchangeparts
//       saveproject FILE: FILE's items dealt out to the ten lists, saved as FILE.qvp
//       openproject PROJECT: a project file opened into the fresh window (the lists it
//       brings in are what its memory is measured against)
//       copypaste | copylinepasteline: list 1 to the clipboard (lines or comma form) and
//       pasted into list 2; edit: "Edit..." of list 1 opened and confirmed with OK;
//       openlist FILE: "Open..." of FILE into list 1; savelist FILE: "Save..." of list 1 to
//       FILE.out.lst; html FILE: list 1 exported to FILE.htm

#include "Application.h"
#include "Desktop.h"
#include "Forms.h"
#include "ListEdit1.h"
#include "ListOp.h"
#include "ListParts1.h"
#include "MainForm.h"
#include "Memory.h"
#include "QtSupport.h"
#include "Sel1List1.h"
#include "Sel2Lists1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using testsupport::ModalDriver;
using testsupport::WhenModal;

namespace {

// Kilobytes of a line of /proc/self/status ("VmRSS", "VmHWM").
long StatusKb(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key + ":", 0) == 0)
            return std::strtol(line.c_str() + key.size() + 1, nullptr, 10);
    return 0;
}

void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

std::unique_ptr<ModalDriver> ChooseItemsOnly() {
    return WhenModal<TListPartsForm>([](TListPartsForm& f) {
        f.CheckBox1->setChecked(true);
        f.CheckBox2->setChecked(false);
        f.CheckBox3->setChecked(false);
        f.CheckBox4->setChecked(false);
        f.Button1->click();
    });
}

std::unique_ptr<ModalDriver> ChooseSecondList(int n) {
    return WhenModal<TSelect1ListForm>([n](TSelect1ListForm& f) {
        f.ComboBox1->setCurrentIndex(n - 1);
        f.Button1->click();
    });
}

std::unique_ptr<ModalDriver> ChooseLists(int a, int b, int r) {
    return WhenModal<TSelect2ListsForm>([a, b, r](TSelect2ListsForm& f) {
        f.ComboBox1->setCurrentIndex(a - 1);
        f.ComboBox2->setCurrentIndex(b - 1);
        f.ComboBox3->setCurrentIndex(r - 1);
        f.Button1->click();
    });
}

struct Request {
    int lists; // how many files the request needs, loaded into lists 1, 2...
    std::function<void(TForm1&)> run;
    std::function<void(TForm1&)> prepare = nullptr; // after the loading, not timed
};

std::string projectPath;

// The items of list 1 dealt out to the ten lists, in ten runs of equal length.
void DealOutToTenLists(TForm1& form) {
    std::vector<TStringList::Item>& all = form.Lists[1]->Items.ItemsRef();
    const size_t each = all.size() / TForm1::ListCount;
    for (int n = TForm1::ListCount; n >= 2; --n) {
        auto from = all.begin() + static_cast<std::ptrdiff_t>(each * (n - 1));
        form.Lists[n]->Items.ItemsRef().assign(std::make_move_iterator(from),
                                               std::make_move_iterator(all.end()));
        all.erase(from, all.end());
    }
    for (int n = 1; n <= TForm1::ListCount; ++n)
        form.RefreshList(n);
}

void Run(TForm1& form, const std::string& path) {
    form.RunOperation(path);
}

// A click on link 1 "Edit...", 2 "Open..." or 3 "Save..." of list 1's card.
void ClickLink(TForm1& form, int link) {
    void (TForm1::*handlers[])(QObject*) = {nullptr, &TForm1::EditListClick, &TForm1::OpenListClick,
                                            &TForm1::SaveListClick};
    (form.*handlers[link])(form.Lists[1]->Labels[link]);
}

void CopyAndPaste(TForm1& form, const char* copy, const char* paste) {
    Run(form, std::string("Editing\\Clipboard\\") + copy);
    form.SelectList(2);
    Run(form, std::string("Editing\\Clipboard\\") + paste);
}

const std::map<std::string, Request>& Requests() {
    static const std::map<std::string, Request> requests = {
        {"reverse", {1, [](TForm1& f) { Run(f, "Operations with 1 list\\Basic\\Reverse"); }}},
        {"dedup",
         {1, [](TForm1& f) { Run(f, "Operations with 1 list\\Basic\\Remove duplicates"); }}},
        {"az", {1, [](TForm1& f) { Run(f, "Operations with 1 list\\Basic\\Sorting\\A...Z"); }}},
        {"za", {1, [](TForm1& f) { Run(f, "Operations with 1 list\\Basic\\Sorting\\Z...A"); }}},
        {"09", {1, [](TForm1& f) { Run(f, "Operations with 1 list\\Basic\\Sorting\\0...9"); }}},
        {"90", {1, [](TForm1& f) { Run(f, "Operations with 1 list\\Basic\\Sorting\\9...0"); }}},
        {"random",
         {1, [](TForm1& f) { Run(f, "Operations with 1 list\\Basic\\Sorting\\Random"); }}},
        {"and",
         {2,
          [](TForm1& f) {
              auto lists = ChooseLists(1, 2, 3);
              Run(f, "Operations with 2 lists\\Basic\\List1 AND List2");
          }}},
        {"copyparts",
         {1,
          [](TForm1& f) {
              auto parts = ChooseItemsOnly();
              auto target = ChooseSecondList(2);
              Run(f, "Editing\\Copy to other list");
          }}},
        {"exchangeparts",
         {2,
          [](TForm1& f) {
              auto parts = ChooseItemsOnly();
              auto target = ChooseSecondList(2);
              Run(f, "Editing\\Exchange 2 lists");
          }}},
        {"saveproject",
         {1, [](TForm1& f) { f.SaveProject1->trigger(); },
          [](TForm1& f) {
              DealOutToTenLists(f);
              f.ProjectFileName = projectPath + ".qvp";
              f.SetModified(true);
          }}},
        {"openproject",
         {0,
          [](TForm1& f) {
              FileDialog::setNextFileName(projectPath);
              f.OpenProject1->trigger();
          }}},
        {"copypaste", {1, [](TForm1& f) { CopyAndPaste(f, "Copy", "Paste"); }}},
        {"copylinepasteline",
         {1, [](TForm1& f) { CopyAndPaste(f, "Copy as line", "Paste as line"); }}},
        {"edit",
         {1,
          [](TForm1& f) {
              auto ok = WhenModal<TListEditForm>([](TListEditForm& e) { e.Button1->click(); });
              ClickLink(f, 1);
          }}},
        {"openlist",
         {0,
          [](TForm1& f) {
              FileDialog::setNextFileName(projectPath);
              ClickLink(f, 2);
          }}},
        {"savelist",
         {1,
          [](TForm1& f) {
              FileDialog::setNextFileName(projectPath + ".out.lst");
              ClickLink(f, 3);
          }}},
        {"html",
         {1,
          [](TForm1& f) {
              FileDialog::setNextFileName(projectPath + ".htm");
              Run(f, "Operations with 1 list\\Basic\\Export\\HTML");
          }}},
    };
    return requests;
}

} // namespace

int main(int argc, char** argv) {
    UseHugePageHeap(argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv);
    QTemporaryDir& settings = testsupport::UsePrivateSettings();
    const auto found = argc >= 3 ? Requests().find(argv[1]) : Requests().end();
    if (found == Requests().end() || argc < 2 + found->second.lists) {
        std::fprintf(stderr, "usage: %s OP FILE [FILE2]\n", argv[0]);
        return 2;
    }
    const Request& request = found->second;
    projectPath = argv[2];
    const bool memory = qEnvironmentVariableIntValue("QUORV_BENCH_MEMORY") == 1;

    const std::unique_ptr<TForm1> form(CreateForms(800));
    form->show();
    const long before = StatusKb("VmRSS");
    for (int n = 1; n <= request.lists; ++n) {
        if (!LoadListFromFile(argv[1 + n], form->Lists[n]->Items)) {
            std::fprintf(stderr, "cannot read %s\n", argv[1 + n]);
            return 1;
        }
        form->RefreshList(n);
    }
    QCoreApplication::processEvents();
    if (request.prepare)
        request.prepare(*form);
    const long loaded = StatusKb("VmRSS");
    ResetPeak();

    const auto start = std::chrono::steady_clock::now();
    request.run(*form);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;

    if (memory && request.lists == 0) // the request brought its lists in itself
        std::printf("%.2f\n",
                    double(StatusKb("VmHWM") - loaded) / double(StatusKb("VmRSS") - loaded));
    else if (memory)
        std::printf("%.2f\n", double(StatusKb("VmHWM") - loaded) / double(loaded - before));
    else
        std::printf("%.6f\n", took.count());
    std::fflush(stdout);
    settings.remove();
    std::_Exit(0); // the lists are not taken apart item by item
}
