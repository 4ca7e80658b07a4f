// Start-up: the application object, the main window, the message loop.
// The program keeps no settings and takes no options of its own.

#include <QApplication>

#include "ui/controls.h"
#include "ui/main_form.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Clutchcast"));
    QApplication::setApplicationDisplayName(QStringLiteral("Clutchcast"));
    QApplication::setApplicationVersion(QStringLiteral("1.3"));
    QApplication::setDesktopFileName(QStringLiteral("clutchcast"));
    clutchcast::ui::look::InstallFontSubstitutes();

    clutchcast::ui::TfrmMain frmMain;
    frmMain.show();
    return QApplication::exec();
}
