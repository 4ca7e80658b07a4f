#include "engine/result_list.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <functional>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "engine/catalogue.h"
#include "engine/grid_store.h"

namespace clutchcast {

namespace {

char LowerCase(char letter)
{
    return (letter >= 'A' && letter <= 'Z') ? static_cast<char>(letter - 'A' + 'a') : letter;
}

int RequireGene(std::string_view pair)
{
    const int gene = GeneOfPair(pair);
    if (gene == kNoTrait) {
        throw std::invalid_argument("Not a trait pair: " + std::string(pair));
    }
    return gene;
}

using Pair = TPairSlot;

}  // namespace

TResultList::TResultList() : index_(0, EntryHash{this}, EntryEqual{this})
{ }

std::size_t TResultList::EntryHash::operator()(int index) const
{
    return std::hash<std::string_view>{}(list->Strings(index));
}

std::size_t TResultList::EntryHash::operator()(std::string_view text) const
{
    return std::hash<std::string_view>{}(text);
}

bool TResultList::EntryEqual::operator()(int a, int b) const
{
    return list->Strings(a) == list->Strings(b);
}

bool TResultList::EntryEqual::operator()(int a, std::string_view b) const
{
    return list->Strings(a) == b;
}

bool TResultList::EntryEqual::operator()(std::string_view a, int b) const
{
    return a == list->Strings(b);
}

void TResultList::RefreshIndex()
{
    if (indexedRevision_ == Revision()) {
        return;
    }
    // Entries changed behind the index (replaced, deleted, folded): rebuild.
    // Equal entries keep the first one, as a front-to-back search would.
    index_.clear();
    for (int i = 0; i < Count(); ++i) {
        index_.insert(i);
    }
    indexedRevision_ = Revision();
}

void TResultList::AppendNew(std::string_view genotype, std::int32_t count)
{
    const int index = Add(genotype);
    if (static_cast<std::size_t>(index) == counts_.size()) {
        counts_.push_back(count);
    } else {
        SetCountAt(index, count);
    }
}

void TResultList::AddGenotype(std::string_view genotype)
{
    RefreshIndex();
    if (const auto found = index_.find(genotype); found != index_.end()) {
        SetCountAt(*found, CountAt(*found) + 1);
        return;
    }
    AppendNew(genotype, 1);
    index_.insert(Count() - 1);
    indexedRevision_ = Revision();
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

namespace {

// Keys the cells of one square by number. Within a square every cell holds the
// same traits at the same pair positions (both parents list the same genes in
// trait order), so a cell's canonical form is fixed by how many lower-case
// letters each pair has. Read as base-3 digits those counts give a number
// below 3^pairs. The cell is read eight bytes at a time: for the letters of
// one trait, x | 0x20 is its lower-case letter, and bit 0x20 marks lower case.
class CellKeyer {
public:
    static constexpr std::size_t kMaxPairs = 12;  // a table of 3^12 entries at most

    // Takes the shape from the first cell; false when it is no pattern to key by.
    bool Learn(std::string_view first)
    {
        size_ = first.size();
        pairs_ = size_ / 2;
        if (pairs_ > kMaxPairs || size_ > 8 * kWords) {
            return false;
        }
        std::array<char, 8 * kWords> letters{};
        TTraitSet seen;
        for (std::size_t p = 0; p < pairs_; ++p) {
            // Each position must name a trait of its own: a trait standing
            // twice would make sorted forms collide that counts tell apart.
            const int gene = GeneOfPair(first.substr(2 * p, 1));
            if (gene == kNoTrait || seen.Contains(static_cast<unsigned>(gene))) {
                return false;
            }
            seen.Include(static_cast<unsigned>(gene));
            letters[2 * p] = letters[2 * p + 1] = LowerCase(first[2 * p]);
            letterOf_[p] = letters[2 * p];
            byTrait_[p] = p;
            weight_[p] = keys_;
            keys_ *= 3;
        }
        std::sort(byTrait_.begin(), byTrait_.begin() + static_cast<std::ptrdiff_t>(pairs_),
                  [&letters](std::size_t x, std::size_t y) { return letters[2 * x] < letters[2 * y]; });
        for (std::size_t w = 0; w < kWords; ++w) {
            expected_[w] = Load(letters.data() + 8 * w, 8);
            lowerMask_[w] = Load(kCaseBits.data(), std::min<std::size_t>(8, 2 * pairs_ - std::min(2 * pairs_, 8 * w)));
            // Bits 2j and 2j + 1 are the two letters of the word's pair j.
            for (std::size_t bits = 0; bits < 256; ++bits) {
                std::size_t key = 0;
                for (std::size_t j = 0; j < 4 && 4 * w + j < pairs_; ++j) {
                    key += weight_[4 * w + j] * (((bits >> (2 * j)) & 1U) + ((bits >> (2 * j + 1)) & 1U));
                }
                keyOfCaseBits_[w][bits] = key;
            }
        }
        return true;
    }

    [[nodiscard]] std::size_t KeyCount() const { return keys_; }

    // What SortPairs makes of a cell that fits: each pair lower byte first,
    // the pairs in trait order.
    [[nodiscard]] std::string_view Canonical(std::string_view cell)
    {
        return Ordered([cell](std::size_t p) { return std::pair{cell[2 * p], cell[2 * p + 1]}; });
    }
    // The same for the cell made from two gametes that fit, read from the
    // gametes: pair p of that cell holds letter p of each. The gametes stay
    // in cache, where the square's cells, met in no order, would not.
    [[nodiscard]] std::string_view Canonical(std::string_view female, std::string_view male)
    {
        return Ordered([female, male](std::size_t p) { return std::pair{male[p], female[p]}; });
    }

    // A gamete's share of the key of the cells it makes: its letter p is one
    // letter of pair p, so the cell's digit p is the sum of its gametes' case
    // bits. Nullopt when the gamete has another length or other letters.
    [[nodiscard]] std::optional<std::size_t> GameteKey(std::string_view gamete) const
    {
        if (gamete.size() != pairs_ || size_ != 2 * pairs_) {
            return std::nullopt;
        }
        std::size_t key = 0;
        for (std::size_t p = 0; p < pairs_; ++p) {
            const auto letter = static_cast<unsigned char>(gamete[p]);
            if ((letter | 0x20U) != static_cast<unsigned char>(letterOf_[p])) {
                return std::nullopt;
            }
            key += weight_[p] * ((letter >> 5U) & 1U);
        }
        return key;
    }

    // The cell's key, or nullopt when the cell does not fit the pattern.
    [[nodiscard]] std::optional<std::size_t> Key(std::string_view cell) const
    {
        if (cell.size() != size_) {
            return std::nullopt;
        }
        std::uint64_t mismatch = 0;
        std::size_t key = 0;
        const std::size_t letters = 2 * pairs_;
        for (std::size_t w = 0; w * 8 < letters; ++w) {
            const std::size_t n = std::min<std::size_t>(8, letters - 8 * w);
            const std::uint64_t word = Load(cell.data() + 8 * w, n);
            mismatch |= (word | lowerMask_[w]) ^ expected_[w];
            // The eight case bits gathered into one byte (bit i from byte i),
            // which a table turns into the word's four base-3 digits.
            const std::uint64_t lower = (word >> 5U) & 0x0101010101010101ULL;
            key += keyOfCaseBits_[w][(lower * 0x0102040810204080ULL) >> 56U];
        }
        if (mismatch != 0) {
            return std::nullopt;
        }
        return key;
    }

private:
    static constexpr std::size_t kWords = 3;

    // The pairs that pairAt(p) gives for each pair position p, each lower byte
    // first, in trait order.
    template <class PairAt>
    std::string_view Ordered(PairAt pairAt)
    {
        for (std::size_t i = 0; i < pairs_; ++i) {
            const auto [a, b] = pairAt(byTrait_[i]);
            const bool swap = static_cast<unsigned char>(a) > static_cast<unsigned char>(b);
            canonical_[2 * i] = swap ? b : a;
            canonical_[2 * i + 1] = swap ? a : b;
        }
        return {canonical_.data(), 2 * pairs_};
    }
    static constexpr std::array<char, 8> kCaseBits = {0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20};

    // Byte i at bits 8i, whatever the machine's byte order.
    static std::uint64_t Load(const char* bytes, std::size_t n)
    {
        if (n == 8 && std::endian::native == std::endian::little) {
            std::uint64_t whole = 0;
            std::memcpy(&whole, bytes, sizeof whole);
            return whole;
        }
        std::uint64_t word = 0;
        for (std::size_t i = 0; i < n; ++i) {
            word |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[i])) << (8U * i);
        }
        return word;
    }

    std::size_t size_ = 0;
    std::size_t pairs_ = 0;
    std::size_t keys_ = 1;
    std::array<std::size_t, 4 * kWords> weight_{};
    std::array<std::size_t, kMaxPairs> byTrait_{};  // pair positions in trait order
    std::array<char, kMaxPairs> letterOf_{};        // the lower-case letter of each pair
    std::array<char, 2 * kMaxPairs> canonical_{};   // Canonical's result
    std::array<std::uint64_t, kWords> expected_{};
    std::array<std::uint64_t, kWords> lowerMask_{};
    std::array<std::array<std::size_t, 256>, kWords> keyOfCaseBits_{};
};

}  // namespace

