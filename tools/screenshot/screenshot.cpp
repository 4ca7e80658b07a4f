// Builds the main window, ticks a pairing as a keeper would and saves the
// window as a PNG: clutchcast-screenshot OUTPUT.png [grid|largest|about|disclaimer|odds]
// "grid" switches the result view to the Punnett square first; "largest"
// shows the largest cross (every gene het in both parents) in the smallest
// window; "about" and "disclaimer" save that dialog instead; "odds" opens the
// odds window on the largest cross and saves the whole screen, to show where
// it opens.

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <memory>

#include "ui/about_form.h"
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

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() < 2) {
        std::fputs("usage: clutchcast-screenshot OUTPUT.png [grid|largest|about|disclaimer|odds]\n", stderr);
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
        const QPixmap image = odds ? window.screen()->grabWindow(0) : shown->grab();
        status = image.save(args.at(1), "PNG") ? 0 : 1;
        QApplication::quit();
    });
    grabber.start(300);
    QApplication::exec();
    if (status != 0) {
        std::fprintf(stderr, "clutchcast-screenshot: cannot write %s\n", qPrintable(args.at(1)));
    }
    return status;
}
