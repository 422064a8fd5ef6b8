/*
 * Keeps the recent projects in a settings store under Section. Read and Write map a TStringList to
 * "Count" and "File1"..., and Add moves a path to the front and trims the list.
 */
#include "RecentFiles.h"

#include <algorithm>
#include <vector>

namespace RecentProjects {

namespace {

std::string FileKey(int k) {
    return "File" + std::to_string(k);
}

} // namespace

int ReadInteger(TSettingsStore& store, std::string_view section, std::string_view name,
                int defaultValue) {
    const std::optional<std::string> text = store.ReadString(section, name);
    int value = defaultValue;
    if (text)
        TryStrToInt(*text, value); // a text that is no integer leaves the default
    return value;
}

void Read(TSettingsStore& store, TStringList& list) {
    // A stored count of 5000 reads 1000 entries; a count of 0 or less reads none.
    const int count = std::min(ReadInteger(store, Section, "Count", 0), MaxStoredFiles);
    for (int k = 1; k <= count; ++k)
        list.Add(store.ReadString(Section, FileKey(k)).value_or(std::string()));
}

void Write(TSettingsStore& store, const TStringList& list) {
    store.WriteInteger(Section, "Count", list.Count());
    for (int k = 1; k <= list.Count(); ++k)
        store.WriteString(Section, FileKey(k), list[k - 1]);
}

void Add(TStringList& list, const std::string& path) {
    // Only the first equal entry is removed; later duplicates, possible after Read, stay.
    for (int i = 0; i < list.Count(); ++i) {
        if (list[i] == path) {
            list.Delete(i);
            break;
        }
    }
    // Inserted at the front; the list is never in sorted mode.
    std::vector<TStringList::Item>& items = list.ItemsRef();
    items.insert(items.begin(), TStringList::Item{path, 0});
    // Nine entries plus a new path make ten, so the last one is dropped.
    while (list.Count() > MaxRecentFiles)
        list.Delete(list.Count() - 1);
}

} // namespace RecentProjects
