// The collection document under the window: its chances reckoned in a worker
// while the records show at once, a reckoning overtaken by a newer reading
// stopped and never shown, the table changed by rows so that the selection
// stays on its animal, and a reckoning that runs out of memory leaving the
// records on screen. Each test works on a real collection file in its own
// temporary folder.

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QItemSelectionModel>
#include <QSemaphore>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QThreadPool>

#include <atomic>
#include <memory>
#include <new>

#include "collection_driver.h"
#include "store/collection_store.h"
#include "store/record_words.h"
#include "ui/collection/animal_table_model.h"
#include "ui/collection/collection_document.h"
#include "ui/collection/collection_window.h"
#include "window_driver.h"

using namespace collection_driver;
using clutchcast::TAnimal;
using clutchcast::TAnimalId;
using clutchcast::TCollectionStore;
using clutchcast::TSex;
using clutchcast::ui::TAnimalTableModel;
using clutchcast::ui::TCollectionDocument;
using clutchcast::ui::TfrmCollection;
using clutchcast::ui::TWorkControl;

namespace {

const int kAmel = clutchcast::RecordCatalogue().GeneOf(clutchcast::RecordCatalogue().FindLocus("Albino"), 1);

TAnimal ProvenAmelHet(const char* name, TSex sex)
{
    TAnimal animal = Animal(name, sex);
    animal.Hets.push_back({kAmel, clutchcast::THetCertainty::Certain});
    return animal;
}

QTableView* Animals(const TfrmCollection* window)
{
    return In<QTableView>(window, QStringLiteral("tvAnimals"));
}

// The named animal's cell as the table shows it now, without waiting.
QString Cell(const TfrmCollection* window, const QString& name, int column)
{
    const QStringList row = AnimalRowNow(window, name);
    return row.isEmpty() ? QStringLiteral("(no row)") : row.value(column);
}

QStringList Names(const TfrmCollection* window)
{
    const QAbstractItemModel* model = Animals(window)->model();
    QStringList names;
    for (int row = 0; row < model->rowCount(); ++row) {
        names << model->index(row, TAnimalTableModel::Name).data().toString();
    }
    return names;
}

void Select(const TfrmCollection* window, const QString& name)
{
    const QAbstractItemModel* model = Animals(window)->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->index(row, TAnimalTableModel::Name).data().toString() == name) {
            Animals(window)->setCurrentIndex(model->index(row, 0));
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no row of ") + name));
}

}  // namespace

class TestCollectionDocument : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<window_driver::TEnvironmentOverride> dataHome_;
    QString file_;
    TAnimalId rose_ = 0;
    TAnimalId flint_ = 0;
    std::unique_ptr<TfrmCollection> window_;

