#include "ui/collection/animal_table_model.h"

#include <QGuiApplication>
#include <QPalette>

#include <algorithm>
#include <map>

#include "engine/family/family_chances.h"
#include "engine/words/family_texts.h"
#include "store/impossible_records.h"
#include "store/record_words.h"
#include "store/trait_text.h"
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
    std::map<TAnimalId, const TAnimal*> byId;
    for (const TAnimal& animal : collection.Animals) {
        byId.emplace(animal.Id, &animal);
    }
    const auto nameOf = [&byId](std::optional<TAnimalId> id) {
        const auto found = id ? byId.find(*id) : byId.end();
        return found == byId.end() ? QString() : Text(found->second->Name);
    };
    const TImpossibleRecords marks = ImpossibleRecords(collection);
    std::map<TAnimalId, std::pair<QString, QString>> hets;  // short, whole
    std::map<TAnimalId, double> likeliest;
    if (hetChances != nullptr) {
        for (const THetChance& het : *hetChances) {
            if (het.Answer.Kind == TAnswerKind::Exact && het.Answer.Chance.IsZero()) {
                continue;
            }
            auto& [shortText, wholeText] = hets[het.Animal];
            const QString separator = shortText.isEmpty() ? QString() : QStringLiteral(", ");
            shortText += separator + Text(HetAnswerShortText(het.Answer, decimalSeparator));
            wholeText += (wholeText.isEmpty() ? QString() : QStringLiteral("\n")) +
                         Text(HetAnswerText(het.Answer, decimalSeparator));
            if (het.Answer.Kind == TAnswerKind::Exact) {
                double& most = likeliest[het.Animal];
                most = std::max(most, het.Answer.Chance.ToDouble());
            }
        }
    }
    std::vector<TAnimalRow> rows;
    rows.reserve(collection.Animals.size());
    for (const TAnimal& animal : collection.Animals) {
        TAnimalRow row;
        row.Id = animal.Id;
        row.Status = animal.Status;
        row.Name = Text(animal.Name);
        row.Sex = Text(SexWord(animal.Sex));
        row.Looks = Text(LooksText(animal.Looks));
        if (const auto found = hets.find(animal.Id); found != hets.end()) {
            row.Hets = found->second.first;
            row.HetsWhole = found->second.second;
        }
        if (const auto found = likeliest.find(animal.Id); found != likeliest.end()) {
            row.HetsChance = found->second;
        }
        row.Hatched = animal.Hatched;
        row.StatusText = Text(StatusWord(animal.Status));
        row.Dam = nameOf(animal.Dam);
        row.Sire = nameOf(animal.Sire);
        row.Impossible = QString::fromStdString(marks.OfAnimal(animal.Id));
        rows.push_back(std::move(row));
    }
    return rows;
}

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
    static const std::array<const char*, ColumnCount> kHeadings = {"Name",    "Sex",    "Looks", "Possible hets",
                                                                   "Hatched", "Status", "Dam",   "Sire"};
    if (section < 0 || section >= ColumnCount) {
        return {};
    }
    return QString::fromLatin1(kHeadings.at(static_cast<std::size_t>(section)));
}

}  // namespace clutchcast::ui
