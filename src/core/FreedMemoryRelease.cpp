#include "core/FreedMemoryRelease.h"

#include <QCoreApplication>
#include <QTimer>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace quayline {

namespace {
unsigned freedMemoryAsks = 0;
} // namespace

void FreedMemoryRelease::soon() {
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) return;
    const unsigned ask = ++freedMemoryAsks;
    QTimer::singleShot(delay, application, [ask] {
        if (ask == freedMemoryAsks) now();
    });
}

bool FreedMemoryRelease::now() {
#if defined(__GLIBC__)
    return malloc_trim(0) != 0;
#else
    return false;
#endif
}

} // namespace quayline
