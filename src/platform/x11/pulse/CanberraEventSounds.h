#pragma once

#include "platform/x11/pulse/PulseModuleInterface.h"

struct ca_context;

namespace platform::x11 {

// Event sounds through libcanberra, its context made on the first sound and kept, since destroying it stops what it
// plays.
class CanberraEventSounds : public ModuleEventSounds {
public:
    CanberraEventSounds() = default;
    ~CanberraEventSounds() override;
    CanberraEventSounds(const CanberraEventSounds&) = delete;
    CanberraEventSounds& operator=(const CanberraEventSounds&) = delete;

    bool play(const QByteArray& eventId) override;

private:
    ca_context* m_context = nullptr;
    bool m_failed = false;
};

} // namespace platform::x11
