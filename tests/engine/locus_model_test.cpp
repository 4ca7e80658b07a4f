// The locus model against worked examples of one pair of animals (Ultramel,
// Motley over Stripe, Tessera), a brute force over allele pairs for every
// locus, the founders' priors and their refusals, and the model of a
// one-allele recessive locus against the family reckoning's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/genetics/locus_odds.h"

namespace clutchcast {
namespace {

// Checks the genotype model built from a genetics catalogue, with exact fractions and exact text
// instead of rounded numbers. A locus becomes a TLocusModel, allele names become genotype numbers,
// LocusOdds turns two such numbers into looks with the alleles hidden under them, and CombineLoci
// joins several loci into one cross. The worked rows flatten those results to strings, while the
// brute force recounts them from the parents' alleles and the catalogue's entries. Allele 0 is the
// normal one throughout, so the catalogue allele at position i has number i + 1. Both catalogues
// are constant and shared, so the tests may run in any order.
const TGeneticsCatalogue& Shipped()
{
    return BuiltInGeneticsCatalogue();
}

// Three alleles of every mode on one locus, and a lone incomplete dominant.
const TGeneticsCatalogue& Trio()
{
    // Parsed on the first call and kept for the whole run, so the returned reference stays valid.
    // The last pair is written C before B, while the brute force looks a pair up with its lower
    // allele first; it finds this rule only if the reader puts the two in catalogue order.
    static const TGeneticsCatalogue catalogue = ReadGeneticsCatalogue(R"({
      "loci": [
        { "name": "Trio",
          "alleles": [ { "name": "A", "mode": "recessive" },
                       { "name": "B", "mode": "incomplete-dominant", "super": "Super B" },
                       { "name": "C", "mode": "dominant", "homozygote_alike": true } ],
          "together": [ { "alleles": ["A", "B"], "shows": "B" },
                        { "alleles": ["A", "C"], "shows": "AC" },
                        { "alleles": ["C", "B"], "shows": "C" } ] },
        { "name": "Solo", "alleles": [ { "name": "S", "mode": "incomplete-dominant", "super": "Super S" } ] }
      ] })",
                                                                      "trio.json");
    return catalogue;
}

// The engine counts in int and the containers in size_t. A negative index turns into a huge one,
// which at() rejects with an exception but operator[] does not check, so callers test for kNoLook
// before converting.
std::size_t At(int index)
{
    return static_cast<std::size_t>(index);
}

// An unknown name is reported with EXPECT because the ASSERT macros return without a value and
// cannot be used in a function that returns a model. The test is then marked failed, but the run
// carries on into BuildLocusModel.
TLocusModel ModelOf(const std::string& locus)
{
    const int index = Shipped().FindLocus(locus);
    EXPECT_GE(index, 0) << locus;
    return BuildLocusModel(Shipped(), index);
}

// Turns a name into the model's allele number: in Trio, "+" gives 0, "A" gives 1 and "C" gives 3.
// A name the locus lacks fails the test and yields 0, so the caller goes on as if the normal
// allele had been meant.
int AlleleOf(const TGeneticsCatalogue& catalogue, const TLocusModel& model, const std::string& name)
{
    if (name == "+") {
        return 0;
    }
    const auto& alleles = catalogue.Loci.at(At(model.Locus)).Alleles;
    for (std::size_t i = 0; i < alleles.size(); ++i) {
        if (alleles[i].Name == name) {
            return static_cast<int>(i) + 1;
        }
    }
    ADD_FAILURE() << "no allele " << name;
    return 0;
}

using Pair = std::pair<std::string, std::string>;

// Names are looked up in the shipped catalogue, so the model must have been built from that one
// too; a Trio model would have its locus number read against the wrong list.
int GenotypeOf(const TLocusModel& model, const Pair& alleles)
{
    return model.GenotypeOf(AlleleOf(Shipped(), model, alleles.first), AlleleOf(Shipped(), model, alleles.second));
}

std::string LookName(const TGeneticsCatalogue& catalogue, int look)
{
    // Normal is the absence of a look and has no entry in Looks, so it has to be caught before
    // indexing.
    return look == kNoLook ? std::string("normal") : catalogue.Looks.at(At(look)).Name;
}

// Undoes the shift made by AlleleOf. The normal allele has no catalogue entry: passing 0 asks for
// position -1, and at() throws.
std::string AlleleName(const TGeneticsCatalogue& catalogue, int locus, int allele)
{
    return catalogue.Loci.at(At(locus)).Alleles.at(At(allele - 1)).Name;
}

