#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/genotype.h"
#include "engine/grid_store.h"
#include "engine/result_list.h"
#include "test_support.h"

namespace clutchcast {
namespace {

// Faults found by these tests, each kept as the case that showed it.

using test::Entries;
using test::EntriesOf;

// TallySquare keyed cells by the case of each pair position, which only fixes
// the canonical form while every position names a different trait. A square
// whose cells name one trait twice gave two equal entries.
TEST(Regression, TallySquareWithATraitTwiceInACellMatchesThePlainTally)
{
    TStringGridStore grid;
    grid.SetColCount(3);
    grid.SetRowCount(3);
    grid.SetCell(1, 1, "aAaa");
    grid.SetCell(1, 2, "aaaA");
    grid.SetCell(2, 1, "aaaa");
    grid.SetCell(2, 2, "AAAA");

    TResultList keyed;
    keyed.TallySquare(grid);

    TResultList plain;
    for (int c = 1; c < 3; ++c) {
        for (int r = 1; r < 3; ++r) {
            std::string genotype(grid.Cell(c, r));
            SortPairs(genotype);
            plain.AddGenotype(genotype);
        }
    }
    EXPECT_EQ(EntriesOf(plain), (Entries{{"aa", 2}, {"Aa", 1}, {"AA", 1}}));
    EXPECT_EQ(EntriesOf(keyed), EntriesOf(plain));
}

}  // namespace
}  // namespace clutchcast
