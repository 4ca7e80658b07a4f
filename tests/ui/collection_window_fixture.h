#pragma once
// What the collection window's tests share, one test class per tab in files
// of their own, all in one program (ui_collection_window_tests): the main
// window with its "Collection…" button on a real collection file in a
// temporary folder, the keeper's answers to messages and file choosers, and
// the animals typed into the editor as a keeper does.
//
// The program runs every class in turn; a class name as the first argument
// runs that class only, with QtTest's options and test names after it:
//   ui_collection_window_tests TestPlannerTab thePlannerSaysWhatItCouldNotReckon

#include <QDialog>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <memory>

#include "collection_driver.h"
#include "ui/collection/collection_window.h"
#include "ui/collection/planner_page.h"
#include "window_driver.h"

namespace collection_window_tests {

// An animal as the keeper types it into the editor.
struct TEntry {
    QString Name;
    QString Sex = QStringLiteral("female");
    QStringList Looks;                  // the catalogue's looks: "Amel", "Snow", "Ultramel"
    std::map<QString, QString> Claims;  // gene -> "proven" ("het X"), on a founder "50%" or "66%"; "homozygous"
    QString Dam;
    QString Sire;
};

TEntry Entry(const QString& name, const QString& sex = QStringLiteral("female"), const QStringList& looks = {},
             const std::map<QString, QString>& claims = {}, const QString& dam = {}, const QString& sire = {});

// The animal dialog's entry of a claim: "66% het Hypo", "homozygous Tessera".
QString ClaimEntry(const QString& gene, const QString& claim);

// Types the entry into an open animal editor.
void Fill(QDialog* dialog, const TEntry& entry);

// The possible hets the Animals table shows for the named animal.
QString Hets(const clutchcast::ui::TfrmCollection* window, const QString& name);

// The planner's tab, shown.
clutchcast::ui::TPlannerPage* PlannerTab(clutchcast::ui::TfrmCollection* window);

// Each test on a fresh folder: its own settings, data home (where the
// default collection file is) and main window.
class TCollectionWindowFixture : public QObject {
    Q_OBJECT

protected:
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<window_driver::TEnvironmentOverride> dataHome_;
    std::unique_ptr<clutchcast::ui::TfrmMain> main_;
    QStringList messages_;
    QStringList fileAnswers_;  // what the file dialogs answer, in turn

    // The window the main window's button opens, its chances reckoned.
    clutchcast::ui::TfrmCollection* Open();
    [[nodiscard]] QString DefaultFile() const;
    void Add(clutchcast::ui::TfrmCollection* window, const TEntry& entry);
    // Peach, a normal baby of two proven Amel hets, and Bolt, an Amel male.
    void AddFamily(clutchcast::ui::TfrmCollection* window);
    void RecordNormalBabies(clutchcast::ui::TfrmCollection* window, int count);

    // Run for every test class: QtTest finds them among the base's slots.
private slots:
    void initTestCase();
    void init();
    void cleanup();
};

// Registers a test class for the program's main; at namespace scope:
//   COLLECTION_WINDOW_TESTS(TestPlannerTab)
bool RegisterTests(const char* name, std::function<std::unique_ptr<QObject>()> make);

}  // namespace collection_window_tests

#define COLLECTION_WINDOW_TESTS(Class)                                                                                 \
    namespace {                                                                                                        \
    const bool kRegistered##Class =                                                                                    \
        collection_window_tests::RegisterTests(#Class, [] { return std::make_unique<Class>(); });                      \
    }
