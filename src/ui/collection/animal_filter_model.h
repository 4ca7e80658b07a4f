#pragma once
// What the animal table shows of the model: sorted on a heading's click,
// narrowed by the filter field (name, looks or hets containing the text) and
// by which animals are kept in view.

#include <QSortFilterProxyModel>

namespace clutchcast::ui {

enum class TAnimalsShown {
    All,         // every animal
    NotGone,     // without the sold and the deceased
    ActiveOnly,  // without holdbacks too
};

class TAnimalFilterModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit TAnimalFilterModel(QObject* parent = nullptr);
    void SetText(const QString& text);
    void SetShown(TAnimalsShown shown);

protected:
    [[nodiscard]] bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    QString text_;
    TAnimalsShown shown_ = TAnimalsShown::All;
};

}  // namespace clutchcast::ui