void TResultList::TallySquare(const TStringGridStore& grid)
{
    // Keyed by number (see CellKeyer), a table replaces the search for an
    // equal entry; a square that breaks the premise is counted the plain way.
    const int cols = grid.ColCount();
    const int rows = grid.RowCount();
    StartEmpty();
    if (cols < 2 || rows < 2) {
        return;
    }

    CellKeyer keyer;
    if (keyer.Learn(grid.Cell(1, 1))) {
        std::vector<int> entryOfKey(keyer.KeyCount(), -1);
        Reserve(static_cast<int>(std::min<std::size_t>(keyer.KeyCount(), 1U << 16U)));
        bool keyed = true;
        for (int c = 1; c < cols && keyed; ++c) {
            for (int r = 1; r < rows; ++r) {
                const std::string_view cell = grid.Cell(c, r);
                const std::optional<std::size_t> key = keyer.Key(cell);
                if (!key) {
                    keyed = false;
                    break;
                }
                int& entry = entryOfKey[*key];
                if (entry < 0) {
                    entry = Count();
                    AppendNew(keyer.Canonical(cell), 1);
                } else {
                    ++counts_[static_cast<std::size_t>(entry)];
                }
            }
        }
        if (keyed) {
            return;
        }
        StartEmpty();
    }

    for (int c = 1; c < cols; ++c) {
        for (int r = 1; r < rows; ++r) {
            std::string genotype(grid.Cell(c, r));
            SortPairs(genotype);
            AddGenotype(genotype);
        }
    }
}

