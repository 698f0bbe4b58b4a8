#pragma once

#include <QList>

class QThreadPool;

namespace platform {

// Threads for calls that wait on another program (a server's fetch, an application's exported menus, a script):
// never Qt's global pool, whose threads Qt's own painting waits for, so a program that is slow to answer cannot
// hold up a frame. Each kind of call has a pool of its own, so one kind cannot starve another.
class BlockingCallPool {
public:
    // A new pool of at most `maxThreads`, never destroyed: a call may still be waiting at exit. Hold it in a
    // function-local static.
    static QThreadPool& create(int maxThreads);
    // Every pool made so far, for tests that wait until the calls under way have ended.
    static QList<QThreadPool*> all();
};

} // namespace platform
