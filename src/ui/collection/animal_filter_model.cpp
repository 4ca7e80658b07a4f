/*
 * Decides which animals stay in view in the table and how they sort. Both setters store one
 * criterion and invalidate the filter, which makes the proxy put its source rows through
 * filterAcceptsRow again; there a row must pass the choice by status before its text is looked at.
 */
#include "ui/collection/animal_filter_model.h"

#include "engine/family/collection.h"
#include "ui/collection/animal_table_model.h"

namespace clutchcast::ui {

TAnimalFilterModel::TAnimalFilterModel(QObject* parent) : QSortFilterProxyModel(parent)
{
    setSortRole(TAnimalTableModel::SortRole);
    setSortCaseSensitivity(Qt::CaseInsensitive);
    setSortLocaleAware(true);
}

void TAnimalFilterModel::SetText(const QString& text)
{
    text_ = text.trimmed();
    invalidateFilter();
}

void TAnimalFilterModel::SetShown(TAnimalsShown shown)
{
    shown_ = shown;
    invalidateFilter();
}

bool TAnimalFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const QAbstractItemModel* model = sourceModel();
    const auto status =
        static_cast<TStatus>(model->index(sourceRow, 0, sourceParent).data(TAnimalTableModel::StatusRole).toInt());
    // Both narrower settings drop these two, so ActiveOnly is this test and the holdback test
    // below taken together.
    if (shown_ != TAnimalsShown::All && (status == TStatus::Sold || status == TStatus::Deceased)) {
        return false;
    }
    if (shown_ == TAnimalsShown::ActiveOnly && status == TStatus::Holdback) {
        return false;
    }
    if (text_.isEmpty()) {
        return true;
    }
    for (const int column : {TAnimalTableModel::Name, TAnimalTableModel::Looks, TAnimalTableModel::Hets}) {
        if (model->index(sourceRow, column, sourceParent).data().toString().contains(text_, Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

}  // namespace clutchcast::ui
