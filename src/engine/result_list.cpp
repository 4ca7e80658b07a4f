#include "engine/result_list.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <functional>
#include <optional>
#include <stdexcept>
#include <unordered_map>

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

// True for the genes that combos are made of (0, 1, 2, 5, 6, 7, 8).
bool IsComboGene(int gene)
{
    return (gene >= 0 && gene <= 2) || (gene >= 5 && gene <= 8);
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
        std::string& genotype = canonical_;
        genotype.resize(2 * pairs_);
        for (std::size_t i = 0; i < pairs_; ++i) {
            const std::size_t p = byTrait_[i];
            const char a = cell[2 * p];
            const char b = cell[2 * p + 1];
            const bool swap = static_cast<unsigned char>(a) > static_cast<unsigned char>(b);
            genotype[2 * i] = swap ? b : a;
            genotype[2 * i + 1] = swap ? a : b;
        }
        return genotype;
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
    std::string canonical_;                         // Canonical's result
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

    StartEmpty();
    std::vector<int> entryOfKey(keyer.KeyCount(), -1);
    Reserve(static_cast<int>(std::min<std::size_t>(keyer.KeyCount(), 1U << 16U)));
    for (int c = 1; c < cols; ++c) {
        const std::size_t femaleKey = femaleKeys[static_cast<std::size_t>(c)];
        for (int r = 1; r < rows; ++r) {
            int& entry = entryOfKey[femaleKey + maleKeys[static_cast<std::size_t>(r)]];
            if (entry < 0) {
                entry = Count();
                AppendNew(keyer.Canonical(grid.Cell(c, r)), 1);
            } else {
                ++counts_[static_cast<std::size_t>(entry)];
            }
        }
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
    std::array<Pair, 3 * kTraitCount> slots{};
    for (std::string& entry : MutableItems()) {
        std::uint64_t filled = 0;
        for (std::size_t p = 0; p + 1 < entry.size(); p += 2) {
            const std::string_view pair(entry.data() + p, 2);
            const auto gene = static_cast<std::size_t>(RequireGene(pair));
            // Two lower-case letters make a visual pair, one a het pair.
            const std::size_t lowerCase = (static_cast<unsigned char>(pair[0]) > 96 ? 1U : 0U) +
                                          (static_cast<unsigned char>(pair[1]) > 96 ? 1U : 0U);
            const std::size_t block = 2 - lowerCase;
            const std::size_t slot = block * kTraitCount + gene;
            slots[slot] = {pair[0], pair[1]};
            filled |= std::uint64_t{1} << slot;
        }
        // Never longer than before, so the entry's own buffer takes the result.
        std::array<char, 2 * 3 * kTraitCount> grouped{};
        entry.assign(grouped.data(), ReadFilledSlots(filled, slots, grouped.data()));
    }
}

void TResultList::FoldCombos()
{
    // Each pair's gene and class are read once per entry into a table beside
    // it, and the combos of every two traits come from one table built from
    // ComboOf. A fold writes the combo's letters over the first component and
    // marks the second as gone; the entry is closed up only when one did.
    enum Class : unsigned char { kGone, kVisual, kHet, kNormal };
    struct PairInfo {
        int gene;
        Class pairClass;
    };
    static const auto kComboOf = [] {
        std::array<std::array<int, kTraitCount>, kTraitCount> table{};
        for (int a = 0; a < kTraitCount; ++a) {
            for (int b = 0; b < kTraitCount; ++b) {
                table[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)] = ComboOf(a, b);
            }
        }
        return table;
    }();
    std::vector<PairInfo> pairs;
    // The positions of the visual and of the het pairs, in entry order: a
    // pass only looks at the pairs of its own class.
    std::vector<std::size_t> visual;
    std::vector<std::size_t> het;
    for (std::string& entry : MutableItems()) {
        const std::size_t m = entry.size() / 2;
        pairs.resize(m);
        visual.clear();
        het.clear();
        for (std::size_t i = 0; i < m; ++i) {
            const std::string_view pair(entry.data() + 2 * i, 2);
            const Class pairClass = clutchcast::IsVisualPair(pair) ? kVisual
                                    : clutchcast::IsHetPair(pair)  ? kHet
                                                                   : kNormal;
            pairs[i] = {GeneOfPair(pair), pairClass};
            if (pairClass == kVisual) {
                visual.push_back(i);
            } else if (pairClass == kHet) {
                het.push_back(i);
            }
        }
        bool folded = false;
        const auto pass = [&](const std::vector<std::size_t>& positions, const TTraitTable& code) {
            for (std::size_t at = 0; at + 1 < positions.size(); ++at) {
                PairInfo& first = pairs[positions[at]];
                if (first.pairClass == kGone || !IsComboGene(first.gene)) {
                    continue;
                }
                const auto& combos = kComboOf[static_cast<std::size_t>(first.gene)];
                for (std::size_t later = at + 1; later < positions.size(); ++later) {
                    PairInfo& second = pairs[positions[later]];
                    if (second.pairClass == kGone || second.gene == kNoTrait) {
                        continue;
                    }
                    const int combo = combos[static_cast<std::size_t>(second.gene)];
                    if (combo > kNoTrait) {
                        const std::string_view comboPair = code[static_cast<std::size_t>(combo)];
                        entry[2 * positions[at]] = comboPair[0];
                        entry[2 * positions[at] + 1] = comboPair[1];
                        first.gene = combo;
                        second.pairClass = kGone;
                        folded = true;
                        break;
                    }
                }
            }
        };
        pass(visual, VisualCode);
        pass(het, HetCode);
        if (folded || entry.size() != 2 * m) {
            std::size_t size = 0;
            for (std::size_t i = 0; i < m; ++i) {
                if (pairs[i].pairClass != kGone) {
                    entry[size++] = entry[2 * i];
                    entry[size++] = entry[2 * i + 1];
                }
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

    // Reduce every entry to its visual pairs, in place.
    for (std::string& entry : items) {
        std::size_t kept = 0;
        for (std::size_t p = 0; p + 1 < entry.size(); p += 2) {
            if (IsVisualPair(std::string_view(entry).substr(p, 2))) {
                entry[kept++] = entry[p];
                entry[kept++] = entry[p + 1];
            }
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

    // Remove the merged entries with their counts in one stable pass.
    std::size_t kept = 0;
    for (std::size_t k = 0; k < n; ++k) {
        if (!merged[k]) {
            if (kept != k) {
                items[kept] = std::move(items[k]);
                counts_[kept] = counts_[k];
            }
            ++kept;
        }
    }
    Truncate(static_cast<int>(kept));
}

int TResultList::ComboOf(int gene1, int gene2)
{
    return clutchcast::ComboOf(gene1, gene2);
}

bool TResultList::PairCombo(std::string_view pair1, std::string_view pair2, int& combo)
{
    combo = ComboOf(GeneOfPair(pair1), GeneOfPair(pair2));
    return combo > kNoTrait;
}

bool TResultList::IsComboPart(std::string_view pair)
{
    return !pair.empty() && IsComboGene(GeneOfPair(pair));
}

}  // namespace clutchcast
