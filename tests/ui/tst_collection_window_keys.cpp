// The window by keyboard: the main window's Tab order to its button, the
// mnemonics of every tab, the shortcuts, Insert, Enter and Delete on the
// Animals' and the Clutches' rows, and Tab through every tab's controls.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include <map>

#include "collection_window_fixture.h"
#include "ui/collection/clutch_table_model.h"

using namespace collection_driver;
using namespace collection_window_tests;
using namespace window_driver;
using clutchcast::ui::TfrmCollection;

// Drives the collection window with synthetic key presses and checks what the user would see:
// focus, the dialogs that open, and the texts in the table rows. Each slot but the first opens the
// window afresh through Open(), and the slots that need animals fill it with AddFamily before
// sending keys. Keys that open a dialog go through WithDialog, whose second function works on the
// dialog and whose effects are checked once it returns. Slots paired with a _data function run
// once for each row of it.
class TestCollectionKeys : public TCollectionWindowFixture {
    Q_OBJECT

private slots:
    // The second Tab goes to whatever widget then has the focus, so each step starts where the
    // last one really ended.
    void mainWindowTabOrderEndsWithOddsThenCollection()
    {
        auto* clear = Control<QPushButton>(*main_, QStringLiteral("btnClear"));
        clear->setFocus();
        // Focus arrives only once the window is active, which can take some turns of the event
        // loop, hence the retrying check.
        QTRY_VERIFY(clear->hasFocus());
        QTest::keyClick(clear, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("btnOdds"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("btnCollection"));
        QCOMPARE(Control<QPushButton>(*main_, QStringLiteral("btnCollection"))->text(),
                 QStringLiteral("Collection\u2026"));
    }

    // Alt and a letter reaches one control only, on every tab: the menus,
    // the tabs and the labels and buttons shown with them.
    void everyMnemonicIsUniqueOnEveryTab()
    {
        TfrmCollection* window = Open();
        auto* tabs = In<QTabWidget>(window, QStringLiteral("tabs"));
        for (int tab = 0; tab < tabs->count(); ++tab) {
            // Switching the page hides the other pages' controls, so two tabs may use the same
            // letter without a clash; texts and seen start empty for each tab for the same reason.
            tabs->setCurrentIndex(tab);
            QStringList texts;
            for (const QAction* menu : window->menuBar()->actions()) {
                texts << menu->text();
            }
            // The tab titles are all in reach whichever page is shown, so every title counts on
            // every tab.
            for (int other = 0; other < tabs->count(); ++other) {
                texts << tabs->tabText(other);
            }
            for (const QLabel* label : window->findChildren<QLabel*>()) {
                // A label's mnemonic moves the focus to its buddy; without a buddy it takes no key
                // and cannot clash. isVisibleTo leaves out labels on the pages not shown.
                if (label->isVisibleTo(window) && label->buddy() != nullptr) {
                    texts << label->text();
                }
            }
            for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
                if (button->isVisibleTo(window)) {
                    texts << button->text();
                }
            }
            std::map<QKeySequence, QString> seen;
            for (const QString& text : texts) {
                const QKeySequence key = QKeySequence::mnemonic(text);
                // A text without a marked letter gives an empty sequence. Two such texts would
                // otherwise count as a clash.
                if (key.isEmpty()) {
                    continue;
                }
                // emplace keeps the first entry when the key is already there, so at still points
                // to the earlier text and the message can name both.
                const auto [at, added] = seen.emplace(key, text);
                QVERIFY2(added,
                         qPrintable(QStringLiteral("%1: \"%2\" and \"%3\"").arg(tabs->tabText(tab), at->second, text)));
            }
        }
    }

