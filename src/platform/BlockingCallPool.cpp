#include "platform/BlockingCallPool.h"

#include <QThreadPool>

#include <mutex>

namespace platform {

namespace {

std::mutex poolsLock;

QList<QThreadPool*>& pools() {
    static QList<QThreadPool*> made;
    return made;
}

} // namespace

QThreadPool& BlockingCallPool::create(int maxThreads) {
    auto* pool = new QThreadPool; // never destroyed: a call may still be waiting at exit
    pool->setMaxThreadCount(maxThreads);
    pool->setExpiryTimeout(30000);
    std::lock_guard lock(poolsLock);
    pools().append(pool);
    return *pool;
}

QList<QThreadPool*> BlockingCallPool::all() {
    std::lock_guard lock(poolsLock);
    return pools();
}

} // namespace platform
