#include "ui/controls/dispatch.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>

#include <exception>
#include <utility>

namespace clutchcast::ui {

namespace {

// The state of the handlers of the current message loop. It belongs to the
// GUI thread: handlers run only there, and nothing else may touch it.
struct THandlerState {
    // How deep the handlers are nested; 0 outside any handler.
    int Depth = 0;
    // An error of a nested handler on its way to the outermost one.
    std::exception_ptr PendingError;
};

THandlerState& Handlers()
{
    static THandlerState state;
    return state;
}

class TDepthGuard {
public:
    TDepthGuard() { ++Handlers().Depth; }
    ~TDepthGuard() { --Handlers().Depth; }
    TDepthGuard(const TDepthGuard&) = delete;
    TDepthGuard& operator=(const TDepthGuard&) = delete;
    TDepthGuard(TDepthGuard&&) = delete;
    TDepthGuard& operator=(TDepthGuard&&) = delete;
};

TErrorReporter& ErrorReporter()
{
    static TErrorReporter reporter;
    return reporter;
}

void ReportError(const QString& message)
{
    if (ErrorReporter()) {
        ErrorReporter()(message);
        return;
    }
    QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationDisplayName(), message);
}

}  // namespace

void SetErrorReporter(TErrorReporter reporter)
{
    ErrorReporter() = std::move(reporter);
}

void RaisePendingError()
{
    if (Handlers().PendingError) {
        std::rethrow_exception(std::exchange(Handlers().PendingError, nullptr));
    }
}

void DispatchHandler(const std::function<void()>& handler, const std::function<void()>& refresh)
{
    THandlerState& state = Handlers();
    if (state.Depth > 0) {
        const TDepthGuard nested;
        try {
            handler();
        } catch (...) {
            if (!state.PendingError) {
                state.PendingError = std::current_exception();
            }
        }
        return;
    }
    QString error;
    {
        const TDepthGuard outermost;
        try {
            handler();
            RaisePendingError();  // parked by a nested handler behind a plain Qt setter
        } catch (const std::exception& failure) {
            error = QString::fromLocal8Bit(failure.what());
            if (error.isEmpty()) {
                error = QStringLiteral("An unexpected error occurred.");
            }
        } catch (...) {
            error = QStringLiteral("An unexpected error occurred.");
        }
    }
    // The window keeps and shows whatever the handler wrote before it failed.
    try {
        refresh();
    } catch (const std::exception& failure) {
        if (error.isNull()) {
            error = QString::fromLocal8Bit(failure.what());
        }
    }
    if (!error.isNull()) {
        ReportError(error);
    }
}

int ShowModal(QDialog& dialog)
{
    // The dialog's loop is a new outermost level for its own handlers.
    THandlerState& state = Handlers();
    const int saved = std::exchange(state.Depth, 0);
    const int result = dialog.exec();
    state.Depth = saved;
    return result;
}

}  // namespace clutchcast::ui
