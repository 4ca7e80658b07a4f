/*
 * Asks the user for file names, answers and choices, and shows messages. Each kind of prompt has
 * one replaceable function, kept for the life of the program and empty until set. The Ask and Show
 * functions call that function when it is set and return its answer unchanged; otherwise they
 * build a Qt dialog and run it through ShowModal. A cancelled prompt comes back as an empty path,
 * false or -1, so callers need no separate cancel flag.
 */
#include "ui/controls/user_prompts.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>

#include <utility>

#include "ui/controls/dispatch.h"
#include "ui/controls/look.h"

namespace clutchcast::ui {

namespace {

// The hooks belong to the GUI thread, like the handlers that call them.
TSaveFileNameAsker& Asker()
{
    // Being local, it is constructed on the first call, so a hook can be set even during static
    // initialisation. The reference lets the setter replace the very object that the prompt calls.
    static TSaveFileNameAsker asker;
    return asker;
}

TOpenFileNameAsker& OpenAsker()
{
    static TOpenFileNameAsker asker;
    return asker;
}

TQuestionAsker& QuestionAsker()
{
    static TQuestionAsker asker;
    return asker;
}

TChoiceAsker& ChoiceAsker()
{
    static TChoiceAsker asker;
    return asker;
}

// The home folder stands in when the platform names no documents folder or the named one doesn't
// exist.
QString StartFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists()) {
        folder = QDir::homePath();
    }
    return folder;
}

TMessageShower& Shower()
{
    static TMessageShower shower;
    return shower;
}

}  // namespace

void SetSaveFileNameAsker(TSaveFileNameAsker asker)
{
    Asker() = std::move(asker);
}

void SetMessageShower(TMessageShower shower)
{
    Shower() = std::move(shower);
}

void SetOpenFileNameAsker(TOpenFileNameAsker asker)
{
    OpenAsker() = std::move(asker);
}

void SetQuestionAsker(TQuestionAsker asker)
{
    QuestionAsker() = std::move(asker);
}

void SetChoiceAsker(TChoiceAsker asker)
{
    ChoiceAsker() = std::move(asker);
}

QString AskSaveFileName(QWidget* parent, const QString& caption, const QString& suggestedName, const QString& filter)
{
    if (Asker()) {
        return Asker()(parent, caption, suggestedName, filter);
    }
    QFileDialog dialog(parent, caption, QDir(StartFolder()).filePath(suggestedName), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);  // asks before it replaces a file
    // Added to a name typed without one: if "cross.txt" was suggested, "first" becomes
    // "first.txt". A suggestion without a suffix adds nothing. Names from a hook skip this step.
    dialog.setDefaultSuffix(QFileInfo(suggestedName).suffix());
    if (ShowModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().constFirst();
}

QString AskOpenFileName(QWidget* parent, const QString& caption, const QString& filter)
{
    if (OpenAsker()) {
        return OpenAsker()(parent, caption, filter);
    }
    QFileDialog dialog(parent, caption, StartFolder(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Limits the choice to a single file that exists, so the first selected path is the whole
    // answer.
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (ShowModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().constFirst();
}

void ShowMessage(QWidget* parent, TMessageKind kind, const QString& text)
{
    if (Shower()) {
        Shower()(parent, kind, text);
        return;
    }
    const QMessageBox::Icon icon = kind == TMessageKind::Warning ? QMessageBox::Warning : QMessageBox::Information;
    QMessageBox box(icon, QStringLiteral("Clutchcast"), text, QMessageBox::Ok, parent);
    // Keeps Qt from guessing the format: a text containing something like "<b>" is shown literally
    // instead of being taken for rich text.
    box.setTextFormat(Qt::PlainText);
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box.setWindowIcon(look::AppIcon());
    ShowModal(box);
}

bool AskQuestion(QWidget* parent, const QString& text)
{
    if (QuestionAsker()) {
        return QuestionAsker()(parent, text);
    }
    QMessageBox box(QMessageBox::Question, QStringLiteral("Clutchcast"), text, QMessageBox::Yes | QMessageBox::No,
                    parent);
    box.setDefaultButton(QMessageBox::No);
    box.setTextFormat(Qt::PlainText);
    box.setWindowIcon(look::AppIcon());
    // Everything but Yes counts as no, including closing the box with Escape.
    return ShowModal(box) == QMessageBox::Yes;
}

int AskChoice(QWidget* parent, const QString& text, const QStringList& choices)
{
    if (ChoiceAsker()) {
        return ChoiceAsker()(parent, text, choices);
    }
    QMessageBox box(QMessageBox::Question, QStringLiteral("Clutchcast"), text, QMessageBox::NoButton, parent);
    // Filled in the order of choices, because the platform may lay the buttons out in another
    // order. The position in this list is the result.
    QList<QAbstractButton*> buttons;
    for (const QString& choice : choices) {
        buttons.push_back(box.addButton(choice, QMessageBox::AcceptRole));
    }
    // Kept out of the list on purpose, so that looking it up below finds nothing.
    QAbstractButton* cancel = box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(qobject_cast<QPushButton*>(cancel));
    box.setEscapeButton(cancel);
    box.setTextFormat(Qt::PlainText);
    box.setWindowIcon(look::AppIcon());
    ShowModal(box);
    // ShowModal's own result isn't used, since it doesn't identify added buttons by their index.
    // With two choices, clicking the second gives 1; Cancel isn't in the list, so indexOf gives
    // -1.
    return static_cast<int>(buttons.indexOf(box.clickedButton()));
}

}  // namespace clutchcast::ui
