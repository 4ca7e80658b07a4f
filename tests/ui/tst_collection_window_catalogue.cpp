// The whole catalogue through the window, ticked in its pickers as a keeper
// does: founders of two alleles of a locus and of a dominant gene held
// twice, babies counted by such looks, records the reader refuses (nothing
// written), and Planner targets of one locus ranked as the engine plans them.

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include <string>

#include "collection_window_fixture.h"
#include "engine/family/family_chances.h"
#include "engine/genetics/catalogue_words.h"
#include "engine/planner/pairing_planner.h"
#include "store/collection_store.h"
#include "store/record_words.h"
#include "store/trait_text.h"
#include "ui/collection/clutch_table_model.h"
#include "ui/collection/planner_models.h"
#include "ui/odds_model.h"

using namespace collection_driver;
using namespace collection_window_tests;
using clutchcast::TAnimal;
using clutchcast::TCollectionStore;
using clutchcast::TSex;
using clutchcast::ui::TAnimalTableModel;
using clutchcast::ui::TfrmCollection;

namespace {

// A founder as the companion writes it, its looks and claims in words.
TAnimal Founder(const char* name, TSex sex, const char* looks, const char* claims = "")
{
    // Animal sets the name and sex; the reader fills in the genetics below, so a test states them
    // in the catalogue's words instead of building genes by hand.
    TAnimal animal = Animal(name, sex);
    // Looks and claims are read in one call and come back as three separate fields. "homozygous
    // Tessera", for example, is passed in as a claim but lands in Homozygous, not Hets.
    clutchcast::TRecordClaims record = clutchcast::ReadRecordText(looks, claims);
    animal.Looks = record.Looks;
    animal.Hets = record.Hets;
    animal.Homozygous = record.Homozygous;
    return animal;
}

}  // namespace

