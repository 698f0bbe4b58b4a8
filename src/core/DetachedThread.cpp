#include "core/DetachedThread.h"

#include <QCoreApplication>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace quayline {

namespace {

// A thread still running at teardown is most often sorting or reading a folder: that ends within milliseconds. One
// held by a mount that stopped answering is left, and the quit waits no longer than this for it.
constexpr int teardownWaitMs = 1000;

struct Running {
    std::mutex lock;
    std::condition_variable ended;
    int count = 0;
    bool waitsAtTeardown = false;
};

// Never destroyed: a thread may end after the process's own statics are gone.
Running& running() {
    static auto* state = new Running;
    return *state;
}

// Qt forgets its post routines once they ran: an application made after this one registers the wait again.
void waitAtTeardown() {
    {
        Running& state = running();
        std::lock_guard guard(state.lock);
        state.waitsAtTeardown = false;
    }
    waitForDetachedThreads(teardownWaitMs);
}

} // namespace

void startDetachedThread(std::function<void()> work) {
    Running& state = running();
    bool registerTeardown = false;
    {
        std::lock_guard guard(state.lock);
        ++state.count;
        const QCoreApplication* app = QCoreApplication::instance();
        if (!state.waitsAtTeardown && app && QThread::currentThread() == app->thread())
            registerTeardown = state.waitsAtTeardown = true;
    }
    // Post routines run as the application is destroyed, before the process's statics are.
    if (registerTeardown) qAddPostRoutine(waitAtTeardown);
    std::thread([work = std::move(work)] {
        work();
        Running& state = running();
        std::lock_guard guard(state.lock);
        --state.count;
        state.ended.notify_all();
    }).detach();
}

bool waitForDetachedThreads(int timeoutMs) {
    Running& state = running();
    std::unique_lock guard(state.lock);
    return state.ended.wait_for(guard, std::chrono::milliseconds(timeoutMs), [&] { return state.count == 0; });
}

} // namespace quayline
