/*
 * Gives odds tables their headings and cell texts. A cell's text is picked by column from a look's
 * already reckoned numbers. A look from the catalogue is first copied into the plain look's shape,
 * so both kinds share the same formats and only the hets are worded apart.
 */
#include "engine/odds/odds_columns.h"

#include <array>
#include <cstddef>

#include "engine/words/readable_chance.h"

namespace clutchcast {

namespace {

// Rows follow the order of TOddsColumn's enumerators, because OddsColumnInfo uses the enumerator's
// value as the index.
constexpr std::array<TOddsColumnInfo, 6> kColumns = {{
    {"Looks like", "Looks like", TColumnAlignment::Left},
    {"Chance", "Chance", TColumnAlignment::Right},
    {"%", "%", TColumnAlignment::Right},
    {"Possible hets", "Possible hets", TColumnAlignment::Left},
    {"Expected in the clutch", "Expected", TColumnAlignment::Right},
    {"At least one", "At least one", TColumnAlignment::Right},
}};

}  // namespace

const TOddsColumnInfo& OddsColumnInfo(TOddsColumn column)
{
    return kColumns.at(static_cast<std::size_t>(column));
}

std::string OddsCellText(TOddsColumn column, const TPhenotypeOdds& look, std::string_view decimalSeparator)
{
    switch (column) {
    case TOddsColumn::Looks:
        return look.Looks;
    case TOddsColumn::Chance:
        return ReadableFraction(look.Chance, decimalSeparator);
    case TOddsColumn::Percent:
        return PercentText(look.Chance, decimalSeparator) + "%";
    case TOddsColumn::Hets:
        return PossibleHetsText(look.Hets, decimalSeparator);
    case TOddsColumn::Expected:
        return ExpectedText(look, decimalSeparator);
    case TOddsColumn::AtLeastOne:
        // Sureness is taken from the exact fraction, since the double can round to 1 for a look
        // that is merely very likely.
        return AtLeastOneText(look.AtLeastOne, look.Chance.IsOne(), decimalSeparator) + "%";
    }
    return {};
}

std::string OddsCellText(TOddsColumn column, const TGeneticsCatalogue& catalogue, const TCataloguePhenotype& look,
                         std::string_view decimalSeparator)
{
    // Answered first because the copy below leaves Hets empty, which would give an empty cell.
    if (column == TOddsColumn::Hets) {
        return UnseenText(catalogue, look.Baby.Unseen, decimalSeparator);
    }
    // Every other column reads only the name, the chance and the clutch's numbers.
    const TPhenotypeOdds numbers{{}, look.Baby.Name, look.Baby.Chance, {}, look.Expected, look.AtLeastOne};
    return OddsCellText(column, numbers, decimalSeparator);
}

}  // namespace clutchcast
