#pragma once
// The sixteen traits: their letters, names, pair codes and the make-up of the
// seven combination traits. Constant data; nothing writes it at run time.
//
// Trait index 0..15; the mutant allele is 'a' + index, the normal allele
// 'A' + index. Traits 0..8 are single genes, 9..15 combos of two of them.
// A trait's check box number is index + 1.

#include <array>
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

// Indexed by check box number 1..16 (not by trait index): true for 10..16.
// Any other number is no combo.
[[nodiscard]] bool IsCombo(int boxNumber);
// The same by trait index 0..15: true for 9..15.
[[nodiscard]] bool IsComboTrait(int trait);

// A combo's two component genes (trait indexes), in make-up order.
struct TComboParts {
    int First;
    int Second;
    bool operator==(const TComboParts&) const = default;
};

// The two component genes of combo trait 9..15, in make-up order (Pewter gives
// Bloodred first); nothing for any other trait.
[[nodiscard]] std::optional<TComboParts> ComboParts(int trait);
// The same through two out-parameters; for a trait that is no combo nothing is
// stored and both keep what they held.
void ComboParts(int trait, int& first, int& second);

// The components' visual (or het) codes joined in ComboParts order: "iicc".
[[nodiscard]] std::string ComboCode(int trait, bool visual);

// The combo whose genes are (gene1, gene2) in ascending index order, else -1.
// Pewter is recognised only as (2, 8).
[[nodiscard]] int ComboOf(int gene1, int gene2);

}  // namespace clutchcast
