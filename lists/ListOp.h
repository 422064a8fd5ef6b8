#pragma once
// Operations on item lists: the set operations, duplicate removal, reversal, the
// numeric sort key and the random order.

#include "Classes.h"
#include "CodePages.h"

#include <string>
#include <string_view>

/// The key of a text without a usable number: far below every ordinary number.
inline constexpr double NoNumber = -1e100;

/// The numeric key of a line (see the worked keys in the tests), or NoNumber.
double ExtractNumber(std::string_view s);

/// result := the items of first that occur in second (sorted, no two equal).
void ListsAnd(const TStrings& first, const TStrings& second, TStringList& result);
/// result := the items of both lists (sorted, no two equal).
void ListsOr(const TStrings& first, const TStrings& second, TStringList& result);
/// result := the items that occur in exactly one of the lists (sorted, no two equal).
void ListsXor(const TStrings& first, const TStrings& second, TStringList& result);
/// result := the items of first that do not occur in second (sorted, no two equal).
void ListsAndNot(const TStrings& first, const TStrings& second, TStringList& result);

/// Puts into every item's slot its occurrence number among the items equal to it.
void MarkDuplicates(TStrings& list);
/// Removes every item equal to an earlier one; the survivors' slots hold 1.
void RemoveDuplicates(TStrings& list);
/// Sorted mode off, items in reverse order.
void ReverseList(TStringList& list);

/// Comparer by the numeric keys of two items: 1, 0 or -1.
int CompareNumbers(TStringList& list, int index1, int index2);
/// Comparer by the random keys in two items' slots.
int CompareRandomKeys(TStringList& list, int index1, int index2);
/// Sorts by CompareNumbers, with every key extracted once.
void SortByNumbers(TStringList& list);
/// Sorted mode off, items in random order (fresh keys in the slots).
void ShuffleList(TStringList& list);

// List files

/// Reads a whole file into s. False when it cannot be opened (s then empty); EReadError
/// when it opened but could not be read whole, or holds 2 GiB or more.
bool ReadFileToString(const std::string& fileName, std::string& s);
/// Reads a list file (UTF-16 with a mark, CP866, the OEM or the ANSI code page), converts
/// it to the ANSI code page and puts its lines into list, not in sorted mode. False when the
/// file cannot be opened, and then the list is untouched; so it is when EReadError escapes.
bool LoadListFromFile(const std::string& fileName, TStringList& list);
bool LoadListFromFile(const std::string& fileName, TStringList& list, const CodePages& pages);
