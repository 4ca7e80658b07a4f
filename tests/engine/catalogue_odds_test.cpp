// The odds of two animals typed in catalogue words: the worked examples, a
// brute force over allele pairs and gametes for random claims over a few
// loci, and the window's nine genes against the odds the window reckons.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/genetics/catalogue_odds.h"
#include "engine/odds/odds.h"

namespace clutchcast {
namespace {

// Both parents' words, the engine's answer and the hand-worked expectation all go through this one
// catalogue, which is what makes their look, locus and allele numbers comparable. Words become
// claims per locus, claims become phenotypes with exact fractions, and those are compared with
// fixed lines, with a full enumeration of the allele pairs, or with the window's own result.
const TGeneticsCatalogue& Shipped()
{
    return BuiltInGeneticsCatalogue();
}

// The catalogue's numbers are ints and its lists want size_t. A negative number turns into a huge
// index, which at() refuses but plain brackets do not, so kNoLook must be sorted out before a
// call.
std::size_t At(int index)
{
    return static_cast<std::size_t>(index);
}

// Alleles are counted from one, as 0 stands for the normal allele: allele 1 is Alleles[0]. Asking
// for allele 0 throws out_of_range.
std::string AlleleName(int locus, int allele)
{
    return Shipped().Loci.at(At(locus)).Alleles.at(At(allele - 1)).Name;
}

// "Motley 3/4 het Stripe 2/3": one look of the babies as one line.
std::string Line(const TCrossLook& baby)
{
    // An unseen chance is among the babies of this look, not among all babies. Two Motleys het
    // Stripe give Motley in 3/4 of the babies and a hidden Stripe in 1/2 of them, so the line says
    // (1/2) / (3/4) = 2/3.
    std::string line = baby.Name + " " + baby.Chance.Text();
    for (const TUnseenChance& unseen : baby.Unseen) {
        line += std::string(unseen.Homozygous ? " homozygous " : " het ") + AlleleName(unseen.Locus, unseen.Allele) +
                " " + unseen.Chance.Text();
    }
    return line;
}

// The option names are only labels for the reader's error messages. Words it refuses throw from
// here, so a bad word in a table ends that test instead of giving odds.
TCatalogueOdds OddsOf(const std::string& female, const std::string& male, int clutch = kDefaultClutch)
{
    return CalcCatalogueOdds(Shipped(), ReadCatalogueWords(Shipped(), female, "--female"),
                             ReadCatalogueWords(Shipped(), male, "--male"), clutch);
}

struct ExampleRow {
    std::string name;
    std::string female;
    std::string male;
    std::vector<std::string> lines;  // in the odds' order
};

class Examples : public ::testing::TestWithParam<ExampleRow> { };

TEST_P(Examples, LooksChancesAndWhatTheyCarry)
{
    const ExampleRow& row = GetParam();
    // The lines are compared in order, so a row fixes the sorting of the looks as well as their
    // chances. The sum uses exact fractions and must be precisely one, with no tolerance.
    const TCatalogueOdds odds = OddsOf(row.female, row.male);
    std::vector<std::string> lines;
    TFraction total;
    for (const TCataloguePhenotype& phenotype : odds.Phenotypes) {
        lines.push_back(Line(phenotype.Baby));
        total += phenotype.Baby.Chance;
    }
    EXPECT_EQ(lines, row.lines);
    EXPECT_TRUE(total.IsOne());
}

INSTANTIATE_TEST_SUITE_P(
    Issue, Examples,
    ::testing::Values(
        ExampleRow{"UltraByAmel", "Ultra", "Amel", {"Ultramel 1"}},
        ExampleRow{"UltramelByAmel", "Ultramel", "Amel", {"Amel 1/2", "Ultramel 1/2"}},
        ExampleRow{"UltramelByUltramel", "Ultramel", "Ultramel", {"Ultramel 1/2", "Amel 1/4", "Ultra 1/4"}},
        ExampleRow{"UltramelByNormal", "Ultramel", "normal", {"normal 1 het Amel 1/2 het Ultra 1/2"}},
        ExampleRow{"MotleyByStripe", "Motley", "Stripe", {"Motley 1 het Stripe 1"}},
        ExampleRow{"MotleyHetStripeByStripe", "Motley het Stripe", "Stripe", {"Motley 1/2 het Stripe 1", "Stripe 1/2"}},
        ExampleRow{"MotleyHetStripeByMotleyHetStripe",
                   "Motley het Stripe",
                   "Motley, het Stripe",
                   {"Motley 3/4 het Stripe 2/3", "Stripe 1/4"}},
        ExampleRow{"TesseraHetAmelByAmel",
                   "Tessera, het Amel",
                   "Amel",
                   {"normal 1/4 het Amel 1", "Amel 1/4", "Tessera 1/4 het Amel 1", "Amel, Tessera 1/4"}},
        ExampleRow{"TesseraByTessera", "Tessera", "Tessera", {"Tessera 3/4 homozygous Tessera 1/3", "normal 1/4"}},
        ExampleRow{"HomozygousTesseraByNormal", "normal", "homozygous Tessera", {"Tessera 1"}},
        ExampleRow{"NormalByNormal", "normal", "", {"normal 1"}},
        ExampleRow{"SnowByBloodred",
                   "Snow, het Bloodred",
                   "Bloodred, het Snow",
                   {"normal 1/8 het Amel 1 het Anery A 1 het Bloodred 1", "Amel 1/8 het Anery A 1 het Bloodred 1",
                    "Anery A 1/8 het Amel 1 het Bloodred 1", "Bloodred 1/8 het Amel 1 het Anery A 1",
                    "Snow 1/8 het Bloodred 1", "Fire 1/8 het Anery A 1", "Anery A, Bloodred 1/8 het Amel 1",
                    "Avalanche 1/8"}}),
    [](const auto& info) { return info.param.name; });

TEST(Clutch, ExpectedAndAtLeastOneAverageOverTheParents)
{
    // A 50% het Amel female and a het Amel male: an Amel baby is 1/8 per egg,
    // but the clutch holds one only when she carries it: 1/2 (1 - (3/4)^N).
    const TCatalogueOdds odds = OddsOf("50% het Amel", "het Amel", 10);
    // An assertion that stops the test, because the lines below index both entries. Normal, at
    // 7/8, is expected first and Amel second.
    ASSERT_EQ(odds.Phenotypes.size(), 2U);
    const TCataloguePhenotype& amel = odds.Phenotypes[1];
    EXPECT_EQ(amel.Baby.Name, "Amel");
    EXPECT_EQ(amel.Baby.Chance.Text(), "1/8");
    EXPECT_DOUBLE_EQ(amel.Expected, 10.0 / 8);
    // Averaging over her two possible genotypes gives about 0.472. Treating the ten eggs as
    // independent at 1/8 each would give 1 - (7/8)^10, about 0.737, which is wrong because the
    // eggs share one mother.
    EXPECT_NEAR(amel.AtLeastOne, 0.5 * (1 - std::pow(0.75, 10)), 1e-15);
    // A normal-looking baby fails to come only from her as a carrier.
    EXPECT_NEAR(odds.Phenotypes[0].AtLeastOne, 1 - (0.5 * std::pow(0.25, 10)), 1e-15);
    // Clutch sizes just outside the range, 0 and 101, must be refused by an exception and not
    // quietly adjusted.
    EXPECT_THROW(static_cast<void>(OddsOf("Amel", "Amel", 0)), std::out_of_range);
    EXPECT_THROW(static_cast<void>(OddsOf("Amel", "Amel", 101)), std::out_of_range);
}

// --- Brute force: each parent a genotype per locus by its founder prior,
// each baby an allele from each parent per locus, its look read off the
// catalogue's modes written out plainly here.

struct PlainLook {
    int look = kNoLook;
    int hidden = 0;  // the allele carried unseen, or 0
};

// Reads one allele pair by the modes of the locus. Alleles are numbered from one with 0 for
// normal, and the order of a and b makes no difference to the result.
PlainLook LookOfAlleles(const TCatalogueLocus& locus, int a, int b)
{
    // With the smaller number in a, b == 0 can only mean two normal alleles, and a == 0 a single
    // mutant copy. The branches below depend on this.
    if (a > b) {
        std::swap(a, b);
    }
    if (b == 0) {
        return {};
    }
    const TCatalogueAllele& bAllele = locus.Alleles[At(b - 1)];
    if (a == 0) {
        // A single recessive copy shows nothing and is reported as hidden. A single copy of any
        // other mode shows its look, so nothing about it is unseen.
        return bAllele.Mode == TAlleleMode::Recessive ? PlainLook{kNoLook, b} : PlainLook{bAllele.Look, 0};
    }
    // Two equal copies show the allele's own look, except under incomplete dominance, where they
    // have a look of their own.
    if (a == b) {
        return {bAllele.Mode == TAlleleMode::IncompleteDominant ? bAllele.SuperLook : bAllele.Look, 0};
    }
    // The table counts alleles from zero and may name a pair either way round, hence the
    // subtraction of one and the two comparisons.
    for (const TAllelePair& pair : locus.Together) {
        if ((pair.First == a - 1 && pair.Second == b - 1) || (pair.First == b - 1 && pair.Second == a - 1)) {
            // A negative Shown means the look gives both alleles away. Otherwise the one not shown
            // is hidden: for a = 1, b = 2 and Shown = 0, allele 1 is visible and the hidden one is
            // 2.
            const int hidden = pair.Shown < 0 ? 0 : (pair.Shown == a - 1 ? b : a);
            return {pair.Look, hidden};
        }
    }
    // The failure is recorded without stopping, and the pair then counts as normal so that the
    // enumeration can finish.
    ADD_FAILURE() << "no rule for " << a << " with " << b;
    return {};
}

// While babies are being added, the two maps hold chances among all babies. Only the last step of
// BruteForce divides them by chance, turning them into chances among the babies of this look.
struct Tally {
    TFraction chance;
    std::map<std::pair<int, int>, TFraction> hets;        // (locus, allele)
    std::map<std::pair<int, int>, TFraction> homozygous;  // (locus, allele)
};

// Every look of the babies with the chance of each thing it carries unseen,
// keyed "look numbers" as the engine's Looks.
std::map<std::vector<int>, Tally> BruteForce(const std::vector<int>& loci, const TAnimalClaims& female,
                                             const TAnimalClaims& male)
{
    // Per locus the genotypes (allele pairs) with their chances, per parent.
    using Law = std::vector<std::pair<std::pair<int, int>, TFraction>>;
    // Turns one parent's claim at a locus into its possible genotypes. The weights come from the
    // engine's own FounderPrior, so what is worked out afresh here is the crossing and the reading
    // of looks, not the prior.
    const auto lawOf = [](int locus, const TAnimalClaims& claims) {
        const TLocusModel model = BuildLocusModel(Shipped(), locus);
        // A locus the words do not mention keeps this default claim, that of a normal animal. It
        // must still be crossed, since the other parent may carry something there.
        TLocusClaim claim;
        for (const TLocusWords& words : claims) {
            if (words.Locus == locus) {
                claim = words.Claim;
            }
        }
        Law law;
        const std::vector<int> prior = FounderPrior(Shipped(), model, claim);
        for (std::size_t g = 0; g < prior.size(); ++g) {
            // Leaving out genotypes of weight zero means that no impossible baby enters the tally,
            // so dividing by a look's chance at the end is defined.
            if (prior[g] != 0) {
                const auto [a, b] = model.GenotypeAlleles[g];
                // The prior is whole numbers over a common scale, which keeps the chances exact.
                law.push_back({{a, b}, TFraction(prior[g], model.Model.PriorScale)});
            }
        }
        return law;
    };
    struct Baby {
        TFraction chance;
        std::vector<int> looks;
        std::vector<std::pair<int, int>> hidden;
        std::vector<std::pair<int, int>> homozygous;
    };
    // One baby with chance 1 and nothing decided is the start that each locus multiplies into. An
    // empty list would stay empty through all the loci.
    std::vector<Baby> babies = {{TFraction(1), {}, {}, {}}};
    for (const int locus : loci) {
        const TCatalogueLocus& entry = Shipped().Loci[At(locus)];
        std::vector<Baby> next;
        for (const Baby& before : babies) {
            for (const auto& [dam, damChance] : lawOf(locus, female)) {
                for (const auto& [sire, sireChance] : lawOf(locus, male)) {
                    for (const int fromDam : {dam.first, dam.second}) {
                        for (const int fromSire : {sire.first, sire.second}) {
                            Baby after = before;
                            // Each parent passes on either of its two alleles with chance 1/2, so
                            // each of the four pairings gets 1/4. A parent with two equal alleles
                            // gives the same baby twice, and those halves are added up in the
                            // tally.
                            after.chance *= damChance * sireChance * TFraction(1, 4);
                            const PlainLook look = LookOfAlleles(entry, fromDam, fromSire);
                            if (look.look != kNoLook) {
                                after.looks.push_back(look.look);
                            }
                            if (look.hidden != 0) {
                                after.hidden.emplace_back(locus, look.hidden);
                            }
                            // Only under full dominance do two copies look like one, so only there
                            // is homozygosity something unseen. A recessive or incompletely
                            // dominant pair already shows in the look.
                            if (fromDam == fromSire && fromDam != 0 &&
                                entry.Alleles[At(fromDam - 1)].Mode == TAlleleMode::Dominant) {
                                after.homozygous.emplace_back(locus, fromDam);
                            }
                            next.push_back(std::move(after));
                        }
                    }
                }
            }
        }
        babies = std::move(next);
    }
    std::map<std::vector<int>, Tally> tally;
    for (Baby& baby : babies) {
        // Loci are visited in the caller's order, so the looks are sorted to make one key per set,
        // matching the order in which the engine lists them.
        std::sort(baby.looks.begin(), baby.looks.end());
        Tally& entry = tally[baby.looks];
        entry.chance += baby.chance;
        for (const auto& key : baby.hidden) {
            entry.hets[key] += baby.chance;
        }
        for (const auto& key : baby.homozygous) {
            entry.homozygous[key] += baby.chance;
        }
    }
    // From here on the chances are conditional on the look, which is how the engine states them.
    for (auto& [looks, entry] : tally) {
        for (auto& [key, chance] : entry.hets) {
            chance = chance / entry.chance;
        }
        for (auto& [key, chance] : entry.homozygous) {
            chance = chance / entry.chance;
        }
    }
    return tally;
}

// Random words of one animal over Albino, Tessera, Motley/Stripe and Hypo:
// a look or none per locus and a few hets; words the locus cannot hold are
// drawn again.
std::string RandomWords(std::mt19937& random)
{
    // One list per locus, where the empty entry means normal. Each text must be one the reader
    // accepts beside any choice from the other lists, since a refusal would throw out of the test.
    static const std::vector<std::vector<std::string>> kChoices = {
        {"", "Amel", "Ultra", "Ultramel", "het Amel", "66% het Ultra", "50% het Amel, 50% het Ultra", "het Ultra",
         "50% het Ultra"},
        {"", "Tessera", "homozygous Tessera"},
        {"", "Motley", "Stripe", "Motley het Stripe", "het Stripe", "66% het Motley", "50% het Motley, 50% het Stripe",
         "Motley, 50% het Stripe"},
        {"", "Hypo", "het Hypo", "66% het Hypo"},
    };
    std::string words;
    for (const std::vector<std::string>& choices : kChoices) {
        // Entries are drawn evenly, so a state written in several ways comes up more often.
        const std::string& choice = choices[std::uniform_int_distribution<std::size_t>(0, choices.size() - 1)(random)];
        if (!choice.empty()) {
            words += (words.empty() ? "" : ", ") + choice;
        }
    }
    return words;
}

TEST(BruteForce, RandomClaimsOverFourLociAgreeFractionByFraction)
{
    // A fixed seed repeats the same rounds on each run. The standard leaves the results of
    // uniform_int_distribution to the library, so another standard library may draw other words.
    std::mt19937 random(20261217);
    // These must cover each locus RandomWords can mention. One left out would be missing from the
    // enumeration while the engine still counted it.
    const std::vector<int> loci = {Shipped().FindLocus("Albino"), Shipped().FindLocus("Hypo"),
                                   Shipped().FindLocus("Motley/Stripe"), Shipped().FindLocus("Tessera")};
    for (int round = 0; round < 60; ++round) {
        const std::string femaleWords = RandomWords(random);
        const std::string maleWords = RandomWords(random);
        SCOPED_TRACE(std::string(femaleWords).append(" x ").append(maleWords));
        const TAnimalClaims female = ReadCatalogueWords(Shipped(), femaleWords, "--female");
        const TAnimalClaims male = ReadCatalogueWords(Shipped(), maleWords, "--male");
        const std::map<std::vector<int>, Tally> expected = BruteForce(loci, female, male);
        const TCatalogueOdds odds = CalcCatalogueOdds(Shipped(), female, male);
        // The loop finds looks the engine gives and the enumeration does not. Comparing this count
        // with the number of possible looks afterwards finds those the engine left out.
        std::size_t seen = 0;
        for (const TCataloguePhenotype& phenotype : odds.Phenotypes) {
            const TCrossLook& baby = phenotype.Baby;
            const auto found = expected.find(baby.Looks);
            // Must stop the test here, since the lines after it dereference the iterator.
            ASSERT_NE(found, expected.end()) << baby.Name;
            if (found->second.chance.IsZero()) {
                continue;
            }
            ++seen;
            EXPECT_EQ(baby.Chance, found->second.chance) << baby.Name;
            std::map<std::pair<int, int>, TFraction> hets;
            std::map<std::pair<int, int>, TFraction> homozygous;
            for (const TUnseenChance& unseen : baby.Unseen) {
                (unseen.Homozygous ? homozygous : hets)[{unseen.Locus, unseen.Allele}] = unseen.Chance;
            }
            // Whole maps are compared, so a missing or an extra unseen allele fails just as a
            // wrong chance does.
            EXPECT_EQ(hets, found->second.hets) << baby.Name;
            EXPECT_EQ(homozygous, found->second.homozygous) << baby.Name;
        }
        std::size_t possible = 0;
        for (const auto& [looks, entry] : expected) {
            possible += entry.chance.IsZero() ? 0 : 1;
        }
        EXPECT_EQ(seen, possible);
    }
}

// --- The window's nine genes: the same words read both ways give the same
// chances, hets and clutch numbers (Motley with Stripe aside, which the
// catalogue takes as one locus).

TEST(NineGenes, AgreeWithTheWindowsOdds)
{
    std::mt19937 random(923);
    const std::vector<std::string> kStates = {"", "visual", "het", "66", "50"};
    for (int round = 0; round < 200; ++round) {
        TSelection selection;
        THetCertainties certainties;
        std::string femaleWords;
        std::string maleWords;
        // Kept outside the loop over the parents on purpose: once Motley is drawn for the female,
        // Stripe is barred for the male too, and the other way round.
        bool motleyStripe[2] = {false, false};  // Motley, Stripe in play
        for (int parent = 0; parent < 2; ++parent) {
            std::string& words = parent == 0 ? femaleWords : maleWords;
            TTraitSet& visual = parent == 0 ? selection.FemaleVisual : selection.MaleVisual;
            TTraitSet& het = parent == 0 ? selection.FemaleHet : selection.MaleHet;
            THetChances& chances = parent == 0 ? certainties.Female : certainties.Male;
            for (unsigned gene = 0; gene < kGeneCount; ++gene) {
                // In two rounds of three the draw of 0 to 4 is taken modulo 3, which leaves normal
                // and visual at 2/5 each and het at 1/5. Possible hets appear only in each third
                // round, when all five states are open.
                const std::string& state =
                    kStates[std::uniform_int_distribution<std::size_t>(0, 4)(random) % (round % 3 == 0 ? 5 : 3)];
                const std::string name(TraitName.at(gene));
                if (state.empty()) {
                    continue;
                }
                const bool motley = name == "Motley";
                if (name == "Stripe" || motley) {
                    // Looks at the entry of the other gene: Motley asks for Stripe's and Stripe
                    // for Motley's. A skipped gene stays normal in both the selection and the
                    // words.
                    if (motleyStripe[motley ? 1 : 0]) {
                        continue;  // one of the two is in play already
                    }
                    motleyStripe[motley ? 0 : 1] = true;
                }
                // From here the selection and the words must change together. If only one of them
                // took up the gene, the two sides would be reckoning different animals.
                words += words.empty() ? "" : ", ";
                if (state == "visual") {
                    visual.Include(gene);
                    words += name;
                    continue;
                }
                het.Include(gene);
                if (state == "het") {
                    words += "het " + name;
                } else {
                    words += state;
                    words += "% het ";
                    words += name;
                    // Only possible hets set a chance. A plain het leaves the entry at its
                    // default.
                    chances.at(gene) = state == "66" ? TFraction(2, 3) : TFraction(1, 2);
                }
            }
        }
        SCOPED_TRACE(std::string(femaleWords).append(" x ").append(maleWords));
        // Clutch sizes run from 1 to 30 and begin again, so round 29 has 30 eggs and round 30 has
        // one.
        const int clutch = 1 + (round % 30);
        const TOddsResult window = CalcOdds(selection, certainties, clutch);
        const TCatalogueOdds catalogue = OddsOf(femaleWords, maleWords, clutch);
        // Equal counts, together with finding each of the window's looks below, mean the catalogue
        // has no look to spare.
        ASSERT_EQ(window.Phenotypes.size(), catalogue.Phenotypes.size());
        for (const TPhenotypeOdds& look : window.Phenotypes) {
            std::vector<int> looks;
            for (unsigned gene = 0; gene < kGeneCount; ++gene) {
                if (look.Shows.Contains(gene)) {
                    // The window numbers its own genes, so a look is carried across by name and
                    // sorted as the catalogue's list is.
                    looks.push_back(Shipped().FindLook(TraitName.at(gene)));
                }
            }
            std::sort(looks.begin(), looks.end());
            const TCataloguePhenotype* match = nullptr;
            for (const TCataloguePhenotype& phenotype : catalogue.Phenotypes) {
                if (phenotype.Baby.Looks == looks) {
                    match = &phenotype;
                }
            }
            ASSERT_NE(match, nullptr) << look.Looks;
            EXPECT_EQ(match->Baby.Chance, look.Chance) << look.Looks;
            std::map<std::string, TFraction> windowHets;
            // Hets are keyed by name because the two sides number them differently: by trait here,
            // by locus and allele there.
            for (const TPossibleHet& het : look.Hets) {
                windowHets[std::string(TraitName.at(static_cast<std::size_t>(het.Gene)))] = het.Chance;
            }
            std::map<std::string, TFraction> catalogueHets;
            for (const TUnseenChance& unseen : match->Baby.Unseen) {
                // None of the window's nine genes has a look that hides a second copy, so no
                // homozygous chance may turn up.
                EXPECT_FALSE(unseen.Homozygous);
                catalogueHets[AlleleName(unseen.Locus, unseen.Allele)] = unseen.Chance;
            }
            EXPECT_EQ(catalogueHets, windowHets) << look.Looks;
            EXPECT_DOUBLE_EQ(match->Expected, look.Expected) << look.Looks;
            // Chances are compared as exact fractions, but this one is a floating-point result on
            // both sides, so it gets a small tolerance.
            EXPECT_NEAR(match->AtLeastOne, look.AtLeastOne, 1e-13) << look.Looks;
        }
    }
}

}  // namespace
}  // namespace clutchcast
