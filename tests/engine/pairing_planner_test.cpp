// The planner from first principles (the examples a keeper checks by hand),
// the direct chances against the pair odds, and the two-generation chances
// against the family chances with the holdback added as a hypothetical baby.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

#include "breeding_program.h"
#include "engine/family/family_chances.h"
#include "engine/family/family_pair_odds.h"
#include "engine/genetics/gene_model.h"
#include "engine/genetics/genetics_catalogue.h"
#include "engine/genetics/window_genes.h"
#include "engine/odds/odds.h"
#include "engine/planner/pairing_planner.h"
#include "engine/planner/planner_laws.h"
#include "engine/words/trait_words.h"

namespace clutchcast {
namespace {

constexpr int kAmel = 0;
constexpr int kAnery = 1;
constexpr int kStripe = 3;
constexpr int kMotley = 4;

TAnimal Animal(TAnimalId id, std::string name, TSex sex, std::initializer_list<int> shows = {},
               std::vector<THetClaim> hets = {})
{
    TAnimal animal;
    animal.Id = id;
    animal.Name = std::move(name);
    animal.Sex = sex;
    for (const int gene : shows) {
        animal.Looks.Include(static_cast<unsigned>(gene));
    }
    animal.Hets = std::move(hets);
    return animal;
}

TEST(PairingPlanner, AnAmelMaleAndAnAneryFemaleGiveSnowOnlyThroughSiblings)
{
    TCollection collection;
    collection.Animals = {Animal(1, "Ember", TSex::Female, {kAnery}), Animal(2, "Bolt", TSex::Male, {kAmel})};
    const TFamilyChances chances(collection);
    const TPlanResult plan = PlanPairings(collection, chances, ReadTarget("Snow"), 15);
    EXPECT_TRUE(plan.Pairings.empty());
    ASSERT_FALSE(plan.Plans.empty());
    const THoldbackPlan& best = plan.Plans.front();
    EXPECT_EQ(best.Female, 1);
    EXPECT_EQ(best.Male, 2);
    EXPECT_EQ(best.HoldbackSex, TSex::Male);
    EXPECT_TRUE(best.HoldbackLooks.IsEmpty());
    EXPECT_FALSE(best.Partner.has_value());
    EXPECT_TRUE(best.PartnerLooks.IsEmpty());
    EXPECT_EQ(best.Chance, TFraction(1, 16));
    // Every baby is normal-looking; a male and a female among 15 eggs:
    // 1 - 2 x 2^-15 (all of one sex), then a Snow among their 15.
    EXPECT_NEAR(best.HoldbackChance, 1 - 2 * std::pow(0.5, 15), 1e-12);
    EXPECT_NEAR(best.PlanChance, best.HoldbackChance * (1 - std::pow(15.0 / 16, 15)), 1e-12);
    // Back to a parent: the son (surely het Anery) x his Anery mother shows
    // Anery in half, never Amel: no Snow. The only plan is the siblings'.
    EXPECT_EQ(plan.Plans.size(), 1U);
}

TEST(PairingPlanner, APairBackBeatsTheSiblingsAndTheDirectPairing)
{
    // Bolt is Amel; Peach carries nothing known: no Amel directly.
    TCollection collection;
    collection.Animals = {Animal(1, "Peach", TSex::Female), Animal(2, "Bolt", TSex::Male, {kAmel})};
    const TFamilyChances chances(collection);
    const TPlanResult plan = PlanPairings(collection, chances, ReadTarget("Amel"), 10);
    EXPECT_TRUE(plan.Pairings.empty());
    ASSERT_EQ(plan.Plans.size(), 2U);
    // A daughter (surely het) back to her father: 1/2; two siblings: 1/4.
    EXPECT_EQ(plan.Plans[0].HoldbackSex, TSex::Female);
    EXPECT_EQ(plan.Plans[0].Partner, std::optional<TAnimalId>(2));
    EXPECT_EQ(plan.Plans[0].Chance, TFraction(1, 2));
    EXPECT_FALSE(plan.Plans[1].Partner.has_value());
    EXPECT_EQ(plan.Plans[1].Chance, TFraction(1, 4));
    // A daughter among 10 eggs, then an Amel among hers; two siblings of
    // either sex, then an Amel among theirs.
    EXPECT_NEAR(plan.Plans[0].PlanChance, std::pow(1 - std::pow(0.5, 10), 2), 1e-12);
    EXPECT_NEAR(plan.Plans[1].PlanChance, (1 - 2 * std::pow(0.5, 10)) * (1 - std::pow(0.75, 10)), 1e-12);
}

// Ember (Anery, a proven het Amel) x Bolt (Amel): half the babies Amel, all
// het Anery; no Snow directly. In a clutch of two, a rare holdback counts
// against a plan however good its second pairing: two Amel siblings (1/4 per
// egg) need a male and a female Amel among two eggs (1/8), so a normal son
// back to Ember (1/8 per egg, 7/16 to hold him) goes first. Worked out by
// hand: holdback chance x (1 - (1 - per egg)^2), every genotype being sure.
TEST(PairingPlanner, PlansRankByTheChanceOfATargetBaby)
{
    TCollection collection;
    collection.Animals = {Animal(1, "Ember", TSex::Female, {kAnery}, {{kAmel, THetCertainty::Certain}}),
                          Animal(2, "Bolt", TSex::Male, {kAmel})};
    const TFamilyChances chances(collection);
    const TPlanResult plan = PlanPairings(collection, chances, ReadTarget("Snow"), 2);
    EXPECT_TRUE(plan.Pairings.empty());
    const auto clutch = [](double perEgg) { return 1 - std::pow(1 - perEgg, 2); };
    struct TExpected {
        bool Partner;
        bool HoldbackAmel;
        bool SiblingAmel;
        TFraction Chance;
        double HoldbackChance;
    };
    const double son = 1 - std::pow(0.75, 2);  // a male of a look among two eggs, one in four
    const std::vector<TExpected> expected = {
        {true, true, false, TFraction(1, 4), son},         // 49/256
        {true, false, false, TFraction(1, 8), son},        // 105/1024
        {false, true, true, TFraction(1, 4), 1.0 / 8},     // 56/1024
        {false, false, true, TFraction(1, 8), 1.0 / 8},    // 30/1024, before the next by its look
        {false, true, false, TFraction(1, 8), 1.0 / 8},    // 30/1024
        {false, false, false, TFraction(1, 16), 1.0 / 8},  // 31/2048
    };
    ASSERT_EQ(plan.Plans.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const THoldbackPlan& step = plan.Plans[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(step.HoldbackSex, TSex::Male);
        EXPECT_EQ(step.Partner.has_value(), expected[i].Partner);
        EXPECT_EQ(step.HoldbackLooks.Contains(kAmel), expected[i].HoldbackAmel);
        EXPECT_EQ(step.PartnerLooks.Contains(kAmel), expected[i].SiblingAmel);
        EXPECT_EQ(step.Chance, expected[i].Chance);
        EXPECT_NEAR(step.HoldbackChance, expected[i].HoldbackChance, 1e-12);
        EXPECT_NEAR(step.PlanChance, expected[i].HoldbackChance * clutch(expected[i].Chance.ToDouble()), 1e-12);
    }
}

// Two proven hets: an Amel holdback is already what the keeper wants, so no
// plan keeps one (back to a parent it would give 1/2 per egg, beating the
// pair's own 1/4).
TEST(PairingPlanner, APlanWhoseHoldbackMeetsTheTargetIsLeftOut)
{
    TCollection collection;
    collection.Animals = {Animal(1, "Rose", TSex::Female, {}, {{kAmel, THetCertainty::Certain}}),
                          Animal(2, "Flint", TSex::Male, {}, {{kAmel, THetCertainty::Certain}})};
    const TFamilyChances chances(collection);
    const TPlanResult plan = PlanPairings(collection, chances, ReadTarget("Amel"), 10);
    ASSERT_EQ(plan.Pairings.size(), 1U);
    for (const THoldbackPlan& step : plan.Plans) {
        EXPECT_FALSE(step.HoldbackLooks.Contains(kAmel));
        EXPECT_FALSE(!step.Partner && step.PartnerLooks.Contains(kAmel));
    }
    EXPECT_TRUE(plan.Plans.empty());  // normal ones give at most 1/6 per egg
}

TEST(PairingPlanner, DirectPairingsRankAndMatchThePairOdds)
{
    TCollection collection;
    collection.Animals = {Animal(1, "Peach", TSex::Female, {}, {{kAmel, THetCertainty::TwoThirds}}),
                          Animal(2, "Ann", TSex::Female, {kAmel}), Animal(3, "Bolt", TSex::Male, {kAmel}),
                          Animal(4, "Rex", TSex::Male, {}, {{kAmel, THetCertainty::Certain}})};
    collection.Animals[1].Status = TStatus::Holdback;
    const TFamilyChances chances(collection);
    const TPlanResult plan = PlanPairings(collection, chances, ReadTarget("Amel"), 10);
    ASSERT_EQ(plan.Pairings.size(), 4U);
    EXPECT_EQ(plan.Pairings[0].Chance, TFraction(1));     // Ann x Bolt
    EXPECT_EQ(plan.Pairings[1].Chance, TFraction(1, 2));  // Ann x Rex
    EXPECT_EQ(plan.Pairings[2].Chance, TFraction(1, 3));  // Peach x Bolt
    EXPECT_NEAR(plan.Pairings[2].AtLeastOne, 2.0 / 3 * (1 - std::pow(0.5, 10)), 1e-12);
    EXPECT_EQ(plan.Pairings[3].Chance, TFraction(1, 6));  // Peach x Rex
    EXPECT_TRUE(plan.Plans.empty());                      // nothing beats certainty
}

TEST(PairingPlanner, SoldAnimalsCountAsEvidenceButAreNotOffered)
{
    TCollection collection;
    collection.Animals = {Animal(1, "Peach", TSex::Female, {}, {{kAmel, THetCertainty::TwoThirds}}),
                          Animal(2, "Red", TSex::Male, {kAmel}), Animal(3, "Bolt", TSex::Male, {kAmel})};
    collection.Animals[1].Status = TStatus::Sold;
    TClutch clutch;
    clutch.Id = 1;
    clutch.Dam = 1;
    clutch.Sire = 2;
    clutch.Babies = {{TLooks{}, 10}};
    collection.Clutches = {clutch};
    const TFamilyChances chances(collection);
    const TPlanResult plan = PlanPairings(collection, chances, ReadTarget("Amel"), 15);
    ASSERT_EQ(plan.Pairings.size(), 1U);
    EXPECT_EQ(plan.Pairings[0].Male, 3);
    EXPECT_EQ(plan.Pairings[0].Chance, TFraction(1, 1026));
}

struct TTargetRow {
    std::string name;
    std::string words;
    unsigned shows;
    unsigned carries;
};

class TargetWords : public testing::TestWithParam<TTargetRow> { };

TEST_P(TargetWords, NameGenesToShowAndToCarry)
{
    const TTarget target = ReadTarget(GetParam().words);
    EXPECT_EQ(target.Shows.Bits(), GetParam().shows);
    EXPECT_EQ(target.Carries.Bits(), GetParam().carries);
}

INSTANTIATE_TEST_SUITE_P(Planner, TargetWords,
                         testing::Values(TTargetRow{"Combo", "Snow", 0b11U, 0U},
                                         TTargetRow{"VisualAndHet", " Amel, het Hypo ", 0b1U, 0b1000000U},
                                         TTargetRow{"LaterWordWins", "Amel, het Amel", 0U, 0b1U}),
                         [](const auto& info) { return info.param.name; });

TEST(PairingPlanner, BadTargetsSayWhy)
{
    EXPECT_THROW(static_cast<void>(ReadTarget("Amle")), TTraitWordError);
    EXPECT_THROW(static_cast<void>(ReadTarget("normal")), TPlanningError);
    EXPECT_THROW(static_cast<void>(ReadTarget("66% het Amel")), TPlanningError);
}

struct TProveRow {
    std::string name;
    THetClaim mateClaim;  // gene -1: the mate shows Amel
    double proof;
    std::optional<int> eggs95;
    std::optional<int> eggs99;
    TFraction afterNone;
};

class ProveHetRows : public testing::TestWithParam<TProveRow> { };

TEST_P(ProveHetRows, ASixtySixPercentFemaleWithOneMate)
{
    const TProveRow& row = GetParam();
    TCollection collection;
    collection.Animals = {Animal(1, "Peach", TSex::Female, {}, {{kAmel, THetCertainty::TwoThirds}}),
                          row.mateClaim.Gene < 0 ? Animal(2, "Bolt", TSex::Male, {kAmel})
                                                 : Animal(2, "Bolt", TSex::Male, {}, {row.mateClaim})};
    const TFamilyChances chances(collection);
    const TProofResult proof = ProveHet(collection, chances, 1, kAmel, 10);
    EXPECT_EQ(proof.Chance, TFraction(2, 3));
    ASSERT_EQ(proof.Mates.size(), 1U);
    EXPECT_NEAR(proof.Mates[0].ProofChance, row.proof, 1e-12);
    EXPECT_EQ(proof.Mates[0].Eggs95, row.eggs95);
    EXPECT_EQ(proof.Mates[0].Eggs99, row.eggs99);
    EXPECT_EQ(proof.Mates[0].AfterNone, row.afterNone);
}

// (3/4)^10 = 59049/1048576: after none 2 x 59049 / (1048576 + 2 x 59049).
INSTANTIATE_TEST_SUITE_P(
    Planner, ProveHetRows,
    testing::Values(TProveRow{"AmelMate", {-1}, 2.0 / 3 * (1 - 1.0 / 1024), 5, 7, TFraction(1, 513)},
                    TProveRow{"ProvenHetMate",
                              {kAmel, THetCertainty::Certain},
                              2.0 / 3 * (1 - std::pow(0.75, 10)),
                              11,
                              17,
                              TFraction(118098, 1166674)},
                    TProveRow{"PossibleHetMate",
                              {kAmel, THetCertainty::TwoThirds},
                              4.0 / 9 * (1 - std::pow(0.75, 10)),
                              std::nullopt,
                              std::nullopt,
                              TFraction(2 * (1048576 + 2 * 59049), 3 * 1048576 + 2 * (1048576 + 2 * 59049))}),
    [](const auto& info) { return info.param.name; });

TEST(PairingPlanner, ProvingRefusesWhatCannotBeProven)
{
    TCollection collection;
    collection.Animals = {Animal(1, "Peach", TSex::Female, {kAmel}), Animal(2, "Ann", TSex::Female, {}, {})};
    const TFamilyChances chances(collection);
    try {
        static_cast<void>(ProveHet(collection, chances, 1, kAmel, 10));
        ADD_FAILURE();
    } catch (const TPlanningError& error) {
        EXPECT_STREQ(error.what(), "Peach shows Amel: nothing to prove");
    }
    EXPECT_THROW(static_cast<void>(ProveHet(collection, chances, 2, kAmel, 10)), TPlanningError);
}

// The chance per egg that a baby of the two meets the target, from the pair
// odds: the sum over the looks that meet it (must-carry genes through the
// looks' possible hets).
TFraction FromPairOdds(const TFamilyChances& chances, TAnimalId female, TAnimalId male, const TTarget& target)
{
    TFraction sum;
    for (const TPhenotypeOdds& look : CalcFamilyPairOdds(chances, female, male).Phenotypes) {
        if ((look.Shows.Bits() & target.Shows.Bits()) != target.Shows.Bits()) {
            continue;
        }
        TFraction chance = look.Chance;
        for (int gene = 0; gene < kGeneCount; ++gene) {
            if (target.Carries.Contains(static_cast<unsigned>(gene)) &&
                !look.Shows.Contains(static_cast<unsigned>(gene))) {
                TFraction het;
                for (const TPossibleHet& possible : look.Hets) {
                    if (possible.Gene == gene) {
                        het = possible.Chance;
                    }
                }
                chance *= het;
            }
        }
        sum += chance;
    }
    return sum;
}

// Each plan's chance per egg from the family chances with its holdback (and
// sibling) added as hypothetical babies of the pair, and what a plan is.
void ExpectPlansFromFirstPrinciples(const TCollection& collection, const TTarget& target, const TPlanResult& plan,
                                    const char* words, const TGeneticsCatalogue* catalogue = nullptr)
{
    for (const THoldbackPlan& step : plan.Plans) {
        // The holdback (and a sibling) as hypothetical babies of the pair.
        constexpr TAnimalId kHoldback = 1000000;
        std::vector<THypotheticalAnimal> extra;
        TTraitSet known;
        for (int g = 0; g < kGeneCount; ++g) {
            if (target.Shows.Contains(static_cast<unsigned>(g)) || target.Carries.Contains(static_cast<unsigned>(g))) {
                known.Include(static_cast<unsigned>(g));
            }
        }
        extra.push_back({kHoldback, "H", step.HoldbackSex, step.Female, step.Male, known, step.HoldbackLooks});
        TAnimalId partner = step.Partner.value_or(kHoldback + 1);
        if (!step.Partner) {
            extra.push_back({kHoldback + 1, "S", TSex::Female, step.Female, step.Male, known, step.PartnerLooks});
        }
        const TFamilyChances view(collection, extra, catalogue);
        TFraction expected = 1;
        for (int g = 0; g < kGeneCount; ++g) {
            if (!known.Contains(static_cast<unsigned>(g))) {
                continue;
            }
            const bool show = target.Shows.Contains(static_cast<unsigned>(g));
            const TJoint joint = view.PairJoint(kHoldback, partner, g);
            // The copies of the gene's (recessive) allele in each genotype
            // of its locus.
            const int allele =
                catalogue == nullptr ? 1 : FindWindowAlleles(*catalogue).at(static_cast<std::size_t>(g)).Allele;
            std::vector<int> copies;
            for (const auto& pair : view.LocusOf(g).GenotypeAlleles) {
                copies.push_back((pair[0] == allele ? 1 : 0) + (pair[1] == allele ? 1 : 0));
            }
            TFraction perGene;
            for (int hg = 0; hg < joint.Genotypes; ++hg) {
                for (int pg = 0; pg < joint.Genotypes; ++pg) {
                    const int h = copies[static_cast<std::size_t>(hg)];
                    const int p = copies[static_cast<std::size_t>(pg)];
                    const TFraction pass = show ? TFraction(h, 2) * TFraction(p, 2)
                                                : TFraction(1) - TFraction(2 - h, 2) * TFraction(2 - p, 2);
                    perGene += joint.At(hg, pg) * pass;
                }
            }
            expected *= perGene;
        }
        EXPECT_EQ(step.Chance, expected) << words;
        EXPECT_GT(step.Chance, plan.Pairings.empty() ? TFraction(0) : plan.Pairings.front().Chance);
        // Neither holdback is already a target baby.
        const auto meets = [&known](TTraitSet looks) {
            for (int g = 0; g < kGeneCount; ++g) {
                if (known.Contains(static_cast<unsigned>(g)) && !looks.Contains(static_cast<unsigned>(g))) {
                    return false;
                }
            }
            return true;
        };
        EXPECT_FALSE(meets(step.HoldbackLooks)) << words;
        EXPECT_TRUE(step.Partner || !meets(step.PartnerLooks)) << words;
        EXPECT_LE(step.PlanChance, step.HoldbackChance);
    }
}

// Motley and Stripe one locus, as the collection reckons them: Dot (Motley)
// x Dash (Stripe) gave Motley het Stripe babies; Kit, of two of those, is
// Motley and 2/3 het Stripe. Every direct pairing's chance is its pair
// odds' (checked against allele pairs in the family chances' tests), and
// proving Kit's Stripe with a Stripe mate shows in half the eggs if he has it.
TEST(PairingPlanner, MotleyOverStripeThroughTheCatalogue)
{
    TCollection collection;
    collection.Animals = {Animal(1, "Dot", TSex::Female, {kMotley}), Animal(2, "Dash", TSex::Male, {kStripe}),
                          Animal(3, "Pip", TSex::Female, {kMotley}), Animal(4, "Pod", TSex::Male, {kMotley}),
                          Animal(5, "Kit", TSex::Male, {kMotley})};
    collection.Animals[2].Dam = collection.Animals[3].Dam = 1;
    collection.Animals[2].Sire = collection.Animals[3].Sire = 2;
    collection.Animals[4].Dam = 3;
    collection.Animals[4].Sire = 4;
    const TFamilyChances chances(collection, {}, &BuiltInGeneticsCatalogue());
    for (const char* words : {"Stripe", "Motley", "het Stripe", "het Motley"}) {
        const TTarget target = ReadTarget(words);
        const TPlanResult plan = PlanPairings(collection, chances, target, 15);
        for (const TDirectPairing& pairing : plan.Pairings) {
            EXPECT_EQ(pairing.Chance, FromPairOdds(chances, pairing.Female, pairing.Male, target))
                << words << " " << pairing.Female << " x " << pairing.Male;
        }
        ExpectPlansFromFirstPrinciples(collection, target, plan, words, &BuiltInGeneticsCatalogue());
    }
    // Pip back to her father Dash: half Stripe; Dot x Dash none.
    const TPlanResult stripe = PlanPairings(collection, chances, ReadTarget("Stripe"), 15);
    ASSERT_FALSE(stripe.Pairings.empty());
    EXPECT_EQ(stripe.Pairings.front().Female, 3);
    EXPECT_EQ(stripe.Pairings.front().Male, 2);
    EXPECT_EQ(stripe.Pairings.front().Chance, TFraction(1, 2));
    EXPECT_EQ(chances.HetChance(5, kStripe).Chance, TFraction(2, 3));

    const TProofResult proof = ProveHet(collection, chances, 5, kStripe, 10);
    EXPECT_EQ(proof.Chance, TFraction(2, 3));
    ASSERT_FALSE(proof.Mates.empty());
    const TProofMate& best = proof.Mates.front();
    EXPECT_EQ(best.Mate, 3);  // Pip, Motley het Stripe for sure: a quarter Stripe if Kit has it
    // A clutch of 10 with no Stripe baby: 2/3 (3/4)^10 / (2/3 (3/4)^10 + 1/3).
    const TFraction none = TFraction(59049, 1048576);
    EXPECT_EQ(best.AfterNone, TFraction(2, 3) * none / (TFraction(2, 3) * none + TFraction(1, 3)));

    // Genes of one locus do not pass on apart: such a target is refused.
    try {
        static_cast<void>(PlanPairings(collection, chances, ReadTarget("Motley, het Stripe"), 15));
        ADD_FAILURE() << "planned Motley with het Stripe";
    } catch (const TPlanningError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Stripe and Motley are alleles of one gene (Motley/Stripe): a target names one of them");
    }
}

// Hypo made dominant, its homozygote alike, stands for Tessera. Tia, a Hypo
// of two Hypo founders (one copy each), is homozygous 1/3; bred to Ned, a
// normal, a baby without Hypo proves her one copy: half her eggs if she is,
// so five eggs for 95 %, seven for 99 %, and a clutch of five Hypo babies
// leaves 1/(1 + 2 (1/2)^5) = 16/17.
TEST(PairingPlanner, ProvingADominantHomozygote)
{
    constexpr int kHypo = 6;
    static const TGeneticsCatalogue catalogue = [] {
        TGeneticsCatalogue made = BuiltInGeneticsCatalogue();
        made.Loci.at(static_cast<std::size_t>(made.FindLocus("Hypo"))).Alleles.at(0).Mode = TAlleleMode::Dominant;
        return made;
    }();
    TCollection collection;
    collection.Animals = {Animal(1, "Tess", TSex::Female, {kHypo}), Animal(2, "Tom", TSex::Male, {kHypo}),
                          Animal(3, "Tia", TSex::Female, {kHypo}), Animal(4, "Ned", TSex::Male)};
    collection.Animals[2].Dam = 1;
    collection.Animals[2].Sire = 2;
    const TFamilyChances chances(collection, {}, &catalogue);
    const TProofResult proof = ProveHomozygous(collection, chances, 3, kHypo, 5);
    EXPECT_EQ(proof.Chance, TFraction(1, 3));
    ASSERT_EQ(proof.Mates.size(), 2U);
    const TProofMate& ned = proof.Mates.front();
    EXPECT_EQ(ned.Mate, 4);
    EXPECT_NEAR(ned.ProofChance, 2.0 / 3 * (1 - std::pow(0.5, 5)), 1e-12);
    EXPECT_EQ(ned.AfterNone, TFraction(16, 17));
    EXPECT_EQ(ned.Eggs95, 5);
    EXPECT_EQ(ned.Eggs99, 7);
    // Her Hypo father shows it only when both pass the normal allele.
    EXPECT_EQ(proof.Mates.back().Mate, 2);
    EXPECT_NEAR(proof.Mates.back().ProofChance, 2.0 / 3 * (1 - std::pow(0.75, 5)), 1e-12);

    const auto refusal = [&](const TFamilyChances& with, TAnimalId animal, int gene) {
        try {
            static_cast<void>(ProveHomozygous(collection, with, animal, gene, 5));
        } catch (const TPlanningError& error) {
            return std::string(error.what());
        }
        return std::string("proved");
    };
    EXPECT_EQ(refusal(chances, 4, kHypo), "Ned does not show Hypo: it holds no copy to prove twice");
    const TFamilyChances recessive(collection, {}, &BuiltInGeneticsCatalogue());
    EXPECT_EQ(refusal(recessive, 3, kHypo), "homozygous Hypo: only a dominant allele's homozygote looks like one copy");
}

class PlannerOnPrograms : public testing::TestWithParam<std::uint32_t> { };

TEST_P(PlannerOnPrograms, EveryChanceAgreesWithTheFamilyChances)
{
    TBreedingOptions options = SmallProgram();
    options.Seasons = 4;
    const TCollection collection = MakeBreedingProgram(GetParam(), options);
    const TFamilyChances chances(collection, {}, &BuiltInGeneticsCatalogue());
    for (const char* words : {"Amel, het Anery A", "Snow"}) {
        const TTarget target = ReadTarget(words);
        const TPlanResult plan = PlanPairings(collection, chances, target, 15);
        for (const TDirectPairing& pairing : plan.Pairings) {
            EXPECT_EQ(pairing.Chance, FromPairOdds(chances, pairing.Female, pairing.Male, target)) << words;
        }
        ExpectPlansFromFirstPrinciples(collection, target, plan, words, &BuiltInGeneticsCatalogue());
        for (std::size_t i = 1; i < plan.Plans.size(); ++i) {
            EXPECT_GE(plan.Plans[i - 1].PlanChance, plan.Plans[i].PlanChance) << words;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, PlannerOnPrograms, testing::Range(std::uint32_t{1}, std::uint32_t{5}));

// Unrelated families: the pairings across them are reckoned per kind of
// animal, not per pair. Every pair of the collection against the pair odds;
// the best rows kept with a limit are the first of the full list, the rest
// counted; the plans the same either way.
TEST(PairingPlanner, PairingsAcrossFamiliesAgreeWithThePairOdds)
{
    TBreedingOptions options = SmallProgram();
    options.Seasons = 3;
    const TCollection collection = MakeSeveralPrograms({1, 3, 3}, options);
    const TFamilyChances chances(collection, {}, &BuiltInGeneticsCatalogue());
    for (const char* words : {"Snow", "Amel, het Hypo"}) {
        const TTarget target = ReadTarget(words);
        const TPlanResult all = PlanPairings(collection, chances, target, 15);
        EXPECT_EQ(all.PairingCount, all.Pairings.size());
        std::set<std::pair<TAnimalId, TAnimalId>> listed;
        for (std::size_t i = 0; i < all.Pairings.size(); ++i) {
            const TDirectPairing& pairing = all.Pairings[i];
            EXPECT_EQ(pairing.Chance, FromPairOdds(chances, pairing.Female, pairing.Male, target)) << words;
            EXPECT_TRUE(i == 0 || all.Pairings[i - 1].Chance >= pairing.Chance) << words;
            listed.emplace(pairing.Female, pairing.Male);
        }
        std::size_t across = 0;
        for (const TAnimal& female : collection.Animals) {
            for (const TAnimal& male : collection.Animals) {
                const auto kept = [](const TAnimal& animal) {
                    return animal.Status == TStatus::Active || animal.Status == TStatus::Holdback;
                };
                if (female.Sex != TSex::Female || male.Sex != TSex::Male || !kept(female) || !kept(male)) {
                    continue;
                }
                const bool gives = !FromPairOdds(chances, female.Id, male.Id, target).IsZero();
                EXPECT_EQ(listed.contains({female.Id, male.Id}), gives) << female.Name << " x " << male.Name;
                across += gives && chances.FamilyOf(female.Id) != chances.FamilyOf(male.Id) ? 1 : 0;
            }
        }
        EXPECT_GT(across, 0U) << words;
        ExpectPlansFromFirstPrinciples(collection, target, all, words, &BuiltInGeneticsCatalogue());
        for (const std::size_t limit : {std::size_t{1}, std::size_t{7}, all.Pairings.size() + 3}) {
            const TPlanResult best = PlanPairings(collection, chances, target, 15, {}, limit);
            EXPECT_EQ(best.PairingCount, all.Pairings.size()) << words;
            ASSERT_EQ(best.Pairings.size(), std::min(limit, all.Pairings.size())) << words;
            for (std::size_t i = 0; i < best.Pairings.size(); ++i) {
                EXPECT_EQ(best.Pairings[i].Female, all.Pairings[i].Female) << words << " row " << i;
                EXPECT_EQ(best.Pairings[i].Male, all.Pairings[i].Male) << words << " row " << i;
            }
            ASSERT_EQ(best.Plans.size(), all.Plans.size()) << words;
            for (std::size_t i = 0; i < best.Plans.size(); ++i) {
                EXPECT_EQ(best.Plans[i].Partner, all.Plans[i].Partner) << words;
                EXPECT_EQ(best.Plans[i].PlanChance, all.Plans[i].PlanChance) << words;
            }
        }
    }
}

// The planner reads a baby's chances from the gene's model: for a simple
// recessive gene, counted from the Punnett square of the parents' copies
// (f and m of 2), the baby shows it in f * m of 4, carries it in
// 4 - (2 - f)(2 - m), and a holdback shows it as often as a baby does.
TEST(PairingPlanner, ATargetGeneReadsMendelFromItsModel)
{
    for (int gene = 0; gene < kGeneCount; ++gene) {
        for (const bool show : {true, false}) {
            const planning::TTargetGene target = planning::TargetGeneOf(gene, show);
            ASSERT_EQ(target.Scale, 4);
            EXPECT_EQ(target.Carrier, 1);
            EXPECT_EQ(target.Showing, 2);
            for (int f = 0; f < 3; ++f) {
                EXPECT_EQ(target.Share.at(static_cast<std::size_t>(f)), f / 2.0);
                for (int m = 0; m < 3; ++m) {
                    // The square: each parent passes the gene with its copies / 2.
                    int shows = 0;
                    int carries = 0;
                    for (int a = 0; a < 2; ++a) {
                        for (int b = 0; b < 2; ++b) {
                            const int copies = (a < f ? 1 : 0) + (b < m ? 1 : 0);
                            shows += copies == 2 ? 1 : 0;
                            carries += copies > 0 ? 1 : 0;
                        }
                    }
                    EXPECT_EQ(target.MeetsWeight(f, m), show ? shows : carries) << f << " x " << m;
                    EXPECT_EQ(target.MeetsWeight(f, m), show ? f * m : 4 - ((2 - f) * (2 - m)));
                    EXPECT_EQ(target.LookWeight(f, m, true), shows);
                    EXPECT_EQ(target.LookWeight(f, m, false), 4 - shows);
                    EXPECT_EQ(LookWeight(ModelOfGene(gene), f, m, true), shows);
                }
            }
        }
    }
}

// The progress of a run: a constant total, done never falling and ending at
// the total, the same answer as without; a stop asked from the progress
// itself ends the run before its end.
TEST(PairingPlanner, ProgressCountsToItsTotalAndAStopMidwayEndsTheRun)
{
    TBreedingOptions options = SmallProgram();
    options.Seasons = 4;
    const TCollection collection = MakeBreedingProgram(1, options);
    const TFamilyChances chances(collection, {}, &BuiltInGeneticsCatalogue());
    for (const char* words : {"Snow", "Amel, het Hypo"}) {
        const TTarget target = ReadTarget(words);
        std::vector<std::pair<std::size_t, std::size_t>> told;
        const TPlanResult watched =
            PlanPairings(collection, chances, target, 15, {}, 0,
                         [&told](std::size_t done, std::size_t total) { told.emplace_back(done, total); });
        ASSERT_GE(told.size(), 2U) << words;
        EXPECT_LE(told.size(), 1001U) << words;
        for (std::size_t i = 0; i < told.size(); ++i) {
            EXPECT_EQ(told[i].second, told.front().second) << words;
            EXPECT_LE(told[i].first, told[i].second) << words;
            EXPECT_TRUE(i == 0 || told[i - 1].first <= told[i].first) << words;
        }
        EXPECT_EQ(told.back().first, told.back().second) << words;
        const TPlanResult plain = PlanPairings(collection, chances, target, 15);
        ASSERT_EQ(watched.Pairings.size(), plain.Pairings.size()) << words;
        ASSERT_EQ(watched.Plans.size(), plain.Plans.size()) << words;
        for (std::size_t i = 0; i < plain.Plans.size(); ++i) {
            EXPECT_EQ(watched.Plans[i].Chance, plain.Plans[i].Chance) << words;
        }

        // Stopped at the first report: nothing is told after it.
        std::stop_source stop;
        std::size_t reports = 0;
        std::size_t lastDone = 0;
        EXPECT_THROW(static_cast<void>(PlanPairings(collection, chances, target, 15, stop.get_token(), 0,
                                                    [&](std::size_t done, std::size_t) {
                                                        ++reports;
                                                        lastDone = done;
                                                        stop.request_stop();
                                                    })),
                     TPlanningStopped)
            << words;
        EXPECT_EQ(reports, 1U) << words;
        EXPECT_LT(lastDone, told.back().second) << words;
    }
}

TEST(PairingPlanner, AStopAskedForRaisesAndNoneAskedChangesNothing)
{
    TBreedingOptions options = SmallProgram();
    options.Seasons = 4;
    const TCollection collection = MakeBreedingProgram(1, options);
    const TFamilyChances chances(collection, {}, &BuiltInGeneticsCatalogue());
    const TTarget target = ReadTarget("Snow");

    std::stop_source stopped;
    stopped.request_stop();
    EXPECT_THROW(static_cast<void>(PlanPairings(collection, chances, target, 15, stopped.get_token())),
                 TPlanningStopped);

    const std::stop_source running;
    const TPlanResult plain = PlanPairings(collection, chances, target, 15);
    const TPlanResult watched = PlanPairings(collection, chances, target, 15, running.get_token());
    ASSERT_EQ(watched.Pairings.size(), plain.Pairings.size());
    for (std::size_t i = 0; i < plain.Pairings.size(); ++i) {
        EXPECT_EQ(watched.Pairings[i].Female, plain.Pairings[i].Female);
        EXPECT_EQ(watched.Pairings[i].Male, plain.Pairings[i].Male);
        EXPECT_EQ(watched.Pairings[i].Chance, plain.Pairings[i].Chance);
    }
    ASSERT_EQ(watched.Plans.size(), plain.Plans.size());
    for (std::size_t i = 0; i < plain.Plans.size(); ++i) {
        EXPECT_EQ(watched.Plans[i].Chance, plain.Plans[i].Chance);
    }
}

}  // namespace
}  // namespace clutchcast
