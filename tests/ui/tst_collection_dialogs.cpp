// The collection's dialogs where a keeper's record is at stake: an edit that
// another program overtook is refused with the stored values offered, a
// laid date is kept as typed or refused beside its field, named babies are
// stored with their clutch, and records that cannot be true are marked.
// Each test works on a real collection file in its own temporary folder.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <sqlite3.h>

#include "collection_driver.h"
#include "store/collection_rules.h"
#include "store/collection_store.h"
#include "store/record_words.h"
#include "ui/collection/clutch_table_model.h"
#include "ui/collection/collection_window.h"
#include "ui/controls/user_prompts.h"
#include "window_driver.h"

using namespace collection_driver;
using clutchcast::TAnimal;
using clutchcast::TClutch;
using clutchcast::TCollectionStore;
using clutchcast::TSex;
using clutchcast::ui::TfrmCollection;

// Drives the window's dialogs with keys and clicks, then reads the collection file through a
// second TCollectionStore, so what a dialog shows and what reached the file are checked apart.
// Before each test function or data row, init makes a new folder, file and window holding the same
// three animals, and cleanup drops them again. A second store on the same file also plays the
// other program, which writes while a dialog is open. The question asker is installed once for the
// whole run and reports through questions_ and answer_, so init has to reset both.
class TestCollectionDialogs : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<window_driver::TEnvironmentOverride> dataHome_;
    std::unique_ptr<TfrmCollection> window_;
    // Shared by the window and by each store a test opens itself. The window sees what such a
    // store wrote only once it reads the file again, hence the Reload calls after direct writes.
    QString file_;
    QStringList questions_;
    // Read at the moment a question is asked, so a test sets it before the key or click that leads
    // to the question.
    bool answer_ = true;

    // Peach and Bolt, founders hatched in 2019, and Pip2, their daughter.
    void AddFamily()
    {
        TCollectionStore store(file_.toStdString());
        TAnimal peach = Animal("Peach", TSex::Female);
        peach.Hatched = 2019;
        peach.Id = store.AddAnimal(peach);
        // The copy takes over the hatch year 2019 and also Peach's id, which the id returned by
        // AddAnimal replaces below.
        TAnimal bolt = peach;
        bolt.Name = "Bolt";
        bolt.Sex = TSex::Male;
        bolt.Id = store.AddAnimal(bolt);
        // The parents have to be stored first, because their ids go into this record. No hatch
        // year is given, and the overtaken edit below relies on that when it expects an empty one.
        store.AddAnimal(Animal("Pip2", TSex::Female, peach.Id, bolt.Id));
        window_->Reload();
    }
    // The clutch dialog, for Peach × Bolt, with the laid date typed.
    void TypeClutch(QDialog* dialog, const QString& laid)
    {
        Type(In<QComboBox>(dialog, QStringLiteral("cmbDam")), QStringLiteral("Peach"));
        Type(In<QComboBox>(dialog, QStringLiteral("cmbSire")), QStringLiteral("Bolt"));
        auto* edit = In<QLineEdit>(dialog, QStringLiteral("edLaid"));
        edit->setFocus();
        // Key clicks add to what the field holds, so it is emptied first. With an empty laid text
        // nothing is typed and the field stays blank, which is the case of an unknown date.
        edit->clear();
        QTest::keyClicks(edit, laid);
    }

