/*
 * Holds the widgets and lookups that the collection's dialogs and tables share. The animal pickers
 * work on names: AnimalPicker and FillAnimalPicker offer them, AnimalName turns an id into a name
 * and AnimalOfName turns the typed text back into an id. The refusal label and the "Use stored
 * values" button start hidden, and the Show functions set their text and visibility together, so a
 * dialog does not have to keep the two in step. The rest fits dialogs to the screen, chains the
 * Tab order and gives record tables one look.
 */
#include "ui/collection/collection_widgets.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableView>

#include <algorithm>
#include <stdexcept>

#include "engine/family/id_index.h"
#include "ui/collection/table_fit.h"

namespace clutchcast::ui {

// Makes an editable list of the animals of one sex, leaving out the one with id skip, which opens
// on the blank entry. The items are a snapshot: FillAnimalPicker has to be called again when the
// collection changes.
QComboBox* AnimalPicker(QWidget* parent, const QString& objectName, const TCollection& collection, TSex sex,
                        TAnimalId skip)
{
    auto* picker = new QComboBox(parent);
    picker->setObjectName(objectName);
    // Must come before the completer is used, since a combo box that is not editable has none.
    picker->setEditable(true);
    // Pressing Enter on an unknown name must not add it to the list as if it were an animal.
    picker->setInsertPolicy(QComboBox::NoInsert);
    FillAnimalPicker(picker, collection, sex, skip);
    picker->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    // Matches anywhere in the name, so "am" also offers "Pam".
    picker->completer()->setFilterMode(Qt::MatchContains);
    picker->completer()->setCompletionMode(QCompleter::PopupCompletion);
    picker->setCurrentIndex(0);
    return picker;
}

// The picker must be editable, as its completer is what reports the choice. With next as the
// context object, the connection ends when next is destroyed.
void MoveOnWhenChosen(QComboBox* picker, QWidget* next)
{
    // Queued: after the completer has put the name in and handed the focus back.
    QObject::connect(
        picker->completer(), qOverload<const QString&>(&QCompleter::activated), next,
        [next] { next->setFocus(Qt::TabFocusReason); }, Qt::QueuedConnection);
}

// Shrinks the dialog to the free area of its screen, but not below its minimum size hint. A dialog
// wanting 700 by 900 on an area of 1366 by 768, with 30 for title bar and frame, becomes 700 by
// 738 if its minimum allows.
void FitOnScreen(QWidget* dialog)
{
    dialog->adjustSize();
    const QScreen* screen = dialog->screen();
    if (screen == nullptr) {
        return;
    }
    const QRect area = screen->availableGeometry();
    // resize sets the size without the window frame, so the frame's height is taken off the area
    // first.
    const int titleBar = dialog->style()->pixelMetric(QStyle::PM_TitleBarHeight) +
                         2 * dialog->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    const QSize least = dialog->minimumSizeHint();
    dialog->resize(std::max(least.width(), std::min(dialog->width(), area.width())),
                   std::max(least.height(), std::min(dialog->height(), area.height() - titleBar)));
}

// Links each widget to the one before it, so a, b, c gives a to b and then b to c. The second link
// relies on the first, so the pairs must be set in this order.
void TabInOrder(std::initializer_list<QWidget*> widgets)
{
    QWidget* previous = nullptr;
    for (QWidget* widget : widgets) {
        if (previous != nullptr) {
            QWidget::setTabOrder(previous, widget);
        }
        previous = widget;
    }
}

// Rebuilds the list while keeping what the user typed, even when it matches no animal.
void FillAnimalPicker(QComboBox* picker, const TCollection& collection, TSex sex, TAnimalId skip)
{
    // Read before clear, which empties the edit field as well.
    const QString typed = picker->currentText();
    // Keeps the picker's own signals quiet until the function returns, so listeners do not take
    // the refill for a choice by the user.
    const QSignalBlocker quiet(picker);
    picker->clear();
    picker->addItem(QString());
    for (const TAnimal& animal : collection.Animals) {
        if (animal.Sex == sex && animal.Id != skip) {
            picker->addItem(QString::fromStdString(animal.Name), QVariant::fromValue<qint64>(animal.Id));
        }
    }
    // findText gives -1 for text not in the list, and max turns that into the blank entry at 0.
    // Setting the index overwrites the edit field, so the typed text is put back last.
    picker->setCurrentIndex(std::max(0, picker->findText(typed)));
    picker->setEditText(typed);
}

// Gives an empty name both for no id and for an id that is not in the collection.
QString AnimalName(const TCollection& collection, std::optional<TAnimalId> id)
{
    if (!id) {
        return {};
    }
    const TAnimal* animal = FindAnimal(collection.Animals, *id);
    return animal == nullptr ? QString() : QString::fromStdString(animal->Name);
}

// A blank name gives no id, a known name gives its id, and an unknown one throws with role in the
// message, such as "(dam)". The comparison is exact and minds case, although the completer does
// not.
std::optional<TAnimalId> AnimalOfName(const TCollection& collection, const QString& name, const QString& role)
{
    const std::string wanted = name.trimmed().toStdString();
    if (wanted.empty()) {
        return std::nullopt;
    }
    const auto found = std::find_if(collection.Animals.begin(), collection.Animals.end(),
                                    [&wanted](const TAnimal& animal) { return animal.Name == wanted; });
    if (found == collection.Animals.end()) {
        throw std::runtime_error(QStringLiteral("no animal named \"%1\" in the collection (%2)")
                                     .arg(QString::fromStdString(wanted), role)
                                     .toStdString());
    }
    return found->Id;
}

void SetUpRecordTable(QTableView* table)
{
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setTabKeyNavigation(false);
    table->setAlternatingRowColors(true);
    table->setWordWrap(false);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    ShowCutCellsAsTips(table);
    HideFocusMarkUntilSelected(table);
}

// Meant for a model's data(): it answers the icon and tooltip roles, and gives an empty value for
// other roles or when there are no reasons.
QVariant ImpossibleMark(const QString& reasons, int role)
{
    if (reasons.isEmpty()) {
        return {};
    }
    if (role == Qt::DecorationRole) {
        return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
    }
    if (role == Qt::ToolTipRole) {
        return QStringLiteral("Cannot be true (kept as recorded; correct it to clear this mark): %1").arg(reasons);
    }
    return {};
}

TRefusalLabel::TRefusalLabel(QWidget* parent)
    : QLabel(parent), icon_(style()->standardIcon(QStyle::SP_MessageBoxWarning)),
      iconSize_(style()->pixelMetric(QStyle::PM_SmallIconSize))
{
    const int gap = style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing);
    // The left margin reserves room for the icon that paintEvent draws. A style may report -1 for
    // the spacing, hence the floor of 4: a 16-pixel icon then gets a margin of 20.
    setContentsMargins(iconSize_ + std::max(gap, 4), 0, 0, 0);
    setMinimumHeight(iconSize_);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void TRefusalLabel::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    QPainter painter(this);
    // Beside the first line of the text, however many lines it wraps to.
    const int lines = std::max(1, (height() + fontMetrics().lineSpacing() - 1) / fontMetrics().lineSpacing());
    const int top = lines > 1 ? 0 : std::max(0, (height() - iconSize_) / 2);
    icon_.paint(&painter, QRect(0, top, iconSize_, iconSize_));
}

