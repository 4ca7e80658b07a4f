// The window's file verbs: a new or another collection, export, and import,
// in a worker with its bar and Cancel when the file is large.

#include "ui/collection/collection_window.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>

#include <filesystem>
#include <stdexcept>
#include <string_view>

#include "store/collection_file.h"
#include "ui/collection/collection_document.h"
#include "ui/controls/user_prompts.h"
#include "ui/file_saving.h"

namespace clutchcast::ui {

namespace {

const QString kCollectionFilter = QStringLiteral("Collections (*.sqlite);;All files (*)");
const QString kJsonFilter = QStringLiteral("Collection files (*.json);;All files (*)");
// A collection file from this size on is imported in a worker: reading,
// checking and writing some thousands of records takes seconds.
constexpr qint64 kLargeImportBytes = qint64{1} << 20;

QString Quoted(const QString& text)
{
    return QStringLiteral("\"%1\"").arg(text);
}

// The whole of the file at path into bytes; the one-line problem, or nothing.
QString ReadWholeFile(const QString& path, QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        bytes = file.readAll();
        if (file.error() == QFileDevice::NoError) {
            return {};
        }
    }
    return QStringLiteral("cannot read %1: %2").arg(Quoted(path), file.errorString());
}

TCollection ReadImport(const QByteArray& bytes)
{
    return ReadCollectionFile(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

QString ImportedText(std::size_t animals, std::size_t clutches)
{
    return QStringLiteral("Imported %1 animals and %2 clutches").arg(animals).arg(clutches);
}

// The worker's whole import: its own reading of the file and its own store on
// the collection file, so nothing of the window's crosses threads. The store
// writes the whole import in one transaction, so a failure leaves the file
// as it was; a cancel is heard only before that transaction begins.
TImportOutcome ImportFile(const QString& path, const std::filesystem::path& collectionFile, TStoreOptions options,
                          TWorkControl& control)
{
    TImportOutcome outcome;
    QByteArray bytes;
    outcome.Problem = ReadWholeFile(path, bytes);
    if (!outcome.Problem.isEmpty()) {
        return outcome;
    }
    try {
        if (control.StopRequested()) {
            outcome.Stopped = true;
            return outcome;
        }
        const TCollection imported = ReadImport(bytes);
        if (!control.BeginUnstoppable()) {
            outcome.Stopped = true;
            return outcome;
        }
        TCollectionStore store(collectionFile, options);
        const TImportIds ids =
            store.Import(imported, [&control](std::size_t done, std::size_t total) { control.Progress(done, total); });
        outcome.Animals = ids.Animals.size();
        outcome.Clutches = ids.Clutches.size();
    } catch (const std::exception& error) {
        outcome.Problem = QString::fromUtf8(error.what());
    }
    return outcome;
}

}  // namespace

void TfrmCollection::NewCollection()
{
    const QString path =
        AskSaveFileName(this, QStringLiteral("New collection"), QStringLiteral("collection.sqlite"), kCollectionFilter);
    if (path.isEmpty()) {
        return;
    }
    // A new collection never takes the place of a file already there.
    if (QFileInfo::exists(path)) {
        Warn(Quoted(path) + QStringLiteral(" already exists: open it with Open\u2026, or choose a new name"));
        return;
    }
    OpenFile(path);
}

void TfrmCollection::OpenCollection()
{
    const QString path = AskOpenFileName(this, QStringLiteral("Open collection"), kCollectionFilter);
    if (!path.isEmpty()) {
        OpenFile(path);
    }
}

void TfrmCollection::ImportCollection()
{
    const QString path = AskOpenFileName(this, QStringLiteral("Import collection file"), kJsonFilter);
    if (path.isEmpty()) {
        return;
    }
    if (QFileInfo(path).size() >= kLargeImportBytes) {
        ImportInWorker(path);
        return;
    }
    QByteArray bytes;
    if (const QString problem = ReadWholeFile(path, bytes); !problem.isEmpty()) {
        Warn(problem);
        return;
    }
    TImportIds ids;
    if (!RunCommand([&bytes, &ids](TCollectionStore& store) { ids = store.Import(ReadImport(bytes)); })) {
        return;
    }
    // After the reload: showing the records clears the status bar.
    statusBar()->showMessage(ImportedText(ids.Animals.size(), ids.Clutches.size()));
}

void TfrmCollection::ImportInWorker(const QString& path)
{
    SetBusy(true);
    statusBar()->showMessage(QStringLiteral("Importing %1\u2026").arg(QFileInfo(path).fileName()));
    import_->Start([path, file = document_->Store().File(), options = options_](TWorkControl& control) {
        return ImportFile(path, file, options, control);
    });
}

void TfrmCollection::CancelImport()
{
    if (!Importing()) {
        return;
    }
    if (import_->Stop()) {
        statusBar()->showMessage(QStringLiteral("Cancelling the import\u2026"));
    } else {
        statusBar()->showMessage(QStringLiteral("The import is writing and can no longer be cancelled\u2026"));
    }
    btnCancelImport->setEnabled(false);
}

void TfrmCollection::ImportFinished(const TImportOutcome& outcome)
{
    SetBusy(false);
    // First the records, then the message: showing them clears the status bar.
    Reload();
    UpdateActions();
    if (outcome.Stopped) {
        statusBar()->showMessage(QStringLiteral("Import cancelled: nothing was added"));
    } else if (!outcome.Problem.isEmpty()) {
        statusBar()->clearMessage();
        Warn(outcome.Problem);
    } else {
        statusBar()->showMessage(ImportedText(outcome.Animals, outcome.Clutches));
    }
}

void TfrmCollection::SetBusy(bool busy)
{
    // While the worker writes the file the keeper's own edits wait: the
    // store would refuse them as busy after a few seconds anyway.
    btnCancelImport->setVisible(busy);
    btnCancelImport->setEnabled(busy);
    for (QAction* action : findChildren<QAction*>(Qt::FindDirectChildrenOnly)) {
        if (action != actClose && action != actFind) {
            action->setEnabled(!busy);
        }
    }
}

void TfrmCollection::ExportCollection()
{
    const QString suggested = QFileInfo(File()).completeBaseName() + QStringLiteral(".json");
    const QString path = AskSaveFileName(this, QStringLiteral("Export collection"), suggested, kJsonFilter);
    if (path.isEmpty()) {
        return;
    }
    QByteArray bytes;
    try {
        bytes = QByteArray::fromStdString(WriteCollectionFile(document_->Store().Load()));
    } catch (const std::exception& error) {
        Warn(QString::fromUtf8(error.what()));
        return;
    }
    const TFileSaveResult result = SaveFileWhole(path, bytes);
    if (!result.saved) {
        Warn(QStringLiteral("cannot write %1: %2").arg(Quoted(path), result.error));
        return;
    }
    statusBar()->showMessage(QStringLiteral("Exported to %1").arg(path));
}

}  // namespace clutchcast::ui
