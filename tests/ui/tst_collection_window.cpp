// The collection window, driven as a keeper would: opened from the main
// window's button, animals and clutches entered through its dialogs, the
// chances read off the table and the card, refusals and a busy file shown
// without losing anything, and changes from another program picked up. Each
// test works on a real collection file in its own temporary folder.

#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <sqlite3.h>
#include <vector>

#include "collection_driver.h"
#include "engine/cross/catalogue.h"
#include "engine/family/family_chances.h"
#include "engine/odds/fraction.h"
#include "engine/planner/pairing_planner.h"
#include "engine/words/family_texts.h"
#include "store/collection_file.h"
#include "store/collection_store.h"
#include "ui/collection/animal_filter_model.h"
#include "ui/collection/animal_table_model.h"
#include "ui/collection/clutch_table_model.h"
#include "ui/collection/collection_window.h"
#include "ui/collection/planner_models.h"
#include "ui/collection/planner_page.h"
#include "ui/controls/user_prompts.h"
#include "ui/odds_form.h"
#include "ui/odds_model.h"
#include "ui/odds_table.h"
#include "window_driver.h"

using namespace collection_driver;
using namespace window_driver;
using clutchcast::TAnimal;
using clutchcast::TCollectionStore;
using clutchcast::TSex;
using clutchcast::ui::TfrmCollection;
using clutchcast::ui::TOddsModel;

namespace {

// An animal as the keeper types it into the editor.
struct TEntry {
    QString Name;
    // The text of an entry in the editor's list of sexes, so it has to match that list letter for
    // letter.
    QString Sex = QStringLiteral("female");
    QStringList Looks;                  // trait names: "Amel", "Snow"
    std::map<QString, QString> Claims;  // founder: gene -> "50%", "66%", "proven"
    // Names typed into the two parent pickers; empty leaves the animal without that parent, and
    // with both empty it is a founder.
    QString Dam;
    QString Sire;
};

// The defaults follow how often a test needs the field: a name alone makes a female founder of
// normal looks with no claims.
TEntry Entry(const QString& name, const QString& sex = QStringLiteral("female"), const QStringList& looks = {},
             const std::map<QString, QString>& claims = {}, const QString& dam = {}, const QString& sire = {})
{
    TEntry entry;
    entry.Name = name;
    entry.Sex = sex;
    entry.Looks = looks;
    entry.Claims = claims;
    entry.Dam = dam;
    entry.Sire = sire;
    return entry;
}

// Object names count traits from 1 while TraitName counts from 0: "Amel" at index 0 gives 1, so
// its box is cbLook1, and "Hypo" at index 6 gives 7.
int TraitNumber(const QString& name)
{
    for (int trait = 0; trait < clutchcast::kTraitCount; ++trait) {
        if (name == QLatin1String(clutchcast::TraitName.at(static_cast<std::size_t>(trait)).data())) {
            return trait + 1;
        }
    }
    // A trait no one knows is a mistake in the test itself, so the run stops here. qFatal does not
    // return, which is why no value follows.
    qFatal("no trait %s", qPrintable(name));
}

// Enters a record the way a keeper does, through the dialog's own fields, and leaves pressing OK
// to the caller. A QVERIFY that fails in here records the failure and leaves this function, not
// the test.
void Fill(QDialog* dialog, const TEntry& entry)
{
    auto* name = In<QLineEdit>(dialog, QStringLiteral("edName"));
    // The editor may already hold a name, and typed keys are added to what is there.
    name->clear();
    QTest::keyClicks(name, entry.Name);
    auto* sex = In<QComboBox>(dialog, QStringLiteral("cmbSex"));
    sex->setCurrentIndex(sex->findText(entry.Sex));
    for (const QString& look : entry.Looks) {
        // A click toggles the box, so this counts on the looks being unticked at the start, as
        // they are for a new animal.
        Click(In<QCheckBox>(dialog, QStringLiteral("cbLook%1").arg(TraitNumber(look))));
    }
    // The parents come before the claims, because an animal with parents has no het lists to
    // choose from. The visibility check below fails a test that gives both.
    Type(In<QComboBox>(dialog, QStringLiteral("cmbDam")), entry.Dam);
    Type(In<QComboBox>(dialog, QStringLiteral("cmbSire")), entry.Sire);
    for (const auto& [gene, certainty] : entry.Claims) {
        auto* list = In<QComboBox>(dialog, QStringLiteral("cmbHet%1").arg(TraitNumber(gene)));
        QVERIFY(list->isVisible());
        // The certainty is looked up by the text shown, "50%", "66%" or "proven"; the numbers
        // behind them are the dialog's affair.
        list->setCurrentIndex(list->findText(certainty));
    }
}

// The row of the named animal as the table shows it, its chances reckoned.
QStringList AnimalRow(const TfrmCollection* window, const QString& name)
{
    // The chances are reckoned in the background, so the hets column is read once that work is
    // done.
    FinishBackgroundWork();
    const auto* table = In<QTableView>(window, QStringLiteral("tvAnimals"));
    // The model behind the view, filtered and sorted as the keeper sees it. An animal the filter
    // hides is not found here even though the collection holds it.
    const QAbstractItemModel* model = table->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->index(row, 0).data().toString() == name) {
            QStringList cells;
            for (int column = 0; column < model->columnCount(); ++column) {
                cells << model->index(row, column).data().toString();
            }
            return cells;
        }
    }
    // An empty list for an animal that is not shown. The callers take a cell with value(), which
    // then gives an empty string instead of reading past the end.
    return {};
}

// An animal without any hets and an animal that is not in the table both give an empty string.
QString Hets(const TfrmCollection* window, const QString& name)
{
    return AnimalRow(window, name).value(clutchcast::ui::TAnimalTableModel::Hets);
}

// Holds a write transaction on the file, as another program in the middle of
// a command would.
class TWriteLock {
public:
    // BEGIN IMMEDIATE takes SQLite's write lock at once, without waiting for a first write. Until
    // Release other connections can still read the file but not write to it.
    explicit TWriteLock(const QString& file)
    {
        sqlite3_open(file.toUtf8().constData(), &db_);
        sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    }
    // Releasing twice does no harm, so a test may release early and leave the rest to the
    // destructor.
    ~TWriteLock() { Release(); }
    // The object owns its connection; a copy would close the same one a second time.
    TWriteLock(const TWriteLock&) = delete;
    TWriteLock& operator=(const TWriteLock&) = delete;
    void Release()
    {
        // The null pointer marks the lock as released. The rollback ends the transaction with
        // nothing written, so the file is as it was before the lock.
        if (db_ != nullptr) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(db_);
            db_ = nullptr;
        }
    }

private:
    sqlite3* db_ = nullptr;
};

// Looks in the collection the window has loaded, not in the table, so neither the filter nor the
// sort order matters. An unknown name is a mistake in the test and stops the run.
clutchcast::TAnimalId IdOf(const TfrmCollection* window, const QString& name)
{
    for (const TAnimal& animal : window->Collection().Animals) {
        if (QString::fromStdString(animal.Name) == name) {
            return animal.Id;
        }
    }
    qFatal("no animal %s", qPrintable(name));
}

// The planner's tab, shown.
clutchcast::ui::TPlannerPage* PlannerTab(TfrmCollection* window)
{
    // The page is brought to the front because clicks and focus need its controls to be visible.
    auto* page = In<clutchcast::ui::TPlannerPage>(window, QStringLiteral("planner"));
    In<QTabWidget>(window, QStringLiteral("tabs"))->setCurrentWidget(page);
    return page;
}

// The texts as displayed, one for each column from the left; a caller cuts out the columns it
// cares about with mid().
QStringList RowTexts(const QAbstractItemModel* model, int row)
{
    QStringList cells;
    for (int column = 0; column < model->columnCount(); ++column) {
        cells << model->index(row, column).data().toString();
    }
    return cells;
}

// A collection file past the size the window imports in a worker: the
// records of collection, then blank space (JSON allows it) up to bytes.
QString LargeCollectionFile(const QString& path, const clutchcast::TCollection& collection, qint64 bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qFatal("cannot write %s", qPrintable(path));
    }
    QByteArray text = QByteArray::fromStdString(clutchcast::WriteCollectionFile(collection));
    // Fills up to the wanted size: a text of 1,000 bytes with bytes at 25,165,824 gets 25,164,824
    // blanks. A text that is already as long gets none.
    text.append(QByteArray(bytes - text.size(), ' '));
    // The file is flushed and closed when QFile goes out of scope, before the caller can hand the
    // path to the window.
    file.write(text);
    return path;
}

// Their names are not used by AddFamily, so an import of both is accepted next to the family.
// Tests that need a refusal or a second import change the names first.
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