// "Motley 3/4 het Stripe 2/3": a look of one locus as one line.
std::string LookLine(const TGeneticsCatalogue& catalogue, int locus, const TLocusLook& look)
{
    // The chance after the look is out of all babies, but the ones after "het" and "homozygous"
    // are out of the babies with that look. Motley/Stripe bred to itself gives 1/4 Motley/Motley,
    // 1/2 Motley/Stripe and 1/4 Stripe/Stripe: Motley is 3/4, and Stripe hides in 1/2 of 3/4,
    // which is 2/3.
    std::string line = LookName(catalogue, look.Look) + " " + look.Chance.Text();
    for (const TAlleleChance& het : look.Hets) {
        line += " het " + AlleleName(catalogue, locus, het.Allele) + " " + het.Chance.Text();
    }
    for (const TAlleleChance& homozygote : look.Homozygous) {
        line += " homozygous " + AlleleName(catalogue, locus, homozygote.Allele) + " " + homozygote.Chance.Text();
    }
    return line;
}

// One worked cross at a single locus. The name becomes part of the test's name, so it must be
// unique and hold only letters, digits and underscores.
struct PairRow {
    std::string name;
    std::string locus;
    Pair dam;
    Pair sire;
    std::vector<std::string> looks;  // LookLine, normal first then in catalogue order
};

class OnePair : public ::testing::TestWithParam<PairRow> { };

TEST_P(OnePair, LooksAndWhatTheyCarryUnseen)
{
    const PairRow& row = GetParam();
    const TLocusModel model = ModelOf(row.locus);
    // The dam's genotype goes first and the sire's second, as in every call of LocusOdds here.
    const TLocusOdds odds = LocusOdds(model, GenotypeOf(model, row.dam), GenotypeOf(model, row.sire));
    std::vector<std::string> lines;
    TFraction total;
    for (const TLocusLook& look : odds.Looks) {
        lines.push_back(LookLine(Shipped(), odds.Locus, look));
        total += look.Chance;
    }
    EXPECT_EQ(lines, row.looks);
    // The sum is exact, so a look that is dropped or counted twice shows up here without any
    // tolerance.
    EXPECT_TRUE(total.IsOne());
}

// In UltramelByNormal each baby gets either Amel or Ultra with a normal allele, so all look normal
// and each het is 1/2. UltraByAmel lists no het, since an Ultramel shows both its alleles. In
// TesseraByTessera 1/4 have two copies and 1/2 have one: the look is 3/4 and its homozygotes are
// 1/4 of 3/4, or 1/3. HomozygousTesseraByNormal names no homozygote because every baby has exactly
// one copy.
INSTANTIATE_TEST_SUITE_P(
    Examples, OnePair,
    ::testing::Values(
        PairRow{"UltraByAmel", "Albino", {"Ultra", "Ultra"}, {"Amel", "Amel"}, {"Ultramel 1"}},
        PairRow{"UltramelByAmel", "Albino", {"Amel", "Ultra"}, {"Amel", "Amel"}, {"Amel 1/2", "Ultramel 1/2"}},
        PairRow{"UltramelByUltramel",
                "Albino",
                {"Amel", "Ultra"},
                {"Amel", "Ultra"},
                {"Amel 1/4", "Ultra 1/4", "Ultramel 1/2"}},
        PairRow{"UltramelByNormal", "Albino", {"Amel", "Ultra"}, {"+", "+"}, {"normal 1 het Amel 1/2 het Ultra 1/2"}},
        PairRow{
            "MotleyByStripe", "Motley/Stripe", {"Motley", "Motley"}, {"Stripe", "Stripe"}, {"Motley 1 het Stripe 1"}},
        PairRow{"MotleyHetStripeByStripe",
                "Motley/Stripe",
                {"Motley", "Stripe"},
                {"Stripe", "Stripe"},
                {"Motley 1/2 het Stripe 1", "Stripe 1/2"}},
        PairRow{"MotleyHetStripeByMotleyHetStripe",
                "Motley/Stripe",
                {"Motley", "Stripe"},
                {"Motley", "Stripe"},
                {"Motley 3/4 het Stripe 2/3", "Stripe 1/4"}},
        PairRow{"TesseraByTessera",
                "Tessera",
                {"+", "Tessera"},
                {"+", "Tessera"},
                {"normal 1/4", "Tessera 3/4 homozygous Tessera 1/3"}},
        PairRow{"HomozygousTesseraByNormal", "Tessera", {"Tessera", "Tessera"}, {"+", "+"}, {"Tessera 1"}},
        PairRow{"HetHypoByHetHypo", "Hypo", {"+", "Hypo"}, {"+", "Hypo"}, {"normal 3/4 het Hypo 2/3", "Hypo 1/4"}}),
    [](const auto& info) { return info.param.name; });

