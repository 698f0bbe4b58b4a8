/*
 * Plays event sounds by id through one libcanberra context made on first use; a failed creation is
 * remembered, so later calls return false without another try.
 */
#include "platform/x11/pulse/CanberraEventSounds.h"

#include <canberra.h>

namespace platform::x11 {

CanberraEventSounds::~CanberraEventSounds() {
    if (m_context) ca_context_destroy(m_context);
}

bool CanberraEventSounds::play(const QByteArray& eventId) {
    if (!m_context && !m_failed) {
        m_failed = ca_context_create(&m_context) != CA_SUCCESS;
        if (!m_failed)
            ca_context_change_props(m_context, CA_PROP_APPLICATION_NAME, "Quayline Pro", CA_PROP_APPLICATION_ID,
                                    "com.vovudidazov.quayline", nullptr);
    }
    if (m_failed) return false;
    // Success means the request was accepted; the sound plays on afterwards.
    return ca_context_play(m_context, 0, CA_PROP_EVENT_ID, eventId.constData(), nullptr) == CA_SUCCESS;
}

} // namespace platform::x11
