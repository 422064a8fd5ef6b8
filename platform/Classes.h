#pragma once
// The string list: an ordered sequence of 8-bit texts, each with a pointer-sized
// scratch slot, compared case-insensitively in the user's locale.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TStringList;

/// A comparer for CustomSort: negative, zero or positive for the items at two indexes.
using TStringListSortCompare = int (*)(TStringList& list, int index1, int index2);

class TStringList {
public:
    struct Item {
        std::string text;
        intptr_t object = 0; // the scratch slot
    };

    TStringList() = default;

    int Count() const { return static_cast<int>(items_.size()); }

    /// The text at an index; EStringListError "List index out of bounds (%d)" outside.
    const std::string& Strings(int index) const;
    const std::string& operator[](int index) const { return Strings(index); }
    /// Replaces the text at an index (not in sorted mode's order: the caller's care).
    void Put(int index, std::string text);
    intptr_t Objects(int index) const;
    void PutObject(int index, intptr_t object);

    /// Adds at the end, or in sorted mode at the text's place; in sorted mode an item
    /// equal to one present is dropped and the index of the present one returned.
    int Add(std::string text) { return AddObject(std::move(text), 0); }
    int AddObject(std::string text, intptr_t object);
    void Delete(int index);
    void Exchange(int index1, int index2);
    /// Removes every item and gives their memory back.
    void Clear() {
        items_.clear();
        items_.shrink_to_fit();
    }

    /// Index of an item equal to text, or -1: binary search in sorted mode (some
    /// equal item), linear from the start otherwise (the first equal item).
    int IndexOf(std::string_view text) const;
    /// Sorted-mode search: true when found; index is the item's place or insertion point.
    bool Find(std::string_view text, int& index) const;

    bool Sorted() const { return sorted_; }
    /// Switching on sorts at once and keeps every item, equal ones included.
    void SetSorted(bool value);

    /// Orders the list by the comparison; nothing in sorted mode or under two items.
    void Sort();
    /// Orders the list by a comparer (quicksort, middle pivot, slots travel along).
    void CustomSort(TStringListSortCompare compare);

    /// Every item followed by CR LF; the empty text for an empty list.
    std::string Text() const;
    /// Clears the list, then adds the lines of text: breaks at CR LF, CR or LF (LF CR
    /// is two), nothing after a NUL byte; every new item's slot is empty.
    void SetText(std::string_view text);

    /// The comma form: the items separated by commas, an item quoted (quotation marks
    /// doubled inside) when it holds a character 1 to 32, a quotation mark or a comma; the
    /// empty text for no items, two quotation marks for one empty item.
    std::string CommaText() const;
    /// Clears the list, then adds the fields of the comma form (see CommaText): blanks,
    /// control characters and line breaks outside quotation marks separate fields as commas
    /// do, a comma at the very end adds an empty item, and a NUL byte ends the text.
    void SetCommaText(std::string_view text);

    /// What SetText(source.Text()) gives, without making the text: source's items in order
    /// with empty slots, an item holding line breaks cut into its lines, nothing from the
    /// first NUL byte on. source may be this list.
    void SetTextOf(const TStringList& source);
    /// The same, taking the texts from source, which is left empty.
    void SetTextOf(TStringList&& source);
    /// What setting each list's text form from the other's former text form gives (see
    /// SetTextOf), both read before either is set; other may be this list. Lists whose items
    /// hold no CR, LF or NUL just hand their items over.
    void ExchangeTextOf(TStringList& other);

    /// Clears this list and adds every item of source with its slot, in order.
    void Assign(const TStringList& source);
    /// Writes Text() to the file, replacing it whole (see WriteFileAtomically).
    void SaveToFile(const std::string& fileName) const;

    /// Direct access for the list operations, which keep the list's invariants.
    std::vector<Item>& ItemsRef() { return items_; }
    const std::vector<Item>& ItemsRef() const { return items_; }
    /// Declares that the items are in ascending order with no two equal, and turns
    /// sorted mode on without sorting again.
    void MarkSortedUnique() { sorted_ = true; }

private:
    void CheckIndex(int index) const;
    void SortKeepingFirstOfEqual();
    void QuickSort(int l, int r, TStringListSortCompare compare);

    std::vector<Item> items_;
    bool sorted_ = false;
};

/// Any string list; this system has only the one kind.
using TStrings = TStringList;

/// Moves items[from[i]] to position i of a new array; from holds no index twice.
std::vector<TStringList::Item> TakeItems(std::vector<TStringList::Item>& items,
                                         const std::vector<uint32_t>& from);
/// Reorders items so that position i receives the item that stood at order[i]; order must
/// be a permutation and is used up.
void PermuteItems(std::vector<TStringList::Item>& items, std::vector<uint32_t>& order);
