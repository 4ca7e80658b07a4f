// Animal › Prove het: the test mates of a possible het against first
// principles, and the engine's refusal in one line.

#include <QAbstractItemModelTester>
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

#include <optional>
#include <vector>

#include "collection_window_fixture.h"
#include "engine/odds/fraction.h"
#include "engine/words/family_texts.h"
#include "store/collection_store.h"
#include "store/trait_text.h"
#include "ui/odds_model.h"

using namespace collection_driver;
using namespace collection_window_tests;
using clutchcast::ui::TfrmCollection;

class TestProveHet : public TCollectionWindowFixture {
    Q_OBJECT

private slots:
    void proveHetShowsTheMatesAndWhatNoneWouldLeave()
    {
        using clutchcast::TFraction;
        TfrmCollection* window = Open();
        AddFamily(window);
        window->SelectAnimal(IdOf(window, QStringLiteral("Peach")));
        QAction* prove = Action(window, "actProveHet");
        QVERIFY(prove->isEnabled());
        WithDialog(prove, [&](QDialog* dialog) {
            auto* gene = In<QComboBox>(dialog, QStringLiteral("cmbGene"));
            // Peach may carry Amel only.
            QCOMPARE(gene->count(), 1);
            QCOMPARE(gene->currentText(), QStringLiteral("Amel"));
            In<QSpinBox>(dialog, QStringLiteral("seClutch"))->setValue(10);
            QCOMPARE(In<QLabel>(dialog, QStringLiteral("lbChance"))->text(),
                     QStringLiteral("Peach: 66.67% (2/3) het Amel"));
            QAbstractItemModel* mates = In<QTableView>(dialog, QStringLiteral("tvMates"))->model();
            const QAbstractItemModelTester tester(mates, QAbstractItemModelTester::FailureReportingMode::QtTest);
            QCOMPARE(mates->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Proof in 10"));
            QCOMPARE(mates->rowCount(), 2);
            // From first principles: a baby of a het Peach shows Amel with
            // chance 1/2 by Bolt, 1/4 by Flint (a proven het). Eggs for a
            // certainty c if she is het: the least n with 1 - q^n >= c. After
            // n normal babies: (2/3 q^n) / (2/3 q^n + 1/3).
            struct TMate {
                QString Name;
                TFraction Shows;
                QString Eggs95;
                QString Eggs99;
            };
            const std::vector<TMate> expected = {{QStringLiteral("Bolt"), TFraction(1, 2), "5", "7"},
                                                 {QStringLiteral("Flint"), TFraction(1, 4), "11", "17"}};
            for (std::size_t row = 0; row < expected.size(); ++row) {
                const TMate& mate = expected[row];
                TFraction none = 1;
                for (int egg = 0; egg < 10; ++egg) {
                    none *= TFraction(1) - mate.Shows;
                }
                const TFraction after = TFraction(2, 3) * none / (TFraction(2, 3) * none + TFraction(1, 3));
                const int r = static_cast<int>(row);
                QCOMPARE(mates->index(r, 0).data().toString(), mate.Name);
                QVERIFY(qAbs(mates->index(r, 1).data(clutchcast::ui::TOddsModel::ChanceRole).toDouble() -
                             (TFraction(2, 3) * (TFraction(1) - none)).ToDouble()) < 1e-12);
                QCOMPARE(mates->index(r, 2).data().toString(), mate.Eggs95);
                QCOMPARE(mates->index(r, 3).data().toString(), mate.Eggs99);
                QCOMPARE(mates->index(r, 4).data().toString().toStdString(),
                         clutchcast::ChanceText(after, ".") + " (" + after.Text() + ")");
            }
            QCOMPARE(mates->index(0, 4).data().toString(), QStringLiteral("0.19% (1/513)"));
            QVERIFY(In<QLabel>(dialog, QStringLiteral("lbError"))->text().isEmpty());
        });

        // Rose is a proven het: nothing to prove, and the dialog says so.
        window->SelectAnimal(IdOf(window, QStringLiteral("Rose")));
        WithDialog(prove, [&](QDialog* dialog) {
            QCOMPARE(In<QComboBox>(dialog, QStringLiteral("cmbGene"))->count(), 0);
            QVERIFY(In<QLabel>(dialog, QStringLiteral("lbError"))->text().startsWith(QStringLiteral("Rose")));
        });
    }

    void proveHetShowsTheEnginesRefusalInOneLine()
    {
        TfrmCollection* window = Open();
        Add(window, Entry(QStringLiteral("Solo"), QStringLiteral("male"), {}, {{QStringLiteral("Amel"), "66%"}}));
        Add(window, Entry(QStringLiteral("Nobody"), QStringLiteral("unknown")));
        window->SelectAnimal(IdOf(window, QStringLiteral("Nobody")));
        QVERIFY(!Action(window, "actProveHet")->isEnabled());
        window->SelectAnimal(IdOf(window, QStringLiteral("Solo")));
        WithDialog(Action(window, "actProveHet"), [&](QDialog* dialog) {
            const QString error = In<QLabel>(dialog, QStringLiteral("lbError"))->text();
            QVERIFY2(error.contains(QStringLiteral("Solo")) && !error.contains(QLatin1Char('\n')), qPrintable(error));
            QCOMPARE(In<QTableView>(dialog, QStringLiteral("tvMates"))->model()->rowCount(), 0);
        });

        // A mate that is only a 50% het: if Solo carries, a baby shows Amel
        // only if she does too, so no number of eggs makes 95% sure.
        Add(window, Entry(QStringLiteral("Maybe"), QStringLiteral("female"), {}, {{QStringLiteral("Amel"), "50%"}}));
        window->SelectAnimal(IdOf(window, QStringLiteral("Solo")));
        WithDialog(Action(window, "actProveHet"), [&](QDialog* dialog) {
            QVERIFY(In<QLabel>(dialog, QStringLiteral("lbError"))->text().isEmpty());
            const QAbstractItemModel* mates = In<QTableView>(dialog, QStringLiteral("tvMates"))->model();
            QCOMPARE(mates->rowCount(), 1);
            QCOMPARE(RowTexts(mates, 0).mid(2, 2), (QStringList{"more than 100", "more than 100"}));
        });
    }

    // A Tessera of two Tessera parents holds it twice with chance 1/3; five
    // Tessera babies with a normal mate leave 1/(1 + 2 (1/2)^5) = 16/17, and
    // the dialog asks "homozygous Tessera" of her, not a het.
    void aDominantGeneShownIsProvenHeldTwice()
    {
        using clutchcast::TFraction;
        {
            clutchcast::TCollectionStore store(DefaultFile().toStdString());
            const auto add = [&store](const char* name, clutchcast::TSex sex, const char* looks,
                                      std::optional<clutchcast::TAnimalId> dam = {},
                                      std::optional<clutchcast::TAnimalId> sire = {}) {
                clutchcast::TAnimal animal;
                animal.Name = name;
                animal.Sex = sex;
                animal.Looks = clutchcast::ReadLooksText(looks, "looks");
                animal.Dam = dam;
                animal.Sire = sire;
                return store.AddAnimal(animal);
            };
            const auto tia = add("Tia", clutchcast::TSex::Female, "Tessera");
            const auto tom = add("Tom", clutchcast::TSex::Male, "Tessera");
            const auto tess = add("Tess", clutchcast::TSex::Female, "Tessera", tia, tom);
            const auto ned = add("Ned", clutchcast::TSex::Male, "normal");
            clutchcast::TClutch clutch;
            clutch.Dam = tess;
            clutch.Sire = ned;
            clutch.Babies = {{clutchcast::ReadLooksText("Tessera", "looks"), 5}};
            static_cast<void>(store.RecordClutch(clutch));
        }
        TfrmCollection* window = Open();
        window->SelectAnimal(IdOf(window, QStringLiteral("Tess")));
        WithDialog(Action(window, "actProveHet"), [&](QDialog* dialog) {
            auto* gene = In<QComboBox>(dialog, QStringLiteral("cmbGene"));
            QCOMPARE(gene->count(), 1);
            QCOMPARE(gene->currentText(), QStringLiteral("homozygous Tessera"));
            In<QSpinBox>(dialog, QStringLiteral("seClutch"))->setValue(10);
            QCOMPARE(In<QLabel>(dialog, QStringLiteral("lbChance"))->text(),
                     QStringLiteral("Tess: 94.12% (16/17) homozygous Tessera"));
            const QAbstractItemModel* mates = In<QTableView>(dialog, QStringLiteral("tvMates"))->model();
            QCOMPARE(mates->rowCount(), 2);
            // Ned, a normal: a baby without Tessera is half the eggs of a
            // one-copy Tess, so five for 95 % and seven for 99 %; after ten
            // Tessera babies, 16/17 of two copies against 1/17 (1/2)^10.
            QCOMPARE(RowTexts(mates, 0).mid(0, 1), QStringList{QStringLiteral("Ned")});
            QCOMPARE(RowTexts(mates, 0).mid(2, 2), (QStringList{QStringLiteral("5"), QStringLiteral("7")}));
            const TFraction once = TFraction(1, 17) * TFraction(1, 1024);
            const TFraction after = TFraction(16, 17) / (TFraction(16, 17) + once);
            QCOMPARE(mates->index(0, 4).data().toString().toStdString(),
                     clutchcast::ChanceText(after, ".") + " (" + after.Text() + ")");
            QVERIFY(In<QLabel>(dialog, QStringLiteral("lbError"))->text().isEmpty());
        });
    }
};

COLLECTION_WINDOW_TESTS(TestProveHet)
#include "tst_collection_window_prove_het.moc"
