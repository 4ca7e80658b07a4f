/*
 * Holds the trait tables and translates between a combo and its two genes in both directions. The
 * caption, name and code tables run in parallel, so one trait index picks the matching entry from
 * each. The make-up table is the only source for combos: ComboParts reads it by trait, ComboCode
 * joins two code entries through ComboParts, and ComboOf searches a reverse table derived from it.
 * A changed make-up therefore reaches all of them.
 */
#include "engine/catalogue.h"

#include <algorithm>

namespace clutchcast {

// Entry order must agree with the other tables. A left-out entry would still compile, moving later
// names down one place and leaving an empty view at the end.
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

const TTraitTable HetCode = {"Aa", "Bb", "Cc", "Dd", "Ee", "Ff", "Gg", "Hh",
                             "Ii", "Jj", "Kk", "Ll", "Mm", "Nn", "Oo", "Pp"};

const TTraitTable VisualCode = {"aa", "bb", "cc", "dd", "ee", "ff", "gg", "hh",
                                "ii", "jj", "kk", "ll", "mm", "nn", "oo", "pp"};

const TTraitTable NormalCode = {"AA", "BB", "CC", "DD", "EE", "FF", "GG", "HH",
                                "II", "JJ", "KK", "LL", "MM", "NN", "OO", "PP"};

const std::array<unsigned char, kTraitCount> VisualElement = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
const std::array<unsigned char, kTraitCount> HetElement = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

namespace {

// Combos 9..15: Butter, Opal, Amber, Snow, Blizzard, Pewter, Ghost.
constexpr std::array<TComboParts, 7> kMakeUp = {{
    {0, 5},
    {0, 7},
    {5, 6},
    {0, 1},
    {0, 2},
    {8, 2},
    {1, 6},
}};

// Also the offset between a combo's trait index and its row in kMakeUp, so the rows must stay in
// trait order without gaps.
constexpr int kFirstCombo = 9;

}  // namespace

bool IsCombo(int boxNumber)
{
    // Box numbers run one ahead of trait indexes, hence the strict comparison: box 9 is trait 8,
    // Bloodred, a single gene, while box 10 is trait 9, Butter.
    return boxNumber > kFirstCombo && boxNumber <= kTraitCount;
}

bool IsComboTrait(int trait)
{
    return trait >= kFirstCombo && trait < kTraitCount;
}

std::optional<TComboParts> ComboParts(int trait)
{
    if (!IsComboTrait(trait)) {
        return std::nullopt;
    }
    // The check above keeps the row within 0..6; trait 14, Pewter, reads row 5, which is {8, 2}.
    return kMakeUp[static_cast<std::size_t>(trait - kFirstCombo)];
}

void ComboParts(int trait, int& first, int& second)
{
    if (const std::optional<TComboParts> parts = ComboParts(trait)) {
        first = parts->First;
        second = parts->Second;
    }
}

// Joins the codes without sorting them: for trait 14 the het form is "IiCc", with gene 8 ahead of
// gene 2. A trait that is no combo gives an empty string.
std::string ComboCode(int trait, bool visual)
{
    const std::optional<TComboParts> parts = ComboParts(trait);
    if (!parts) {
        return {};
    }
    const TTraitTable& code = visual ? VisualCode : HetCode;
    std::string result(code[static_cast<std::size_t>(parts->First)]);
    result += code[static_cast<std::size_t>(parts->Second)];
    return result;
}

int ComboOf(int gene1, int gene2)
{
    // Every combo is accepted only with its lower gene first, the order in
    // which the pairs stand in a sorted genotype. A table of the nine genes
    // squared answers in one look-up; the folds ask once per pair of pairs.
    static const auto kComboOfGenes = [] {
        // Built once, on the first call, and only read afterwards.
        std::array<std::array<signed char, kGeneCount>, kGeneCount> table{};
        for (auto& row : table) {
            // Zero is a real trait index, so unused cells must be set to kNoTrait; left at zero
            // they would report trait 0 as a combo.
            row.fill(static_cast<signed char>(kNoTrait));
        }
        for (std::size_t i = 0; i < kMakeUp.size(); ++i) {
            // Make-up order need not be ascending, so the pair is sorted before it is stored. Row
            // 5, {8, 2}, puts 9 + 5 = 14 into cell [2][8]; cell [8][2] keeps -1, as does a gene
            // paired with itself.
            const auto low = static_cast<std::size_t>(std::min(kMakeUp[i].First, kMakeUp[i].Second));
            const auto high = static_cast<std::size_t>(std::max(kMakeUp[i].First, kMakeUp[i].Second));
            table[low][high] = static_cast<signed char>(kFirstCombo + static_cast<int>(i));
        }
        return table;
    }();
    // Must come before the casts, which would turn a negative gene into a huge index. Combo traits
    // and kNoTrait passed as genes also end here.
    if (gene1 < 0 || gene1 >= kGeneCount || gene2 < 0 || gene2 >= kGeneCount) {
        return kNoTrait;
    }
    return kComboOfGenes[static_cast<std::size_t>(gene1)][static_cast<std::size_t>(gene2)];
}

}  // namespace clutchcast
