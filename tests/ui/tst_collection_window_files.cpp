// The window's file: opened from the main window's button on the default
// file, another program's change picked up, a file held busy by another
// connection, export, import (small, and large in a worker with its Cancel)
// and a file that is no collection.

#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTest>

#include <sqlite3.h>

#include "collection_window_fixture.h"
#include "store/collection_file.h"
#include "store/collection_store.h"
#include "store/trait_text.h"

using namespace collection_driver;
using namespace collection_window_tests;
using clutchcast::TAnimal;
using clutchcast::TCollectionStore;
using clutchcast::TSex;
using clutchcast::ui::TfrmCollection;

namespace {

// Holds a write transaction on the file, as another program in the middle of
// a command would.
class TWriteLock {
public:
    explicit TWriteLock(const QString& file)
    {
        sqlite3_open(file.toUtf8().constData(), &db_);
        sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    }
    ~TWriteLock() { Release(); }
    TWriteLock(const TWriteLock&) = delete;
    TWriteLock& operator=(const TWriteLock&) = delete;
    void Release()
    {
        if (db_ != nullptr) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(db_);
            db_ = nullptr;
        }
    }

private:
    sqlite3* db_ = nullptr;
};

// A collection file past the size the window imports in a worker: the
// records of collection, then blank space (JSON allows it) up to bytes.
QString LargeCollectionFile(const QString& path, const clutchcast::TCollection& collection, qint64 bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qFatal("cannot write %s", qPrintable(path));
    }
    QByteArray text = QByteArray::fromStdString(clutchcast::WriteCollectionFile(collection));
    text.append(QByteArray(bytes - text.size(), ' '));
    file.write(text);
    return path;
}

clutchcast::TCollection TwoNewAnimals()
{
    clutchcast::TCollection collection;
    TAnimal ember;
    ember.Id = 1;
    ember.Name = "Ember";
    ember.Sex = TSex::Female;
    TAnimal cinder;
    cinder.Id = 2;
    cinder.Name = "Cinder";
    cinder.Sex = TSex::Male;
    collection.Animals = {ember, cinder};
    return collection;
}

}  // namespace

class TestCollectionFiles : public TCollectionWindowFixture {
    Q_OBJECT

private slots:
    void opensFromTheMainWindowOnTheDefaultFile()
    {
        TfrmCollection* window = Open();
        QVERIFY(window->isVisible());
        QVERIFY(!window->isModal());
        QCOMPARE(window->windowTitle(), QStringLiteral("Collection \u2014 collection.sqlite"));
        QCOMPARE(window->File(), DefaultFile());
        QVERIFY(!window->windowIcon().isNull());
        // Nothing is made until the first record.
        QVERIFY(!QFile::exists(DefaultFile()));
        Add(window, Entry(QStringLiteral("Peach")));
        QVERIFY(QFile::exists(DefaultFile()));
        QCOMPARE(TCollectionStore(DefaultFile().toStdString()).Load().Animals.size(), std::size_t{1});

        // The same window again, and closed with the main window.
        QCOMPARE(Open(), window);
        main_->close();
        QVERIFY(!window->isVisible());
    }

    void anotherProgramsChangeShowsUp()
    {
        TfrmCollection* window = Open();
        Add(window, Entry(QStringLiteral("Peach")));
        TCollectionStore other(DefaultFile().toStdString());
        TAnimal outsider;
        outsider.Name = "Outsider";
        outsider.Sex = TSex::Male;
        other.AddAnimal(outsider);
        QTRY_COMPARE(AnimalRow(window, QStringLiteral("Outsider")).value(1), QStringLiteral("male"));
        other.RemoveAnimal(*other.FindAnimal("Outsider"));
        QTRY_VERIFY(AnimalRow(window, QStringLiteral("Outsider")).isEmpty());

        // A window that has only read its file sees the change as well.
        const QString file = folder_->filePath(QStringLiteral("other.sqlite"));
        TCollectionStore made(file.toStdString());
        outsider.Id = made.AddAnimal(outsider);
        QVERIFY(window->OpenFile(file));
        QCOMPARE(AnimalRow(window, QStringLiteral("Outsider")).value(5), QStringLiteral("active"));
        TAnimal sold = outsider;
        sold.Status = clutchcast::TStatus::Sold;
        made.EditAnimal(sold, outsider);
        QTRY_COMPARE(AnimalRow(window, QStringLiteral("Outsider")).value(5), QStringLiteral("sold"));
    }

