/*
 * Computes one cross from the two parents' trait selections and writes it as text lines. CalcCross
 * writes the header and, if some trait is selected, has BuildCross make both genotypes, put their
 * gametes on the edges of the grid in the view and call ShowOffspring. That fills the inner cells
 * from the edges, tallies them, applies the optional folds and appends a line per tally entry to
 * the memo. The grid is the shared state between these steps, so gametes must be in place before
 * cells are filled, and cells before they are tallied.
 */
#include "engine/cross.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/catalogue.h"
#include "engine/result_list.h"

namespace clutchcast {

namespace {

// Puts a space before each name, not between names, so an empty set gives empty text; ParentText
// relies on that.
std::string Names(TTraitSet set, const std::array<unsigned char, kTraitCount>& element,
                  const TTraitTable& name)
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
    // With both sets empty just the joining space is left, which is how a normal parent is
    // recognised. A visual Amel parent without hets gives " Amel ", trailing space included.
    std::string text = VisualNames(visual) + " " + HetNames(het);
    return text == " " ? std::string("normal") : text;
}

// Turns a visual or het code into the normal pair of the same trait: "ff" and "Ff" both become
// "FF". Characters outside a to z pass through unchanged.
std::string UpperCase(std::string_view code)
{
    std::string upper(code);
    for (char& letter : upper) {
        if (letter >= 'a' && letter <= 'z') {
            letter = static_cast<char>(letter - 'a' + 'A');
        }
    }
    return upper;
}

// One parent's own pairs, then normal pairs for the traits that only the
// other parent shows or carries, in canonical order.
std::string ParentGenotype(TTraitSet ownVisual, TTraitSet ownHet, TTraitSet otherVisual,
                           TTraitSet otherHet)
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
        // A trait this parent already has must not get a second, normal pair. Filling in the rest
        // gives both parents pairs for the same traits, so their gametes match letter by letter: a
        // visual Amel female and a het Caramel male become "aaFF" and "AAFf".
        const bool ownHasNone = NotInSet(VisualElement[i], ownVisual) && NotInSet(HetElement[i], ownHet);
        if (otherVisual.Contains(VisualElement[i]) && ownHasNone) {
            genotype += UpperCase(VisualCode[i]);
        }
        if (otherHet.Contains(HetElement[i]) && ownHasNone) {
            genotype += UpperCase(HetCode[i]);
        }
    }
    if (!genotype.empty()) {
        SortPairs(genotype);
    }
    return genotype;
}

// Appends the description of genotype to text (see DescribeGenotype).
void AppendDescription(std::string_view genotype, std::string& text)
{
    // The text may already hold the ratio or percentage, so the description's beginning is
    // remembered for the fixes at the end.
    const std::size_t start = text.size();
    bool named = false;
    for (std::size_t p = 0; p + 1 < genotype.size(); p += 2) {
        // The pair in canonical letter order (lower byte value first), then
        // matched against the trait's codes: "aa" visual, "Aa" het, "AA" normal.
        auto first = static_cast<unsigned char>(genotype[p]);
        auto second = static_cast<unsigned char>(genotype[p + 1]);
        // Capitals have lower byte values than small letters, so "aA" becomes "Aa" and the mutant
        // letter, if there is one, ends up in second.
        if (first > second) {
            std::swap(first, second);
        }
        // A normal pair still has a capital in second, which makes the index negative, so it is
        // skipped. For "Ff" the index is 5 and first equals 'A' + 5, giving "het. Caramel".
        const int trait = second - 'a';
        if (trait < 0 || trait >= kTraitCount) {
            continue;
        }
        const auto t = static_cast<std::size_t>(trait);
        if (first == second) {
            text += ", ";
            text += TraitName[t];
            named = true;
        } else if (first == 'A' + trait) {
            text += ", ";
            text += HetName[t];
            named = true;
        }
    }
    if (!named) {
        text.insert(start, " normal ");
    }
    // Names are added with a leading ", ", so the first comma is blanked: ", Amel, het. Caramel"
    // becomes "  Amel, het. Caramel". The " normal " text starts with a space and is left alone.
    if (text.size() > start && text[start] == ',') {
        text[start] = ' ';
    }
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
    return !(selection.FemaleVisual.IsEmpty() && selection.FemaleHet.IsEmpty() &&
             selection.MaleVisual.IsEmpty() && selection.MaleHet.IsEmpty());
}

TParentGenotypes ParentGenotypes(const TSelection& selection)
{
    // The same routine serves both parents with the argument pairs swapped, so each is completed
    // from the other's traits.
    return {ParentGenotype(selection.FemaleVisual, selection.FemaleHet, selection.MaleVisual,
                           selection.MaleHet),
            ParentGenotype(selection.MaleVisual, selection.MaleHet, selection.FemaleVisual,
                           selection.FemaleHet)};
}

