#pragma once

#include <QRectF>

#include <chrono>
#include <functional>
#include <optional>

namespace platform {
class Platform;
}

namespace quayline {

// A rectangle (a size is one at the origin) heading for a new value along panelResizeCurve, ticked on the
// platform's scheduler only while it runs; each tick hands the shown value to `apply`. Main thread.
class PanelResizeAnimator {
public:
    // The duration of a panel resize before the speed rule applies.
    static constexpr double baseDuration = 0.35;

    PanelResizeAnimator(platform::Platform& platform, std::function<void(const QRectF&)> apply);
    ~PanelResizeAnimator();
    PanelResizeAnimator(const PanelResizeAnimator&) = delete;
    PanelResizeAnimator& operator=(const PanelResizeAnimator&) = delete;

    // From `from` to `to` over `seconds`, a tick every `frame`. A running move heads for the new value from
    // `from` (the caller passes current() to carry on from where it shows).
    void start(const QRectF& from, const QRectF& to, double seconds, std::chrono::nanoseconds frame);
    // Ends the move where it is; apply is not called.
    void stop();
    bool isRunning() const { return m_tick.has_value(); }
    // The value shown now: on the curve while running, the target once ended.
    QRectF current() const;
    const QRectF& target() const { return m_to; }

private:
    double now() const;
    void tick();

    platform::Platform& m_platform;
    std::function<void(const QRectF&)> m_apply;
    QRectF m_from;
    QRectF m_to;
    double m_start = 0;
    double m_duration = 0;
    std::chrono::nanoseconds m_frame{0};
    std::optional<quint64> m_tick;
};

} // namespace quayline
