#include "ui/collection/planner_models.h"

#include <array>
#include <map>

#include "engine/odds/odds.h"
#include "engine/words/family_texts.h"
#include "engine/words/readable_chance.h"
#include "store/record_words.h"
#include "ui/odds_model.h"

namespace clutchcast::ui {

namespace {

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

// A clutch chance in the odds' words: below certainty it never reads
// "100.00%" unless sure is set.
QString ClutchPercent(double chance, bool sure, const std::string& decimalSeparator)
{
    TPhenotypeOdds look;
    look.Chance = sure ? TFraction(1) : TFraction(1, 2);
    look.AtLeastOne = chance;
    return Text(AtLeastOneText(look, decimalSeparator) + "%");
}

QString EggsText(const std::optional<int>& eggs)
{
    return eggs ? QString::number(*eggs) : QStringLiteral("more than %1").arg(kMaxClutch);
}

template <std::size_t N>
QVariant Heading(const std::array<const char*, N>& headings, int section)
{
    if (section < 0 || section >= static_cast<int>(N)) {
        return {};
    }
    return QString::fromUtf8(headings.at(static_cast<std::size_t>(section)));
}

}  // namespace

TPlannerRows BuildPlannerRows(const TCollection& collection, const TPlanResult& plan,
                              const std::string& decimalSeparator)
{
    std::map<TAnimalId, QString> names;
    for (const TAnimal& animal : collection.Animals) {
        names.emplace(animal.Id, Text(animal.Name));
    }
    TPlannerRows rows;
    rows.Pairings.reserve(plan.Pairings.size());
    for (const TDirectPairing& pairing : plan.Pairings) {
        TPairingRow row;
        row.Female = pairing.Female;
        row.Male = pairing.Male;
        row.FemaleName = names[pairing.Female];
        row.MaleName = names[pairing.Male];
        row.Chance = Text(ReadableFraction(pairing.Chance, decimalSeparator));
        row.ExactChance = Text(pairing.Chance.Text());
        row.Percent = Text(ChanceText(pairing.Chance, decimalSeparator));
        row.ChanceValue = pairing.Chance.ToDouble();
        row.AtLeastOne = ClutchPercent(pairing.AtLeastOne, pairing.Chance.IsOne(), decimalSeparator);
        row.AtLeastOneValue = pairing.AtLeastOne;
        rows.Pairings.push_back(std::move(row));
    }
    rows.Plans.reserve(plan.Plans.size());
    for (const THoldbackPlan& step : plan.Plans) {
        TPlanRow row;
        row.Female = step.Female;
        row.Male = step.Male;
        row.FirstPairing = names[step.Female] + QStringLiteral(" \u00d7 ") + names[step.Male];
        row.Holdback = Text(std::string(SexWord(step.HoldbackSex)) + ", " + LooksName(step.HoldbackLooks));
        row.Partner = step.Partner ? names[*step.Partner]
                                   : QStringLiteral("sibling holdback (%1)").arg(Text(LooksName(step.PartnerLooks)));
        row.Chance = Text(ReadableFraction(step.Chance, decimalSeparator));
        row.ExactChance = Text(step.Chance.Text());
        row.Percent = Text(ChanceText(step.Chance, decimalSeparator));
        row.ChanceValue = step.Chance.ToDouble();
        row.HoldbackChance = ClutchPercent(step.HoldbackChance, false, decimalSeparator);
        row.HoldbackChanceValue = step.HoldbackChance;
        row.PlanChance = ClutchPercent(step.PlanChance, false, decimalSeparator);
        row.PlanChanceValue = step.PlanChance;
        rows.Plans.push_back(std::move(row));
    }
    for (const std::string& line : plan.NotReckoned) {
        rows.NotReckoned << Text(line);
    }
    return rows;
}

void TPairingTableModel::SetRows(std::vector<TPairingRow> rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int TPairingTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TPairingTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TPairingTableModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const TPairingRow& row = rows_.at(static_cast<std::size_t>(index.row()));
    switch (role) {
    case FemaleRole:
        return QVariant::fromValue<qint64>(row.Female);
    case MaleRole:
        return QVariant::fromValue<qint64>(row.Male);
    case TOddsModel::ChanceRole:
        if (index.column() == Percent) {
            return row.ChanceValue;
        }
        return index.column() == AtLeastOne ? QVariant(row.AtLeastOneValue) : QVariant();
    case Qt::TextAlignmentRole:
        return index.column() >= Chance ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    case Qt::ToolTipRole:
        return index.column() == Chance ? QVariant(row.ExactChance) : QVariant();
    case Qt::DisplayRole:
        break;
    default:
        return {};
    }
    switch (index.column()) {
    case Female:
        return row.FemaleName;
    case Male:
        return row.MaleName;
    case Chance:
        return row.Chance;
    case Percent:
        return row.Percent;
    case AtLeastOne:
        return row.AtLeastOne;
    default:
        return {};
    }
}

QVariant TPairingTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    static const std::array<const char*, ColumnCount> kHeadings = {"Female", "Male", "Chance", "%", "At least one"};
    return Heading(kHeadings, section);
}

