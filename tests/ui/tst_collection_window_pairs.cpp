// The Pairs tab: a pair's odds from the family's joint chances, copied, and
// shown in the calculator and its odds window; a clashing family's refusal.

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include "collection_window_fixture.h"
#include "engine/odds/fraction.h"
#include "ui/odds_form.h"
#include "ui/odds_model.h"
#include "ui/odds_table.h"

using namespace collection_driver;
using namespace collection_window_tests;
using namespace window_driver;
using clutchcast::ui::TfrmCollection;
using clutchcast::ui::TOddsModel;

class TestPairsTab : public TCollectionWindowFixture {
    Q_OBJECT

private slots:
    // Two siblings of a 66 % het mother: their babies are Amel with chance
    // 1/24 from the family's joint chances, not 1/3 x 1/3 x 1/4 = 1/36; a
    // normal one is het with (2/3 x 3/8) / (23/24) = 6/23.
    void pairOddsAreTheFamilysAndGoToTheCalculator()
    {
        TfrmCollection* window = Open();
        Add(window, Entry(QStringLiteral("Mona"), QStringLiteral("female"), {}, {{QStringLiteral("Amel"), "66%"}}));
        Add(window, Entry(QStringLiteral("Bert"), QStringLiteral("male")));
        Add(window, Entry(QStringLiteral("Fern"), QStringLiteral("female"), {}, {}, QStringLiteral("Mona"),
                          QStringLiteral("Bert")));
        Add(window, Entry(QStringLiteral("Flint"), QStringLiteral("male"), {}, {}, QStringLiteral("Mona"),
                          QStringLiteral("Bert")));
        auto* table = In<clutchcast::ui::TOddsTable>(window, QStringLiteral("tvPairOdds"));
        QAbstractItemModelTester tester(table->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        const auto rows = [table] {
            QStringList shown;
            const QAbstractItemModel* model = table->model();
            for (int r = 0; r < model->rowCount(); ++r) {
                shown << model->index(r, TOddsModel::colLooks).data().toString() + " " +
                             model->index(r, TOddsModel::colChance).data().toString() + " " +
                             model->index(r, TOddsModel::colHets).data().toString();
            }
            return shown;
        };

        // Fern from the Animal menu, Flint typed into the male's picker.
        window->SelectAnimal(window->Collection().Animals.at(2).Id);
        Action(window, "actPairOdds")->trigger();
        QCOMPARE(In<QTabWidget>(window, QStringLiteral("tabs"))->currentWidget()->objectName(),
                 QStringLiteral("pairs"));
        QCOMPARE(In<QComboBox>(window, QStringLiteral("cmbFemale"))->currentText(), QStringLiteral("Fern"));
        QVERIFY(!In<QLabel>(window, QStringLiteral("lbPairProblem"))->isHidden());
        QCOMPARE(table->model()->rowCount(), 0);
        Type(In<QComboBox>(window, QStringLiteral("cmbMale")), QStringLiteral("Flint"));
        QVERIFY(In<QLabel>(window, QStringLiteral("lbPairProblem"))->isHidden());
        QCOMPARE(rows(), QStringList({QStringLiteral("normal 23/24 26.09% het Amel"), QStringLiteral("Amel 1/24 ")}));
        In<QSpinBox>(window, QStringLiteral("sePairClutch"))->setValue(10);
        QCOMPARE(table->Model().Odds().Clutch, 10);

        QApplication::clipboard()->clear();
        QTest::mouseClick(In<QPushButton>(window, QStringLiteral("btnCopyPair")), Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text().count(QLatin1Char('\n')), 3);
        QCOMPARE(In<QLabel>(window, QStringLiteral("lbPairCopied"))->text(), QStringLiteral("Copied 2 rows"));

        // An odds window left with a 66 % certainty for the female's Amel.
        clutchcast::TTraitSet amel;
        amel.Include(0);
        clutchcast::TSelection before;
        before.FemaleHet = amel;
        main_->SetSelection(before);
        ClickButton(*main_, QStringLiteral("btnOdds"));
        clutchcast::ui::TfrmOdds* odds = main_->OddsWindow();
        QVERIFY(odds != nullptr);
        odds->findChild<QComboBox*>(QStringLiteral("cmbHetFemale1"))->setCurrentIndex(1);
        QCOMPARE(odds->Certainties().Female.at(0), clutchcast::TFraction(2, 3));

        // The boxes hold only what is sure: both siblings' Amel is possible,
        // so no box; a line says so, and the odds window shows the pair's
        // joint odds under their names, the same as here, having forgotten
        // the certainty.
        auto* possible = main_->findChild<QLabel*>(QStringLiteral("lbPossibleHets"));
        QVERIFY(possible->isHidden());
        QTest::mouseClick(In<QPushButton>(window, QStringLiteral("btnShowInCalculator")), Qt::LeftButton);
        const clutchcast::TSelection selection = main_->BoxSelection();
        QVERIFY(selection.FemaleVisual.IsEmpty() && selection.MaleVisual.IsEmpty());
        QVERIFY(selection.FemaleHet.IsEmpty() && selection.MaleHet.IsEmpty());
        QVERIFY(main_->CrossView().Memo.Text().find("1/4") == std::string::npos && !possible->isHidden());
        QVERIFY(odds->isVisible() && odds->ShowsPair());
        // The line fits beside the boxes, under the buttons.
        const QRect needed = possible->fontMetrics().boundingRect(QRect(0, 0, possible->width(), 1000),
                                                                  Qt::TextWordWrap, possible->text());
        QVERIFY2(needed.height() <= possible->height(), qPrintable(QString::number(needed.height())));
        QCOMPARE(odds->windowTitle(), QStringLiteral("Offspring odds: Fern \u00d7 Flint"));
        QCOMPARE(odds->Certainties().Female.at(0), clutchcast::TFraction(1));
        QCOMPARE(odds->Model().Odds().Phenotypes.size(), table->Model().Odds().Phenotypes.size());
        QCOMPARE(odds->Model().Odds().Phenotypes.back().Chance, clutchcast::TFraction(1, 24));
        QVERIFY(odds->findChild<QLabel*>(QStringLiteral("lbPairSource"))->isVisibleTo(odds));
        QVERIFY(odds->findChild<QComboBox*>(QStringLiteral("cmbHetFemale1"))->isHidden());
        QCOMPARE(rows().last(), QStringLiteral("Amel 1/24 "));

        // The keeper's next tick: the window follows the boxes again, and
        // the line goes.
        main_->SetSelection(before);
        QVERIFY(!odds->ShowsPair() && possible->isHidden());
        QCOMPARE(odds->windowTitle(), QStringLiteral("Offspring odds"));
        QCOMPARE(odds->Certainties().Female.at(0), clutchcast::TFraction(1));
        QVERIFY(!odds->findChild<QComboBox*>(QStringLiteral("cmbHetFemale1"))->isHidden());

        // A sure het is ticked; the odds window, open, shows the pair too.
        Add(window, Entry(QStringLiteral("Hal"), QStringLiteral("male"), {}, {{QStringLiteral("Hypo"), "proven"}}));
        window->ShowPairOdds(window->Collection().Animals.at(0).Id, window->Collection().Animals.back().Id);
        QTest::mouseClick(In<QPushButton>(window, QStringLiteral("btnShowInCalculator")), Qt::LeftButton);
        clutchcast::TTraitSet hypo;
        hypo.Include(6);
        QVERIFY(main_->BoxSelection().MaleHet == hypo && main_->BoxSelection().FemaleHet.IsEmpty());
        QCOMPARE(odds->windowTitle(), QStringLiteral("Offspring odds: Mona \u00d7 Hal"));
        QVERIFY(!possible->isHidden());

        // A family whose records clash gives no odds, and says why.
        Add(window, Entry(QStringLiteral("Ann"), QStringLiteral("female")));
        Add(window, Entry(QStringLiteral("Ben"), QStringLiteral("male")));
        WithDialog(Action(window, "actRecordClutch"), [&](QDialog* dialog) {
            Type(In<QComboBox>(dialog, QStringLiteral("cmbDam")), QStringLiteral("Ann"));
            Type(In<QComboBox>(dialog, QStringLiteral("cmbSire")), QStringLiteral("Ben"));
            Tick(dialog, QStringLiteral("cpBabyLooks"), QStringLiteral("Amel"), TTickBy::Mouse);
            QTest::mouseClick(In<QPushButton>(dialog, QStringLiteral("btnAddBabies")), Qt::LeftButton);
            PressOk(dialog);
        });
        FinishBackgroundWork();
        window->ShowPairOdds(window->Collection().Animals.at(5).Id, window->Collection().Animals.at(6).Id);
        QCOMPARE(In<QComboBox>(window, QStringLiteral("cmbMale"))->currentText(), QStringLiteral("Ben"));
        QVERIFY2(In<QLabel>(window, QStringLiteral("lbPairProblem"))
                     ->text()
                     .startsWith(QStringLiteral("the pair's odds cannot be reckoned: Amel: ")),
                 qPrintable(In<QLabel>(window, QStringLiteral("lbPairProblem"))->text()));
        QCOMPARE(table->model()->rowCount(), 0);
        QVERIFY(!In<QPushButton>(window, QStringLiteral("btnCopyPair"))->isEnabled());
        QVERIFY(!In<QPushButton>(window, QStringLiteral("btnShowInCalculator"))->isEnabled());
    }

    // Motley and Stripe are alleles of one gene in the collection: Motley x
    // Stripe babies are all Motley het Stripe, here and in the calculator's
    // odds window, which reckons the pair's loci as this tab does.
    void motleyShowsOverStripeHereAndInTheCalculator()
    {
        TfrmCollection* window = Open();
        Add(window, Entry(QStringLiteral("Dot"), QStringLiteral("female"), {QStringLiteral("Motley")}));
        Add(window, Entry(QStringLiteral("Dash"), QStringLiteral("male"), {QStringLiteral("Stripe")}));
        window->ShowPairOdds(window->Collection().Animals.at(0).Id, window->Collection().Animals.at(1).Id);
        auto* table = In<clutchcast::ui::TOddsTable>(window, QStringLiteral("tvPairOdds"));
        QCOMPARE(table->model()->rowCount(), 1);
        QCOMPARE(table->model()->index(0, TOddsModel::colLooks).data().toString(), QStringLiteral("Motley"));
        QCOMPARE(table->model()->index(0, TOddsModel::colHets).data().toString(), QStringLiteral("het Stripe"));

        ClickButton(*main_, QStringLiteral("btnOdds"));
        QTest::mouseClick(In<QPushButton>(window, QStringLiteral("btnShowInCalculator")), Qt::LeftButton);
        clutchcast::ui::TfrmOdds* odds = main_->OddsWindow();
        QVERIFY(odds != nullptr && odds->ShowsPair());
        QCOMPARE(odds->Model().Odds().Phenotypes.size(), std::size_t{1});
        QCOMPARE(QString::fromStdString(odds->Model().Odds().Phenotypes.front().Looks), QStringLiteral("Motley"));
        QCOMPARE(odds->Model().Odds().Phenotypes.front().Chance, clutchcast::TFraction(1));
    }
};

COLLECTION_WINDOW_TESTS(TestPairsTab)
#include "tst_collection_window_pairs.moc"