    void aBusyFileShowsWhyAndLosesNothing()
    {
        TAnimal peach;
        peach.Name = "Peach";
        peach.Sex = TSex::Female;
        TCollectionStore(DefaultFile().toStdString()).AddAnimal(peach);
        // Built directly for a short wait on the busy file; the same window
        // the button opens.
        TfrmCollection window(main_.get(), ".", clutchcast::TStoreOptions{100});
        window.show();
        QCOMPARE(window.Collection().Animals.size(), std::size_t{1});

        TWriteLock lock(DefaultFile());
        WithDialog(Action(&window, "actNewAnimal"), [&](QDialog* dialog) {
            Fill(dialog, Entry(QStringLiteral("Ember"), QStringLiteral("female"), {QStringLiteral("Snow")}));
            PressOk(dialog);
            QVERIFY(dialog->isVisible());
            const QString shown = In<QLabel>(dialog, QStringLiteral("lbError"))->text();
            QVERIFY2(shown.contains(QStringLiteral("in use by another program")), qPrintable(shown));
            // Once the other program is done, the same entry goes in.
            lock.Release();
            PressOk(dialog);
            QVERIFY(!dialog->isVisible());
        });
        QCOMPARE(AnimalRow(&window, QStringLiteral("Ember")).mid(0, 3), QStringList({"Ember", "female", "Snow"}));
        QCOMPARE(QString::fromStdString(clutchcast::LooksText(window.Collection().Animals.at(1).Looks)),
                 QStringLiteral("Snow"));  // Amel and Anery A
    }