void THoldbackPlanTableModel::SetRows(std::vector<TPlanRow> rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int THoldbackPlanTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int THoldbackPlanTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant THoldbackPlanTableModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const TPlanRow& row = rows_.at(static_cast<std::size_t>(index.row()));
    switch (role) {
    case TPairingTableModel::FemaleRole:
        return QVariant::fromValue<qint64>(row.Female);
    case TPairingTableModel::MaleRole:
        return QVariant::fromValue<qint64>(row.Male);
    case TOddsModel::ChanceRole:
        if (index.column() == Percent) {
            return row.ChanceValue;
        }
        if (index.column() == PlanChance) {
            return row.PlanChanceValue;
        }
        return index.column() == HoldbackChance ? QVariant(row.HoldbackChanceValue) : QVariant();
    case Qt::TextAlignmentRole:
        return index.column() <= HoldbackChance ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    case Qt::ToolTipRole:
        return index.column() == Chance ? QVariant(row.ExactChance) : QVariant();
    case Qt::DisplayRole:
        break;
    default:
        return {};
    }
    switch (index.column()) {
    case PlanChance:
        return row.PlanChance;
    case FirstPairing:
        return row.FirstPairing;
    case Holdback:
        return row.Holdback;
    case Partner:
        return row.Partner;
    case Chance:
        return row.Chance;
    case Percent:
        return row.Percent;
    case HoldbackChance:
        return row.HoldbackChance;
    default:
        return {};
    }
}

QVariant THoldbackPlanTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    static const std::array<const char*, ColumnCount> kHeadings = {
        "Plan gives one", "Per egg", "Chance", "Holdback chance", "First pairing", "Holdback", "Partner"};
    return Heading(kHeadings, section);
}

std::vector<TProofMateRow> BuildProofMateRows(const TCollection& collection, const TProofResult& proof,
                                              const std::string& decimalSeparator)
{
    std::map<TAnimalId, QString> names;
    for (const TAnimal& animal : collection.Animals) {
        names.emplace(animal.Id, Text(animal.Name));
    }
    std::vector<TProofMateRow> rows;
    rows.reserve(proof.Mates.size());
    for (const TProofMate& mate : proof.Mates) {
        TProofMateRow row;
        row.Mate = mate.Mate;
        row.Name = names[mate.Mate];
        row.ProofChance = ClutchPercent(mate.ProofChance, false, decimalSeparator);
        row.ProofChanceValue = mate.ProofChance;
        row.Eggs95 = EggsText(mate.Eggs95);
        row.Eggs99 = EggsText(mate.Eggs99);
        row.AfterNone = Text(ChanceText(mate.AfterNone, decimalSeparator) + " (" +
                             ReadableFraction(mate.AfterNone, decimalSeparator) + ")");
        row.ExactAfterNone = Text(mate.AfterNone.Text());
        rows.push_back(std::move(row));
    }
    return rows;
}

void TProofMateTableModel::SetRows(std::vector<TProofMateRow> rows, int clutch)
{
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
    if (clutch != clutch_) {
        clutch_ = clutch;
        emit headerDataChanged(Qt::Horizontal, ProofChance, ProofChance);
    }
}

int TProofMateTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TProofMateTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TProofMateTableModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const TProofMateRow& row = rows_.at(static_cast<std::size_t>(index.row()));
    switch (role) {
    case TPairingTableModel::FemaleRole:
        return QVariant::fromValue<qint64>(row.Mate);
    case TOddsModel::ChanceRole:
        return index.column() == ProofChance ? QVariant(row.ProofChanceValue) : QVariant();
    case Qt::TextAlignmentRole:
        return index.column() >= ProofChance && index.column() <= Eggs99 ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                                                         : QVariant();
    case Qt::ToolTipRole:
        return index.column() == AfterNone ? QVariant(row.ExactAfterNone) : QVariant();
    case Qt::DisplayRole:
        break;
    default:
        return {};
    }
    switch (index.column()) {
    case Mate:
        return row.Name;
    case ProofChance:
        return row.ProofChance;
    case Eggs95:
        return row.Eggs95;
    case Eggs99:
        return row.Eggs99;
    case AfterNone:
        return row.AfterNone;
    default:
        return {};
    }
}

QVariant TProofMateTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    if (section == ProofChance) {
        return QStringLiteral("Proof in %1").arg(clutch_);
    }
    static const std::array<const char*, ColumnCount> kHeadings = {"Mate", "", "Eggs for 95%", "Eggs for 99%",
                                                                   "If none shows"};
    return Heading(kHeadings, section);
}

}  // namespace clutchcast::ui
