// The window's nine genes as a view of the catalogue: the table against the
// catalogue's names, the boxes' odds through it against the report's own
// reckoning, and the Motley with Stripe pairs where the two part.

#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/genetics/window_genes.h"

namespace clutchcast {
namespace {

// Checks the window's gene table and the odds computed through it against the catalogue and
// against CalcOdds. The table is first read in both directions, gene to allele and back, and then
// looked up in catalogues with a missing allele or a renamed locus. Random selections go through
// CalcOdds and CalcWindowOdds side by side, while fixed cases spell out the rows and the note for
// Motley together with Stripe. Boxes, Genes and Rows turn those cases into short literals, and the
// tests share no mutable state.
std::size_t At(int index)
{
    return static_cast<std::size_t>(index);
}

const TGeneticsCatalogue& Shipped()
{
    return BuiltInGeneticsCatalogue();
}

// Allele numbers start at 1, so the catalogue's vector is read at Allele - 1. A 0 would wrap to a
// huge index in At and make the checked at() throw. WindowGeneOf is tested as the inverse of the
// table: the locus and allele found for a gene must lead back to that gene.
TEST(WindowGenes, EachGeneIsTheCatalogueAlleleOfItsName)
{
    const TWindowAlleles& alleles = BuiltInWindowAlleles();
    for (int gene = 0; gene < kGeneCount; ++gene) {
        SCOPED_TRACE(TraitName.at(At(gene)));
        const TWindowAllele& allele = alleles.at(At(gene));
        const TCatalogueLocus& locus = Shipped().Loci.at(At(allele.Locus));
        EXPECT_EQ(locus.Name, kWindowGeneNames.at(At(gene)).Locus);
        EXPECT_EQ(locus.Alleles.at(At(allele.Allele - 1)).Name, TraitName.at(At(gene)));
        EXPECT_EQ(allele.Look, Shipped().FindLook(TraitName.at(At(gene))));
        EXPECT_EQ(Shipped().Looks.at(At(allele.Look)).Name, TraitName.at(At(gene)));
        EXPECT_EQ(WindowGeneOf(alleles, allele.Locus, allele.Allele), gene);
    }
    // Only Motley and Stripe share a locus.
    EXPECT_EQ(alleles[3].Locus, alleles[4].Locus);
    std::map<int, int> genesPerLocus;
    for (const TWindowAllele& allele : alleles) {
        ++genesPerLocus[allele.Locus];
    }
    // Nine genes on eight loci leave room for one shared locus, and the check above has already
    // given it to genes 3 and 4.
    EXPECT_EQ(genesPerLocus.size(), std::size_t{8});
    // Tessera is a catalogue locus but no window gene, so the reverse lookup must answer kNoTrait
    // instead of a gene number.
    EXPECT_EQ(WindowGeneOf(alleles, Shipped().FindLocus("Tessera"), 1), kNoTrait);
}

TEST(WindowGenes, ACatalogueWithoutAWindowGeneIsNamed)
{
    // A copy is damaged here, because Shipped() hands out a const reference that the other tests
    // read too.
    TGeneticsCatalogue catalogue = Shipped();
    catalogue.Loci.at(At(catalogue.FindLocus("Motley/Stripe"))).Alleles.pop_back();
    try {
        static_cast<void>(FindWindowAlleles(catalogue));
        FAIL() << "no refusal";
    } catch (const TCatalogueError& error) {
        EXPECT_STREQ(error.what(), "the window's gene Stripe: no allele \"Stripe\" in the locus Motley/Stripe");
    }
    // Starting again from a full copy leaves the Hypo case with a single fault; otherwise the
    // missing Stripe could be the one reported.
    catalogue = Shipped();
    // The alleles stay as they were, so the refusal shows that a locus is looked up by its own
    // name.
    catalogue.Loci.at(At(catalogue.FindLocus("Hypo"))).Name = "Hypomelanistic";
    try {
        static_cast<void>(FindWindowAlleles(catalogue));
        FAIL() << "no refusal";
    } catch (const TCatalogueError& error) {
        EXPECT_STREQ(error.what(), "the window's gene Hypo: no locus \"Hypo\" in the catalogue");
    }
}

// Random boxes and certainties of both parents, Motley with Stripe left out:
// the catalogue's odds are the report's, look by look.
TEST(WindowGenes, TheBoxesOddsThroughTheCatalogueAreTheReportsBesideMotleyWithStripe)
{
    // The fixed seed repeats the same boxes on every run with one standard library; the
    // distribution's mapping may differ between libraries.
    std::mt19937 random(2323);
    const std::vector<TFraction> kChances = {TFraction(1), TFraction(2, 3), TFraction(1, 2)};
    int differentNames = 0;
    for (int round = 0; round < 300; ++round) {
        TSelection selection;
        THetCertainties certainties;
        // Motley's or Stripe's turn this round, never both.
        const unsigned leftOut = round % 2 == 0 ? 3 : 4;
        for (int parent = 0; parent < 2; ++parent) {
            TTraitSet& visual = parent == 0 ? selection.FemaleVisual : selection.MaleVisual;
            TTraitSet& het = parent == 0 ? selection.FemaleHet : selection.MaleHet;
            THetChances& chances = parent == 0 ? certainties.Female : certainties.Male;
            for (unsigned gene = 0; gene < kGeneCount; ++gene) {
                // States: 0 leaves the gene out, 1 is visual, 2 to 5 are het and 6 ticks both
                // boxes. Every third round draws up to 6; the others stop at 3, where every het is
                // certain. The draw comes before the leftOut test, so a skipped gene still uses up
                // a number.
                const int state = std::uniform_int_distribution<int>(0, round % 3 == 0 ? 6 : 3)(random);
                if (gene == leftOut || state == 0) {
                    continue;
                }
                if (state == 1 || state == 6) {
                    visual.Include(gene);  // both boxes (6): the visual one counts
                }
                if (state >= 2) {
                    het.Include(gene);
                    // States 2 and 3 take index 0 (chance 1), 4 takes 2/3 and 5 takes 1/2. State 6
                    // gives 6 - 3 = 3, which the remainder brings back to 0, so that het is
                    // certain.
                    chances.at(gene) = kChances.at(At(state >= 4 ? state - 3 : 0) % kChances.size());
                }
            }
        }
        const int clutch = 1 + (round % 40);
        const TOddsResult report = CalcOdds(selection, certainties, clutch);
        const TWindowOdds window = CalcWindowOdds(selection, certainties, clutch);
        EXPECT_EQ(window.Note, "");
        EXPECT_EQ(window.Odds.Clutch, clutch);
        ASSERT_EQ(window.Odds.Phenotypes.size(), report.Phenotypes.size());
        // Looks are matched by the traits they show, since names may differ between the two
        // results. The pointers refer into window, which outlives the map's use in this round.
        std::map<std::uint16_t, const TPhenotypeOdds*> byShows;
        for (const TPhenotypeOdds& look : window.Odds.Phenotypes) {
            byShows[look.Shows.Bits()] = &look;
        }
        for (const TPhenotypeOdds& look : report.Phenotypes) {
            SCOPED_TRACE(look.Looks);
            // This must stop the test before the lookup below: operator[] on a missing key would
            // insert a null pointer, which is then dereferenced.
            ASSERT_EQ(byShows.count(look.Shows.Bits()), std::size_t{1});
            const TPhenotypeOdds& through = *byShows[look.Shows.Bits()];
            EXPECT_EQ(through.Chance, look.Chance);
            // Maps keyed by gene make the comparison independent of the order in which each side
            // lists its hets.
            std::map<int, TFraction> hets;
            std::map<int, TFraction> reportHets;
            for (const TPossibleHet& het : through.Hets) {
                hets.emplace(het.Gene, het.Chance);
            }
            for (const TPossibleHet& het : look.Hets) {
                reportHets.emplace(het.Gene, het.Chance);
            }
            EXPECT_EQ(hets, reportHets);
            EXPECT_DOUBLE_EQ(through.Expected, look.Expected);
            EXPECT_NEAR(through.AtLeastOne, look.AtLeastOne, 1e-13);
            // The catalogue names Fire, Plasma and Avalanche, which the report folds otherwise.
            differentNames += through.Looks != look.Looks ? 1 : 0;
        }
    }
    // Without at least one differing name, the rounds would never have reached the case that
    // matching by traits is there for.
    EXPECT_GT(differentNames, 0);
}

// All four parameters have the same type, so a swapped argument still compiles. The order is
// female before male, visual before het.
TSelection Boxes(TTraitSet femaleVisual, TTraitSet femaleHet, TTraitSet maleVisual, TTraitSet maleHet)
{
    TSelection selection;
    selection.FemaleVisual = femaleVisual;
    selection.FemaleHet = femaleHet;
    selection.MaleVisual = maleVisual;
    selection.MaleHet = maleHet;
    return selection;
}

TTraitSet Genes(std::initializer_list<unsigned> genes)
{
    TTraitSet set;
    for (const unsigned gene : genes) {
        set.Include(gene);
    }
    return set;
}

constexpr unsigned kAmel = 0;
constexpr unsigned kStripe = 3;
constexpr unsigned kMotley = 4;

// Gives one line per look in result order, such as "Motley 1/4 het Stripe". The space before the
// hets is added only when there are some, so a look without them ends at its chance: "Stripe 1/2".
std::vector<std::string> Rows(const TOddsResult& odds)
{
    std::vector<std::string> rows;
    rows.reserve(odds.Phenotypes.size());
    for (const TPhenotypeOdds& look : odds.Phenotypes) {
        rows.push_back(look.Looks + " " + look.Chance.Text() + (look.Hets.empty() ? "" : " ") +
                       PossibleHetsText(look.Hets, "."));
    }
    return rows;
}

const std::string kTakesMotleyOverStripe = "Motley and Stripe are two alleles of one gene: these odds take Motley over "
                                           "Stripe; the report counts them as two genes.";

// Name becomes the test's suffix, so it must be unique and made of letters, digits or underscores.
// Rows are compared in order, and an empty Note means that no remark is expected.
struct TMotleyStripeCase {
    const char* Name;
    TSelection Selection;
    std::vector<std::string> Rows;
    std::string Note;
};

class MotleyWithStripe : public testing::TestWithParam<TMotleyStripeCase> { };

TEST_P(MotleyWithStripe, TakesOneLocusAndSaysSo)
{
    const TWindowOdds odds = CalcWindowOdds(GetParam().Selection, {}, 10);
    EXPECT_EQ(Rows(odds.Odds), GetParam().Rows);
    EXPECT_EQ(odds.Note, GetParam().Note);
}

// Het Motley by het Stripe has four equal pairings: neither allele, Motley alone, Stripe alone, or
// both. The last looks Motley, giving 1/4; of the three normal-looking ones, one carries each
// allele, hence 33.33%. Motley het Stripe by normal passes one allele or the other, so each het is
// 50%; as two separate genes, every baby would be het Motley.
INSTANTIATE_TEST_SUITE_P(
    WindowGenes, MotleyWithStripe,
    testing::Values(
        TMotleyStripeCase{"MotleyFemaleStripeMale",
                          Boxes(Genes({kMotley}), {}, Genes({kStripe}), {}),
                          {"Motley 1 het Stripe"},
                          kTakesMotleyOverStripe},
        TMotleyStripeCase{"MotleyHetStripeByNormal",
                          Boxes(Genes({kMotley}), Genes({kStripe}), {}, {}),
                          {"normal 1 50.00% het Motley, 50.00% het Stripe"},
                          kTakesMotleyOverStripe},
        TMotleyStripeCase{"HetMotleyByHetStripe",
                          Boxes({}, Genes({kMotley}), {}, Genes({kStripe})),
                          {"normal 3/4 33.33% het Motley, 33.33% het Stripe", "Motley 1/4 het Stripe"},
                          kTakesMotleyOverStripe},
        // Motley het Stripe by Stripe: half Motley het Stripe, half Stripe.
        TMotleyStripeCase{"MotleyHetStripeByStripe",
                          Boxes(Genes({kMotley}), Genes({kStripe}), Genes({kStripe}), {}),
                          {"Motley 1/2 het Stripe", "Stripe 1/2"},
                          kTakesMotleyOverStripe},
        TMotleyStripeCase{
            "MotleyByMotley", Boxes(Genes({kMotley}), {}, Genes({kMotley, kAmel}), {}), {"Motley 1 het Amel"}, ""},
        // Boxes no snake can have: the report's reckoning, and why.
        TMotleyStripeCase{"BothShownOnTheFemale",
                          Boxes(Genes({kMotley, kStripe}), {}, {}, {}),
                          {"normal 1 het Stripe, het Motley"},
                          "Motley and Stripe are two alleles of one gene, so no snake has the female's boxes "
                          "(Stripe with Motley: two looks of Motley/Stripe): these odds count them as two genes, "
                          "as the report does."},
        TMotleyStripeCase{"NormalHetBothOnTheMale",
                          Boxes({}, {}, {}, Genes({kMotley, kStripe})),
                          {"normal 1 50.00% het Stripe, 50.00% het Motley"},
                          "Motley and Stripe are two alleles of one gene, so no snake has the male's boxes (het "
                          "Stripe with het Motley on a normal-looking animal: Stripe with Motley shows Motley): these "
                          "odds count them as two genes, as the report does."}),
    [](const testing::TestParamInfo<TMotleyStripeCase>& info) { return std::string(info.param.Name); });

TEST(WindowGenes, ACertaintyThatIsNoLabelIsRefused)
{
    THetCertainties certainties;
    // 3/5 is none of the chances 1, 2/3 and 1/2 used in the random rounds. The het Amel box is
    // ticked on the same parent, so the certainty belongs to a gene in use.
    certainties.Female.at(kAmel) = TFraction(3, 5);
    EXPECT_THROW(static_cast<void>(CalcWindowOdds(Boxes({}, Genes({kAmel}), {}, {}), certainties)),
                 std::invalid_argument);
}

}  // namespace
}  // namespace clutchcast