void BuildCross(const TSelection& selection, const TReportOptions& options, TCrossView& view)
{
    TStringGridStore& grid = view.Grid;
    const TParentGenotypes parents = ParentGenotypes(selection);

    // Both dimensions go back to the header line before gametes are emitted, so that rows and
    // columns of an earlier, larger cross don't count in the loops of ShowOffspring.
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
    // Row 0 and column 0 hold gametes rather than offspring, hence the fixed header row and
    // column.
    grid.SetFixedRows(1);
    grid.SetFixedCols(1);
    ShowOffspring(options, view);
}

void ShowOffspring(const TReportOptions& options, TCrossView& view)
{
    TStringGridStore& grid = view.Grid;

    // Every inner cell: the male gamete's letter i, then the female's.
    std::vector<std::string> male(static_cast<std::size_t>(grid.RowCount()));
    // Male gametes are copied out once, as each is needed again in every column. Slot 0 stays
    // empty so that indexes equal grid rows.
    for (int r = 1; r < grid.RowCount(); ++r) {
        male[static_cast<std::size_t>(r)] = grid.Cell(0, r);
    }
    std::string cell;
    for (int c = 1; c < grid.ColCount(); ++c) {
        const std::string female(grid.Cell(c, 0));
        for (int r = 1; r < grid.RowCount(); ++r) {
            const std::string& gamete = male[static_cast<std::size_t>(r)];
            // Both gametes have one letter per pair of the same traits; the
            // male's length counts, as a shorter female gamete adds nothing.
            const std::size_t letters = gamete.size();
            const std::size_t shared = std::min(letters, female.size());
            // Sized for the interleaved part plus any male letters left over. Male "aF" with
            // female "Af" gives "aAFf"; a male of three letters and a female of two give five.
            cell.resize(letters + shared);
            char* out = cell.data();
            for (std::size_t i = 0; i < shared; ++i) {
                out[2 * i] = gamete[i];
                out[2 * i + 1] = female[i];
            }
            // From here the male letters stand one after another: with shared = 2, letter 2 goes
            // to position 4, right after the last interleaved pair.
            for (std::size_t i = shared; i < letters; ++i) {
                out[shared + i] = gamete[i];
            }
            grid.SetCell(c, r, cell);
        }
    }

    TResultList tally;
    tally.TallySquare(grid);
    tally.GroupPairs();
    // The combo fold comes first, so with both options on, the phenotype fold works on what it
    // left.
    if (options.Combos) {
        tally.FoldCombos();
    }
    if (options.Phenotype) {
        tally.FoldToPhenotype();
    }

    const int entries = tally.Count();
    // Read after the folds, like the counts below, so that share and total come from the same
    // state of the tally.
    const std::int32_t total = tally.TotalCount();
    TStringList& memo = view.Memo;
    memo.Reserve(memo.Count() + entries);
    std::string line;
    for (int i = 0; i < entries; ++i) {
        const std::int32_t count = tally.CountAt(i);
        line.clear();
        // The ratio form adds no space of its own because the description begins with one: "1/4
        // Amel" against "25.00%   Amel".
        if (options.ResultForm == 0) {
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
    // The result keeps the padding of a report line: "aaFf" gives "  Amel, het. Caramel" with two
    // leading spaces.
    std::string text;
    AppendDescription(genotype, text);
    return text;
}

// Count must not be zero, since it is the divisor.
std::string RatioNumber(std::int32_t count, std::int32_t total)
{
    // total / count rounded to the nearest whole number, halfway to even,
    // in exact integer arithmetic.
    const std::int64_t whole = total / count;
    const std::int64_t twiceRest = 2 * static_cast<std::int64_t>(total % count);
    std::int64_t n = whole;
    // Comparing twice the remainder with count avoids fractions. 16 / 3 leaves 1, and 2 < 3 keeps
    // 5; 5 / 2 is a tie on an even 2 and stays 2, while 7 / 2 is a tie on an odd 3 and becomes 4.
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
    // Both digits are written separately to keep a leading zero, so a fraction of 5 prints as
    // "05".
    text += static_cast<char>('0' + fraction / 10);
    text += static_cast<char>('0' + fraction % 10);
    return text;
}

void CalcCross(const TSelection& selection, const TReportOptions& options, TCrossView& view)
{
    // Later steps append to the memo, so it has to be emptied first. Without a cross it ends up
    // with just the header lines.
    view.Memo.Clear();
    WriteHeaderLines(selection, view.Memo);
    if (NeedsCross(selection)) {
        BuildCross(selection, options, view);
    }
}

}  // namespace clutchcast
