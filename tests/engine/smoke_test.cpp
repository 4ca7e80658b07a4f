/*
 * Crosses two parents without any traits and expects the three header lines and no offspring.
 */
#include <gtest/gtest.h>

#include "engine/cross.h"

namespace clutchcast {
namespace {

TEST(Smoke, NothingTickedGivesTheThreeHeaderLines)
{
    TCrossView view;
    CalcCross({}, {}, view);
    ASSERT_EQ(view.Memo.Count(), 3);
    EXPECT_EQ(view.Memo.Strings(0), "Female is : normal");
}

}  // namespace
}  // namespace clutchcast