// The loci pass on independently, so chances multiply: Amel in 1/2 and Tessera in 1/2 make four
// looks of 1/4 each. A baby that is not Amel still got one Amel allele from the second parent,
// hence het Amel with chance 1.
TEST(TwoLoci, TesseraHetAmelByAmel)
{
    const TLocusModel albino = ModelOf("Albino");
    const TLocusModel tessera = ModelOf("Tessera");
    const std::vector<TCrossLook> looks = CombineLoci(
        Shipped(), {LocusOdds(albino, GenotypeOf(albino, {"+", "Amel"}), GenotypeOf(albino, {"Amel", "Amel"})),
                    LocusOdds(tessera, GenotypeOf(tessera, {"+", "Tessera"}), GenotypeOf(tessera, {"+", "+"}))});
    std::vector<std::string> lines;
    for (const TCrossLook& look : looks) {
        std::string line = look.Name + " " + look.Chance.Text();
        for (const TUnseenChance& unseen : look.Unseen) {
            // A cross spans several loci, so each unseen allele brings its own locus number; the
            // allele number alone would be ambiguous.
            line += std::string(unseen.Homozygous ? " homozygous " : " het ") +
                    AlleleName(Shipped(), unseen.Locus, unseen.Allele) + " " + unseen.Chance.Text();
        }
        lines.push_back(line);
    }
    // Sorting keeps the order in which CombineLoci lists its looks out of the test. The expected
    // lines follow byte order, where capitals come before small letters, so "normal" is last.
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{"Amel 1/4", "Amel, Tessera 1/4", "Tessera 1/4 het Amel 1",
                                               "normal 1/4 het Amel 1"}));
}

TEST(TwoLoci, CombinationsNameTheLooksOfBabies)
{
    // Snow het Bloodred x Bloodred het Amel, het Anery A: an Avalanche in
    // eight babies, and every look named once.
    const TLocusModel albino = ModelOf("Albino");
    const TLocusModel anery = ModelOf("Anery A");
    const TLocusModel bloodred = ModelOf("Bloodred");
    // The bare numbers are genotypes of a locus with one mutant allele: 0 is normal, 1 has one
    // copy and 2 has two. At each of the three loci one parent has two copies and the other one,
    // so each gene shows in half the babies and each of the eight combinations has 1/2 x 1/2 x 1/2
    // = 1/8.
    const std::vector<TCrossLook> looks = CombineLoci(
        Shipped(), {LocusOdds(albino, GenotypeOf(albino, {"Amel", "Amel"}), GenotypeOf(albino, {"+", "Amel"})),
                    LocusOdds(anery, 2, 1), LocusOdds(bloodred, 1, 2)});
    std::map<std::string, std::string> chances;
    for (const TCrossLook& look : looks) {
        // A map would silently keep just one of two looks with the same name. The second member of
        // emplace's result is false for a repeat, which makes it a failure.
        EXPECT_TRUE(chances.emplace(look.Name, look.Chance.Text()).second) << look.Name;
    }
    EXPECT_EQ(chances, (std::map<std::string, std::string>{{"Avalanche", "1/8"},
                                                           {"Snow", "1/8"},
                                                           {"Fire", "1/8"},
                                                           {"Amel", "1/8"},
                                                           {"Anery A, Bloodred", "1/8"},
                                                           {"Anery A", "1/8"},
                                                           {"Bloodred", "1/8"},
                                                           {"normal", "1/8"}}));
}

