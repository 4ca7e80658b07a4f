/*
 * Turns reckoned offspring odds into text, as an aligned table or as a JSON document. Each form
 * comes in two versions, one for gene-based results and one for results reckoned through a
 * catalogue. A table starts from one list of columns, fills a row of cells per look in that order,
 * and hands both to a shared step that measures, pads and joins them. The JSON is built member by
 * member in an object that keeps their order. Nothing is kept between calls, and withClutch
 * decides in both forms whether the clutch figures appear.
 */
#include "odds_output.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/cross/catalogue.h"
#include "engine/odds/odds_columns.h"

namespace clutchcast::cli {

namespace {

// Characters on screen: the separator may take more than one byte.
std::size_t Width(std::string_view text)
{
    // Counts the bytes that begin a UTF-8 character: a continuation byte has the top bits 10, so
    // masked with 0xC0 it gives 0x80 and is passed over. The two bytes D9 AB of the Arabic decimal
    // separator thus count as one, where size() would say two and push the column out of line.
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0U) != 0x80U; }));
}

}  // namespace

namespace {

std::vector<TOddsColumn> TableColumns(bool withClutch)
{
    // The numbers first, so that the lines' texts stand on the right.
    std::vector<TOddsColumn> columns = {TOddsColumn::Percent, TOddsColumn::Chance};
    // The clutch figures stand between the chances and the texts, so they must be pushed before
    // Looks and Hets: six columns with a clutch, four without.
    if (withClutch) {
        columns.push_back(TOddsColumn::Expected);
        columns.push_back(TOddsColumn::AtLeastOne);
    }
    columns.push_back(TOddsColumn::Looks);
    columns.push_back(TOddsColumn::Hets);
    return columns;
}

// The lines of the table: the headings, then one row per look, columns
// aligned.
std::string AlignedTable(const std::vector<TOddsColumn>& columns, std::vector<std::vector<std::string>> rows)
{
    std::vector<std::string> headings;
    headings.reserve(columns.size());
    for (const TOddsColumn column : columns) {
        headings.emplace_back(OddsColumnInfo(column).CompactHeading);
    }
    // As row 0 the headings are measured with the rest, so a column is at least as wide as its
    // heading. This changes the function's own rows, which are taken by value.
    rows.insert(rows.begin(), std::move(headings));

    // One width per column. A row with more cells than columns would index past the end, so
    // callers build the rows from the same list they pass here.
    std::vector<std::size_t> widths(columns.size(), 0);
    for (const std::vector<std::string>& row : rows) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            widths[c] = std::max(widths[c], Width(row[c]));
        }
    }
    std::string text;
    for (const std::vector<std::string>& row : rows) {
        std::string line;
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c > 0) {
                line += "  ";
            }
            // No width is smaller than a cell of its column, so the unsigned subtraction cannot
            // wrap. In a column 7 wide a cell of 4 characters gets 3 spaces, in front if
            // right-aligned and behind if not.
            const std::string padding(widths[c] - Width(row[c]), ' ');
            if (OddsColumnInfo(columns[c]).Alignment == TColumnAlignment::Right) {
                line += padding + row[c];
            } else {
                line += row[c] + padding;
            }
        }
        // Drops the padding behind a left-aligned last cell. For a line of spaces alone
        // find_last_not_of gives npos, and npos + 1 is 0, so the whole line is emptied.
        line.erase(line.find_last_not_of(' ') + 1);
        text += line;
        text += '\n';
    }
    return text;
}

}  // namespace

std::string OddsTable(const TOddsResult& odds, bool withClutch, std::string_view decimalSeparator)
{
    const std::vector<TOddsColumn> columns = TableColumns(withClutch);
    std::vector<std::vector<std::string>> rows;
    rows.reserve(odds.Phenotypes.size());
    for (const TPhenotypeOdds& look : odds.Phenotypes) {
        std::vector<std::string> row;
        row.reserve(columns.size());
        for (const TOddsColumn column : columns) {
            row.push_back(OddsCellText(column, look, decimalSeparator));
        }
        rows.push_back(std::move(row));
    }
    return AlignedTable(columns, std::move(rows));
}

