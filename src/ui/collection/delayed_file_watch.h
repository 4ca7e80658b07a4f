#pragma once
// A watch on a few files and folders that reports their changes once they
// settle: another program's write comes as a burst (the log, then a
// checkpoint), and each burst should cost one reload, not ten.

#include <QObject>
#include <QStringList>

class QFileSystemWatcher;
class QTimer;

namespace clutchcast::ui {

class TDelayedFileWatch : public QObject {
    Q_OBJECT
public:
    TDelayedFileWatch(int delayMilliseconds, QObject* parent = nullptr);

    // Watches exactly the paths of these that exist now. A file replaced or
    // made anew drops out of the system's watch, so call it again after each
    // read of the files.
    void Watch(const QStringList& paths);

signals:
    // The last change of a burst was a delay ago.
    void changed();

private:
    QFileSystemWatcher* watcher_ = nullptr;
    QTimer* delay_ = nullptr;
};

}  // namespace clutchcast::ui
