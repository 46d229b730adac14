#pragma once

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>
#include <stop_token>
#include <thread>
#include <utility>

// Runs tasks beside the window's thread, one at a time in the order given, on a thread of its own
// that it starts with the first task, and hands each result to `context` on the window's thread
// by one queued call. A task is called off through its stop token, which it checks: by callOff(),
// and when the worker goes; the result of a task called off is never handed on. What a task throws
// ends that task only, and is logged once.
// A task stuck where the system does not answer (a share whose server stopped) holds up neither the
// window nor the worker's end: when the worker goes, its thread is waited for only as long as a
// task takes to notice its stop token, and is otherwise left to end on its own, holding the state it
// shares with the worker and nothing of the window's.
class Worker {
public:
    explicit Worker(QObject* context);
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // `task(stop)` on the worker's thread, then `done(result)` on the window's. Both are copied.
    template <typename Task, typename Done>
    void run(Task task, Done done)
    {
        post(job(std::move(task), std::move(done)), Delivery::Queued);
    }

    // As run(), but `done(result)` waits for the next handOverCollected(): for tasks that an owner
    // gives as it wakes anyway (a tick), whose results can wait for the next time it does, instead
    // of waking the window's thread once more.
    template <typename Task, typename Done>
    void runCollected(Task task, Done done)
    {
        post(job(std::move(task), std::move(done)), Delivery::Collected);
    }

    // Hands on, on the window's thread, the results of runCollected()'s tasks ended since the last
    // call, in the order they ended.
    void handOverCollected();

    // The tasks given so far: the one running is asked to stop, the others never run, and none of
    // their results is handed on.
    void callOff();

    // Whether a task given is waiting or running: an owner that looks again and again gives no
    // new look while one is held up.
    bool isBusy() const;

    // Waits up to `limit` for the tasks given to end, their results then waiting as queued calls:
    // for a start that has nothing to show without the result, never while the display runs.
    bool waitUntilIdle(std::chrono::milliseconds limit);

private:
    using Job = std::function<std::function<void()>(const std::stop_token&)>;
    enum class Delivery { Queued, Collected };
    struct State;

    template <typename Task, typename Done>
    static Job job(Task task, Done done)
    {
        return [task = std::move(task), done = std::move(done)](const std::stop_token& stop) -> std::function<void()> {
            return [done, result = task(stop)]() mutable { done(std::move(result)); };
        };
    }
    void post(Job job, Delivery delivery);
    static void serve(const std::shared_ptr<State>& state);

    std::shared_ptr<State> state;
    std::thread thread;
};
