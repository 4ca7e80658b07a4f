// The Animals tab: animals entered through the editor, their chances on the
// table and the card checked by Bayes' rule, a founder's claim as a chance,
// refusals beside the editor's buttons, long chances, a clash the card proves
// and records, and the keeper's words.

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTextBrowser>
#include <QUrl>

#include <optional>

#include "collection_window_fixture.h"
#include "store/collection_store.h"
#include "ui/collection/animal_filter_model.h"
#include "ui/collection/clutch_table_model.h"
#include "ui/odds_model.h"
#include "ui/odds_table.h"

using namespace collection_driver;
using namespace collection_window_tests;
using namespace window_driver;
using clutchcast::TAnimal;
using clutchcast::TCollectionStore;
using clutchcast::TSex;
using clutchcast::ui::TfrmCollection;
using clutchcast::ui::TOddsModel;

// A test either opens the window and enters records through the editor, or writes them to the
// default file first and then opens the window on it. The results are read back from the table and
// the card, and where saving matters, from a separate store on the same file.
class TestAnimalsTab : public TCollectionWindowFixture {
    Q_OBJECT

private slots:
    void chancesFollowTheRecordsOnTableAndCard()
    {
        TfrmCollection* window = Open();
        using TMode = QAbstractItemModelTester::FailureReportingMode;
        // The testers are attached before the family is added, so they check the models' signals
        // and indexes during every later change. In QtTest mode a broken model rule is reported as
        // a failure of this test.
        QAbstractItemModelTester animals(window->findChild<clutchcast::ui::TAnimalTableModel*>(), TMode::QtTest);
        QAbstractItemModelTester filter(window->findChild<clutchcast::ui::TAnimalFilterModel*>(), TMode::QtTest);
        QAbstractItemModelTester clutches(window->findChild<clutchcast::ui::TClutchTableModel*>(), TMode::QtTest);

        AddFamily(window);
        // Two het parents give one Amel, two het and one plain normal in four. Peach looks normal,
        // which rules out the Amel quarter and leaves two hets in three: 66.67%.
        QCOMPARE(AnimalRow(window, QStringLiteral("Peach")),
                 QStringList({"Peach", "female", "normal", "66.67% het Amel", "", "active", "Rose", "Flint"}));
        QCOMPARE(Hets(window, QStringLiteral("Rose")), QStringLiteral("het Amel (claimed)"));
        QCOMPARE(Hets(window, QStringLiteral("Bolt")), QString());

        // Ten normal babies of Peach and an Amel male: by Bayes,
        // (2/3 * (1/2)^10) / (2/3 * (1/2)^10 + 1/3) = 1/513.
        RecordNormalBabies(window, 10);
        // Multiplying the formula through by 3 * 2^10 gives 2/(2 + 1024) = 1/513, which is 0.19%
        // at two decimals.
        QCOMPARE(Hets(window, QStringLiteral("Peach")), QStringLiteral("0.19% het Amel"));
        const auto* clutchTable = In<QTableView>(window, QStringLiteral("tvClutches"));
        QCOMPARE(clutchTable->model()->rowCount(), 1);
        QCOMPARE(clutchTable->model()->index(0, clutchcast::ui::TClutchTableModel::Babies).data().toString(),
                 QStringLiteral("10 normal"));

        // Animals come in the order they were added, with both parents ahead of their daughter:
        // Peach is at 2 and Bolt at 3.
        window->SelectAnimal(window->Collection().Animals.at(2).Id);
        const QString card = In<QTextBrowser>(window, QStringLiteral("card"))->toPlainText();
        // The card gives both ends of the reckoning, the chance before any babies and the chance
        // after them, each with its exact fraction.
        QVERIFY2(
            card.contains(QStringLiteral("het Amel: 66.67% (2/3) from its claims or parents alone, now 0.19% (1/513)")),
            qPrintable(card));
        QVERIFY2(card.contains(QStringLiteral("Parents: Rose \u00d7 Flint")), qPrintable(card));
        QVERIFY2(card.contains(QStringLiteral("Mates: Bolt")), qPrintable(card));
        // This is the chance with the clutch left out. It is the only clutch on record, so the
        // figure falls back to the starting 2/3.
        QVERIFY2(card.contains(QStringLiteral("(without it 66.67%)")), qPrintable(card));

        // The filter finds by hets; the card's link selects the animal.
        QTest::keyClicks(In<QLineEdit>(window, QStringLiteral("edFilter")), QStringLiteral("het Amel"));
        // Rose, Flint and Peach match and Bolt does not. Peach still counts as a possible het at
        // 0.19%.
        QCOMPARE(In<QTableView>(window, QStringLiteral("tvAnimals"))->model()->rowCount(), 3);
        window->SelectAnimal(window->Collection().Animals.at(3).Id);  // Bolt: shows every animal again
        // Bolt was hidden by the filter a moment ago, so selecting him must lift it; otherwise
        // there would be no row to select.
        QCOMPARE(window->CurrentAnimal(), window->Collection().Animals.at(3).Id);
        QCOMPARE(In<QTableView>(window, QStringLiteral("tvAnimals"))->model()->rowCount(), 4);
    }

