/*
 * Models the trait check boxes as one flat array of flags and maps box names and typed words to
 * box ids. SetChecked and Clear reset the calculation counter and go through Change, which stores
 * a flag and calls Click only when the flag really flips. Click applies the rules by calling
 * Change again, so one outer call can ripple through several boxes. Selection reads the resulting
 * gene boxes into the four sets.
 */
#include "engine/trait_boxes.h"

#include <charconv>

#include "engine/catalogue.h"

namespace clutchcast {

namespace {

constexpr std::array<TParent, 2> kParents = {TParent::Female, TParent::Male};
constexpr std::array<TBoxKind, 2> kKinds = {TBoxKind::Visual, TBoxKind::Het};

// Folds only the ASCII letters, so the result does not depend on the locale; all other bytes must
// match exactly.
bool SameWord(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

std::string_view Trim(std::string_view text)
{
    const auto isSpace = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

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

// Accepts only the spelling BoxName writes: the number must use up the rest of the name and may
// not start with a zero, so "cbMale07" and "cbMale7x" give nothing. No prefix is the start of
// another, so the order of the tries does not matter.
std::optional<TBoxId> ParseBoxName(std::string_view name)
{
    for (const TParent parent : kParents) {
        for (const TBoxKind kind : kKinds) {
            const std::string_view prefix = BoxPrefix(parent, kind);
            if (!name.starts_with(prefix)) {
                continue;
            }
            const std::string_view digits = name.substr(prefix.size());
            int number = 0;
            const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
            if (error == std::errc() && end == digits.data() + digits.size() && !digits.starts_with('0') &&
                number >= 1 && number <= kTraitCount) {
                return TBoxId{parent, kind, number};
            }
        }
    }
    return std::nullopt;
}

TBoxId OppositeBox(TBoxId box)
{
    box.Kind = box.Kind == TBoxKind::Visual ? TBoxKind::Het : TBoxKind::Visual;
    return box;
}

std::optional<TBoxId> ParseTraitWord(std::string_view word, TParent parent)
{
    word = Trim(word);
    TBoxKind kind = TBoxKind::Visual;
    // The outer spaces are already gone, so a bare "het" is too short to match here and is looked
    // up as a name. The second Trim allows extra spaces after "het ".
    if (word.size() > 4 && SameWord(word.substr(0, 4), "het ")) {
        kind = TBoxKind::Het;
        word = Trim(word.substr(4));
    }
    for (std::size_t i = 0; i < kTraitCount; ++i) {
        if (SameWord(word, TraitName[i]) || SameWord(word, VisualCaption[i])) {
            return TBoxId{parent, kind, static_cast<int>(i) + 1};
        }
    }
    return std::nullopt;
}

// Lays the flags out in four blocks of kTraitCount: female visual, female het, male visual, male
// het. Male het box 13 lands in (1 * 2 + 1) * 16 + 12 = 60. The number must lie in 1..16, or the
// slot falls in another block or outside the array.
std::size_t TTraitBoxes::Slot(TBoxId box)
{
    const std::size_t parent = box.Parent == TParent::Female ? 0 : 1;
    const std::size_t kind = box.Kind == TBoxKind::Visual ? 0 : 1;
    return (parent * 2 + kind) * kTraitCount + static_cast<std::size_t>(box.Number - 1);
}

int TTraitBoxes::SetChecked(TBoxId box, bool checked)
{
    // Reset only in the outer calls, so the nested clicks add up. On an empty board, ticking a
    // combo of two plain genes returns 3: one click for each component and one for the combo.
    calculations_ = 0;
    Change(box, checked);
    return calculations_;
}

int TTraitBoxes::Clear()
{
    calculations_ = 0;
    for (const TParent parent : kParents) {
        for (const TBoxKind kind : kKinds) {
            for (int number = 1; number <= kTraitCount; ++number) {
                // An untick changes no other box, so each ticked box is counted once, whatever the
                // order of the loops.
                Change({parent, kind, number}, false);
            }
        }
    }
    return calculations_;
}

void TTraitBoxes::Change(TBoxId box, bool checked)
{
    // Like a check box: a change raises the click at once, no change nothing.
    if (state_[Slot(box)] == checked) {
        return;
    }
    // Must be stored before Click, which reads the flag back to tell a tick from an untick.
    state_[Slot(box)] = checked;
    Click(box);
}

void TTraitBoxes::Click(TBoxId box)
{
    // Only a tick has side effects. Unticking a combo leaves its component boxes ticked, and
    // unticking a box does not tick its opposite.
    if (Checked(box)) {
        Change(OppositeBox(box), false);
        if (IsCombo(box.Number)) {
            int first = kNoTrait;
            int second = kNoTrait;
            // ComboParts works with trait indexes from 0, box numbers start at 1, hence the shifts
            // by one.
            ComboParts(box.Number - 1, first, second);
            // Going through Change makes each component untick its own opposite as well, while a
            // component that is already ticked adds no calculation.
            Change({box.Parent, box.Kind, first + 1}, true);
            Change({box.Parent, box.Kind, second + 1}, true);
        }
    }
    ++calculations_;
}

TSelection TTraitBoxes::Selection() const
{
    TSelection selection;
    for (int number = 1; number <= kTraitCount; ++number) {
        // Combos are skipped because ticking one has already ticked its component boxes; the sets
        // follow those boxes as they stand now.
        if (IsCombo(number)) {
            continue;
        }
        const auto element = static_cast<unsigned>(number - 1);
        if (Checked({TParent::Female, TBoxKind::Visual, number})) {
            selection.FemaleVisual.Include(VisualElement[element]);
        }
        if (Checked({TParent::Female, TBoxKind::Het, number})) {
            selection.FemaleHet.Include(HetElement[element]);
        }
        if (Checked({TParent::Male, TBoxKind::Visual, number})) {
            selection.MaleVisual.Include(VisualElement[element]);
        }
        if (Checked({TParent::Male, TBoxKind::Het, number})) {
            selection.MaleHet.Include(HetElement[element]);
        }
    }
    return selection;
}

}  // namespace clutchcast
