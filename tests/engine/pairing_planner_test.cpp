// The planner from first principles (the examples a keeper checks by hand),
// the direct chances against the pair odds, and the two-generation chances
// against the family chances with the holdback added as a hypothetical baby.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

#include "breeding_program.h"
#include "catalogue_names.h"
#include "engine/family/family_chances.h"
#include "engine/family/family_pair_odds.h"
#include "engine/genetics/catalogue_odds.h"
#include "engine/genetics/gene_model.h"
#include "engine/genetics/genetics_catalogue.h"
#include "engine/genetics/locus_model.h"
#include "engine/genetics/window_genes.h"
#include "engine/odds/odds.h"
#include "engine/planner/pairing_planner.h"
#include "engine/planner/planner_laws.h"
#include "engine/words/trait_words.h"

namespace clutchcast {
namespace {

using test::Gene;
using test::Looks;

// The nine genes' trait indexes: without a catalogue, a look's number and a
// gene's.
constexpr int kAmel = 0;
constexpr int kAnery = 1;

TAnimal Animal(TAnimalId id, std::string name, TSex sex, TLooks looks = {}, std::vector<THetClaim> hets = {})
{
    TAnimal animal;
    animal.Id = id;
    animal.Name = std::move(name);
    animal.Sex = sex;
    animal.Looks = std::move(looks);
    animal.Hets = std::move(hets);
    return animal;
}

// The target's words in the catalogue the chances speak in.
TTarget TargetOf(const TFamilyChances& chances, std::string_view words)
{
    return ReadTarget(chances.Genetics(), words);
}

TEST(PairingPlanner, AnAmelMaleAndAnAneryFemaleGiveSnowOnlyThroughSiblings)
{
    TCollection collection;
    collection.Animals = {Animal(1, "Ember", TSex::Female, {kAnery}), Animal(2, "Bolt", TSex::Male, {kAmel})};
    const TFamilyChances chances(collection);
    const TPlanResult plan = PlanPairings(collection, chances, TargetOf(chances, "Snow"), 15);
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
    const TPlanResult plan = PlanPairings(collection, chances, TargetOf(chances, "Amel"), 10);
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
    const TPlanResult plan = PlanPairings(collection, chances, TargetOf(chances, "Snow"), 2);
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
    const TPlanResult plan = PlanPairings(collection, chances, TargetOf(chances, "Amel"), 10);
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
    const TPlanResult plan = PlanPairings(collection, chances, TargetOf(chances, "Amel"), 10);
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
    const TPlanResult plan = PlanPairings(collection, chances, TargetOf(chances, "Amel"), 15);
    ASSERT_EQ(plan.Pairings.size(), 1U);
    EXPECT_EQ(plan.Pairings[0].Male, 3);
    EXPECT_EQ(plan.Pairings[0].Chance, TFraction(1, 1026));
}

// A target's part in words: "Motley/Stripe: Motley, holds Stripe".
std::string PartText(const TGeneticsCatalogue& catalogue, const TTargetPart& part)
{
    std::string text = catalogue.Loci.at(static_cast<std::size_t>(part.Locus)).Name + ":";
    std::string sep = " ";
    if (part.Look != kNoLook) {
        text += sep + catalogue.Looks.at(static_cast<std::size_t>(part.Look)).Name;
        sep = ", ";
    }
    for (const int gene : part.Holds) {
        text += sep + "holds " + catalogue.GeneName(gene);
        sep = ", ";
    }
    for (const int gene : part.Twice) {
        text += sep + "twice " + catalogue.GeneName(gene);
        sep = ", ";
    }
    return text;
}

struct TTargetRow {
    std::string name;
    const TGeneticsCatalogue* catalogue;
    std::string words;
    std::vector<std::string> parts;  // PartText of each, in catalogue order
    std::string trimmed;
};

void PrintTo(const TTargetRow& row, std::ostream* os)
{
    *os << row.name;
}

class TargetWords : public testing::TestWithParam<TTargetRow> { };

TEST_P(TargetWords, NameWhatEachLocusMustBe)
{
    const TTargetRow& row = GetParam();
    const TTarget target = ReadTarget(*row.catalogue, row.words);
    std::vector<std::string> parts;
    parts.reserve(target.Parts.size());
    for (const TTargetPart& part : target.Parts) {
        parts.push_back(PartText(*row.catalogue, part));
    }
    EXPECT_EQ(parts, row.parts);
    EXPECT_EQ(target.Words, row.trimmed);
    for (std::size_t i = 1; i < target.Parts.size(); ++i) {
        EXPECT_LT(target.Parts[i - 1].Locus, target.Parts[i].Locus);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Planner, TargetWords,
    testing::Values(
        TTargetRow{"Combo", &BuiltInGeneticsCatalogue(), "Snow", {"Albino: Amel", "Anery A: Anery A"}, "Snow"},
        TTargetRow{"VisualAndHet",
                   &BuiltInGeneticsCatalogue(),
                   " Amel, het Hypo ",
                   {"Albino: Amel", "Hypo: holds Hypo"},
                   "Amel, het Hypo"},
        TTargetRow{
            "LaterWordWins", &BuiltInGeneticsCatalogue(), "Amel, het Amel", {"Albino: holds Amel"}, "Amel, het Amel"},
        TTargetRow{"TwoGenesOfOneLocus",
                   &BuiltInGeneticsCatalogue(),
                   "Motley, het Stripe",
                   {"Motley/Stripe: Motley, holds Stripe"},
                   "Motley, het Stripe"},
        TTargetRow{"TwoAllelesTogether", &BuiltInGeneticsCatalogue(), "Ultramel", {"Albino: Ultramel"}, "Ultramel"},
        TTargetRow{"HomozygousDominant",
                   &BuiltInGeneticsCatalogue(),
                   "homozygous Tessera",
                   {"Tessera: Tessera, twice Tessera"},
                   "homozygous Tessera"},
        TTargetRow{"NineGenesCombo", &NineGeneCatalogue(), "Snow", {"Amel: Amel", "Anery A: Anery A"}, "Snow"}),
    [](const auto& info) { return info.param.name; });

struct TBadTargetRow {
    std::string name;
    std::string words;
    bool wordError;  // TTraitWordError, else TPlanningError
    std::string message;
};

void PrintTo(const TBadTargetRow& row, std::ostream* os)
{
    *os << row.name;
}

class BadTargets : public testing::TestWithParam<TBadTargetRow> { };

TEST_P(BadTargets, SayWhy)
{
    const TBadTargetRow& row = GetParam();
    try {
        static_cast<void>(ReadTarget(BuiltInGeneticsCatalogue(), row.words));
        ADD_FAILURE() << "read " << row.words;
    } catch (const TTraitWordError& error) {
        EXPECT_TRUE(row.wordError);
        EXPECT_EQ(std::string(error.what()), row.message);
    } catch (const TPlanningError& error) {
        EXPECT_FALSE(row.wordError);
        EXPECT_EQ(std::string(error.what()), row.message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Planner, BadTargets,
    testing::Values(
        TBadTargetRow{"Misspelt", "Amle", true, "unknown trait word in the target: \"Amle\""},
        TBadTargetRow{"Normal", "normal", false, "the target \"normal\" names no gene"},
        TBadTargetRow{"Certainty", "66% het Amel", false,
                      "a target names genes to show or carry, not a chance: \"66% het Amel\""},
        TBadTargetRow{"DominantUnseen", "het Tessera", true,
                      "impossible words in the target: het Tessera on a normal-looking animal: it would show Tessera"}),
    [](const auto& info) { return info.param.name; });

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

// Whether a look shows a gene, as the catalogue writes it: the allele's own
// look (or its super look), or a look it makes with another allele (an
// Ultramel shows Amel and Ultra; Motley over Stripe shows only Motley).
bool LookShowsGene(const TGeneticsCatalogue& catalogue, int look, int gene)
{
    const TGeneRef ref = catalogue.AlleleOfGene(gene);
    const TCatalogueLocus& locus = catalogue.Loci.at(static_cast<std::size_t>(ref.Locus));
    const TCatalogueAllele& allele = locus.Alleles.at(static_cast<std::size_t>(ref.Allele - 1));
    if (look != kNoLook && (allele.Look == look || allele.SuperLook == look)) {
        return true;
    }
    return std::any_of(locus.Together.begin(), locus.Together.end(), [&](const TAllelePair& pair) {
        return look != kNoLook && pair.Shown < 0 && pair.Look == look &&
               (pair.First == ref.Allele - 1 || pair.Second == ref.Allele - 1);
    });
}

// The chance per egg that a baby of the two meets the target, from the pair
// odds through the catalogue: the sum over the babies' looks that show each
// part's look, times, for a gene a part holds that the look does not show,
// the look's chance of carrying it unseen, and for one it holds twice, of
// the homozygote (loci pass on apart, so given the look these are the
// locus's own). A part asks at most one such thing besides its look.
TFraction FromPairOdds(const TFamilyChances& chances, TAnimalId female, TAnimalId male, const TTarget& target)
{
    const TGeneticsCatalogue& catalogue = chances.Genetics();
    TFraction sum;
    for (const TCataloguePhenotype& phenotype :
         CalcCatalogueOddsOfJoints(catalogue, FamilyPairLoci(chances, female, male)).Phenotypes) {
        const TCrossLook& baby = phenotype.Baby;
        TFraction chance = baby.Chance;
        for (const TTargetPart& part : target.Parts) {
            int look = kNoLook;
            for (const int shown : baby.Looks) {
                if (catalogue.Looks.at(static_cast<std::size_t>(shown)).Locus == part.Locus) {
                    look = shown;
                }
            }
            if (part.Look != kNoLook && look != part.Look) {
                chance = 0;
                break;
            }
            std::vector<std::pair<int, bool>> unseen;  // gene, held twice
            for (const int gene : part.Holds) {
                if (!LookShowsGene(catalogue, look, gene)) {
                    unseen.emplace_back(gene, false);
                }
            }
            for (const int gene : part.Twice) {
                unseen.emplace_back(gene, true);
            }
            if (unseen.size() > 1) {
                ADD_FAILURE() << "a target part asking two things besides its look";
                return {};
            }
            if (unseen.empty()) {
                continue;
            }
            const TGeneRef ref = catalogue.AlleleOfGene(unseen.front().first);
            TFraction carried;
            for (const TUnseenChance& other : baby.Unseen) {
                if (other.Locus == ref.Locus && other.Allele == ref.Allele &&
                    other.Homozygous == unseen.front().second) {
                    carried = other.Chance;
                }
            }
            chance *= carried;
        }
        sum += chance;
    }
    return sum;
}

// Whether a genotype meets the part, from its alleles: its look, each gene
// held, each held twice.
bool GenotypeMeetsPart(const TGeneticsCatalogue& catalogue, const TLocusModel& locus, const TTargetPart& part,
                       int genotype)
{
    const auto [a, b] = locus.GenotypeAlleles.at(static_cast<std::size_t>(genotype));
    bool meets = part.Look == kNoLook || locus.GenotypeLook.at(static_cast<std::size_t>(genotype)) == part.Look;
    for (const int gene : part.Holds) {
        const int allele = catalogue.AlleleOfGene(gene).Allele;
        meets = meets && (a == allele || b == allele);
    }
    for (const int gene : part.Twice) {
        const int allele = catalogue.AlleleOfGene(gene).Allele;
        meets = meets && a == allele && b == allele;
    }
    return meets;
}

// How often a baby of the two genotypes meets the part, counted over the
// four ways their alleles meet: its look, each allele held, each held twice.
TFraction BabyMeetsPart(const TGeneticsCatalogue& catalogue, const TLocusModel& locus, const TTargetPart& part, int dam,
                        int sire)
{
    TFraction chance;
    for (const int a : locus.GenotypeAlleles.at(static_cast<std::size_t>(dam))) {
        for (const int b : locus.GenotypeAlleles.at(static_cast<std::size_t>(sire))) {
            chance +=
                GenotypeMeetsPart(catalogue, locus, part, locus.GenotypeOf(a, b)) ? TFraction(1, 4) : TFraction(0);
        }
    }
    return chance;
}

// The look a plan lists at a locus: kNoLook (normal) when it lists none.
// More than one is a fault.
int ListedLookAt(const TGeneticsCatalogue& catalogue, const TLooks& listed, int locus)
{
    int found = kNoLook;
    for (const int look : listed) {
        if (catalogue.Looks.at(static_cast<std::size_t>(look)).Locus == locus) {
            EXPECT_EQ(found, kNoLook) << "two looks listed at one locus";
            found = look;
        }
    }
    return found;
}

// Each plan's chance per egg from the family chances with its holdback (and
// sibling) added as hypothetical babies of the pair: their joint with the
// partner given the look the plan lists (at each part's locus exactly the
// look listed there, or the normal look when none is), the baby's chance
// counted from the two genotypes; the parts' loci pass on apart. And what a
// plan is: it lists looks of the target's loci only, and no holdback every
// genotype of whose look meets the whole target.
void ExpectPlansFromFirstPrinciples(const TCollection& collection, const TTarget& target, const TPlanResult& plan,
                                    const char* words, const TGeneticsCatalogue* catalogue = nullptr)
{
    const TGeneticsCatalogue& genetics = catalogue != nullptr ? *catalogue : NineGeneCatalogue();
    std::set<int> targetLoci;
    for (const TTargetPart& part : target.Parts) {
        targetLoci.insert(part.Locus);
    }
    for (const THoldbackPlan& step : plan.Plans) {
        // The holdback (and a sibling) as hypothetical babies of the pair,
        // their looks left open: the plan's look is a condition on them.
        constexpr TAnimalId kHoldback = 1000000;
        std::vector<THypotheticalAnimal> extra;
        extra.push_back({kHoldback, "H", step.HoldbackSex, step.Female, step.Male, {}, {}});
        const TAnimalId partner = step.Partner.value_or(kHoldback + 1);
        if (!step.Partner) {
            extra.push_back({kHoldback + 1, "S", TSex::Female, step.Female, step.Male, {}, {}});
        }
        const TFamilyChances view(collection, extra, catalogue);
        TFraction expected = 1;
        std::vector<bool> targetBabies{true, !step.Partner};  // by look alone: the holdback, the sibling
        for (const TTargetPart& part : target.Parts) {
            const int gene = genetics.GeneOf(part.Locus, 1);
            const TLocusModel& locus = view.LocusOf(gene);
            const auto fits = [&](const TLooks& listed, int genotype) {
                return locus.GenotypeLook.at(static_cast<std::size_t>(genotype)) ==
                       ListedLookAt(genetics, listed, part.Locus);
            };
            for (int g = 0; g < locus.GenotypeCount(); ++g) {
                const bool meets = GenotypeMeetsPart(genetics, locus, part, g);
                targetBabies[0] = targetBabies[0] && (meets || !fits(step.HoldbackLooks, g));
                targetBabies[1] = targetBabies[1] && (meets || !fits(step.PartnerLooks, g));
            }
            const TJoint joint = view.PairJoint(kHoldback, partner, gene);
            ASSERT_EQ(joint.Kind, TAnswerKind::Exact) << joint.Message;
            TFraction meets;
            TFraction fitting;
            for (int h = 0; h < joint.Genotypes; ++h) {
                for (int p = 0; p < joint.Genotypes; ++p) {
                    if (!fits(step.HoldbackLooks, h) || (!step.Partner && !fits(step.PartnerLooks, p))) {
                        continue;
                    }
                    fitting += joint.At(h, p);
                    meets += joint.At(h, p) * BabyMeetsPart(genetics, locus, part, h, p);
                }
            }
            ASSERT_FALSE(fitting.IsZero()) << words << ": a holdback of a look its pair cannot give";
            expected *= meets / fitting;
        }
        EXPECT_EQ(step.Chance, expected) << step.Chance.Text() << " against " << expected.Text() << ", " << words
                                         << ": " << step.Female << " x " << step.Male << ", holdback "
                                         << NameLooks(genetics, {step.HoldbackLooks.begin(), step.HoldbackLooks.end()})
                                         << (step.Partner ? " x " + std::to_string(*step.Partner) : " x sibling");
        EXPECT_GT(step.Chance, plan.Pairings.empty() ? TFraction(0) : plan.Pairings.front().Chance);
        for (const TLooks* looks : {&step.HoldbackLooks, &step.PartnerLooks}) {
            EXPECT_TRUE(std::all_of(looks->begin(), looks->end(), [&](int look) {
                return targetLoci.contains(genetics.Looks.at(static_cast<std::size_t>(look)).Locus);
            })) << words;
        }
        EXPECT_FALSE(targetBabies[0]) << words << ": the holdback is a target baby by its look";
        EXPECT_FALSE(targetBabies[1]) << words << ": the sibling is a target baby by its look";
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
    const TLooks motley = Looks({"Motley"});
    TCollection collection;
    collection.Animals = {Animal(1, "Dot", TSex::Female, motley), Animal(2, "Dash", TSex::Male, Looks({"Stripe"})),
                          Animal(3, "Pip", TSex::Female, motley), Animal(4, "Pod", TSex::Male, motley),
                          Animal(5, "Kit", TSex::Male, motley)};
    collection.Animals[2].Dam = collection.Animals[3].Dam = 1;
    collection.Animals[2].Sire = collection.Animals[3].Sire = 2;
    collection.Animals[4].Dam = 3;
    collection.Animals[4].Sire = 4;
    const TFamilyChances chances(collection, {}, &BuiltInGeneticsCatalogue());
    // "Motley, het Stripe" is one genotype of the locus, Motley/Stripe.
    for (const char* words : {"Stripe", "Motley", "het Stripe", "het Motley", "Motley, het Stripe"}) {
        const TTarget target = TargetOf(chances, words);
        const TPlanResult plan = PlanPairings(collection, chances, target, 15);
        for (const TDirectPairing& pairing : plan.Pairings) {
            EXPECT_EQ(pairing.Chance, FromPairOdds(chances, pairing.Female, pairing.Male, target))
                << words << " " << pairing.Female << " x " << pairing.Male;
        }
        ExpectPlansFromFirstPrinciples(collection, target, plan, words, &BuiltInGeneticsCatalogue());
    }
    // Pip back to her father Dash: half Stripe; Dot x Dash none.
    const TPlanResult stripe = PlanPairings(collection, chances, TargetOf(chances, "Stripe"), 15);
    ASSERT_FALSE(stripe.Pairings.empty());
    EXPECT_EQ(stripe.Pairings.front().Female, 3);
    EXPECT_EQ(stripe.Pairings.front().Male, 2);
    EXPECT_EQ(stripe.Pairings.front().Chance, TFraction(1, 2));
    EXPECT_EQ(chances.HetChance(5, Gene("Stripe")).Chance, TFraction(2, 3));
    // Motley het Stripe: from Dot x Dash (Motley/Motley x Stripe) every
    // egg; from Pip x Dash (Motley/Stripe x Stripe) half; from Dot x Kit
    // half if Kit is Motley/Stripe (2/3), none if Motley/Motley.
    const TPlanResult both = PlanPairings(collection, chances, TargetOf(chances, "Motley, het Stripe"), 15);
    const auto chanceOf = [&both](TAnimalId female, TAnimalId male) {
        for (const TDirectPairing& pairing : both.Pairings) {
            if (pairing.Female == female && pairing.Male == male) {
                return pairing.Chance;
            }
        }
        return TFraction(0);
    };
    ASSERT_FALSE(both.Pairings.empty());
    EXPECT_EQ(both.Pairings.front().Female, 1);
    EXPECT_EQ(both.Pairings.front().Male, 2);
    EXPECT_EQ(both.Pairings.front().Chance, TFraction(1));
    EXPECT_EQ(chanceOf(3, 2), TFraction(1, 2));
    EXPECT_EQ(chanceOf(1, 5), TFraction(1, 3));

    const TProofResult proof = ProveHet(collection, chances, 5, Gene("Stripe"), 10);
    EXPECT_EQ(proof.Chance, TFraction(2, 3));
    ASSERT_FALSE(proof.Mates.empty());
    const TProofMate& best = proof.Mates.front();
    EXPECT_EQ(best.Mate, 3);  // Pip, Motley het Stripe for sure: a quarter Stripe if Kit has it
    // A clutch of 10 with no Stripe baby: 2/3 (3/4)^10 / (2/3 (3/4)^10 + 1/3).
    const TFraction none = TFraction(59049, 1048576);
    EXPECT_EQ(best.AfterNone, TFraction(2, 3) * none / (TFraction(2, 3) * none + TFraction(1, 3)));
    // A gene the animal shows is named as the catalogue names it.
    try {
        static_cast<void>(ProveHet(collection, chances, 1, Gene("Motley"), 10));
        ADD_FAILURE() << "proved a Motley's Motley";
    } catch (const TPlanningError& error) {
        EXPECT_EQ(std::string(error.what()), "Dot shows Motley: nothing to prove");
    }
}

using test::DominantHypoCatalogue;

struct TDominantRow {
    const char* name;
    const TGeneticsCatalogue* catalogue;
    const char* gene;
    const char* recessive;  // a recessive gene of the built-in catalogue
};

void PrintTo(const TDominantRow& row, std::ostream* os)
{
    *os << row.name;
}

class ProvingADominantHomozygote : public testing::TestWithParam<TDominantRow> { };

// Tessera, and Hypo made dominant. Tia, a Tessera of two Tessera founders
// (one copy each), is homozygous 1/3; bred to Ned, a normal, a baby without
// Tessera proves her one copy: half her eggs if she is, so five eggs for
// 95 %, seven for 99 %, and a clutch of five Tessera babies leaves
// 1/(1 + 2 (1/2)^5) = 16/17.
TEST_P(ProvingADominantHomozygote, WithANormalMateAndHerFather)
{
    const TDominantRow& row = GetParam();
    const int gene = Gene(row.gene, *row.catalogue);
    const TLooks shows = Looks({row.gene}, *row.catalogue);
    TCollection collection;
    collection.Animals = {Animal(1, "Tess", TSex::Female, shows), Animal(2, "Tom", TSex::Male, shows),
                          Animal(3, "Tia", TSex::Female, shows), Animal(4, "Ned", TSex::Male)};
    collection.Animals[2].Dam = 1;
    collection.Animals[2].Sire = 2;
    const TFamilyChances chances(collection, {}, row.catalogue);
    const TProofResult proof = ProveHomozygous(collection, chances, 3, gene, 5);
    EXPECT_EQ(proof.Chance, TFraction(1, 3));
    ASSERT_EQ(proof.Mates.size(), 2U);
    const TProofMate& ned = proof.Mates.front();
    EXPECT_EQ(ned.Mate, 4);
    EXPECT_NEAR(ned.ProofChance, 2.0 / 3 * (1 - std::pow(0.5, 5)), 1e-12);
    EXPECT_EQ(ned.AfterNone, TFraction(16, 17));
    EXPECT_EQ(ned.Eggs95, 5);
    EXPECT_EQ(ned.Eggs99, 7);
    // Her father shows it too: a baby without it needs both to pass the
    // normal allele.
    EXPECT_EQ(proof.Mates.back().Mate, 2);
    EXPECT_NEAR(proof.Mates.back().ProofChance, 2.0 / 3 * (1 - std::pow(0.75, 5)), 1e-12);

    const auto refusal = [&](const TFamilyChances& with, TAnimalId animal, int asked) {
        try {
            static_cast<void>(ProveHomozygous(collection, with, animal, asked, 5));
        } catch (const TPlanningError& error) {
            return std::string(error.what());
        }
        return std::string("proved");
    };
    EXPECT_EQ(refusal(chances, 4, gene),
              "Ned does not show " + std::string(row.gene) + ": it holds no copy to prove twice");
    const TFamilyChances recessive(collection, {}, &BuiltInGeneticsCatalogue());
    EXPECT_EQ(refusal(recessive, 3, Gene(row.recessive)),
              "homozygous " + std::string(row.recessive) + ": only a dominant allele's homozygote looks like one copy");
}

INSTANTIATE_TEST_SUITE_P(Planner, ProvingADominantHomozygote,
                         testing::Values(TDominantRow{"Tessera", &BuiltInGeneticsCatalogue(), "Tessera", "Amel"},
                                         TDominantRow{"DominantHypo", &DominantHypoCatalogue(), "Hypo", "Hypo"}),
                         [](const auto& info) { return std::string(info.param.name); });

class ProvingATesseraAfterItsBabies : public testing::TestWithParam<int> { };

// Tia, a Tessera of Tessera x Tessera (1/3 homozygous), after n Tessera
// babies with Ned, a normal: Bayes' rule gives 1/3 / (1/3 + 2/3 (1/2)^n) =
// 1/(1 + 2 (1/2)^n) that she holds it twice, and a clutch of five more with
// none normal 1/(1 + 2 (1/2)^(n + 5)). If she is one copy, half her eggs
// are normal whatever came before.
TEST_P(ProvingATesseraAfterItsBabies, LeavesOneInOnePlusTwiceAHalfToTheN)
{
    const int n = GetParam();
    const int tessera = Gene("Tessera");
    const TLooks shows = Looks({"Tessera"});
    TCollection collection;
    collection.Animals = {Animal(1, "Tess", TSex::Female, shows), Animal(2, "Tom", TSex::Male, shows),
                          Animal(3, "Tia", TSex::Female, shows), Animal(4, "Ned", TSex::Male)};
    collection.Animals[2].Dam = 1;
    collection.Animals[2].Sire = 2;
    if (n > 0) {
        TClutch clutch;
        clutch.Id = 1;
        clutch.Dam = 3;
        clutch.Sire = 4;
        clutch.Babies = {{shows, n}};
        collection.Clutches = {clutch};
    }
    const TFamilyChances chances(collection, {}, &BuiltInGeneticsCatalogue());
    const auto twiceAfter = [](int babies) {
        TFraction half(1);
        for (int k = 0; k < babies; ++k) {
            half *= TFraction(1, 2);
        }
        return TFraction(1) / (TFraction(1) + TFraction(2) * half);
    };
    const TProofResult proof = ProveHomozygous(collection, chances, 3, tessera, 5);
    EXPECT_EQ(proof.Chance, twiceAfter(n));
    ASSERT_FALSE(proof.Mates.empty());
    const TProofMate& ned = proof.Mates.front();
    EXPECT_EQ(ned.Mate, 4);
    EXPECT_EQ(ned.AfterNone, twiceAfter(n + 5));
    EXPECT_NEAR(ned.ProofChance, (1 - twiceAfter(n).ToDouble()) * (1 - std::pow(0.5, 5)), 1e-12);
    EXPECT_EQ(ned.Eggs95, 5);
    EXPECT_EQ(ned.Eggs99, 7);
}

INSTANTIATE_TEST_SUITE_P(Planner, ProvingATesseraAfterItsBabies, testing::Range(0, 7));

// Targets keepers plan for, on a small collection of real Ultramel, Tessera,
// Motley/Stripe, Anery and Bloodred records: every direct pairing against
// the pair odds, every plan against the holdback added to the family.
TEST(PairingPlanner, TheCataloguesTargetsAgreeWithThePairOddsAndTheFamily)
{
    TCollection collection;
    collection.Animals = {
        Animal(1, "Uma", TSex::Female, Looks({"Ultramel"})),
        Animal(2, "Ash", TSex::Male, Looks({"Amel"}), {{Gene("Anery A"), THetCertainty::Certain}}),
        Animal(3, "Tess", TSex::Female, Looks({"Tessera", "Amel", "Anery A"})),
        Animal(4, "Tom", TSex::Male, Looks({"Tessera"}), {{Gene("Bloodred"), THetCertainty::TwoThirds}}),
        Animal(5, "Mo", TSex::Female, Looks({"Motley"}), {{Gene("Stripe"), THetCertainty::Certain}}),
        Animal(6, "Stu", TSex::Male, Looks({"Stripe"}), {{Gene("Ultra"), THetCertainty::Half}}),
        Animal(7, "Bea", TSex::Female, Looks({"Bloodred"}), {{Gene("Amel"), THetCertainty::Certain}}),
        Animal(8, "Rex", TSex::Male, Looks({"Anery A"}), {{Gene("Bloodred"), THetCertainty::Certain}}),
        Animal(9, "Nia", TSex::Female, Looks({"Ultramel"})),
        Animal(10, "Kit", TSex::Male, Looks({"Motley"})),
        Animal(11, "Ivy", TSex::Female),
        Animal(12, "Taz", TSex::Male, Looks({"Tessera"})),
    };
    collection.Animals[3].Homozygous = {Gene("Tessera")};
    const auto parents = [&collection](std::size_t baby, TAnimalId dam, TAnimalId sire) {
        collection.Animals[baby].Dam = dam;
        collection.Animals[baby].Sire = sire;
    };
    parents(8, 1, 2);
    parents(9, 5, 6);
    parents(10, 7, 8);
    parents(11, 3, 4);
    TClutch clutch;
    clutch.Id = 1;
    clutch.Dam = 7;
    clutch.Sire = 8;
    clutch.Babies = {{Looks({"Bloodred"}), 2}, {{}, 3}};
    collection.Clutches = {clutch};
    const TFamilyChances chances(collection, {}, &BuiltInGeneticsCatalogue());
    for (const TGeneAnswer& answer : {chances.HetChance(11, Gene("Amel")), chances.HetChance(10, Gene("Stripe"))}) {
        ASSERT_EQ(answer.Kind, TAnswerKind::Exact) << answer.Message;
    }
    for (const char* words : {"Ultramel", "Tessera, Snow", "Motley, het Stripe", "Avalanche"}) {
        const TTarget target = TargetOf(chances, words);
        const TPlanResult plan = PlanPairings(collection, chances, target, 15);
        EXPECT_TRUE(plan.NotReckoned.empty()) << words;
        EXPECT_FALSE(plan.Pairings.empty() && plan.Plans.empty()) << words;
        for (const TDirectPairing& pairing : plan.Pairings) {
            EXPECT_EQ(pairing.Chance, FromPairOdds(chances, pairing.Female, pairing.Male, target))
                << words << " " << pairing.Female << " x " << pairing.Male;
        }
        ExpectPlansFromFirstPrinciples(collection, target, plan, words, &BuiltInGeneticsCatalogue());
    }
    const auto chanceOf = [&](const char* words, TAnimalId female, TAnimalId male) {
        for (const TDirectPairing& pairing : PlanPairings(collection, chances, TargetOf(chances, words), 15).Pairings) {
            if (pairing.Female == female && pairing.Male == male) {
                return pairing.Chance;
            }
        }
        return TFraction(0);
    };
    // By hand: Uma x Ash (Amel/Ultra x Amel/Amel) gives Ultramel in half the
    // eggs. Taz, of Tess (Tessera, Snow) x Tom (homozygous Tessera), is het
    // Amel and Anery A and holds Tessera twice with 1/2: back to Tess a baby
    // shows Tessera unless both pass the normal allele (1/2 x 1/4), Amel and
    // Anery A each in half, so Tessera, Snow in 7/8 x 1/4 = 7/32.
    EXPECT_EQ(chanceOf("Ultramel", 1, 2), TFraction(1, 2));
    EXPECT_EQ(chanceOf("Tessera, Snow", 3, 12), TFraction(7, 32));
    EXPECT_EQ(chanceOf("Tessera, Snow", 3, 4), TFraction(0));
    const TGeneAnswer taz = chances.HomozygousChance(12, Gene("Tessera"));
    ASSERT_EQ(taz.Kind, TAnswerKind::Exact) << taz.Message;
    EXPECT_EQ(taz.Chance, TFraction(1, 2));
}

// A plan names the holdback's look as far as the target goes, and its
// chance is that of a holdback of that look. Two targets whose look at one
// locus is not all that a holdback's look can tell:
// - "Motley, het Stripe": Mo (Motley) x Stu (normal, 50% het Stripe) gives
//   normal sons, Motley/normal (3/4), and Motley ones, surely Motley/Stripe
//   (1/4). Back to Pia (Motley het Stripe) a normal son gives Motley het
//   Stripe in 1/4 of the eggs (no better than Mo x Stu), a Motley one in
//   1/2; the two together 5/16.
// - "Anery A, het Amel": Uma (Ultramel) x Ash (Amel, het Anery A) gives Amel
//   and Ultramel daughters, each half het Anery A. With Rex (Anery A) an
//   Amel daughter's baby holds Amel always, an Ultramel's in half.
TEST(PairingPlanner, AHoldbacksChanceIsThatOfTheLookThePlanNames)
{
    // The chance of the plan of these animals and looks, none if not offered.
    const auto chanceOf = [](const TPlanResult& plan, TAnimalId female, TAnimalId male, TSex sex,
                             const TLooks& holdback, std::optional<TAnimalId> partner, const TLooks& sibling) {
        std::optional<TFraction> found;
        for (const THoldbackPlan& step : plan.Plans) {
            if (step.Female == female && step.Male == male && step.HoldbackSex == sex &&
                step.HoldbackLooks == holdback && step.Partner == partner &&
                (partner || step.PartnerLooks == sibling)) {
                EXPECT_FALSE(found) << "a plan offered twice";
                found = step.Chance;
            }
        }
        return found;
    };
    {
        TCollection collection;
        collection.Animals = {
            Animal(1, "Mo", TSex::Female, Looks({"Motley"})),
            Animal(2, "Stu", TSex::Male, {}, {{Gene("Stripe"), THetCertainty::Half}}),
            Animal(3, "Pia", TSex::Female, Looks({"Motley"}), {{Gene("Stripe"), THetCertainty::Certain}})};
        const TFamilyChances chances(collection, {}, &BuiltInGeneticsCatalogue());
        const TTarget target = TargetOf(chances, "Motley, het Stripe");
        const TPlanResult plan = PlanPairings(collection, chances, target, 15);
        ASSERT_FALSE(plan.Pairings.empty());
        EXPECT_EQ(plan.Pairings.front().Chance, TFraction(1, 4));
        for (const TDirectPairing& pairing : plan.Pairings) {
            EXPECT_EQ(pairing.Chance, FromPairOdds(chances, pairing.Female, pairing.Male, target));
        }
        ExpectPlansFromFirstPrinciples(collection, target, plan, "Motley, het Stripe", &BuiltInGeneticsCatalogue());
        const TLooks motley = Looks({"Motley"});
        EXPECT_EQ(chanceOf(plan, 1, 2, TSex::Male, motley, 3, {}), TFraction(1, 2));
        EXPECT_EQ(chanceOf(plan, 1, 2, TSex::Male, {}, 3, {}), std::nullopt);  // 1/4, no better than Mo x Stu
    }
    {
        TCollection collection;
        collection.Animals = {
            Animal(1, "Uma", TSex::Female, Looks({"Ultramel"})),
            Animal(2, "Ash", TSex::Male, Looks({"Amel"}), {{Gene("Anery A"), THetCertainty::Certain}}),
            Animal(3, "Rex", TSex::Male, Looks({"Anery A"}))};
        const TFamilyChances chances(collection, {}, &BuiltInGeneticsCatalogue());
        const TTarget target = TargetOf(chances, "Anery A, het Amel");
        const TPlanResult plan = PlanPairings(collection, chances, target, 15);
        EXPECT_TRUE(plan.Pairings.empty());
        EXPECT_FALSE(plan.Plans.empty());
        ExpectPlansFromFirstPrinciples(collection, target, plan, "Anery A, het Amel", &BuiltInGeneticsCatalogue());
        const TLooks amel = Looks({"Amel"});
        const TLooks ultramel = Looks({"Ultramel"});
        EXPECT_EQ(chanceOf(plan, 1, 2, TSex::Female, amel, 3, {}), TFraction(1, 4));
        EXPECT_EQ(chanceOf(plan, 1, 2, TSex::Female, ultramel, 3, {}), TFraction(1, 8));
        // Siblings, each half het Anery A: Anery A in 1/16; Amel always from
        // two Amels, in 3/4 from two Ultramels.
        EXPECT_EQ(chanceOf(plan, 1, 2, TSex::Male, amel, std::nullopt, amel), TFraction(1, 16));
        EXPECT_EQ(chanceOf(plan, 1, 2, TSex::Male, ultramel, std::nullopt, ultramel), TFraction(3, 64));
    }
}

class PlannerOnPrograms : public testing::TestWithParam<std::uint32_t> { };

TEST_P(PlannerOnPrograms, EveryChanceAgreesWithTheFamilyChances)
{
    TBreedingOptions options = SmallProgram();
    options.Seasons = 4;
    const TCollection collection = MakeBreedingProgram(GetParam(), options);
    const TFamilyChances chances(collection, {}, &BuiltInGeneticsCatalogue());
    for (const char* words :
         {"Amel, het Anery A", "Snow", "Ultramel", "Tessera, Snow", "Motley, het Stripe", "Avalanche"}) {
        const TTarget target = TargetOf(chances, words);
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
// counted; the plans the same either way. (Programs in which both targets
// have pairings across the families.)
TEST(PairingPlanner, PairingsAcrossFamiliesAgreeWithThePairOdds)
{
    TBreedingOptions options = SmallProgram();
    options.Seasons = 4;
    const TCollection collection = MakeSeveralPrograms({3, 5, 5}, options);
    const TFamilyChances chances(collection, {}, &BuiltInGeneticsCatalogue());
    for (const char* words : {"Snow", "Amel, het Hypo"}) {
        const TTarget target = TargetOf(chances, words);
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
        const TTarget target = TargetOf(chances, words);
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
    const TTarget target = TargetOf(chances, "Snow");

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