private slots:
    void initTestCase()
    {
        window_driver::PrepareWindowTests();
        // Stands in for the question box, so no test waits for a person. The question is noted
        // before the answer is given, so a test can count the questions whichever way they were
        // answered.
        clutchcast::ui::SetQuestionAsker([this](QWidget*, const QString& question) {
            questions_ << question;
            return answer_;
        });
        // Messages are dropped without a trace. What a dialog refuses is therefore checked by its
        // error text and not by a message.
        clutchcast::ui::SetMessageShower([](QWidget*, clutchcast::ui::TMessageKind, const QString&) {});
    }

    void init()
    {
        folder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(folder_->isValid());
        // Set before the window is made and held until after it is gone, so the window spends its
        // whole life under this override.
        dataHome_ = UseFolder(*folder_);
        file_ = folder_->filePath(QStringLiteral("collection.sqlite"));
        questions_.clear();
        answer_ = true;
        window_ = std::make_unique<TfrmCollection>(nullptr, ".");
        QVERIFY(window_->OpenFile(file_));
        window_->show();
        // Comes last because it ends in a Reload, which needs the window to exist and to have the
        // file open.
        AddFamily();
    }

    void cleanup()
    {
        // The reverse of the order in init: the window goes while its folder and override still
        // stand, and the folder is removed last.
        window_.reset();
        dataHome_.reset();
        folder_.reset();
    }

    void anEditAnotherProgramOvertookIsNotWrittenOver()
    {
        window_->SelectAnimal(IdOf(window_.get(), "Pip2"));
        // The first callable opens the dialog, the second works on it while it is open. Everything
        // the companion does in there falls between the dialog's reading of the record and its OK.
        WithDialog([this] { Action(window_.get(), "actEditAnimal")->trigger(); },
                   [this](QDialog* dialog) {
                       // Meanwhile the companion renames and sells her.
                       TCollectionStore companion(file_.toStdString());
                       // Kept unchanged beside the edited copy, since EditAnimal takes both the
                       // new values and the ones the edit started from.
                       const TAnimal seen = *companion.FindAnimal("Pip2");
                       TAnimal sold = seen;
                       sold.Name = "Pip";
                       sold.Notes = "went to Anna";
                       sold.Status = clutchcast::TStatus::Sold;
                       companion.EditAnimal(sold, seen);

                       auto* name = In<QLineEdit>(dialog, QStringLiteral("edName"));
                       // The file says Pip by now, but the open dialog still holds the values it
                       // was opened with.
                       QCOMPARE(name->text(), QStringLiteral("Pip2"));
                       // The companion left the hatch year alone, so the two edits touch different
                       // fields. The refusal must come all the same: the record is guarded as a
                       // whole, not field by field.
                       In<QSpinBox>(dialog, QStringLiteral("seHatched"))->setValue(2023);
                       PressOk(dialog);
                       QVERIFY(dialog->isVisible());
                       QVERIFY2(ErrorText(dialog).startsWith(
                                    QStringLiteral("Pip2 was changed by another program since this dialog opened")),
                                qPrintable(ErrorText(dialog)));
                       // Checks both halves of the refusal: the companion's notes are still there,
                       // and the 2023 from the dialog did not slip in beside them.
                       QCOMPARE(companion.FindAnimal("Pip")->Notes, std::string("went to Anna"));
                       QCOMPARE(companion.FindAnimal("Pip")->Hatched, std::optional<int>());

                       // The stored values, taken, are what OK then writes.
                       auto* useStored = In<QPushButton>(dialog, QStringLiteral("btnUseStored"));
                       QVERIFY(useStored->isVisible());
                       QTest::mouseClick(useStored, Qt::LeftButton);
                       QCOMPARE(name->text(), QStringLiteral("Pip"));
                       QCOMPARE(In<QComboBox>(dialog, QStringLiteral("cmbStatus"))->currentText(),
                                QStringLiteral("sold"));
                       // The stored record has no hatch year, so the keeper's own change is
                       // entered again on top of the values just taken.
                       In<QSpinBox>(dialog, QStringLiteral("seHatched"))->setValue(2023);
                       PressOk(dialog);
                       QVERIFY2(!dialog->isVisible(), qPrintable(ErrorText(dialog)));
                       const TAnimal stored = *companion.FindAnimal("Pip");
                       // Notes and status come from the companion, the year from the dialog. The
                       // second OK must keep the first two while adding the third.
                       QCOMPARE(stored.Notes, std::string("went to Anna"));
                       QCOMPARE(stored.Status, clutchcast::TStatus::Sold);
                       QCOMPARE(stored.Hatched, std::optional<int>(2023));
                   });
    }

    void aClutchEditAnotherProgramOvertookIsNotWrittenOver()
    {
        TCollectionStore companion(file_.toStdString());
        TClutch clutch;
        clutch.Dam = IdOf(window_.get(), "Peach");
        clutch.Sire = IdOf(window_.get(), "Bolt");
        clutch.Eggs = 10;
        const clutchcast::TClutchId id = companion.RecordClutch(clutch);
        // The window has to have read the clutch before it can be asked to edit it by id.
        window_->Reload();
        WithDialog([this, id] { window_->EditClutch(id); },
                   [&](QDialog* dialog) {
                       // Three egg counts tell the sources apart: the dialog opened on 10, the
                       // companion stores 12 and the keeper enters 8. After the refusal the file
                       // must still say 12, and taking the stored values must turn the field from
                       // 8 to 12.
                       TClutch seen = companion.Clutch(id);
                       TClutch recounted = seen;
                       recounted.Eggs = 12;
                       companion.EditClutch(recounted, seen);
                       In<QSpinBox>(dialog, QStringLiteral("seEggs"))->setValue(8);
                       PressOk(dialog);
                       QVERIFY(dialog->isVisible());
                       QVERIFY2(ErrorText(dialog).startsWith(
                                    QStringLiteral("The clutch of Peach and Bolt was changed by another program")),
                                qPrintable(ErrorText(dialog)));
                       QCOMPARE(companion.Clutch(id).Eggs, std::optional<int>(12));
                       QTest::mouseClick(In<QPushButton>(dialog, QStringLiteral("btnUseStored")), Qt::LeftButton);
                       QCOMPARE(In<QSpinBox>(dialog, QStringLiteral("seEggs"))->value(), 12);
                   });
        // The window's remove of what it showed is refused too.
        TClutch seen = companion.Clutch(id);
        TClutch again = seen;
        again.Eggs = 13;
        companion.EditClutch(again, seen);
        auto* clutches = In<QTableView>(window_.get(), QStringLiteral("tvClutches"));
        clutches->selectRow(0);
        TClutch shown = window_->Collection().Clutches.at(0);
        // Pins down what the window knows before the remove. It first read 10 eggs, so 12 means it
        // has read the file again since, while the 13 just written has not reached it.
        QCOMPARE(shown.Eggs, std::optional<int>(12));
        // The asker answers yes here, so if the clutch survives, it is not because a question was
        // answered with no.
        Action(window_.get(), "actRemoveClutch")->trigger();
        QCOMPARE(companion.Load().Clutches.size(), std::size_t{1});
    }

    // Records another program removed while their dialogs were open: nothing
    // is written, each dialog says so and has no stored values to offer.
    void anEditOfARemovedRecordWritesNothingAndSaysSo()
    {
        TCollectionStore companion(file_.toStdString());
        TClutch clutch;
        clutch.Dam = IdOf(window_.get(), "Peach");
        clutch.Sire = IdOf(window_.get(), "Bolt");
        const clutchcast::TClutchId id = companion.RecordClutch(clutch);
        window_->Reload();
        window_->SelectAnimal(IdOf(window_.get(), "Pip2"));
        WithDialog(Action(window_.get(), "actEditAnimal"), [&](QDialog* dialog) {
            // RemoveAnimal takes the whole record, so it is read afresh just before.
            companion.RemoveAnimal(*companion.FindAnimal("Pip2"));
            In<QSpinBox>(dialog, QStringLiteral("seHatched"))->setValue(2023);
            PressOk(dialog);
            QVERIFY(dialog->isVisible());
            QCOMPARE(ErrorText(dialog), QStringLiteral("Pip2 was removed by another program since this dialog opened; "
                                                       "nothing was written."));
            // isHidden asks whether the button itself was hidden, whereas isVisible would also be
            // false merely because a parent is not on screen.
            QVERIFY(In<QPushButton>(dialog, QStringLiteral("btnUseStored"))->isHidden());
        });
        // OK on a removed record must not bring it back as a new one.
        QVERIFY(!companion.FindAnimal("Pip2").has_value());
        WithDialog([this, id] { window_->EditClutch(id); },
                   [&](QDialog* dialog) {
                       companion.RemoveClutch(companion.Clutch(id));
                       In<QSpinBox>(dialog, QStringLiteral("seEggs"))->setValue(8);
                       PressOk(dialog);
                       QVERIFY(dialog->isVisible());
                       QCOMPARE(ErrorText(dialog),
                                QStringLiteral("The clutch of Peach and Bolt was removed by another program since this "
                                               "dialog opened; nothing was written."));
                       QVERIFY(In<QPushButton>(dialog, QStringLiteral("btnUseStored"))->isHidden());
                   });
        QVERIFY(companion.Load().Clutches.empty());
    }

    // Qt Test runs the test once for each row, with init and cleanup around it, so each row starts
    // from a file without clutches.
    void theLaidDateIsKeptAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");  // empty: refused beside the field
        QTest::newRow("iso") << "2024-05-10"
                             << "2024-05-10";
        QTest::newRow("first of a month") << "2024-12-01"
                                          << "2024-12-01";
        // A blank field is accepted and stored as no date. The word "unknown" stands for that in
        // the table, since an empty second column already means refused.
        QTest::newRow("unknown") << ""
                                 << "unknown";
        QTest::newRow("digits only") << "20270301"
                                     << "";
        // 2025 is not a leap year, so the form is right but the day does not exist.
        QTest::newRow("no such day") << "2025-02-29"
                                     << "";
        QTest::newRow("day first") << "10.05.2024"
                                   << "";
        // Reckoned from the current year so that the row stays in the future whenever the tests
        // run; in 2030 it would type 2031-01-01.
        QTest::newRow("after today") << QString::number(clutchcast::ThisYear() + 1) + "-01-01"
                                     << "";
    }

    void theLaidDateIsKeptAsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        WithDialog([this] { Action(window_.get(), "actRecordClutch")->trigger(); },
                   [&](QDialog* dialog) {
                       TypeClutch(dialog, typed);
                       PressOk(dialog);
                       // One condition serves both outcomes: a refused date leaves the dialog open
                       // with the label beside the field showing, an accepted one closes it.
                       QCOMPARE(dialog->isVisible(), stored.isEmpty());
                       QCOMPARE(In<QLabel>(dialog, QStringLiteral("lbLaidError"))->isVisible(), stored.isEmpty());
                       // The text must stay exactly as typed even when refused, so that the keeper
                       // can correct it instead of typing it again.
                       QCOMPARE(In<QLineEdit>(dialog, QStringLiteral("edLaid"))->text(), typed);
                   });
        const auto clutches = TCollectionStore(file_.toStdString()).Load().Clutches;
        if (stored.isEmpty()) {
            QVERIFY(clutches.empty());
        } else {
            QCOMPARE(clutches.size(), std::size_t{1});
            // A clutch without a laid date holds no value, which is turned into the table's
            // "unknown" for the comparison.
            QCOMPARE(QString::fromStdString(clutches.at(0).Laid.value_or("unknown")), stored);
        }
    }

    void namedBabiesAreStoredWithTheirClutch()
    {
        WithDialog([this] { Action(window_.get(), "actRecordClutch")->trigger(); },
                   [&](QDialog* dialog) {
                       TypeClutch(dialog, QStringLiteral("2024-05-10"));
                       In<QSpinBox>(dialog, QStringLiteral("seEggs"))->setValue(4);
                       for (const char* name : {"Ash", "Oak"}) {
                           // A dialog over a dialog: the outer one stays open while each baby is
                           // entered, and the inner one has to be closed by its own OK before the
                           // next round.
                           WithDialog(
                               [&] {
                                   QTest::mouseClick(In<QPushButton>(dialog, QStringLiteral("btnAddKept")),
                                                     Qt::LeftButton);
                               },
                               [&](QDialog* baby) {
                                   QTest::keyClicks(In<QLineEdit>(baby, QStringLiteral("edBabyName")),
                                                    QString::fromLatin1(name));
                                   auto* sex = In<QComboBox>(baby, QStringLiteral("cmbBabySex"));
                                   // findText gives -1 if no entry matches, which would leave
                                   // nothing chosen; the check of the stored sex further down
                                   // would then fail.
                                   sex->setCurrentIndex(sex->findText(QStringLiteral("female")));
                                   Tick(baby, QStringLiteral("cpKeptLooks"), QStringLiteral("Amel"), TTickBy::Mouse);
                                   PressOk(baby);
                                   QVERIFY(!baby->isVisible());
                               });
                       }
                       QCOMPARE(In<QTableWidget>(dialog, QStringLiteral("tvKept"))->rowCount(), 2);
                       PressOk(dialog);
                       QVERIFY2(!dialog->isVisible(), qPrintable(ErrorText(dialog)));
                   });
        const clutchcast::TCollection stored = TCollectionStore(file_.toStdString()).Load();
        QCOMPARE(stored.Clutches.size(), std::size_t{1});
        // The three of the family and the two babies. Peach, Bolt and Pip2 take places 0 to 2, so
        // Ash and Oak are expected at 3 and 4, in the order they were entered.
        QCOMPARE(stored.Animals.size(), std::size_t{5});
        for (const std::size_t i : {3U, 4U}) {
            const TAnimal& baby = stored.Animals.at(i);
            // Parents and hatch year were never entered for the baby itself. They have to come
            // from the clutch: Peach, Bolt, and 2024 from the laid date 2024-05-10.
            QCOMPARE(baby.Dam, std::optional(IdOf(window_.get(), "Peach")));
            QCOMPARE(baby.Sire, std::optional(IdOf(window_.get(), "Bolt")));
            QCOMPARE(baby.Hatched, std::optional<int>(2024));
            QCOMPARE(baby.Sex, TSex::Female);
            QVERIFY(baby.Looks.Contains(clutchcast::RecordCatalogue().FindLook("Amel")));
        }
        QCOMPARE(stored.Animals.at(3).Name, std::string("Ash"));
    }

    void aClutchWithMoreBabiesThanEggsIsRefusedWithNothingStored()
    {
        WithDialog([this] { Action(window_.get(), "actRecordClutch")->trigger(); },
                   [&](QDialog* dialog) {
                       TypeClutch(dialog, QStringLiteral("2024-05-10"));
                       In<QSpinBox>(dialog, QStringLiteral("seEggs"))->setValue(5);
                       // One baby more than the 5 eggs, the smallest count that has to be refused.
                       In<QSpinBox>(dialog, QStringLiteral("seCount"))->setValue(6);
                       QTest::mouseClick(In<QPushButton>(dialog, QStringLiteral("btnAddBabies")), Qt::LeftButton);
                       PressOk(dialog);
                       QVERIFY(dialog->isVisible());
                       QVERIFY2(ErrorText(dialog).endsWith(QStringLiteral("6 babies are counted from 5 eggs")),
                                qPrintable(ErrorText(dialog)));
                   });
        QVERIFY(TCollectionStore(file_.toStdString()).Load().Clutches.empty());
    }

    void escapeAsksBeforeThrowingAwayWhatWasTyped_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("field");
        QTest::newRow("animal") << "actNewAnimal"
                                << "edName";
        QTest::newRow("edited animal") << "actEditAnimal"
                                       << "edName";
        QTest::newRow("clutch") << "actRecordClutch"
                                << "edLaid";
    }

    void escapeAsksBeforeThrowingAwayWhatWasTyped()
    {
        QFETCH(QString, action);
        QFETCH(QString, field);
        // Only the row that edits an animal needs a selection; the other two open an empty record
        // and are not affected by it.
        window_->SelectAnimal(IdOf(window_.get(), "Pip2"));
        // Untouched, Escape closes without a word.
        WithDialog([&] { In<QAction>(window_.get(), action)->trigger(); },
                   [&](QDialog* dialog) {
                       QTest::keyClick(dialog, Qt::Key_Escape);
                       QVERIFY(!dialog->isVisible());
                   });
        QVERIFY(questions_.isEmpty());
        // Typed into, it asks; "no" keeps the dialog and what was typed.
        WithDialog([&] { In<QAction>(window_.get(), action)->trigger(); },
                   [&](QDialog* dialog) {
                       auto* edit = In<QLineEdit>(dialog, field);
                       edit->setFocus();
                       QTest::keyClicks(edit, QStringLiteral("2024"));
                       answer_ = false;
                       QTest::keyClick(dialog, Qt::Key_Escape);
                       QCOMPARE(questions_.size(), 1);
                       QVERIFY(dialog->isVisible());
                       // Compares only the end, because the edited animal's field already held
                       // "Pip2" before the typing, while the other fields began without it.
                       QVERIFY(edit->text().endsWith(QStringLiteral("2024")));
                       answer_ = true;
                       QTest::keyClick(dialog, Qt::Key_Escape);
                       // A count of 2 shows that the earlier "no" was not remembered: each Escape
                       // asks anew.
                       QCOMPARE(questions_.size(), 2);
                       QVERIFY(!dialog->isVisible());
                   });
        // Still the three animals of the family, so throwing the input away stored no new one.
        QCOMPARE(TCollectionStore(file_.toStdString()).Load().Animals.size(), std::size_t{3});
    }

    void theCountLabelIsNoLiteralAmpersand()
    {
        WithDialog([this] { Action(window_.get(), "actRecordClutch")->trigger(); },
                   [&](QDialog* dialog) {
                       for (const QLabel* label : dialog->findChildren<QLabel*>()) {
                           // QLabel treats an ampersand as the mark of a shortcut key only when
                           // the label has a buddy; without one it is drawn as a plain character.
                           // Each label that contains one must therefore be tied to a field.
                           if (label->text().contains(QLatin1Char('&'))) {
                               QVERIFY2(label->buddy() != nullptr, qPrintable(label->text()));
                           }
                       }
                   });
    }

    void recordsThatCannotBeTrueAreMarked()
    {
        {
            sqlite3* db = nullptr;
            QCOMPARE(sqlite3_open(file_.toUtf8().constData(), &db), SQLITE_OK);
            // Written with plain SQL, past the store, so the test does not depend on whether the
            // store would accept such a year. Pip2 now hatches in 2018, a year before both
            // parents.
            QCOMPARE(
                sqlite3_exec(db, "UPDATE animal SET hatched = 2018 WHERE name = 'Pip2'", nullptr, nullptr, nullptr),
                SQLITE_OK);
            // Closed before the window reads again, so the reload does not meet a connection still
            // open from here.
            sqlite3_close(db);
        }
        window_->Reload();
        const QAbstractItemModel* model = In<QTableView>(window_.get(), QStringLiteral("tvAnimals"))->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex name = model->index(row, 0);
            const bool impossible = name.data().toString() == QStringLiteral("Pip2");
            // Checked both ways: Pip2 must carry the mark, and Peach and Bolt, whose records are
            // possible, must not.
            QCOMPARE(!name.data(Qt::DecorationRole).isNull(), impossible);
            if (impossible) {
                // Both parents hatched in 2019, so two reasons are expected in one tip, the dam's
                // first, joined by a semicolon. Only the end is compared, which leaves room for
                // words before them.
                QVERIFY2(name.data(Qt::ToolTipRole)
                             .toString()
                             .endsWith(QStringLiteral("it hatched in 2018, before its dam \"Peach\" (2019); "
                                                      "it hatched in 2018, before its sire \"Bolt\" (2019)")),
                         qPrintable(name.data(Qt::ToolTipRole).toString()));
            }
        }
    }
};

// Supplies main with an application object and runs the private slots as tests. The moc include
// after it is needed because the class with Q_OBJECT is declared in a source file and not in a
// header.
QTEST_MAIN(TestCollectionDialogs)
#include "tst_collection_dialogs.moc"
