/*
 * Brings genotype strings into canonical form, converts them to and from lists of pairs, and
 * writes the gametes of such a list into a grid as headers. SplitPairs fills the list, entries may
 * then be edited, and JoinPairs closes it up again. EmitGametes reads the same entries and
 * enlarges the grid by one column or row per gamete.
 */
#include "engine/cross/genotype.h"

#include <array>
#include <stdexcept>

#include "engine/cross/catalogue.h"
#include "engine/cross/grid_store.h"

namespace clutchcast {

void SortPairs(std::string& genotype)
{
    // One slot per trait, filled in any order, read out in trait order.
    std::array<TPairSlot, kTraitCount> slots{};
    std::uint64_t filled = 0;
    for (std::size_t p = 0; p + 1 < genotype.size(); p += 2) {
        char first = genotype[p];
        char second = genotype[p + 1];
        // Upper-case letters have the lower byte values, so "aA" becomes "Aa".
        if (static_cast<unsigned char>(first) > static_cast<unsigned char>(second)) {
            std::swap(first, second);
        }
        const int gene = GeneOfPair(std::string_view(&first, 1));
        if (gene == kNoTrait) {
            // Callers never pass such a pair; refuse it rather than lose it.
            throw std::invalid_argument("Not a trait pair: " + std::string{first, second});
        }
        slots[static_cast<std::size_t>(gene)] = {first, second};
        filled |= std::uint64_t{1} << static_cast<unsigned>(gene);
    }
    std::array<char, 2 * kTraitCount> sorted{};
    const std::size_t size = ReadFilledSlots(filled, slots, sorted.data());
    // Assigned only after the loop has accepted every pair, so a throw leaves genotype unchanged.
    genotype.assign(sorted.data(), size);
}

void TGeneList::SplitPairs(std::string_view genotype)
{
    for (std::size_t p = 0; p + 1 < genotype.size(); p += 2) {
        Add(std::string(genotype.substr(p, 2)));
    }
}

std::string TGeneList::JoinPairs() const
{
    std::string joined;
    for (const auto& pair : *this) {
        joined += pair;
    }
    return joined;
}

void TGeneList::EmitGametes(bool female, TStringGridStore& grid) const
{
    const int pairs = Count();
    // Up to 30 pairs, the 2^30 gametes still fit the grid's int counts.
    if (pairs >= 31) {
        throw std::length_error("Too many pairs for one gamete set");
    }
    const unsigned gametes = 1U << static_cast<unsigned>(pairs);
    std::string gamete;
    gamete.reserve(static_cast<std::size_t>(pairs));
    for (unsigned k = 0; k < gametes; ++k) {
        gamete.clear();
        for (int i = 0; i < pairs; ++i) {
            const std::string& pair = Strings(i);
            // For the pairs "Aa" and "Bb", k = 0 to 3 gives AB, aB, Ab, ab.
            const std::size_t side = (k >> static_cast<unsigned>(i)) & 1U;
            if (side < pair.size()) {
                gamete += pair[side];
            }
        }
        if (female) {
            // Headers go after the columns already there, so a caller who wants them from column 1
            // on first sets the count to 1.
            grid.SetColCount(grid.ColCount() + 1);
            grid.SetCell(grid.ColCount() - 1, 0, gamete);
        } else {
            grid.SetRowCount(grid.RowCount() + 1);
            grid.SetCell(0, grid.RowCount() - 1, gamete);
        }
    }
}

}  // namespace clutchcast
