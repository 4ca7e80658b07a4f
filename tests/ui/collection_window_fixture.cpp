/*
 * Fills a collection through the real window and dialogs, by key presses and clicks, and runs the
 * registered test classes in one program. init() points settings and data home at a fresh folder
 * and shows the main window; Open() clicks its button and returns the collection window that the
 * other helpers take. Adding an animal or a clutch runs its steps inside the modal dialog's loop,
 * then waits for the background work, so the tables are up to date on return. Messages and file
 * choosers are answered from the fixture's own lists.
 */
#include "collection_window_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <utility>
#include <vector>

#include "ui/controls/user_prompts.h"

using namespace collection_driver;
using clutchcast::ui::TfrmCollection;

namespace collection_window_tests {

TEntry Entry(const QString& name, const QString& sex, const QStringList& looks,
             const std::map<QString, QString>& claims, const QString& dam, const QString& sire)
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

QString ClaimEntry(const QString& gene, const QString& claim)
{
    if (claim == QLatin1String("proven")) {
        return QStringLiteral("het ") + gene;
    }
    if (claim == QLatin1String("homozygous")) {
        return QStringLiteral("homozygous ") + gene;
    }
    // Whatever else is given stands as the certainty: "66%" with "Hypo" makes "66% het Hypo". A
    // misspelt one passes here and fails in Tick, which finds no such entry.
    return claim + QStringLiteral(" het ") + gene;
}

void Fill(QDialog* dialog, const TEntry& entry)
{
    auto* name = In<QLineEdit>(dialog, QStringLiteral("edName"));
    name->clear();
    QTest::keyClicks(name, entry.Name);
    auto* sex = In<QComboBox>(dialog, QStringLiteral("cmbSex"));
    sex->setCurrentIndex(sex->findText(entry.Sex));
    for (const QString& look : entry.Looks) {
        // Tick toggles, so a look listed twice, or already ticked when the dialog opens, would end
        // unticked.
        Tick(dialog, QStringLiteral("cpLooks"), look);
    }
    Type(In<QComboBox>(dialog, QStringLiteral("cmbDam")), entry.Dam);
    Type(In<QComboBox>(dialog, QStringLiteral("cmbSire")), entry.Sire);
    // After the parents: an animal with parents offers no possible hets.
    for (const auto& [gene, claim] : entry.Claims) {
        Tick(dialog, QStringLiteral("cpLooks"), ClaimEntry(gene, claim));
    }
}

QString Hets(const TfrmCollection* window, const QString& name)
{
    // An animal the table does not show has an empty row; value() then answers an empty text where
    // an index would run past the end.
    return AnimalRow(window, name).value(clutchcast::ui::TAnimalTableModel::Hets);
}

clutchcast::ui::TPlannerPage* PlannerTab(TfrmCollection* window)
{
    auto* page = In<clutchcast::ui::TPlannerPage>(window, QStringLiteral("planner"));
    In<QTabWidget>(window, QStringLiteral("tabs"))->setCurrentWidget(page);
    return page;
}

TfrmCollection* TCollectionWindowFixture::Open()
{
    window_driver::ClickButton(*main_, QStringLiteral("btnCollection"));
    auto* window = main_->findChild<TfrmCollection*>();
    if (window == nullptr) {
        qFatal("no collection window");
    }
    FinishBackgroundWork();
    return window;
}

QString TCollectionWindowFixture::DefaultFile() const
{
    return folder_->filePath(QStringLiteral("data/clutchcast/collection.sqlite"));
}

void TCollectionWindowFixture::Add(TfrmCollection* window, const TEntry& entry)
{
    WithDialog(Action(window, "actNewAnimal"), [&](QDialog* dialog) {
        Fill(dialog, entry);
        PressOk(dialog);
        // Checked in here because WithDialog rejects a dialog still open after these steps, and
        // the refusal in lbError would be lost.
        QVERIFY2(!dialog->isVisible(), qPrintable(In<QLabel>(dialog, QStringLiteral("lbError"))->text()));
    });
    FinishBackgroundWork();
}

void TCollectionWindowFixture::AddFamily(TfrmCollection* window)
{
    Add(window, Entry(QStringLiteral("Rose"), QStringLiteral("female"), {}, {{QStringLiteral("Amel"), "proven"}}));
    Add(window, Entry(QStringLiteral("Flint"), QStringLiteral("male"), {}, {{QStringLiteral("Amel"), "proven"}}));
    // The parents must be in the file before she names them. Two Amel hets give 1/4 no copy, 1/2
    // one and 1/4 two; looking normal rules out the last, so she carries Amel with chance
    // (1/2)/(3/4) = 2/3.
    Add(window, Entry(QStringLiteral("Peach"), QStringLiteral("female"), {}, {}, QStringLiteral("Rose"),
                      QStringLiteral("Flint")));
    Add(window, Entry(QStringLiteral("Bolt"), QStringLiteral("male"), {QStringLiteral("Amel")}));
}

// Needs AddFamily first. Bolt gives each baby one Amel copy, so a normal baby speaks against Peach
// being het: by Mendel's rules one takes her from 2/3 to 1/2, three to 1/5.
void TCollectionWindowFixture::RecordNormalBabies(TfrmCollection* window, int count)
{
    WithDialog(Action(window, "actRecordClutch"), [&](QDialog* dialog) {
        Type(In<QComboBox>(dialog, QStringLiteral("cmbDam")), QStringLiteral("Peach"));
        Type(In<QComboBox>(dialog, QStringLiteral("cmbSire")), QStringLiteral("Bolt"));
        In<QSpinBox>(dialog, QStringLiteral("seCount"))->setValue(count);
        QTest::mouseClick(In<QPushButton>(dialog, QStringLiteral("btnAddBabies")), Qt::LeftButton);
        PressOk(dialog);
        QVERIFY2(!dialog->isVisible(), qPrintable(In<QLabel>(dialog, QStringLiteral("lbError"))->text()));
    });
    FinishBackgroundWork();
}

void TCollectionWindowFixture::initTestCase()
{
    window_driver::PrepareWindowTests();
    // The handlers hold this object, and the next class runs with another one, so each class sets
    // them anew before its tests.
    clutchcast::ui::SetMessageShower(
        [this](QWidget*, clutchcast::ui::TMessageKind, const QString& text) { messages_ << text; });
    clutchcast::ui::SetQuestionAsker([](QWidget*, const QString&) { return true; });
    clutchcast::ui::SetChoiceAsker([this](QWidget*, const QString& text, const QStringList&) {
        messages_ << text;
        return -1;
    });
    // Open and save choosers draw on the same list, in the order they come up. When it is used up
    // the name is empty, as from a cancelled chooser.
    const auto answer = [this] { return fileAnswers_.isEmpty() ? QString() : fileAnswers_.takeFirst(); };
    clutchcast::ui::SetSaveFileNameAsker(
        [answer](QWidget*, const QString&, const QString&, const QString&) { return answer(); });
    clutchcast::ui::SetOpenFileNameAsker([answer](QWidget*, const QString&, const QString&) { return answer(); });
}

void TCollectionWindowFixture::init()
{
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    dataHome_ = UseFolder(*folder_);
    // Emptied before the main window is made, so that a message shown while it starts is kept for
    // the test.
    messages_.clear();
    fileAnswers_.clear();
    main_ = std::make_unique<clutchcast::ui::TfrmMain>(nullptr, ".");
    main_->show();
}

void TCollectionWindowFixture::cleanup()
{
    // The window goes while its folder and environment still stand; the folder is deleted last.
    main_.reset();
    dataHome_.reset();
    folder_.reset();
}

namespace {

struct TRegistered {
    QString Name;
    std::function<std::unique_ptr<QObject>()> Make;
};

std::vector<TRegistered>& Registered()
{
    // Registrations run while the test files' globals are initialized, in no fixed order between
    // files; a static inside the function is built at the first call, whichever file makes it.
    static std::vector<TRegistered> registered;
    return registered;
}

}  // namespace

bool RegisterTests(const char* name, std::function<std::unique_ptr<QObject>()> make)
{
    Registered().push_back({QString::fromLatin1(name), std::move(make)});
    return true;
}

}  // namespace collection_window_tests

