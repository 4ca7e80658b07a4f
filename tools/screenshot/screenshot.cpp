// Builds the main window, ticks a pairing as a keeper would and saves the
// window as a PNG: clutchcast-screenshot OUTPUT.png [grid|largest|about|disclaimer|odds|collection]
// "grid" switches the result view to the Punnett square first; "largest"
// shows the largest cross (every gene het in both parents) in the smallest
// window; "about" and "disclaimer" save that dialog instead; "odds" opens the
// odds window on the largest cross and saves the whole screen, to show where
// it opens; "collection" saves the collection window on a small keeper's
// collection made in a temporary folder, on the tab or in the dialog named
// after it (animals, clutches, pairs, planner; animal, clutch, prove), and
// as large as the screen allows when "max" follows.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/genetics/catalogue_words.h"
#include "store/collection_store.h"
#include "store/record_words.h"
#include "store/trait_text.h"
#include "ui/about_form.h"
#include "ui/collection/catalogue_picker.h"
#include "ui/collection/collection_window.h"
#include "ui/controls.h"
#include "ui/disclaimer_form.h"
#include "ui/main_form.h"

namespace {

void Tick(clutchcast::ui::TfrmMain& window, const char* name)
{
    auto* box = window.findChild<QCheckBox*>(QLatin1String(name));
    if (box != nullptr) {
        box->click();
    }
}

// A keeper's collection: bought-in animals with their sellers' claims, two
// seasons of babies and the clutches they came from.
void MakeCollection(const QString& file)
{
    using namespace clutchcast;
    TCollectionStore store(file.toStdString());
    // Looks and claims in the keeper's words, as the collection file has them.
    const auto looks = [](const char* words) { return ReadLooksText(words, "looks"); };
    const auto add = [&store](const char* name, TSex sex, const char* shown, const char* hets, int hatched,
                              std::optional<TAnimalId> dam = {}, std::optional<TAnimalId> sire = {},
                              TStatus status = TStatus::Active) {
        TRecordClaims claims = ReadRecordText(shown, hets);
        TAnimal animal;
        animal.Name = name;
        animal.Sex = sex;
        animal.Looks = std::move(claims.Looks);
        animal.Hets = std::move(claims.Hets);
        animal.Homozygous = std::move(claims.Homozygous);
        animal.Hatched = hatched;
        animal.Dam = dam;
        animal.Sire = sire;
        animal.Status = status;
        return store.AddAnimal(animal);
    };
    const TAnimalId peach = add("Peach", TSex::Female, "normal", "66% het Amel", 2019);
    const TAnimalId bolt = add("Bolt", TSex::Male, "Amel", "50% het Hypo", 2018);
    const TAnimalId ember = add("Ember", TSex::Female, "Anery A", "het Amel", 2020);
    const TAnimalId frost = add("Frost", TSex::Male, "Snow", "", 2020);
    add("Fern", TSex::Female, "normal", "", 2022, peach, bolt, TStatus::Holdback);
    add("Flint", TSex::Male, "Amel", "", 2022, peach, bolt);
    add("Maple", TSex::Female, "normal", "", 2022, peach, bolt, TStatus::Sold);
    add("Glacier", TSex::Male, "Snow", "", 2023, ember, frost);
    add("Willow", TSex::Female, "Anery A", "", 2023, ember, frost, TStatus::Holdback);
    TClutch first;
    first.Dam = peach;
    first.Sire = bolt;
    first.Laid = "2022-05-14";
    first.Eggs = 14;
    first.Babies = {{looks("normal"), 6}, {looks("Amel"), 5}};
    static_cast<void>(store.RecordClutch(first));
    TClutch second;
    second.Dam = ember;
    second.Sire = frost;
    second.Laid = "2023-05-02";
    second.Eggs = 16;
    second.Babies = {{looks("Anery A"), 7}, {looks("Snow"), 6}};
    static_cast<void>(store.RecordClutch(second));
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() < 2) {
        std::fputs(
            "usage: clutchcast-screenshot OUTPUT.png [grid|largest|about|disclaimer|odds|collection [TAB|DIALOG] "
            "[max]]\n",
            stderr);
        return 2;
    }
    QApplication::setApplicationName(QStringLiteral("Clutchcast"));
    clutchcast::ui::look::InstallFontSubstitutes();