// Each test drives the real dialogs or the Planner tab, then checks the result against a store
// opened afresh on the same file or against a direct call of the engine. A slot ending in _data
// supplies the rows for the slot of the same name, which Qt Test runs once per row.
class TestCatalogueRecords : public TCollectionWindowFixture {
    Q_OBJECT

private:
    // Ulla, an Ultramel, and Ume, who may carry Amel; Amos, a proven het
    // Ultra. Stella, a Stripe, and Mia, a het Motley; Moss, a Motley who
    // may carry Stripe, and Max, a Motley.
    void WriteBreeders()
    {
        TCollectionStore store(DefaultFile().toStdString());
        for (const TAnimal& animal :
             {Founder("Ulla", TSex::Female, "Ultramel"), Founder("Ume", TSex::Female, "normal", "50% het Amel"),
              Founder("Stella", TSex::Female, "Stripe"), Founder("Mia", TSex::Female, "normal", "het Motley"),
              Founder("Amos", TSex::Male, "normal", "het Ultra"),
              Founder("Moss", TSex::Male, "Motley", "66% het Stripe"), Founder("Max", TSex::Male, "Motley")}) {
            // AddAnimal returns the new record's id, dropped here on purpose because the Planner
            // rows are checked by name.
            static_cast<void>(store.AddAnimal(animal));
        }
    }

private slots:
    // Ticked in the dialog, kept as the catalogue's looks and genes, shown
    // in the table, and ticked again when the animal is opened: OK then
    // writes it unchanged.
    void aFounderIsRecordedFromTheWholeCatalogue_data()
    {
        // Each row below must stream its values in the order of these columns, and QFETCH finds a
        // column by the name of its variable, so renaming one means renaming both.
        QTest::addColumn<QStringList>("ticks");  // entries of the dialog's picker, in turn
        QTest::addColumn<QString>("words");      // the picker's words
        QTest::addColumn<QString>("looks");      // as stored, in the collection's words
        QTest::addColumn<QString>("claims");
        // One look names both alleles, so the claims stay empty.
        QTest::newRow("two alleles of a locus") << QStringList{"Ultramel"} << "Ultramel"
                                                << "Ultramel"
                                                << "";
        QTest::newRow("a dominant gene held twice")
            << QStringList{"Tessera", "homozygous Tessera"} << "Tessera, homozygous Tessera"
            << "Tessera"
            << "homozygous Tessera";
        // Tessera is never ticked here, yet it is expected in the words because the homozygous
        // claim brings its look along. Sunkissed comes first although it is ticked second: the
        // words do not follow the order of the ticks.
        QTest::newRow("the homozygous claim ticks its look")
            << QStringList{"homozygous Tessera", "Sunkissed"} << "Sunkissed, Tessera, homozygous Tessera"
            << "Sunkissed, Tessera"
            << "homozygous Tessera";
        QTest::newRow("a possible het under a look of its locus")
            << QStringList{"Motley", "66% het Stripe"} << "Motley, 66% het Stripe"
            << "Motley"
            << "66% het Stripe";
        QTest::newRow("a combination and hets of two loci")
            << QStringList{"Avalanche", "50% het Hypo", "het Lava"} << "Avalanche, 50% het Hypo, het Lava"
            << "Avalanche"
            << "50% het Hypo, het Lava";
    }
    // Runs in two passes: the first ticks, stores and reads back the record; the second reopens it
    // for editing and presses OK with nothing changed. The second pass catches a claim that is
    // stored well but lost on its way back into the picker.
    void aFounderIsRecordedFromTheWholeCatalogue()
    {
        QFETCH(QStringList, ticks);
        QFETCH(QString, words);
        QFETCH(QString, looks);
        QFETCH(QString, claims);
        TfrmCollection* window = Open();
        // A failed check inside this lambda returns from the lambda only: the test is marked as
        // failed, but the lines after the call still run.
        WithDialog(Action(window, "actNewAnimal"), [&](QDialog* dialog) {
            Fill(dialog, Entry(QStringLiteral("Opal"), QStringLiteral("female")));
            for (qsizetype i = 0; i < ticks.size(); ++i) {
                // Even positions are ticked by keyboard and odd ones by mouse, so each row with
                // two or more ticks goes through both ways; the three ticks of the Avalanche row
                // go keys, mouse, keys.
                Tick(dialog, QStringLiteral("cpLooks"), ticks.at(i), i % 2 == 0 ? TTickBy::Keys : TTickBy::Mouse);
            }
            QCOMPARE(PickerWords(dialog, QStringLiteral("cpLooks")), words);
            // An empty problem means the picker accepts the combination, checked before OK so that
            // a refusal is traced to the picker and not to the dialog.
            QCOMPARE(PickerProblem(dialog, QStringLiteral("cpLooks")), QString());
            PressOk(dialog);
            QVERIFY2(!dialog->isVisible(), qPrintable(ErrorText(dialog)));
        });
        FinishBackgroundWork();
        // A new store reads the file itself, so this sees what was written and not what the window
        // holds in memory.
        const auto stored = TCollectionStore(DefaultFile().toStdString()).FindAnimal("Opal");
        QVERIFY(stored.has_value());
        QCOMPARE(QString::fromStdString(clutchcast::LooksText(stored->Looks)), looks);
        // Hets and homozygous genes are two fields of the record but one text, which is why a
        // single claims column covers both.
        QCOMPARE(QString::fromStdString(clutchcast::HetsText(stored->Hets, stored->Homozygous)), claims);
        QCOMPARE(AnimalRow(window, QStringLiteral("Opal")).value(TAnimalTableModel::Looks), looks);

        // The edit action is given no animal of its own, so the selection has to be set before it
        // is triggered.
        window->SelectAnimal(stored->Id);
        WithDialog(Action(window, "actEditAnimal"), [&](QDialog* dialog) {
            // Nothing has been ticked in this dialog, so these words can only come from the stored
            // record.
            QCOMPARE(PickerWords(dialog, QStringLiteral("cpLooks")), words);
            for (const QString& tick : ticks) {
                QVERIFY2(IsTicked(dialog, QStringLiteral("cpLooks"), tick), qPrintable(tick));
            }
            PressOk(dialog);
            QVERIFY2(!dialog->isVisible(), qPrintable(ErrorText(dialog)));
        });
        // Compares the whole record with the one read before the edit, not just its looks and
        // claims, so a side effect of pressing OK on another compared field shows up too.
        QCOMPARE(TCollectionStore(DefaultFile().toStdString()).FindAnimal("Opal"), stored);
    }

