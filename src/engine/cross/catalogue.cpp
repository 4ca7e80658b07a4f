/*
 * Holds the trait tables and answers which traits are combos and what they are made of. The tables
 * run in parallel: one trait index selects its captions, names and pair codes, so an entry can't
 * move in one table alone. The combo functions take their components from kComboMakeUp, and
 * ComboCode joins the codes found at those indexes.
 */
#include "engine/cross/catalogue.h"

namespace clutchcast {

// The order is fixed by more than these tables: kComboMakeUp refers to genes by index, and its own
// rows follow the combos from Butter on. A list that is too short would still compile and leave
// empty names at the end.
const TTraitTable VisualCaption = {"Amelanistic", "Anerytristic A", "Charcoal", "Stripe", "Motley", "Caramel",
                                   "Hypo",        "Lavender",       "Bloodred", "Butter", "Opal",   "Amber",
                                   "Snow",        "Blizzard",       "Pewter",   "Ghost"};

const TTraitTable HetCaption = {"Het Amelanistic", "Het Anerytristic A", "Het Charcoal", "Het Stripe",
                                "Het Motley",      "Het Caramel",        "Het Hypo",     "Het Lavender",
                                "Het Bloodred",    "Het Butter",         "Het Opal",     "Het Amber",
                                "Het Snow",        "Het Blizzard",       "Het Pewter",   "Het Ghost"};

const TTraitTable TraitName = {"Amel",     "Anery A", "Charcoal", "Stripe", "Motley", "Caramel",  "Hypo",   "Lavender",
                               "Bloodred", "Butter",  "Opal",     "Amber",  "Snow",   "Blizzard", "Pewter", "Ghost"};

const TTraitTable HetName = {"het. Amel",     "het. Anery A",  "het. Charcoal", "het. Stripe",
                             "het. Motley",   "het. Caramel",  "het. Hypo",     "het. Lavender",
                             "het. Bloodred", "het. Butter",   "het. Opal",     "het. Amber",
                             "het. Snow",     "het. Blizzard", "het. Pewter",   "het. Ghost"};

// The capital stands first because it has the lower byte value, which is the letter order used
// when pairs are matched.
const TTraitTable HetCode = {"Aa", "Bb", "Cc", "Dd", "Ee", "Ff", "Gg", "Hh",
                             "Ii", "Jj", "Kk", "Ll", "Mm", "Nn", "Oo", "Pp"};

const TTraitTable VisualCode = {"aa", "bb", "cc", "dd", "ee", "ff", "gg", "hh",
                                "ii", "jj", "kk", "ll", "mm", "nn", "oo", "pp"};

const TTraitTable NormalCode = {"AA", "BB", "CC", "DD", "EE", "FF", "GG", "HH",
                                "II", "JJ", "KK", "LL", "MM", "NN", "OO", "PP"};

const std::array<unsigned char, kTraitCount> VisualElement = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
const std::array<unsigned char, kTraitCount> HetElement = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

bool IsCombo(int boxNumber)
{
    // Box numbers are one above trait indexes, so the lower bound is exclusive and the upper
    // inclusive: box 9 is Bloodred, a single gene, and box 10 is Butter.
    return boxNumber > kFirstCombo && boxNumber <= kTraitCount;
}

bool IsComboTrait(int trait)
{
    return trait >= kFirstCombo && trait < kTraitCount;
}

std::optional<TComboParts> ComboParts(int trait)
{
    // This check keeps the subtraction below inside the table. Trait 14 reads row 5, which is {8,
    // 2}.
    if (!IsComboTrait(trait)) {
        return std::nullopt;
    }
    return kComboMakeUp[static_cast<std::size_t>(trait - kFirstCombo)];
}

void ComboParts(int trait, int& first, int& second)
{
    // Callers should give both variables a value beforehand, as a trait that is no combo leaves
    // them untouched.
    if (const std::optional<TComboParts> parts = ComboParts(trait)) {
        first = parts->First;
        second = parts->Second;
    }
}

std::string ComboCode(int trait, bool visual)
{
    const std::optional<TComboParts> parts = ComboParts(trait);
    if (!parts) {
        return {};
    }
    // One table serves both components, so the result is visual or het throughout: trait 9 gives
    // "aaff" or "AaFf". Pairs keep make-up order, so Pewter's "iicc" isn't in ascending gene
    // order.
    const TTraitTable& code = visual ? VisualCode : HetCode;
    std::string result(code[static_cast<std::size_t>(parts->First)]);
    result += code[static_cast<std::size_t>(parts->Second)];
    return result;
}

}  // namespace clutchcast
