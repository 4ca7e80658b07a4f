#pragma once
// The odds of a pairing as a table: one row per look the babies can have,
// read from the engine's result (CalcWindowOdds for the boxes, CalcPairOdds
// for a pair of the collection), and the delegate that draws each
// look's chance as a bar behind its percentage.

#include <QAbstractTableModel>
#include <QStyledItemDelegate>

#include <array>
#include <string>
#include <vector>

#include "engine/genetics/catalogue_odds.h"
#include "engine/genetics/genetics_catalogue.h"
#include "engine/odds/odds.h"
#include "engine/odds/odds_columns.h"

namespace clutchcast::ui {

class TOddsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The sections in the order the window shows them.
    enum TColumn { colLooks, colChance, colPercent, colHets, colExpected, colAtLeastOne, ColumnCount };
    // The engine's column of each section.
    static constexpr std::array<TOddsColumn, ColumnCount> kColumns = {TOddsColumn::Looks,    TOddsColumn::Chance,
                                                                      TOddsColumn::Percent,  TOddsColumn::Hets,
                                                                      TOddsColumn::Expected, TOddsColumn::AtLeastOne};
    // The chance of one egg as a number 0..1, for the bar.
    static constexpr int ChanceRole = Qt::UserRole + 1;

    explicit TOddsModel(QObject* parent = nullptr);

    // Shows a new result: one reset, however many rows change.
    void SetOdds(TOddsResult odds, std::string decimalSeparator);
    // The same for odds through the catalogue (a pair of the collection):
    // each look by its name, what it may carry unseen and hold twice by
    // allele. Odds() then gives the looks' names and numbers, not their genes.
    void SetOdds(const TGeneticsCatalogue& catalogue, const TCatalogueOdds& odds, std::string decimalSeparator);
    [[nodiscard]] const TOddsResult& Odds() const { return odds_; }

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role = Qt::DisplayRole) const override;

    // The headings and the given rows (all when empty) in that order, as the
    // view shows them, tab-separated, one line each; for a spreadsheet. A
    // spreadsheet reads "1/4" as the 4th of January, so there the chance
    // reads "1 in 4", and a column "Chance (decimal)" after it gives the same
    // chance as a number to reckon with.
    [[nodiscard]] QString TabSeparatedText(const std::vector<int>& rows = {}) const;

private:
    [[nodiscard]] QString CellText(std::size_t row, int column) const;

    TOddsResult odds_;
    // Per row, its unseen alleles' text when the odds came through the catalogue.
    std::vector<std::string> unseen_;
    std::string decimalSeparator_ = ".";
};

// Paints a bar as wide as the row's chance under the cell's text, so that the
// common looks and the rare ones stand apart at a glance.
class TChanceBarDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace clutchcast::ui
