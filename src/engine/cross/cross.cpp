#include "engine/cross/cross.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/cross/catalogue.h"
#include "engine/cross/result_list.h"
#include "engine/words/trait_words.h"

namespace clutchcast {

namespace {

std::string Names(TTraitSet set, const std::array<unsigned char, kTraitCount>& element, const TTraitTable& name)
{
    std::string text;
    for (std::size_t i = 0; i < kTraitCount; ++i) {
        if (set.Contains(element[i])) {
            text += ' ';
            text += name[i];
        }
    }
    return text;
}

std::string ParentText(TTraitSet visual, TTraitSet het)
{
    std::string text = VisualNames(visual) + " " + HetNames(het);
    return text == " " ? std::string("normal") : text;
}

// One parent's own pairs, then normal pairs for the traits that only the
// other parent shows or carries, in canonical order.
std::string ParentGenotype(TTraitSet ownVisual, TTraitSet ownHet, TTraitSet otherVisual, TTraitSet otherHet)
{
    std::string genotype;
    for (std::size_t i = 0; i < kTraitCount; ++i) {
        if (ownVisual.Contains(VisualElement[i])) {
            genotype += VisualCode[i];
        }
        if (ownHet.Contains(HetElement[i])) {
            genotype += HetCode[i];
        }
    }
    for (std::size_t i = 0; i < kTraitCount; ++i) {
        const bool ownHasNone = NotInSet(VisualElement[i], ownVisual) && NotInSet(HetElement[i], ownHet);
        if (otherVisual.Contains(VisualElement[i]) && ownHasNone) {
            genotype += NormalCode[i];
        }
        if (otherHet.Contains(HetElement[i]) && ownHasNone) {
            genotype += NormalCode[i];
        }
    }
    if (!genotype.empty()) {
        SortPairs(genotype);
    }
    return genotype;
}

// Appends the words of genotype to text as a report line holds them: " normal "
// for no trait, else each name after ", " with the first comma blanked:
// "  Amel, het. Caramel".
void AppendDescription(std::string_view genotype, std::string& text)
{
    // ", " and the name as one text per trait; a report writes 19,683 of
    // these lines, so each name sits in a block of fixed size that is copied
    // whole (a few word moves, no library call) into room made beforehand,
    // and the end moves on by the name's own length.
    struct Name {
        std::array<char, 32> letters{};
        std::size_t size = 0;
    };
    static const struct Listed {
        std::array<Name, kTraitCount> visual;
        std::array<Name, kTraitCount> het;
        std::size_t longest = 0;
        Listed()
        {
            const auto make = [this](std::string_view name) {
                const std::string listed = ", " + std::string(name);
                if (listed.size() > Name{}.letters.size()) {
                    throw std::logic_error("Trait name too long: " + listed);
                }
                Name made;
                std::copy(listed.begin(), listed.end(), made.letters.begin());
                made.size = listed.size();
                longest = std::max(longest, made.size);
                return made;
            };
            for (std::size_t t = 0; t < kTraitCount; ++t) {
                visual[t] = make(TraitName[t]);
                het[t] = make(HetName[t]);
            }
        }
    } kListed;
    const std::size_t start = text.size();
    text.resize(start + genotype.size() / 2 * kListed.longest + Name{}.letters.size());
    std::size_t end = start;
    for (std::size_t p = 0; p + 1 < genotype.size(); p += 2) {
        // The pair in canonical letter order (lower byte value first), then
        // matched against the trait's codes: "aa" visual, "Aa" het, "AA" normal.
        char first = genotype[p];
        char second = genotype[p + 1];
        if (static_cast<unsigned char>(first) > static_cast<unsigned char>(second)) {
            std::swap(first, second);
        }
        // The later letter is the mutant allele unless the pair is normal.
        const int trait = GeneOfPair(std::string_view(&second, 1));
        if (trait == kNoTrait || !IsMutantAllele(second)) {
            continue;
        }
        const auto t = static_cast<std::size_t>(trait);
        const Name* name = nullptr;
        if (first == second) {
            name = &kListed.visual[t];
        } else if (first == NormalAllele(second)) {
            name = &kListed.het[t];
        }
        if (name != nullptr) {
            std::memcpy(text.data() + end, name->letters.data(), name->letters.size());
            end += name->size;
        }
    }
    text.resize(end);
    if (end == start) {
        text += " normal ";
    } else {
        text[start] = ' ';
    }
}

// The shape of an inner cell: how many letters each of its gametes gives.
struct CellShape {
    std::size_t maleLetters;
    std::size_t femaleLetters;
    [[nodiscard]] std::size_t Shared() const { return std::min(maleLetters, femaleLetters); }
    [[nodiscard]] std::size_t Size() const { return maleLetters + Shared(); }
};

// Writes a gamete's letters to their places in a cell of the given shape: the
// male's letter i at 2i and the female's at 2i + 1 while both have a letter i,
// then the male's further letters one after another.
void PlaceLetters(std::string_view gamete, bool male, const CellShape& shape, char* cell)
{
    const std::size_t shared = shape.Shared();
    for (std::size_t i = 0; i < gamete.size(); ++i) {
        if (male) {
            cell[i < shared ? 2 * i : shared + i] = gamete[i];
        } else if (i < shared) {
            cell[2 * i + 1] = gamete[i];
        }
    }
}

// One gamete's letters at their places in a cell, zeros elsewhere. The two
// gametes of a cell never share a place, so OR-ing their layouts gives the
// cell; the layout is kept as machine words, which makes that three ORs.
class CellLayout {
public:
    static constexpr std::size_t kWords = 3;
    static constexpr std::size_t kBytes = 8 * kWords;

