#pragma once
// The 64 trait check boxes and the rules that tie them together, without a
// window: a box's click runs whenever its state changes, unticks the opposite
// box of its trait and, for a combo, ticks its two component boxes; every
// click ends in one calculation. The command-line tool selects through this
// model, the window follows the same TickRule and reads its boxes through
// the same slots, and tests use it to predict what the window must do.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/cross/catalogue.h"
#include "engine/cross/cross.h"

namespace clutchcast {

enum class TParent { Female, Male };
enum class TBoxKind { Visual, Het };

struct TBoxId {
    TParent Parent = TParent::Female;
    TBoxKind Kind = TBoxKind::Visual;
    int Number = 1;  // check box number 1..16 = trait index + 1
    bool operator==(const TBoxId&) const = default;
};

// Box numbers count from 1, trait indexes from 0.
[[nodiscard]] constexpr int TraitOfBox(TBoxId box)
{
    return box.Number - 1;
}
[[nodiscard]] constexpr int BoxNumberOfTrait(int trait)
{
    return trait + 1;
}

// Every box has a slot 0..63: female visual 1..16, female het, male visual,
// male het. The model keeps its states and the window its check boxes in
// arrays indexed by slot.
inline constexpr std::size_t kBoxCount = 64;
[[nodiscard]] std::size_t BoxSlot(TBoxId box);
// The box in a slot 0..63.
[[nodiscard]] TBoxId BoxAtSlot(std::size_t slot);

// One change that ticking a box makes to another box.
struct TBoxChange {
    TBoxId Box;
    bool Checked = false;
    bool operator==(const TBoxChange&) const = default;
};

// The changes in the order they are made; at most three.
class TBoxChanges {
public:
    void Add(TBoxChange change) { changes_.at(count_++) = change; }
    [[nodiscard]] const TBoxChange* begin() const { return changes_.data(); }
    [[nodiscard]] const TBoxChange* end() const { return changes_.data() + count_; }
    [[nodiscard]] std::size_t size() const { return count_; }

private:
    std::array<TBoxChange, 3> changes_{};
    std::size_t count_ = 0;
};

// The rule of a ticked box: untick its opposite box, then, for a combo, tick
// the boxes of its two genes in make-up order. Each change is made like a
// user's, so a box that changes runs its own click (and this rule) at once.
[[nodiscard]] TBoxChanges TickRule(TBoxId ticked);

// "cbFemale", "cbHetFemale", "cbMale" or "cbHetMale".
[[nodiscard]] std::string_view BoxPrefix(TParent parent, TBoxKind kind);
// The prefix followed by the number in decimal: "cbHetMale13".
[[nodiscard]] std::string BoxName(TBoxId box);
// Same parent and number, the other kind.
[[nodiscard]] TBoxId OppositeBox(TBoxId box);

// The selection of the ticked gene boxes 1..9 of both parents; checked(TBoxId)
// says whether a box is ticked. A combo acts only through the gene boxes it
// ticks, so its own box is never read. The window's calculation, its
// followers and the box model all read their boxes through this.
template <class TIsChecked>
[[nodiscard]] TSelection SelectionOfBoxes(const TIsChecked& checked)
{
    const auto parentSets = [&checked](TParent parent, TTraitSet& visual, TTraitSet& het) {
        for (int trait = 0; trait < kGeneCount; ++trait) {
            const auto element = static_cast<std::size_t>(trait);
            const int number = BoxNumberOfTrait(trait);
            if (checked(TBoxId{.Parent = parent, .Kind = TBoxKind::Visual, .Number = number})) {
                visual.Include(VisualElement[element]);
            }
            if (checked(TBoxId{.Parent = parent, .Kind = TBoxKind::Het, .Number = number})) {
                het.Include(HetElement[element]);
            }
        }
    };
    TTraitSet femaleVisual;
    TTraitSet femaleHet;
    TTraitSet maleVisual;
    TTraitSet maleHet;
    parentSets(TParent::Female, femaleVisual, femaleHet);
    parentSets(TParent::Male, maleVisual, maleHet);
    return {.MaleVisual = maleVisual, .MaleHet = maleHet, .FemaleVisual = femaleVisual, .FemaleHet = femaleHet};
}

class TTraitBoxes {
public:
    [[nodiscard]] bool Checked(TBoxId box) const { return state_[BoxSlot(box)]; }
    // Changes a box as a user's click would, runs the rules and returns how
    // many calculations they ran (0 when the state did not change).
    int SetChecked(TBoxId box, bool checked);
    // Unticks every box; one calculation per box that was ticked.
    int Clear();
    // The gene boxes 1..9 of both parents as the four selection sets.
    [[nodiscard]] TSelection Selection() const;

private:
    void Change(TBoxId box, bool checked);
    void Click(TBoxId box);

    std::array<bool, kBoxCount> state_{};
    int calculations_ = 0;
};

}  // namespace clutchcast
