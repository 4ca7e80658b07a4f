/*
 * Checks two reductions of a cross's result list. The first replaces two traits that make a named
 * combo by that combo's own letter; the second strips an entry to its visual pairs and merges
 * entries that become equal. Fill builds the input by hand and EntriesOf reads texts and counts
 * back, so the order and the counts are compared along with the letters. One phenotype test starts
 * from a list that already holds combo letters.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/cross/cross.h"
#include "engine/cross/result_list.h"
#include "test_support.h"

namespace clutchcast {
namespace {

using test::RowName;

using test::Entries;
using test::EntriesOf;

void Fill(TResultList& list, const Entries& entries)
{
    for (const auto& [text, count] : entries) {
        list.Add(text);
        // Addresses the entry just added, so this relies on Add putting the new text at the end.
        list.SetCountAt(list.Count() - 1, count);
    }
}

// --- FoldCombos ------------------------------------------------------------

struct FoldRow {
    std::string name;
    std::string before;  // as GroupPairs leaves it
    std::string after;
    std::string description;
};

class FoldCombosTable : public ::testing::TestWithParam<FoldRow> { };

TEST_P(FoldCombosTable, FirstPartnerOfTheSameClass)
{
    const FoldRow& row = GetParam();
    TResultList list;
    Fill(list, {{row.before, 5}});
    list.FoldCombos();
    EXPECT_EQ(EntriesOf(list), (Entries{{row.after, 5}}));
    EXPECT_EQ(DescribeGenotype(row.after), row.description);
}

// A combo stands where its first partner stood, and a partner once used is gone: aabbcc becomes
// mmcc, since bb joins aa first and leaves cc alone. Both partners must be visual or both het, so
// aaBb stays as it is, and normal pairs such as BBGG never fold.
INSTANTIATE_TEST_SUITE_P(
    Folding, FoldCombosTable,
    ::testing::Values(FoldRow{"Snow", "aabb", "mm", "Snow"}, FoldRow{"HetSnow", "AaBb", "Mm", "het. Snow"},
                      FoldRow{"VisualNeverWithHet", "aaBb", "aaBb", "Amel, het. Anery A"},
                      FoldRow{"Butter", "aaff", "jj", "Butter"}, FoldRow{"Pewter", "ccii", "oo", "Pewter"},
                      FoldRow{"SnowBeforeBlizzard", "aabbcc", "mmcc", "Snow, Charcoal"},
                      FoldRow{"SnowAndAmber", "aabbffgg", "mmll", "Snow, Amber"},
                      FoldRow{"GhostAtAneryPosition", "bbccgg", "ppcc", "Ghost, Charcoal"},
                      FoldRow{"ButterNotOpal", "aaffhh", "jjhh", "Butter, Lavender"},
                      FoldRow{"VisualSnowHetsStay", "aabbCcGg", "mmCcGg", "Snow, het. Charcoal, het. Hypo"},
                      FoldRow{"BlizzardAndHetGhost", "aaccBbGg", "nnPp", "Blizzard, het. Ghost"},
                      FoldRow{"HetSnowHetCharcoal", "AaBbCc", "MmCc", "het. Snow, het. Charcoal"},
                      FoldRow{"StripeIsNoPart", "aadd", "aadd", "Amel, Stripe"},
                      FoldRow{"FourCombos", "aabbccffgghhii", "mmoollhh", "Snow, Pewter, Amber, Lavender"},
                      FoldRow{"NormalPairsUntouched", "AaFfBBGG", "JjBBGG", "het. Butter"},
                      FoldRow{"OnlyStripeMotleyNormal", "ddEeAAFF", "ddEeAAFF", "Stripe, het. Motley"},
                      FoldRow{"SinglePair", "aa", "aa", "Amel"}),
    RowName{});

TEST(FoldCombos, KeepsEntriesOrderAndCounts)
{
    TResultList list;
    Fill(list, {{"AAFF", 1}, {"AaFf", 4}, {"aaff", 1}, {"aaFf", 2}});
    list.FoldCombos();
    // AaFf is het for both partners and aaff visual for both, so they fold; aaFf mixes the two
    // classes.
    EXPECT_EQ(EntriesOf(list), (Entries{{"AAFF", 1}, {"Jj", 4}, {"jj", 1}, {"aaFf", 2}}));
}

// --- FoldToPhenotype -------------------------------------------------------

TEST(FoldToPhenotype, EqualPhenotypesThatAreNotNeighboursMergeIntoTheFirst)
{
    // Amel het Anery A female x male het for both, after GroupPairs.
    TResultList list;
    Fill(list, {{"AaBB", 2}, {"aaBB", 2}, {"AaBb", 4}, {"aaBb", 4}, {"bbAa", 2}, {"aabb", 2}});
    list.FoldToPhenotype();
    // AaBB and AaBb have no visual pair and share AA: 2 + 4 = 6. aaBB and aaBb give aa with 2 + 4
    // = 6. Merging adds counts, so the total stays 16.
    EXPECT_EQ(EntriesOf(list), (Entries{{"AA", 6}, {"aa", 6}, {"bb", 2}, {"aabb", 2}}));
    EXPECT_EQ(list.TotalCount(), 16);
}

TEST(FoldToPhenotype, OneEntryIsOnlyReduced)
{
    TResultList list;
    Fill(list, {{"ccAaBb", 16}});
    list.FoldToPhenotype();
    EXPECT_EQ(EntriesOf(list), (Entries{{"cc", 16}}));
}

TEST(FoldToPhenotype, NoVisualPairGivesTheAAPlaceholder)
{
    TResultList list;
    Fill(list, {{"AA", 2}, {"Aa", 2}});
    list.FoldToPhenotype();
    EXPECT_EQ(EntriesOf(list), (Entries{{"AA", 4}}));
}

TEST(FoldToPhenotype, PlaceholderIsAAWhateverTheTraits)
{
    TResultList list;
    Fill(list, {{"DD", 1}, {"Dd", 2}, {"dd", 1}});
    list.FoldToPhenotype();
    EXPECT_EQ(EntriesOf(list), (Entries{{"AA", 3}, {"dd", 1}}));
}

TEST(FoldToPhenotype, AfterCombosHetCombosDropAndVisualCombosStay)
{
    TResultList list;
    Fill(list, {{"Jj", 4}, {"jj", 1}, {"aaFf", 2}, {"aa", 1}, {"AAFF", 1}});
    list.FoldToPhenotype();
    // Jj is a het pair and drops like any other, joining AAFF: 4 + 1 = 5. aaFf and aa give 2 + 1 =
    // 3.
    EXPECT_EQ(EntriesOf(list), (Entries{{"AA", 5}, {"jj", 1}, {"aa", 3}}));
}

TEST(FoldToPhenotype, EmptyList)
{
    TResultList list;
    list.FoldToPhenotype();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.TotalCount(), 0);
}

}  // namespace
}  // namespace clutchcast
