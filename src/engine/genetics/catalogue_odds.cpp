/*
 * Turns the claims of two parents into the looks of their babies, with the odds for one egg and
 * for a clutch. CalcCatalogueOdds builds a joint law of the parents' genotypes for each locus that
 * either of them names, and passes these to CalcCatalogueOddsOfJoints, which can also be called
 * with joints made elsewhere. There each locus yields the chances of its looks, CombineLoci joins
 * them into whole babies, and AtLeastOneInClutch gets one law per locus for each baby.
 * TLocusParents keeps these laws by look, so babies that share a look at a locus share the law.
 */
#include "engine/genetics/catalogue_odds.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <set>
#include <utility>

namespace clutchcast {

namespace {

std::size_t At(int index)
{
    return static_cast<std::size_t>(index);
}

std::vector<TFraction> ClaimLaw(const TGeneticsCatalogue& catalogue, const TLocusModel& model,
                                const TAnimalClaims& claims)
{
    // A locus the animal's words do not name keeps this default claim; if it is named more than
    // once, the last one counts.
    TLocusClaim claim;
    for (const TLocusWords& words : claims) {
        if (words.Locus == model.Locus) {
            claim = words.Claim;
        }
    }
    std::vector<TFraction> law;
    law.reserve(At(model.GenotypeCount()));
    for (const int weight : FounderPrior(catalogue, model, claim)) {
        // The founder weights are whole numbers out of PriorScale, so the chances stay exact.
        law.emplace_back(weight, model.Model.PriorScale);
    }
    return law;
}

// One locus in play: its model and the parents' joint law.
struct TLocusParents {
    TLocusModel Model;
    std::vector<TFraction> Joint;  // [dam * genotypes + sire]
    // Per look the clutch law, built when first asked.
    std::map<int, TClutchLaw> Laws;

