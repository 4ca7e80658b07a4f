#pragma once
// Saving and copying what the window shows: the report as a text file and the
// Punnett square for a spreadsheet, from the memo's and the grid's context
// menus. Nothing is written but the file the user chose, and that only
// through SaveFileWhole (file_saving.h).

#include <QByteArray>
#include <QString>

#include <memory>

class QMenu;
class QPlainTextEdit;

namespace clutchcast {
class TStringGridStore;
}  // namespace clutchcast

namespace clutchcast::ui {

class TComponentOwner;
class TStringGrid;

// What the memo shows as a text file: UTF-8, every line ending in "\n".
[[nodiscard]] QByteArray ReportFileText(const QString& memoText);

// Adds "Save Report As…" (action "actSaveReport") to the memo's context menu.
void AddReportActions(QPlainTextEdit* memo, TComponentOwner& owner);
// The memo's context menu: the editor's own items, then "Save Report As…".
[[nodiscard]] std::unique_ptr<QMenu> ReportMenu(QPlainTextEdit& memo);

// Gives the grid the context menu "Copy Square" (tab-separated, to the
// clipboard; action "actCopySquare") and "Save Square As…" (CSV;
// "actSaveSquare"), both of every cell of store.
void AddSquareActions(TStringGrid* grid, const clutchcast::TStringGridStore& store, TComponentOwner& owner);

}  // namespace clutchcast::ui
