#pragma once
// The offspring tally: distinct genotypes in first-seen order, each with the
// number of Punnett-square cells that gave it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/cross/genotype.h"
#include "engine/cross/string_list.h"

namespace clutchcast {

class TStringGridStore;

class TResultList : public TStringList {
public:
    // Counts one occurrence: the first exactly equal entry (case-sensitive)
    // goes up by one, or the genotype is appended with count 1.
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

    // Counts every inner cell of a square as FillSquare leaves it, columns
    // outer, rows inner, under the canonical form of its text: the same
    // entries, order and counts as AddGenotype(SortPairs(cell)) per cell.
    //
    // No cell is read or searched for. Both parents list the same traits in
    // the same order, so every gamete holds one letter per trait at the same
    // places, and a cell's canonical form is fixed by how many mutant alleles
    // each of its pairs has. Read as base-3 digits, one per trait, those
    // counts give a key below 3^pairs; a gamete's own key has digit p set when
    // its letter p is the mutant allele, and a cell's key is the sum of its
    // two gametes' keys. The counting loop adds two numbers and bumps one
    // table entry per cell; each entry's text is then made from the gametes
    // of its first cell. Gametes that do not form such a square (no cross
    // makes them) are refused with std::invalid_argument.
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
    void AppendNew(std::string_view genotype, std::int32_t count);
    void StartEmpty();

    // Count of entry i; may be longer than the list (see RemoveCountAt).
    std::vector<std::int32_t> counts_;
};

}  // namespace clutchcast
