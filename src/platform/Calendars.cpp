/*
 * Gives calendar fetches one shared two-thread pool; a third fetch queues.
 */
#include "platform/Calendars.h"

#include "platform/BlockingCallPool.h"

namespace platform {

QThreadPool& Calendars::fetchPool() {
    static QThreadPool& pool = BlockingCallPool::create(2);
    return pool;
}

} // namespace platform
