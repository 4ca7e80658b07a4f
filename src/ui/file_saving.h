#pragma once
// The one way the window writes a file: whole or not at all. Every save the
// window offers goes through SaveFileWhole, so that a full disk or a vanished
// folder can never leave a keeper with an empty or half-written file.

#include <QByteArray>
#include <QString>

namespace clutchcast::ui {

struct TFileSaveResult {
    bool saved = false;
    // Why the file could not be saved, in the operating system's words
    // ("No space left on device"); empty when it was saved.
    QString error;
};

// Writes bytes to path through a temporary file beside it, flushed, synced
// and checked before it replaces the old file. When any step fails the
// temporary file is removed and a file already at path stays byte for byte
// as it was.
[[nodiscard]] TFileSaveResult SaveFileWhole(const QString& path, const QByteArray& bytes);

}  // namespace clutchcast::ui
