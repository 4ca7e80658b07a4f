#pragma once
// Genotype strings: two-letter pairs, one per trait. A pair is visual (both
// letters the mutant allele), het (one of each) or normal (both the normal
// allele); see IsMutantAllele. The canonical form of a genotype holds
// at most one pair per trait, pairs in ascending trait index, each pair with
// its lower byte value first (so "Aa", never "aA").

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/cross/catalogue.h"
#include "engine/cross/string_list.h"

namespace clutchcast {

class TStringGridStore;

// A 16-bit set of trait indexes; element i stands for trait i.
class TTraitSet {
public:
    constexpr TTraitSet() = default;
    constexpr void Include(unsigned element)
    {
        if (element < 16U) {
            bits_ = static_cast<std::uint16_t>(bits_ | (1U << element));
        }
    }
    [[nodiscard]] constexpr bool Contains(unsigned element) const
    {
        return element < 16U && ((bits_ >> element) & 1U) != 0U;
    }
    [[nodiscard]] constexpr bool IsEmpty() const { return bits_ == 0; }
    constexpr void ClearAll() { bits_ = 0; }
    [[nodiscard]] constexpr std::uint16_t Bits() const { return bits_; }
    // The set of those bits, as Bits gives them (a set kept as a map key).
    [[nodiscard]] static constexpr TTraitSet FromBits(std::uint16_t bits)
    {
        TTraitSet set;
        set.bits_ = bits;
        return set;
    }
    constexpr bool operator==(const TTraitSet&) const = default;

private:
    std::uint16_t bits_ = 0;
};

// The trait index of the pair's first letter, either case, or -1. The trait
// letters run from 'a' in trait order, as the catalogue's codes list them; a
// table of all 256 bytes answers in one look-up, as the tally's regrouping
// and the folds ask for every pair of every entry.
[[nodiscard]] inline int GeneOfPair(std::string_view pair)
{
    static constexpr auto kGeneOfLetter = [] {
        std::array<signed char, 256> table{};
        table.fill(static_cast<signed char>(kNoTrait));
        for (std::size_t gene = 0; gene < kTraitCount; ++gene) {
            table[std::size_t{'a'} + gene] = static_cast<signed char>(gene);
            table[std::size_t{'A'} + gene] = static_cast<signed char>(gene);
        }
        return table;
    }();
    return pair.empty() ? kNoTrait : kGeneOfLetter[static_cast<unsigned char>(pair.front())];
}

// True when element is not in set; an element above 15 never is.
[[nodiscard]] inline bool NotInSet(unsigned char element, TTraitSet set)
{
    return !set.Contains(element);
}

// The two letters of one pair as a table of pair slots holds them.
using TPairSlot = std::array<char, 2>;

// Writes the pairs of the filled slots (bit i of filled set for slot i), in
// slot order, to out and returns the number of letters written. Walking the
// set bits skips the empty slots without testing each one.
template <std::size_t N>
std::size_t ReadFilledSlots(std::uint64_t filled, const std::array<TPairSlot, N>& table, char* out)
{
    static_assert(N <= 64, "one bit per slot");
    std::size_t size = 0;
    for (; filled != 0; filled &= filled - 1) {
        const TPairSlot& pair = table[static_cast<std::size_t>(std::countr_zero(filled))];
        out[size++] = pair[0];
        out[size++] = pair[1];
    }
    return size;
}

// Brings genotype into canonical form in place. A later pair of the same trait
// replaces an earlier one; a single letter after the last whole pair is dropped.
void SortPairs(std::string& genotype);

// A trait's mutant allele is its lower-case letter, the normal allele its
// upper-case one. A byte above 96 counts as lower case, so the pair tests
// need no table.
[[nodiscard]] constexpr bool IsMutantAllele(char letter)
{
    return static_cast<unsigned char>(letter) > 96;
}
// The mutant (lower-case) allele of a trait letter of either case; any other
// byte is returned unchanged.
[[nodiscard]] constexpr char MutantAllele(char letter)
{
    return (letter >= 'A' && letter <= 'Z') ? static_cast<char>(letter - 'A' + 'a') : letter;
}
// The normal (upper-case) allele of a trait letter of either case; any other
// byte is returned unchanged.
[[nodiscard]] constexpr char NormalAllele(char letter)
{
    return (letter >= 'a' && letter <= 'z') ? static_cast<char>(letter - 'a' + 'A') : letter;
}
// How many of a whole pair's two letters are the mutant allele: 2 for a visual pair,
// 1 for a het pair, 0 for a normal one. Counted without a branch, for the
// passes over every pair of every tally entry.
[[nodiscard]] inline unsigned MutantAlleles(std::string_view pair)
{
    return (IsMutantAllele(pair[0]) ? 1U : 0U) + (IsMutantAllele(pair[1]) ? 1U : 0U);
}
[[nodiscard]] inline bool IsVisualPair(std::string_view pair)
{
    return pair.size() >= 2 && MutantAlleles(pair) == 2;
}
[[nodiscard]] inline bool IsHetPair(std::string_view pair)
{
    return pair.size() >= 2 && MutantAlleles(pair) == 1;
}

// The pairs of one genotype string, one per entry, in their order. An entry set
// to the empty string drops that pair when the list is joined again.
class TGeneList : public TStringList {
public:
    // Appends the genotype's whole pairs; a trailing single letter is dropped.
    void SplitPairs(std::string_view genotype);
    // The non-empty entries concatenated in list order.
    [[nodiscard]] std::string JoinPairs() const;
    // Appends the 2^N gametes of the list's N pairs to the grid: gamete k takes
    // pair i's first letter when bit i of k is 0, its second when it is 1, so
    // pair 0 alternates fastest. With female true each gamete goes into a new
    // last column of row 0, otherwise into a new last row of column 0.
    void EmitGametes(bool female, TStringGridStore& grid) const;
};

}  // namespace clutchcast