    void theShortcutsOpenTheirDialogs_data()
    {
        // The column names must match those in QFETCH. The control is an object name that tells
        // the dialogs apart: edName stands for the animal's, tvBabies for the clutch's.
        QTest::addColumn<QKeySequence>("key");
        QTest::addColumn<QString>("control");
        QTest::newRow("Insert: new animal") << QKeySequence(Qt::Key_Insert) << QStringLiteral("edName");
        QTest::newRow("Ctrl+Shift+A: new animal")
            << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A) << QStringLiteral("edName");
        QTest::newRow("Ctrl+Shift+C: new clutch")
            << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C) << QStringLiteral("tvBabies");
    }

    void theShortcutsOpenTheirDialogs()
    {
        QFETCH(QKeySequence, key);
        QFETCH(QString, control);
        TfrmCollection* window = Open();
        window->activateWindow();
        QTRY_VERIFY(window->isActiveWindow());
        auto* animals = In<QTableView>(window, QStringLiteral("tvAnimals"));
        animals->setFocus();
        // Stays false both when no dialog comes up and when one without the named control does, so
        // one check covers both.
        bool opened = false;
        WithDialog([&] { QTest::keySequence(animals, key); },
                   [&](QDialog* dialog) { opened = dialog->findChild<QWidget*>(control) != nullptr; });
        QVERIFY(opened);
        // Find: the filter field, ready to type over.
        window->activateWindow();
        // The dialog had the activation; the field can take the focus only after the window has it
        // back.
        QTRY_VERIFY(window->isActiveWindow());
        QTest::keySequence(animals, QKeySequence::Find);
        QTRY_VERIFY(In<QLineEdit>(window, QStringLiteral("edFilter"))->hasFocus());
    }

    // One long story in which each step rests on the one before. Animals are taken by position:
    // Rose is 0, Peach 2, Bolt 3, and Kid, added here, 4.
    void theKeysEditTheTablesRows()
    {
        TfrmCollection* window = Open();
        AddFamily(window);
        RecordNormalBabies(window, 10);
        window->activateWindow();
        QTRY_VERIFY(window->isActiveWindow());
        auto* animals = In<QTableView>(window, QStringLiteral("tvAnimals"));

        // Insert: a new animal; with parents it takes proven hets only, and
        // a proven Hypo het of two animals without Hypo is a clash.
        WithDialog([&] { QTest::keyClick(animals, Qt::Key_Insert); },
                   [&](QDialog* dialog) {
                       Fill(dialog, Entry(QStringLiteral("Kid"), QStringLiteral("male"), {}, {},
                                          QStringLiteral("Peach"), QStringLiteral("Bolt")));
                       // A failed check inside this function leaves only the function, not the
                       // test slot.
                       QVERIFY(PickerEntry(dialog, QStringLiteral("cpLooks"), QStringLiteral("het Hypo")).isValid());
                       for (const char* possible : {"66% het Hypo", "50% het Hypo"}) {
                           QVERIFY2(!PickerEntry(dialog, QStringLiteral("cpLooks"), QLatin1String(possible)).isValid(),
                                    possible);
                       }
                       Tick(dialog, QStringLiteral("cpLooks"), QStringLiteral("het Hypo"));
                       PressOk(dialog);
                       QVERIFY(!dialog->isVisible());
                   });
        // Amel is certain because Kid's sire Bolt is a visual Amel, and the Hypo clash leaves that
        // part of the text alone.
        QCOMPARE(Hets(window, QStringLiteral("Kid")), QStringLiteral("het Amel, Hypo: records clash"));
        QVERIFY(Hets(window, QStringLiteral("Peach")).endsWith(QStringLiteral("Hypo: records clash")));

        // Delete asks, and a parent stays: the question names its offspring.
        window->SelectAnimal(window->Collection().Animals.at(3).Id);  // Bolt
        animals->setFocus();
        QTest::keyClick(animals, Qt::Key_Delete);
        QCOMPARE(messages_.size(), 1);
        QVERIFY2(messages_.constFirst().contains(QStringLiteral("Bolt")), qPrintable(messages_.constFirst()));
        QCOMPARE(window->Collection().Animals.size(), std::size_t{5});
        window->SelectAnimal(window->Collection().Animals.at(4).Id);  // Kid
        QTest::keyClick(animals, Qt::Key_Delete);
        QCOMPARE(window->Collection().Animals.size(), std::size_t{4});
        // With Kid gone the Hypo clash goes too, and the ten normal babies by Bolt speak again.
        // Peach starts at 2/3 het, and a het would have all ten normal with chance 1/1024: (2/3 x
        // 1/1024) / (2/3 x 1/1024 + 1/3) = 1/513, or 0.19%.
        QVERIFY(Hets(window, QStringLiteral("Peach")) == QStringLiteral("0.19% het Amel"));

        // Enter edits the selected animal; a sold one can be hidden.
        window->SelectAnimal(window->Collection().Animals.at(0).Id);  // Rose
        WithDialog([&] { QTest::keyClick(animals, Qt::Key_Return); },
                   [&](QDialog* dialog) {
                       QCOMPARE(In<QLineEdit>(dialog, QStringLiteral("edName"))->text(), QStringLiteral("Rose"));
                       auto* status = In<QComboBox>(dialog, QStringLiteral("cmbStatus"));
                       status->setCurrentIndex(status->findText(QStringLiteral("sold")));
                       PressOk(dialog);
                   });
        QCOMPARE(AnimalRow(window, QStringLiteral("Rose")).value(5), QStringLiteral("sold"));
        auto* shown = In<QComboBox>(window, QStringLiteral("cmbShown"));
        shown->setCurrentIndex(1);
        QVERIFY(AnimalRow(window, QStringLiteral("Rose")).isEmpty());
        // Four animals are left after Kid's deletion, less the sold Rose.
        QCOMPARE(animals->model()->rowCount(), 3);
        shown->setCurrentIndex(0);

        // The clutch: Enter edits it (two Amel babies prove Peach a het),
        // Delete removes it (and Peach is a 2/3 het again).
        In<QTabWidget>(window, QStringLiteral("tabs"))->setCurrentIndex(1);
        auto* clutches = In<QTableView>(window, QStringLiteral("tvClutches"));
        clutches->setFocus();
        // Enter and Delete act on the current row, so one has to be set first.
        clutches->setCurrentIndex(clutches->model()->index(0, 0));
        WithDialog([&] { QTest::keyClick(clutches, Qt::Key_Return); },
                   [&](QDialog* dialog) {
                       QCOMPARE(In<QTableWidget>(dialog, QStringLiteral("tvBabies"))->rowCount(), 1);
                       // The look and the count are set before btnAddBabies is pressed, which
                       // turns them into a second row beside the 10 normal.
                       Tick(dialog, QStringLiteral("cpBabyLooks"), QStringLiteral("Amel"));
                       In<QSpinBox>(dialog, QStringLiteral("seCount"))->setValue(2);
                       QTest::mouseClick(In<QPushButton>(dialog, QStringLiteral("btnAddBabies")), Qt::LeftButton);
                       PressOk(dialog);
                   });
        QCOMPARE(clutches->model()->index(0, clutchcast::ui::TClutchTableModel::Babies).data().toString(),
                 QStringLiteral("10 normal; 2 Amel"));
        // An Amel baby needs the gene from both parents, so Peach must carry it however many
        // normal babies stand beside it.
        QCOMPARE(Hets(window, QStringLiteral("Peach")), QStringLiteral("het Amel"));
        clutches->setCurrentIndex(clutches->model()->index(0, 0));
        QCOMPARE(In<QTabWidget>(window, QStringLiteral("tabs"))->currentIndex(), 1);  // a reload stays on the tab
        window->activateWindow();
        clutches->setFocus();
        QTRY_VERIFY(clutches->hasFocus());
        QTest::keyClick(clutches, Qt::Key_Delete);
        QCOMPARE(clutches->model()->rowCount(), 0);
        // Without the clutch only her parents count. Two hets give normal babies in the ratio of
        // one clear to two hets, so 2/3.
        QCOMPARE(Hets(window, QStringLiteral("Peach")), QStringLiteral("66.67% het Amel"));
    }

    void tabReachesEveryControlAndComesBack_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QStringList>("controls");  // the first is where Tab starts
        QTest::newRow("Animals") << 0 << QStringList{"edFilter", "cmbShown", "tvAnimals", "card"};
        // qt_tabwidget_tabbar is the name Qt itself gives the tab bar inside a QTabWidget.
        QTest::newRow("Pairs") << 2
                               << QStringList{"cmbFemale",           "cmbMale",     "sePairClutch",       "tvPairOdds",
                                              "btnShowInCalculator", "btnCopyPair", "qt_tabwidget_tabbar"};
    }

    void tabReachesEveryControlAndComesBack()
    {
        QFETCH(int, tab);
        QFETCH(QStringList, controls);
        TfrmCollection* window = Open();
        AddFamily(window);
        // Tab skips disabled buttons, and the Pairs tab's two are disabled while there are no
        // odds, so a pair is chosen first. The tab is set afterwards, so that the data row decides
        // which page is shown.
        window->ShowPairOdds(window->Collection().Animals.at(2).Id, window->Collection().Animals.at(3).Id);
        In<QTabWidget>(window, QStringLiteral("tabs"))->setCurrentIndex(tab);
        window->activateWindow();
        auto* first = In<QWidget>(window, controls.constFirst());
        first->setFocus();
        QTRY_VERIFY(first->hasFocus());
        const QStringList reached = TabRound(first, 16);
        QCOMPARE(QApplication::focusWidget(), first);
        // Only presence is checked, not the order, and further controls on the way do no harm.
        for (const QString& name : controls) {
            QVERIFY2(reached.contains(name), qPrintable(reached.join(' ')));
        }
    }
};

COLLECTION_WINDOW_TESTS(TestCollectionKeys)
#include "tst_collection_window_keys.moc"
