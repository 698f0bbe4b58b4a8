#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

namespace platform {

// Runs `expire` once `timeout` has passed, on a thread of its own, unless the deadline is let go first: the
// deadline of a call that blocks a worker, which must fire while the main thread (whose loop a timer would need)
// is itself waiting for that worker. Letting go (destruction) waits for an `expire` under way. Header-only, so that
// the program's modules, which link none of its libraries, use it too.
class Deadline {
public:
    Deadline(std::chrono::milliseconds timeout, std::function<void()> expire)
        : m_expire(std::move(expire))
        , m_timer([this, timeout] {
            std::unique_lock lock(m_mutex);
            if (m_finished.wait_for(lock, timeout, [this] { return m_done; })) return;
            m_expired = true;
            lock.unlock();
            m_expire();
        }) {}
    ~Deadline() {
        {
            std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_finished.notify_all();
        m_timer.join();
    }
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;

    bool expired() const {
        std::lock_guard lock(m_mutex);
        return m_expired;
    }

private:
    std::function<void()> m_expire;
    mutable std::mutex m_mutex;
    std::condition_variable m_finished;
    bool m_done = false;
    bool m_expired = false;
    std::thread m_timer; // last: it starts once the rest is made
};

} // namespace platform