// Every locus, every pair of genotypes: the babies' genotypes, looks, hets
// and homozygotes counted over the four ways two parents' alleles meet.
void CheckByAllelePairs(const TGeneticsCatalogue& catalogue)
{
    for (int locusIndex = 0; locusIndex < catalogue.LocusCount(); ++locusIndex) {
        const TCatalogueLocus& locus = catalogue.Loci.at(At(locusIndex));
        const TLocusModel model = BuildLocusModel(catalogue, locusIndex);
        // The normal allele counts as one more. Unordered pairs with repeats number n(n + 1)/2, so
        // Trio's three mutant alleles give 4 x 5 / 2 = 10 genotypes.
        const int alleles = static_cast<int>(locus.Alleles.size()) + 1;
        ASSERT_EQ(model.GenotypeCount(), alleles * (alleles + 1) / 2) << locus.Name;
        // What a pair shows, read from the catalogue's words for it.
        const auto lookOf = [&](int a, int b) {
            // With the smaller number in a, b == 0 can only mean two normal alleles, and a == 0
            // after that means exactly one mutant copy. The later branches and the search for a
            // pair depend on this order.
            if (a > b) {
                std::swap(a, b);
            }
            if (b == 0) {
                return kNoLook;
            }
            const TCatalogueAllele& allele = locus.Alleles.at(At(b - 1));
            if (a == 0) {
                return allele.Mode == TAlleleMode::Recessive ? kNoLook : allele.Look;
            }
            // Two copies look different from one only for an incomplete dominant, which has a
            // super look. A recessive allele first shows its look here, and a dominant one repeats
            // the look of a single copy.
            if (a == b) {
                return allele.Mode == TAlleleMode::IncompleteDominant ? allele.SuperLook : allele.Look;
            }
            for (const TAllelePair& pair : locus.Together) {
                if (pair.First + 1 == a && pair.Second + 1 == b) {
                    return pair.Look;
                }
            }
            // Two different mutant alleles need a rule in the catalogue; a pair without one fails
            // the test instead of passing as normal.
            ADD_FAILURE() << "no rule";
            return kNoLook;
        };
        // An allele shows when the look is its own, its super look or the
        // look of a pair it makes.
        const auto shows = [&](int allele, int look) {
            const TCatalogueAllele& entry = locus.Alleles.at(At(allele - 1));
            if (look == kNoLook) {
                return false;
            }
            if (look == entry.Look || look == entry.SuperLook) {
                return true;
            }
            // Only a pair whose Shown is negative counts as showing both its alleles, as Ultramel
            // does for Amel and Ultra. Where one allele covers the other, the covered one is not
            // found here and is counted as a het: Stripe under Motley.
            return std::any_of(locus.Together.begin(), locus.Together.end(), [&](const TAllelePair& pair) {
                return pair.Shown < 0 && pair.Look == look && (pair.First + 1 == allele || pair.Second + 1 == allele);
            });
        };
        for (int d = 0; d < model.GenotypeCount(); ++d) {
            // Both orders of two different genotypes are run, so swapping dam and sire is covered
            // as well.
            for (int s = 0; s < model.GenotypeCount(); ++s) {
                const auto [d1, d2] = model.GenotypeAlleles[At(d)];
                const auto [s1, s2] = model.GenotypeAlleles[At(s)];
                std::map<std::pair<int, int>, TFraction> babies;
                std::map<int, TFraction> lookChance;
                // These two maps hold the chance of the look and the allele together, out of all
                // babies, unlike the shares within a look that LocusOdds reports.
                std::map<std::pair<int, int>, TFraction> hets;        // (look, allele)
                std::map<std::pair<int, int>, TFraction> homozygous;  // (look, allele)
                // A parent with two equal alleles goes through the loop twice with the same value,
                // so the weights stay right: Amel/Amel with +/Amel meets as +/Amel twice and
                // Amel/Amel twice, giving 1/2 each.
                for (const int fromDam : {d1, d2}) {
                    for (const int fromSire : {s1, s2}) {
                        const std::pair<int, int> baby{std::min(fromDam, fromSire), std::max(fromDam, fromSire)};
                        const TFraction quarter(1, 4);
                        babies[baby] += quarter;
                        const int look = lookOf(baby.first, baby.second);
                        lookChance[look] += quarter;
                        for (const int allele : {baby.first, baby.second}) {
                            if (allele != 0 && !shows(allele, look)) {
                                hets[{look, allele}] += quarter;
                                break;  // one copy unseen, counted once
                            }
                        }
                        const TCatalogueAllele* same = baby.first == baby.second && baby.first != 0
                                                           ? &locus.Alleles.at(At(baby.first - 1))
                                                           : nullptr;
                        // Only a dominant allele leaves open whether there are one or two copies.
                        // A recessive look already means two where a single allele makes it, and
                        // an incomplete dominant tells them apart by its super look.
                        if (same != nullptr && same->Mode == TAlleleMode::Dominant) {
                            homozygous[{look, baby.first}] += quarter;
                        }
                    }
                }
                const std::vector<TFraction> children = ChildGenotypes(model, d, s);
                for (int c = 0; c < model.GenotypeCount(); ++c) {
                    const auto [a, b] = model.GenotypeAlleles[At(c)];
                    const auto found = babies.find({a, b});
                    // Genotypes the parents cannot produce are checked too: their entry must be
                    // exactly zero.
                    EXPECT_EQ(children[At(c)], found == babies.end() ? TFraction(0) : found->second)
                        << locus.Name << " " << d << "x" << s << " child " << c;
                    EXPECT_EQ(model.GenotypeLook[At(c)], lookOf(a, b));
                }
                const TLocusOdds odds = LocusOdds(model, d, s);
                // Sizes must match before the loop, because lookChance[...] below adds a zero
                // entry for a look it does not know. Equal sizes also mean that LocusOdds leaves
                // out looks with no chance.
                ASSERT_EQ(odds.Looks.size(), lookChance.size()) << locus.Name << " " << d << "x" << s;
                for (const TLocusLook& look : odds.Looks) {
                    EXPECT_EQ(look.Chance, lookChance[look.Look]);
                    std::size_t expectedHets = 0;
                    for (const auto& [key, chance] : hets) {
                        expectedHets += key.first == look.Look ? 1U : 0U;
                    }
                    // The loop below checks only the hets that are listed; the count catches one
                    // that is missing.
                    EXPECT_EQ(look.Hets.size(), expectedHets) << locus.Name << " " << d << "x" << s;
                    for (const TAlleleChance& het : look.Hets) {
                        // Multiplying by the look's chance turns the share within the look back
                        // into a share of all babies: 2/3 of 3/4 is the 1/2 counted above. The
                        // extra parentheses keep the macro from splitting its argument at the
                        // comma inside the braces.
                        EXPECT_EQ(het.Chance * look.Chance, (hets[{look.Look, het.Allele}]));
                    }
                    for (const TAlleleChance& homozygote : look.Homozygous) {
                        EXPECT_EQ(homozygote.Chance * look.Chance, (homozygous[{look.Look, homozygote.Allele}]));
                    }
                    // Covers the other direction: each homozygote the count found must be listed
                    // under its look, as the loop before this one sees only those that are.
                    for (const auto& [key, chance] : homozygous) {
                        if (key.first == look.Look) {
                            const int allele = key.second;
                            EXPECT_TRUE(std::any_of(look.Homozygous.begin(), look.Homozygous.end(),
                                                    [&](const TAlleleChance& h) { return h.Allele == allele; }));
                        }
                    }
                }
            }
        }
    }
}