std::string OddsTable(const TGeneticsCatalogue& catalogue, const TCatalogueOdds& odds, bool withClutch,
                      std::string_view decimalSeparator)
{
    const std::vector<TOddsColumn> columns = TableColumns(withClutch);
    std::vector<std::vector<std::string>> rows;
    rows.reserve(odds.Phenotypes.size());
    for (const TCataloguePhenotype& look : odds.Phenotypes) {
        std::vector<std::string> row;
        row.reserve(columns.size());
        for (const TOddsColumn column : columns) {
            row.push_back(OddsCellText(column, catalogue, look, decimalSeparator));
        }
        rows.push_back(std::move(row));
    }
    return AlignedTable(columns, std::move(rows));
}

std::string OddsJson(const TOddsResult& odds, bool withClutch)
{
    // Ordered, so that the members stand as the README documents them.
    using TJson = nlohmann::ordered_json;
    TJson document = TJson::object();
    if (withClutch) {
        document["clutch"] = odds.Clutch;
    }
    TJson phenotypes = TJson::array();
    for (const TPhenotypeOdds& look : odds.Phenotypes) {
        TJson entry = TJson::object();
        entry["looks"] = look.Looks;
        // The chance goes out as exact text, while the clutch figures below go out as values from
        // the result.
        entry["probability"] = look.Chance.Text();
        TJson hets = TJson::array();
        for (const TPossibleHet& het : look.Hets) {
            // The gene serves as the index into TraitName; at() throws on one outside the table
            // instead of reading past it.
            hets.push_back({{"trait", std::string(TraitName.at(static_cast<std::size_t>(het.Gene)))},
                            {"probability", het.Chance.Text()}});
        }
        entry["hets"] = std::move(hets);
        if (withClutch) {
            entry["expected"] = look.Expected;
            entry["at_least_one"] = look.AtLeastOne;
        }
        phenotypes.push_back(std::move(entry));
    }
    document["phenotypes"] = std::move(phenotypes);
    // dump ends without a newline, so one is added.
    return document.dump(2) + "\n";
}

std::string OddsJson(const TGeneticsCatalogue& catalogue, const TCatalogueOdds& odds, bool withClutch)
{
    using TJson = nlohmann::ordered_json;
    TJson document = TJson::object();
    if (withClutch) {
        document["clutch"] = odds.Clutch;
    }
    TJson phenotypes = TJson::array();
    for (const TCataloguePhenotype& look : odds.Phenotypes) {
        TJson entry = TJson::object();
        entry["looks"] = look.Baby.Name;
        entry["probability"] = look.Baby.Chance.Text();
        TJson hets = TJson::array();
        TJson homozygous = TJson::array();
        for (const TUnseenChance& unseen : look.Baby.Unseen) {
            // Allele counts from 1 and the vector from 0, so allele 1 is Alleles[0]. An allele of
            // 0 would become a huge index in the cast, and at() would throw.
            const std::string& allele = catalogue.Loci.at(static_cast<std::size_t>(unseen.Locus))
                                            .Alleles.at(static_cast<std::size_t>(unseen.Allele - 1))
                                            .Name;
            (unseen.Homozygous ? homozygous : hets)
                .push_back({{"trait", allele}, {"probability", unseen.Chance.Text()}});
        }
        entry["hets"] = std::move(hets);
        // Set right after hets, as the ordered object keeps the order of insertion: the member
        // stands between hets and expected.
        if (!homozygous.empty()) {
            entry["homozygous"] = std::move(homozygous);
        }
        if (withClutch) {
            entry["expected"] = look.Expected;
            entry["at_least_one"] = look.AtLeastOne;
        }
        phenotypes.push_back(std::move(entry));
    }
    document["phenotypes"] = std::move(phenotypes);
    return document.dump(2) + "\n";
}

}  // namespace clutchcast::cli
