/*
 * Turns a pairing into clutch odds in two steps: each gene's joint law of the two parents is
 * copied out of the family chances, stopping at the first gene without an exact one, and the
 * general pair calculator then runs on those laws.
 */
#include "engine/family/family_pair_odds.h"

#include <cstddef>
#include <string>

#include "engine/cross/catalogue.h"

namespace clutchcast {

TPairGenotypes FamilyPairGenotypes(const TFamilyChances& chances, TAnimalId female, TAnimalId male)
{
    TPairGenotypes parents;
    for (int gene = 0; gene < kGeneCount; ++gene) {
        const TJoint joint = chances.PairJoint(female, male, gene);
        if (joint.Kind != TAnswerKind::Exact) {
            // The message begins with the gene it is about.
            throw TPairOddsError("the pair's odds cannot be reckoned: " + joint.Message);
        }
        TGeneJoint& law = parents.at(static_cast<std::size_t>(gene));
        for (int f = 0; f < kGenotypeCount; ++f) {
            for (int m = 0; m < kGenotypeCount; ++m) {
                // Both tables take the female's genotype first; swapping the indices on one side
                // would exchange the parents.
                law.At(f, m) = joint.At(f, m);
            }
        }
    }
    return parents;
}

TOddsResult CalcFamilyPairOdds(const TFamilyChances& chances, TAnimalId female, TAnimalId male, int clutch)
{
    CheckClutchSize(clutch);  // before every gene's joint is reckoned
    return CalcPairOdds(FamilyPairGenotypes(chances, female, male), clutch);
}

}  // namespace clutchcast
