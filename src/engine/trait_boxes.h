#pragma once
// The 64 trait check boxes and the rules that tie them together, without a
// window: a box's click runs whenever its state changes, unticks the opposite
// box of its trait and, for a combo, ticks its two component boxes; every
// click ends in one calculation. The command-line tool selects through this
// model, and tests use it to predict what the window must do.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/cross.h"

namespace clutchcast {

enum class TParent { Female, Male };
enum class TBoxKind { Visual, Het };

struct TBoxId {
    TParent Parent = TParent::Female;
    TBoxKind Kind = TBoxKind::Visual;
    int Number = 1;  // check box number 1..16 = trait index + 1
    bool operator==(const TBoxId&) const = default;
};

// "cbFemale", "cbHetFemale", "cbMale" or "cbHetMale".
[[nodiscard]] std::string_view BoxPrefix(TParent parent, TBoxKind kind);
// The prefix followed by the number in decimal: "cbHetMale13".
[[nodiscard]] std::string BoxName(TBoxId box);
// The box a name stands for, if it is one of the 64.
[[nodiscard]] std::optional<TBoxId> ParseBoxName(std::string_view name);
// Same parent and number, the other kind.
[[nodiscard]] TBoxId OppositeBox(TBoxId box);

// A trait word as keepers type it: a TraitName ("Amel") or a visual box
// caption ("Amelanistic"), any case, surrounding spaces ignored, "het "
// before it for the het box.
[[nodiscard]] std::optional<TBoxId> ParseTraitWord(std::string_view word, TParent parent);

class TTraitBoxes {
public:
    [[nodiscard]] bool Checked(TBoxId box) const { return state_[Slot(box)]; }
    // Changes a box as a user's click would, runs the rules and returns how
    // many calculations they ran (0 when the state did not change).
    int SetChecked(TBoxId box, bool checked);
    // Unticks every box; one calculation per box that was ticked.
    int Clear();
    // The gene boxes 1..9 of both parents as the four selection sets.
    [[nodiscard]] TSelection Selection() const;

private:
    static std::size_t Slot(TBoxId box);
    void Change(TBoxId box, bool checked);
    void Click(TBoxId box);

    std::array<bool, 64> state_{};
    int calculations_ = 0;
};

}  // namespace clutchcast
