/*
 * Turns the collection's records into table rows and serves them to Qt's views. BuildAnimalRows
 * makes the rows afresh, while RowsWhileReckoning makes them without chances and carries over the
 * hets already on show, so that the column does not go blank in between. SetRows takes such a
 * vector into the model, and data then answers by role: raw values first, next the special cases
 * of the name and hets columns, and last the plain text.
 */
#include "ui/collection/animal_table_model.h"

#include <QGuiApplication>
#include <QPalette>

#include <algorithm>
#include <map>

#include "engine/family/family_chances.h"
#include "store/animal_words.h"
#include "ui/collection/collection_widgets.h"
#include "ui/collection/row_updates.h"

namespace clutchcast::ui {

namespace {

QString Text(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

std::vector<TAnimalRow> BuildAnimalRows(const TCollection& collection, const std::vector<THetChance>* hetChances,
                                        std::string_view decimalSeparator)
{
    // The words are the companion's `list`; the row keeps what sorts and filters.
    const std::vector<TAnimalRowWords> words =
        AnimalRows(collection, ImpossibleRecords(collection), hetChances, decimalSeparator);
    std::vector<TAnimalRow> rows;
    rows.reserve(words.size());
    for (std::size_t at = 0; at < words.size(); ++at) {
        // One index walks both vectors, so words must hold its entries in the order of
        // collection.Animals; otherwise an animal's id would stand beside another's name.
        const TAnimal& animal = collection.Animals[at];
        const TAnimalRowWords& each = words[at];
        TAnimalRow row;
        row.Id = animal.Id;
        row.Status = animal.Status;
        row.Name = Text(each.Name);
        row.Sex = Text(each.Sex);
        row.Looks = Text(each.Looks);
        // Without hets the texts stay empty and the chance stays 0, which sorts the row below
        // those with a real chance.
        if (each.Hets) {
            row.Hets = Text(each.Hets->ShortText);
            row.HetsWhole = Text(each.Hets->Lines);
            row.HetsChance = each.Hets->Likeliest;
        }
        row.Hatched = animal.Hatched;
        row.StatusText = Text(each.Status);
        row.Dam = Text(each.Dam);
        row.Sire = Text(each.Sire);
        row.Impossible = Text(each.Impossible);
        rows.push_back(std::move(row));
    }
    return rows;
}

// Hets are matched by id, not by position, since animals may have been added or removed since the
// last reading. An animal not among the rows shown keeps empty hets, for which data displays a
// waiting text.
std::vector<TAnimalRow> RowsWhileReckoning(const TCollection& collection, const std::vector<TAnimalRow>& shown,
                                           std::string_view decimalSeparator)
{
    std::map<TAnimalId, const TAnimalRow*> byId;
    for (const TAnimalRow& row : shown) {
        byId.emplace(row.Id, &row);
    }
    std::vector<TAnimalRow> rows = BuildAnimalRows(collection, nullptr, decimalSeparator);
    for (TAnimalRow& row : rows) {
        if (const auto found = byId.find(row.Id); found != byId.end()) {
            row.Hets = found->second->Hets;
            row.HetsWhole = found->second->HetsWhole;
            row.HetsChance = found->second->HetsChance;
        }
        row.Reckoning = true;
    }
    return rows;
}

void TAnimalTableModel::SetRows(std::vector<TAnimalRow> rows)
{
    UpdateRowsById(*this, rows_, std::move(rows));
}

int TAnimalTableModel::RowOf(TAnimalId id) const
{
    const auto found = std::find_if(rows_.begin(), rows_.end(), [id](const TAnimalRow& row) { return row.Id == id; });
    return found == rows_.end() ? -1 : static_cast<int>(found - rows_.begin());
}

// A table has no rows beneath a cell, so a valid parent must give 0; the same holds for
// columnCount.
int TAnimalTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TAnimalTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TAnimalTableModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const TAnimalRow& row = rows_.at(static_cast<std::size_t>(index.row()));
    if (role == IdRole) {
        return QVariant::fromValue<qint64>(row.Id);
    }
    if (role == StatusRole) {
        return static_cast<int>(row.Status);
    }
    // Sorted as a number; an unknown year counts as 0 and so comes before 2024 in ascending order.
    if (role == SortRole && index.column() == Hatched) {
        return row.Hatched.value_or(0);
    }
    if (role == SortRole && index.column() == Hets) {
        // By chance: "9.50% het Amel" below "66.67% het Hypo", which text would not give.
        return row.HetsChance;
    }
    if ((role == Qt::DecorationRole || role == Qt::ToolTipRole) && index.column() == Name) {
        return ImpossibleMark(row.Impossible, role);
    }
    // This must come before the tooltip of the whole hets below, which would otherwise show the
    // old chances as if they were current. Hets carried over still fall through to the switch for
    // their text and are merely greyed.
    if (row.Reckoning && index.column() == Hets) {
        if (role == Qt::ForegroundRole) {
            return QGuiApplication::palette().brush(QPalette::Disabled, QPalette::Text);
        }
        if (role == Qt::ToolTipRole) {
            return QStringLiteral("The chances are being reckoned\u2026");
        }
        if (role == Qt::DisplayRole && row.Hets.isEmpty()) {
            return QStringLiteral("reckoning\u2026");
        }
    }
    if (role == Qt::ToolTipRole && index.column() == Hets && !row.HetsWhole.isEmpty()) {
        return row.HetsWhole;
    }
    // SortRole passes here too, so columns without a sort value of their own sort by the text they
    // display.
    if (role != Qt::DisplayRole && role != SortRole) {
        return {};
    }
    switch (index.column()) {
    case Name:
        return row.Name;
    case Sex:
        return row.Sex;
    case Looks:
        return row.Looks;
    case Hets:
        return row.Hets;
    case Hatched:
        return row.Hatched ? QString::number(*row.Hatched) : QString();
    case Status:
        return row.StatusText;
    case Dam:
        return row.Dam;
    case Sire:
        return row.Sire;
    default:
        return {};
    }
}

QVariant TAnimalTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    // Headings and columns are matched by position; a column added without its heading stops the
    // build here.
    static_assert(kAnimalHeadings.size() == ColumnCount);
    if (section < 0 || section >= ColumnCount) {
        return {};
    }
    return Text(kAnimalHeadings.at(static_cast<std::size_t>(section)));
}

}  // namespace clutchcast::ui
