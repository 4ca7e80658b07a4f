#include "engine/cross/result_list.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "engine/cross/catalogue.h"
#include "engine/cross/grid_store.h"

namespace clutchcast {

namespace {

int RequireGene(std::string_view pair)
{
    const int gene = GeneOfPair(pair);
    if (gene == kNoTrait) {
        throw std::invalid_argument("Not a trait pair: " + std::string(pair));
    }
    return gene;
}

using Pair = TPairSlot;

// The keys of one cross's gametes and the canonical text of the cell two of
// them make (see TallyCross).
class CrossKeys {
public:
    static constexpr std::size_t kMaxPairs = 12;  // a table of 3^12 entries at most

    // Takes the traits from one gamete; each must stand once, or sorted forms
    // that the digits tell apart would be equal.
    explicit CrossKeys(std::string_view gamete)
    {
        pairs_ = gamete.size();
        if (pairs_ > kMaxPairs) {
            throw std::invalid_argument("Too many pairs to tally: " + std::string(gamete));
        }
        TTraitSet seen;
        for (std::size_t p = 0; p < pairs_; ++p) {
            const int gene = GeneOfPair(gamete.substr(p, 1));
            if (gene == kNoTrait || seen.Contains(static_cast<unsigned>(gene))) {
                throw std::invalid_argument("Not a gamete of one cross: " + std::string(gamete));
            }
            seen.Include(static_cast<unsigned>(gene));
            mutantOf_[p] = MutantAllele(gamete[p]);
            byTrait_[p] = p;
            weight_[p] = keys_;
            keys_ *= 3;
        }
        std::sort(byTrait_.begin(), byTrait_.begin() + static_cast<std::ptrdiff_t>(pairs_),
                  [this](std::size_t x, std::size_t y) { return mutantOf_[x] < mutantOf_[y]; });
    }

    [[nodiscard]] std::size_t KeyCount() const { return keys_; }

    // Refuses a gamete of another length or with other traits.
    [[nodiscard]] std::size_t GameteKey(std::string_view gamete) const
    {
        if (gamete.size() != pairs_) {
            throw std::invalid_argument("Not a gamete of one cross: " + std::string(gamete));
        }
        std::size_t key = 0;
        for (std::size_t p = 0; p < pairs_; ++p) {
            if (MutantAllele(gamete[p]) != mutantOf_[p]) {
                throw std::invalid_argument("Not a gamete of one cross: " + std::string(gamete));
            }
            key += IsMutantAllele(gamete[p]) ? weight_[p] : 0;
        }
        return key;
    }

