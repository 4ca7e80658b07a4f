#pragma once
// Keeping every column of a record table in view and readable: the width a
// table is given shared among its columns, the whole text of a cell that is
// cut shown as its tooltip, and no focus mark on a row nobody chose.

#include <QObject>
#include <QString>

#include <vector>

class QTableView;

namespace clutchcast::ui {

// One column's share of a table's width: at least the width of Sample (or
// the heading, if wider), and Weight parts of what is left over (0: none).
struct TColumnShare {
    QString Sample;
    int Weight = 0;
};

// Shares the table's width among its columns by weight whenever the table is
// resized (and its model reset), so no column is pushed out of view while there is room for all;
// only when the minimums do not fit does the table scroll sideways.
// The table's model must be set first.
void ShareColumns(QTableView* table, std::vector<TColumnShare> shares);

// Shows a cut cell's whole text as its tooltip where the model gives none.
void ShowCutCellsAsTips(QTableView* table);

// Draws the focus mark only on a selected row: a table given the focus by
// Tab has a current cell but no selection, and a mark there reads as a choice
// the keeper did not make.
void HideFocusMarkUntilSelected(QTableView* table);

}  // namespace clutchcast::ui
