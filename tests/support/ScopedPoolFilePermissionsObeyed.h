#pragma once

#include "support/ScopedFilePermissionsObeyed.h"

#include <QThreadPool>

#include <latch>
#include <optional>

namespace quayline::test {

// ScopedFilePermissionsObeyed on every thread of the global pool, for work the code under test hands to it: each
// thread takes one task, and every task waits for the others, so that no thread runs two.
class ScopedPoolFilePermissionsObeyed {
public:
    ScopedPoolFilePermissionsObeyed() { onEveryPoolThread(true); }
    ~ScopedPoolFilePermissionsObeyed() { onEveryPoolThread(false); }
    ScopedPoolFilePermissionsObeyed(const ScopedPoolFilePermissionsObeyed&) = delete;
    ScopedPoolFilePermissionsObeyed& operator=(const ScopedPoolFilePermissionsObeyed&) = delete;

private:
    static void onEveryPoolThread(bool obeyed) {
        QThreadPool& pool = *QThreadPool::globalInstance();
        pool.waitForDone();
        const int threads = pool.maxThreadCount();
        std::latch all(threads);
        for (int task = 0; task < threads; ++task)
            pool.start([&all, obeyed] {
                thread_local std::optional<ScopedFilePermissionsObeyed> held;
                if (obeyed)
                    held.emplace();
                else
                    held.reset();
                all.arrive_and_wait();
            });
        pool.waitForDone();
    }
};

} // namespace quayline::test