    // Points are the parents' genotype pairs, each with the chance that
    // their baby shows look; pairs of equal chance are one point, as the
    // clutch reckoning only sees the chance.
    const TClutchLaw& LawOf(int look)
    {
        // References into a std::map stay valid when other laws are added, so a law handed out
        // earlier is not disturbed.
        if (const auto found = Laws.find(look); found != Laws.end()) {
            return found->second;
        }
        const int count = Model.GenotypeCount();
        // Transmission counts are out of GameteScale squared, one factor for each parent; the cast
        // makes the product a double from the start.
        const double scale = static_cast<double>(Model.Model.GameteScale) * Model.Model.GameteScale;
        // Keyed by the whole count, so equal chances meet without comparing doubles. With
        // GameteScale 2, two pairs of weight 0.25 that both count 1 become one point of weight 0.5
        // and chance 1 / 4 = 0.25.
        std::map<int, double> byFactor;  // transmissions out of scale -> weight
        for (int d = 0; d < count; ++d) {
            for (int s = 0; s < count; ++s) {
                const TFraction& parents = Joint[(At(d) * At(count)) + At(s)];
                if (parents.IsZero()) {
                    continue;
                }
                int shows = 0;
                for (int c = 0; c < count; ++c) {
                    if (Model.GenotypeLook[At(c)] == look) {
                        shows += Model.Model.Transmission(d, s, c);
                    }
                }
                byFactor[shows] += parents.ToDouble();
            }
        }
        TClutchLaw law;
        for (const auto& [shows, weight] : byFactor) {
            law.push_back({weight, static_cast<double>(shows) / scale});
        }
        return Laws.emplace(look, std::move(law)).first->second;
    }
};

// Chances are compared as exact fractions, so a tie is a true one and passes on to the number of
// looks, then to the looks themselves.
bool ComesFirst(const TCataloguePhenotype& x, const TCataloguePhenotype& y)
{
    if (x.Baby.Chance != y.Baby.Chance) {
        return x.Baby.Chance > y.Baby.Chance;
    }
    if (x.Baby.Looks.size() != y.Baby.Looks.size()) {
        return x.Baby.Looks.size() < y.Baby.Looks.size();
    }
    return x.Baby.Looks < y.Baby.Looks;
}

}  // namespace

std::string UnseenText(const TGeneticsCatalogue& catalogue, const std::vector<TUnseenChance>& unseen,
                       std::string_view decimalSeparator)
{
    std::string text;
    for (const TUnseenChance& chance : unseen) {
        if (!text.empty()) {
            text += ", ";
        }
        if (!chance.Chance.IsOne()) {
            text += PercentText(chance.Chance, decimalSeparator);
            text += "% ";
        }
        text += chance.Homozygous ? "homozygous " : "het ";
        // Alleles are numbered from 1 here, hence the - 1; at() throws for a number outside the
        // list.
        text += catalogue.Loci.at(At(chance.Locus)).Alleles.at(At(chance.Allele - 1)).Name;
    }
    return text;
}

TCatalogueOdds CalcCatalogueOdds(const TGeneticsCatalogue& catalogue, const TAnimalClaims& female,
                                 const TAnimalClaims& male, int clutch)
{
    // Refuses a bad clutch size before any model is built; the function below checks again, as it
    // can be called directly.
    CheckClutchSize(clutch);
    // A set, so a locus that both parents name is built once.
    std::set<int> inPlay;
    for (const TAnimalClaims* claims : {&female, &male}) {
        for (const TLocusWords& words : *claims) {
            inPlay.insert(words.Locus);
        }
    }
    std::vector<TLocusJoint> loci;
    loci.reserve(inPlay.size());
    for (const int locus : inPlay) {
        TLocusModel model = BuildLocusModel(catalogue, locus);
        std::vector<TFraction> joint =
            JointOfParents(ClaimLaw(catalogue, model, female), ClaimLaw(catalogue, model, male));
        // The model is moved only after both claim laws have been read from it.
        loci.push_back({std::move(model), std::move(joint)});
    }
    return CalcCatalogueOddsOfJoints(catalogue, std::move(loci), clutch);
}

TCatalogueOdds CalcCatalogueOddsOfJoints(const TGeneticsCatalogue& catalogue, std::vector<TLocusJoint> joints,
                                         int clutch)
{
    CheckClutchSize(clutch);
    // In catalogue order, as what a baby may carry unseen is listed.
    std::stable_sort(joints.begin(), joints.end(),
                     [](const TLocusJoint& x, const TLocusJoint& y) { return x.Model.Locus < y.Model.Locus; });
    std::vector<TLocusParents> loci;
    loci.reserve(joints.size());
    std::vector<TLocusOdds> odds;
    odds.reserve(joints.size());
    for (TLocusJoint& joint : joints) {
        // The odds must be reckoned before the next line moves the model and the joint law away.
        odds.push_back(LooksOfGenotypes(joint.Model, ChildGenotypesOfJoint(joint.Model, joint.Joint)));
        loci.push_back({std::move(joint.Model), std::move(joint.Joint), {}});
    }

    TCatalogueOdds result;
    result.Clutch = clutch;
    for (TCrossLook& baby : CombineLoci(catalogue, odds)) {
        TCataloguePhenotype phenotype;
        // For example, a clutch of 8 and a chance of 3/16 expect 1.5 babies.
        phenotype.Expected = clutch * baby.Chance.ToDouble();
        std::vector<TClutchLaw> laws;
        laws.reserve(loci.size());
        for (TLocusParents& locus : loci) {
            // If the baby shows nothing at this locus the look stays kNoLook, and LawOf then
            // counts the genotypes marked with kNoLook, so this locus still has its part in the
            // clutch chance.
            int look = kNoLook;
            for (const int shown : baby.Looks) {
                if (catalogue.Looks[At(shown)].Locus == locus.Model.Locus) {
                    look = shown;
                }
            }
            laws.push_back(locus.LawOf(look));
        }
        phenotype.AtLeastOne = AtLeastOneInClutch(laws, clutch);
        // Moved last, since the chance and the looks are read from baby above.
        phenotype.Baby = std::move(baby);
        result.Phenotypes.push_back(std::move(phenotype));
    }
    std::stable_sort(result.Phenotypes.begin(), result.Phenotypes.end(), ComesFirst);
    return result;
}

}  // namespace clutchcast