// QTEST_MAIN's set-up, then each registered class in turn (in name order,
// whatever the link order), or the one named first.
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setAttribute(Qt::AA_Use96Dpi, true);
    QTEST_SET_MAIN_SOURCE_PATH
    std::vector<collection_window_tests::TRegistered>& classes = collection_window_tests::Registered();
    std::sort(classes.begin(), classes.end(), [](const auto& x, const auto& y) { return x.Name < y.Name; });
    std::vector<char*> args(argv, argv + argc);
    QString only;
    // A first argument that is no registered class stays in place, and QtTest reads it as an
    // option or a test name.
    if (args.size() > 1 && std::any_of(classes.begin(), classes.end(), [&args](const auto& registered) {
            return registered.Name == QLatin1String(args[1]);
        })) {
        only = QString::fromLatin1(args[1]);
        args.erase(args.begin() + 1);
    }
    int failed = 0;
    for (const auto& registered : classes) {
        if (only.isEmpty() || registered.Name == only) {
            const std::unique_ptr<QObject> tests = registered.Make();
            failed += QTest::qExec(tests.get(), static_cast<int>(args.size()), args.data());
        }
    }
    // An exit status may keep just its low eight bits, where 256 failures would read as 0, a
    // success.
    return std::min(failed, 127);
}
