#pragma once
// Drives the collection window and its dialogs as a keeper would: finds
// controls and actions by name, reads the tables' rows, types into pickers,
// ticks a catalogue picker's entries, presses OK and runs a modal dialog's
// steps.

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <QTreeView>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>

#include "ui/collection/animal_table_model.h"
#include "ui/collection/collection_window.h"
#include "window_driver.h"

namespace collection_driver {

// The named child of parent; a test that asks for one that is not there stops.
template <class T>
T* In(const QWidget* parent, const QString& name)
{
    T* child = parent->findChild<T*>(name);
    if (child == nullptr) {
        qFatal("no %s", qPrintable(name));
    }
    return child;
}

// An animal record as a test writes it to the file.
inline clutchcast::TAnimal Animal(const char* name, clutchcast::TSex sex,
                                  std::optional<clutchcast::TAnimalId> dam = std::nullopt,
                                  std::optional<clutchcast::TAnimalId> sire = std::nullopt)
{
    clutchcast::TAnimal animal;
    animal.Name = name;
    animal.Sex = sex;
    animal.Dam = dam;
    animal.Sire = sire;
    return animal;
}

// The window's action of that name (actNewAnimal, actImport…).
inline QAction* Action(const QWidget* window, const char* name)
{
    return In<QAction>(window, QString::fromLatin1(name));
}

// The id of the animal of that name in the window's records.
inline clutchcast::TAnimalId IdOf(const clutchcast::ui::TfrmCollection* window, const QString& name)
{
    for (const clutchcast::TAnimal& animal : window->Collection().Animals) {
        if (QString::fromStdString(animal.Name) == name) {
            return animal.Id;
        }
    }
    qFatal("no animal %s", qPrintable(name));
}

// Every cell of a row as the model shows it.
inline QStringList RowTexts(const QAbstractItemModel* model, int row)
{
    QStringList cells;
    for (int column = 0; column < model->columnCount(); ++column) {
        cells << model->index(row, column).data().toString();
    }
    return cells;
}

// The row of the named animal as the Animals table shows it now, without
// waiting for the chances; none when it is not shown.
inline QStringList AnimalRowNow(const clutchcast::ui::TfrmCollection* window, const QString& name)
{
    const QAbstractItemModel* model = In<QTableView>(window, QStringLiteral("tvAnimals"))->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->index(row, clutchcast::ui::TAnimalTableModel::Name).data().toString() == name) {
            return RowTexts(model, row);
        }
    }
    return {};
}

// Waits for the work in the background (the chances, planning, import) to
// end, then lets what it sent reach the window: an answer that must not show
// has then had every chance to.
inline void FinishBackgroundWork()
{
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// The row of the named animal as the table shows it, its chances reckoned.
inline QStringList AnimalRow(const clutchcast::ui::TfrmCollection* window, const QString& name)
{
    FinishBackgroundWork();
    return AnimalRowNow(window, name);
}

// Presses Tab from the focused first until the focus comes back to it, at
// most presses times; the names of the controls reached on the way.
inline QStringList TabRound(const QWidget* first, int presses)
{
    QStringList reached;
    for (int i = 0; i < presses && (reached.isEmpty() || QApplication::focusWidget() != first); ++i) {
        reached << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    return reached;
}

// The test's own settings and data home (where the default collection file
// is) in folder, while the answer lives.
[[nodiscard]] inline std::unique_ptr<window_driver::TEnvironmentOverride> UseFolder(const QTemporaryDir& folder)
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.filePath(QStringLiteral("config")));
    QSettings().clear();
    return std::make_unique<window_driver::TEnvironmentOverride>(
        std::initializer_list<std::pair<const char*, const char*>>{
            {"XDG_DATA_HOME", qPrintable(folder.filePath(QStringLiteral("data")))}});
}

// The refusal a dialog shows beside its fields, or nothing.
inline QString ErrorText(const QDialog* dialog)
{
    const auto* label = In<QLabel>(dialog, QStringLiteral("lbError"));
    return label->isVisible() ? label->text() : QString();
}

