#pragma once
// The odds table as the view shows it: sorted by a click on a heading, on the
// exact values rather than the texts (a third click gives back the engine's
// order, likeliest first), with a tooltip per heading and the whole text as
// the tooltip of the cells that a column too narrow for them cuts.

#include <QSortFilterProxyModel>

namespace clutchcast::ui {

class TOddsModel;

class TOddsSortModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit TOddsSortModel(TOddsModel* source, QObject* parent = nullptr);

    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role = Qt::DisplayRole) const override;

protected:
    [[nodiscard]] bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    const TOddsModel* source_;
};

}  // namespace clutchcast::ui
