/*
 * Checks the tick boxes of a cross: their names and slots, the other boxes a tick changes, and the
 * genes they end up selecting. A box is a parent, a kind and a number; numbers 1 to 9 are genes
 * and 10 to 16 combos of two genes. TickRule lists the direct effects of one tick, and TTraitBoxes
 * holds the state and lets a component's tick have effects of its own. SetChecked and Clear return
 * how many boxes changed, which is the number of calculations run.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/cross/trait_boxes.h"
#include "test_support.h"

namespace clutchcast {
namespace {

using namespace test;  // NOLINT(google-build-using-namespace)

constexpr TParent kF = TParent::Female;
constexpr TParent kM = TParent::Male;
constexpr TBoxKind kV = TBoxKind::Visual;
constexpr TBoxKind kH = TBoxKind::Het;

// --- Box names -----------------------------------------------------------

TEST(BoxNames, PrefixAndNumberWithoutLeadingZero)
{
    EXPECT_EQ(BoxName({kF, kV, 1}), "cbFemale1");
    EXPECT_EQ(BoxName({kF, kH, 16}), "cbHetFemale16");
    EXPECT_EQ(BoxName({kM, kV, 9}), "cbMale9");
    EXPECT_EQ(BoxName({kM, kH, 13}), "cbHetMale13");
}

TEST(BoxNames, EveryBoxHasItsOwnName)
{
    // The set drops repeated names, so its size equals kBoxCount just when no two slots give the
    // same name.
    std::set<std::string> names;
    for (std::size_t slot = 0; slot < kBoxCount; ++slot) {
        names.insert(BoxName(BoxAtSlot(slot)));
    }
    EXPECT_EQ(names.size(), kBoxCount);
}

TEST(BoxNames, OppositeIsSameParentAndNumberOtherKind)
{
    EXPECT_EQ(OppositeBox({kF, kV, 13}), (TBoxId{kF, kH, 13}));
    EXPECT_EQ(OppositeBox({kM, kH, 2}), (TBoxId{kM, kV, 2}));
}

// --- Slots and the tick rule -------------------------------------------

TEST(BoxSlots, EverySlotHoldsOneBoxAndMapsBack)
{
    for (std::size_t slot = 0; slot < kBoxCount; ++slot) {
        EXPECT_EQ(BoxSlot(BoxAtSlot(slot)), slot) << slot;
    }
    // Slots run in blocks of 16 that start at number 1, so slot 16 is the first female het box and
    // slot 63 the last male het box.
    EXPECT_EQ(BoxAtSlot(0), (TBoxId{kF, kV, 1}));
    EXPECT_EQ(BoxAtSlot(16), (TBoxId{kF, kH, 1}));
    EXPECT_EQ(BoxAtSlot(63), (TBoxId{kM, kH, 16}));
}

// One tick and its direct effects. The list leaves out the ticked box itself and whatever the
// ticked components go on to change.
struct TickRuleRow {
    const char* name;
    TBoxId ticked;
    std::vector<TBoxChange> changes;
};

class TickRules : public ::testing::TestWithParam<TickRuleRow> { };

// The window and the model both make exactly these changes, in this order.
TEST_P(TickRules, UntickOppositeThenTickGenesInMakeUpOrder)
{
    const TickRuleRow& row = GetParam();
    const TBoxChanges changes = TickRule(row.ticked);
    EXPECT_EQ(std::vector<TBoxChange>(changes.begin(), changes.end()), row.changes);
}

// A gene changes just its opposite box. A combo then ticks its two components in its own kind:
// Butter, box 10, ticks 1 and 6. Pewter ticks 9 before 3, so the order follows the combo's make-up
// and not the box numbers, and the comparison is sensitive to it.
INSTANTIATE_TEST_SUITE_P(
    TraitBoxes, TickRules,
    ::testing::Values(
        TickRuleRow{"Gene", {kF, kV, 1}, {{{kF, kH, 1}, false}}},
        TickRuleRow{"HetBloodred", {kM, kH, 9}, {{{kM, kV, 9}, false}}},
        TickRuleRow{"Butter", {kF, kV, 10}, {{{kF, kH, 10}, false}, {{kF, kV, 1}, true}, {{kF, kV, 6}, true}}},
        TickRuleRow{"HetSnow", {kM, kH, 13}, {{{kM, kV, 13}, false}, {{kM, kH, 1}, true}, {{kM, kH, 2}, true}}},
        TickRuleRow{
            "PewterBloodredFirst", {kF, kH, 15}, {{{kF, kV, 15}, false}, {{kF, kH, 9}, true}, {{kF, kH, 3}, true}}},
        TickRuleRow{"Ghost", {kM, kV, 16}, {{{kM, kH, 16}, false}, {{kM, kV, 2}, true}, {{kM, kV, 7}, true}}}),
    RowName{});

// --- The box rules -------------------------------------------------------

TEST(TraitBoxes, ComboTicksItsComponentsInThreeCalculations)
{
    TTraitBoxes boxes;
    EXPECT_EQ(boxes.SetChecked({kF, kV, 10}, true), 3);  // Butter
    EXPECT_TRUE(boxes.Checked({kF, kV, 1}));
    EXPECT_TRUE(boxes.Checked({kF, kV, 6}));
    // Selection gives trait indexes, one below the box numbers: boxes 1 and 6 become kAmel = 0 and
    // kCaramel = 5.
    EXPECT_EQ(boxes.Selection(), Select({kAmel, kCaramel}, {}, {}, {}));
}

TEST(TraitBoxes, HetSnowOverVisualSnowRunsSixCalculations)
{
    TTraitBoxes boxes;
    boxes.SetChecked({kM, kV, 13}, true);
    // Three het boxes go on and their three visual opposites go off, because a component ticked by
    // a combo unticks its own opposite in turn.
    EXPECT_EQ(boxes.SetChecked({kM, kH, 13}, true), 6);
    for (const int number : {1, 2, 13}) {
        EXPECT_FALSE(boxes.Checked({kM, kV, number})) << number;
        EXPECT_TRUE(boxes.Checked({kM, kH, number})) << number;
    }
    EXPECT_EQ(boxes.Selection(), Select({}, {}, {}, {kAmel, kAnery}));
}

TEST(TraitBoxes, VisualGeneUnticksOnlyItsOwnHetBox)
{
    TTraitBoxes boxes;
    boxes.SetChecked({kF, kH, 10}, true);  // het Butter ticks het Amel and het Caramel
    // Visual 1 goes on and het 1 goes off. Het Butter stays ticked without that component, as a
    // change to a gene is not passed back up to its combos.
    EXPECT_EQ(boxes.SetChecked({kF, kV, 1}, true), 2);
    EXPECT_FALSE(boxes.Checked({kF, kH, 1}));
    EXPECT_TRUE(boxes.Checked({kF, kH, 10}));
    EXPECT_TRUE(boxes.Checked({kF, kH, 6}));
    EXPECT_EQ(boxes.Selection(), Select({kAmel}, {kCaramel}, {}, {}));
}

TEST(TraitBoxes, ComboWithComponentsAlreadyTickedCalculatesOnce)
{
    TTraitBoxes boxes;
    boxes.SetChecked({kF, kV, 1}, true);
    boxes.SetChecked({kF, kV, 2}, true);
    EXPECT_EQ(boxes.SetChecked({kF, kV, 13}, true), 1);
}

TEST(TraitBoxes, ComboWithComponentsAlreadyTickedAndOppositeTickedCalculatesTwice)
{
    TTraitBoxes boxes;
    boxes.SetChecked({kF, kV, 1}, true);
    boxes.SetChecked({kF, kV, 2}, true);
    boxes.SetChecked({kF, kH, 13}, true);  // unticks 1 and 2, ticks het 1 and 2
    // These two ticks clear het 1 and het 2 but leave het 13 on. Ticking visual 13 then changes
    // just itself and its opposite, hence 2.
    boxes.SetChecked({kF, kV, 1}, true);
    boxes.SetChecked({kF, kV, 2}, true);
    ASSERT_TRUE(boxes.Checked({kF, kH, 13}));
    EXPECT_EQ(boxes.SetChecked({kF, kV, 13}, true), 2);
    EXPECT_FALSE(boxes.Checked({kF, kH, 13}));
}

TEST(TraitBoxes, UntickChangesNothingElse)
{
    TTraitBoxes boxes;
    boxes.SetChecked({kM, kV, 10}, true);
    // Unticking does not run the tick rule, so components 1 and 6 outlive their combo.
    EXPECT_EQ(boxes.SetChecked({kM, kV, 10}, false), 1);
    EXPECT_TRUE(boxes.Checked({kM, kV, 1}));
    EXPECT_TRUE(boxes.Checked({kM, kV, 6}));
    EXPECT_EQ(boxes.SetChecked({kM, kV, 1}, false), 1);
    EXPECT_TRUE(boxes.Checked({kM, kV, 6}));
}

TEST(TraitBoxes, SettingTheSameStateRunsNothing)
{
    TTraitBoxes boxes;
    EXPECT_EQ(boxes.SetChecked({kF, kV, 3}, false), 0);
    boxes.SetChecked({kF, kV, 3}, true);
    EXPECT_EQ(boxes.SetChecked({kF, kV, 3}, true), 0);
}

TEST(TraitBoxes, SnowThenBlizzardShareAmel)
{
    TTraitBoxes boxes;
    EXPECT_EQ(boxes.SetChecked({kF, kV, 13}, true), 3);
    EXPECT_EQ(boxes.SetChecked({kF, kV, 14}, true), 2);  // Amel is already ticked
    std::vector<int> ticked;
    for (int number = 1; number <= 16; ++number) {
        if (boxes.Checked({kF, kV, number})) {
            ticked.push_back(number);
        }
    }
    EXPECT_EQ(ticked, (std::vector<int>{1, 2, 3, 13, 14}));
}

TEST(TraitBoxes, PewterTicksBloodredAndCharcoal)
{
    TTraitBoxes boxes;
    EXPECT_EQ(boxes.SetChecked({kM, kH, 15}, true), 3);
    EXPECT_EQ(boxes.Selection(), Select({}, {}, {}, {kCharcoal, kBloodred}));
}

TEST(TraitBoxes, ComboBoxesAreNotRead)
{
    TTraitBoxes boxes;
    boxes.SetChecked({kF, kV, 10}, true);
    // The Butter box stays on, yet Amel leaves the selection: it is read from the gene boxes, and
    // a ticked combo does not put its components back.
    boxes.SetChecked({kF, kV, 1}, false);
    EXPECT_TRUE(boxes.Checked({kF, kV, 10}));
    EXPECT_EQ(boxes.Selection(), Select({kCaramel}, {}, {}, {}));
}

TEST(TraitBoxes, ClearCalculatesOncePerTickedBox)
{
    TTraitBoxes boxes;
    boxes.SetChecked({kF, kV, 13}, true);  // 1, 2, 13
    boxes.SetChecked({kM, kH, 4}, true);
    EXPECT_EQ(boxes.Clear(), 4);
    EXPECT_EQ(boxes.Selection(), TSelection{});
    EXPECT_EQ(boxes.Clear(), 0);
}

}  // namespace
}  // namespace clutchcast
