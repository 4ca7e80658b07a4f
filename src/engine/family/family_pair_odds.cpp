/*
 * Turns the joint genotypes of a pair, taken from the family chances, into the odds of its clutch.
 * With a catalogue, each locus's joint goes whole to the catalogue odds; without one, the joints
 * are folded into copies of one allele per trait and go to CalcPairOdds. Both paths draw on the
 * same exact joints, and the first gene without one ends the reckoning with TPairOddsError.
 */
#include "engine/family/family_pair_odds.h"

#include <cstddef>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>

#include "engine/cross/catalogue.h"
#include "engine/genetics/catalogue_odds.h"
#include "engine/genetics/window_genes.h"

namespace clutchcast {

namespace {

TJoint ExactPairJoint(const TFamilyChances& chances, TAnimalId female, TAnimalId male, int gene)
{
    TJoint joint = chances.PairJoint(female, male, gene);
    if (joint.Kind != TAnswerKind::Exact) {
        // The message begins with the gene it is about.
        throw TPairOddsError("the pair's odds cannot be reckoned: " + joint.Message);
    }
    return joint;
}

}  // namespace

TPairGenotypes FamilyPairGenotypes(const TFamilyChances& chances, TAnimalId female, TAnimalId male)
{
    const TGeneticsCatalogue* catalogue = chances.Catalogue();
    const std::optional<TWindowAlleles> alleles =
        catalogue == nullptr ? std::nullopt : std::optional<TWindowAlleles>(FindWindowAlleles(*catalogue));
    TPairGenotypes parents;
    for (int trait = 0; trait < kGeneCount; ++trait) {
        const TWindowAllele* window = alleles ? &alleles->at(static_cast<std::size_t>(trait)) : nullptr;
        const int gene = window != nullptr ? catalogue->GeneOf(window->Locus, window->Allele) : trait;
        const TJoint joint = ExactPairJoint(chances, female, male, gene);
        // Per genotype of the locus, the copies of the gene's allele in it.
        const int allele = window != nullptr ? window->Allele : 1;
        std::vector<int> copies;
        for (const auto& pair : chances.LocusOf(gene).GenotypeAlleles) {
            // A genotype of two different alleles counts at most 1, one holding the allele twice
            // counts 2, and other alleles of the locus count as 0.
            copies.push_back((pair[0] == allele ? 1 : 0) + (pair[1] == allele ? 1 : 0));
        }
        TGeneJoint& law = parents.at(static_cast<std::size_t>(trait));
        for (int f = 0; f < joint.Genotypes; ++f) {
            for (int m = 0; m < joint.Genotypes; ++m) {
                // Adds rather than assigns, as several genotypes can share a count: with alleles
                // 0, 1 and 2 and the gene at 1, the pairs {0, 0}, {0, 2} and {2, 2} all fall in
                // row 0.
                law.At(copies[static_cast<std::size_t>(f)], copies[static_cast<std::size_t>(m)]) += joint.At(f, m);
            }
        }
    }
    return parents;
}

std::vector<TLocusJoint> FamilyPairLoci(const TFamilyChances& chances, TAnimalId female, TAnimalId male)
{
    std::vector<TLocusJoint> loci;
    std::set<int> done;
    for (int gene = 0; gene < chances.GeneCount(); ++gene) {
        const TLocusModel& locus = chances.LocusOf(gene);
        // Genes of one locus share its joint, so the locus is taken at its first gene; listing it
        // again would count its effect twice.
        if (!done.insert(locus.Locus).second) {
            continue;
        }
        TJoint joint = ExactPairJoint(chances, female, male, gene);
        // A locus where both surely carry nothing adds only a normal look.
        if (joint.Chances.front().IsOne()) {
            continue;
        }
        loci.push_back({locus, std::move(joint.Chances)});
    }
    return loci;
}

TCatalogueOdds CalcFamilyPairCatalogueOdds(const TFamilyChances& chances, TAnimalId female, TAnimalId male, int clutch)
{
    CheckClutchSize(clutch);
    return CalcCatalogueOddsOfJoints(chances.Genetics(), FamilyPairLoci(chances, female, male), clutch);
}

TOddsResult CalcFamilyPairOdds(const TFamilyChances& chances, TAnimalId female, TAnimalId male, int clutch)
{
    CheckClutchSize(clutch);  // before every gene's joint is reckoned
    const TGeneticsCatalogue* catalogue = chances.Catalogue();
    if (catalogue == nullptr) {
        return CalcPairOdds(FamilyPairGenotypes(chances, female, male), clutch);
    }
    return AsWindowOdds(FindWindowAlleles(*catalogue),
                        CalcCatalogueOddsOfJoints(*catalogue, FamilyPairLoci(chances, female, male), clutch));
}

}  // namespace clutchcast
