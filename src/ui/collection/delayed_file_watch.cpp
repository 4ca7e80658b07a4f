/*
 * Turns a run of file system notices into a single changed signal: notices start one single-shot
 * timer, and its timeout is the signal. Watch brings the watched set in line with the paths given,
 * touching only the differences.
 */
#include "ui/collection/delayed_file_watch.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

namespace clutchcast::ui {

TDelayedFileWatch::TDelayedFileWatch(int delayMilliseconds, QObject* parent)
    : QObject(parent), watcher_(new QFileSystemWatcher(this)), delay_(new QTimer(this))
{
    delay_->setSingleShot(true);
    delay_->setInterval(delayMilliseconds);
    connect(delay_, &QTimer::timeout, this, &TDelayedFileWatch::changed);
    // Starting a running timer restarts it: with a delay of 200 ms, notices at 0, 50 and 120 ms
    // give one signal, at 320 ms.
    connect(watcher_, &QFileSystemWatcher::fileChanged, delay_, qOverload<>(&QTimer::start));
    connect(watcher_, &QFileSystemWatcher::directoryChanged, delay_, qOverload<>(&QTimer::start));
}

void TDelayedFileWatch::Watch(const QStringList& paths)
{
    QStringList wanted;
    for (const QString& path : paths) {
        if (QFileInfo::exists(path)) {
            wanted << path;
        }
    }
    QStringList stale = watcher_->files() + watcher_->directories();
    for (const QString& path : wanted) {
        stale.removeAll(path);
    }
    // Paths watched already stay untouched, and neither call is made with an empty list.
    if (!stale.isEmpty()) {
        watcher_->removePaths(stale);
    }
    QStringList missing;
    for (const QString& path : wanted) {
        if (!watcher_->files().contains(path) && !watcher_->directories().contains(path)) {
            missing << path;
        }
    }
    if (!missing.isEmpty()) {
        watcher_->addPaths(missing);
    }
}

}  // namespace clutchcast::ui
