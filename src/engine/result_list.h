#pragma once
// The offspring tally: distinct genotypes in first-seen order, each with the
// number of Punnett-square cells that gave it.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/genotype.h"
#include "engine/string_list.h"

namespace clutchcast {

class TStringGridStore;

class TResultList : public TStringList {
public:
    TResultList();
    ~TResultList() = default;
    TResultList(const TResultList&) = delete;
    TResultList& operator=(const TResultList&) = delete;
    TResultList(TResultList&&) = delete;
    TResultList& operator=(TResultList&&) = delete;

    // Counts one occurrence: an exactly equal entry (case-sensitive) goes up by
    // one, or the genotype is appended with count 1. Lookup is by hash, so the
    // tally stays linear in the number of cells.
    void AddGenotype(std::string_view genotype);
    // No range check beyond the counts themselves (std::out_of_range past
    // them): callers pass existing entries.
    [[nodiscard]] int CountAt(int index) const { return counts_.at(static_cast<std::size_t>(index)); }
    // Grows the counts with zeros when the index lies beyond them.
    void SetCountAt(int index, int value);
    // Shifts the counts behind index down one place, ahead of Delete(index).
    // The counts keep their length.
    void RemoveCountAt(int index);
    [[nodiscard]] std::int32_t TotalCount() const;

    // Counts every inner cell of the square (columns outer, rows inner) under
    // the canonical form of its text. Same entries, order and counts as
    // AddGenotype(SortPairs(cell)) per cell, but keyed by number; see the .cpp.
    void TallySquare(const TStringGridStore& grid);
    // The same for a square as FillSquare leaves it, every inner cell made
    // from its column's female gamete and its row's male gamete: a cell's key
    // is the sum of its gametes' keys, and an entry's text is made from the
    // gametes of its first cell, so no inner cell is read. Gametes that do not
    // fit the pattern are counted by TallySquare.
    void TallyCross(const TStringGridStore& grid);

    // Rewrites every entry as its visual, then het, then normal pairs, each
    // group in trait order.
    void GroupPairs();
    // Within each entry, folds two visual (then two het) pairs whose genes make
    // a combo into that combo's pair, at the first component's position.
    void FoldCombos();
    // Reduces every entry to its visual pairs ("AA" when it has none) and
    // merges equal entries into the first of them, summing their counts.
    void FoldToPhenotype();

private:
    // The lookup index holds entry numbers; hashing and comparing go through
    // the list's own strings, so no key is stored twice.
    struct EntryHash {
        using is_transparent = void;
        const TResultList* list;
        std::size_t operator()(int index) const;
        std::size_t operator()(std::string_view text) const;
    };
    struct EntryEqual {
        using is_transparent = void;
        const TResultList* list;
        bool operator()(int a, int b) const;
        bool operator()(int a, std::string_view b) const;
        bool operator()(std::string_view a, int b) const;
    };
    void RefreshIndex();
    void AppendNew(std::string_view genotype, std::int32_t count);
    void StartEmpty();

    std::unordered_set<int, EntryHash, EntryEqual> index_;
    std::uint64_t indexedRevision_ = 0;
    // Count of entry i; may be longer than the list (see RemoveCountAt).
    std::vector<std::int32_t> counts_;
};

}  // namespace clutchcast
