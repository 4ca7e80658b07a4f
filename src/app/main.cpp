// Start-up: the program's own two options, the check for a display, the
// application object (a platform that cannot start ends in one line), the main window and the message loop. The program
// keeps no settings; Qt's own options (-platform, -style, -reverse…) work as usual.

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "platform_start.h"
#include "ui/controls.h"
#include "ui/main_form.h"

#ifndef CLUTCHCAST_VERSION
#error "CLUTCHCAST_VERSION is set by the build"
#endif

namespace {

constexpr int kExitFailure = 1;

constexpr std::string_view kHelp =
    "usage: clutchcast [Qt options]\n"
    "       clutchcast --help | --version\n"
    "Predicts the offspring of a corn snake pairing in a window.\n"
    "  -h, --help     show this text\n"
    "  -v, --version  show the version\n"
    "Qt's own options work as usual, e.g. -platform offscreen, -style Fusion, -reverse.\n"
    "The command-line companion is clutchcast-cli.\n"
    "Exit status: 0 the window was closed; 1 no display, a display or platform that could not be\n"
    "opened, or this text could not be written.\n";

constexpr std::string_view kVersion = "clutchcast " CLUTCHCAST_VERSION "\n";

bool IsSet(const char* name)
{
    const char* value = std::getenv(name);  // NOLINT(concurrency-mt-unsafe): read before any thread starts
    return value != nullptr && *value != '\0';
}

// Qt aborts with a confusing message when no platform can start; a desktop
// session sets one of these, and -platform chooses one outright.
bool DisplayAvailable(int argc, char** argv)
{
    if (IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") || IsSet("QT_QPA_PLATFORM")) {
        return true;
    }
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "-platform" || arg == "--platform") {
            return true;
        }
    }
    return false;
}

// Prints text on stdout; a failed write (a closed stdout, a full disk) is
// reported and is no success.
int Print(std::string_view text)
{
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    if (!written || std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        std::perror("clutchcast: cannot write the output");
        return kExitFailure;
    }
    return EXIT_SUCCESS;
}

}  // namespace

int main(int argc, char* argv[])
{
    // Read before the application object exists, so that they work without a display.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            return Print(kHelp);
        }
        if (arg == "--version" || arg == "-v") {
            return Print(kVersion);
        }
    }
    if (!DisplayAvailable(argc, argv)) {
        std::fputs("clutchcast: no display found: start Clutchcast from a desktop session, or under xvfb-run\n",
                   stderr);
        return kExitFailure;
    }

    std::optional<QApplication> app;
    {
        const clutchcast::app::TPlatformStartGuard guard;
        app.emplace(argc, argv);
    }
    // No display name: the platform would append it to every window title.
    QApplication::setApplicationName(QStringLiteral("Clutchcast"));
    QApplication::setApplicationVersion(QStringLiteral(CLUTCHCAST_VERSION));
    QApplication::setDesktopFileName(QStringLiteral(CLUTCHCAST_APP_ID));
    QApplication::setWindowIcon(clutchcast::ui::look::AppIcon());
    clutchcast::ui::look::InstallFontSubstitutes();

    clutchcast::ui::TfrmMain frmMain(nullptr, clutchcast::UserDecimalSeparator());
    frmMain.show();
    return QApplication::exec();
}