private slots:
    void initTestCase() { window_driver::PrepareWindowTests(); }

    // Rose and Flint, proven Amel hets; Peach, their normal daughter; Bolt,
    // an Amel male: the window open on them with every chance in.
    void init()
    {
        folder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(folder_->isValid());
        dataHome_ = UseFolder(*folder_);
        file_ = folder_->filePath(QStringLiteral("family.sqlite"));
        TCollectionStore store(file_.toStdString());
        rose_ = store.AddAnimal(ProvenAmelHet("Rose", TSex::Female));
        flint_ = store.AddAnimal(ProvenAmelHet("Flint", TSex::Male));
        store.AddAnimal(Animal("Peach", TSex::Female, rose_, flint_));
        TAnimal bolt = Animal("Bolt", TSex::Male);
        bolt.Looks.Include(clutchcast::RecordCatalogue().FindLook("Amel"));
        store.AddAnimal(bolt);
        window_ = std::make_unique<TfrmCollection>(nullptr, ".");
        window_->show();
        QVERIFY(window_->OpenFile(file_));
        FinishBackgroundWork();
        QCOMPARE(Cell(window_.get(), QStringLiteral("Peach"), TAnimalTableModel::Hets),
                 QStringLiteral("66.67% het Amel"));
    }

    void cleanup()
    {
        window_.reset();
        dataHome_.reset();
        folder_.reset();
    }

    // Another program adds Blaze while the window reckons; the window reads
    // again (Ash added) before that reckoning ends: the first is told to stop
    // and never shows, the newest reading's chances do.
    void aReloadDuringAReckoningStopsItAndTheNewestShows()
    {
        TCollectionDocument& document = window_->Document();
        QSemaphore entered;
        QSemaphore release;
        std::atomic<bool> first = true;
        std::atomic<bool> toldToStop = false;
        document.SetBeforeReckoningHook([&](const TWorkControl& control) {
            if (first.exchange(false)) {
                entered.release();
                release.acquire();
                toldToStop = control.StopRequested();
            }
        });
        QSignalSpy ready(&document, &TCollectionDocument::chancesReady);
        TCollectionStore other(file_.toStdString());
        other.AddAnimal(Animal("Blaze", TSex::Male, rose_, flint_));
        window_->Reload();
        QVERIFY(entered.tryAcquire(1, 10000));
        // The record shows at once, its chances marked as being reckoned.
        QCOMPARE(Cell(window_.get(), QStringLiteral("Blaze"), TAnimalTableModel::Hets),
                 QStringLiteral("reckoning\u2026"));
        QVERIFY(document.Reckoning());

        other.AddAnimal(Animal("Ash", TSex::Female, rose_, flint_));
        window_->Reload();
        release.release();
        FinishBackgroundWork();
        QVERIFY(toldToStop);
        QCOMPARE(ready.count(), 1);
        QVERIFY(!document.Reckoning());
        QCOMPARE(document.Chances()->Collection->Animals.size(), std::size_t{6});
        for (const QString& name : {QStringLiteral("Blaze"), QStringLiteral("Ash"), QStringLiteral("Peach")}) {
            QCOMPARE(Cell(window_.get(), name, TAnimalTableModel::Hets), QStringLiteral("66.67% het Amel"));
        }
    }

    void theSelectionSurvivesAnotherProgramsEdit_data()
    {
        QTest::addColumn<int>("sortColumn");
        QTest::newRow("in collection order") << -1;
        QTest::newRow("sorted by name") << static_cast<int>(TAnimalTableModel::Name);
        QTest::newRow("sorted by possible hets") << static_cast<int>(TAnimalTableModel::Hets);
    }

    // Peach (a row before Bolt's) removed, Bolt's notes changed and Zed
    // added by another program: the table changes by rows, never resets, and
    // Bolt stays the selected, current animal with its card.
    void theSelectionSurvivesAnotherProgramsEdit()
    {
        QFETCH(int, sortColumn);
        QTableView* table = Animals(window_.get());
        using TMode = QAbstractItemModelTester::FailureReportingMode;
        QAbstractItemModelTester tester(table->model(), TMode::QtTest);
        table->sortByColumn(sortColumn, Qt::DescendingOrder);
        Select(window_.get(), QStringLiteral("Bolt"));
        QSignalSpy resets(window_->findChild<TAnimalTableModel*>(), &QAbstractItemModel::modelReset);

        TCollectionStore other(file_.toStdString());
        other.RemoveAnimal(*other.FindAnimal("Peach"));
        const TAnimal bolt = *other.FindAnimal("Bolt");
        TAnimal edited = bolt;
        edited.Notes = "moved to the big rack";
        other.EditAnimal(edited, bolt);
        other.AddAnimal(Animal("Zed", TSex::Male, rose_, flint_));
        window_->Reload();
        FinishBackgroundWork();

        QCOMPARE(resets.count(), 0);
        QVERIFY(!Names(window_.get()).contains(QStringLiteral("Peach")));
        QCOMPARE(Cell(window_.get(), QStringLiteral("Zed"), TAnimalTableModel::Hets),
                 QStringLiteral("66.67% het Amel"));
        QCOMPARE(table->currentIndex().siblingAtColumn(TAnimalTableModel::Name).data().toString(),
                 QStringLiteral("Bolt"));
        const QModelIndexList selected = table->selectionModel()->selectedRows(TAnimalTableModel::Name);
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.front().data().toString(), QStringLiteral("Bolt"));
        const QString card = In<QTextBrowser>(window_.get(), QStringLiteral("card"))->toPlainText();
        QVERIFY2(card.contains(QStringLiteral("Notes: moved to the big rack")), qPrintable(card));
    }

    // GMP's allocations throw std::bad_alloc where memory runs out; in the
    // worker that ends the reckoning, not the window: the records stay, the
    // message says why the chances are missing.
    void anOutOfMemoryInTheWorkerKeepsTheRecords()
    {
        window_->Document().SetBeforeReckoningHook([](const TWorkControl&) { throw std::bad_alloc(); });
        TCollectionStore(file_.toStdString()).AddAnimal(Animal("Blaze", TSex::Male, rose_, flint_));
        window_->Reload();
        FinishBackgroundWork();

        QCOMPARE(window_->statusBar()->currentMessage(),
                 QStringLiteral("Out of memory: the chances of this collection are not shown"));
        QCOMPARE(Names(window_.get()), QStringList({"Rose", "Flint", "Peach", "Bolt", "Blaze"}));
        QCOMPARE(Cell(window_.get(), QStringLiteral("Blaze"), TAnimalTableModel::Sire), QStringLiteral("Flint"));
        QCOMPARE(Cell(window_.get(), QStringLiteral("Peach"), TAnimalTableModel::Hets), QString());
        Select(window_.get(), QStringLiteral("Peach"));
        const QString card = In<QTextBrowser>(window_.get(), QStringLiteral("card"))->toPlainText();
        QVERIFY2(card.contains(QStringLiteral("The chances cannot be reckoned for this collection.")),
                 qPrintable(card));
        QVERIFY(!In<QAction>(window_.get(), QStringLiteral("actProveHet"))->isEnabled());
    }
};

QTEST_MAIN(TestCollectionDocument)
#include "tst_collection_document.moc"