    clutchcast::ui::TfrmMain window;
    window.show();
    const bool odds = args.size() > 2 && args.at(2) == QLatin1String("odds");
    if (odds) {
        for (int n = 1; n <= 9; ++n) {
            Tick(window, qPrintable(QStringLiteral("cbHetFemale%1").arg(n)));
            Tick(window, qPrintable(QStringLiteral("cbHetMale%1").arg(n)));
        }
        if (auto* button = window.findChild<QPushButton*>(QStringLiteral("btnOdds"))) {
            button->click();
        }
    } else if (args.size() > 2 && args.at(2) == QLatin1String("largest")) {
        for (int n = 1; n <= 9; ++n) {
            Tick(window, qPrintable(QStringLiteral("cbHetFemale%1").arg(n)));
            Tick(window, qPrintable(QStringLiteral("cbHetMale%1").arg(n)));
        }
        window.resize(window.minimumSize());
    } else {
        // Female Snow het Caramel, male Amel het Snow: ticks, unticks and a combo.
        Tick(window, "cbFemale13");
        Tick(window, "cbHetFemale6");
        Tick(window, "cbMale1");
        Tick(window, "cbHetMale13");
    }
    if (args.size() > 2 && args.at(2) == QLatin1String("grid")) {
        if (auto* grid = window.findChild<clutchcast::ui::TRadioGroup*>(QStringLiteral("rgResult1"))) {
            grid->Button(1)->click();
        }
    }

    std::unique_ptr<QWidget> dialog;
    // Its file and settings in a folder of its own, never the keeper's.
    QTemporaryDir folder;
    if (args.size() > 2 && args.at(2) == QLatin1String("collection")) {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.filePath(QStringLiteral("config")));
        const QString file = folder.filePath(QStringLiteral("collection.sqlite"));
        MakeCollection(file);
        auto collection = std::make_unique<clutchcast::ui::TfrmCollection>(&window, ".");
        collection->OpenFile(file);
        collection->resize(1000, 560);
        if (args.contains(QLatin1String("max"))) {
            collection->setGeometry(window.screen()->availableGeometry());
        }
        // Peach: a seller's 66 % het Amel, proven by the Amel babies of her clutch.
        collection->SelectAnimal(collection->Collection().Animals.at(0).Id);
        const QString view = args.size() > 3 ? args.at(3) : QString();
        auto* tabs = collection->findChild<QTabWidget*>(QStringLiteral("tabs"));
        const QStringList tabNames = {QStringLiteral("animals"), QStringLiteral("clutches"), QStringLiteral("pairs"),
                                      QStringLiteral("planner")};
        if (tabs != nullptr && tabNames.contains(view)) {
            tabs->setCurrentIndex(static_cast<int>(tabNames.indexOf(view)));
        }
        if (view == QLatin1String("planner")) {
            // Snow: the planner's tables fill once its run ends.
            if (auto* target = collection->findChild<clutchcast::ui::TCataloguePicker*>(QStringLiteral("cpTarget"))) {
                target->SetClaims(clutchcast::ReadCatalogueWords(clutchcast::RecordCatalogue(), "Snow", "the target"));
            }
        }
        // A dialog opens once the window's loop runs; the grab takes it.
        const std::map<QString, const char*> actions = {{QStringLiteral("animal"), "actEditAnimal"},
                                                        {QStringLiteral("clutch"), "actRecordClutch"},
                                                        {QStringLiteral("prove"), "actProveHet"}};
        if (const auto action = actions.find(view); action != actions.end()) {
            if (auto* act = collection->findChild<QAction*>(QLatin1String(action->second))) {
                QTimer::singleShot(0, act, &QAction::trigger);
            }
        }
        dialog = std::move(collection);
    }
    if (args.size() > 2 && args.at(2) == QLatin1String("about")) {
        dialog = std::make_unique<clutchcast::ui::TfrmAbout>(&window);
    } else if (args.size() > 2 && args.at(2) == QLatin1String("disclaimer")) {
        dialog = std::make_unique<clutchcast::ui::TfrmDisclaimer>(&window);
    }
    QWidget* shown = &window;
    if (dialog) {
        dialog->show();
        shown = dialog.get();
    }

    // Grabs once the window has settled and painted.
    int status = 1;
    QTimer grabber;
    grabber.setSingleShot(true);
    QObject::connect(&grabber, &QTimer::timeout, &window, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        const QPixmap image = odds ? window.screen()->grabWindow(0) : modal != nullptr ? modal->grab() : shown->grab();
        status = image.save(args.at(1), "PNG") ? 0 : 1;
        QApplication::quit();
    });
    // The planner reckons in a worker after a pause.
    grabber.start(args.contains(QLatin1String("planner")) ? 3000 : 300);
    QApplication::exec();
    if (status != 0) {
        std::fprintf(stderr, "clutchcast-screenshot: cannot write %s\n", qPrintable(args.at(1)));
    }
    return status;
}
