#pragma once
// The odds of two animals known by their words, through the catalogue: every
// look of the babies with its exact chance and its name by the catalogue's
// naming rule, what a baby of that look may carry unseen (per allele, the
// whole chance over the genotypes that do not show it) and, for a dominant
// allele whose homozygote looks alike, the chance it is homozygous; for a
// clutch the expected number and the chance of at least one.
//
// Each parent's genotype at a locus is its founder prior (the bare look, each
// claim with its chance); the parents are apart and loci pass on apart, so
// the babies' looks are locus_odds' CombineLoci of each locus's children.
// The clutch chance averages over the parents' true genotypes, which are the
// same for every egg: per locus one law whose points are the pairs of the
// parents' genotypes (AtLeastOneInClutch).

#include <string>
#include <string_view>
#include <vector>

#include "engine/genetics/catalogue_words.h"
#include "engine/genetics/locus_odds.h"
#include "engine/odds/odds.h"

namespace clutchcast {

struct TCataloguePhenotype {
    TCrossLook Baby;        // looks, name, chance of one egg, what it carries unseen
    double Expected = 0;    // clutch x chance
    double AtLeastOne = 0;  // chance that the clutch holds at least one
};

struct TCatalogueOdds {
    int Clutch = kDefaultClutch;
    // Higher chance first; equal chances: fewer looks first, then by the
    // looks' catalogue numbers. Looks of chance 0 are left out; the chances
    // add up to exactly 1.
    std::vector<TCataloguePhenotype> Phenotypes;
};

// What a baby may carry unseen, in the odds' words: "50.00% het Amel, 50.00%
// het Ultra", "het Stripe", "33.33% homozygous Tessera"; a sure one has no
// percentage; empty when none.
[[nodiscard]] std::string UnseenText(const TGeneticsCatalogue& catalogue, const std::vector<TUnseenChance>& unseen,
                                     std::string_view decimalSeparator);

// One locus's model and the parents' joint law over its genotypes, [dam *
// genotypes + sire]: apart for two animals typed in words, related in a
// collection.
struct TLocusJoint {
    TLocusModel Model;
    std::vector<TFraction> Joint;
};

// The odds from each locus in play's joint law (a locus left out is normal
// in both); std::out_of_range for a clutch outside kMinClutch..kMaxClutch.
[[nodiscard]] TCatalogueOdds CalcCatalogueOddsOfJoints(const TGeneticsCatalogue& catalogue,
                                                       std::vector<TLocusJoint> joints, int clutch = kDefaultClutch);

// std::out_of_range for a clutch outside kMinClutch..kMaxClutch; a claim the
// locus cannot hold raises TLocusClaimError (ReadCatalogueWords refuses such
// words first).
[[nodiscard]] TCatalogueOdds CalcCatalogueOdds(const TGeneticsCatalogue& catalogue, const TAnimalClaims& female,
                                               const TAnimalClaims& male, int clutch = kDefaultClutch);

}  // namespace clutchcast
