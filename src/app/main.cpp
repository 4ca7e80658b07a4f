#include <QApplication>

#include "ui/uMain.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    clutchcast::ui::TfrmMain window;
    window.show();
    return QApplication::exec();
}
