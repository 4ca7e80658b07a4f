#pragma once
// Exact odds through the locus model: the babies of two genotypes (or of two
// laws over genotypes) at one locus, what they show and what they carry
// unseen; and the looks of babies over several loci, which pass on apart,
// each named by the catalogue's naming rule.

#include <vector>

#include "engine/genetics/locus_model.h"
#include "engine/odds/fraction.h"

namespace clutchcast {

// [child genotype]: the chance of each genotype in a baby of a dam and a
// sire of these genotypes.
[[nodiscard]] std::vector<TFraction> ChildGenotypes(const TLocusModel& model, int dam, int sire);
// The same when each parent's genotype is a chance per genotype (each law
// adds up to 1), the parents apart.
[[nodiscard]] std::vector<TFraction> ChildGenotypes(const TLocusModel& model, const std::vector<TFraction>& dam,
                                                    const std::vector<TFraction>& sire);
// The same from the parents' joint law, [dam * genotypes + sire] (related
// parents of a collection).
[[nodiscard]] std::vector<TFraction> ChildGenotypesOfJoint(const TLocusModel& model,
                                                           const std::vector<TFraction>& joint);
// The joint law of two parents apart.
[[nodiscard]] std::vector<TFraction> JointOfParents(const std::vector<TFraction>& dam,
                                                    const std::vector<TFraction>& sire);

// A mutant allele and its chance among the babies of one look.
struct TAlleleChance {
    int Allele = 1;
    TFraction Chance;
    bool operator==(const TAlleleChance&) const = default;
};

// One look at one locus: its chance, and given it, the chance of each allele
// carried unseen (Hets) and of the homozygote of each dominant allele that
// looks like one copy (Homozygous). Chances of 0 are left out.
struct TLocusLook {
    int Look = kNoLook;
    TFraction Chance;
    std::vector<TAlleleChance> Hets;
    std::vector<TAlleleChance> Homozygous;
};

struct TLocusOdds {
    int Locus = 0;
    std::vector<TLocusLook> Looks;  // normal first, then in catalogue order; none of chance 0
};

// The looks of a law over genotypes.
[[nodiscard]] TLocusOdds LooksOfGenotypes(const TLocusModel& model, const std::vector<TFraction>& genotypes);
[[nodiscard]] TLocusOdds LocusOdds(const TLocusModel& model, int dam, int sire);

// Something a baby of one look may carry unseen, at one locus.
struct TUnseenChance {
    int Locus = 0;
    int Allele = 1;
    bool Homozygous = false;  // the homozygote of a dominant allele, else one copy unseen
    TFraction Chance;
};

// A look over several loci: the looks shown (in catalogue order), its name,
// its chance and what it may carry unseen, locus by locus.
struct TCrossLook {
    std::vector<int> Looks;
    std::string Name;
    TFraction Chance;
    std::vector<TUnseenChance> Unseen;
};

// Every look of the babies when the loci pass on apart: one look per locus,
// its chance the product; most likely first, ties by name.
[[nodiscard]] std::vector<TCrossLook> CombineLoci(const TGeneticsCatalogue& catalogue,
                                                  const std::vector<TLocusOdds>& loci);

}  // namespace clutchcast
