#include "ui/controls/user_prompts.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>

#include <utility>

#include "ui/controls/dispatch.h"
#include "ui/controls/look.h"

namespace clutchcast::ui {

namespace {

// The hooks belong to the GUI thread, like the handlers that call them.
TSaveFileNameAsker& Asker()
{
    static TSaveFileNameAsker asker;
    return asker;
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

QString AskSaveFileName(QWidget* parent, const QString& caption, const QString& suggestedName, const QString& filter)
{
    if (Asker()) {
        return Asker()(parent, caption, suggestedName, filter);
    }
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists()) {
        folder = QDir::homePath();
    }
    QFileDialog dialog(parent, caption, QDir(folder).filePath(suggestedName), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);  // asks before it replaces a file
    dialog.setDefaultSuffix(QFileInfo(suggestedName).suffix());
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
    box.setTextFormat(Qt::PlainText);
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box.setWindowIcon(look::AppIcon());
    ShowModal(box);
}

}  // namespace clutchcast::ui