void TResultList::TallyCross(const TStringGridStore& grid)
{
    const int cols = grid.ColCount();
    const int rows = grid.RowCount();
    CellKeyer keyer;
    if (cols < 2 || rows < 2 || !keyer.Learn(grid.Cell(1, 1))) {
        TallySquare(grid);
        return;
    }
    const auto gameteKeys = [&grid, &keyer](int count, bool female) {
        std::vector<std::size_t> keys(static_cast<std::size_t>(count));
        for (int i = 1; i < count; ++i) {
            const std::optional<std::size_t> key = keyer.GameteKey(female ? grid.Cell(i, 0) : grid.Cell(0, i));
            if (!key) {
                return std::vector<std::size_t>{};
            }
            keys[static_cast<std::size_t>(i)] = *key;
        }
        return keys;
    };
    const std::vector<std::size_t> femaleKeys = gameteKeys(cols, true);
    const std::vector<std::size_t> maleKeys = gameteKeys(rows, false);
    if (femaleKeys.empty() || maleKeys.empty()) {
        TallySquare(grid);
        return;
    }

    // Counted by key first, the first cell of each key noted as it comes up;
    // the entries are then written in that first-seen order. The counting
    // loop touches one small table per cell and reads no text.
    struct FirstCell {
        int col;
        int row;
        std::size_t key;
    };
    std::vector<std::int32_t> countOfKey(keyer.KeyCount(), 0);
    std::vector<FirstCell> firstCells;
    firstCells.reserve(std::min<std::size_t>(keyer.KeyCount(), 1U << 16U));
    for (int c = 1; c < cols; ++c) {
        const std::size_t femaleKey = femaleKeys[static_cast<std::size_t>(c)];
        for (int r = 1; r < rows; ++r) {
            const std::size_t key = femaleKey + maleKeys[static_cast<std::size_t>(r)];
            if (countOfKey[key]++ == 0) {
                firstCells.push_back({c, r, key});
            }
        }
    }
    StartEmpty();
    Reserve(static_cast<int>(firstCells.size()));
    for (const FirstCell& first : firstCells) {
        AppendNew(keyer.Canonical(grid.Cell(first.col, 0), grid.Cell(0, first.row)), countOfKey[first.key]);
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
            // Two lower-case letters make a visual pair, one a het pair.
            const std::size_t block = 2 - LowerCaseLetters(pair);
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
            const unsigned lowerCase = LowerCaseLetters(pair);
            // Written to both lists; only the list of its class keeps it.
            visual[visuals] = member;
            het[hets] = member;
            const std::size_t isVisual = lowerCase == 2 ? 1U : 0U;
            const std::size_t isHet = lowerCase == 1 ? 1U : 0U;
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
