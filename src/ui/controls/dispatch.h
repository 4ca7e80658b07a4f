#pragma once
// How event handlers run. Handlers nest: a check box's handler ticks another
// box, whose handler runs at once, inside the setter. Only the outermost entry
// from the toolkit catches errors and redraws, so every data-bound view
// compares its store's revision once per user event instead of following
// each line, cell or nested calculation.

#include <QObject>
#include <QString>

#include <functional>

class QDialog;

namespace clutchcast::ui {

// An event handler takes the control that raised the event; a handler that
// calls another directly passes nullptr.
using TNotifyEvent = std::function<void(QObject* sender)>;
using TMouseMoveEvent =
    std::function<void(QObject* sender, Qt::KeyboardModifiers shift, Qt::MouseButtons buttons, int x, int y)>;

// Where an error that escapes an outermost handler is shown. The default is a
// critical message box over the active window; tests install their own.
using TErrorReporter = std::function<void(const QString& message)>;
void SetErrorReporter(TErrorReporter reporter);

// Runs one event handler. The outermost handler of an event catches what
// escapes it, runs refresh (the owner's redraw) once and then reports the
// error; a nested handler's error goes on to its caller through the setter
// that raised it (see RaisePendingError).
void DispatchHandler(const std::function<void()>& handler, const std::function<void()>& refresh);

// Qt is built without exception support, so a nested handler's error must
// never unwind through the Qt setter that emitted the signal: it is parked,
// and our setter calls this once Qt's setter has returned to raise it again.
void RaisePendingError();

// Runs a dialog's own message loop. Handlers raised inside it are outermost
// for that loop, so they catch and redraw on their own.
int ShowModal(QDialog& dialog);

}  // namespace clutchcast::ui
