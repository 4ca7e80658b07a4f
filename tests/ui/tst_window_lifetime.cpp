// The window's whole life in one run, the way scripts/valgrind-window.sh runs
// it under memcheck: start, the largest cross (every het gene box of both
// parents), Clear, close. Kept short so that it stays quick under valgrind.

#include <QLocale>
#include <QPointer>

#include "window_driver.h"

using namespace window_driver;

class TestWindowLifetime : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { window_driver::PrepareWindowTests(); }

    void startLargestCrossClearClose()
    {
        QPointer<TfrmMain> window = new TfrmMain;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));

        // Alternating the parents keeps the squares on the way small; only
        // the last two ticks build the 513 x 513 one.
        QStringList hets;
        for (int number = 1; number <= 9; ++number) {
            hets << QStringLiteral("cbHetFemale%1").arg(number) << QStringLiteral("cbHetMale%1").arg(number);
        }
        ClickBoxes(*window, hets);
        QCOMPARE(window->CrossView().Grid.ColCount(), 513);
        QCOMPARE(window->CrossView().Grid.RowCount(), 513);
        QCOMPARE(MemoLines(*window).size(), 3 + 19683);  // every genotype of nine genes

        ClickItem(*window, QStringLiteral("rgResult1"), 1);  // the grid shown once
        ClickButton(*window, QStringLiteral("btnClear"));
        QVERIFY(TickedBoxes(*window).isEmpty());
        QCOMPARE(MemoLines(*window).size(), 3);

        QVERIFY(window->close());
        QTRY_VERIFY(window.isNull());
    }
};

QTEST_MAIN(TestWindowLifetime)
#include "tst_window_lifetime.moc"
