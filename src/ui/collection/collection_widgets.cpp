#include "ui/collection/collection_widgets.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableView>

#include <algorithm>
#include <stdexcept>

namespace clutchcast::ui {

QComboBox* AnimalPicker(QWidget* parent, const QString& objectName, const TCollection& collection, TSex sex,
                        TAnimalId skip)
{
    auto* picker = new QComboBox(parent);
    picker->setObjectName(objectName);
    picker->setEditable(true);
    picker->setInsertPolicy(QComboBox::NoInsert);
    FillAnimalPicker(picker, collection, sex, skip);
    picker->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    picker->completer()->setFilterMode(Qt::MatchContains);
    picker->completer()->setCompletionMode(QCompleter::PopupCompletion);
    picker->setCurrentIndex(0);
    return picker;
}

void FillAnimalPicker(QComboBox* picker, const TCollection& collection, TSex sex, TAnimalId skip)
{
    const QString typed = picker->currentText();
    const QSignalBlocker quiet(picker);
    picker->clear();
    picker->addItem(QString());
    for (const TAnimal& animal : collection.Animals) {
        if (animal.Sex == sex && animal.Id != skip) {
            picker->addItem(QString::fromStdString(animal.Name), QVariant::fromValue<qint64>(animal.Id));
        }
    }
    picker->setCurrentIndex(std::max(0, picker->findText(typed)));
    picker->setEditText(typed);
}

QString AnimalName(const TCollection& collection, std::optional<TAnimalId> id)
{
    if (!id) {
        return {};
    }
    const auto found = std::find_if(collection.Animals.begin(), collection.Animals.end(),
                                    [id](const TAnimal& animal) { return animal.Id == *id; });
    return found == collection.Animals.end() ? QString() : QString::fromStdString(found->Name);
}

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
}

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

QLabel* ErrorLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("lbError"));
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setForegroundRole(QPalette::Highlight);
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
