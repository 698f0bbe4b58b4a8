#pragma once

#include "platform/KeyTap.h"

#include <QList>

#include <functional>
#include <memory>

namespace platform {
class Scheduler;
class SerialQueue;
} // namespace platform

namespace quayline {

// Owns one session event tap and lets a handler swallow the events it consumes. Switching the tap on and
// off after the start, and its final invalidation, run in order on the serial queue
// "com.vovudidazov.event-tap-enable" that all holders share. A tap the system switches off is switched on
// again unless the owner switched it off. Main thread only; the handler is called on the main thread.
class KeyMonitorHolder {
public:
    // True: the event is consumed and leaves the session.
    using Handler = std::function<bool(const platform::KeyTapEvent& event)>;

    KeyMonitorHolder(platform::KeyTap& keyTap, platform::Scheduler& scheduler);
    ~KeyMonitorHolder(); // stops the tap
    KeyMonitorHolder(const KeyMonitorHolder&) = delete;
    KeyMonitorHolder& operator=(const KeyMonitorHolder&) = delete;

    // Replaces any running tap; false (and stopped) when no tap could be made.
    bool start(const QList<platform::KeyTapEventType>& types, Handler handler);
    // `applied`, when given, runs on the tap's queue once the tap has the state (any thread may log from it).
    void setEnabled(bool enabled, std::function<void()> applied = {});
    void stop();

    bool isStarted() const { return m_eventTap != nullptr; }
    bool isEnabled() const { return m_isEnabled; }

    // One bit per type below 64; the tap-disabled notifications add nothing.
    static quint64 eventMask(const QList<platform::KeyTapEventType>& types);

private:
    struct Attachment {
        KeyMonitorHolder* holder = nullptr;
    };

    platform::KeyTapDisposition handle(platform::KeyTapEventType type,
                                       const std::optional<platform::KeyTapEvent>& event);

    platform::KeyTap& m_keyTap;
    std::shared_ptr<platform::SerialQueue> m_queue;
    std::shared_ptr<platform::EventTap> m_eventTap;
    bool m_runLoopSource = false;
    Handler m_handler;
    bool m_isEnabled = false;
    // What the tap's callback reaches; emptied on stop, so a late callback lets its event pass.
    std::shared_ptr<Attachment> m_attachment;
};

} // namespace quayline