    // Babies counted by looks of the whole catalogue; a look counted again
    // adds to its row.
    void babiesAreCountedByTheirCatalogueLooks()
    {
        {
            // The inner scope closes this store before the window opens the file.
            TCollectionStore store(DefaultFile().toStdString());
            // These parents can have all the babies counted below: Amos gives Amel, Tess may add
            // Ultra, which makes an Ultramel, and her Tessera may or may not be passed on.
            static_cast<void>(store.AddAnimal(Founder("Tess", TSex::Female, "Tessera", "het Ultra")));
            static_cast<void>(store.AddAnimal(Founder("Amos", TSex::Male, "Amel")));
        }
        TfrmCollection* window = Open();
        WithDialog(Action(window, "actRecordClutch"), [&](QDialog* dialog) {
            Type(In<QComboBox>(dialog, QStringLiteral("cmbDam")), QStringLiteral("Tess"));
            Type(In<QComboBox>(dialog, QStringLiteral("cmbSire")), QStringLiteral("Amos"));
            // Ticks the looks, sets the number, presses the add button, then ticks the same looks
            // again. Tick toggles an entry and adding leaves the ticks in place, so without the
            // second loop the next call would start with this call's looks.
            const auto count = [&](const QStringList& ticks, int babies) {
                for (const QString& tick : ticks) {
                    Tick(dialog, QStringLiteral("cpBabyLooks"), tick);
                }
                In<QSpinBox>(dialog, QStringLiteral("seCount"))->setValue(babies);
                QTest::mouseClick(In<QPushButton>(dialog, QStringLiteral("btnAddBabies")), Qt::LeftButton);
                for (const QString& tick : ticks) {
                    Tick(dialog, QStringLiteral("cpBabyLooks"), tick);  // unticked for the next look
                }
            };
            count({QStringLiteral("Tessera")}, 5);
            count({QStringLiteral("Ultramel"), QStringLiteral("Tessera")}, 2);
            // No ticks at all count as normal babies.
            count({}, 3);
            // Same look as the first call: 5 + 1 = 6 in the existing row, which keeps its place,
            // so four calls leave three rows.
            count({QStringLiteral("Tessera")}, 1);
            const auto* table = In<QTableWidget>(dialog, QStringLiteral("tvBabies"));
            QStringList rows;
            for (int row = 0; row < table->rowCount(); ++row) {
                // Column 1 holds the count and column 0 the looks; they are joined count first to
                // match the wording of the clutch table.
                rows << table->item(row, 1)->text() + QLatin1Char(' ') + table->item(row, 0)->text();
            }
            QCOMPARE(rows, (QStringList{"6 Tessera", "2 Ultramel, Tessera", "3 normal"}));
            PressOk(dialog);
            QVERIFY2(!dialog->isVisible(), qPrintable(ErrorText(dialog)));
        });
        FinishBackgroundWork();
        const QAbstractItemModel* clutches = In<QTableView>(window, QStringLiteral("tvClutches"))->model();
        QCOMPARE(clutches->rowCount(), 1);
        QCOMPARE(clutches->index(0, clutchcast::ui::TClutchTableModel::Babies).data().toString(),
                 QStringLiteral("6 Tessera; 2 Ultramel, Tessera; 3 normal"));
        const auto stored = TCollectionStore(DefaultFile().toStdString()).Load().Clutches;
        // Must come before front() below, which is undefined on an empty list; a failed comparison
        // leaves the test here.
        QCOMPARE(stored.size(), std::size_t{1});
        QCOMPARE(QString::fromStdString(clutchcast::BabiesText(stored.front().Babies)),
                 QStringLiteral("6 Tessera; 2 Ultramel, Tessera; 3 normal"));
    }

