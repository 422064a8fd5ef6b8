#pragma once
// The one comparison of list items: case ignored, in the user's locale. The sort, the
// sorted mode, the index search, the duplicate marks, the operation lookup and the
// recent-files list all use it, so that they agree on which items are equal.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct UCollator;

/// An ICU collator at secondary strength (case ignored, accents kept) that reads
/// ANSI bytes through the current code pages.
class Collation {
public:
    /// The process's collation, built on first use from the user's locale.
    static const Collation& Instance();
    /// Rebuilds it on next use (after the code pages or the locale changed).
    static void Reset();
    /// Chooses the locale ("" for the user's, from LC_ALL, LC_COLLATE or LANG).
    static void SetLocale(std::string_view locale);

    /// -1, 0 or 1: a before, equal to, or after b.
    int Compare(std::string_view a, std::string_view b) const;
    /// Appends the sort key of s, ending in a NUL byte; keys compare byte by byte
    /// (memcmp, shorter first) exactly as Compare compares their texts.
    void AppendKey(std::string_view s, std::string& out) const;
    /// The ICU locale the collator was opened for ("" for the root collation).
    const std::string& LocaleName() const { return locale_; }

    ~Collation();
    Collation(const Collation&) = delete;
    Collation& operator=(const Collation&) = delete;

private:
    explicit Collation(std::string locale);
    friend struct CollationHolder;

    std::string locale_;
    UCollator* collator_ = nullptr;
    char16_t table_[256];
};

/// CompareStringA with NORM_IGNORECASE, as the comparison of lists: -1, 0 or 1.
inline int AnsiCompareText(std::string_view a, std::string_view b) {
    return Collation::Instance().Compare(a, b);
}
/// True when the two texts are equal under AnsiCompareText.
inline bool AnsiSameText(std::string_view a, std::string_view b) {
    return AnsiCompareText(a, b) == 0;
}

/// The sort keys of many texts, made once, so that sorting and grouping a large list
/// compares bytes instead of converting the texts on every comparison.
class SortKeys {
public:
    SortKeys() = default;
    /// Appends the key of one text; keys are numbered in the order they were added.
    void Add(std::string_view text);
    void Reserve(size_t count, size_t bytes);
    size_t Size() const { return prefix_.size(); }

    /// Compares the texts behind keys i and j: negative, zero or positive.
    int Compare(size_t i, size_t j) const {
        if (prefix_[i] != prefix_[j])
            return prefix_[i] < prefix_[j] ? -1 : 1;
        return CompareTail(i, j);
    }
    bool Less(size_t i, size_t j) const {
        if (prefix_[i] != prefix_[j])
            return prefix_[i] < prefix_[j];
        return CompareTail(i, j) < 0;
    }
    /// The whole key of text i, its final NUL included.
    std::string_view Key(size_t i) const {
        return std::string_view(arena_).substr(offset_[i], offset_[i + 1] - offset_[i]);
    }

private:
    int CompareTail(size_t i, size_t j) const;

    const Collation& collation_ = Collation::Instance();
    std::string arena_;
    std::vector<size_t> offset_{0};
    std::vector<uint64_t> prefix_; // the first 8 key bytes, big-endian, for quick tests
};
