#pragma once

#include "platform/Scheduler.h"

#include <QObject>
#include <QPointF>

#include <functional>
#include <optional>

namespace platform {
class Platform;
}

namespace quayline {

// The nudge that shows a revealed deck can be paged: every few seconds the cards behind the front card lift a
// little away from the dock edge and settle back, the nearer one first. One per stack tile, shared with its deck;
// main thread. The loop runs on the platform's scheduler and clock, so a virtual clock drives it in tests.
class WidgetStackDeckHint : public QObject {
    Q_OBJECT
public:
    static constexpr double startDelay = 0.8;
    static constexpr double liftDuration = 1.75;
    static constexpr double liftInterval = 4.5;
    static constexpr double window = 32;

    // `speed` reads the animation speed afresh at every use; unset: the stored setting.
    explicit WidgetStackDeckHint(platform::Platform& platform, std::function<double()> speed = {},
                                 QObject* parent = nullptr);
    ~WidgetStackDeckHint() override;

    // Lifts played so far; the one running moves it linearly to the next whole number.
    double cycle() const { return m_cycle; }
    // Where the running lift has brought the cycle now.
    double displayedCycle() const;
    // How long the lift that `advance` starts takes (0 without animation).
    double lastLiftDuration() const { return m_liftDuration; }

    bool pagesOnScroll() const { return m_pagesOnScroll; }
    // Scrolling goes to the widget itself when false: the loop ends and stays off.
    void setPagesOnScroll(bool pages);
    bool isDismissed() const { return m_isDismissed; }
    void setDismissed(bool dismissed) { m_isDismissed = dismissed; }

    // Whether a loop was started since it was last cleared (it may have ended since), and whether it still runs.
    bool hasLoop() const { return m_hasLoop; }
    bool isLoopRunning() const { return m_token.has_value(); }
    // Ends the loop and forgets it, so that the next start runs a new one.
    void cancelLoop();
    // What the tile does when the user acts on it (opens a panel, presses long): the hint stays away for this
    // hover.
    void dismiss();

    void start();
    void advance(double duration = 0);

    // The extra shift of a card at `depth` that is revealed by `reach` points, away from the dock edge.
    QPointF liftOffset(int depth, double reach, QPointF farDirection) const;
    static double liftCurve(double progress, double depth);

Q_SIGNALS:
    void cycleChanged(double cycle);

private:
    double speed() const;
    double now() const;
    void wait(double seconds, std::function<void()> then);
    void lift();
    void finish();

    platform::Platform& m_platform;
    std::function<double()> m_speed;
    double m_cycle = 0;
    double m_cycleFrom = 0;
    double m_liftStart = 0;
    double m_liftDuration = 0;
    bool m_pagesOnScroll = true;
    bool m_isDismissed = false;
    bool m_hasLoop = false;
    std::optional<platform::Scheduler::Token> m_token;
    double m_loopStart = 0;
};

} // namespace quayline