    // What SortPairs makes of the cell of two gametes: pair p of that cell
    // holds letter p of each.
    [[nodiscard]] std::string_view Canonical(std::string_view female, std::string_view male)
    {
        for (std::size_t i = 0; i < pairs_; ++i) {
            const std::size_t p = byTrait_[i];
            const char a = male[p];
            const char b = female[p];
            const bool swap = static_cast<unsigned char>(a) > static_cast<unsigned char>(b);
            canonical_[2 * i] = swap ? b : a;
            canonical_[2 * i + 1] = swap ? a : b;
        }
        return {canonical_.data(), 2 * pairs_};
    }

private:
    std::size_t pairs_ = 0;
    std::size_t keys_ = 1;
    std::array<std::size_t, kMaxPairs> weight_{};
    std::array<std::size_t, kMaxPairs> byTrait_{};  // pair positions in trait order
    std::array<char, kMaxPairs> mutantOf_{};        // the mutant allele of each pair
    std::array<char, 2 * kMaxPairs> canonical_{};   // Canonical's result
};

}  // namespace

void TResultList::AppendNew(std::string_view genotype, std::int32_t count)
{
    const int index = Add(genotype);
    SetCountAt(index, count);
}

void TResultList::AddGenotype(std::string_view genotype)
{
    for (int i = 0; i < Count(); ++i) {
        if (Strings(i) == genotype) {
            SetCountAt(i, CountAt(i) + 1);
            return;
        }
    }
    AppendNew(genotype, 1);
}

void TResultList::SetCountAt(int index, int value)
{
    if (index < 0) {
        throw std::out_of_range("Count index out of range");
    }
    const auto at = static_cast<std::size_t>(index);
    if (at >= counts_.size()) {
        counts_.resize(at + 1, 0);
    }
    counts_[at] = value;
}

void TResultList::RemoveCountAt(int index)
{
    const int n = Count();
    for (int j = std::max(index, 0); j <= n - 2; ++j) {
        counts_.at(static_cast<std::size_t>(j)) = counts_.at(static_cast<std::size_t>(j) + 1);
    }
}

std::int32_t TResultList::TotalCount() const
{
    std::int32_t total = 0;
    for (int i = 0; i < Count(); ++i) {
        total += CountAt(i);
    }
    return total;
}

void TResultList::TallyCross(const TStringGridStore& grid)
{
    StartEmpty();
    const int cols = grid.ColCount();
    const int rows = grid.RowCount();
    if (cols < 2 || rows < 2) {
        return;
    }
    CrossKeys keys(grid.Cell(1, 0));
    const auto gameteKeys = [&keys](int count, auto gameteAt) {
        std::vector<std::size_t> result(static_cast<std::size_t>(count));
        for (int i = 1; i < count; ++i) {
            result[static_cast<std::size_t>(i)] = keys.GameteKey(gameteAt(i));
        }
        return result;
    };
    const std::vector<std::size_t> femaleKeys = gameteKeys(cols, [&grid](int c) { return grid.Cell(c, 0); });
    const std::vector<std::size_t> maleKeys = gameteKeys(rows, [&grid](int r) { return grid.Cell(0, r); });

    // Counted by key first, the first cell of each key noted as it comes up;
    // the entries are then written in that first-seen order.
    struct FirstCell {
        int col;
        int row;
        std::size_t key;
    };
    std::vector<std::int32_t> countOfKey(keys.KeyCount(), 0);
    std::vector<FirstCell> firstCells;
    firstCells.reserve(std::min<std::size_t>(keys.KeyCount(), 1U << 16U));
    for (int c = 1; c < cols; ++c) {
        const std::size_t femaleKey = femaleKeys[static_cast<std::size_t>(c)];
        for (int r = 1; r < rows; ++r) {
            const std::size_t key = femaleKey + maleKeys[static_cast<std::size_t>(r)];
            if (countOfKey[key]++ == 0) {
                firstCells.push_back({c, r, key});
            }
        }
    }
    Reserve(static_cast<int>(firstCells.size()));
    for (const FirstCell& first : firstCells) {
        AppendNew(keys.Canonical(grid.Cell(first.col, 0), grid.Cell(0, first.row)), countOfKey[first.key]);
    }
}

void TResultList::StartEmpty()
{
    Clear();
    counts_.clear();
}

void TResultList::GroupPairs()
{
    // 48 slots: visual pairs by trait, then het pairs, then normal pairs. A
    // bit per filled slot lets the read-out skip the empty ones unbranched.
    // The entry's letters are read through a local pointer: stores into the
    // slots could otherwise alias the string and force a reload per pair.
    std::array<Pair, 3 * kTraitCount> slots{};
    std::array<char, 2 * 3 * kTraitCount> grouped{};
    for (std::string& entry : MutableItems()) {
        const char* letters = entry.data();
        const std::size_t pairs = entry.size() / 2;
        std::uint64_t filled = 0;
        for (std::size_t p = 0; p < pairs; ++p) {
            const std::string_view pair(letters + 2 * p, 2);
            const auto gene = static_cast<std::size_t>(RequireGene(pair));
            // Two mutant alleles make a visual pair, one a het pair.
            const std::size_t block = 2 - MutantAlleles(pair);
            const std::size_t slot = block * kTraitCount + gene;
            slots[slot] = {pair[0], pair[1]};
            filled |= std::uint64_t{1} << slot;
        }
        // Never longer than before, so the entry's own buffer takes the result.
        entry.assign(grouped.data(), ReadFilledSlots(filled, slots, grouped.data()));
    }
}

void TResultList::FoldCombos()
{
    // Each entry's visual and het pairs are listed once, with their genes, in
    // entry order; a pass looks only at the pairs of its own class, and only
    // when they hold both genes of some combo. A fold writes the combo's
    // letters over the first component and marks the second as gone; the
    // entry is closed up only when one did. Listing and closing up are written
    // without branches on a pair's class, which is as good as random from one
    // pair to the next, and the letters are reached through a local pointer,
    // which the compiler need not reload after every store.
    struct Member {
        std::size_t position;  // pair index in the entry
        int gene;              // kNoTrait once folded away
    };
    // Bit g of a gene set stands for gene g; only the nine genes make combos.
    static const auto kHoldsCombo = [] {
        std::array<bool, std::size_t{1} << kGeneCount> table{};
        for (std::size_t set = 0; set < table.size(); ++set) {
            for (std::size_t a = 0; a < kGeneCount; ++a) {
                for (std::size_t b = 0; b < kGeneCount; ++b) {
                    table[set] = table[set] || (((set >> a) & (set >> b) & 1U) != 0 &&
                                                ComboOf(static_cast<int>(a), static_cast<int>(b)) > kNoTrait);
                }
            }
        }
        return table;
    }();
    constexpr std::size_t kGeneBits = (std::size_t{1} << kGeneCount) - 1;

    std::vector<Member> visual;
    std::vector<Member> het;
    std::vector<unsigned char> gone;
    // Returns whether any pair folded; gone marks the second components.
    const auto pass = [&gone](char* letters, std::span<Member> members, const TTraitTable& code) {
        bool folded = false;
        for (std::size_t at = 0; at + 1 < members.size(); ++at) {
            Member& first = members[at];
            if (!IsComboGene(first.gene)) {
                continue;
            }
            for (std::size_t later = at + 1; later < members.size(); ++later) {
                Member& second = members[later];
                if (second.gene == kNoTrait) {
                    continue;
                }
                const int combo = ComboOf(first.gene, second.gene);
                if (combo > kNoTrait) {
                    const std::string_view comboPair = code[static_cast<std::size_t>(combo)];
                    letters[2 * first.position] = comboPair[0];
                    letters[2 * first.position + 1] = comboPair[1];
                    first.gene = combo;
                    second.gene = kNoTrait;
                    gone[second.position] = 1;
                    folded = true;
                    break;
                }
            }
        }
        return folded;
    };
    for (std::string& entry : MutableItems()) {
        char* letters = entry.data();
        const std::size_t m = entry.size() / 2;
        visual.resize(m + 1);
        het.resize(m + 1);
        std::size_t visuals = 0;
        std::size_t hets = 0;
        std::size_t visualGenes = 0;
        std::size_t hetGenes = 0;
        for (std::size_t i = 0; i < m; ++i) {
            const std::string_view pair(letters + 2 * i, 2);
            const Member member{i, GeneOfPair(pair)};
            const unsigned mutants = MutantAlleles(pair);
            // Written to both lists; only the list of its class keeps it.
            visual[visuals] = member;
            het[hets] = member;
            const std::size_t isVisual = mutants == 2 ? 1U : 0U;
            const std::size_t isHet = mutants == 1 ? 1U : 0U;
            visuals += isVisual;
            hets += isHet;
            // A pair of no trait (gene -1) lands on bit 15, outside the nine.
            const auto bit = static_cast<std::size_t>(member.gene) & 15U;
            visualGenes |= isVisual << bit;
            hetGenes |= isHet << bit;
        }
        const bool foldVisual = kHoldsCombo[visualGenes & kGeneBits];
        const bool foldHet = kHoldsCombo[hetGenes & kGeneBits];
        if (!foldVisual && !foldHet && entry.size() == 2 * m) {
            continue;
        }
        gone.assign(m, 0);
        const bool foldedVisual = foldVisual && pass(letters, std::span(visual).first(visuals), VisualCode);
        const bool foldedHet = foldHet && pass(letters, std::span(het).first(hets), HetCode);
        if (foldedVisual || foldedHet || entry.size() != 2 * m) {
            std::size_t size = 0;
            for (std::size_t i = 0; i < m; ++i) {
                letters[size] = letters[2 * i];
                letters[size + 1] = letters[2 * i + 1];
                size += gone[i] != 0 ? 0 : 2;
            }
            entry.resize(size);
        }
    }
}

void TResultList::FoldToPhenotype()
{
    const std::span<std::string> items = MutableItems();
    if (counts_.size() < items.size()) {
        counts_.resize(items.size(), 0);
    }

    // Reduce every entry to its visual pairs, in place. Every pair is copied
    // down and only a visual one is kept: no branch on the pair's class.
    for (std::string& entry : items) {
        char* letters = entry.data();
        const std::size_t pairs = entry.size() / 2;
        std::size_t kept = 0;
        for (std::size_t p = 0; p < pairs; ++p) {
            const std::string_view pair(letters + 2 * p, 2);
            const bool visual = IsVisualPair(pair);
            letters[kept] = pair[0];
            letters[kept + 1] = pair[1];
            kept += visual ? 2 : 0;
        }
        entry.resize(kept);
        if (entry.empty()) {
            entry = "AA";
        }
    }

    // Merge equal entries into the first of them. A map from text to its first
    // entry gives the same sums and the same survivors as comparing each entry
    // with every later one, without the quadratic cost.
    const std::size_t n = items.size();
    std::vector<bool> merged(n, false);
    {
        std::unordered_map<std::string_view, std::size_t> firstOf;
        firstOf.reserve(n);
        for (std::size_t k = 0; k < n; ++k) {
            const auto at = firstOf.find(items[k]);
            if (at == firstOf.end()) {
                firstOf.emplace(items[k], k);
            } else {
                counts_[at->second] += counts_[k];
                counts_[k] = 0;
                merged[k] = true;
            }
        }
    }

    // Remove the merged entries with their counts in one stable pass. Swapped,
    // not moved: the merged strings keep their buffers for the next tally.
    std::size_t kept = 0;
    for (std::size_t k = 0; k < n; ++k) {
        if (!merged[k]) {
            if (kept != k) {
                std::swap(items[kept], items[k]);
                counts_[kept] = counts_[k];
            }
            ++kept;
        }
    }
    Truncate(static_cast<int>(kept));
}

}  // namespace clutchcast