    void aFounderClaimReadsAsItsChance_data()
    {
        // The first column is the certainty as the editor's picker words it, the second is how the
        // table must read for a founder.
        QTest::addColumn<QString>("certainty");
        QTest::addColumn<QString>("hets");
        QTest::newRow("50%") << "50%"
                             << "50.00% het Hypo";
        // The picker's "66%" is a short name for two thirds, so the table shows 66.67% and not
        // 66.00%.
        QTest::newRow("66%") << "66%"
                             << "66.67% het Hypo";
        QTest::newRow("proven") << "proven"
                                << "het Hypo (claimed)";
    }

    void aFounderClaimReadsAsItsChance()
    {
        QFETCH(QString, certainty);
        QFETCH(QString, hets);
        TfrmCollection* window = Open();
        // No dam or sire is given, which makes Ruby a founder, and her het rests on the entry
        // alone.
        Add(window, Entry(QStringLiteral("Ruby"), QStringLiteral("female"), {QStringLiteral("Amel")},
                          {{QStringLiteral("Hypo"), certainty}}));
        // Only name, sex, looks and hets are compared; the columns after them are cut off.
        QCOMPARE(AnimalRow(window, QStringLiteral("Ruby")).mid(0, 4), QStringList({"Ruby", "female", "Amel", hets}));
    }

