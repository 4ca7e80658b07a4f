#pragma once
// The About dialog: name and version, a short notice and the contact address
// as a link that opens a new e-mail.

#include <QUrl>

#include "ui/controls.h"

namespace clutchcast::ui {

// "mailto:" followed by the address, built as a URL rather than pasted text.
[[nodiscard]] QUrl MailtoUrl(const QString& address);
// The contact address this build was configured with.
[[nodiscard]] QString ContactAddress();
// The seven lines of the notice.
[[nodiscard]] QStringList AboutText();

class TfrmAbout : public TDialogForm {
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget* owner);

    void Label2MouseMove(QObject* Sender, Qt::KeyboardModifiers Shift, Qt::MouseButtons Buttons, int X, int Y);
    void Label2Click(QObject* Sender);

private:
    TButton* btnOK = nullptr;
    TLabel* Label1 = nullptr;
    TMemo* Memo1 = nullptr;
    TLabel* Label2 = nullptr;
};

}  // namespace clutchcast::ui
