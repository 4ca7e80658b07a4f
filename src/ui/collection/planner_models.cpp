/*
 * Turns the planner's and the proof's answers into rows of finished texts and numbers, and serves
 * those rows to Qt's table views. The Build functions take the texts from the shared wording
 * functions and the raw numbers from the result itself, matching the two by position. SetRows then
 * swaps a whole answer into a model under a reset, and data() picks a field by role and column
 * without reckoning anything. Column numbers tie the parts together: they index the shared
 * headings, and the comparisons in data() rely on their order.
 */
#include "ui/collection/planner_models.h"

#include <array>
#include <map>

#include "store/plan_rows.h"
#include "ui/odds_model.h"

namespace clutchcast::ui {

namespace {

// The size goes along because a string_view need not end in a null character. The bytes are read
// as UTF-8, so signs such as "×" and "≈" in the texts survive.
QString Text(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The window's columns are the shared ones, in their order.
static_assert(static_cast<int>(TPairingColumn::AtLeastOne) == TPairingTableModel::AtLeastOne);
// Comparing the last column's number stops the build when a column is added on one side only. Here
// both must be 6.
static_assert(static_cast<int>(TPlanColumn::Partner) == THoldbackPlanTableModel::Partner);
static_assert(static_cast<int>(TProofColumn::AfterNone) == TProofMateTableModel::AfterNone);

// No value means that the largest clutch is still not enough, so the limit itself is named: 5
// gives "5", and none gives "more than 100" when kMaxClutch is 100.
QString EggsText(const std::optional<int>& eggs)
{
    return eggs ? QString::number(*eggs) : QStringLiteral("more than %1").arg(kMaxClutch);
}

// N comes from the array, so one function serves heading lists of different lengths. The range is
// checked before the cast, since -1 would become a huge index and at() would throw.
template <std::size_t N>
QVariant Heading(const std::array<std::string_view, N>& headings, int section)
{
    if (section < 0 || section >= static_cast<int>(N)) {
        return {};
    }
    return Text(headings.at(static_cast<std::size_t>(section)));
}

// The pair and its chance per egg, which a pairing's row and a plan's share.
template <class TRow, class TWords>
void SetPerEgg(TRow& row, const TWords& words, const TFraction& chance)
{
    // A template, because the two row structs share these member names but no base. The chance is
    // kept both as text and as a number: 1/4 is also stored as 0.25, which data() hands out under
    // ChanceRole.
    row.Female = words.Female;
    row.Male = words.Male;
    row.Chance = Text(words.Chance);
    row.ExactChance = Text(words.ExactChance);
    row.Percent = Text(words.Percent);
    row.ChanceValue = chance.ToDouble();
}

}  // namespace

// The wording and the plan are walked with one index, so PlanRows must give its rows in the plan's
// order and no more of them than the plan has; the plan is indexed unchecked. Texts come from the
// words, numbers from the plan.
TPlannerRows BuildPlannerRows(const TCollection& collection, const TPlanResult& plan,
                              const std::string& decimalSeparator)
{
    const TPlanRowsWords words = PlanRows(collection, plan, decimalSeparator);
    TPlannerRows rows;
    rows.Pairings.reserve(words.Pairings.size());
    for (std::size_t at = 0; at < words.Pairings.size(); ++at) {
        const TPairingWords& each = words.Pairings[at];
        const TDirectPairing& pairing = plan.Pairings[at];
        TPairingRow row;
        SetPerEgg(row, each, pairing.Chance);
        row.FemaleName = Text(each.FemaleName);
        row.MaleName = Text(each.MaleName);
        row.AtLeastOne = Text(each.AtLeastOne);
        row.AtLeastOneValue = pairing.AtLeastOne;
        rows.Pairings.push_back(std::move(row));
    }
    rows.Plans.reserve(words.Plans.size());
    for (std::size_t at = 0; at < words.Plans.size(); ++at) {
        const TPlanWords& each = words.Plans[at];
        // The same pairing by position as above, this time between the worded plans and the plan's
        // own steps.
        const THoldbackPlan& step = plan.Plans[at];
        TPlanRow row;
        SetPerEgg(row, each, step.Chance);
        row.FirstPairing = Text(each.FirstPairing);
        row.Holdback = Text(each.Holdback);
        row.Partner = Text(each.Partner);
        row.HoldbackChance = Text(each.HoldbackChance);
        row.HoldbackChanceValue = step.HoldbackChance;
        row.PlanChance = Text(each.PlanChance);
        row.PlanChanceValue = step.PlanChance;
        rows.Plans.push_back(std::move(row));
    }
    // These lines are already text in the plan, so they bypass the wording step.
    for (const std::string& line : plan.NotReckoned) {
        rows.NotReckoned << Text(line);
    }
    return rows;
}

// The rows may change only between the two reset calls: views drop their old indexes there and
// then ask for the counts afresh. An index kept from before the reset must not be used after it.
void TPairingTableModel::SetRows(std::vector<TPairingRow> rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

// A table's cells have no children, so a valid parent gets 0; only the root has rows.
int TPairingTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TPairingTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

// The index check comes first because it guarantees a row within rows_ for the at() below. Roles
// that differ from the display text are answered in the first switch; DisplayRole breaks out of it
// to the switch by column.
QVariant TPairingTableModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const TPairingRow& row = rows_.at(static_cast<std::size_t>(index.row()));
    switch (role) {
    // The ids are given whatever the column, so activating any cell of a row leads to its pair.
    case FemaleRole:
        return QVariant::fromValue<qint64>(row.Female);
    case MaleRole:
        return QVariant::fromValue<qint64>(row.Male);
    // The number behind a percentage, for the two columns that have one: a "25.00%" cell gives
    // 0.25. Other columns give an invalid QVariant.
    case TOddsModel::ChanceRole:
        if (index.column() == Percent) {
            return row.ChanceValue;
        }
        return index.column() == AtLeastOne ? QVariant(row.AtLeastOneValue) : QVariant();
    // Relies on the column order: Chance, Percent and AtLeastOne come last and are aligned right,
    // while the names before them keep the default.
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
    // Row headings and other roles go to Qt's default, which numbers rows from 1.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    static_assert(kPairingHeadings.size() == ColumnCount);
    return Heading(kPairingHeadings, section);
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

// Answers to the same role numbers as the pairing table, so a receiver can read the pair from
// either table without knowing which one it has.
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
    // Here the number columns come first, up to HoldbackChance, so the comparison runs the other
    // way from the pairing table's.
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
    static_assert(kPlanHeadings.size() == ColumnCount);
    return Heading(kPlanHeadings, section);
}

// Words and mates are matched by position, as in BuildPlannerRows, so ProofMateRows must keep the
// order of proof.Mates. The egg counts are worded here from the result's optional numbers.
std::vector<TProofMateRow> BuildProofMateRows(const TCollection& collection, const TProofResult& proof,
                                              const std::string& decimalSeparator)
{
    const std::vector<TProofMateWords> words = ProofMateRows(collection, proof, decimalSeparator);
    std::vector<TProofMateRow> rows;
    rows.reserve(words.size());
    for (std::size_t at = 0; at < words.size(); ++at) {
        const TProofMateWords& each = words[at];
        const TProofMate& mate = proof.Mates[at];
        TProofMateRow row;
        row.Mate = each.Mate;
        row.Name = Text(each.Name);
        row.ProofChance = Text(each.ProofChance);
        row.ProofChanceValue = mate.ProofChance;
        row.Eggs95 = EggsText(mate.Eggs95);
        row.Eggs99 = EggsText(mate.Eggs99);
        row.AfterNone = Text(each.AfterNone);
        row.ExactAfterNone = Text(each.ExactAfterNone);
        rows.push_back(std::move(row));
    }
    return rows;
}

// The clutch is stored before the signal goes out, because a listening header may ask headerData
// at once. An unchanged clutch sends no signal.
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
    // The mate's id goes out under FemaleRole whatever the animal's sex. MaleRole falls to the
    // default and gives no value.
    case TPairingTableModel::FemaleRole:
        return QVariant::fromValue<qint64>(row.Mate);
    case TOddsModel::ChanceRole:
        return index.column() == ProofChance ? QVariant(row.ProofChanceValue) : QVariant();
    // Bounded on both sides, because AfterNone follows the number columns but holds a longer text
    // such as "0.01% (1/1537)".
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

// The headings are worded on request rather than read from a fixed list, since the clutch size is
// part of them. The range check keeps the cast within the proof's columns.
QVariant TProofMateTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    if (section < 0 || section >= ColumnCount) {
        return {};
    }
    // The columns are the proof's, in its order.
    return Text(ProofHeading(static_cast<TProofColumn>(section), clutch_));
}

}  // namespace clutchcast::ui
