#pragma once

#include <QThreadPool>

#include <atomic>
#include <functional>
#include <future>
#include <memory>

// Work started on the global pool whose result the application thread takes later. If no pool
// thread has begun it by then, the taker runs it itself: a busy pool never makes it wait.
template<typename T>
class BackgroundTask
{
public:
    explicit BackgroundTask(std::function<T()> work) : m_state(std::make_shared<State>())
    {
        m_state->work = std::move(work);
        QThreadPool::globalInstance()->start([state = m_state] { state->runUnlessClaimed(); });
    }

    // Once.
    [[nodiscard]] T take()
    {
        if (!m_state->runUnlessClaimed())
            m_state->result.wait();
        return m_state->result.get();
    }

private:
    struct State
    {
        std::function<T()> work;
        std::atomic<bool> claimed {false};
        std::promise<T> promise;
        std::future<T> result = promise.get_future();

        // Whoever claims the work first runs it.
        bool runUnlessClaimed()
        {
            if (claimed.exchange(true))
                return false;
            promise.set_value(work());
            work = nullptr;
            return true;
        }
    };

    std::shared_ptr<State> m_state;
};
