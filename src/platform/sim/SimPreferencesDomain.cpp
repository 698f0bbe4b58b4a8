/*
 * Relays the in-memory domain's change signals as its own and simulates saving by copying a
 * snapshot, or failing on request.
 */
#include "platform/sim/SimPreferencesDomain.h"

#include <cstdio>

namespace platform::sim {

SimPreferencesDomain::SimPreferencesDomain(QString name)
    : m_memory(std::move(name)) {
    // Direct, so listeners run before the emitting call goes on; a queued relay would announce the
    // coming change too late.
    connect(&m_memory, &PreferencesDomain::valueAboutToChange, this, &PreferencesDomain::valueAboutToChange,
            Qt::DirectConnection);
    connect(&m_memory, &PreferencesDomain::valueChanged, this, &PreferencesDomain::valueChanged, Qt::DirectConnection);
}

bool SimPreferencesDomain::flush() {
    if (m_savesFail) {
        ++m_failedSaves;
        std::fprintf(stderr, "Could not save the preferences domain %s: saves fail (simulated)\n", qPrintable(name()));
        return false;
    }
    m_saved = m_memory.persistentSnapshot();
    return true;
}

} // namespace platform::sim
