/*
 * Stores the source at once but queues the notice, so two changes in one turn give two notices
 * that both read the later source.
 */
#include "platform/sim/SimBatteries.h"

#include <QMetaObject>

namespace platform::sim {

void SimBatteries::setPowerSource(std::optional<PowerSourceDescription> source) {
    m_source = std::move(source);
    QMetaObject::invokeMethod(this, &Batteries::powerSourcesChanged, Qt::QueuedConnection);
}

} // namespace platform::sim