    // Ticks no animal can hold: OK writes nothing and the error line gives
    // the reader's words, as the picker does; unticking the last tick lets
    // OK store the rest.
    void theDialogRefusesWhatTheReaderRefuses_data()
    {
        // The last tick of each row has to be the one that makes the record impossible, since the
        // test undoes only that one and expects the rest to be stored.
        QTest::addColumn<QStringList>("ticks");
        QTest::addColumn<bool>("parents");  // Rose and Flint typed after the ticks
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("kept");  // the picker's words once the last tick is undone
        // Either claim alone is fine. Together they fill both places of one locus, so the animal
        // could not look normal.
        QTest::newRow("a normal-looking het Motley, het Stripe")
            << QStringList{"het Motley", "het Stripe"} << false
            << "impossible words in this animal: het Motley with het Stripe on a normal-looking animal: Motley with "
               "Stripe shows Motley"
            << "het Motley";
        QTest::newRow("a het that would show")
            << QStringList{"Amel", "het Ultra"} << false
            << "impossible words in this animal: het Ultra on an animal showing Amel: it would show Ultramel"
            << "Amel";
        // The ticks are acceptable on a founder; only the parents make the possible het a problem.
        QTest::newRow("a possible het once the parents are typed")
            << QStringList{"Hypo", "66% het Amel"} << true
            << "\"66% het Amel\" is kept only on a founder: on an animal with parents the chances come from its "
               "parents"
            << "Hypo";
    }
    // The refusal is checked in three places: the picker's own problem text, the dialog's error
    // line and the file. The same dialog is then corrected and accepted, which shows that a
    // refusal does not leave it stuck.
    void theDialogRefusesWhatTheReaderRefuses()
    {
        QFETCH(QStringList, ticks);
        QFETCH(bool, parents);
        QFETCH(QString, message);
        QFETCH(QString, kept);
        {
            TCollectionStore store(DefaultFile().toStdString());
            static_cast<void>(store.AddAnimal(Founder("Rose", TSex::Female, "normal")));
            static_cast<void>(store.AddAnimal(Founder("Flint", TSex::Male, "normal")));
        }
        TfrmCollection* window = Open();
        // Taken after Rose and Flint are stored, so the later comparison expects exactly these two
        // and no Kid.
        const auto before = TCollectionStore(DefaultFile().toStdString()).Load().Animals;
        WithDialog(Action(window, "actNewAnimal"), [&](QDialog* dialog) {
            Fill(dialog, Entry(QStringLiteral("Kid"), QStringLiteral("female")));
            for (const QString& tick : ticks) {
                Tick(dialog, QStringLiteral("cpLooks"), tick);
            }
            // Typed after the ticks, so the picker has to judge its existing ticks again when the
            // parents change.
            if (parents) {
                Type(In<QComboBox>(dialog, QStringLiteral("cmbDam")), QStringLiteral("Rose"));
                Type(In<QComboBox>(dialog, QStringLiteral("cmbSire")), QStringLiteral("Flint"));
            }
            QCOMPARE(PickerProblem(dialog, QStringLiteral("cpLooks")), message);
            PressOk(dialog);
            QVERIFY(dialog->isVisible());
            QCOMPARE(ErrorText(dialog), message);
            // Read while the refused dialog is still open, before the corrected entry can add
            // anything.
            QCOMPARE(TCollectionStore(DefaultFile().toStdString()).Load().Animals, before);

            // A second tick on the same entry clears it.
            Tick(dialog, QStringLiteral("cpLooks"), ticks.last());
            QCOMPARE(PickerProblem(dialog, QStringLiteral("cpLooks")), QString());
            QCOMPARE(PickerWords(dialog, QStringLiteral("cpLooks")), kept);
            PressOk(dialog);
            QVERIFY2(!dialog->isVisible(), qPrintable(ErrorText(dialog)));
        });
        const auto stored = TCollectionStore(DefaultFile().toStdString()).FindAnimal("Kid");
        QVERIFY(stored.has_value());
        // Rebuilds the picker's form of the words from the three stored fields, so one text checks
        // looks, hets and homozygous genes together.
        QCOMPARE(QString::fromStdString(clutchcast::CatalogueWordsText(
                     clutchcast::RecordCatalogue(),
                     clutchcast::ClaimsOfRecord(stored->Looks, stored->Hets, stored->Homozygous))),
                 kept);
        // In the row with parents they stay typed after the tick is undone, so Kid is stored with
        // a dam; in the other rows she is a founder.
        QCOMPARE(stored->Dam.has_value(), parents);
    }