    void exportImportAndARefusedImport()
    {
        TfrmCollection* window = Open();
        AddFamily(window);
        RecordNormalBabies(window, 10);
        const QString exported = folder_->filePath(QStringLiteral("backup.json"));
        fileAnswers_ << exported;
        Action(window, "actExport")->trigger();
        QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join('\n')));
        QFile file(exported);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QCOMPARE(text.toStdString(),
                 clutchcast::WriteCollectionFile(TCollectionStore(DefaultFile().toStdString()).Load()));

        // Importing the same animals again: every name is taken, so nothing goes in.
        fileAnswers_ << exported;
        Action(window, "actImport")->trigger();
        QCOMPARE(messages_.size(), 1);
        QVERIFY2(messages_.constFirst().contains(QStringLiteral("Rose")), qPrintable(messages_.constFirst()));
        QCOMPARE(window->Collection().Animals.size(), std::size_t{4});

        // Into a new collection, remembered for the next start.
        const QString fresh = folder_->filePath(QStringLiteral("second.sqlite"));
        fileAnswers_ << fresh << exported;
        Action(window, "actNew")->trigger();
        QCOMPARE(window->windowTitle(), QStringLiteral("Collection \u2014 second.sqlite"));
        QCOMPARE(window->Collection().Animals.size(), std::size_t{0});
        Action(window, "actImport")->trigger();
        QCOMPARE(window->Collection().Animals.size(), std::size_t{4});
        QCOMPARE(Hets(window, QStringLiteral("Peach")), QStringLiteral("0.19% het Amel"));
        TfrmCollection again(nullptr, ".");
        QCOMPARE(again.File(), fresh);

        // A file that is no collection is refused; the open one stays.
        const QString stranger = folder_->filePath(QStringLiteral("stranger.sqlite"));
        QFile other(stranger);
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("not a collection, but somebody's file");
        other.close();
        fileAnswers_ << stranger;
        Action(window, "actOpen")->trigger();
        QCOMPARE(messages_.size(), 2);
        QCOMPARE(window->File(), fresh);

        // Remembered but no longer a collection: the default one, and why.
        QSettings().setValue(QStringLiteral("collection/file"), stranger);
        TfrmCollection fallback(nullptr, ".");
        QCOMPARE(fallback.File(), DefaultFile());
        QVERIFY(!fallback.statusBar()->currentMessage().isEmpty());
        QVERIFY(QFile(stranger).size() > 0);
    }

    void aLargeImportRunsInTheBackgroundAllOrNothing()
    {
        TfrmCollection* window = Open();
        AddFamily(window);
        const auto fileBytes = [this] {
            QFile file(DefaultFile());
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        constexpr qint64 kLarge = qint64{24} << 20;
        auto* cancel = In<QPushButton>(window, QStringLiteral("btnCancelImport"));

        // Names taken: refused in the worker, said once, nothing written.
        clutchcast::TCollection taken = TwoNewAnimals();
        taken.Animals[1].Name = "Bolt";
        fileAnswers_ << LargeCollectionFile(folder_->filePath(QStringLiteral("taken.json")), taken, kLarge);
        const QByteArray before = fileBytes();
        Action(window, "actImport")->trigger();
        QVERIFY(window->Importing());
        QVERIFY(cancel->isVisible());
        QVERIFY(!Action(window, "actNewAnimal")->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(!window->Importing(), 30000);
        QCOMPARE(messages_.size(), 1);
        QVERIFY2(messages_.constFirst().contains(QStringLiteral("Bolt")), qPrintable(messages_.constFirst()));
        QCOMPARE(fileBytes(), before);
        QVERIFY(!cancel->isVisible());
        QVERIFY(Action(window, "actNewAnimal")->isEnabled());

        // Cancelled at once: the worker is still reading 24 MiB, so nothing
        // is added. Should it have begun writing, the import is whole.
        const QString fresh =
            LargeCollectionFile(folder_->filePath(QStringLiteral("fresh.json")), TwoNewAnimals(), kLarge);
        fileAnswers_ << fresh;
        Action(window, "actImport")->trigger();
        QTest::mouseClick(cancel, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!window->Importing(), 30000);
        const QString status = window->statusBar()->currentMessage();
        if (status.startsWith(QStringLiteral("Import cancelled"))) {
            QCOMPARE(fileBytes(), before);
            QCOMPARE(window->Collection().Animals.size(), std::size_t{4});
        } else {
            QCOMPARE(window->Collection().Animals.size(), std::size_t{6});
        }

        // Imported whole, and the window shows it.
        if (window->Collection().Animals.size() == 4) {
            fileAnswers_ << fresh;
            Action(window, "actImport")->trigger();
            QTRY_VERIFY_WITH_TIMEOUT(!window->Importing(), 30000);
            QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("Imported 2 animals and 0 clutches"));
        }
        QCOMPARE(window->Collection().Animals.size(), std::size_t{6});
        QVERIFY(!AnimalRow(window, QStringLiteral("Cinder")).isEmpty());
        QCOMPARE(messages_.size(), 1);

        // Closed mid-import: the window waits for the worker, and the file
        // holds all of the import or none of it.
        clutchcast::TCollection third = TwoNewAnimals();
        third.Animals[0].Name = "Ash";
        third.Animals[1].Name = "Soot";
        fileAnswers_ << LargeCollectionFile(folder_->filePath(QStringLiteral("third.json")), third, kLarge);
        Action(window, "actImport")->trigger();
        QVERIFY(window->Importing());
        main_.reset();
        const std::size_t animals = TCollectionStore(DefaultFile().toStdString()).Load().Animals.size();
        QVERIFY2(animals == 6 || animals == 8, qPrintable(QString::number(animals)));
    }

    void aSmallImportSaysWhatItAdded()
    {
        TfrmCollection* window = Open();
        AddFamily(window);
        const QString path = folder_->filePath(QStringLiteral("small.json"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(clutchcast::WriteCollectionFile(TwoNewAnimals())));
        file.close();
        fileAnswers_ << path;
        Action(window, "actImport")->trigger();
        QVERIFY(!window->Importing());
        QCOMPARE(window->Collection().Animals.size(), std::size_t{6});
        QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("Imported 2 animals and 0 clutches"));
    }
};

COLLECTION_WINDOW_TESTS(TestCollectionFiles)
#include "tst_collection_window_files.moc"
