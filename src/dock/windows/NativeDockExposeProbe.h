#pragma once

#include "dock/windows/NativeDockMissionControlHider.h"

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

namespace platform {
class Platform;
class SerialQueue;
} // namespace platform

namespace quayline {

// Reads through the Accessibility interface whether Mission Control or App Exposé shows, and whether the
// system Dock may have slid into view. The blocking reads run on a serial queue of their own; requests
// that arrive while a read runs share one follow-up read, and results come back on the main thread.
// Where the desktop has no system Dock the probe answers "inactive" without reading anything.
class NativeDockExposeProbe : public QObject {
    Q_OBJECT
public:
    enum class Reading { active, inactive, unknown };
    using Completion = std::function<void(Reading)>;

    // `readWindowManager`: also read the window manager process, which shows Mission Control itself on
    // the newer systems.
    NativeDockExposeProbe(platform::Platform& platform, bool readWindowManager);
    ~NativeDockExposeProbe() override;

    // Main thread. `dockSettled` lets the read record where the Dock's tiles rest; the completion runs on
    // the main thread, with mayBeRevealed already holding the flag of its reading.
    void read(bool dockSettled, Completion completion);
    bool mayBeRevealed() const { return m_mayBeRevealed; }

    // The probe as the hold client asks it.
    NativeDockMissionControlHider::ExposeProbe holdClientProbe();

    class Reader;

private:
    void startNextRead();
    void deliver(Reading reading, bool mayBeRevealed);

    std::shared_ptr<Reader> m_reader;
    std::unique_ptr<platform::SerialQueue> m_queue;
    std::vector<Completion> m_inFlight;
    std::vector<Completion> m_queued;
    bool m_queuedDockSettled = true;
    bool m_mayBeRevealed = true;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace quayline