    // A target of one locus, ticked in the Planner: its rows are the
    // engine's plan for the same words, and the chances those found by hand.
    void aTargetOfOneLocusPlansAsTheEngineDoes_data()
    {
        QTest::addColumn<QStringList>("ticks");
        QTest::addColumn<QString>("words");
        // The order counts, best chance first, and so does absence: Mia with Max is not listed,
        // because neither can give Stripe.
        QTest::addColumn<QStringList>("pairings");  // female, male and the chance per egg
        // Ulla (Amel/Ultra) x Amos (Ultra/+): Amel from her, Ultra from him,
        // 1/4. Ume carries Amel at 1/2 and passes it on at 1/2: 1/8.
        QTest::newRow("Ultramel") << QStringList{"Ultramel"} << "Ultramel"
                                  << QStringList{"Ulla Amos 1/4", "Ume Amos 1/8"};
        // Stripe from Stella, Motley from Max always, from Moss 1/3 + 2/3 *
        // 1/2; Mia gives Motley at 1/2 and Moss Stripe at 2/3 * 1/2.
        QTest::newRow("Motley, het Stripe") << QStringList{"Motley", "het Stripe"} << "Motley, het Stripe"
                                            << QStringList{"Stella Max 1", "Stella Moss 2/3", "Mia Moss 1/6"};
    }
    // Checks the table twice: against fractions worked out by hand, which would catch an error in
    // the engine, and against the engine's own plan, which would catch one in how the page calls
    // or shows it.
    void aTargetOfOneLocusPlansAsTheEngineDoes()
    {
        QFETCH(QStringList, ticks);
        QFETCH(QString, words);
        QFETCH(QStringList, pairings);
        // The breeders must be in the file before the window opens and reads it.
        WriteBreeders();
        TfrmCollection* window = Open();
        auto* page = PlannerTab(window);
        for (const QString& tick : ticks) {
            Tick(page, QStringLiteral("cpTarget"), tick);
        }
        QCOMPARE(page->TargetWords(), words);
        const QAbstractItemModel* model = In<QTableView>(page, QStringLiteral("tvPairings"))->model();
        const QAbstractItemModel* plans = In<QTableView>(page, QStringLiteral("tvPlans"))->model();
        // Planning finishes in its own time, so this keeps the event loop running until it is
        // done. The row count is needed as well, since Planning() alone could be false before any
        // plan has arrived.
        QTRY_VERIFY(!page->Planning() && model->rowCount() > 0);
        QStringList rows;
        for (int row = 0; row < model->rowCount(); ++row) {
            // The first three columns are female, male and chance per egg, the form used by the
            // expected pairings.
            rows << RowTexts(model, row).mid(0, 3).join(QLatin1Char(' '));
        }
        QCOMPARE(rows, pairings);

        const clutchcast::TFamilyChances chances(window->Collection(), {}, &clutchcast::RecordCatalogue());
        // The clutch size must equal the one the page uses, left untouched here, because the
        // chance of at least one baby depends on it: at 1/4 per egg, two eggs give 1 - 3/4 * 3/4 =
        // 7/16.
        const clutchcast::TPlanResult plan = clutchcast::PlanPairings(
            window->Collection(), chances, clutchcast::ReadTarget(clutchcast::RecordCatalogue(), words.toStdString()),
            clutchcast::kDefaultClutch);
        // The loop below walks the engine's rows, so extra rows in the table would go unnoticed
        // without this check.
        QCOMPARE(model->rowCount(), static_cast<int>(plan.Pairings.size()));
        for (std::size_t row = 0; row < plan.Pairings.size(); ++row) {
            const QModelIndex index = model->index(static_cast<int>(row), 0);
            // Compares ids, carried as roles on the first column, so the match does not rest on
            // displayed names.
            QCOMPARE(index.data(clutchcast::ui::TPairingTableModel::FemaleRole).toLongLong(),
                     plan.Pairings[row].Female);
            QCOMPARE(index.data(clutchcast::ui::TPairingTableModel::MaleRole).toLongLong(), plan.Pairings[row].Male);
            // ChanceRole gives the number behind the cell, free of the rounding in a displayed
            // percentage. The engine's chance is converted for this, and QCOMPARE allows doubles a
            // tiny relative difference.
            QCOMPARE(model->index(static_cast<int>(row), clutchcast::ui::TPairingTableModel::Percent)
                         .data(clutchcast::ui::TOddsModel::ChanceRole)
                         .toDouble(),
                     plan.Pairings[row].Chance.ToDouble());
            QCOMPARE(model->index(static_cast<int>(row), clutchcast::ui::TPairingTableModel::AtLeastOne)
                         .data(clutchcast::ui::TOddsModel::ChanceRole)
                         .toDouble(),
                     plan.Pairings[row].AtLeastOne);
        }
        QCOMPARE(plans->rowCount(), static_cast<int>(plan.Plans.size()));
        for (std::size_t row = 0; row < plan.Plans.size(); ++row) {
            // Here the displayed text is compared, so the table must word a plan's chance just as
            // the engine does.
            QCOMPARE(plans->index(static_cast<int>(row), clutchcast::ui::THoldbackPlanTableModel::Chance)
                         .data()
                         .toString()
                         .toStdString(),
                     plan.Plans[row].Chance.Text());
        }
        // A finished plan with results leaves the status line empty.
        QCOMPARE(In<QLabel>(page, QStringLiteral("lbPlanStatus"))->text(), QString());
    }
};

// The class is declared with Q_OBJECT in a .cpp file, so the moc output has to be included at the
// end, after the class is complete.
COLLECTION_WINDOW_TESTS(TestCatalogueRecords)
#include "tst_collection_window_catalogue.moc"
