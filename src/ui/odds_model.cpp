/*
 * Holds one odds result as table rows and turns it into cell texts, headings, clipboard text and a
 * bar. Both SetOdds calls fill odds_ inside a model reset; the catalogue one also fills unseen_,
 * where CellText then looks for the hets column. data() and TabSeparatedText() take their texts
 * from CellText, save for the copied chance, which gets two spreadsheet forms. The delegate reads
 * its number through ChanceRole and needs no access to the result itself.
 */
#include "ui/odds_model.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "ui/controls/forms.h"

namespace clutchcast::ui {

namespace {

// "1 in 4", "1": a chance no spreadsheet takes for a date.
QString SpreadsheetChance(const TFraction& chance)
{
    if (chance.Den() == 1) {
        return FromStore(chance.Text());
    }
    // Both parts are written out whole, so 3/16 reads "3 in 16" and is not rounded to 1 in N.
    return FromStore(chance.Num().get_str()) + QStringLiteral(" in ") + FromStore(chance.Den().get_str());
}

// The chance as the shortest decimal that reads back as the same double, never
// in exponent form: "0.25", "0.000011444091796875".
QString DecimalChance(const TFraction& chance, const std::string& decimalSeparator)
{
    // Fixed notation spells out the leading zeros: the smallest doubles need some 326 characters,
    // which 400 holds.
    std::array<char, 400> buffer{};
    const auto [end, error] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), chance.ToDouble(), std::chars_format::fixed);
    if (error != std::errc()) {
        throw std::logic_error("A chance too long to write out");  // no double up to 1 is
    }
    std::string text(buffer.data(), end);
    // to_chars writes a point whatever the locale, so the separator goes in here: 0.25 with ","
    // becomes "0,25". A chance of 1 has no point and stays "1".
    if (const std::size_t point = text.find('.'); point != std::string::npos) {
        text.replace(point, 1, decimalSeparator);
    }
    return FromStore(text);
}

}  // namespace

TOddsModel::TOddsModel(QObject* parent) : QAbstractTableModel(parent)
{ }

void TOddsModel::SetOdds(TOddsResult odds, std::string decimalSeparator)
{
    beginResetModel();
    odds_ = std::move(odds);
    // CellText takes a filled unseen_ as the sign of catalogue odds; texts left from an earlier
    // pair would stand beside the new looks.
    unseen_.clear();
    decimalSeparator_ = std::move(decimalSeparator);
    endResetModel();
}

void TOddsModel::SetOdds(const TGeneticsCatalogue& catalogue, const TCatalogueOdds& odds, std::string decimalSeparator)
{
    beginResetModel();
    odds_ = {};
    odds_.Clutch = odds.Clutch;
    unseen_.clear();
    for (const TCataloguePhenotype& look : odds.Phenotypes) {
        // The row's fields not set here keep their defaults, so the hets text cannot be built from
        // the row later and goes into unseen_.
        TPhenotypeOdds row;
        row.Looks = look.Baby.Name;
        row.Chance = look.Baby.Chance;
        row.Expected = look.Expected;
        row.AtLeastOne = look.AtLeastOne;
        odds_.Phenotypes.push_back(std::move(row));
        // Built now because the model keeps neither the catalogue nor the odds, and before
        // decimalSeparator is moved from below. One text is pushed per row, so unseen_[i] belongs
        // to Phenotypes[i].
        unseen_.push_back(OddsCellText(TOddsColumn::Hets, catalogue, look, decimalSeparator));
    }
    decimalSeparator_ = std::move(decimalSeparator);
    endResetModel();
}

int TOddsModel::rowCount(const QModelIndex& parent) const
{
    // The cells of a table have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : static_cast<int>(odds_.Phenotypes.size());
}

int TOddsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString TOddsModel::CellText(std::size_t row, int column) const
{
    // A column out of range gives an empty text; with a valid column, a row out of range throws
    // from at().
    if (column < 0 || column >= ColumnCount) {
        return {};
    }
    if (column == colHets && !unseen_.empty()) {
        return FromStore(unseen_.at(row));
    }
    return FromStore(
        OddsCellText(kColumns[static_cast<std::size_t>(column)], odds_.Phenotypes.at(row), decimalSeparator_));
}

QVariant TOddsModel::data(const QModelIndex& index, int role) const
{
    // Past this check the row and column lie within the table, which the unchecked lookups in
    // odds_ and kColumns below rely on.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const TPhenotypeOdds& look = odds_.Phenotypes[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return CellText(static_cast<std::size_t>(index.row()), index.column());
    case Qt::TextAlignmentRole:
        if (OddsColumnInfo(kColumns[static_cast<std::size_t>(index.column())]).Alignment == TColumnAlignment::Left) {
            return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
        }
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    case ChanceRole:
        return look.Chance.ToDouble();
    case Qt::ToolTipRole:
        // The cell may say "≈ 1 in N"; the tooltip keeps the exact fraction.
        return index.column() == colChance ? QVariant(FromStore(look.Chance.Text())) : QVariant();
    default:
        return {};
    }
}

QVariant TOddsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    if (section < 0 || section >= ColumnCount) {
        return {};
    }
    return FromStore(OddsColumnInfo(kColumns[static_cast<std::size_t>(section)]).Heading);
}

QString TOddsModel::TabSeparatedText(const std::vector<int>& rows) const
{
    const auto line = [](const QStringList& cells) { return cells.join(QLatin1Char('\t')); };
    QStringList lines;
    QStringList headings;
    for (int c = 0; c < ColumnCount; ++c) {
        headings << headerData(c, Qt::Horizontal).toString();
        // The chance takes two cells in each line, so its second heading must follow at once or
        // the later headings would stand over the wrong columns.
        if (c == colChance) {
            headings << QStringLiteral("Chance (decimal)");
        }
    }
    lines << line(headings);
    const auto addRow = [&](std::size_t row) {
        // The row counts in this model, not in a sorted view. A negative one becomes a huge size_t
        // in the cast below, so at() throws for it too.
        const TPhenotypeOdds& look = odds_.Phenotypes.at(row);
        QStringList cells;
        for (int c = 0; c < ColumnCount; ++c) {
            if (c == colChance) {
                cells << SpreadsheetChance(look.Chance) << DecimalChance(look.Chance, decimalSeparator_);
            } else {
                cells << CellText(row, c);
            }
        }
        lines << line(cells);
    };
    // An empty list means all rows, in the engine's order; the loop after this one then has
    // nothing to add.
    if (rows.empty()) {
        for (std::size_t row = 0; row < odds_.Phenotypes.size(); ++row) {
            addRow(row);
        }
    }
    for (const int row : rows) {
        addRow(static_cast<std::size_t>(row));
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void TChanceBarDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const double chance = index.data(TOddsModel::ChanceRole).toDouble();
    if (chance > 0.0) {
        // At least a sliver, so that a rare look still shows a bar.
        const QRect area = option.rect.adjusted(2, 3, -2, -3);
        // In a cell 104 pixels wide the area is 100: a chance of 1/4 gives a bar of 25 pixels,
        // while 1/512 rounds to 0 and is raised to 2.
        const int width = std::max(2, static_cast<int>(std::lround(area.width() * chance)));
        QColor colour = option.palette.color(QPalette::Highlight);
        colour.setAlpha(110);
        painter->fillRect(QRect(area.left(), area.top(), width, area.height()), colour);
    }
    // Painted after the bar, so that the text lies over it.
    QStyledItemDelegate::paint(painter, option, index);
}

}  // namespace clutchcast::ui
