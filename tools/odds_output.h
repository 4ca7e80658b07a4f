#pragma once
// The companion's two forms of the offspring odds: a table for people and a
// JSON document for programs.

#include <string>
#include <string_view>

#include "engine/genetics/catalogue_odds.h"
#include "engine/odds/odds.h"

namespace clutchcast::cli {

// One line per look, columns aligned: percentage, exact chance, and with a
// clutch the expected number and the chance of at least one, then the look
// and its possible hets. Numbers use decimalSeparator.
[[nodiscard]] std::string OddsTable(const TOddsResult& odds, bool withClutch, std::string_view decimalSeparator);

// {"clutch": 15, "phenotypes": [{"looks": "normal", "probability": "3/4",
// "hets": [{"trait": "Amel", "probability": "2/3"}], "expected": 11.25,
// "at_least_one": 0.99999999906}, ...]}; without a clutch the three clutch
// members are left out. Independent of the locale.
[[nodiscard]] std::string OddsJson(const TOddsResult& odds, bool withClutch);

// The same two forms of the odds reckoned through the catalogue: hets name
// alleles, and a look whose babies may be homozygous for a dominant allele
// that looks alike has a "homozygous" member of the same shape as "hets"
// (left out when there is none).
[[nodiscard]] std::string OddsTable(const TGeneticsCatalogue& catalogue, const TCatalogueOdds& odds, bool withClutch,
                                    std::string_view decimalSeparator);
[[nodiscard]] std::string OddsJson(const TGeneticsCatalogue& catalogue, const TCatalogueOdds& odds, bool withClutch);

}  // namespace clutchcast::cli