TEST(BruteForce, EveryShippedLocusByAllelePairs)
{
    CheckByAllelePairs(Shipped());
}

// Trio's first locus has a recessive, an incomplete dominant and a dominant allele together, so
// this run reaches every branch of the look rules, whichever modes the shipped loci use.
TEST(BruteForce, ThreeAllelesOfEveryModeByAllelePairs)
{
    CheckByAllelePairs(Trio());
}

TEST(LocusModel, TheThreeAllelesLookAsTheCatalogueSays)
{
    const TLocusModel model = BuildLocusModel(Trio(), 0);
    std::vector<std::string> looks;
    looks.reserve(model.GenotypeLook.size());
    for (int g = 0; g < model.GenotypeCount(); ++g) {
        looks.push_back(model.Model.GenotypeNames[At(g)] + " " + LookName(Trio(), model.GenotypeLook[At(g)]));
    }
    // Also fixes the numbering of genotypes: by lower allele, then by upper, with four starting at
    // normal, three at A, two at B and one at C. Tests that pass bare genotype numbers rely on
    // this order.
    EXPECT_EQ(looks, (std::vector<std::string>{"normal normal", "+/A normal", "+/B B", "+/C C", "A/A A", "A/B B",
                                               "A/C AC", "B/B Super B", "B/C C", "C/C C"}));
}

