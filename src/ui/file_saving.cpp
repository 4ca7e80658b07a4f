#include "ui/file_saving.h"

#include <QSaveFile>

#include <unistd.h>

#include <cerrno>

namespace clutchcast::ui {

namespace {

TFileSaveResult Failure(QString reason)
{
    if (reason.isEmpty()) {
        reason = QStringLiteral("the file could not be written");
    }
    return {false, reason};
}

// Gives up on the temporary file: the destructor of file removes it and
// never touches the file it was to replace.
TFileSaveResult Abandon(QSaveFile& file, const QString& reason)
{
    file.cancelWriting();
    return Failure(reason);
}

}  // namespace

TFileSaveResult SaveFileWhole(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return Failure(file.errorString());
    }
    // QSaveFile remembers a failed write, but commit() closes the file first,
    // which forgets the reason; so it is taken here.
    if (file.write(bytes) != bytes.size()) {
        return Abandon(file, file.errorString());
    }
    // A small payload only fills Qt's buffer; the flush inside commit() may
    // fail with the disk full and commit() still replace the old file with
    // an empty one. Flushed here, a failure keeps the old file.
    if (!file.flush()) {
        return Abandon(file, file.errorString());
    }
    // QSaveFile syncs before renaming but ignores a failure; a network file
    // system may only now say that the data never arrived.
    if (::fsync(file.handle()) != 0 && errno != EINVAL && errno != EROFS) {
        return Abandon(file, qt_error_string(errno));
    }
    if (!file.commit()) {
        return Failure(file.errorString());
    }
    return {true, {}};
}

}  // namespace clutchcast::ui
