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

#include <vector>

#include "collection_window_fixture.h"
#include "engine/odds/fraction.h"
#include "engine/words/family_texts.h"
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
};

COLLECTION_WINDOW_TESTS(TestProveHet)
#include "tst_collection_window_prove_het.moc"