// Each test starts from the main window, which init builds on an empty folder; Open brings up the
// collection window, and Add and RecordNormalBabies enter records through its dialogs. The window
// belongs to main_ and goes with it, so a pointer from Open is good until main_ is reset. Prompts
// are answered by functions set in initTestCase: messages_ collects what they were told, and
// fileAnswers_ supplies the paths the file dialogs return.
class TestCollectionWindow : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<window_driver::TEnvironmentOverride> dataHome_;
    std::unique_ptr<TfrmMain> main_;
    // The texts of message boxes and of choices, in order. Yes/no questions are answered without
    // being recorded.
    QStringList messages_;
    QStringList fileAnswers_;  // what the file dialogs answer, in turn

    // The button makes the window at the first click and brings up the same one later, so a test
    // may call this again and compare the pointers. The wait at the end lets the first chances be
    // reckoned before the test looks.
    TfrmCollection* Open()
    {
        ClickButton(*main_, QStringLiteral("btnCollection"));
        auto* window = main_->findChild<TfrmCollection*>();
        if (window == nullptr) {
            qFatal("no collection window");
        }
        FinishBackgroundWork();
        return window;
    }
    // Under the data folder that init puts into the environment, so the tests work on a default
    // collection of their own.
    QString DefaultFile() const { return folder_->filePath(QStringLiteral("data/clutchcast/collection.sqlite")); }
    static QAction* Action(const TfrmCollection* window, const char* name)
    {
        return In<QAction>(window, QString::fromLatin1(name));
    }
    // Adds an animal through the dialog and fails with the dialog's own reason if it is refused.
    // On return the chances have been reckoned again, so a test can read the table at once.
    void Add(TfrmCollection* window, const TEntry& entry)
    {
        WithDialog(Action(window, "actNewAnimal"), [&](QDialog* dialog) {
            Fill(dialog, entry);
            PressOk(dialog);
            QVERIFY2(!dialog->isVisible(), qPrintable(In<QLabel>(dialog, QStringLiteral("lbError"))->text()));
        });
        FinishBackgroundWork();
    }
    // Peach, a normal baby of two proven Amel hets, and Bolt, an Amel male.
    void AddFamily(TfrmCollection* window)
    {
        // Parents before their baby, as the pickers take names already in the collection. The
        // order also fixes the positions the tests use: Rose 0, Flint 1, Peach 2, Bolt 3.
        Add(window, Entry(QStringLiteral("Rose"), QStringLiteral("female"), {}, {{QStringLiteral("Amel"), "proven"}}));
        Add(window, Entry(QStringLiteral("Flint"), QStringLiteral("male"), {}, {{QStringLiteral("Amel"), "proven"}}));
        // Two hets give a baby with two copies 1/4 of the time, one copy 2/4 and none 1/4. Peach
        // is normal, so two copies are ruled out, and she carries with 2/4 out of 3/4, which is
        // 2/3.
        Add(window, Entry(QStringLiteral("Peach"), QStringLiteral("female"), {}, {}, QStringLiteral("Rose"),
                          QStringLiteral("Flint")));
        Add(window, Entry(QStringLiteral("Bolt"), QStringLiteral("male"), {QStringLiteral("Amel")}));
    }
    // One clutch of Peach and Bolt. No look is ticked, so the babies count as normal.
    void RecordNormalBabies(TfrmCollection* window, int count)
    {
        WithDialog(Action(window, "actRecordClutch"), [&](QDialog* dialog) {
            Type(In<QComboBox>(dialog, QStringLiteral("cmbDam")), QStringLiteral("Peach"));
            Type(In<QComboBox>(dialog, QStringLiteral("cmbSire")), QStringLiteral("Bolt"));
            In<QSpinBox>(dialog, QStringLiteral("seCount"))->setValue(count);
            // The button puts the count into the clutch's table of babies; setting the number
            // alone would record none of them.
            QTest::mouseClick(In<QPushButton>(dialog, QStringLiteral("btnAddBabies")), Qt::LeftButton);
            PressOk(dialog);
            QVERIFY2(!dialog->isVisible(), qPrintable(In<QLabel>(dialog, QStringLiteral("lbError"))->text()));
        });
        FinishBackgroundWork();
    }

