/*
 * Makes the thread pool for contact lookups once, on the first call.
 */
#include "platform/Contacts.h"

#include "platform/BlockingCallPool.h"

namespace platform {

QThreadPool& Contacts::fetchPool() {
    static QThreadPool& pool = BlockingCallPool::create(2);
    return pool;
}

} // namespace platform
