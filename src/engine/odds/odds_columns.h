#pragma once
// The columns of the odds of a pairing, one set for every table that shows
// them: each column's heading, alignment and the text of its cells. The
// window's table and the companion's table each list which of them they show
// in which order.

#include <string>
#include <string_view>

#include "engine/genetics/catalogue_odds.h"
#include "engine/odds/odds.h"

namespace clutchcast {

enum class TOddsColumn { Looks, Chance, Percent, Hets, Expected, AtLeastOne };

enum class TColumnAlignment { Left, Right };

struct TOddsColumnInfo {
    std::string_view Heading;  // "Expected in the clutch"
    // The same in a terminal, where every character of width counts:
    // "Expected".
    std::string_view CompactHeading;
    TColumnAlignment Alignment;
};

[[nodiscard]] const TOddsColumnInfo& OddsColumnInfo(TOddsColumn column);

// A look's cell in the column: "75.00%", "3/4", "66.67% het Amel", "11.25".
[[nodiscard]] std::string OddsCellText(TOddsColumn column, const TPhenotypeOdds& look,
                                       std::string_view decimalSeparator);

// The same for a look of two animals reckoned through the catalogue: its
// name by the catalogue's rule, and its hets and homozygotes by allele.
[[nodiscard]] std::string OddsCellText(TOddsColumn column, const TGeneticsCatalogue& catalogue,
                                       const TCataloguePhenotype& look, std::string_view decimalSeparator);

}  // namespace clutchcast
