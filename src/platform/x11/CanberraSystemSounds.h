#pragma once

#include "platform/SystemSounds.h"

#include <memory>

namespace platform {
class Scheduler;
class SerialQueue;
} // namespace platform

namespace platform::x11 {

// Event sounds of the freedesktop sound theme through libcanberra in the sound server module, on a queue of their
// own (opening the sound server may wait); a sound that can't be played sounds the X bell instead.
class CanberraSystemSounds : public SystemSounds {
    Q_OBJECT
public:
    explicit CanberraSystemSounds(Scheduler& scheduler);
    ~CanberraSystemSounds() override;

    void playOrBeep(const QString& name) override;

    // The theme's event id for a name ("Glass": "complete"); the name itself otherwise.
    static QString eventId(const QString& name);

private:
    struct Context;
    std::shared_ptr<Context> m_context;
    std::unique_ptr<SerialQueue> m_queue;
};

} // namespace platform::x11