QLabel* ErrorLabel(QWidget* parent)
{
    auto* label = new TRefusalLabel(parent);
    label->setObjectName(QStringLiteral("lbError"));
    label->setWordWrap(true);
    // Messages can quote names the user typed, and plain text keeps any markup in them from being
    // interpreted.
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->hide();
    return label;
}

void ShowError(QLabel* label, const std::exception& error)
{
    label->setText(QString::fromUtf8(error.what()));
    label->show();
}

QPushButton* UseStoredButton(QWidget* parent)
{
    auto* button = new QPushButton(QStringLiteral("&Use stored values"), parent);
    button->setObjectName(QStringLiteral("btnUseStored"));
    button->setAutoDefault(false);
    button->setToolTip(QStringLiteral("Fill the dialog with the record as it is stored now"));
    button->hide();
    return button;
}

// offered tells the two cases apart: true when a changed record can still be taken over, false
// when it was removed and there is nothing to fill in, so the button is hidden.
void ShowStaleRecord(QLabel* label, QPushButton* useStored, const QString& record, bool offered)
{
    label->setText(offered ? QStringLiteral("%1 was changed by another program since this dialog opened; nothing "
                                            "was written. \u201cUse stored values\u201d shows what is stored now.")
                                 .arg(record)
                           : QStringLiteral("%1 was removed by another program since this dialog opened; nothing "
                                            "was written.")
                                 .arg(record));
    label->show();
    useStored->setVisible(offered);
}

void ShowStoredTaken(QLabel* label, QPushButton* useStored)
{
    label->setText(QStringLiteral("The dialog shows the stored values now; OK saves it as it stands."));
    label->show();
    useStored->hide();
}

}  // namespace clutchcast::ui
