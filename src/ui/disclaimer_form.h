#pragma once
// The Disclaimer dialog: a fixed text on the limits of the predictions.

#include "ui/controls.h"

namespace clutchcast::ui {

// The ten stored lines, several with a trailing blank.
[[nodiscard]] QStringList DisclaimerText();

class TfrmDisclaimer : public TDialogForm {
    Q_OBJECT
public:
    explicit TfrmDisclaimer(QWidget* owner);

private:
    TMemo* Memo1 = nullptr;
    TButton* Button1 = nullptr;
};

}  // namespace clutchcast::ui
