#include "platform/Calendars.h"

#include <QThreadPool>

namespace platform {

QThreadPool& Calendars::fetchPool() {
    static QThreadPool* const pool = [] {
        auto* made = new QThreadPool; // never destroyed: a fetch may still run at exit
        made->setMaxThreadCount(2);
        made->setExpiryTimeout(30000);
        return made;
    }();
    return *pool;
}

} // namespace platform
