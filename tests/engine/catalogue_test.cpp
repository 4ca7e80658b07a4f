/*
 * Checks the trait catalogue's tables and lookups against rows written out by hand. The trait rows
 * run through captions, names and letter codes by index, and the combo rows check that splitting a
 * combo into its genes and finding it again from them agree. Two numberings meet here: box numbers
 * start at 1 and trait indexes at 0. Two orders meet as well, since a combo's parts come in
 * make-up order while the search for a combo takes its genes in ascending order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "engine/cross/catalogue.h"
#include "engine/cross/genotype.h"
#include "test_support.h"

namespace clutchcast {
namespace {

using test::RowName;

// --- The sixteen traits --------------------------------------------------

struct TraitRow {
    std::string name;
    int index;
    std::string caption;
    std::string traitName;
};

class TraitTable : public ::testing::TestWithParam<TraitRow> { };

TEST_P(TraitTable, NamesCaptionsAndCodes)
{
    const TraitRow& row = GetParam();
    const auto i = static_cast<std::size_t>(row.index);
    // The letter follows from the index: 0 gives a and A, and 14 gives o and O, so Pewter's codes
    // are oo, Oo and OO.
    const char mutant = static_cast<char>('a' + row.index);
    const char normal = static_cast<char>('A' + row.index);

    EXPECT_EQ(VisualCaption[i], row.caption);
    EXPECT_EQ(HetCaption[i], "Het " + row.caption);
    EXPECT_EQ(TraitName[i], row.traitName);
    EXPECT_EQ(HetName[i], "het. " + row.traitName);
    // The braces build a two-character string from the letters themselves.
    EXPECT_EQ(VisualCode[i], std::string({mutant, mutant}));
    EXPECT_EQ(HetCode[i], std::string({normal, mutant}));
    EXPECT_EQ(NormalCode[i], std::string({normal, normal}));
    // Both element tables map a trait to its own index, so visual and het entries share one
    // numbering.
    EXPECT_EQ(VisualElement[i], i);
    EXPECT_EQ(HetElement[i], i);
    // The box number is one above the trait index. Butter has index 9 and box 10, so both calls
    // turn true at the same trait.
    EXPECT_EQ(IsCombo(row.index + 1), row.index >= 9);
    EXPECT_EQ(IsComboTrait(row.index), row.index >= 9);
}

INSTANTIATE_TEST_SUITE_P(
    Catalogue, TraitTable,
    ::testing::Values(TraitRow{"Amel", 0, "Amelanistic", "Amel"}, TraitRow{"AneryA", 1, "Anerytristic A", "Anery A"},
                      TraitRow{"Charcoal", 2, "Charcoal", "Charcoal"}, TraitRow{"Stripe", 3, "Stripe", "Stripe"},
                      TraitRow{"Motley", 4, "Motley", "Motley"}, TraitRow{"Caramel", 5, "Caramel", "Caramel"},
                      TraitRow{"Hypo", 6, "Hypo", "Hypo"}, TraitRow{"Lavender", 7, "Lavender", "Lavender"},
                      TraitRow{"Bloodred", 8, "Bloodred", "Bloodred"}, TraitRow{"Butter", 9, "Butter", "Butter"},
                      TraitRow{"Opal", 10, "Opal", "Opal"}, TraitRow{"Amber", 11, "Amber", "Amber"},
                      TraitRow{"Snow", 12, "Snow", "Snow"}, TraitRow{"Blizzard", 13, "Blizzard", "Blizzard"},
                      TraitRow{"Pewter", 14, "Pewter", "Pewter"}, TraitRow{"Ghost", 15, "Ghost", "Ghost"}),
    RowName{});

TEST(Catalogue, IsComboIsIndexedByBoxNumber)
{
    EXPECT_FALSE(IsCombo(9));  // Bloodred's box
    EXPECT_TRUE(IsCombo(10));  // Butter's box
    EXPECT_TRUE(IsCombo(16));
    // Boxes run from 1 to 16; a number on either side of that range answers false.
    EXPECT_FALSE(IsCombo(0));
    EXPECT_FALSE(IsCombo(17));
}

TEST(Catalogue, IsComboTraitIsIndexedByTrait)
{
    EXPECT_FALSE(IsComboTrait(8));  // Bloodred
    EXPECT_TRUE(IsComboTrait(9));   // Butter
    EXPECT_TRUE(IsComboTrait(15));
    // Below the first trait and past the last one the answer is false, so callers may pass an
    // index that names no trait.
    EXPECT_FALSE(IsComboTrait(-1));
    EXPECT_FALSE(IsComboTrait(16));
}

// --- Combo make-up ---------------------------------------------------------

struct ComboRow {
    std::string name;
    int combo;
    int first;
    int second;
    std::string visualCode;
    std::string hetCode;
};

class ComboMakeUp : public ::testing::TestWithParam<ComboRow> { };

TEST_P(ComboMakeUp, PartsAndCodesInMakeUpOrder)
{
    const ComboRow& row = GetParam();
    // No row expects -100, so a part that was not stored fails the comparison.
    int first = -100;
    int second = -100;
    ComboParts(row.combo, first, second);
    EXPECT_EQ(first, row.first);
    EXPECT_EQ(second, row.second);
    // The overload that returns the parts must give the same two genes in the same order as the
    // one that stores them.
    EXPECT_EQ(ComboParts(row.combo), (TComboParts{row.first, row.second}));
    EXPECT_EQ(ComboCode(row.combo, true), row.visualCode);
    EXPECT_EQ(ComboCode(row.combo, false), row.hetCode);
}

TEST_P(ComboMakeUp, ComboOfAcceptsOnlyAscendingGenes)
{
    const ComboRow& row = GetParam();
    // Sorting the parts gives the order the search accepts. For Pewter, made of 8 and 2, the
    // search with 2 and 8 finds 14, and with 8 and 2 finds nothing.
    const int low = std::min(row.first, row.second);
    const int high = std::max(row.first, row.second);
    EXPECT_EQ(ComboOf(low, high), row.combo);
    EXPECT_EQ(ComboOf(high, low), kNoTrait);
}

// Pewter is the one combo whose make-up order (Bloodred, Charcoal) is not
// ascending: ComboParts and ComboCode follow make-up, ComboOf trait order.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, ComboMakeUp,
    ::testing::Values(ComboRow{"Butter", 9, 0, 5, "aaff", "AaFf"}, ComboRow{"Opal", 10, 0, 7, "aahh", "AaHh"},
                      ComboRow{"Amber", 11, 5, 6, "ffgg", "FfGg"}, ComboRow{"Snow", 12, 0, 1, "aabb", "AaBb"},
                      ComboRow{"Blizzard", 13, 0, 2, "aacc", "AaCc"}, ComboRow{"Pewter", 14, 8, 2, "iicc", "IiCc"},
                      ComboRow{"Ghost", 15, 1, 6, "bbgg", "BbGg"}),
    RowName{});

TEST(Catalogue, PewterIsRecognisedAsCharcoalThenBloodred)
{
    EXPECT_EQ(ComboOf(2, 8), 14);
    EXPECT_EQ(ComboOf(8, 2), kNoTrait);
}

TEST(Catalogue, ComboPartsOfANonComboStoresNothing)
{
    // The values cover both kinds of non-combo: 0, 3 and 8 are single genes, while -1, 16 and 100
    // name no trait at all.
    for (const int trait : {-1, 0, 3, 8, 16, 100}) {
        // The two starting values differ from each other and from any trait pair, so a stray write
        // to either variable shows up.
        int first = 42;
        int second = -7;
        ComboParts(trait, first, second);
        EXPECT_EQ(first, 42) << "trait " << trait;
        EXPECT_EQ(second, -7) << "trait " << trait;
        EXPECT_EQ(ComboParts(trait), std::nullopt) << "trait " << trait;
    }
}

TEST(Catalogue, ComboOfWithoutACombo)
{
    EXPECT_EQ(ComboOf(3, 4), kNoTrait);
    EXPECT_EQ(ComboOf(-1, 5), kNoTrait);
    // A gene paired with itself makes no combo, nor do two genes that are no combo's parts, such
    // as 0 and 3.
    EXPECT_EQ(ComboOf(0, 0), kNoTrait);
    EXPECT_EQ(ComboOf(0, 3), kNoTrait);
    // Combos are not themselves parts of combos: Butter with Snow finds nothing.
    EXPECT_EQ(ComboOf(9, 12), kNoTrait);
}

// --- The combo of two pairs, and the genes combos are made of --------------------------------------------

struct PairComboRow {
    std::string name;
    std::string pair1;
    std::string pair2;
    bool found;
    int combo;
};

class PairComboTable : public ::testing::TestWithParam<PairComboRow> { };

TEST_P(PairComboTable, ByTheGenesOfThePairs)
{
    const PairComboRow& row = GetParam();
    // The letter gives the gene whatever its case, so aa and Ff become 0 and 5 and find Butter,
    // although one pair is visual and the other het.
    const int combo = ComboOf(GeneOfPair(row.pair1), GeneOfPair(row.pair2));
    // The no-trait value lies below the trait indexes, so a plain greater-than tells whether a
    // combo was found.
    EXPECT_EQ(combo > kNoTrait, row.found);
    EXPECT_EQ(combo, row.combo);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, PairComboTable,
                         ::testing::Values(PairComboRow{"VisualButter", "aa", "ff", true, 9},
                                           PairComboRow{"HetButter", "Aa", "Ff", true, 9},
                                           PairComboRow{"ClassIsNotLookedAt", "aa", "Ff", true, 9},
                                           PairComboRow{"ReversedButter", "ff", "aa", false, -1},
                                           PairComboRow{"Pewter", "cc", "ii", true, 14},
                                           PairComboRow{"ReversedPewter", "ii", "cc", false, -1},
                                           PairComboRow{"Ghost", "Bb", "Gg", true, 15},
                                           PairComboRow{"AmelStripe", "aa", "dd", false, -1},
                                           PairComboRow{"ComboPairs", "jj", "mm", false, -1}),
                         RowName{});

TEST(Catalogue, IsComboGene)
{
    // These are the seven genes that appear in the combo rows: 0, 1, 2, 5, 6, 7 and 8. The pair cC
    // shows that the small letter may come first.
    for (const char* pair : {"aa", "Bb", "cC", "FF", "gg", "Hh", "Ii"}) {
        EXPECT_TRUE(IsComboGene(GeneOfPair(pair))) << pair;
    }
    // Stripe and Motley (d and e) are in no combo, j, m and p are combos themselves, and q lies
    // past the sixteen traits.
    for (const char* pair : {"", "dd", "Ee", "jj", "Mm", "pp", "qq"}) {
        EXPECT_FALSE(IsComboGene(GeneOfPair(pair))) << pair;
    }
}

}  // namespace
}  // namespace clutchcast
