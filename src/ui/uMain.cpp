/*
 * Builds the main window, which so far only sets its title.
 */
#include "ui/uMain.h"

namespace clutchcast::ui {

TfrmMain::TfrmMain(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Clutchcast 1.3"));
}

}  // namespace clutchcast::ui
