#include "ui/odds_model.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

#include "ui/controls/forms.h"

namespace clutchcast::ui {

TOddsModel::TOddsModel(QObject* parent) : QAbstractTableModel(parent)
{ }

void TOddsModel::SetOdds(TOddsResult odds, std::string decimalSeparator)
{
    beginResetModel();
    odds_ = std::move(odds);
    decimalSeparator_ = std::move(decimalSeparator);
    endResetModel();
}

int TOddsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(odds_.Phenotypes.size());
}

int TOddsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString TOddsModel::CellText(const TPhenotypeOdds& look, int column) const
{
    switch (column) {
    case colLooks:
        return FromStore(look.Looks);
    case colChance:
        return FromStore(look.Chance.Text());
    case colPercent:
        return FromStore(PercentText(look.Chance, decimalSeparator_)) + QLatin1Char('%');
    case colHets:
        return FromStore(PossibleHetsText(look.Hets, decimalSeparator_));
    case colExpected:
        return FromStore(ExpectedText(look, decimalSeparator_));
    case colAtLeastOne:
        return FromStore(AtLeastOneText(look, decimalSeparator_)) + QLatin1Char('%');
    default:
        return {};
    }
}

QVariant TOddsModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const TPhenotypeOdds& look = odds_.Phenotypes[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return CellText(look, index.column());
    case Qt::TextAlignmentRole:
        if (index.column() == colLooks || index.column() == colHets) {
            return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
        }
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    case ChanceRole:
        return look.Chance.ToDouble();
    default:
        return {};
    }
}

QVariant TOddsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    switch (section) {
    case colLooks:
        return QStringLiteral("Looks like");
    case colChance:
        return QStringLiteral("Chance");
    case colPercent:
        return QStringLiteral("%");
    case colHets:
        return QStringLiteral("Possible hets");
    case colExpected:
        return QStringLiteral("Expected in the clutch");
    case colAtLeastOne:
        return QStringLiteral("At least one");
    default:
        return {};
    }
}

QString TOddsModel::TabSeparatedText() const
{
    QStringList lines;
    QStringList headings;
    for (int c = 0; c < ColumnCount; ++c) {
        headings << headerData(c, Qt::Horizontal).toString();
    }
    lines << headings.join(QLatin1Char('\t'));
    for (const TPhenotypeOdds& look : odds_.Phenotypes) {
        QStringList cells;
        for (int c = 0; c < ColumnCount; ++c) {
            cells << CellText(look, c);
        }
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void TChanceBarDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const double chance = index.data(TOddsModel::ChanceRole).toDouble();
    if (chance > 0.0) {
        // At least a sliver, so that a rare look still shows a bar.
        const QRect area = option.rect.adjusted(2, 3, -2, -3);
        const int width = std::max(2, static_cast<int>(std::lround(area.width() * chance)));
        QColor colour = option.palette.color(QPalette::Highlight);
        colour.setAlpha(110);
        painter->fillRect(QRect(area.left(), area.top(), width, area.height()), colour);
    }
    QStyledItemDelegate::paint(painter, option, index);
}

}  // namespace clutchcast::ui
