/*
 * Builds the About dialog at fixed positions and makes its address label act as a mail link. The
 * constructor creates the controls, fills them from the text functions and wires the label's mouse
 * move and click to the two handlers. A click turns the label's text into a mailto URL for the
 * desktop to open; if that fails, a message shows the address.
 */
#include "ui/about_form.h"

#include <QDesktopServices>

#include "ui/about_settings.h"

namespace clutchcast::ui {

QUrl MailtoUrl(const QString& address)
{
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    // DecodedMode takes the address literally, so a '%' in it is not read as the start of an
    // escape: "a%41" does not become "aA".
    url.setPath(address, QUrl::DecodedMode);
    return url;
}

QString ContactAddress()
{
    return QString::fromUtf8(settings::kContactEmail);
}

QStringList AboutText()
{
    // The empty strings are blank lines between paragraphs. The two-argument arg() fills both
    // places in one pass, so a "%2" inside the first value would not be replaced.
    return {
        QStringLiteral("Clutchcast version 1.3 is freeware that can be of use to corn snake enthusiasts."),
        QString(),
        QStringLiteral("Please do not sell this product, but share it freely."),
        QString(),
        QStringLiteral("Made by %1.").arg(QString::fromUtf8(settings::kAboutMaker)),
        QString(),
        QStringLiteral("Thanks to %1 of the corn snake keepers' forum %2 for their help.")
            .arg(QString::fromUtf8(settings::kAboutCredited), QString::fromUtf8(settings::kAboutForumSite)),
    };
}

TfrmAbout::TfrmAbout(QWidget* owner) : TDialogForm(owner)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About"));
    move(288, 124);
    resize(515, 190);

    Label1 = Create<TLabel>(this, "Label1");
    Label1->setGeometry(53, 9, 434, 37);
    Label1->setFont(look::SansSerif(32, true));
    QPalette navy = Label1->palette();
    navy.setColor(QPalette::WindowText, look::Navy());
    Label1->setPalette(navy);
    Label1->SetCaption(QStringLiteral("Clutchcast v1.3"));

    Label2 = Create<TLabel>(this, "Label2");
    Label2->setGeometry(152, 148, 122, 16);
    Label2->setFont(look::SansSerif(13));
    QPalette blue = Label2->palette();
    blue.setColor(QPalette::WindowText, look::Blue());
    Label2->setPalette(blue);
    // As plain text, an address holding '<' is not taken for markup.
    Label2->setTextFormat(Qt::PlainText);
    // Without tracking, Qt sends move events only while a button is held, and hovering would not
    // bring up the hand cursor.
    Label2->setMouseTracking(true);
    Label2->SetCaption(ContactAddress());

    btnOK = Create<TButton>(this, "btnOK");
    btnOK->setGeometry(404, 144, 75, 25);
    btnOK->setText(QStringLiteral("OK"));
    btnOK->ModalResult = QDialog::Accepted;
    btnOK->setDefault(true);

    Memo1 = Create<TMemo>(this, "Memo1");
    Memo1->setGeometry(56, 56, 421, 77);
    Memo1->ShowFixedText(AboutText(), 8);

    Label2->OnMouseMove = [this](QObject* sender, Qt::KeyboardModifiers shift, Qt::MouseButtons buttons, int x, int y) {
        Label2MouseMove(sender, shift, buttons, x, y);
    };
    Label2->OnClick = [this](QObject* sender) { Label2Click(sender); };
    RealignAll();
}

void TfrmAbout::Label2MouseMove(QObject* /*Sender*/, Qt::KeyboardModifiers /*Shift*/, Qt::MouseButtons /*Buttons*/,
                                int /*X*/, int /*Y*/)
{
    // The cursor belongs to the label, so it does not change over the rest of the dialog.
    Label2->setCursor(Qt::PointingHandCursor);
}

void TfrmAbout::Label2Click(QObject* /*Sender*/)
{
    // Without a mail program the address is offered for copying; the dialog
    // stays either way.
    const QString address = Label2->text();
    if (!QDesktopServices::openUrl(MailtoUrl(address))) {
        ShowMessage(this, TMessageKind::Information,
                    QStringLiteral("No e-mail program could be started. Write to:\n%1").arg(address));
    }
}

}  // namespace clutchcast::ui
