#pragma once
// Work off the GUI thread (QtConcurrent), with a cancel and, where the work
// can count its steps, a real progress bar; the result comes back on the GUI
// thread. The import, the planner and the reckoning of a collection's
// chances all run through it.
//
// One run at a time: starting another abandons the one going (asked to stop,
// its result dropped). A stop is cooperative: the job looks at its
// TWorkControl between steps. A job that must not be cut short once it
// writes says so (BeginUnstoppable); a stop asked after that is refused.
// Whatever a job reads it owns or shares immutably, so an abandoned run that
// ends late harms nothing; the destructor still waits for it, so no thread
// outlives the page that started it.

#include <QFutureWatcher>
#include <QProgressBar>
#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <stop_token>
#include <utility>

namespace clutchcast::ui {

// What a job sees of its run, on its own thread.
class TWorkControl {
public:
    struct TState {
        enum TStage : int { Running, Stopping, Unstoppable };
        std::atomic<int> Stage = Running;
        std::stop_source Stop;
    };

    TWorkControl(std::shared_ptr<TState> state, std::function<void(int, int)> report)
        : state_(std::move(state)), report_(std::move(report))
    { }

    [[nodiscard]] bool StopRequested() const { return state_->Stop.stop_requested(); }
    [[nodiscard]] std::stop_token StopToken() const { return state_->Stop.get_token(); }
    // From here on the run goes to its end; false when a stop came first.
    [[nodiscard]] bool BeginUnstoppable()
    {
        int expected = TState::Running;
        return state_->Stage.compare_exchange_strong(expected, TState::Unstoppable);
    }
    // done of total steps: the bar shows it (until then it shows only that
    // the work goes on).
    void Progress(std::size_t done, std::size_t total) const
    {
        if (report_ && total > 0) {
            constexpr auto kMost = static_cast<std::size_t>(std::numeric_limits<int>::max());
            // Scaled into the bar's int range, should a count ever pass it.
            const std::size_t scale = total / kMost + 1;
            report_(static_cast<int>(std::min(done, total) / scale), static_cast<int>(total / scale));
        }
    }

private:
    std::shared_ptr<TState> state_;
    std::function<void(int, int)> report_;
};

template <class TResult>
class TBackgroundWork {
public:
    using TJob = std::function<TResult(TWorkControl&)>;

    // done gets each run's result on the GUI thread, unless the run was
    // abandoned; context is the object whose thread and life it is bound to.
    TBackgroundWork(QObject* context, std::function<void(TResult)> done) : done_(std::move(done))
    {
        QObject::connect(&watcher_, &QFutureWatcherBase::finished, context, [this] { Finished(); });
        QObject::connect(&watcher_, &QFutureWatcherBase::progressRangeChanged, context, [this](int low, int high) {
            if (bar_ != nullptr && running_) {
                bar_->setRange(low, high);
            }
        });
        QObject::connect(&watcher_, &QFutureWatcherBase::progressValueChanged, context, [this](int value) {
            if (bar_ != nullptr && running_) {
                bar_->setValue(value);
            }
        });
    }
    ~TBackgroundWork()
    {
        Abandon();
        watcher_.disconnect();
        watcher_.waitForFinished();
    }
    TBackgroundWork(const TBackgroundWork&) = delete;
    TBackgroundWork& operator=(const TBackgroundWork&) = delete;

    // Shown while a run goes; busy until the job counts its steps.
    void SetProgressBar(QProgressBar* bar)
    {
        bar_ = bar;
        bar_->hide();
    }

    void Start(TJob job)
    {
        Abandon();
        state_ = std::make_shared<TWorkControl::TState>();
        running_ = true;
        if (bar_ != nullptr) {
            bar_->setRange(0, 0);
            bar_->show();
        }
        watcher_.setFuture(
            QtConcurrent::run([job = std::move(job), state = state_, run = ++run_](QPromise<TTagged>& promise) {
                TWorkControl control(state, [&promise](int done, int total) {
                    promise.setProgressRange(0, total);
                    promise.setProgressValue(done);
                });
                // The job catches what it throws: it knows what to tell the keeper.
                promise.addResult(TTagged{run, job(control)});
            }));
    }

    // Asks the run to stop; its result (whatever the job made of the stop)
    // still comes. False when the run can no longer stop.
    bool Stop()
    {
        if (!running_) {
            return true;
        }
        int expected = TWorkControl::TState::Running;
        if (state_->Stage.compare_exchange_strong(expected, TWorkControl::TState::Stopping)) {
            state_->Stop.request_stop();
            return true;
        }
        return expected == TWorkControl::TState::Stopping;
    }

    // Asks the run to stop and drops its result.
    void Abandon()
    {
        if (!running_) {
            return;
        }
        static_cast<void>(Stop());
        ++run_;
        running_ = false;
        if (bar_ != nullptr) {
            bar_->hide();
        }
    }

    [[nodiscard]] bool Running() const { return running_; }

private:
    struct TTagged {
        std::uint64_t Run = 0;
        TResult Result{};
    };

    void Finished()
    {
        // The signal of a future since replaced: the new one's result is not in yet.
        if (!watcher_.future().isFinished() || watcher_.future().resultCount() == 0) {
            return;
        }
        TTagged tagged = watcher_.result();
        if (!running_ || tagged.Run != run_) {
            return;
        }
        running_ = false;
        if (bar_ != nullptr) {
            bar_->hide();
        }
        done_(std::move(tagged.Result));
    }

    std::function<void(TResult)> done_;
    QFutureWatcher<TTagged> watcher_;
    std::shared_ptr<TWorkControl::TState> state_;
    std::uint64_t run_ = 0;
    bool running_ = false;
    QProgressBar* bar_ = nullptr;
};

}  // namespace clutchcast::ui
