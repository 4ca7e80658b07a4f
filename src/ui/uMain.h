#pragma once
// The main window (work in progress).

#include <QWidget>

namespace clutchcast::ui {

class TfrmMain : public QWidget {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget* parent = nullptr);
};

}  // namespace clutchcast::ui