    void Place(std::string_view gamete, bool male, const CellShape& shape)
    {
        std::array<char, kBytes> bytes{};
        PlaceLetters(gamete, male, shape, bytes.data());
        std::memcpy(words_.data(), bytes.data(), kBytes);
    }
    // The letters of both layouts, written to text; the layouts' zeros fill
    // the rest of it.
    template <std::size_t N>
    void CombineInto(const CellLayout& other, std::span<char, N> text) const
    {
        static_assert(N <= kBytes);
        std::array<std::uint64_t, kWords> both{};
        for (std::size_t w = 0; w < kWords; ++w) {
            both[w] = words_[w] | other.words_[w];
        }
        std::memcpy(text.data(), both.data(), N);
    }

private:
    std::array<std::uint64_t, kWords> words_{};
};

struct CellAt {
    int col;
    int row;
};

// The length shared by the gametes at cellAt(1) .. cellAt(count - 1), if any.
template <class Position>
std::optional<std::size_t> CommonLength(const TStringGridStore& grid, int count, Position cellAt)
{
    const CellAt first = cellAt(1);
    const std::size_t length = grid.Cell(first.col, first.row).size();
    for (int i = 2; i < count; ++i) {
        const CellAt at = cellAt(i);
        if (grid.Cell(at.col, at.row).size() != length) {
            return std::nullopt;
        }
    }
    return length;
}

}  // namespace

std::string VisualNames(TTraitSet set)
{
    return Names(set, VisualElement, TraitName);
}

std::string HetNames(TTraitSet set)
{
    return Names(set, HetElement, HetName);
}

void WriteHeaderLines(const TSelection& selection, TStringList& memo)
{
    memo.Add("Female is : " + ParentText(selection.FemaleVisual, selection.FemaleHet));
    memo.Add("Male is   : " + ParentText(selection.MaleVisual, selection.MaleHet));
    memo.Add("Offspring is predicted :");
}

bool NeedsCross(const TSelection& selection)
{
    return !(selection.FemaleVisual.IsEmpty() && selection.FemaleHet.IsEmpty() && selection.MaleVisual.IsEmpty() &&
             selection.MaleHet.IsEmpty());
}

TParentGenotypes ParentGenotypes(const TSelection& selection)
{
    return {ParentGenotype(selection.FemaleVisual, selection.FemaleHet, selection.MaleVisual, selection.MaleHet),
            ParentGenotype(selection.MaleVisual, selection.MaleHet, selection.FemaleVisual, selection.FemaleHet)};
}

void BuildCross(const TSelection& selection, const TReportOptions& options, TCrossView& view)
{
    TStringGridStore& grid = view.Grid;
    const TParentGenotypes parents = ParentGenotypes(selection);

    grid.SetRowCount(1);
    view.FemaleCaption = "Female " + parents.Female;
    grid.SetColCount(1);
    {
        TGeneList female;
        female.SplitPairs(parents.Female);
        female.EmitGametes(true, grid);
    }
    view.MaleCaption = "Male " + parents.Male;
    {
        TGeneList male;
        male.SplitPairs(parents.Male);
        male.EmitGametes(false, grid);
    }
    grid.SetFixedRows(1);
    grid.SetFixedCols(1);
    ShowOffspring(options, view);
}

void ShowOffspring(const TReportOptions& options, TCrossView& view)
{
    FillSquare(view.Grid);

    TResultList tally;
    tally.AdoptStorage(std::move(view.SpareTallyEntries));
    tally.TallyCross(view.Grid);
    tally.GroupPairs();
    if (options.Combos) {
        tally.FoldCombos();
    }
    if (options.Phenotype) {
        tally.FoldToPhenotype();
    }
    WriteReportLines(tally, options, view.Memo);
    view.SpareTallyEntries = tally.ReleaseStorage();
}

void FillSquare(TStringGridStore& grid)
{
    const int cols = grid.ColCount();
    const int rows = grid.RowCount();
    if (cols < 2 || rows < 2) {
        return;
    }
    const std::optional<std::size_t> maleLetters = CommonLength(grid, rows, [](int r) { return CellAt{0, r}; });
    const std::optional<std::size_t> femaleLetters = CommonLength(grid, cols, [](int c) { return CellAt{c, 0}; });

    const CellShape shape{maleLetters.value_or(0), femaleLetters.value_or(0)};
    if (!maleLetters || !femaleLetters || shape.Size() > TStringGridStore::kInlineText) {
        // No cross makes them: a cross's gametes are all of one length.
        throw std::invalid_argument("Not the gametes of one cross");
    }
    // Every cell of the square has the same shape, so each gamete is laid out
    // once and a cell is the OR of its two gametes' layouts.
    std::vector<CellLayout> male(static_cast<std::size_t>(rows));
    for (int r = 1; r < rows; ++r) {
        male[static_cast<std::size_t>(r)].Place(grid.Cell(0, r), true, shape);
    }
    for (int c = 1; c < cols; ++c) {
        CellLayout female;
        female.Place(grid.Cell(c, 0), false, shape);
        grid.WriteColumn(c, 1, [&](int r, std::span<char, TStringGridStore::kInlineText> cell) {
            female.CombineInto(male[static_cast<std::size_t>(r)], cell);
            return shape.Size();
        });
    }
}

void WriteReportLines(const TResultList& tally, const TReportOptions& options, TStringList& memo)
{
    const int entries = tally.Count();
    const std::int32_t total = tally.TotalCount();
    memo.Reserve(memo.Count() + entries);
    std::string line;
    for (int i = 0; i < entries; ++i) {
        const std::int32_t count = tally.CountAt(i);
        line.clear();
        if (options.ResultForm == TResultForm::Ratio) {
            line += "1/";
            line += RatioNumber(count, total);
        } else {
            line += PercentNumber(count, total, options.DecimalSeparator);
            line += "% ";
        }
        AppendDescription(tally.Strings(i), line);
        memo.Add(line);
    }
}

std::string DescribeGenotype(std::string_view genotype)
{
    std::string text;
    AppendDescription(genotype, text);
    return std::string(Trimmed(text));
}

std::string RatioNumber(std::int32_t count, std::int32_t total)
{
    // total / count rounded to the nearest whole number, halfway to even,
    // in exact integer arithmetic.
    const std::int64_t whole = total / count;
    const std::int64_t twiceRest = 2 * static_cast<std::int64_t>(total % count);
    std::int64_t n = whole;
    if (twiceRest > count || (twiceRest == count && whole % 2 != 0)) {
        ++n;
    }
    return std::to_string(n);
}

std::string PercentNumber(std::int64_t count, std::int64_t total, std::string_view decimalSeparator)
{
    // Hundredths of a percent, rounded half away from zero on the exact value.
    const std::int64_t hundredths =
        (20000 * static_cast<std::int64_t>(count) + total) / (2 * static_cast<std::int64_t>(total));
    const std::int64_t fraction = hundredths % 100;
    std::string text = std::to_string(hundredths / 100);
    text += decimalSeparator;
    text += static_cast<char>('0' + fraction / 10);
    text += static_cast<char>('0' + fraction % 10);
    return text;
}

void CalcCross(const TSelection& selection, const TReportOptions& options, TCrossView& view)
{
    view.Memo.Clear();
    WriteHeaderLines(selection, view.Memo);
    if (NeedsCross(selection)) {
        BuildCross(selection, options, view);
    }
}

}  // namespace clutchcast
