#pragma once
// One calculation, from the two parents' selections to the report: header
// lines, parent genotypes, gametes and Punnett square, tally, folds and the
// report lines. The window and the command-line tool both call CalcCross and
// show what it leaves in a TCrossView.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/cross/genotype.h"
#include "engine/cross/grid_store.h"
#include "engine/cross/string_list.h"

namespace clutchcast {

class TResultList;

// The four selection sets; only genes 0..8 ever occur, and within one parent
// no trait is in both sets.
struct TSelection {
    TTraitSet MaleVisual;
    TTraitSet MaleHet;
    TTraitSet FemaleVisual;
    TTraitSet FemaleHet;
    bool operator==(const TSelection&) const = default;
};

// The two forms of a report line: "1/N" or a percentage.
enum class TResultForm { Ratio, Percentage };

// The three option groups as the report reads them.
struct TReportOptions {
    TResultForm ResultForm = TResultForm::Ratio;
    bool Combos = false;     // fold component pairs into combos
    bool Phenotype = false;  // collapse to what the offspring look like
    std::string DecimalSeparator = ".";
};

// What a calculation leaves behind, as the window shows it: the report memo,
// the two parent labels and the Punnett square.
struct TCrossView {
    TStringList Memo;
    std::string FemaleCaption = "Female";
    std::string MaleCaption = "Male";
    TStringGridStore Grid;
    // Not shown: the strings of the last tally. A tally lives only inside its
    // calculation, but the next one writes its twenty thousand entries over
    // these instead of allocating each again, as the memo does with its lines.
    std::vector<std::string> SpareTallyEntries;
};

// Each trait name of the set preceded by one space, in trait order.
[[nodiscard]] std::string VisualNames(TTraitSet set);
[[nodiscard]] std::string HetNames(TTraitSet set);

// "Female is : ...", "Male is   : ...", "Offspring is predicted :".
void WriteHeaderLines(const TSelection& selection, TStringList& memo);
// True unless both parents are normal.
[[nodiscard]] bool NeedsCross(const TSelection& selection);

// Both parents' canonical genotype strings, each completed with normal pairs
// for the traits that only the other parent has.
struct TParentGenotypes {
    std::string Female;
    std::string Male;
};
[[nodiscard]] TParentGenotypes ParentGenotypes(const TSelection& selection);

// Builds the labels, the gametes in row 0 and column 0, then ShowOffspring.
void BuildCross(const TSelection& selection, const TReportOptions& options, TCrossView& view);
// Fills the inner cells, tallies, groups, folds and appends the report lines.
void ShowOffspring(const TReportOptions& options, TCrossView& view);
// The first step of ShowOffspring: every inner cell (column by column) gets
// the male gamete's letter i followed by the female's letter i for each i that
// both have, then the male's further letters; a female's further letters are
// dropped. The gametes are read back from row 0 and column 0.
void FillSquare(TStringGridStore& grid);
// The last step: one report line per tally entry, appended to memo.
void WriteReportLines(const TResultList& tally, const TReportOptions& options, TStringList& memo);

// The readable words of one genotype: "normal" or "Amel, het. Caramel". A
// report line holds them padded (see WriteReportLines).
[[nodiscard]] std::string DescribeGenotype(std::string_view genotype);
// "1/N": N is total / count rounded to nearest, halfway to even.
[[nodiscard]] std::string RatioNumber(std::int32_t count, std::int32_t total);
// count * 100 / total with two decimals, rounded half away from zero.
// Also serves the odds' exact fractions, whose denominators exceed 32 bits.
[[nodiscard]] std::string PercentNumber(std::int64_t count, std::int64_t total, std::string_view decimalSeparator);

// One whole calculation: the memo is emptied, the header written and, unless
// both parents are normal, the cross built. Labels and grid keep the last
// cross when none is built.
void CalcCross(const TSelection& selection, const TReportOptions& options, TCrossView& view);

}  // namespace clutchcast
