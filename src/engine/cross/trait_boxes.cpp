/*
 * Holds the tick states in a flat array addressed by slot and spreads one change to the boxes tied
 * to it. SetChecked and Clear reset the calculation counter, then go through Change, which stops
 * when the state already fits; Click applies TickRule through Change again, so the two recurse
 * until nothing differs. The counter runs through that whole recursion.
 */
#include "engine/cross/trait_boxes.h"

#include <optional>

#include "engine/cross/catalogue.h"

namespace clutchcast {

namespace {

constexpr std::array<TParent, 2> kParents = {TParent::Female, TParent::Male};
constexpr std::array<TBoxKind, 2> kKinds = {TBoxKind::Visual, TBoxKind::Het};

}  // namespace

std::string_view BoxPrefix(TParent parent, TBoxKind kind)
{
    if (parent == TParent::Female) {
        return kind == TBoxKind::Visual ? "cbFemale" : "cbHetFemale";
    }
    return kind == TBoxKind::Visual ? "cbMale" : "cbHetMale";
}

std::string BoxName(TBoxId box)
{
    return std::string(BoxPrefix(box.Parent, box.Kind)) + std::to_string(box.Number);
}

TBoxId OppositeBox(TBoxId box)
{
    box.Kind = box.Kind == TBoxKind::Visual ? TBoxKind::Het : TBoxKind::Visual;
    return box;
}

std::size_t BoxSlot(TBoxId box)
{
    const std::size_t parent = box.Parent == TParent::Female ? 0 : 1;
    const std::size_t kind = box.Kind == TBoxKind::Visual ? 0 : 1;
    // With 16 traits, the male het box 13 lands in slot (1 * 2 + 1) * 16 + 12 = 60; BoxAtSlot
    // undoes this.
    return (parent * 2 + kind) * kTraitCount + static_cast<std::size_t>(TraitOfBox(box));
}

TBoxId BoxAtSlot(std::size_t slot)
{
    const std::size_t column = slot / kTraitCount;
    return {kParents.at(column / 2), kKinds.at(column % 2), BoxNumberOfTrait(static_cast<int>(slot % kTraitCount))};
}

TBoxChanges TickRule(TBoxId ticked)
{
    TBoxChanges changes;
    changes.Add({OppositeBox(ticked), false});
    if (const std::optional<TComboParts> parts = ComboParts(TraitOfBox(ticked))) {
        changes.Add({{ticked.Parent, ticked.Kind, BoxNumberOfTrait(parts->First)}, true});
        changes.Add({{ticked.Parent, ticked.Kind, BoxNumberOfTrait(parts->Second)}, true});
    }
    return changes;
}

int TTraitBoxes::SetChecked(TBoxId box, bool checked)
{
    calculations_ = 0;
    Change(box, checked);
    return calculations_;
}

int TTraitBoxes::Clear()
{
    calculations_ = 0;
    for (std::size_t slot = 0; slot < kBoxCount; ++slot) {
        Change(BoxAtSlot(slot), false);
    }
    return calculations_;
}

void TTraitBoxes::Change(TBoxId box, bool checked)
{
    // Like a check box: a change raises the click at once, no change nothing.
    if (state_[BoxSlot(box)] == checked) {
        return;
    }
    // Stored before the click, because Click reads it and a rule leading back to this box must
    // find it changed.
    state_[BoxSlot(box)] = checked;
    Click(box);
}

void TTraitBoxes::Click(TBoxId box)
{
    // Unticking runs no rule, so an unticked combo leaves its components as they are, but the
    // click still counts.
    if (Checked(box)) {
        for (const TBoxChange& change : TickRule(box)) {
            Change(change.Box, change.Checked);
        }
    }
    ++calculations_;
}

TSelection TTraitBoxes::Selection() const
{
    return SelectionOfBoxes([this](TBoxId box) { return Checked(box); });
}

}  // namespace clutchcast
