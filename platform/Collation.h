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
    /// The same comparison made by ICU on every call (the reference for the fast path).
    int CompareIcu(std::string_view a, std::string_view b) const;
    /// Appends the sort key of s, ending in a NUL byte; keys compare byte by byte
    /// (memcmp, shorter first) exactly as Compare compares their texts.
    void AppendKey(std::string_view s, std::string& out) const;
    /// The ICU locale the collator was opened for ("" for the root collation).
    const std::string& LocaleName() const { return locale_; }

    /// True when comparisons run on per-byte weight tables instead of calling ICU: every
    /// byte of the code page maps to a fixed run of collation elements, so a text's
    /// weights are its bytes' weights in order. Verified against ICU when built.
    bool HasFastPath() const { return fast_.usable; }

    /// A place in a text's fast-path key, so that reading on starts where the last read
    /// ended instead of at the text's beginning; KeyCursor{} is the key's start.
    struct KeyCursor {
        uint64_t byte : 59; ///< where the unit being read starts
        uint64_t taken : 3; ///< weights of that unit already read
        uint64_t level : 2; ///< 0 primary, 1 secondary, 2 past the end
    };
    /// Writes up to max bytes of the fast-path key of s from at on, and moves at past them;
    /// answers how many it wrote (fewer than max only at the key's end). The key is the
    /// primary ranks, a 1, then the secondary ranks, all ranks >= 2: comparing keys byte by
    /// byte, shorter first, is comparing their texts.
    size_t KeyBytes(std::string_view s, KeyCursor& at, uint8_t* out, size_t max) const;
    /// Compares the fast-path keys of a and b from their cursors on: the comparison of the
    /// texts when their keys agree up to there.
    int CompareFrom(std::string_view a, KeyCursor atA, std::string_view b, KeyCursor atB) const;

    ~Collation();
    Collation(const Collation&) = delete;
    Collation& operator=(const Collation&) = delete;

private:
    explicit Collation(std::string locale);
    friend struct CollationHolder;

    friend class SortKeys;
    void AppendKey(const UCollator* collator, std::string_view s, std::string& out) const;
    void BuildFastPath();
    bool VerifyFastPath() const;

    // The ranks of the primary and secondary weights of one byte, or of a pair of bytes
    // that the collation contracts into one unit.
    struct Weights {
        uint8_t primaryLength = 0;
        uint8_t primary[4];
        uint8_t secondaryLength = 0;
        uint8_t secondary[4];
    };
    struct Pair {
        unsigned char second;
        Weights weights;
    };
    struct FastTables {
        bool usable = false;
        Weights byte[256];
        bool startsPair[256];
        std::vector<Pair> pairs[256]; // by first byte
        // A single byte's weights of each level in one number, its length included, for
        // stepping over bytes that weigh the same; 0 for a byte that may start a pair.
        uint64_t alike[2][256];
    };
    friend struct KeyStream;

    std::string locale_;
    UCollator* collator_ = nullptr;
    char16_t table_[256];
    FastTables fast_{};
};

/// CompareStringA with NORM_IGNORECASE, as the comparison of lists: -1, 0 or 1.
inline int AnsiCompareText(std::string_view a, std::string_view b) {
    return Collation::Instance().Compare(a, b);
}
/// True when the two texts are equal under AnsiCompareText.
inline bool AnsiSameText(std::string_view a, std::string_view b) {
    return AnsiCompareText(a, b) == 0;
}

struct KeyRecord;

/// The sort keys of many texts, made once, so that sorting and grouping a large list
/// compares bytes instead of converting the texts on every comparison.
class SortKeys {
public:
    /// Text number i of the texts being keyed; the texts must outlive the keys.
    using TextOf = std::string_view (*)(const void* context, size_t i);

    /// Makes the keys of count texts, read through textOf(context, i).
    SortKeys(size_t count, TextOf textOf, const void* context);

    size_t Size() const { return count_; }
    /// Compares the texts behind keys i and j: negative, zero or positive.
    int Compare(size_t i, size_t j) const;

    struct Ordering {
        std::vector<uint32_t> order;      ///< text numbers by text, equal texts by number
        std::vector<uint8_t> startsGroup; ///< 1 where a text differs from the one before it
    };
    /// Orders the texts; the group marks are filled only when asked for.
    Ordering Order(bool withGroups) const;

private:
    using Cursor = Collation::KeyCursor;
    // Records [first, last) agree on their first depth key bytes and hold the next 24.
    struct Run {
        size_t first, last, depth;
    };
    std::string_view Key(size_t i) const {
        return std::string_view(arena_.get() + offset_[i], offset_[i + 1] - offset_[i]);
    }
    std::string_view Text(size_t i) const { return textOf_(context_, i); }
    // On the fast path, cursors hold where each text's key has been read up to; on ICU's,
    // they are null and a key's bytes are read at their place in the arena.
    void LoadChunks(KeyRecord& r, size_t at, Cursor* cursors) const;
    int CompareFrom(const KeyRecord& x, const KeyRecord& y, size_t depth,
                    const Cursor* cursors) const;
    void FinishRuns(KeyRecord* records, const Run& sorted, size_t from, size_t to, Cursor* cursors,
                    uint8_t* startsGroup, std::vector<Run>& work, std::vector<Run>* large) const;
    void SortOnOneCore(KeyRecord* records, const Run& run, Cursor* cursors,
                       uint8_t* startsGroup) const;
    void SortOnAllCores(KeyRecord* records, size_t count, Cursor* cursors,
                        uint8_t* startsGroup) const;

    const Collation& collation_ = Collation::Instance();
    // On the fast path the keys are the texts' weights, read from the texts when needed;
    // otherwise ICU's keys are made once and kept in the arena.
    const bool fromTexts_ = collation_.HasFastPath();
    size_t count_;
    TextOf textOf_;
    const void* context_;
    std::unique_ptr<char[]> arena_;
    std::vector<size_t> offset_{0};
};