TEST(LocusModel, OneRecessiveAlleleIsTheFamilyReckoningsOwnModel)
{
    const TGeneModel& simple = SimpleRecessiveModel();
    for (int locus = 0; locus < Shipped().LocusCount(); ++locus) {
        const TCatalogueLocus& entry = Shipped().Loci.at(At(locus));
        // The comparison holds only for a single recessive allele; loci with more alleles or
        // another mode have models of their own and are passed over.
        if (entry.Alleles.size() != 1 || entry.Alleles[0].Mode != TAlleleMode::Recessive) {
            continue;
        }
        // BuildLocusModel returns a temporary, and binding a reference to its data member keeps
        // the whole object alive until the end of the loop body. A member function returning a
        // reference would not extend its life.
        const TGeneModel& model = BuildLocusModel(Shipped(), locus).Model;
        // The names must match as well, so such a locus calls its middle genotype "het" and not
        // "+/Hypo"; the OneRecessiveAllele row further down expects the same word.
        EXPECT_EQ(model.GenotypeNames, simple.GenotypeNames) << entry.Name;
        EXPECT_EQ(model.AlleleCount, simple.AlleleCount) << entry.Name;
        EXPECT_EQ(model.Gametes, simple.Gametes) << entry.Name;
        EXPECT_EQ(model.GameteScale, simple.GameteScale) << entry.Name;
        EXPECT_EQ(model.Zygote, simple.Zygote) << entry.Name;
        EXPECT_EQ(model.Shows, simple.Shows) << entry.Name;
        EXPECT_EQ(model.Carrier, simple.Carrier) << entry.Name;
        EXPECT_EQ(model.PriorScale, simple.PriorScale) << entry.Name;
        EXPECT_EQ(model.PriorShowing, simple.PriorShowing) << entry.Name;
        EXPECT_EQ(model.PriorUnclaimed, simple.PriorUnclaimed) << entry.Name;
        EXPECT_EQ(model.PriorClaimed, simple.PriorClaimed) << entry.Name;
        EXPECT_EQ(model.Transmissions, simple.Transmissions) << entry.Name;
    }
}

// A founder's record at one locus, and the genotypes it allows.
struct ClaimRow {
    std::string name;
    std::string locus;
    std::string look;  // "" for a normal-looking animal
    // Each het is an allele's name with how sure the claim is; the order is kept when the claim is
    // built.
    std::vector<std::pair<std::string, THetCertainty>> hets;
    std::vector<std::string> homozygous;
    std::string prior;  // "genotype weight" out of 6, or the refusal
};

class FounderPriors : public ::testing::TestWithParam<ClaimRow> { };

TEST_P(FounderPriors, GenotypesOrRefusal)
{
    const ClaimRow& row = GetParam();
    const TLocusModel model = ModelOf(row.locus);
    TLocusClaim claim;
    claim.Look = row.look.empty() ? kNoLook : Shipped().FindLook(row.look);
    for (const auto& [allele, certainty] : row.hets) {
        claim.Hets.push_back({AlleleOf(Shipped(), model, allele), certainty});
    }
    for (const std::string& allele : row.homozygous) {
        claim.Homozygous.push_back(AlleleOf(Shipped(), model, allele));
    }
    std::string prior;
    try {
        // A claim that contradicts itself or the look throws here, before anything is written to
        // prior. Both outcomes end in the same string, so a claim accepted by mistake shows its
        // genotypes where the refusal was expected, and the other way round.
        const std::vector<int> weights = FounderPrior(Shipped(), model, claim);
        int total = 0;
        for (int g = 0; g < model.GenotypeCount(); ++g) {
            total += weights[At(g)];
            if (weights[At(g)] != 0) {
                prior += (prior.empty() ? "" : ", ") + model.Model.GenotypeNames[At(g)] + " " +
                         std::to_string(weights[At(g)]);
                // Whatever hets are claimed, a genotype may get weight only if it shows the look
                // on record.
                EXPECT_EQ(model.GenotypeLook[At(g)], claim.Look) << model.Model.GenotypeNames[At(g)];
            }
        }
        // Weights are whole parts of PriorScale and must use all of it, so that no chance is lost
        // or added.
        EXPECT_EQ(total, model.Model.PriorScale);
    } catch (const TLocusClaimError& error) {
        prior = error.what();
    }
    EXPECT_EQ(prior, row.prior);
}

// Out of the 6 parts of a prior, a certain het takes all 6, a two-thirds het 4 and a half het 3;
// six is the smallest scale on which both thirds and halves are whole.
constexpr THetCertainty kSure = THetCertainty::Certain;
constexpr THetCertainty k66 = THetCertainty::TwoThirds;
constexpr THetCertainty k50 = THetCertainty::Half;

