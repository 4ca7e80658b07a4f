/*
 * Gives the report memo and the square's grid their save and copy commands. Each action hands its
 * work to the owner's Dispatch, and both saves run through SaveAs, which asks for a name, makes
 * the content and writes it. Contents are read when the command runs, not when the action is
 * added. The memo gets its command within the standard text menu, while the grid's menu consists
 * of its own actions.
 */
#include "ui/save_and_copy.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QPlainTextEdit>

#include "engine/cross/grid_text.h"
#include "ui/controls.h"
#include "ui/file_saving.h"

namespace clutchcast::ui {

namespace {

// Asks for a file name and saves what make gives there; a failure is shown
// with its reason.
template <class TMake>
void SaveAs(QWidget* parent, const QString& caption, const QString& suggestedName, const QString& filter,
            const QString& what, TMake make)
{
    const QString path = AskSaveFileName(parent, caption, suggestedName, filter);
    // No name means nothing to save; make has not run yet, so no content is built in vain.
    if (path.isEmpty()) {
        return;
    }
    const TFileSaveResult result = SaveFileWhole(path, make());
    if (!result.saved) {
        ShowMessage(parent, TMessageKind::Warning,
                    QStringLiteral("%1 could not be saved to %2:\n%3").arg(what, path, result.error));
    }
}

// The widget owns the action, and the object name is what a later findChild looks it up by.
QAction* AddAction(QWidget* widget, const char* name, const QString& text)
{
    auto* action = new QAction(text, widget);
    action->setObjectName(QLatin1String(name));
    return action;
}

}  // namespace

// Ends the text with a line break exactly once: "abc" gains one, "abc\n" stays as it is, and an
// empty report stays an empty file.
QByteArray ReportFileText(const QString& memoText)
{
    QByteArray text = memoText.toUtf8();
    if (!text.isEmpty() && !text.endsWith('\n')) {
        text += '\n';
    }
    return text;
}

// The handlers keep a reference to owner, so it must outlive the memo's use of them.
void AddReportActions(QPlainTextEdit* memo, TComponentOwner& owner)
{
    QAction* save = AddAction(memo, "actSaveReport", QStringLiteral("Save Report As\u2026"));
    QObject::connect(save, &QAction::triggered, memo, [memo, &owner] {
        owner.Dispatch([memo] {
            SaveAs(memo->window(), QStringLiteral("Save Report As"), QStringLiteral("Clutchcast report.txt"),
                   QStringLiteral("Text files (*.txt);;All files (*)"), QStringLiteral("The report"),
                   [memo] { return ReportFileText(memo->toPlainText()); });
        });
    });
    // With this policy the memo no longer opens its built-in menu but emits the signal handled
    // below.
    memo->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(memo, &QWidget::customContextMenuRequested, memo, [memo](const QPoint& pos) {
        const std::unique_ptr<QMenu> menu = ReportMenu(*memo);
        // A scroll area reports the position in its viewport's coordinates, hence the mapping from
        // there. exec returns once the menu has closed, and only then is the menu destroyed.
        menu->exec(memo->viewport()->mapToGlobal(pos));
    });
}

// Call AddReportActions on the memo first, as the action is looked up among its direct children.
// The caller owns the menu, but the action still belongs to the memo and survives it, ready for
// the next menu.
std::unique_ptr<QMenu> ReportMenu(QPlainTextEdit& memo)
{
    std::unique_ptr<QMenu> menu(memo.createStandardContextMenu());
    menu->addSeparator();
    menu->addAction(memo.findChild<QAction*>(QStringLiteral("actSaveReport"), Qt::FindDirectChildrenOnly));
    return menu;
}

// Both store and owner are captured by reference and must outlive the grid's actions.
void AddSquareActions(TStringGrid* grid, const clutchcast::TStringGridStore& store, TComponentOwner& owner)
{
    QAction* copy = AddAction(grid, "actCopySquare", QStringLiteral("Copy Square"));
    QObject::connect(copy, &QAction::triggered, grid, [&store, &owner] {
        owner.Dispatch(
            [&store] { QApplication::clipboard()->setText(FromStore(GridText(store, TGridTextFormat::Tabs))); });
    });
    QAction* save = AddAction(grid, "actSaveSquare", QStringLiteral("Save Square As\u2026"));
    QObject::connect(save, &QAction::triggered, grid, [grid, &store, &owner] {
        owner.Dispatch([grid, &store] {
            SaveAs(grid->window(), QStringLiteral("Save Square As"), QStringLiteral("Punnett square.csv"),
                   QStringLiteral("CSV files (*.csv);;All files (*)"), QStringLiteral("The square"),
                   [&store] { return QByteArray::fromStdString(GridText(store, TGridTextFormat::Csv)); });
        });
    });
    grid->addActions({copy, save});
    // Under this policy the menu is built from the widget's own action list, so the actions must
    // be added to the grid and not merely be its children.
    grid->setContextMenuPolicy(Qt::ActionsContextMenu);
}

}  // namespace clutchcast::ui
