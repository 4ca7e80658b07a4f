#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/cross/cross.h"
#include "engine/cross/grid_store.h"
#include "engine/cross/result_list.h"
#include "test_support.h"

namespace clutchcast {
namespace {

// Faults found by these tests, each kept as the case that showed it.

// The tally keyed cells by the case of each pair position, which only fixes
// the canonical form while every position names a different trait. A square
// whose gametes name one trait twice gave two equal entries; it is refused.
TEST(Regression, TallyRefusesGametesWithATraitTwice)
{
    TStringGridStore grid;
    grid.SetColCount(3);
    grid.SetRowCount(3);
    grid.SetCell(1, 0, "aA");
    grid.SetCell(2, 0, "aa");
    grid.SetCell(0, 1, "aA");
    grid.SetCell(0, 2, "AA");
    FillSquare(grid);

    TResultList list;
    EXPECT_THROW(list.TallyCross(grid), std::invalid_argument);
}

}  // namespace
}  // namespace clutchcast