// What the claims leave over goes to the plainest genotype of the look: TwoThirdsHet leaves 6 - 4
// = 2 for normal, and MotleyPossiblyHetStripe leaves 2 for Motley/Motley. Two half claims use 3 +
// 3 = 6 and leave normal nothing, while ClaimsAddingUpPastOne asks for 4 + 3 = 7 and is refused. A
// bare dominant look is taken as one copy, so two copies have to be claimed as homozygous.
// Refusals are compared word for word, so changing a message in the engine means changing its row
// here.
INSTANTIATE_TEST_SUITE_P(
    Claims, FounderPriors,
    ::testing::Values(
        ClaimRow{"NoClaimNoMutantAllele", "Albino", "", {}, {}, "normal 6"},
        ClaimRow{"BareRecessiveLookIsTheHomozygote", "Albino", "Amel", {}, {}, "Amel/Amel 6"},
        ClaimRow{"LookOfTwoAlleles", "Albino", "Ultramel", {}, {}, "Amel/Ultra 6"},
        ClaimRow{"HalfHetEitherAllele", "Albino", "", {{"Amel", k50}, {"Ultra", k50}}, {}, "+/Amel 3, +/Ultra 3"},
        ClaimRow{"TwoThirdsHet", "Albino", "", {{"Amel", k66}}, {}, "normal 2, +/Amel 4"},
        ClaimRow{"MotleyPossiblyHetStripe",
                 "Motley/Stripe",
                 "Motley",
                 {{"Stripe", k66}},
                 {},
                 "Motley/Motley 2, Motley/Stripe 4"},
        ClaimRow{"MotleyHetStripe", "Motley/Stripe", "Motley", {{"Stripe", kSure}}, {}, "Motley/Stripe 6"},
        ClaimRow{"BareDominantLookIsOneCopy", "Tessera", "Tessera", {}, {}, "+/Tessera 6"},
        ClaimRow{"HomozygousDominant", "Tessera", "Tessera", {}, {"Tessera"}, "Tessera/Tessera 6"},
        ClaimRow{"OneRecessiveAllele", "Hypo", "", {{"Hypo", kSure}}, {}, "het 6"},
        ClaimRow{"HetOfADominant",
                 "Tessera",
                 "",
                 {{"Tessera", kSure}},
                 {},
                 "het Tessera on a normal-looking animal: it would show Tessera"},
        ClaimRow{"NormalHetMotleyHetStripe",
                 "Motley/Stripe",
                 "",
                 {{"Motley", kSure}, {"Stripe", kSure}},
                 {},
                 "het Motley with het Stripe on a normal-looking animal: Motley with Stripe shows Motley"},
        ClaimRow{"ClaimsAddingUpPastOne",
                 "Albino",
                 "",
                 {{"Amel", k66}, {"Ultra", k50}},
                 {},
                 "66% het Amel with 50% het Ultra on a normal-looking animal: the claims on Albino add up to more "
                 "than one copy"},
        ClaimRow{"AmelHetUltra",
                 "Albino",
                 "Amel",
                 {{"Ultra", kSure}},
                 {},
                 "het Ultra on an animal showing Amel: it would show Ultramel"},
        ClaimRow{"StripeHetMotley",
                 "Motley/Stripe",
                 "Stripe",
                 {{"Motley", kSure}},
                 {},
                 "het Motley on an animal showing Stripe: it would show Motley"},
        ClaimRow{"HetOfTheLookItShows",
                 "Motley/Stripe",
                 "Motley",
                 {{"Motley", kSure}},
                 {},
                 "het Motley on an animal showing Motley: Motley shows already"},
        ClaimRow{"HetOfALookOfTwoAlleles",
                 "Albino",
                 "Ultramel",
                 {{"Amel", kSure}},
                 {},
                 "het Amel on an animal showing Ultramel: Amel shows already"},
        ClaimRow{"SameHetTwice", "Albino", "", {{"Amel", k50}, {"Amel", k50}}, {}, "50% het Amel is claimed twice"},
        ClaimRow{"HomozygousRecessive",
                 "Albino",
                 "Amel",
                 {},
                 {"Amel"},
                 "homozygous Amel: only a dominant allele's homozygote looks like one copy"},
        ClaimRow{"HomozygousWithoutTheLook",
                 "Tessera",
                 "",
                 {},
                 {"Tessera"},
                 "homozygous Tessera on a normal-looking animal: it would show Tessera"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace clutchcast
