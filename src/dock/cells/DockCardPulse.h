#pragma once

#include "dock/DockWorkItem.h"
#include "dock/magnification/DockFrameTicker.h"

#include <functional>

namespace platform {
class Platform;
}

namespace quayline {

// The launch pulse of a dock card (its view state): while the card is launching its whole stack fades to
// 25 % and back, 1.2 s a cycle at speed 1, for at most 32 s. Each fade is the cycle's half adjusted once to
// the animation speed, so it lasts exactly as long as the wait between fades. With animations off it holds
// full opacity and looks at the setting again every 0.25 s. Main thread; nothing runs while it rests.
class DockCardPulse {
public:
    static constexpr double lowOpacity = 0.25;
    static constexpr double fadeDuration = 0.6; // seconds at speed 1
    static constexpr double timeLimit = 32;     // seconds
    static constexpr double pollInterval = 0.25;
    static constexpr double stopDuration = 0.2;

    // `onChange` is called on every frame of a fade, so the card's owner repaints it.
    DockCardPulse(platform::Platform& platform, std::function<void()> onChange);

    // The card's reaction to its state: shown or changed into launching starts the pulse; a change to any
    // other state stops it.
    void setLaunching(bool launching);
    void start();
    void stop();

    double opacity() const;
    // A pulse task is held: it runs, or it ended by its time limit and waits for a change of state.
    bool hasTask() const { return m_hasTask; }
    bool isFading() const { return m_ticker.isRunning(); }
    // The frames of the card's display.
    void setFrameClock(platform::FrameClock& clock) { m_ticker.setClock(clock); }

private:
    enum class Curve { easeInOut, easeOut };
    double now() const;
    void cycle();
    void fadeBack();
    void animateTo(double target, double duration, Curve curve);
    void jumpTo(double value);

    platform::Platform& m_platform;
    std::function<void()> m_onChange;
    DockWorkItem m_sleep;
    DockFrameTicker m_ticker;
    bool m_launching = false;
    bool m_hasTask = false;
    double m_startedAt = 0;
    double m_cycleSpeed = 1;
    // The opacity's animation.
    double m_from = 1;
    double m_to = 1;
    double m_animationStart = 0;
    double m_animationDuration = 0;
    Curve m_curve = Curve::easeInOut;
};

} // namespace quayline
