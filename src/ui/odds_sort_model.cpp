/*
 * Sorts the odds rows for the view and supplies the tooltips of headings and wide texts. The
 * number columns are compared on the values in the source model's result, the two text columns by
 * the base class on their texts. Clutch size and looks are read from source_ on each call, so
 * nothing here has to be refreshed when the source gets a new result. What is not answered here
 * passes through the base class to the source model.
 */
#include "ui/odds_sort_model.h"

#include "ui/odds_model.h"

namespace clutchcast::ui {

// source is kept as a plain pointer and not owned, so it must live as long as this model is used.
TOddsSortModel::TOddsSortModel(TOddsModel* source, QObject* parent) : QSortFilterProxyModel(parent), source_(source)
{
    setSourceModel(source);
    // Ties keep the engine's order, so that a sort by look is stable.
    setSortCaseSensitivity(Qt::CaseInsensitive);
}

QVariant TOddsSortModel::data(const QModelIndex& index, int role) const
{
    if (role == Qt::ToolTipRole) {
        switch (index.column()) {
        case TOddsModel::colLooks:
        case TOddsModel::colHets: {
            // The texts that may be wider than their column.
            const QString text = QSortFilterProxyModel::data(index, Qt::DisplayRole).toString();
            // An empty cell gives an invalid value, so no blank tooltip pops up. The chance column
            // takes the default branch and gets the source's tooltip, the exact fraction.
            return text.isEmpty() ? QVariant() : QVariant(text);
        }
        default:
            break;
        }
    }
    return QSortFilterProxyModel::data(index, role);
}

QVariant TOddsSortModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The header asks for this role to learn which way the first click on a heading sorts.
    if (orientation == Qt::Horizontal && role == Qt::InitialSortOrderRole) {
        // A name from A to Z, a number from the largest down.
        const bool text = section == TOddsModel::colLooks || section == TOddsModel::colHets;
        return QVariant::fromValue(text ? Qt::AscendingOrder : Qt::DescendingOrder);
    }
    if (orientation != Qt::Horizontal || role != Qt::ToolTipRole) {
        return QSortFilterProxyModel::headerData(section, orientation, role);
    }
    // Read anew for each tooltip, so the text follows the result now shown: with 6 eggs, "%1 eggs"
    // below becomes "6 eggs".
    const int clutch = source_->Odds().Clutch;
    switch (section) {
    case TOddsModel::colLooks:
        return QStringLiteral("Looks like: what a baby of this look shows, with the names of the combinations it "
                              "makes");
    case TOddsModel::colChance:
        return QStringLiteral("Chance: the exact chance that one egg gives a baby of this look");
    case TOddsModel::colPercent:
        return QStringLiteral("%: the same chance as a percentage; \"<0.01%\" for a look that can occur but is "
                              "rarer than 1 in 10,000");
    case TOddsModel::colHets:
        return QStringLiteral("Possible hets: the genes a baby of this look may carry without showing them, with "
                              "the chance that it does; no percentage when it surely does");
    case TOddsModel::colExpected:
        return QStringLiteral("Expected in the clutch: the average number of babies of this look in a clutch of "
                              "%1 eggs")
            .arg(clutch);
    case TOddsModel::colAtLeastOne:
        return QStringLiteral("At least one: the chance that a clutch of %1 eggs holds at least one baby of this look")
            .arg(clutch);
    default:
        return {};
    }
}

// Qt passes indexes of the source model here, not of the sorted view, so their rows index
// Phenotypes directly and must not be mapped again.
bool TOddsSortModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const auto& looks = source_->Odds().Phenotypes;
    const TPhenotypeOdds& a = looks.at(static_cast<std::size_t>(left.row()));
    const TPhenotypeOdds& b = looks.at(static_cast<std::size_t>(right.row()));
    switch (left.column()) {
    // Chances of 1/20000 and 1/40000 both read "<0.01%" as a percentage, yet they still sort apart
    // because the fractions are compared.
    case TOddsModel::colChance:
    case TOddsModel::colPercent:
    case TOddsModel::colExpected:
        // The expected number is the clutch times the chance: the same order,
        // exact.
        return a.Chance < b.Chance;
    case TOddsModel::colAtLeastOne:
        // Compared by value as well, since as texts "100.00%" would come before "25.00%".
        return a.AtLeastOne < b.AtLeastOne;
    default:
        // Looks and hets are compared as display texts, with the case-insensitive setting from the
        // constructor, so "albino" and "Albino" tie.
        return QSortFilterProxyModel::lessThan(left, right);
    }
}

}  // namespace clutchcast::ui
