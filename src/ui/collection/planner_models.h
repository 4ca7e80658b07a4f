#pragma once
// The planner's answers as tables: the direct pairings and the two-generation
// plans of PlanPairings, and the test mates of ProveHet. Each is a row struct
// built once per answer (the texts in the engine's words) and a model over
// those rows, reset once per answer. The rows are built where the answer is
// reckoned, so a planner run in a worker hands the window finished rows.

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

#include "engine/family/collection.h"
#include "engine/planner/pairing_planner.h"

namespace clutchcast::ui {

struct TPairingRow {
    TAnimalId Female = 0;
    TAnimalId Male = 0;
    QString FemaleName;
    QString MaleName;
    QString Chance;       // per egg: "1/4", or "≈ 1 in 1.23 × 10⁹" for a long fraction
    QString ExactChance;  // the exact fraction, for the tooltip
    QString Percent;      // "25.00%"
    double ChanceValue = 0;
    QString AtLeastOne;  // in a clutch: "98.66%"
    double AtLeastOneValue = 0;
};

struct TPlanRow {
    TAnimalId Female = 0;  // the first pairing
    TAnimalId Male = 0;
    QString FirstPairing;  // "Ember × Bolt"
    QString Holdback;      // "male, Amel"
    QString Partner;       // a name, or "sibling holdback (normal)"
    QString Chance;
    QString ExactChance;
    QString Percent;
    double ChanceValue = 0;
    QString HoldbackChance;
    double HoldbackChanceValue = 0;
    QString PlanChance;  // that the plan gives a target baby: "12.34%"
    double PlanChanceValue = 0;
};

struct TPlannerRows {
    std::vector<TPairingRow> Pairings;
    std::vector<TPlanRow> Plans;
    QStringList NotReckoned;
};

// The rows of a plan of collection, as the companion words them.
[[nodiscard]] TPlannerRows BuildPlannerRows(const TCollection& collection, const TPlanResult& plan,
                                            const std::string& decimalSeparator);

class TPairingTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum TColumn { Female, Male, Chance, Percent, AtLeastOne, ColumnCount };
    static constexpr int FemaleRole = Qt::UserRole;
    static constexpr int MaleRole = Qt::UserRole + 2;  // ChanceRole is UserRole + 1

    using QAbstractTableModel::QAbstractTableModel;

    void SetRows(std::vector<TPairingRow> rows);
    [[nodiscard]] const std::vector<TPairingRow>& Rows() const { return rows_; }

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role = Qt::DisplayRole) const override;

private:
    std::vector<TPairingRow> rows_;
};

class THoldbackPlanTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum TColumn { PlanChance, Percent, Chance, HoldbackChance, FirstPairing, Holdback, Partner, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    void SetRows(std::vector<TPlanRow> rows);
    [[nodiscard]] const std::vector<TPlanRow>& Rows() const { return rows_; }

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role = Qt::DisplayRole) const override;

private:
    std::vector<TPlanRow> rows_;
};

struct TProofMateRow {
    TAnimalId Mate = 0;
    QString Name;
    QString ProofChance;  // "99.90%"
    double ProofChanceValue = 0;
    QString Eggs95;  // "5", or "more than 100"
    QString Eggs99;
    QString AfterNone;  // "0.01% (1/1537)"
    QString ExactAfterNone;
};

[[nodiscard]] std::vector<TProofMateRow> BuildProofMateRows(const TCollection& collection, const TProofResult& proof,
                                                            const std::string& decimalSeparator);

class TProofMateTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum TColumn { Mate, ProofChance, Eggs95, Eggs99, AfterNone, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    // The clutch names the proof column's heading.
    void SetRows(std::vector<TProofMateRow> rows, int clutch);
    [[nodiscard]] const std::vector<TProofMateRow>& Rows() const { return rows_; }

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role = Qt::DisplayRole) const override;

private:
    std::vector<TProofMateRow> rows_;
    int clutch_ = 0;
};

}  // namespace clutchcast::ui
