/*
 * Builds the disclaimer dialog: a memo with fixed text above an OK button. The text is a list of
 * lines that the memo joins, and it shrinks its font until they fit.
 */
#include "ui/disclaimer_form.h"

namespace clutchcast::ui {

QStringList DisclaimerText()
{
    // Each entry is one line of the memo, and an empty one leaves a blank row. The two adjacent
    // literals form a single entry.
    return {
        QStringLiteral("This program is made for my personal use of predicting offspring in possible pairing of "),
        QStringLiteral("cornsnakes. No rights can be held from using the program. The results predicted by the "),
        QStringLiteral("program are just that. Pure predictions."),
        QString(),
        QStringLiteral("The Motley and Stripe gene are wrongly used in the program. Motley X Stripe will result in "),
        QStringLiteral("Motley Stripe hets. In real the Motley and Stripe gene are so close related that it will "
                       "result "),
        QStringLiteral("in Striped Motley offspring."),
        QString(),
        QStringLiteral("In the program I use Bloodred as a simple recessive gene. This is not really the case. But "),
        QStringLiteral("you will find that the predictions made with program are pretty close to the actual result."),
    };
}

TfrmDisclaimer::TfrmDisclaimer(QWidget* owner) : TDialogForm(owner)
{
    setObjectName(QStringLiteral("frmDisclaimer"));
    setWindowTitle(QStringLiteral("Disclaimer"));
    move(231, 111);
    resize(445, 210);

    Memo1 = Create<TMemo>(this, "Memo1");
    Memo1->setGeometry(8, 12, 425, 153);
    // Has to follow setGeometry, because the font is fitted to the memo's size. Ten entries take
    // at least ten rows within 153 pixels, and the font stops shrinking at 9 pixels.
    Memo1->ShowFixedText(DisclaimerText(), 9);

    Button1 = Create<TButton>(this, "Button1");
    Button1->setGeometry(172, 176, 75, 25);
    Button1->setText(QStringLiteral("OK"));
    Button1->ModalResult = QDialog::Accepted;
    Button1->setDefault(true);
    RealignAll();
}

}  // namespace clutchcast::ui