private slots:
    // Prompts and file dialogs are replaced once for the whole run. The functions reach the
    // members through this, so they work for each test after init has cleared what they use.
    void initTestCase()
    {
        PrepareWindowTests();
        clutchcast::ui::SetMessageShower(
            [this](QWidget*, clutchcast::ui::TMessageKind, const QString& text) { messages_ << text; });
        // Yes to each question, so a deletion that only asks for confirmation goes ahead.
        clutchcast::ui::SetQuestionAsker([](QWidget*, const QString&) { return true; });
        // A choice is cancelled, so an animal with offspring stays; the text is kept for the test
        // to look at.
        clutchcast::ui::SetChoiceAsker([this](QWidget*, const QString& text, const QStringList&) {
            messages_ << text;
            return -1;
        });
        // Takes the next path from the queue, and an empty string, which reads as a cancelled
        // dialog, once there is none. Open and save dialogs hold copies of this function but share
        // the one queue through this.
        const auto answer = [this] { return fileAnswers_.isEmpty() ? QString() : fileAnswers_.takeFirst(); };
        clutchcast::ui::SetSaveFileNameAsker(
            [answer](QWidget*, const QString&, const QString&, const QString&) { return answer(); });
        clutchcast::ui::SetOpenFileNameAsker([answer](QWidget*, const QString&, const QString&) { return answer(); });
    }

    // Settings, data folder and recorded answers are all renewed before the main window is built,
    // since the collection window reads the remembered file and the default path when it starts.
    void init()
    {
        folder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(folder_->isValid());
        // The remembered collection file is a setting. In a folder of the test's own it neither
        // touches the keeper's settings nor carries over from the test before.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder_->filePath(QStringLiteral("config")));
        QSettings().clear();
        dataHome_ = std::make_unique<window_driver::TEnvironmentOverride>(
            std::initializer_list<std::pair<const char*, const char*>>{
                {"XDG_DATA_HOME", qPrintable(folder_->filePath(QStringLiteral("data")))}});
        messages_.clear();
        fileAnswers_.clear();
        main_ = std::make_unique<TfrmMain>(nullptr, ".");
        main_->show();
    }

    // The main window takes the collection window with it, so no collection is open any more when
    // the folder is deleted. A test that has already reset main_ makes the first line do nothing.
    void cleanup()
    {
        main_.reset();
        dataHome_.reset();
        folder_.reset();
    }

    void opensFromTheMainWindowOnTheDefaultFile()
    {
        TfrmCollection* window = Open();
        QVERIFY(window->isVisible());
        // Not modal: the main window can still be used beside it.
        QVERIFY(!window->isModal());
        QCOMPARE(window->windowTitle(), QStringLiteral("Collection \u2014 collection.sqlite"));
        QCOMPARE(window->File(), DefaultFile());
        QVERIFY(!window->windowIcon().isNull());
        // Nothing is made until the first record.
        QVERIFY(!QFile::exists(DefaultFile()));
        Add(window, Entry(QStringLiteral("Peach")));
        QVERIFY(QFile::exists(DefaultFile()));
        // Read back through a store of the test's own, so it is the file and not the window's
        // memory that is counted.
        QCOMPARE(TCollectionStore(DefaultFile().toStdString()).Load().Animals.size(), std::size_t{1});

        // The same window again, and closed with the main window.
        QCOMPARE(Open(), window);
        // Closing hides the windows without deleting them, so the pointer can still be asked
        // below.
        main_->close();
        QVERIFY(!window->isVisible());
    }

    void mainWindowTabOrderEndsWithOddsThenCollection()
    {
        auto* clear = Control<QPushButton>(*main_, QStringLiteral("btnClear"));
        clear->setFocus();
        // The focus arrives through the event loop, so the first Tab waits for it.
        QTRY_VERIFY(clear->hasFocus());
        QTest::keyClick(clear, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("btnOdds"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("btnCollection"));
        QCOMPARE(Control<QPushButton>(*main_, QStringLiteral("btnCollection"))->text(),
                 QStringLiteral("Collection\u2026"));
    }

    void chancesFollowTheRecordsOnTableAndCard()
    {
        TfrmCollection* window = Open();
        using TMode = QAbstractItemModelTester::FailureReportingMode;
        // The testers watch the models while the test adds animals and a clutch, and turn a wrong
        // signal or index into a failure. They are declared first so that they see each of the
        // changes.
        QAbstractItemModelTester animals(window->findChild<clutchcast::ui::TAnimalTableModel*>(), TMode::QtTest);
        QAbstractItemModelTester filter(window->findChild<clutchcast::ui::TAnimalFilterModel*>(), TMode::QtTest);
        QAbstractItemModelTester clutches(window->findChild<clutchcast::ui::TClutchTableModel*>(), TMode::QtTest);

        AddFamily(window);
        // The columns in order: name, sex, looks, hets, one that is empty here, status, dam and
        // sire. Tests that read value(5) mean the status.
        QCOMPARE(AnimalRow(window, QStringLiteral("Peach")),
                 QStringList({"Peach", "female", "normal", "66.67% het Amel", "", "active", "Rose", "Flint"}));
        QCOMPARE(Hets(window, QStringLiteral("Rose")), QStringLiteral("het Amel (claimed)"));
        // Bolt shows Amel, so he has two copies and is no het; with no claim on another gene the
        // cell is empty.
        QCOMPARE(Hets(window, QStringLiteral("Bolt")), QString());

        // Ten normal babies of Peach and an Amel male: by Bayes,
        // (2/3 * (1/2)^10) / (2/3 * (1/2)^10 + 1/3) = 1/513.
        RecordNormalBabies(window, 10);
        // 1/513 is 0.1949%, shown as 0.19%.
        QCOMPARE(Hets(window, QStringLiteral("Peach")), QStringLiteral("0.19% het Amel"));
        const auto* clutchTable = In<QTableView>(window, QStringLiteral("tvClutches"));
        QCOMPARE(clutchTable->model()->rowCount(), 1);
        QCOMPARE(clutchTable->model()->index(0, clutchcast::ui::TClutchTableModel::Babies).data().toString(),
                 QStringLiteral("10 normal"));

        // Position 2 is Peach, the third animal AddFamily enters.
        window->SelectAnimal(window->Collection().Animals.at(2).Id);
        const QString card = In<QTextBrowser>(window, QStringLiteral("card"))->toPlainText();
        // The card gives the chance twice: from her parents alone, and after the clutch has been
        // taken into account.
        QVERIFY2(
            card.contains(QStringLiteral("het Amel: 66.67% (2/3) from its claims or parents alone, now 0.19% (1/513)")),
            qPrintable(card));
        QVERIFY2(card.contains(QStringLiteral("Parents: Rose \u00d7 Flint")), qPrintable(card));
        QVERIFY2(card.contains(QStringLiteral("Mates: Bolt")), qPrintable(card));
        // The share of the clutch in the result: left out, Peach is back at the 2/3 from her
        // parents.
        QVERIFY2(card.contains(QStringLiteral("(without it 66.67%)")), qPrintable(card));

        // The filter finds by hets; the card's link selects the animal.
        QTest::keyClicks(In<QLineEdit>(window, QStringLiteral("edFilter")), QStringLiteral("het Amel"));
        // Rose, Flint and Peach have "het Amel" in a cell; Bolt, who shows Amel, does not and
        // drops out.
        QCOMPARE(In<QTableView>(window, QStringLiteral("tvAnimals"))->model()->rowCount(), 3);
        window->SelectAnimal(window->Collection().Animals.at(3).Id);  // Bolt: shows every animal again
        QCOMPARE(window->CurrentAnimal(), window->Collection().Animals.at(3).Id);
        QCOMPARE(In<QTableView>(window, QStringLiteral("tvAnimals"))->model()->rowCount(), 4);
    }

    // The first text is the entry of the editor's het list, the second what the table makes of it.
    void aFounderClaimReadsAsItsChance_data()
    {
        QTest::addColumn<QString>("certainty");
        QTest::addColumn<QString>("hets");
        QTest::newRow("50%") << "50%"
                             << "50.00% het Hypo";
        // "66%" is the keepers' usual short form and is reckoned as exactly 2/3, so the table says
        // 66.67%.
        QTest::newRow("66%") << "66%"
                             << "66.67% het Hypo";
        // Certain, but for a founder still the seller's word, hence the note instead of a
        // percentage.
        QTest::newRow("proven") << "proven"
                                << "het Hypo (claimed)";
    }
    void aFounderClaimReadsAsItsChance()
    {
        QFETCH(QString, certainty);
        QFETCH(QString, hets);
        TfrmCollection* window = Open();
        // The claim is on a different gene from the one Ruby shows, so looks and hets are filled
        // in separately.
        Add(window, Entry(QStringLiteral("Ruby"), QStringLiteral("female"), {QStringLiteral("Amel")},
                          {{QStringLiteral("Hypo"), certainty}}));
        QCOMPARE(AnimalRow(window, QStringLiteral("Ruby")).mid(0, 4), QStringList({"Ruby", "female", "Amel", hets}));
    }

    // Each row is one entry the collection refuses; the reason is a piece of text the refusal must
    // contain, here the name it is about.
    void aRefusedRecordShowsWhyAndChangesNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("dam");
        QTest::addColumn<QString>("sire");
        QTest::addColumn<QString>("reason");
        // Bolt exists but is male, so the refusal has to name him rather than the new animal.
        QTest::newRow("a male as dam") << "Kid"
                                       << "Bolt"
                                       << "Flint"
                                       << "Bolt";
        QTest::newRow("a name taken") << "Peach"
                                      << ""
                                      << ""
                                      << "Peach";
        // The quotation marks are part of what is looked for: the name is repeated just as it was
        // typed.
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
        // A copy of the records, compared below with what the window and the file hold after the
        // refusal.
        const auto before = window->Collection().Animals;
        // Filled inside the dialog and checked after it, since the label goes with its dialog.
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
        // The refusal has one line in the dialog, so the message must not hold a line break.
        QVERIFY(!shown.contains(QLatin1Char('\n')));
        // Reads the file again, so the comparison is not with what the window happened to
        // remember.
        window->Reload();
        QCOMPARE(window->Collection().Animals, before);
        // And once more through a separate store, which knows nothing of the window.
        QCOMPARE(TCollectionStore(DefaultFile().toStdString()).Load().Animals, before);
    }

    void anotherProgramsChangeShowsUp()
    {
        TfrmCollection* window = Open();
        Add(window, Entry(QStringLiteral("Peach")));
        // A second store on the same file plays the other program.
        TCollectionStore other(DefaultFile().toStdString());
        TAnimal outsider;
        outsider.Name = "Outsider";
        outsider.Sex = TSex::Male;
        other.AddAnimal(outsider);
        // No Reload here: the window has to notice the change by itself, so the check is repeated
        // while events are handled.
        QTRY_COMPARE(AnimalRow(window, QStringLiteral("Outsider")).value(1), QStringLiteral("male"));
        // The store wants the record as it is now stored, so it is read first and passed on whole.
        other.RemoveAnimal(*other.FindAnimal("Outsider"));
        QTRY_VERIFY(AnimalRow(window, QStringLiteral("Outsider")).isEmpty());

        // A window that has only read its file sees the change as well.
        const QString file = folder_->filePath(QStringLiteral("other.sqlite"));
        // The animal is in the file before the window opens it, so the window has written nothing
        // to this one.
        TCollectionStore made(file.toStdString());
        // The id completes the record: outsider is passed to EditAnimal below as the record being
        // replaced.
        outsider.Id = made.AddAnimal(outsider);
        QVERIFY(window->OpenFile(file));
        QCOMPARE(AnimalRow(window, QStringLiteral("Outsider")).value(5), QStringLiteral("active"));
        TAnimal sold = outsider;
        sold.Status = clutchcast::TStatus::Sold;
        made.EditAnimal(sold, outsider);
        // Value 5 is the status; as above, it is the window's own watching that brings "sold" in.
        QTRY_COMPARE(AnimalRow(window, QStringLiteral("Outsider")).value(5), QStringLiteral("sold"));
    }

    void aBusyFileShowsWhyAndLosesNothing()
    {
        TAnimal peach;
        peach.Name = "Peach";
        peach.Sex = TSex::Female;
        // The store lasts for this one statement, so the file exists with Peach in it and is
        // closed again before the window opens it.
        TCollectionStore(DefaultFile().toStdString()).AddAnimal(peach);
        // Built directly for a short wait on the busy file; the same window
        // the button opens.
        TfrmCollection window(main_.get(), ".", clutchcast::TStoreOptions{100});
        window.show();
        // Peach is there, so the window is on the default file, the one the lock is about to hold.
        QCOMPARE(window.Collection().Animals.size(), std::size_t{1});

        // Taken after the window has read the file; from here on a write by the window has to
        // wait, and gives up after the short time set above.
        TWriteLock lock(DefaultFile());
        WithDialog(Action(&window, "actNewAnimal"), [&](QDialog* dialog) {
            // Filling in the dialog needs no write, so it works while the file is held.
            Fill(dialog, Entry(QStringLiteral("Ember"), QStringLiteral("female"), {QStringLiteral("Snow")}));
            PressOk(dialog);
            // Still open, with the entry in it, which is what makes a second OK enough below.
            QVERIFY(dialog->isVisible());
            const QString shown = In<QLabel>(dialog, QStringLiteral("lbError"))->text();
            QVERIFY2(shown.contains(QStringLiteral("in use by another program")), qPrintable(shown));
            // Once the other program is done, the same entry goes in.
            lock.Release();
            PressOk(dialog);
            // Accepted without a field being touched again.
            QVERIFY(!dialog->isVisible());
        });
        QCOMPARE(AnimalRow(&window, QStringLiteral("Ember")).mid(0, 3), QStringList({"Ember", "female", "Snow"}));
        // Snow is stored as the genes it is made of, bits 0 and 1, while the table above words it
        // as one look.
        QCOMPARE(window.Collection().Animals.at(1).Looks.Bits(), std::uint16_t{0b11});  // Amel and Anery A
    }

    // Follows one collection through export, a refused import, a new file and an unusable one.
    // messages_ is counted along the way, so each refusal must add exactly one entry and a success
    // none.
    void exportImportAndARefusedImport()
    {
        TfrmCollection* window = Open();
        AddFamily(window);
        RecordNormalBabies(window, 10);
        const QString exported = folder_->filePath(QStringLiteral("backup.json"));
        // Queued before the action, which takes it as the answer of its save dialog.
        fileAnswers_ << exported;
        Action(window, "actExport")->trigger();
        QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join('\n')));
        QFile file(exported);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        // The export is compared with the engine's own writing of what the file holds, so the two
        // must be equal byte for byte.
        QCOMPARE(text.toStdString(),
                 clutchcast::WriteCollectionFile(TCollectionStore(DefaultFile().toStdString()).Load()));

        // Importing the same animals again: every name is taken, so nothing goes in.
        fileAnswers_ << exported;
        // All four names in the export are already in the collection, so the import is refused as
        // a whole.
        Action(window, "actImport")->trigger();
        QCOMPARE(messages_.size(), 1);
        QVERIFY2(messages_.constFirst().contains(QStringLiteral("Rose")), qPrintable(messages_.constFirst()));
        // Four and not fourteen: the ten babies are a count in the clutch, not animals.
        QCOMPARE(window->Collection().Animals.size(), std::size_t{4});

        // Into a new collection, remembered for the next start.
        const QString fresh = folder_->filePath(QStringLiteral("second.sqlite"));
        // Two answers for two actions: the new file for actNew, the export for actImport after it.
        fileAnswers_ << fresh << exported;
        Action(window, "actNew")->trigger();
        QCOMPARE(window->windowTitle(), QStringLiteral("Collection \u2014 second.sqlite"));
        QCOMPARE(window->Collection().Animals.size(), std::size_t{0});
        Action(window, "actImport")->trigger();
        QCOMPARE(window->Collection().Animals.size(), std::size_t{4});
        // The chance depends on the parents and on the clutch, so it comes out the same only if
        // the import carried those links over.
        QCOMPARE(Hets(window, QStringLiteral("Peach")), QStringLiteral("0.19% het Amel"));
        // A second window with no file named, as at the next start: it opens the one remembered.
        TfrmCollection again(nullptr, ".");
        QCOMPARE(again.File(), fresh);

        // A file that is no collection is refused; the open one stays.
        const QString stranger = folder_->filePath(QStringLiteral("stranger.sqlite"));
        // Plain text in place of a database, closed before the window tries it so that all of it
        // is on the disk.
        QFile other(stranger);
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("not a collection, but somebody's file");
        other.close();
        fileAnswers_ << stranger;
        Action(window, "actOpen")->trigger();
        // The second message of the test; the first was the refused import.
        QCOMPARE(messages_.size(), 2);
        QCOMPARE(window->File(), fresh);

        // Remembered but no longer a collection: the default one, and why.
        QSettings().setValue(QStringLiteral("collection/file"), stranger);
        // The setting now points at the text file, written past the window, so the constructor
        // meets it with no dialog to ask in.
        TfrmCollection fallback(nullptr, ".");
        QCOMPARE(fallback.File(), DefaultFile());
        // At the start the reason goes to the status bar; messages_ is not involved.
        QVERIFY(!fallback.statusBar()->currentMessage().isEmpty());
        // The file that was refused still has its content: trying to open it did not turn it into
        // a new collection.
        QVERIFY(QFile(stranger).size() > 0);
    }

    // Two siblings of a 66 % het mother: their babies are Amel with chance
    // 1/24 from the family's joint chances, not 1/3 x 1/3 x 1/4 = 1/36; a
    // normal one is het with (2/3 x 3/8) / (23/24) = 6/23.
    void pairOddsAreTheFamilysAndGoToTheCalculator()
    {
        TfrmCollection* window = Open();
        // The chance 2/3 for Mona is the one thing that ties the siblings together: if she does
        // not carry, neither of them does.
        Add(window, Entry(QStringLiteral("Mona"), QStringLiteral("female"), {}, {{QStringLiteral("Amel"), "66%"}}));
        // No claim counts as not carrying, so Fern and Flint can have Amel from Mona alone, each
        // with 2/3 x 1/2 = 1/3.
        Add(window, Entry(QStringLiteral("Bert"), QStringLiteral("male")));
        Add(window, Entry(QStringLiteral("Fern"), QStringLiteral("female"), {}, {}, QStringLiteral("Mona"),
                          QStringLiteral("Bert")));
        Add(window, Entry(QStringLiteral("Flint"), QStringLiteral("male"), {}, {}, QStringLiteral("Mona"),
                          QStringLiteral("Bert")));
        auto* table = In<clutchcast::ui::TOddsTable>(window, QStringLiteral("tvPairOdds"));
        QAbstractItemModelTester tester(table->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // One string for each row: looks, chance and hets with blanks between. A row without hets
        // therefore ends in a blank, as "Amel 1/24 " does below.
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
        // Fern is female, so the action puts her into the female's picker and leaves the male's
        // empty.
        Action(window, "actPairOdds")->trigger();
        QCOMPARE(In<QTabWidget>(window, QStringLiteral("tabs"))->currentWidget()->objectName(),
                 QStringLiteral("pairs"));
        QCOMPARE(In<QComboBox>(window, QStringLiteral("cmbFemale"))->currentText(), QStringLiteral("Fern"));
        // With one animal missing there is a line saying so and no odds.
        QVERIFY(!In<QLabel>(window, QStringLiteral("lbPairProblem"))->isHidden());
        QCOMPARE(table->model()->rowCount(), 0);
        Type(In<QComboBox>(window, QStringLiteral("cmbMale")), QStringLiteral("Flint"));
        QVERIFY(In<QLabel>(window, QStringLiteral("lbPairProblem"))->isHidden());
        // Both carry with 2/3 x 1/2 x 1/2 = 1/6, and then 1/4 of their babies show Amel: 1/24. The
        // rest, 23/24, are normal, and 6/23 of those are hets, which is 26.09%.
        QCOMPARE(rows(), QStringList({QStringLiteral("normal 23/24 26.09% het Amel"), QStringLiteral("Amel 1/24 ")}));
        In<QSpinBox>(window, QStringLiteral("sePairClutch"))->setValue(10);
        // The clutch size reaches the model behind the table, not just the spin box.
        QCOMPARE(table->Model().Odds().Clutch, 10);

        // Emptied first, so what is read back can only come from this copy.
        QApplication::clipboard()->clear();
        QTest::mouseClick(In<QPushButton>(window, QStringLiteral("btnCopyPair")), Qt::LeftButton);
        // Three line ends for two rows: the copy has one line more than the rows it counts.
        QCOMPARE(QApplication::clipboard()->text().count(QLatin1Char('\n')), 3);
        QCOMPARE(In<QLabel>(window, QStringLiteral("lbPairCopied"))->text(), QStringLiteral("Copied 2 rows"));

        // An odds window left with a 66 % certainty for the female's Amel.
        clutchcast::TTraitSet amel;
        // Trait 0 is Amel, the first box of each group.
        amel.Include(0);
        clutchcast::TSelection before;
        before.FemaleHet = amel;
        // Ticks Amel het for the female in the main window, so the odds window has a certainty
        // list for it to set.
        main_->SetSelection(before);
        ClickButton(*main_, QStringLiteral("btnOdds"));
        clutchcast::ui::TfrmOdds* odds = main_->OddsWindow();
        QVERIFY(odds != nullptr);
        // The second entry, which the next line shows to mean 2/3.
        odds->findChild<QComboBox*>(QStringLiteral("cmbHetFemale1"))->setCurrentIndex(1);
        QCOMPARE(odds->Certainties().Female.at(0), clutchcast::TFraction(2, 3));

        // The boxes hold only what is sure: both siblings' Amel is possible,
        // so no box; a line says so, and the odds window shows the pair's
        // joint odds under their names, the same as here, having forgotten
        // the certainty.
        auto* possible = main_->findChild<QLabel*>(QStringLiteral("lbPossibleHets"));
        // Hidden up to now, so its appearance below comes from the button.
        QVERIFY(possible->isHidden());
        QTest::mouseClick(In<QPushButton>(window, QStringLiteral("btnShowInCalculator")), Qt::LeftButton);
        // What the boxes themselves hold; the pair goes to the odds window by another way and does
        // not have to fit into them.
        const clutchcast::TSelection selection = main_->BoxSelection();
        QVERIFY(selection.FemaleVisual.IsEmpty() && selection.MaleVisual.IsEmpty());
        QVERIFY(selection.FemaleHet.IsEmpty() && selection.MaleHet.IsEmpty());
        // Two ticked hets would give the 1/4 of a sure pair in the main window's text. It must not
        // appear, since neither sibling is a sure het.
        QVERIFY(main_->CrossView().Memo.Text().find("1/4") == std::string::npos && !possible->isHidden());
        QVERIFY(odds->isVisible() && odds->ShowsPair());
        // The line fits beside the boxes, under the buttons.
        const QRect needed = possible->fontMetrics().boundingRect(QRect(0, 0, possible->width(), 1000),
                                                                  Qt::TextWordWrap, possible->text());
        // The height the text needs when it is wrapped at the label's width, measured with plenty
        // of room below, against the height the label has.
        QVERIFY2(needed.height() <= possible->height(), qPrintable(QString::number(needed.height())));
        QCOMPARE(odds->windowTitle(), QStringLiteral("Offspring odds: Fern \u00d7 Flint"));
        // The 2/3 set by hand above is gone. Left in place, it would be applied to the next cross
        // the boxes make.
        QCOMPARE(odds->Certainties().Female.at(0), clutchcast::TFraction(1));
        QCOMPARE(odds->Model().Odds().Phenotypes.size(), table->Model().Odds().Phenotypes.size());
        // The exact fraction of the joint odds, so the pair was not worked out anew from two
        // separate chances, which would give 1/36.
        QCOMPARE(odds->Model().Odds().Phenotypes.back().Chance, clutchcast::TFraction(1, 24));
        QVERIFY(odds->findChild<QLabel*>(QStringLiteral("lbPairSource"))->isVisibleTo(odds));
        // The certainty lists belong to ticked boxes and have no part in a pair from the
        // collection, so they are put away while it is shown.
        QVERIFY(odds->findChild<QComboBox*>(QStringLiteral("cmbHetFemale1"))->isHidden());
        QCOMPARE(rows().last(), QStringLiteral("Amel 1/24 "));

        // The keeper's next tick: the window follows the boxes again, and
        // the line goes.
        main_->SetSelection(before);
        // A change of the boxes ends the pair at once, with no button to press.
        QVERIFY(!odds->ShowsPair() && possible->isHidden());
        QCOMPARE(odds->windowTitle(), QStringLiteral("Offspring odds"));
        QCOMPARE(odds->Certainties().Female.at(0), clutchcast::TFraction(1));
        QVERIFY(!odds->findChild<QComboBox*>(QStringLiteral("cmbHetFemale1"))->isHidden());

        // A sure het is ticked; the odds window, open, shows the pair too.
        Add(window, Entry(QStringLiteral("Hal"), QStringLiteral("male"), {}, {{QStringLiteral("Hypo"), "proven"}}));
        // Mona is first in the collection and Hal, just added, is last.
        window->ShowPairOdds(window->Collection().Animals.at(0).Id, window->Collection().Animals.back().Id);
        QTest::mouseClick(In<QPushButton>(window, QStringLiteral("btnShowInCalculator")), Qt::LeftButton);
        // Trait 6 is Hypo, counted from 0.
        clutchcast::TTraitSet hypo;
        hypo.Include(6);
        // Hal's proven Hypo goes into the male's boxes; Mona's 2/3 chance of Amel does not go into
        // the female's.
        QVERIFY(main_->BoxSelection().MaleHet == hypo && main_->BoxSelection().FemaleHet.IsEmpty());
        QCOMPARE(odds->windowTitle(), QStringLiteral("Offspring odds: Mona \u00d7 Hal"));
        // Mona's possible Amel is still left out of the boxes, so the line stays.
        QVERIFY(!possible->isHidden());

        // A family whose records clash gives no odds, and says why.
        Add(window, Entry(QStringLiteral("Ann"), QStringLiteral("female")));
        Add(window, Entry(QStringLiteral("Ben"), QStringLiteral("male")));
        // Ann and Ben are founders without claims, so neither carries Amel, and yet their baby
        // shows it: no set of genes fits these records.
        WithDialog(Action(window, "actRecordClutch"), [&](QDialog* dialog) {
            Type(In<QComboBox>(dialog, QStringLiteral("cmbDam")), QStringLiteral("Ann"));
            Type(In<QComboBox>(dialog, QStringLiteral("cmbSire")), QStringLiteral("Ben"));
            Click(In<QCheckBox>(dialog, QStringLiteral("cbBabyLook1")));
            QTest::mouseClick(In<QPushButton>(dialog, QStringLiteral("btnAddBabies")), Qt::LeftButton);
            PressOk(dialog);
        });
        FinishBackgroundWork();
        // By order of entry: Mona 0, Bert 1, Fern 2, Flint 3, Hal 4, Ann 5, Ben 6.
        window->ShowPairOdds(window->Collection().Animals.at(5).Id, window->Collection().Animals.at(6).Id);
        QCOMPARE(In<QComboBox>(window, QStringLiteral("cmbMale"))->currentText(), QStringLiteral("Ben"));
        // Only the start is fixed: what was asked for and the gene that clashes. The reason after
        // it may be worded freely.
        QVERIFY2(In<QLabel>(window, QStringLiteral("lbPairProblem"))
                     ->text()
                     .startsWith(QStringLiteral("the pair's odds cannot be reckoned: Amel: ")),
                 qPrintable(In<QLabel>(window, QStringLiteral("lbPairProblem"))->text()));
        QCOMPARE(table->model()->rowCount(), 0);
        // With no odds there is nothing to copy or to send, so both buttons are off.
        QVERIFY(!In<QPushButton>(window, QStringLiteral("btnCopyPair"))->isEnabled());
        QVERIFY(!In<QPushButton>(window, QStringLiteral("btnShowInCalculator"))->isEnabled());
    }

    // Twenty-one normal babies with an Amel male leave Peach 1/(1 + 2^20)
    // het: a seven-digit denominator reads "≈ 1 in N" on the card and in the
    // pair's table, while the tooltip and the copy keep it exact.
    void longChancesReadAsOneInNAndStayExactInTooltipAndCopy()
    {
        TfrmCollection* window = Open();
        AddFamily(window);
        // The weight of "carries" is 2/3 x 2^-21 against 1/3 for "does not", which comes to 1/(1 +
        // 2^20) = 1/1048577.
        RecordNormalBabies(window, 21);
        const TAnimal peach = window->Collection().Animals.at(2);
        window->SelectAnimal(peach.Id);
        const QString card = In<QTextBrowser>(window, QStringLiteral("card"))->toPlainText();
        // 1048577 to three figures is 1.05 million, and the percentage is too small for two
        // decimals, so it reads as below 0.01%.
        QVERIFY2(card.contains(QStringLiteral("now <0.01% (\u2248 1 in 1.05 \u00d7 10\u2076)")), qPrintable(card));
        QVERIFY2(!card.contains(QStringLiteral("1048577")), qPrintable(card));

        window->ShowPairOdds(peach.Id, window->Collection().Animals.at(3).Id);
        const auto* table = In<clutchcast::ui::TOddsTable>(window, QStringLiteral("tvPairOdds"));
        const QAbstractItemModel* model = table->model();
        // The row is found by its look and not by its place; -1 stands for not found, so a missing
        // row fails here before an index is made from it.
        int amel = -1;
        for (int r = 0; r < model->rowCount(); ++r) {
            if (model->index(r, TOddsModel::colLooks).data().toString() == QStringLiteral("Amel")) {
                amel = r;
            }
        }
        QVERIFY(amel >= 0);
        const QModelIndex chance = model->index(amel, TOddsModel::colChance);
        // An Amel baby needs Peach to carry, 1/1048577, and to pass it on, 1/2: together
        // 1/2097154, about 1 in 2.10 million.
        QCOMPARE(chance.data().toString(), QStringLiteral("\u2248 1 in 2.10 \u00d7 10\u2076"));
        QCOMPARE(chance.data(Qt::ToolTipRole).toString(), QStringLiteral("1/2097154"));
        QApplication::clipboard()->clear();
        QTest::mouseClick(In<QPushButton>(window, QStringLiteral("btnCopyPair")), Qt::LeftButton);
        // The tabs on both sides make sure that this is the whole cell and not the end of a longer
        // number.
        QVERIFY2(QApplication::clipboard()->text().contains(QStringLiteral("\t1 in 2097154\t")),
                 qPrintable(QApplication::clipboard()->text()));
    }

    // A bought-in male with no claim sires Amel babies with a het female: the
    // card says what the records prove, naming the clutch, and its link
    // records it, which ends the clash.
    void aSurpriseHetIsProvenAndRecordedFromTheCard()
    {
        {
            // Written before the window is opened, and the block closes the store, so the window
            // finds the clash already in the file.
            TCollectionStore store(DefaultFile().toStdString());
            TAnimal maple;
            maple.Name = "Maple";
            maple.Sex = TSex::Female;
            // Maple's Amel is certain. Blaze gets no entry, and that silence is what the clutch
            // contradicts.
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
            // Two Amel babies with one look; each needs a copy of Amel from both parents, so Blaze
            // has to have one.
            clutch.Babies = {{amel, 2}};
            static_cast<void>(store.RecordClutch(clutch));
        }
        TfrmCollection* window = Open();
        // The second animal stored. The copy keeps his id for use after the window has loaded the
        // records again.
        const TAnimal blaze = window->Collection().Animals.at(1);
        window->SelectAnimal(blaze.Id);
        auto* card = In<QTextBrowser>(window, QStringLiteral("card"));
        const QString text = card->toPlainText();
        QVERIFY2(
            text.contains(QStringLiteral("Blaze must carry Amel: his clutch with Maple, 2025-05-02, gave Amel babies")),
            qPrintable(text));
        // He was not recorded as anything; a missing claim must not be quoted back to the keeper
        // as a statement.
        QVERIFY2(!text.contains(QStringLiteral("recorded as not carrying")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Record Blaze as het Amel")), qPrintable(text));

        // The link's address carries the animal's id and the gene's number, here 0 for Amel. The
        // signal is sent as a click on the link would send it, so no position in the text has to
        // be found.
        emit card->anchorClicked(QUrl(QStringLiteral("carries:%1-0").arg(blaze.Id)));
        // A new store on the file, to see that the link wrote the het and did not merely change
        // the card.
        const auto stored = TCollectionStore(DefaultFile().toStdString()).FindAnimal("Blaze");
        QVERIFY(stored.has_value());
        QCOMPARE(stored->Hets.size(), std::size_t{1});
        QCOMPARE(stored->Hets.front().Gene, 0);
        // The records were loaded again after the change, and Blaze is still the one selected.
        QCOMPARE(window->CurrentAnimal(), blaze.Id);
        QVERIFY2(!card->toPlainText().contains(QStringLiteral("must carry")), qPrintable(card->toPlainText()));
        // He has no parents on record, so his het reads as a claim like that of any founder.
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
            // Returns the new id, so a mate can be added in place, as an argument of the call that
            // adds the baby.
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
            // Only Mona has a claim. Each generation is bred to a male without one and halves the
            // chance: Mona 2/3, Fern 1/3, Hana 1/6, Jo 1/12.
            mona.Hets = {{0, clutchcast::THetCertainty::TwoThirds}};
            mona.Notes = "first line\nsecond line";
            const clutchcast::TAnimalId monaId = store.AddAnimal(mona);
            const clutchcast::TAnimalId fern = add("Fern", TSex::Female, monaId, add("Bert", TSex::Male));
            const clutchcast::TAnimalId hana = add("Hana", TSex::Female, fern, add("Gus", TSex::Male));
            static_cast<void>(add("Jo", TSex::Female, hana, add("Ike", TSex::Male)));
        }
        TfrmCollection* window = Open();
        auto* table = In<QTableView>(window, QStringLiteral("tvAnimals"));
        // From the largest chance to the smallest; the males, with an empty cell, come after these
        // four.
        table->sortByColumn(clutchcast::ui::TAnimalTableModel::Hets, Qt::DescendingOrder);
        QStringList order;
        for (int row = 0; row < 4; ++row) {
            order << table->model()->index(row, clutchcast::ui::TAnimalTableModel::Hets).data().toString();
        }
        // As text, "8.33%" would come before "66.67%" in this order because 8 sorts above 6, so
        // the list holds only if the numbers are compared.
        QCOMPARE(order, (QStringList{"66.67% het Amel", "33.33% het Amel", "16.67% het Amel", "8.33% het Amel"}));

        window->SelectAnimal(window->Collection().Animals.at(0).Id);
        const QString card = In<QTextBrowser>(window, QStringLiteral("card"))->toPlainText();
        // A line break may come out of the card as either character; what must not happen is that
        // the two lines run together.
        QVERIFY2(
            card.contains(QStringLiteral("first line") + QChar(QChar::LineSeparator) + QStringLiteral("second line")) ||
                card.contains(QStringLiteral("first line\nsecond line")),
            qPrintable(card));

        WithDialog(Action(window, "actNewAnimal"), [&](QDialog* dialog) {
            QCOMPARE(In<QComboBox>(dialog, QStringLiteral("cmbHet1"))->itemText(0), QStringLiteral("not carrying"));
            // Left without OK, so looking at the dialog adds no animal.
            dialog->reject();
        });

        // A find that would hide the animals of the next collection if it were kept.
        In<QLineEdit>(window, QStringLiteral("edFilter"))->setText(QStringLiteral("Mona"));
        fileAnswers_ << folder_->filePath(QStringLiteral("other.sqlite"));
        Action(window, "actNew")->trigger();
        // Opening another collection clears the find.
        QVERIFY(In<QLineEdit>(window, QStringLiteral("edFilter"))->text().isEmpty());

        // The planner says "Snow"; unticking it takes the genes it ticked,
        // and only those.
        auto* page = PlannerTab(window);
        // Snow is Amel and Anery A together, so its box ticks and unticks the other two.
        auto* snow = In<QCheckBox>(page, QStringLiteral("cbShow%1").arg(TraitNumber(QStringLiteral("Snow"))));
        auto* amel = In<QCheckBox>(page, QStringLiteral("cbShow%1").arg(TraitNumber(QStringLiteral("Amel"))));
        auto* anery = In<QCheckBox>(page, QStringLiteral("cbShow%1").arg(TraitNumber(QStringLiteral("Anery A"))));
        Click(snow);
        QCOMPARE(page->TargetWords(), QStringLiteral("Snow"));
        Click(snow);
        QVERIFY(!amel->isChecked() && !anery->isChecked());
        QCOMPARE(page->TargetWords(), QString());
        // Now Amel is ticked first by hand, and Snow has only Anery A to add; taking Snow away
        // must leave Amel.
        Click(amel);
        Click(snow);
        Click(snow);
        QVERIFY(amel->isChecked() && !anery->isChecked());
        // With Amel still ticked this makes both genes the keeper's own, so Snow adds nothing and
        // there is nothing for it to take away.
        Click(anery);
        Click(snow);
        Click(amel);  // unticks Snow, not Anery A
        QVERIFY(!snow->isChecked() && anery->isChecked());
    }

    // Alt and a letter reaches one control only, on every tab: the menus,
    // the tabs and the labels and buttons shown with them.
    void everyMnemonicIsUniqueOnEveryTab()
    {
        TfrmCollection* window = Open();
        auto* tabs = In<QTabWidget>(window, QStringLiteral("tabs"));
        for (int tab = 0; tab < tabs->count(); ++tab) {
            // Each page has its own labels and buttons, so the letters are gathered anew for each
            // of them.
            tabs->setCurrentIndex(tab);
            QStringList texts;
            for (const QAction* menu : window->menuBar()->actions()) {
                texts << menu->text();
            }
            // All the tabs and not just the current one: the tab bar is in view on each page.
            for (int other = 0; other < tabs->count(); ++other) {
                texts << tabs->tabText(other);
            }
            for (const QLabel* label : window->findChildren<QLabel*>()) {
                // A label's letter works through its buddy, the field it moves to; a label without
                // one has no letter to clash.
                if (label->isVisibleTo(window) && label->buddy() != nullptr) {
                    texts << label->text();
                }
            }
            for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
                // Visible as seen from the window, which leaves out the buttons on the other
                // pages.
                if (button->isVisibleTo(window)) {
                    texts << button->text();
                }
            }
            std::map<QKeySequence, QString> seen;
            for (const QString& text : texts) {
                // A text such as "&Edit" gives Alt+E; a text without a mark gives an empty
                // sequence and is passed over.
                const QKeySequence key = QKeySequence::mnemonic(text);
                if (key.isEmpty()) {
                    continue;
                }
                // emplace does not replace an entry. When the letter is taken, added is false and
                // at points to the text that had it first, so the message can name both.
                const auto [at, added] = seen.emplace(key, text);
                QVERIFY2(added,
                         qPrintable(QStringLiteral("%1: \"%2\" and \"%3\"").arg(tabs->tabText(tab), at->second, text)));
            }
        }
    }

    // The control tells which dialog came up: edName is in the animal's editor and tvBabies in the
    // clutch's.
    void theShortcutsOpenTheirDialogs_data()
    {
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
        // Keys reach a shortcut only in the active window.
        QTRY_VERIFY(window->isActiveWindow());
        auto* animals = In<QTableView>(window, QStringLiteral("tvAnimals"));
        animals->setFocus();
        // Set inside the dialog and checked after it. A key that opened the wrong dialog leaves it
        // false.
        bool opened = false;
        WithDialog([&] { QTest::keySequence(animals, key); },
                   [&](QDialog* dialog) { opened = dialog->findChild<QWidget*>(control) != nullptr; });
        QVERIFY(opened);
        // Find: the filter field, ready to type over.
        window->activateWindow();
        // The dialog had taken the activation, so the window has to have it back before the next
        // shortcut.
        QTRY_VERIFY(window->isActiveWindow());
        QTest::keySequence(animals, QKeySequence::Find);
        QTRY_VERIFY(In<QLineEdit>(window, QStringLiteral("edFilter"))->hasFocus());
    }

    // One long run over the same records, in which each step builds on the one before: Kid is
    // added and removed, Rose is sold, the clutch is edited and then deleted. Positions such as
    // at(3) count on that order.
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
                       // The parents have been typed by now, so the list of claims has made way
                       // for the boxes of proven hets.
                       QVERIFY(!In<QComboBox>(dialog, QStringLiteral("cmbHet1"))->isVisible());
                       Click(In<QCheckBox>(dialog, QStringLiteral("cbProven%1").arg(TraitNumber("Hypo"))));
                       PressOk(dialog);
                       // The clash does not refuse the record; it is saved and shown in the table.
                       QVERIFY(!dialog->isVisible());
                   });
        // Bolt shows Amel and passes it to each baby, so Kid is a sure Amel het. His Hypo cannot
        // have come from either parent, so that gene clashes.
        QCOMPARE(Hets(window, QStringLiteral("Kid")), QStringLiteral("het Amel, Hypo: records clash"));
        // The clash belongs to the family, so his dam's Hypo is marked as well while her Amel is
        // still reckoned.
        QVERIFY(Hets(window, QStringLiteral("Peach")).endsWith(QStringLiteral("Hypo: records clash")));

        // Delete asks, and a parent stays: the question names its offspring.
        window->SelectAnimal(window->Collection().Animals.at(3).Id);  // Bolt
        animals->setFocus();
        QTest::keyClick(animals, Qt::Key_Delete);
        // One entry, from the choice prompt. It was answered with Cancel, so Bolt stays.
        QCOMPARE(messages_.size(), 1);
        QVERIFY2(messages_.constFirst().contains(QStringLiteral("Bolt")), qPrintable(messages_.constFirst()));
        QCOMPARE(window->Collection().Animals.size(), std::size_t{5});
        window->SelectAnimal(window->Collection().Animals.at(4).Id);  // Kid
        // Kid has no offspring, so a yes/no question is all that is asked and its yes removes him.
        QTest::keyClick(animals, Qt::Key_Delete);
        QCOMPARE(window->Collection().Animals.size(), std::size_t{4});
        // With Kid gone the clash is gone too, and the ten normal babies count as before.
        QVERIFY(Hets(window, QStringLiteral("Peach")) == QStringLiteral("0.19% het Amel"));

        // Enter edits the selected animal; a sold one can be hidden.
        window->SelectAnimal(window->Collection().Animals.at(0).Id);  // Rose
        WithDialog([&] { QTest::keyClick(animals, Qt::Key_Return); },
                   [&](QDialog* dialog) {
                       // Shows that Enter opened the editor on the selected row and not on a new
                       // animal.
                       QCOMPARE(In<QLineEdit>(dialog, QStringLiteral("edName"))->text(), QStringLiteral("Rose"));
                       auto* status = In<QComboBox>(dialog, QStringLiteral("cmbStatus"));
                       status->setCurrentIndex(status->findText(QStringLiteral("sold")));
                       PressOk(dialog);
                   });
        QCOMPARE(AnimalRow(window, QStringLiteral("Rose")).value(5), QStringLiteral("sold"));
        auto* shown = In<QComboBox>(window, QStringLiteral("cmbShown"));
        // The second entry hides sold animals, which leaves three of the four. It is put back
        // below so that Peach's row can be read again later.
        shown->setCurrentIndex(1);
        QVERIFY(AnimalRow(window, QStringLiteral("Rose")).isEmpty());
        QCOMPARE(animals->model()->rowCount(), 3);
        shown->setCurrentIndex(0);

        // The clutch: Enter edits it (two Amel babies prove Peach a het),
        // Delete removes it (and Peach is a 2/3 het again).
        In<QTabWidget>(window, QStringLiteral("tabs"))->setCurrentIndex(1);
        auto* clutches = In<QTableView>(window, QStringLiteral("tvClutches"));
        clutches->setFocus();
        // Enter and Delete act on the current row, so one has to be chosen first.
        clutches->setCurrentIndex(clutches->model()->index(0, 0));
        WithDialog([&] { QTest::keyClick(clutches, Qt::Key_Return); },
                   [&](QDialog* dialog) {
                       // The editor opens with the ten normal babies already in it as one row; the
                       // Amel ones are added to them.
                       QCOMPARE(In<QTableWidget>(dialog, QStringLiteral("tvBabies"))->rowCount(), 1);
                       Click(In<QCheckBox>(dialog, QStringLiteral("cbBabyLook1")));
                       In<QSpinBox>(dialog, QStringLiteral("seCount"))->setValue(2);
                       QTest::mouseClick(In<QPushButton>(dialog, QStringLiteral("btnAddBabies")), Qt::LeftButton);
                       PressOk(dialog);
                   });
        QCOMPARE(clutches->model()->index(0, clutchcast::ui::TClutchTableModel::Babies).data().toString(),
                 QStringLiteral("10 normal; 2 Amel"));
        // An Amel baby needs a copy from Peach, so she is certain to carry. She has parents, so it
        // does not read as a claim.
        QCOMPARE(Hets(window, QStringLiteral("Peach")), QStringLiteral("het Amel"));
        // The edit loaded the records again, so the row is chosen once more before Delete.
        clutches->setCurrentIndex(clutches->model()->index(0, 0));
        QCOMPARE(In<QTabWidget>(window, QStringLiteral("tabs"))->currentIndex(), 1);  // a reload stays on the tab
        window->activateWindow();
        clutches->setFocus();
        QTRY_VERIFY(clutches->hasFocus());
        QTest::keyClick(clutches, Qt::Key_Delete);
        QCOMPARE(clutches->model()->rowCount(), 0);
        // With the clutch gone the evidence against and for her is gone, and her parents' 2/3 is
        // left.
        QCOMPARE(Hets(window, QStringLiteral("Peach")), QStringLiteral("66.67% het Amel"));
    }

    // The names each page must reach. The tab bar goes by the name Qt itself gives it inside a
    // QTabWidget.
    void tabReachesEveryControlAndComesBack_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QStringList>("controls");  // the first is where Tab starts
        QTest::newRow("Animals") << 0 << QStringList{"edFilter", "cmbShown", "tvAnimals", "card"};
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
        // Gives the Pairs page a pair to show; without one its two buttons are off and Tab would
        // pass them by. The call also changes the page, so the page under test is chosen after it.
        window->ShowPairOdds(window->Collection().Animals.at(2).Id, window->Collection().Animals.at(3).Id);
        In<QTabWidget>(window, QStringLiteral("tabs"))->setCurrentIndex(tab);
        window->activateWindow();
        auto* first = In<QWidget>(window, controls.constFirst());
        first->setFocus();
        QTRY_VERIFY(first->hasFocus());
        QStringList reached;
        // The empty list lets the loop begin while the focus is still on the first control. After
        // that it ends on coming back, or after 16 presses if the focus never does.
        for (int i = 0; i < 16 && (reached.isEmpty() || QApplication::focusWidget() != first); ++i) {
            reached << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(QApplication::focusWidget(), first);
        // Each name must turn up somewhere on the way; their order is not part of this test.
        for (const QString& name : controls) {
            QVERIFY2(reached.contains(name), qPrintable(reached.join(' ')));
        }
    }

    void thePlannerRanksThePairingsAndARowAsksForItsOdds()
    {
        TfrmCollection* window = Open();
        AddFamily(window);
        auto* page = PlannerTab(window);
        auto* pairings = In<QTableView>(page, QStringLiteral("tvPairings"));
        auto* plans = In<QTableView>(page, QStringLiteral("tvPlans"));
        // Watch both planner tables while the plans are made, so that rows coming and going are
        // signalled properly.
        const QAbstractItemModelTester pairingsTester(pairings->model(),
                                                      QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QAbstractItemModelTester plansTester(plans->model(),
                                                   QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The spin box starts at the engine's default, which the sums below take as 15.
        QCOMPARE(In<QSpinBox>(page, QStringLiteral("seClutch"))->value(), clutchcast::kDefaultClutch);

        Click(In<QCheckBox>(page, QStringLiteral("cbShow%1").arg(TraitNumber(QStringLiteral("Amel")))));
        QCOMPARE(page->TargetWords(), QStringLiteral("Amel"));
        // Ticking a box starts a plan without the button. It runs in the background, so both its
        // end and its rows are waited for.
        QTRY_VERIFY(!page->Planning() && pairings->model()->rowCount() > 0);

        // By hand: Rose and Flint are proven hets, Bolt is Amel, Peach (their
        // normal daughter) a 2/3 het. Per egg: Rose x Bolt 1/2, Peach x Bolt
        // 1/3, Rose x Flint 1/4, Peach x Flint 1/6. In a clutch of 15 the
        // sure pairings' eggs are independent: 1 - 2^-15; Peach x Bolt only
        // if she carries: 2/3 (1 - 2^-15).
        const QAbstractItemModel* model = pairings->model();
        // Two females and two males make four pairings, the one of Peach with her own father
        // included.
        QCOMPARE(model->rowCount(), 4);
        QCOMPARE(RowTexts(model, 0), (QStringList{"Rose", "Bolt", "1/2", "50.00%", ">99.99%"}));
        // 2/3 x (1 - 2^-15) is 0.66665, a little under 2/3, so it shows as 66.66% and not 66.67%.
        QCOMPARE(RowTexts(model, 1), (QStringList{"Peach", "Bolt", "1/3", "33.33%", "66.66%"}));
        QCOMPARE(RowTexts(model, 2).mid(0, 3), (QStringList{"Rose", "Flint", "1/4"}));
        QCOMPARE(RowTexts(model, 3).mid(0, 3), (QStringList{"Peach", "Flint", "1/6"}));
        // This role gives the number itself, where the text has been rounded to two decimals.
        QCOMPARE(model->index(1, clutchcast::ui::TPairingTableModel::Percent)
                     .data(clutchcast::ui::TOddsModel::ChanceRole)
                     .toDouble(),
                 1.0 / 3);
        // All the eggs share one mother, so the 2/3 counts once for the clutch. Taking the eggs as
        // independent would give 1 - (2/3)^15, over 99%.
        QVERIFY(qAbs(model->index(1, clutchcast::ui::TPairingTableModel::AtLeastOne)
                         .data(clutchcast::ui::TOddsModel::ChanceRole)
                         .toDouble() -
                     2.0 / 3 * (1 - std::pow(0.5, 15))) < 1e-12);

        // Every row as the engine plans it, the two generations included.
        const clutchcast::TFamilyChances chances(window->Collection());
        // The same question put to the engine directly. The page has to show its answer row by row
        // in the same order.
        const clutchcast::TPlanResult plan =
            clutchcast::PlanPairings(window->Collection(), chances, clutchcast::ReadTarget("Amel"), 15);
        QCOMPARE(model->rowCount(), static_cast<int>(plan.Pairings.size()));
        for (std::size_t row = 0; row < plan.Pairings.size(); ++row) {
            const QModelIndex index = model->index(static_cast<int>(row), 0);
            // The rows carry the two animals' ids beside the texts, which is what the signal sends
            // when a row is chosen.
            QCOMPARE(index.data(clutchcast::ui::TPairingTableModel::FemaleRole).toLongLong(),
                     plan.Pairings[row].Female);
            QCOMPARE(index.data(clutchcast::ui::TPairingTableModel::MaleRole).toLongLong(), plan.Pairings[row].Male);
        }
        QCOMPARE(plans->model()->rowCount(), static_cast<int>(plan.Plans.size()));
        for (std::size_t row = 0; row < plan.Plans.size(); ++row) {
            // The chance is compared as the engine's own fraction text, the plan's chance below as
            // a number.
            QCOMPARE(plans->model()
                         ->index(static_cast<int>(row), clutchcast::ui::THoldbackPlanTableModel::Chance)
                         .data()
                         .toString()
                         .toStdString(),
                     plan.Plans[row].Chance.Text());
            QCOMPARE(plans->model()
                         ->index(static_cast<int>(row), clutchcast::ui::THoldbackPlanTableModel::PlanChance)
                         .data(clutchcast::ui::TOddsModel::ChanceRole)
                         .toDouble(),
                     plan.Plans[row].PlanChance);
        }
        // No family clashes here, so there is no line about genes left out.
        QVERIFY(!In<QLabel>(page, QStringLiteral("lbNotReckoned"))->isVisible());

        // Enter on a row asks for that pair's odds.
        QSignalSpy chosen(page, &clutchcast::ui::TPlannerPage::pairChosen);
        window->activateWindow();
        pairings->setFocus();
        QTRY_VERIFY(pairings->hasFocus());
        // The second row, Peach and Bolt; the first would not show that the chosen row is the one
        // that counts.
        pairings->setCurrentIndex(model->index(1, 0));
        QTest::keyClick(pairings, Qt::Key_Return);
        // One signal for one press, with the female's id first and the male's second.
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.at(0).at(0).toLongLong(), IdOf(window, QStringLiteral("Peach")));
        QCOMPARE(chosen.at(0).at(1).toLongLong(), IdOf(window, QStringLiteral("Bolt")));
        // The window shows that pair's odds.
        auto* tabs = In<QTabWidget>(window, QStringLiteral("tabs"));
        QCOMPARE(tabs->currentWidget()->objectName(), QStringLiteral("pairs"));
        QCOMPARE(In<QComboBox>(window, QStringLiteral("cmbFemale"))->currentText(), QStringLiteral("Peach"));
        QCOMPARE(In<QComboBox>(window, QStringLiteral("cmbMale"))->currentText(), QStringLiteral("Bolt"));

        // A smaller clutch plans again.
        tabs->setCurrentWidget(page);
        // With one egg the chance of at least one is the chance per egg: Rose and Bolt give 1/2.
        In<QSpinBox>(page, QStringLiteral("seClutch"))->setValue(1);
        QTRY_COMPARE(model->index(0, clutchcast::ui::TPairingTableModel::AtLeastOne).data().toString(),
                     QStringLiteral("50.00%"));
    }

    void aPlanCanBeCancelledAndAnOlderAnswerIsDropped()
    {
        TfrmCollection* window = Open();
        AddFamily(window);
        auto* page = PlannerTab(window);
        const QAbstractItemModel* model = In<QTableView>(page, QStringLiteral("tvPairings"))->model();
        auto* status = In<QLabel>(page, QStringLiteral("lbPlanStatus"));
        auto* cancel = In<QPushButton>(page, QStringLiteral("btnCancelPlan"));
        // Off as long as nothing is being planned.
        QVERIFY(!cancel->isEnabled());
        Click(In<QCheckBox>(page, QStringLiteral("cbShow%1").arg(TraitNumber(QStringLiteral("Amel")))));
        // The button starts the run at once, so the checks that follow can see it going.
        QTest::mouseClick(In<QPushButton>(page, QStringLiteral("btnPlan")), Qt::LeftButton);
        QVERIFY(page->Planning());
        QVERIFY(In<QWidget>(page, QStringLiteral("pbPlanning"))->isVisible());
        QVERIFY(cancel->isEnabled());
        // Clicked before the event loop has had a chance to deliver a result, and from here the
        // run counts as ended for the page.
        QTest::mouseClick(cancel, Qt::LeftButton);
        QVERIFY(!page->Planning());
        QVERIFY(!cancel->isEnabled());
        QCOMPARE(status->text(), QStringLiteral("Planning stopped."));
        // Whatever the run had reckoned by then never shows, even once the
        // stopped run has ended and its end reached the window.
        FinishBackgroundWork();
        QCOMPARE(model->rowCount(), 0);
        QCOMPARE(status->text(), QStringLiteral("Planning stopped."));

        // A run for Amel, then Anery A ticked as well: only the answer for
        // both shows (no kept animal carries Anery A).
        QTest::mouseClick(In<QPushButton>(page, QStringLiteral("btnPlan")), Qt::LeftButton);
        // The question changes while the run for Amel alone is still open; that run's four
        // pairings would be the wrong answer now.
        Click(In<QCheckBox>(page, QStringLiteral("cbShow%1").arg(TraitNumber(QStringLiteral("Anery A")))));
        // Waits for the wording and not just for the end of planning, as the first run could end
        // in between.
        QTRY_VERIFY(!page->Planning() && status->text().startsWith(QStringLiteral("No pairing")));
        // The two ticked genes are named as the one look they make together.
        QCOMPARE(status->text(), QStringLiteral("No pairing of the kept animals gives Snow directly."));
        FinishBackgroundWork();
        // Checked again after all the runs have ended, so a late answer for Amel alone would show
        // up here.
        QCOMPARE(model->rowCount(), 0);

        // A collection changed under a run: the answer is for the new one.
        Click(In<QCheckBox>(page, QStringLiteral("cbShow%1").arg(TraitNumber(QStringLiteral("Anery A")))));
        // Back to Amel alone and its four pairings, the state the next step starts from.
        QTRY_VERIFY(!page->Planning() && model->rowCount() == 4);
        QTest::mouseClick(In<QPushButton>(page, QStringLiteral("btnPlan")), Qt::LeftButton);
        // The animal is added while the plan is being made, so that plan was reckoned for a
        // collection that is out of date.
        Add(window, Entry(QStringLiteral("Blaze"), QStringLiteral("male"), {QStringLiteral("Amel")}));
        // Two females with three males now make six pairings; four would be the old answer.
        QTRY_VERIFY(!page->Planning() && model->rowCount() == 6);
        PlannerTab(window);  // the new animal was shown on its tab

        // Nothing ticked: nothing to plan, and saying so.
        Click(In<QCheckBox>(page, QStringLiteral("cbShow%1").arg(TraitNumber(QStringLiteral("Amel")))));
        // The rows go as well, so no answer is left standing to a question that is no longer
        // asked.
        QTRY_COMPARE(model->rowCount(), 0);
        QCOMPARE(status->text(), QStringLiteral("Tick what the baby must show or carry."));
    }

    void closingTheWindowWhilePlanningIsSafe()
    {
        TfrmCollection* window = Open();
        AddFamily(window);
        auto* page = PlannerTab(window);
        Click(In<QCheckBox>(page, QStringLiteral("cbShow%1").arg(TraitNumber(QStringLiteral("Amel")))));
        QTest::mouseClick(In<QPushButton>(page, QStringLiteral("btnPlan")), Qt::LeftButton);
        // Makes sure there is a run to interrupt; without it the lines below would prove nothing.
        QVERIFY(page->Planning());
        window->close();
        main_.reset();  // the window goes with the main window, mid-run
        // Lets the run end after its window is gone, which is when a result sent to a deleted page
        // would do its damage.
        FinishBackgroundWork();
    }

    void proveHetShowsTheMatesAndWhatNoneWouldLeave()
    {
        using clutchcast::TFraction;
        TfrmCollection* window = Open();
        AddFamily(window);
        window->SelectAnimal(IdOf(window, QStringLiteral("Peach")));
        QAction* prove = Action(window, "actProveHet");
        // She has a sex and may be a het, so there is something to ask about her.
        QVERIFY(prove->isEnabled());
        WithDialog(prove, [&](QDialog* dialog) {
            auto* gene = In<QComboBox>(dialog, QStringLiteral("cmbGene"));
            // Peach may carry Amel only.
            QCOMPARE(gene->count(), 1);
            QCOMPARE(gene->currentText(), QStringLiteral("Amel"));
            // The number of babies each mate's row is reckoned for; the heading of the proof
            // column repeats it.
            In<QSpinBox>(dialog, QStringLiteral("seClutch"))->setValue(10);
            QCOMPARE(In<QLabel>(dialog, QStringLiteral("lbChance"))->text(),
                     QStringLiteral("Peach: 66.67% (2/3) het Amel"));
            QAbstractItemModel* mates = In<QTableView>(dialog, QStringLiteral("tvMates"))->model();
            const QAbstractItemModelTester tester(mates, QAbstractItemModelTester::FailureReportingMode::QtTest);
            QCOMPARE(mates->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Proof in 10"));
            // Both males are offered, Flint too although he is her father.
            QCOMPARE(mates->rowCount(), 2);
            // From first principles: a baby of a het Peach shows Amel with
            // chance 1/2 by Bolt, 1/4 by Flint (a proven het). Eggs for a
            // certainty c if she is het: the least n with 1 - q^n >= c. After
            // n normal babies: (2/3 q^n) / (2/3 q^n + 1/3).
            struct TMate {
                // What the table must show for one mate. Shows is the chance that a baby shows
                // Amel if Peach is a het; the two others are the eggs needed for 95% and 99%.
                QString Name;
                TFraction Shows;
                QString Eggs95;
                QString Eggs99;
            };
            // By Bolt q is 1/2: 4 eggs reach 93.75% and 5 reach 96.9%, and for 99% it takes 7. By
            // Flint q is 3/4: 0.75^10 is 0.056 and 0.75^11 is 0.042, so 11, and for 99% it takes
            // 17.
            const std::vector<TMate> expected = {{QStringLiteral("Bolt"), TFraction(1, 2), "5", "7"},
                                                 {QStringLiteral("Flint"), TFraction(1, 4), "11", "17"}};
            for (std::size_t row = 0; row < expected.size(); ++row) {
                const TMate& mate = expected[row];
                // The chance that a het Peach has ten babies and none shows Amel, kept as an exact
                // fraction: 1/1024 by Bolt.
                TFraction none = 1;
                for (int egg = 0; egg < 10; ++egg) {
                    none *= TFraction(1) - mate.Shows;
                }
                // Bayes for "still a het after none": by Bolt (2/3 x 1/1024) / (2/3 x 1/1024 +
                // 1/3) = 1/513.
                const TFraction after = TFraction(2, 3) * none / (TFraction(2, 3) * none + TFraction(1, 3));
                const int r = static_cast<int>(row);
                QCOMPARE(mates->index(r, 0).data().toString(), mate.Name);
                // The proof column is the chance that she carries and that at least one baby shows
                // it, not the second of these alone.
                QVERIFY(qAbs(mates->index(r, 1).data(clutchcast::ui::TOddsModel::ChanceRole).toDouble() -
                             (TFraction(2, 3) * (TFraction(1) - none)).ToDouble()) < 1e-12);
                QCOMPARE(mates->index(r, 2).data().toString(), mate.Eggs95);
                QCOMPARE(mates->index(r, 3).data().toString(), mate.Eggs99);
                QCOMPARE(mates->index(r, 4).data().toString().toStdString(),
                         clutchcast::ChanceText(after, ".") + " (" + after.Text() + ")");
            }
            // One result written out in full, as the comparison above takes its wording from the
            // engine's own ChanceText.
            QCOMPARE(mates->index(0, 4).data().toString(), QStringLiteral("0.19% (1/513)"));
            QVERIFY(In<QLabel>(dialog, QStringLiteral("lbError"))->text().isEmpty());
        });

        // Rose is a proven het: nothing to prove, and the dialog says so.
        window->SelectAnimal(IdOf(window, QStringLiteral("Rose")));
        WithDialog(prove, [&](QDialog* dialog) {
            // She is certain already, so no gene is left to choose.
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
        // An animal of unknown sex has no mates to look for, so the action is off.
        QVERIFY(!Action(window, "actProveHet")->isEnabled());
        window->SelectAnimal(IdOf(window, QStringLiteral("Solo")));
        // Solo may be a het but has no female to go with, so the dialog opens with the reason and
        // an empty table.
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
            // Now there is a female who may carry, and the refusal is gone.
            QVERIFY(In<QLabel>(dialog, QStringLiteral("lbError"))->text().isEmpty());
            const QAbstractItemModel* mates = In<QTableView>(dialog, QStringLiteral("tvMates"))->model();
            QCOMPARE(mates->rowCount(), 1);
            // If Solo carries and she does not, with chance 1/2, each baby is normal however many
            // there are. The proof cannot pass 50%, so both columns, for 95% and for 99%, end at
            // their limit.
            QCOMPARE(RowTexts(mates, 0).mid(2, 2), (QStringList{"more than 100", "more than 100"}));
        });
    }

    void plannerTabReachesEveryControlAndComesBack()
    {
        TfrmCollection* window = Open();
        AddFamily(window);
        auto* page = PlannerTab(window);
        window->activateWindow();
        auto* first = In<QCheckBox>(page, QStringLiteral("cbShow1"));
        first->setFocus();
        QTRY_VERIFY(first->hasFocus());
        QStringList reached;
        // As on the other pages, but with room for more steps, since each trait box is a stop of
        // its own.
        for (int i = 0; i < 40 && (reached.isEmpty() || QApplication::focusWidget() != first); ++i) {
            reached << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(QApplication::focusWidget(), first);
        // The last boxes of the two groups are asked for by name: they are reached only if Tab
        // goes all the way through.
        for (const char* name : {"cbShow16", "cbCarry1", "cbCarry9", "seClutch", "btnPlan", "tvPairings", "tvPlans"}) {
            QVERIFY2(reached.contains(QLatin1String(name)), qPrintable(reached.join(' ')));
        }
    }

    void aLargeImportRunsInTheBackgroundAllOrNothing()
    {
        TfrmCollection* window = Open();
        AddFamily(window);
        // The whole file as bytes, to compare before and after; a refused or cancelled import must
        // not change one of them.
        const auto fileBytes = [this] {
            QFile file(DefaultFile());
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        // 24 MiB, that is 25,165,824 bytes. It is large enough to be read by the worker, and it
        // gives the test time to look at the window meanwhile.
        constexpr qint64 kLarge = qint64{24} << 20;
        auto* cancel = In<QPushButton>(window, QStringLiteral("btnCancelImport"));

        // Names taken: refused in the worker, said once, nothing written.
        clutchcast::TCollection taken = TwoNewAnimals();
        // Ember is new and Bolt is taken, so this also shows that the accepted animal is not added
        // alone.
        taken.Animals[1].Name = "Bolt";
        fileAnswers_ << LargeCollectionFile(folder_->filePath(QStringLiteral("taken.json")), taken, kLarge);
        // Taken after the family is in and before the import starts.
        const QByteArray before = fileBytes();
        // Returns with the import still going, unlike a small one, so the checks below see the
        // window in that state.
        Action(window, "actImport")->trigger();
        QVERIFY(window->Importing());
        QVERIFY(cancel->isVisible());
        // No new records while the worker has the collection; they are possible again once it has
        // finished.
        QVERIFY(!Action(window, "actNewAnimal")->isEnabled());
        // Longer than the usual wait, as the worker has the whole file to read.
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
        // Straight after the start, with no events handled in between.
        QTest::mouseClick(cancel, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!window->Importing(), 30000);
        const QString status = window->statusBar()->currentMessage();
        // Both ends are right, depending on how far the worker had come. What must not be found is
        // one of the two animals without the other.
        if (status.startsWith(QStringLiteral("Import cancelled"))) {
            QCOMPARE(fileBytes(), before);
            QCOMPARE(window->Collection().Animals.size(), std::size_t{4});
        } else {
            QCOMPARE(window->Collection().Animals.size(), std::size_t{6});
        }

        // Imported whole, and the window shows it.
        if (window->Collection().Animals.size() == 4) {
            // Needed after a cancelled run only; if the import had gone through, its names would
            // now be taken.
            fileAnswers_ << fresh;
            Action(window, "actImport")->trigger();
            QTRY_VERIFY_WITH_TIMEOUT(!window->Importing(), 30000);
            QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("Imported 2 animals and 0 clutches"));
        }
        // The family's four and the two new ones, whichever way the test came here.
        QCOMPARE(window->Collection().Animals.size(), std::size_t{6});
        QVERIFY(!AnimalRow(window, QStringLiteral("Cinder")).isEmpty());
        // Still the one refusal from the start: neither cancelling nor importing puts up a
        // message.
        QCOMPARE(messages_.size(), 1);

        // Closed mid-import: the window waits for the worker, and the file
        // holds all of the import or none of it.
        clutchcast::TCollection third = TwoNewAnimals();
        // Ember and Cinder are in the collection by now, so this import needs names of its own to
        // be accepted.
        third.Animals[0].Name = "Ash";
        third.Animals[1].Name = "Soot";
        fileAnswers_ << LargeCollectionFile(folder_->filePath(QStringLiteral("third.json")), third, kLarge);
        Action(window, "actImport")->trigger();
        QVERIFY(window->Importing());
        // Deletes the collection window with the import still open. Its destruction has to wait,
        // as the file is read in the very next step.
        main_.reset();
        const std::size_t animals = TCollectionStore(DefaultFile().toStdString()).Load().Animals.size();
        // Six without the import, eight with it; seven would be half of it.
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
        // Closed so that all of the text is on the disk before the window reads it.
        file.close();
        fileAnswers_ << path;
        Action(window, "actImport")->trigger();
        // Small enough to be done within the action, so the result is there without waiting.
        QVERIFY(!window->Importing());
        QCOMPARE(window->Collection().Animals.size(), std::size_t{6});
        QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("Imported 2 animals and 0 clutches"));
    }

    void thePlannerSaysWhatItCouldNotReckon()
    {
        TfrmCollection* window = Open();
        AddFamily(window);
        // A founder without claims, so the records have her as not carrying Amel.
        Add(window, Entry(QStringLiteral("Plain"), QStringLiteral("female")));
        // An Amel baby of Plain, who cannot carry Amel: the Amel records of
        // her family with Bolt clash, and the planner leaves it out.
        WithDialog(Action(window, "actRecordClutch"), [&](QDialog* dialog) {
            Type(In<QComboBox>(dialog, QStringLiteral("cmbDam")), QStringLiteral("Plain"));
            Type(In<QComboBox>(dialog, QStringLiteral("cmbSire")), QStringLiteral("Bolt"));
            Click(In<QCheckBox>(dialog, QStringLiteral("cbBabyLook1")));
            In<QSpinBox>(dialog, QStringLiteral("seCount"))->setValue(1);
            QTest::mouseClick(In<QPushButton>(dialog, QStringLiteral("btnAddBabies")), Qt::LeftButton);
            // The clutch is accepted although it cannot be; the clash is found in the reckoning.
            PressOk(dialog);
            QVERIFY2(!dialog->isVisible(), qPrintable(In<QLabel>(dialog, QStringLiteral("lbError"))->text()));
        });
        auto* page = PlannerTab(window);
        Click(In<QCheckBox>(page, QStringLiteral("cbShow%1").arg(TraitNumber(QStringLiteral("Amel")))));
        const QAbstractItemModel* model = In<QTableView>(page, QStringLiteral("tvPairings"))->model();
        QTRY_VERIFY(!page->Planning() && model->rowCount() > 0);
        // Of the family's four pairings the two with Bolt are left out, since his clutch with
        // Plain joins him to the clash. Rose, Flint and Peach have no record in common with him
        // and are reckoned as before.
        QCOMPARE(model->rowCount(), 2);
        QCOMPARE(RowTexts(model, 0).mid(0, 3), (QStringList{"Rose", "Flint", "1/4"}));
        // Peach carries with 2/3, and a baby of two hets shows Amel with 1/4: together 1/6.
        QCOMPARE(RowTexts(model, 1).mid(0, 3), (QStringList{"Peach", "Flint", "1/6"}));
        auto* notReckoned = In<QLabel>(page, QStringLiteral("lbNotReckoned"));
        QVERIFY(notReckoned->isVisible());
        // The line names the gene, so the keeper can tell pairings that were left out from
        // pairings that give nothing.
        QVERIFY2(notReckoned->text().startsWith(QStringLiteral("Not reckoned: Amel")), qPrintable(notReckoned->text()));
    }
};

// As in any Qt test in one .cpp, the moc file is included after this line, because the Q_OBJECT
// class is not in a header.
QTEST_MAIN(TestCollectionWindow)
#include "tst_collection_window.moc"
