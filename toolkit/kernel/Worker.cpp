#include "toolkit/kernel/Worker.h"

#include "toolkit/kernel/Logging.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

namespace {

// How long the window waits, when a worker goes, for its task to notice that it was called off.
constexpr std::chrono::milliseconds endLimit{300};

} // namespace

struct Worker::State {
    struct Entry {
        int generation;
        Job job;
        Delivery delivery;
    };
    struct Result {
        int generation;
        std::function<void()> handOn;
    };

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable ended;
    std::condition_variable idle;
    QObject* context; // none once the worker goes
    std::deque<Entry> jobs;
    std::vector<Result> collected; // until handOverCollected()
    std::stop_source running;      // the running task's
    int generation = 0;            // raised by each calling off
    bool taskRunning = false;
    bool ending = false;
    bool finished = false;
    std::string lastFailure; // so that a task that fails at each look is logged once
};

Worker::Worker(QObject* context) : state(std::make_shared<State>())
{
    state->context = context;
}

Worker::~Worker()
{
    {
        const std::lock_guard lock(state->mutex);
        state->ending = true;
        state->context = nullptr;
        state->jobs.clear();
        state->collected.clear();
        state->running.request_stop();
    }
    state->wake.notify_all();
    if (!thread.joinable())
        return;
    std::unique_lock lock(state->mutex);
    if (state->ended.wait_for(lock, endLimit, [this] { return state->finished; })) {
        lock.unlock();
        thread.join();
        return;
    }
    qCWarning(lcCountdown, "A task beside the window did not end: it is left to end on its own");
    thread.detach();
}

void Worker::callOff()
{
    const std::lock_guard lock(state->mutex);
    ++state->generation;
    state->jobs.clear();
    state->collected.clear();
    state->running.request_stop();
}

bool Worker::isBusy() const
{
    const std::lock_guard lock(state->mutex);
    return state->taskRunning || !state->jobs.empty();
}

bool Worker::waitUntilIdle(std::chrono::milliseconds limit)
{
    std::unique_lock lock(state->mutex);
    return state->idle.wait_for(lock, limit, [this] { return !state->taskRunning && state->jobs.empty(); });
}

void Worker::handOverCollected()
{
    // A vector: swapping an empty one takes no memory, and the tick asks each second.
    std::vector<State::Result> results;
    {
        const std::lock_guard lock(state->mutex);
        results.swap(state->collected);
    }
    for (State::Result& result : results) {
        // A result handed on may call off the tasks given after it, and so their results.
        if (result.generation == state->generation)
            result.handOn();
    }
}

void Worker::post(Job job, Delivery delivery)
{
    {
        const std::lock_guard lock(state->mutex);
        state->jobs.push_back({state->generation, std::move(job), delivery});
    }
    state->wake.notify_all();
    if (thread.joinable())
        return;
    try {
        thread = std::thread([state = state] { serve(state); });
    } catch (const std::system_error& error) {
        // Nothing is run: each owner goes on with what it shows.
        qCWarning(lcCountdown, "No thread beside the window could be started (%s)", error.what());
        const std::lock_guard lock(state->mutex);
        state->jobs.clear();
    }
}

void Worker::serve(const std::shared_ptr<State>& state)
{
    std::unique_lock lock(state->mutex);
    for (;;) {
        state->wake.wait(lock, [&] { return state->ending || !state->jobs.empty(); });
        if (state->ending)
            break;
        State::Entry entry = std::move(state->jobs.front());
        state->jobs.pop_front();
        state->running = std::stop_source();
        state->taskRunning = true;
        const std::stop_token stop = state->running.get_token();
        lock.unlock();
        std::function<void()> handOn;
        std::string failure;
        try {
            handOn = entry.job(stop);
        } catch (const std::exception& error) {
            failure = error.what();
        } catch (...) {
            failure = "an unknown error";
        }
        lock.lock();
        state->taskRunning = false;
        if (!failure.empty() && failure != std::exchange(state->lastFailure, failure))
            qCWarning(lcCountdown, "A task beside the window failed (%s)", failure.c_str());
        if (handOn && state->context && entry.generation == state->generation) {
            if (entry.delivery == Delivery::Collected) {
                state->collected.push_back({entry.generation, std::move(handOn)});
            } else {
                QMetaObject::invokeMethod(
                    state->context,
                    [state, generation = entry.generation, handOn = std::move(handOn)] {
                        // Read on the window's thread, the only one that changes them.
                        if (!state->ending && generation == state->generation)
                            handOn();
                    },
                    Qt::QueuedConnection);
            }
        }
        if (state->jobs.empty())
            state->idle.notify_all();
    }
    state->finished = true;
    state->ended.notify_all();
}
