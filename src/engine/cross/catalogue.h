#pragma once
// The sixteen traits: their letters, names, pair codes and the make-up of the
// seven combination traits. Constant data; nothing writes it at run time.
//
// Trait index 0..15; the mutant allele is 'a' + index, the normal allele
// 'A' + index. Traits 0..8 are single genes, 9..15 combos of two of them.
// A trait's check box number is index + 1.

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace clutchcast {

inline constexpr int kTraitCount = 16;
inline constexpr int kGeneCount = 9;
inline constexpr int kNoTrait = -1;  // "no trait" and "no combo"

using TTraitTable = std::array<std::string_view, kTraitCount>;

extern const TTraitTable VisualCaption;  // "Amelanistic" ...
extern const TTraitTable HetCaption;     // "Het Amelanistic" ...
extern const TTraitTable TraitName;      // "Amel" ...
extern const TTraitTable HetName;        // "het. Amel" ...
extern const TTraitTable HetCode;        // "Aa" ...
extern const TTraitTable VisualCode;     // "aa" ...
extern const TTraitTable NormalCode;     // "AA" ...
// Identity tables: the selection-set element standing for trait i.
extern const std::array<unsigned char, kTraitCount> VisualElement;
extern const std::array<unsigned char, kTraitCount> HetElement;

// Two index spaces meet here: trait indexes count from 0, check box numbers
// from 1. Each test below comes in the form its callers count in.

inline constexpr int kFirstCombo = 9;

// A combo's two component genes (trait indexes), in make-up order.
struct TComboParts {
    int First;
    int Second;
    bool operator==(const TComboParts&) const = default;
};

// The make-up of combos 9..15: Butter, Opal, Amber, Snow, Blizzard, Pewter,
// Ghost. Every other combo rule (ComboOf, IsComboGene, ComboParts) is read
// from this table.
inline constexpr std::array<TComboParts, kTraitCount - kFirstCombo> kComboMakeUp = {{
    {0, 5},
    {0, 7},
    {5, 6},
    {0, 1},
    {0, 2},
    {8, 2},
    {1, 6},
}};

// Indexed by check box number 1..16 (not by trait index): true for 10..16.
// Any other number is no combo.
[[nodiscard]] bool IsCombo(int boxNumber);
// The same by trait index 0..15: true for 9..15.
[[nodiscard]] bool IsComboTrait(int trait);

// The two component genes of combo trait 9..15, in make-up order (Pewter gives
// Bloodred first); nothing for any other trait.
[[nodiscard]] std::optional<TComboParts> ComboParts(int trait);
// The same through two out-parameters; for a trait that is no combo nothing is
// stored and both keep what they held.
void ComboParts(int trait, int& first, int& second);

// The components' visual (or het) codes joined in ComboParts order: "iicc".
[[nodiscard]] std::string ComboCode(int trait, bool visual);

// The combo of each pair of traits, lower gene first; kNoTrait elsewhere.
// Indexed by any two traits, so that the folds look up a pair of pairs
// without a range check.
using TComboTable = std::array<std::array<signed char, kTraitCount>, kTraitCount>;
[[nodiscard]] constexpr TComboTable MakeComboTable()
{
    TComboTable table{};
    for (auto& row : table) {
        row.fill(static_cast<signed char>(kNoTrait));
    }
    for (std::size_t i = 0; i < kComboMakeUp.size(); ++i) {
        const auto low = static_cast<std::size_t>(std::min(kComboMakeUp[i].First, kComboMakeUp[i].Second));
        const auto high = static_cast<std::size_t>(std::max(kComboMakeUp[i].First, kComboMakeUp[i].Second));
        table[low][high] = static_cast<signed char>(kFirstCombo + static_cast<int>(i));
    }
    return table;
}
inline constexpr TComboTable kComboOfTraits = MakeComboTable();

// The combo whose genes are (gene1, gene2) in ascending index order, else -1:
// the order in which the pairs stand in a sorted genotype. Pewter is
// recognised only as (2, 8).
[[nodiscard]] constexpr int ComboOf(int gene1, int gene2)
{
    if (gene1 < 0 || gene1 >= kTraitCount || gene2 < 0 || gene2 >= kTraitCount) {
        return kNoTrait;
    }
    return kComboOfTraits[static_cast<std::size_t>(gene1)][static_cast<std::size_t>(gene2)];
}

namespace detail {
inline constexpr unsigned kComboGeneBits = [] {
    unsigned bits = 0;
    for (const TComboParts& parts : kComboMakeUp) {
        bits |= (1U << static_cast<unsigned>(parts.First)) | (1U << static_cast<unsigned>(parts.Second));
    }
    return bits;
}();
}  // namespace detail

// True for a gene that some combo is made of (0, 1, 2, 5, 6, 7, 8).
[[nodiscard]] constexpr bool IsComboGene(int gene)
{
    return gene >= 0 && gene < kTraitCount && ((detail::kComboGeneBits >> static_cast<unsigned>(gene)) & 1U) != 0;
}

}  // namespace clutchcast
