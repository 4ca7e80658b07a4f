#pragma once
// Small helpers shared by the engine tests: selections by trait index and the
// grid and memo as plain lines, so expectations can be written out in full.

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/cross/cross.h"
#include "engine/cross/grid_store.h"
#include "engine/cross/result_list.h"
#include "engine/cross/string_list.h"

namespace clutchcast::test {

// A tally's entries with their counts, in list order.
using Entries = std::vector<std::pair<std::string, int>>;

inline Entries EntriesOf(const TResultList& list)
{
    Entries entries;
    for (int i = 0; i < list.Count(); ++i) {
        entries.emplace_back(list.Strings(i), list.CountAt(i));
    }
    return entries;
}

enum Gene : unsigned {
    kAmel = 0,
    kAnery = 1,
    kCharcoal = 2,
    kStripe = 3,
    kMotley = 4,
    kCaramel = 5,
    kHypo = 6,
    kLavender = 7,
    kBloodred = 8,
};

inline TTraitSet Traits(std::initializer_list<unsigned> traits)
{
    TTraitSet set;
    for (const unsigned trait : traits) {
        set.Include(trait);
    }
    return set;
}

// The four sets in the order a keeper fills them in: female, then male.
inline TSelection Select(std::initializer_list<unsigned> femaleVisual, std::initializer_list<unsigned> femaleHet,
                         std::initializer_list<unsigned> maleVisual, std::initializer_list<unsigned> maleHet)
{
    return {.MaleVisual = Traits(maleVisual),
            .MaleHet = Traits(maleHet),
            .FemaleVisual = Traits(femaleVisual),
            .FemaleHet = Traits(femaleHet)};
}

// Every row of the grid, cells joined by tabs, row 0 first.
inline std::vector<std::string> GridRows(const TStringGridStore& grid)
{
    std::vector<std::string> rows;
    for (int r = 0; r < grid.RowCount(); ++r) {
        std::string line;
        for (int c = 0; c < grid.ColCount(); ++c) {
            if (c > 0) {
                line += '\t';
            }
            line += grid.Cell(c, r);
        }
        rows.push_back(std::move(line));
    }
    return rows;
}

inline std::vector<std::string> MemoLines(const TStringList& list)
{
    return {list.begin(), list.end()};
}

// The memo without its three header lines.
inline std::vector<std::string> ReportLines(const TStringList& memo)
{
    const std::vector<std::string> all = MemoLines(memo);
    return all.size() <= 3 ? std::vector<std::string>{} : std::vector<std::string>(all.begin() + 3, all.end());
}

inline TReportOptions Options(bool percent, bool combos, bool phenotype, std::string separator = ".")
{
    TReportOptions options;
    options.ResultForm = percent ? TResultForm::Percentage : TResultForm::Ratio;
    options.Combos = combos;
    options.Phenotype = phenotype;
    options.DecimalSeparator = std::move(separator);
    return options;
}

// Names data rows after their `name` field.
struct RowName {
    template <class Info>
    std::string operator()(const Info& info) const
    {
        return info.param.name;
    }
};

}  // namespace clutchcast::test
