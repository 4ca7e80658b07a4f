#include "ui/odds_table.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QStyle>

#include <algorithm>
#include <utility>
#include <vector>

#include "ui/odds_model.h"
#include "ui/odds_sort_model.h"

namespace clutchcast::ui {

TOddsTable::TOddsTable(QWidget* parent)
    : QTableView(parent), model_(new TOddsModel(this)), sortModel_(new TOddsSortModel(model_, this))
{
    setModel(sortModel_);
    setItemDelegateForColumn(TOddsModel::colPercent, new TChanceBarDelegate(this));
    verticalHeader()->hide();
    // Rows as tall as a line of text and its bar need, so that more show.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    // One stop for Tab: the arrows move within the table, Tab moves on.
    setTabKeyNavigation(false);
    // A click sorts, a second reverses, a third gives back the engine's order.
    QHeaderView* header = horizontalHeader();
    header->setSortIndicatorClearable(true);
    header->setSortIndicator(-1, Qt::AscendingOrder);
    setSortingEnabled(true);
    // Fixed widths for the numbers, from their widest possible texts rather
    // than measured over up to 512 rows; the rest goes to the two texts,
    // whose whole text is each cell's tooltip.
    const QFontMetrics metrics = fontMetrics();
    const int padding = 2 * metrics.horizontalAdvance(QLatin1Char(' ')) +
                        2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
    const auto fit = [&](int column, std::initializer_list<QString> samples) {
        int width = header->sectionSizeHint(column);
        for (const QString& sample : samples) {
            width = std::max(width, metrics.horizontalAdvance(sample) + padding);
        }
        header->setSectionResizeMode(column, QHeaderView::Interactive);
        header->resizeSection(column, width);
    };
    // A chance's fraction is at most this wide when every het is certain;
    // a longer one is cut and shown whole as the tooltip.
    fit(TOddsModel::colChance, {QStringLiteral("19683/262144")});
    fit(TOddsModel::colPercent, {QStringLiteral("100.00%"), QStringLiteral(">99.99%")});
    fit(TOddsModel::colExpected, {QStringLiteral("100.00")});
    fit(TOddsModel::colAtLeastOne, {QStringLiteral("100.00%"), QStringLiteral(">99.99%")});
    header->setStretchLastSection(false);
    header->setSectionResizeMode(TOddsModel::colLooks, QHeaderView::Stretch);
    header->setSectionResizeMode(TOddsModel::colHets, QHeaderView::Stretch);
}

void TOddsTable::SetOdds(TOddsResult odds, std::string decimalSeparator)
{
    sortByColumn(-1, Qt::AscendingOrder);
    model_->SetOdds(std::move(odds), std::move(decimalSeparator));
}

void TOddsTable::SetOdds(const TGeneticsCatalogue& catalogue, const TCatalogueOdds& odds, std::string decimalSeparator)
{
    sortByColumn(-1, Qt::AscendingOrder);
    model_->SetOdds(catalogue, odds, std::move(decimalSeparator));
}

QString TOddsTable::CopyToClipboard() const
{
    std::vector<int> rows;
    rows.reserve(static_cast<std::size_t>(sortModel_->rowCount()));
    for (int row = 0; row < sortModel_->rowCount(); ++row) {
        rows.push_back(sortModel_->mapToSource(sortModel_->index(row, 0)).row());
    }
    QApplication::clipboard()->setText(model_->TabSeparatedText(rows));
    return rows.size() == 1 ? QStringLiteral("Copied 1 row") : QStringLiteral("Copied %1 rows").arg(rows.size());
}

int TOddsTable::NumbersWidth() const
{
    int width = 0;
    for (const int column :
         {TOddsModel::colChance, TOddsModel::colPercent, TOddsModel::colExpected, TOddsModel::colAtLeastOne}) {
        width += horizontalHeader()->sectionSize(column);
    }
    return width;
}

}  // namespace clutchcast::ui
