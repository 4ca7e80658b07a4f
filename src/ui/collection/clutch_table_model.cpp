/*
 * Turns the collection's clutches into flat rows of display text and serves them to a Qt table
 * view. BuildClutchRows resolves ids, babies and marks ahead of time, SetRows takes the result in,
 * and the model answers from those rows alone. A changed collection therefore shows only after new
 * rows are built and set.
 */
#include "ui/collection/clutch_table_model.h"

#include <array>
#include <map>

#include "store/impossible_records.h"
#include "store/trait_text.h"
#include "ui/collection/collection_widgets.h"

namespace clutchcast::ui {

std::vector<TClutchRow> BuildClutchRows(const TCollection& collection)
{
    // Gathered once, so that each clutch needs a map lookup instead of a walk through the animals.
    std::map<TAnimalId, QString> names;
    for (const TAnimal& animal : collection.Animals) {
        names.emplace(animal.Id, QString::fromStdString(animal.Name));
    }
    const TImpossibleRecords marks = ImpossibleRecords(collection);
    std::vector<TClutchRow> rows;
    rows.reserve(collection.Clutches.size());
    for (const TClutch& clutch : collection.Clutches) {
        TClutchRow row;
        row.Id = clutch.Id;
        // operator[] yields an empty name for an id the collection does not hold, so such a parent
        // shows as a blank cell and nothing throws.
        row.Dam = names[clutch.Dam];
        row.Sire = names[clutch.Sire];
        row.Laid = clutch.Laid ? QString::fromStdString(*clutch.Laid) : QString();
        row.Eggs = clutch.Eggs;
        row.Babies = QString::fromStdString(BabiesText(clutch.Babies));
        row.Impossible = QString::fromStdString(marks.OfClutch(clutch.Id));
        rows.push_back(std::move(row));
    }
    return rows;
}

void TClutchTableModel::SetRows(std::vector<TClutchRow> rows)
{
    UpdateRowsById(*this, rows_, std::move(rows));
}

int TClutchTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TClutchTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TClutchTableModel::data(const QModelIndex& index, int role) const
{
    // Past this check the row is known to lie within rows_, and the index to belong to this model.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const TClutchRow& row = rows_.at(static_cast<std::size_t>(index.row()));
    if (role == IdRole) {
        return QVariant::fromValue<qint64>(row.Id);
    }
    if ((role == Qt::DecorationRole || role == Qt::ToolTipRole) && index.column() == Dam) {
        return ImpossibleMark(row.Impossible, role);
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    switch (index.column()) {
    case Dam:
        return row.Dam;
    case Sire:
        return row.Sire;
    case Laid:
        return row.Laid;
    case Eggs:
        // A recorded 0 shows as 0, an unknown number as a blank cell.
        return row.Eggs ? QVariant(*row.Eggs) : QVariant(QString());
    case Babies:
        return row.Babies;
    default:
        return {};
    }
}

QVariant TClutchTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    // In the order of TColumn: a column added or moved there needs its heading here too, since a
    // list too short ends in null pointers.
    static const std::array<const char*, ColumnCount> kHeadings = {"Dam", "Sire", "Laid", "Eggs", "Counted babies"};
    if (section < 0 || section >= ColumnCount) {
        return {};
    }
    return QString::fromLatin1(kHeadings.at(static_cast<std::size_t>(section)));
}

}  // namespace clutchcast::ui
