// The engine's offspring counts and report lines against the Mendelian
// reckoning of mendel_oracle.h: every one- and two-gene cross, and a seeded
// sample of crosses of up to nine genes, each under every fold option.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "engine/cross/cross.h"
#include "engine/cross/result_list.h"
#include "mendel_oracle.h"

namespace clutchcast::proof {
namespace {

// Holds the engine's cross calculation against an oracle that reckons the same cross on its own.
// CheckCross carries the work: it hands one cross and one Options set to CalcCross, tallies the
// resulting grid a second time through TResultList, and compares totals, entries, pair order,
// counts and printed lines, returning the first disagreement as text. CheckAll runs that over many
// crosses and turns the texts into test failures. The tests differ mainly in where their crosses
// come from: loops over every one- and two-gene case, or a seeded generator for larger ones.
struct Options {
    bool combos;
    bool phenotype;
    bool percent;
    const char* separator;
};

// Labels a failure with the options it ran under, such as "combos/genotype/perc ','". The
// separator is named for percentages only.
std::string OptionsText(const Options& o)
{
    return std::string(o.combos ? "combos" : "sep") + (o.phenotype ? "/phenotype" : "/genotype") +
           (o.percent ? "/perc '" + std::string(o.separator) + "'" : "/ratio");
}

// Every fold setting in both number forms; percentages also with a comma.
// Larger squares take each fold setting once, the forms alternating.
const std::vector<Options> kAllOptions = {
    {false, false, false, "."}, {false, false, true, "."}, {true, false, false, "."}, {true, false, true, ","},
    {false, true, false, "."},  {false, true, true, ","},  {true, true, false, "."},  {true, true, true, "."},
};
const std::vector<Options> kEachFoldOnce = {
    {false, false, true, "."}, {true, false, false, "."}, {false, true, false, "."}, {true, true, true, ","}};

// Turns the oracle's two zygosity arrays into the engine's four trait sets, so both sides reckon
// the same parents. Gene numbers are used unchanged on both sides.
TSelection SelectionOf(const Cross& cross)
{
    // Returns null for a normal gene, which belongs in no set, so the pointer test in the loop
    // also skips it.
    auto pick = [](Zygosity z, TTraitSet& visual, TTraitSet& het) {
        return z == Zygosity::Visual ? &visual : z == Zygosity::Het ? &het : nullptr;
    };
    TSelection s;
    for (unsigned g = 0; g < 9; ++g) {
        if (TTraitSet* set = pick(cross.female[g], s.FemaleVisual, s.FemaleHet)) {
            set->Include(g);
        }
        if (TTraitSet* set = pick(cross.male[g], s.MaleVisual, s.MaleHet)) {
            set->Include(g);
        }
    }
    return s;
}

// Gives the sorting place of a class, lowest first. This runs opposite to the class index of the
// oracle's arrays, where normal is 0 and visual is 2, so the two must not be swapped.
int Rank(Zygosity z)
{
    return z == Zygosity::Visual ? 0 : z == Zygosity::Het ? 1 : 2;
}

// The pairs of an entry stand visual first, then het, then normal; without
// combos also in gene order within each group.
std::string CheckPairOrder(std::string_view text, bool strictGeneOrder)
{
    // Lower than any real key, so the first pair is accepted whatever it is.
    std::pair<int, int> last{-1, -1};
    // Reads two letters per step, so the text must have an even length. CheckCross calls this only
    // after ParseEntry has accepted the text, or for the placeholder "AA".
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const bool lowerA = text[i] >= 'a';
        const bool lowerB = text[i + 1] >= 'a';
        const Zygosity z = lowerA && lowerB ? Zygosity::Visual : lowerA || lowerB ? Zygosity::Het : Zygosity::Normal;
        // Pairs compare by rank first and gene letter second; setting the low-case bit makes 'C'
        // and 'c' the same gene. "AaFf" gives (1,0) then (1,5) and passes, while "FFaa" gives
        // (2,5) then (0,0) and fails. Without strict order the second part stays 0, so only the
        // rank counts.
        const std::pair<int, int> key{Rank(z), strictGeneOrder ? (text[i] | 0x20) - 'a' : 0};
        // Equal keys pass here; a gene listed twice is not this function's concern.
        if (key < last) {
            return "pairs out of order in " + std::string(text);
        }
        last = key;
    }
    return {};
}

// No two component pairs of one class that make a combo may be left unfolded.
std::string CheckCombosFolded(const ParsedEntry& entry, std::string_view text)
{
    // The entry names its combos by number, so their genes are recovered by trying every two genes
    // of the entry against ComboOfGenes.
    std::set<int> inCombo;
    for (const int combo : entry.combos) {
        for (const auto& [gene, z] : entry.genes) {
            for (const auto& [other, z2] : entry.genes) {
                if (ComboOfGenes(gene, other) == combo) {
                    inCombo.insert(gene);
                    inCombo.insert(other);
                }
            }
        }
    }
    for (const auto& [g1, z1] : entry.genes) {
        for (const auto& [g2, z2] : entry.genes) {
            // A gene already used in a combo is exempt: if X and Y are folded together, Z may
            // stand alone even where X and Z would also make a combo. Both genes must be of the
            // same class, as a het and a visual do not fold into one pair.
            if (z1 == z2 && z1 != Zygosity::Normal && !inCombo.contains(g1) && !inCombo.contains(g2) &&
                ComboOfGenes(g1, g2) >= 0) {
                return "genes " + std::to_string(g1) + " and " + std::to_string(g2) + " left unfolded in " +
                       std::string(text);
            }
        }
    }
    return {};
}

// Runs one cross through the engine and compares everything it reports with
// the oracle. Returns the first disagreement, or an empty string.
std::string CheckCross(const Cross& cross, const Options& o)
{
    TReportOptions options;
    options.ResultForm = o.percent ? TResultForm::Percentage : TResultForm::Ratio;
    options.Combos = o.combos;
    options.Phenotype = o.phenotype;
    options.DecimalSeparator = o.separator;
    TCrossView view;
    // Fills both the grid, which is tallied again below, and the memo, whose lines are compared at
    // the end.
    CalcCross(SelectionOf(cross), options, view);

    const std::vector<int> genes = cross.Genes();
    const auto n = static_cast<int>(genes.size());
    // Kept in 64 bits because it is later multiplied by a count: with nine genes both can reach
    // 262,144, and their product of 2^36 does not fit in 32 bits.
    const std::int64_t pairings = std::int64_t{1} << (2 * n);  // 4^n, the oracle's denominator
    // Each side holds the 2^n gametes of one parent and one line more, so two genes give a 5 x 5
    // grid.
    if (view.Grid.ColCount() != (1 << n) + 1 || view.Grid.RowCount() != (1 << n) + 1) {
        return "grid is " + std::to_string(view.Grid.ColCount()) + " x " + std::to_string(view.Grid.RowCount());
    }

    // Repeats on the grid the folds that the options ask for, grouping first, then combos, then
    // phenotype, so that entry i of this list can be matched with its memo line.
    TResultList list;
    list.TallyCross(view.Grid);
    list.GroupPairs();
    if (o.combos) {
        list.FoldCombos();
    }
    if (o.phenotype) {
        list.FoldToPhenotype();
    }
    // Taken after the folds, so offspring lost or counted twice while folding show up here as
    // well.
    const std::int64_t total = list.TotalCount();
    if (total != pairings) {
        return "total " + std::to_string(total) + ", expected " + std::to_string(pairings);
    }

    // Per gene: the pairings (out of 4) of each class the oracle allows.
    std::map<int, std::array<std::int64_t, 3>> perGene;
    std::int64_t expectedEntries = 1;
    for (const int g : genes) {
        auto ways =
            PairingsPerClass(cross.female[static_cast<std::size_t>(g)], cross.male[static_cast<std::size_t>(g)]);
        if (o.phenotype) {
            // Hets look normal, so they join the normal class and the het class becomes empty: het
            // x het goes from {1, 2, 1} to {3, 0, 1}.
            ways = {4 - ways[2], 0, ways[2]};  // shows the trait or not
        }
        perGene[g] = ways;
        // Genes are inherited independently, so the numbers of possible classes multiply. Two het
        // x het genes give 3 * 3 = 9 genotype entries, or 2 * 2 = 4 phenotype entries. The combo
        // option does not enter, as it merges pairs inside an entry and not entries.
        expectedEntries *= std::count_if(ways.begin(), ways.end(), [](std::int64_t w) { return w > 0; });
    }
    if (list.Count() != expectedEntries) {
        return std::to_string(list.Count()) + " entries, expected " + std::to_string(expectedEntries);
    }
    if (view.Memo.Count() != 3 + list.Count()) {
        return std::to_string(view.Memo.Count()) + " memo lines for " + std::to_string(list.Count()) + " entries";
    }
    if (!view.Memo.Strings(0).starts_with("Female is : ") || !view.Memo.Strings(1).starts_with("Male is   : ") ||
        view.Memo.Strings(2) != "Offspring is predicted :") {
        return "header lines wrong";
    }

    // Holds the gene classes already met rather than their texts, so one class written in two
    // different ways is still found to be a duplicate.
    std::set<std::map<int, Zygosity>> seen;
    for (int i = 0; i < list.Count(); ++i) {
        const std::string& text = list.Strings(i);
        const std::int64_t count = list.CountAt(i);
        const std::string where = "entry " + std::to_string(i) + " \"" + text + "\": ";

        ParsedEntry entry;
        // Only the phenotype view uses "AA" as a placeholder. In the genotype view it is an
        // ordinary normal pair and has to be parsed.
        if (o.phenotype && text == "AA") {
            // The placeholder of an offspring that shows no trait.
        } else {
            std::string why;
            const auto parsed = ParseEntry(text, why);
            if (!parsed) {
                return where + why;
            }
            entry = *parsed;
        }
        if (std::string bad = CheckPairOrder(text, !o.combos); !bad.empty()) {
            return where + bad;
        }
        if (o.combos) {
            if (std::string bad = CheckCombosFolded(entry, text); !bad.empty()) {
                return where + bad;
            }
        } else if (!entry.combos.empty()) {
            return where + "combo pair without the combo option";
        }

        // Genotype view: one pair for every gene of the cross. Phenotype view:
        // visual pairs only, and only of genes in the cross.
        std::int64_t expected = 1;
        for (const int g : genes) {
            const auto found = entry.genes.find(g);
            // A phenotype entry leaves out the genes it does not show. They count as normal and so
            // take the ways at index 0, which include the hets.
            Zygosity z = Zygosity::Normal;
            if (found != entry.genes.end()) {
                z = found->second;
            } else if (!o.phenotype) {
                return where + "gene " + std::to_string(g) + " missing";
            }
            // Multiplies the ways of each gene. For het x het in two genes, "AaFf" gets 2 * 2 = 4
            // of 16; in the phenotype view an entry showing only the first gene gets 1 * 3 = 3 of
            // 16.
            expected *= perGene[g][static_cast<std::size_t>(z)];
        }
        // The loop above walks the genes of the cross and cannot see a pair too many, so this one
        // walks the genes of the entry.
        for (const auto& [g, z] : entry.genes) {
            if (!perGene.contains(g) || (o.phenotype && z != Zygosity::Visual)) {
                return where + "unexpected pair for gene " + std::to_string(g);
            }
        }
        if (!seen.insert(entry.genes).second) {
            return where + "same offspring class listed twice";
        }
        // count / total must equal expected / 4^n exactly.
        if (count * pairings != expected * total || count <= 0) {
            return where + "count " + std::to_string(count) + " of " + std::to_string(total) + ", expected " +
                   std::to_string(expected);
        }

        // The count has been proved against the oracle by now, so a difference from here on lies
        // in the wording, the rounding or the order of the lines.
        const std::string number = o.percent ? ExpectedPercent(count, total, o.separator) : ExpectedRatio(count, total);
        const std::string line = number + ExpectedDescription(text);
        if (const std::string& actual = view.Memo.Strings(3 + i); actual != line) {
            std::string failure = where;
            failure.append("line \"").append(actual).append("\", expected \"").append(line).append("\"");
            return failure;
        }
    }
    return {};
}

// Runs every option set over the crosses and reports at most a few failures.
void CheckAll(const std::vector<Cross>& crosses, const std::vector<Options>& optionSets)
{
    int failures = 0;
    for (const Cross& cross : crosses) {
        for (const Options& o : optionSets) {
            // Comparing with an empty string makes the test output print the disagreement itself.
            const std::string failure = CheckCross(cross, o);
            EXPECT_EQ(failure, "") << cross.Describe() << " " << OptionsText(o);
            // The counter moves only on a failing check. FAIL returns from this function alone, so
            // a test that calls CheckAll twice still makes its second call, with a fresh count.
            if (!failure.empty() && ++failures == 10) {
                FAIL() << "stopping after 10 failures";
            }
        }
    }
}

// This order fixes the order of GeneAssignments, which the seeded sample indexes by random number;
// changing it would change the sampled crosses.
constexpr std::array<Zygosity, 3> kZygosities = {Zygosity::Normal, Zygosity::Het, Zygosity::Visual};

// All nine assignments of one gene except normal x normal.
std::vector<std::pair<Zygosity, Zygosity>> GeneAssignments()
{
    std::vector<std::pair<Zygosity, Zygosity>> all;
    for (const Zygosity f : kZygosities) {
        for (const Zygosity m : kZygosities) {
            // SelectionOf would put such a gene in no set, so it would not be part of the cross.
            // Eight assignments remain.
            if (f != Zygosity::Normal || m != Zygosity::Normal) {
                all.emplace_back(f, m);
            }
        }
    }
    return all;
}

// Tests the yardstick before it is trusted: these answers are worked by hand, so a fault in the
// oracle is not taken for one in the engine.
TEST(MendelOracle, AgreesWithHandWorkedCrosses)
{
    // het x het: 1 : 2 : 1; visual x het: 0 : 2 : 2; visual x normal: all het.
    EXPECT_EQ(PairingsPerClass(Zygosity::Het, Zygosity::Het), (std::array<std::int64_t, 3>{1, 2, 1}));
    // The array runs normal, het, visual.
    EXPECT_EQ(PairingsPerClass(Zygosity::Visual, Zygosity::Het), (std::array<std::int64_t, 3>{0, 2, 2}));
    EXPECT_EQ(PairingsPerClass(Zygosity::Normal, Zygosity::Visual), (std::array<std::int64_t, 3>{0, 4, 0}));
    EXPECT_EQ(ExpectedDescription("AaFf"), "  het. Amel, het. Caramel");
    EXPECT_EQ(ExpectedDescription("AAFF"), " normal ");
    EXPECT_EQ(ExpectedDescription("mmCcGg"), "  Snow, het. Charcoal, het. Hypo");
    EXPECT_EQ(ExpectedRatio(12, 16), "1/1");
    // 64 / 6 is 10.67, which rounds to 11; a ratio is shown as one in a whole number.
    EXPECT_EQ(ExpectedRatio(6, 64), "1/11");
    // 2 / 64 is exactly 3.125 %, so this pins a half being rounded up.
    EXPECT_EQ(ExpectedPercent(2, 64, "."), "3.13% ");
    EXPECT_EQ(ExpectedPercent(1, 1024, ","), "0,10% ");
    // About 0.0015 %, so a class that does occur may still print as zero.
    EXPECT_EQ(ExpectedPercent(1, 65536, "."), "0.00% ");
    EXPECT_EQ(ExpectedPercent(4, 4, "."), "100.00% ");
}

TEST(MendelProof, EverySingleGeneCross)
{
    std::vector<Cross> crosses;
    for (std::size_t g = 0; g < 9; ++g) {
        for (const auto& [f, m] : GeneAssignments()) {
            Cross c;
            c.female[g] = f;
            c.male[g] = m;
            crosses.push_back(c);
        }
    }
    // Nine genes with eight assignments each. The check keeps a slip in the loops from leaving a
    // test that passes on too few crosses.
    ASSERT_EQ(crosses.size(), 72U);
    CheckAll(crosses, kAllOptions);
}

TEST(MendelProof, EveryTwoGeneCross)
{
    std::vector<Cross> crosses;
    const auto assignments = GeneAssignments();
    for (std::size_t g1 = 0; g1 < 9; ++g1) {
        // Starting above g1 takes each pair of genes once, 36 in all.
        for (std::size_t g2 = g1 + 1; g2 < 9; ++g2) {
            for (const auto& [f1, m1] : assignments) {
                for (const auto& [f2, m2] : assignments) {
                    Cross c;
                    c.female[g1] = f1;
                    c.male[g1] = m1;
                    c.female[g2] = f2;
                    c.male[g2] = m2;
                    crosses.push_back(c);
                }
            }
        }
    }
    ASSERT_EQ(crosses.size(), 36U * 64U);
    CheckAll(crosses, kAllOptions);
}

// Larger crosses, drawn from a fixed seed so a failure can be replayed. A
// quarter are one-sided (one parent has no trait at all); the nine-gene
// squares are few, as each holds 262,144 cells.
std::vector<Cross> SeededSample()
{
    // The standard fixes the numbers this generator yields, but not those of std::shuffle or the
    // distributions. The plain remainder and the handwritten shuffle therefore give the same
    // crosses with every library. Adding, dropping or moving a draw changes all crosses after it.
    std::mt19937 random(20261216U);
    auto below = [&](std::size_t bound) { return static_cast<std::size_t>(random() % bound); };
    const auto assignments = GeneAssignments();
    std::vector<Cross> crosses;
    auto draw = [&](int geneCount, bool oneSided) {
        std::array<std::size_t, 9> order{0, 1, 2, 3, 4, 5, 6, 7, 8};
        // A Fisher-Yates shuffle; taking genes from its front gives geneCount different ones.
        for (std::size_t i = 8; i > 0; --i) {
            std::swap(order[i], order[below(i + 1)]);
        }
        Cross c;
        const bool femaleOnly = below(2) == 0;
        for (int k = 0; k < geneCount; ++k) {
            const std::size_t g = order[static_cast<std::size_t>(k)];
            if (oneSided) {
                (femaleOnly ? c.female : c.male)[g] = below(2) == 0 ? Zygosity::Het : Zygosity::Visual;
            } else {
                c.female[g] = assignments[below(assignments.size())].first;
                c.male[g] = assignments[below(assignments.size())].second;
                // The two parents are drawn apart, so both can come out normal. Making the male
                // het keeps the gene in the cross and the gene count as asked, which the size
                // checks in the tests rely on.
                if (c.female[g] == Zygosity::Normal && c.male[g] == Zygosity::Normal) {
                    c.male[g] = Zygosity::Het;
                }
            }
        }
        crosses.push_back(c);
    };
    for (int i = 0; i < 360; ++i) {
        // As 7 and 4 share no factor, every 28 draws meet each gene count once with each remainder
        // of 4, so one-sided crosses fall on all sizes.
        draw(1 + i % 7, i % 4 == 0);  // one to seven genes
    }
    for (int i = 0; i < 6; ++i) {
        draw(8, i % 3 == 0);
    }
    draw(9, true);
    draw(9, false);
    return crosses;
}

TEST(MendelProof, SeededSampleOfOneToSevenGenes)
{
    std::vector<Cross> crosses = SeededSample();
    ASSERT_EQ(crosses.size(), 368U);
    // The whole sample is drawn and then cut down, so both seeded tests work on the same sequence
    // of crosses.
    std::erase_if(crosses, [](const Cross& c) { return c.Genes().size() > 7; });
    ASSERT_EQ(crosses.size(), 360U);
    std::vector<Cross> larger;
    // The predicate also collects what it removes, copying each cross before it is erased. The 102
    // crosses of six and seven genes then run under four option sets instead of eight.
    std::erase_if(crosses, [&](const Cross& c) {
        if (c.Genes().size() < 6) {
            return false;
        }
        larger.push_back(c);
        return true;
    });
    CheckAll(crosses, kAllOptions);
    CheckAll(larger, kEachFoldOnce);
}

TEST(MendelProof, SeededSampleOfEightAndNineGenes)
{
    std::vector<Cross> crosses = SeededSample();
    std::erase_if(crosses, [](const Cross& c) { return c.Genes().size() <= 7; });
    // Six crosses of eight genes and two of nine.
    ASSERT_EQ(crosses.size(), 8U);
    CheckAll(crosses, kEachFoldOnce);
}

}  // namespace
}  // namespace clutchcast::proof
