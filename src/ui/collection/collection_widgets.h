#pragma once
// Small pieces the collection's dialogs share: a picker of an animal by name,
// the name of an animal by id and back, the label that shows why a record was
// refused.

#include <QIcon>
#include <QLabel>
#include <QString>
#include <QVariant>

#include <exception>
#include <initializer_list>
#include <optional>

#include "engine/family/collection.h"

class QComboBox;
class QPushButton;
class QTableView;
class QWidget;

namespace clutchcast::ui {

// An editable list of the collection's animals of sex (empty first: none),
// with completion on the typed name; leaves out the animal skip.
[[nodiscard]] QComboBox* AnimalPicker(QWidget* parent, const QString& objectName, const TCollection& collection,
                                      TSex sex, TAnimalId skip = 0);
// Once a name is chosen from a picker's completion list, the focus goes on to
// next, so that the keys typed after it fill the next field instead of
// replacing the name just chosen.
void MoveOnWhenChosen(QComboBox* picker, QWidget* next);
// Tab goes through the widgets in this order (a widget with children, such
// as a looks picker, takes them along in their own order).
void TabInOrder(std::initializer_list<QWidget*> widgets);

// Sizes a dialog as its layout asks, within its screen's free area less a
// title bar: on a small or scaled screen its lists give up rows rather than
// the dialog its buttons.
void FitOnScreen(QWidget* dialog);
// Fills a picker again from the collection, keeping what it shows; quietly.
void FillAnimalPicker(QComboBox* picker, const TCollection& collection, TSex sex, TAnimalId skip = 0);
[[nodiscard]] QString AnimalName(const TCollection& collection, std::optional<TAnimalId> id);
// The animal named (trimmed); nothing for an empty name. A name the collection
// does not hold raises std::runtime_error naming it and its role ("dam").
[[nodiscard]] std::optional<TAnimalId> AnimalOfName(const TCollection& collection, const QString& name,
                                                    const QString& role);
// A read-only table of records: whole rows picked one at a time, Tab on to
// the next control rather than through the cells; a cut cell's text as its
// tooltip, and no focus mark until a row is chosen.
void SetUpRecordTable(QTableView* table);
// The mark of a record that cannot be true (reasons: why, empty for none):
// a warning icon for Qt::DecorationRole, the reasons for Qt::ToolTipRole,
// nothing for other roles.
[[nodiscard]] QVariant ImpossibleMark(const QString& reasons, int role);
// A refusal as plain to see as a message box's: the style's warning icon
// drawn in the label's left margin, beside text in the window's own colour.
class TRefusalLabel : public QLabel {
    Q_OBJECT
public:
    explicit TRefusalLabel(QWidget* parent);
    [[nodiscard]] QIcon Icon() const { return icon_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QIcon icon_;
    int iconSize_ = 0;
};

// A TRefusalLabel, hidden until a refusal is shown; selectable, wrapping.
[[nodiscard]] QLabel* ErrorLabel(QWidget* parent);
// Shows why a command failed in an ErrorLabel.
void ShowError(QLabel* label, const std::exception& error);

// "Use stored values", hidden until another program's change is offered.
[[nodiscard]] QPushButton* UseStoredButton(QWidget* parent);
// What an editor says when the record it opened on was changed (offered:
// the stored one can be taken with the button) or removed by another program.
void ShowStaleRecord(QLabel* label, QPushButton* useStored, const QString& record, bool offered);
// ... and once the stored record fills the dialog.
void ShowStoredTaken(QLabel* label, QPushButton* useStored);

// Runs an editor's store command. Nothing may unwind through Qt: a refusal or
// failure goes into the error label, and the dialog stays open.
template <class TCommand>
[[nodiscard]] bool RunStoreCommand(QLabel* errorLabel, TCommand&& command)
{
    try {
        command();
        return true;
    } catch (const std::exception& error) {
        ShowError(errorLabel, error);
        return false;
    }
}

}  // namespace clutchcast::ui