inline void PressOk(QDialog* dialog)
{
    QTest::mouseClick(In<QDialogButtonBox>(dialog, {})->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

inline void Type(QComboBox* picker, const QString& text)
{
    picker->lineEdit()->clear();
    QTest::keyClicks(picker->lineEdit(), text);
}

// The entry of a catalogue picker (its prefix: "cpLooks", "cpTarget"…) as
// its tree shows it now ("Snow", "66% het Hypo"), under any group; invalid
// when it is not in view.
inline QModelIndex PickerEntry(const QWidget* parent, const QString& prefix, const QString& entry)
{
    const QAbstractItemModel* model = In<QTreeView>(parent, prefix + QStringLiteral("Tree"))->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex group = model->index(row, 0);
        for (int child = 0; child < model->rowCount(group); ++child) {
            if (model->index(child, 0, group).data().toString() == entry) {
                return model->index(child, 0, group);
            }
        }
    }
    return {};
}

inline bool IsTicked(const QWidget* parent, const QString& prefix, const QString& entry)
{
    return PickerEntry(parent, prefix, entry).data(Qt::CheckStateRole).toInt() == Qt::Checked;
}

// The words a picker's ticks make and the reader's refusal of them, as the
// lines under its tree show them.
inline QString PickerWords(const QWidget* parent, const QString& prefix)
{
    return In<QLabel>(parent, prefix + QStringLiteral("Summary"))->text();
}
inline QString PickerProblem(const QWidget* parent, const QString& prefix)
{
    return In<QLabel>(parent, prefix + QStringLiteral("Problem"))->text();
}

enum class TTickBy { Keys, Mouse };

// Ticks the entry of a catalogue picker (or unticks it, when ticked) as a
// keeper does: types the entry into the filter, then goes down into the
// tree to it and presses Space, or clicks its box; Escape then empties the
// filter. An entry that the filter does not bring into view fails the test.
inline void Tick(const QWidget* parent, const QString& prefix, const QString& entry, TTickBy by = TTickBy::Keys)
{
    auto* filter = In<QLineEdit>(parent, prefix + QStringLiteral("Filter"));
    auto* tree = In<QTreeView>(parent, prefix + QStringLiteral("Tree"));
    filter->selectAll();
    QTest::keyClicks(filter, entry);
    const bool was = IsTicked(parent, prefix, entry);
    if (by == TTickBy::Keys) {
        QTest::keyClick(filter, Qt::Key_Down);
        QModelIndex current = tree->currentIndex();
        while (!(current.parent().isValid() && current.data().toString() == entry)) {
            QTest::keyClick(tree, Qt::Key_Down);
            QVERIFY2(tree->currentIndex() != current,
                     qPrintable(QStringLiteral("no entry \"%1\" in %2").arg(entry, prefix)));
            current = tree->currentIndex();
        }
        QTest::keyClick(tree, Qt::Key_Space);
    } else {
        const QModelIndex index = PickerEntry(parent, prefix, entry);
        QVERIFY2(index.isValid(), qPrintable(QStringLiteral("no entry \"%1\" in %2").arg(entry, prefix)));
        tree->scrollTo(index);
        QStyleOptionViewItem option;
        option.initFrom(tree->viewport());
        option.rect = tree->visualRect(index);
        option.features = QStyleOptionViewItem::HasCheckIndicator;
        const QRect box = tree->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, tree);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, box.center());
    }
    QVERIFY2(IsTicked(parent, prefix, entry) != was, qPrintable(QStringLiteral("\"%1\" did not change").arg(entry)));
    QTest::keyClick(tree, Qt::Key_Escape);
    QVERIFY(filter->text().isEmpty());
}

// Runs drive on the next modal dialog once its loop runs, after open (a key
// press, an action) opened it.
inline void WithDialog(const std::function<void()>& open, const std::function<void(QDialog*)>& drive)
{
    bool ran = false;
    // A timer owned here, not a single-shot lambda: the analyser took the
    // latter for a leak inside Qt.
    QTimer driver;
    driver.setSingleShot(true);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog != nullptr);
        ran = true;
        drive(dialog);
        if (dialog->isVisible()) {
            dialog->reject();
        }
    });
    driver.start(0);
    open();
    QVERIFY(ran);
}

inline void WithDialog(QAction* action, const std::function<void(QDialog*)>& drive)
{
    WithDialog([action] { action->trigger(); }, drive);
}

}  // namespace collection_driver
