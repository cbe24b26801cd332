#pragma once

#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <atomic>
#include <exception>
#include <functional>
#include <memory>

// Work a pool thread may do ahead of need, which the thread that needs its result takes over
// when no worker has begun it by then: a busy pool never makes the asker wait for a turn on it.
// Whoever claims the work first does it; the others only see its result. The result is a
// QFuture's, so a thread with an event loop can also be told when it is there
// (WorkerTask::whenFinished). Copies of a task share one piece of work.
template<typename T>
class ClaimableTask
{
public:
    explicit ClaimableTask(std::function<T()> work)
        : m_state(std::make_shared<State>(std::move(work)))
    {
    }

    // Runs the work on a thread of pool, unless it is claimed before that thread gets to it.
    void start(QThreadPool *pool = QThreadPool::globalInstance())
    {
        pool->start([state = m_state] { state->runUnlessClaimed(); });
    }
    // Runs the work on this thread unless it was claimed; true when this call ran it.
    bool runUnlessClaimed() { return m_state->runUnlessClaimed(); }
    // Claims the work without running it: true when nobody had begun it, and then nobody will;
    // the caller does the work its own way, and the task ends with no result to ask for.
    bool claim()
    {
        if (m_state->claimed.exchange(true))
            return false;
        m_state->work = nullptr;
        m_state->promise.finish();
        return true;
    }

    [[nodiscard]] bool hasBegun() const { return m_state->claimed; }
    [[nodiscard]] bool isFinished() const { return m_state->future.isFinished(); }
    [[nodiscard]] QFuture<T> future() const { return m_state->future; }

    // Makes sure the work is done: runs it here when nobody had begun it, else waits for
    // whoever did. What the work threw is thrown here.
    void wait() const
    {
        m_state->runUnlessClaimed();
        m_state->future.waitForFinished();
    }
    // The result, once the work is done (see wait()). What the work threw is thrown here. A
    // copy: it may be asked for again.
    [[nodiscard]] T result() const
    {
        m_state->runUnlessClaimed();
        return m_state->future.result();
    }
    // As result(), once, handing the result over so that the task keeps no copy of it.
    [[nodiscard]] T take()
    {
        m_state->runUnlessClaimed();
        return m_state->future.takeResult();
    }

private:
    struct State
    {
        explicit State(std::function<T()> work) : work(std::move(work)) { promise.start(); }

        bool runUnlessClaimed()
        {
            if (claimed.exchange(true))
                return false;
            try {
                promise.addResult(work());
            } catch (...) {
                promise.setException(std::current_exception());
            }
            work = nullptr;
            promise.finish();
            return true;
        }

        std::function<T()> work;
        std::atomic<bool> claimed {false};
        QPromise<T> promise;
        QFuture<T> future = promise.future();
    };

    std::shared_ptr<State> m_state;
};