    void aRefusedRecordShowsWhyAndChangesNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("dam");
        QTest::addColumn<QString>("sire");
        // A piece of text that the refusal has to contain, so the keeper learns which name is at
        // fault.
        QTest::addColumn<QString>("reason");
        QTest::newRow("a male as dam") << "Kid"
                                       << "Bolt"
                                       << "Flint"
                                       << "Bolt";
        // Both parents are left empty here, so the name that already exists is the only ground for
        // refusal.
        QTest::newRow("a name taken") << "Peach"
                                      << ""
                                      << ""
                                      << "Peach";
        // The expected text includes the quotation marks, so the refusal has to quote the unknown
        // name just as it was typed.
        QTest::newRow("a dam not in the collection") << "Kid"
                                                     << "Nobody"
                                                     << "Flint"
                                                     << "\"Nobody\"";
    }

    void aRefusedRecordShowsWhyAndChangesNothing()
    {
        QFETCH(QString, name);
        QFETCH(QString, dam);
        QFETCH(QString, sire);
        QFETCH(QString, reason);
        TfrmCollection* window = Open();
        AddFamily(window);
        // A copy of the animals, so later changes to the window's collection cannot alter what it
        // is compared with.
        const auto before = window->Collection().Animals;
        // Filled inside the dialog and checked after it is gone. If a check in the lambda fails
        // first, this stays empty and the check on the reason fails too.
        QString shown;
        WithDialog(Action(window, "actNewAnimal"), [&](QDialog* dialog) {
            Fill(dialog, Entry(name, QStringLiteral("female"), {}, {}, dam, sire));
            PressOk(dialog);
            QVERIFY(dialog->isVisible());  // stays open, with what was typed
            QCOMPARE(In<QLineEdit>(dialog, QStringLiteral("edName"))->text(), name);
            auto* label = In<QLabel>(dialog, QStringLiteral("lbError"));
            QVERIFY(label->isVisible());
            shown = label->text();
        });
        QVERIFY2(shown.contains(reason), qPrintable(shown));
        // The refusal has to be a single line.
        QVERIFY(!shown.contains(QLatin1Char('\n')));
        // The window reads the file afresh before the comparison, and the check after it goes to
        // the file through a store of its own.
        window->Reload();
        QCOMPARE(window->Collection().Animals, before);
        QCOMPARE(TCollectionStore(DefaultFile().toStdString()).Load().Animals, before);
    }

    // Twenty-one normal babies with an Amel male leave Peach 1/(1 + 2^20)
    // het: a seven-digit denominator reads "≈ 1 in N" on the card and in the
    // pair's table, while the tooltip and the copy keep it exact.
    void longChancesReadAsOneInNAndStayExactInTooltipAndCopy()
    {
        TfrmCollection* window = Open();
        AddFamily(window);
        // With 21 babies the formula gives 2/(2 + 2^21) = 1/1048577, far below 0.01%, and the card
        // rounds the denominator to 1.05 × 10⁶.
        RecordNormalBabies(window, 21);
        const TAnimal peach = window->Collection().Animals.at(2);
        window->SelectAnimal(peach.Id);
        const QString card = In<QTextBrowser>(window, QStringLiteral("card"))->toPlainText();
        QVERIFY2(card.contains(QStringLiteral("now <0.01% (\u2248 1 in 1.05 \u00d7 10\u2076)")), qPrintable(card));
        // The exact denominator must not slip into the card beside the rounded one.
        QVERIFY2(!card.contains(QStringLiteral("1048577")), qPrintable(card));

        window->ShowPairOdds(peach.Id, window->Collection().Animals.at(3).Id);
        const auto* table = In<clutchcast::ui::TOddsTable>(window, QStringLiteral("tvPairOdds"));
        const QAbstractItemModel* model = table->model();
        int amel = -1;
        // The row is searched for by its looks, so the order of the odds does not matter; -1 is
        // left when there is no such row.
        for (int r = 0; r < model->rowCount(); ++r) {
            if (model->index(r, TOddsModel::colLooks).data().toString() == QStringLiteral("Amel")) {
                amel = r;
            }
        }
        QVERIFY(amel >= 0);
        const QModelIndex chance = model->index(amel, TOddsModel::colChance);
        // Bolt always passes on Amel and Peach does so half the time if she is het, so an Amel
        // baby has the chance 1/2 * 1/1048577 = 1/2097154, shown as 2.10 × 10⁶.
        QCOMPARE(chance.data().toString(), QStringLiteral("\u2248 1 in 2.10 \u00d7 10\u2076"));
        QCOMPARE(chance.data(Qt::ToolTipRole).toString(), QStringLiteral("1/2097154"));
        // Emptied first, so text left over from earlier cannot pass for the copy.
        QApplication::clipboard()->clear();
        QTest::mouseClick(In<QPushButton>(window, QStringLiteral("btnCopyPair")), Qt::LeftButton);
        // The tabs on both sides show that the exact chance fills a whole cell of the copied
        // table.
        QVERIFY2(QApplication::clipboard()->text().contains(QStringLiteral("\t1 in 2097154\t")),
                 qPrintable(QApplication::clipboard()->text()));
    }

    // A bought-in male with no claim sires Amel babies with a het female: the
    // card says what the records prove, naming the clutch, and its link
    // records it, which ends the clash.
    void aSurpriseHetIsProvenAndRecordedFromTheCard()
    {
        {
            // The records go straight into the file, and the block closes the store before the
            // window opens it.
            TCollectionStore store(DefaultFile().toStdString());
            TAnimal maple;
            maple.Name = "Maple";
            maple.Sex = TSex::Female;
            // Gene 0 is the one the card calls Amel, and the same number serves below for the
            // babies' looks and in the link.
            maple.Hets = {{0, clutchcast::THetCertainty::Certain}};
            maple.Id = store.AddAnimal(maple);
            TAnimal blaze;
            blaze.Name = "Blaze";
            blaze.Sex = TSex::Male;
            blaze.Id = store.AddAnimal(blaze);
            clutchcast::TClutch clutch;
            clutch.Dam = maple.Id;
            clutch.Sire = blaze.Id;
            clutch.Laid = "2025-05-02";
            clutchcast::TLooks amel;
            amel.Include(0);
            // Two babies that show Amel. The trait is recessive, so each needs a copy from both
            // parents, and Blaze, who has none on record, must be carrying one.
            clutch.Babies = {{amel, 2}};
            static_cast<void>(store.RecordClutch(clutch));
        }
        TfrmCollection* window = Open();
        const TAnimal blaze = window->Collection().Animals.at(1);
        window->SelectAnimal(blaze.Id);
        auto* card = In<QTextBrowser>(window, QStringLiteral("card"));
        const QString text = card->toPlainText();
        QVERIFY2(
            text.contains(QStringLiteral("Blaze must carry Amel: his clutch with Maple, 2025-05-02, gave Amel babies")),
            qPrintable(text));
        // Blaze's record is merely silent about Amel, and the card must not turn that silence into
        // a statement.
        QVERIFY2(!text.contains(QStringLiteral("recorded as not carrying")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Record Blaze as het Amel")), qPrintable(text));

        // Stands in for a click on the card's link, which is made of the animal's id and the gene:
        // for an id of 2 it would read "carries:2-0".
        emit card->anchorClicked(QUrl(QStringLiteral("carries:%1-0").arg(blaze.Id)));
        // Read through a fresh store, so the het is known to be in the file and not just in the
        // window.
        const auto stored = TCollectionStore(DefaultFile().toStdString()).FindAnimal("Blaze");
        QVERIFY(stored.has_value());
        QCOMPARE(stored->Hets.size(), std::size_t{1});
        QCOMPARE(stored->Hets.front().Gene, 0);
        // Recording the het must leave Blaze selected, and the check that follows reads his card
        // without selecting him again.
        QCOMPARE(window->CurrentAnimal(), blaze.Id);
        QVERIFY2(!card->toPlainText().contains(QStringLiteral("must carry")), qPrintable(card->toPlainText()));
        // The new het reads as any founder's does: clash or no clash, he has no parents on record,
        // so it shows as claimed.
        QCOMPARE(Hets(window, QStringLiteral("Blaze")), QStringLiteral("het Amel (claimed)"));
    }

    // The keeper's words: possible hets sort by chance (as text "8.33%"
    // would come first), notes keep their lines, a founder's silence reads
    // "not carrying", and a newly opened collection is not hidden by the
    // last one's find.
    void theWordsReadAsAKeeperMeansThem()
    {
        {
            TCollectionStore store(DefaultFile().toStdString());
            // Returns the new id, so calls can be nested. An inner call runs first, which stores
            // each sire before the daughter that names him.
            const auto add = [&store](const char* name, TSex sex,
                                      std::optional<clutchcast::TAnimalId> dam = std::nullopt,
                                      std::optional<clutchcast::TAnimalId> sire = std::nullopt) {
                TAnimal animal;
                animal.Name = name;
                animal.Sex = sex;
                animal.Dam = dam;
                animal.Sire = sire;
                return store.AddAnimal(animal);
            };
            TAnimal mona;
            mona.Name = "Mona";
            mona.Sex = TSex::Female;
            // None of the sires has a claim, so the chance halves with each generation: 2/3 for
            // Mona, 1/3 for Fern, 1/6 for Hana and 1/12 for Jo, which is 8.33%.
            mona.Hets = {{0, clutchcast::THetCertainty::TwoThirds}};
            mona.Notes = "first line\nsecond line";
            const clutchcast::TAnimalId monaId = store.AddAnimal(mona);
            const clutchcast::TAnimalId fern = add("Fern", TSex::Female, monaId, add("Bert", TSex::Male));
            const clutchcast::TAnimalId hana = add("Hana", TSex::Female, fern, add("Gus", TSex::Male));
            static_cast<void>(add("Jo", TSex::Female, hana, add("Ike", TSex::Male)));
        }
        TfrmCollection* window = Open();
        auto* table = In<QTableView>(window, QStringLiteral("tvAnimals"));
        table->sortByColumn(clutchcast::ui::TAnimalTableModel::Hets, Qt::DescendingOrder);
        QStringList order;
        // The file holds seven animals. The three males have no hets to show and must sort below
        // these four.
        for (int row = 0; row < 4; ++row) {
            order << table->model()->index(row, clutchcast::ui::TAnimalTableModel::Hets).data().toString();
        }
        QCOMPARE(order, (QStringList{"66.67% het Amel", "33.33% het Amel", "16.67% het Amel", "8.33% het Amel"}));

        window->SelectAnimal(window->Collection().Animals.at(0).Id);
        const QString card = In<QTextBrowser>(window, QStringLiteral("card"))->toPlainText();
        // A line break inside a paragraph may come back as Unicode's line separator or as a plain
        // newline, and either one keeps the two lines apart.
        QVERIFY2(
            card.contains(QStringLiteral("first line") + QChar(QChar::LineSeparator) + QStringLiteral("second line")) ||
                card.contains(QStringLiteral("first line\nsecond line")),
            qPrintable(card));

        WithDialog(Action(window, "actNewAnimal"), [&](QDialog* dialog) {
            // With no parents chosen the new animal is a founder, and with nothing ticked its
            // looks read as normal.
            QCOMPARE(PickerWords(dialog, QStringLiteral("cpLooks")), QStringLiteral("normal"));
            dialog->reject();
        });

        In<QLineEdit>(window, QStringLiteral("edFilter"))->setText(QStringLiteral("Mona"));
        // The answer has to be in place before the action runs, since it is used when the window
        // asks for the new file's name.
        fileAnswers_ << folder_->filePath(QStringLiteral("other.sqlite"));
        Action(window, "actNew")->trigger();
        QVERIFY(In<QLineEdit>(window, QStringLiteral("edFilter"))->text().isEmpty());

        // The planner says "Snow"; unticking it takes its looks, and only
        // those; unticking one of them unticks Snow and leaves the other.
        auto* page = PlannerTab(window);
        const QString target = QStringLiteral("cpTarget");
        const auto ticked = [&](const char* entry) { return IsTicked(page, target, QLatin1String(entry)); };
        // Snow is the combination of Amel and Anery A, so ticking it ticks both, and the words
        // give the combination once in place of its parts.
        Tick(page, target, QStringLiteral("Snow"));
        QCOMPARE(page->TargetWords(), QStringLiteral("Snow"));
        QVERIFY(ticked("Amel") && ticked("Anery A"));
        // A second Tick on the same entry takes the tick away again.
        Tick(page, target, QStringLiteral("Snow"));
        QVERIFY(!ticked("Amel") && !ticked("Anery A"));
        QCOMPARE(page->TargetWords(), QString());
        Tick(page, target, QStringLiteral("Hypo"));
        Tick(page, target, QStringLiteral("Snow"));
        // Hypo was ticked first, yet the combination is named ahead of the single look.
        QCOMPARE(page->TargetWords(), QStringLiteral("Snow, Hypo"));
        Tick(page, target, QStringLiteral("Snow"));
        QVERIFY(ticked("Hypo") && !ticked("Amel") && !ticked("Anery A"));
        // Anery A is ticked on its own before Snow adds Amel, so it is still there once the
        // combination is broken up.
        Tick(page, target, QStringLiteral("Anery A"));
        Tick(page, target, QStringLiteral("Snow"));
        Tick(page, target, QStringLiteral("Amel"));  // unticks Snow, not Anery A
        QVERIFY(!ticked("Snow") && ticked("Anery A"));
        // Hypo has stayed ticked since before the second Snow, and together with Anery A it makes
        // another combination with a name of its own.
        QCOMPARE(page->TargetWords(), QStringLiteral("Ghost"));  // Anery A and Hypo
    }
};

COLLECTION_WINDOW_TESTS(TestAnimalsTab)
#include "tst_collection_window_animals.moc"
