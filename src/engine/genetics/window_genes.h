#pragma once
// The main window's nine genes as a view of the catalogue: each trait index
// 0..8 names its catalogue locus and allele, so that a ticked box becomes a
// catalogue claim with no second list of genes. Motley and Stripe are two
// alleles of one locus there, though the report and the Punnett square count
// them as two genes; the odds the boxes ask for reckon through the catalogue
// and say so where the two answers part.

#include <array>
#include <string>
#include <string_view>

#include "engine/cross/catalogue.h"
#include "engine/cross/cross.h"
#include "engine/genetics/catalogue_odds.h"
#include "engine/genetics/catalogue_words.h"
#include "engine/odds/odds.h"

namespace clutchcast {

struct TWindowGeneName {
    std::string_view Locus;
    std::string_view Allele;
};

// By trait index: the locus and allele of each of the window's genes.
inline constexpr std::array<TWindowGeneName, kGeneCount> kWindowGeneNames = {{
    {"Albino", "Amel"},
    {"Anery A", "Anery A"},
    {"Charcoal", "Charcoal"},
    {"Motley/Stripe", "Stripe"},
    {"Motley/Stripe", "Motley"},
    {"Caramel", "Caramel"},
    {"Hypo", "Hypo"},
    {"Lavender", "Lavender"},
    {"Bloodred", "Bloodred"},
}};

// One window gene found in a catalogue: its locus, its allele (1 for the
// locus's first mutant allele) and the look of that allele.
struct TWindowAllele {
    int Locus = 0;
    int Allele = 1;
    int Look = kNoLook;
};
using TWindowAlleles = std::array<TWindowAllele, kGeneCount>;

// The window's genes in that catalogue; TCatalogueError naming the gene when
// the catalogue has no such locus or allele.
[[nodiscard]] TWindowAlleles FindWindowAlleles(const TGeneticsCatalogue& catalogue);
// The same in the built-in catalogue, found once.
[[nodiscard]] const TWindowAlleles& BuiltInWindowAlleles();
// The trait index 0..8 of a catalogue locus and allele, or kNoTrait.
[[nodiscard]] int WindowGeneOf(const TWindowAlleles& alleles, int locus, int allele);

// One parent's boxes as catalogue claims: a visual box is the allele's look,
// a het box (unless the visual one is ticked too) the allele carried unseen
// with its certainty, which must be one of the keeper's labels
// (std::invalid_argument otherwise). TLocusClaimError when the boxes are no
// genotype of one locus (Motley and Stripe both shown, a Stripe het Motley);
// claims are in catalogue order.
[[nodiscard]] TAnimalClaims WindowClaims(const TGeneticsCatalogue& catalogue, const TWindowAlleles& alleles,
                                         TTraitSet visual, TTraitSet het, const THetChances& chances);

// Catalogue odds of babies that can show and carry only the window's genes
// as the report's kind of odds: looks by gene, hets by gene, the looks named
// by the catalogue's rule. std::logic_error for a look or an unseen allele
// outside the window's genes.
[[nodiscard]] TOddsResult AsWindowOdds(const TWindowAlleles& alleles, const TCatalogueOdds& odds);

// The odds the boxes ask for, and a line for under them when the catalogue's
// answer is not the report's (Motley with Stripe), empty otherwise.
struct TWindowOdds {
    TOddsResult Odds;
    std::string Note;
};

// Through the built-in catalogue: looks named by its rule, possible hets in
// its order. Where a parent's boxes are no genotype of the catalogue, the
// report's own reckoning (CalcOdds) with a note saying why. Checks the sets,
// chances and clutch as CalcOdds does.
[[nodiscard]] TWindowOdds CalcWindowOdds(const TSelection& selection, const THetCertainties& certainties,
                                         int clutch = kDefaultClutch);

}  // namespace clutchcast
