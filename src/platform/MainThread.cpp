#include "platform/MainThread.h"

#include <QCoreApplication>
#include <QThread>

namespace platform {

bool onMainThread() {
    const QCoreApplication* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

} // namespace platform
