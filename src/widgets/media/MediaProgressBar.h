#pragma once

#include "core/SpringValueAnimation.h"
#include "platform/Scheduler.h"
#include "widgets/framework/BuiltInWidgetFace.h"

#include <optional>

namespace quayline {

class MediaServiceProtocol;

// The seekable progress bar of the current media item, over a row of the elapsed and the end time. It redraws
// every 0.25 s while the item plays; a click or a drag seeks.
class MediaProgressBar : public BuiltInWidgetFace {
    Q_OBJECT
public:
    struct Inputs {
        bool showRemainingTime = false;
        double barHeight = 6;
        double barHeightExpanded = 10;
    };

    static constexpr double barAreaHeight = 10;
    static constexpr double refreshInterval = 0.25; // seconds
    // A drag shows its position only once it has moved further than this.
    static constexpr double dragThreshold = 2;

    // The service and the scheduler outlive the bar.
    MediaProgressBar(MediaServiceProtocol& service, platform::Scheduler& scheduler, Inputs inputs);
    MediaProgressBar(MediaServiceProtocol& service, platform::Scheduler& scheduler);
    ~MediaProgressBar() override;

    // What a drawing shows now.
    double position() const;
    double progress() const;
    QString elapsedText() const;
    QString endText() const;
    bool isDragging() const { return m_isDragging; }
    bool isHovering() const { return m_isHovering; }
    bool isRefreshing() const { return m_refresh.has_value(); }

    void paint(QPainter& painter, const QSizeF& size) override;
    bool handleEvent(const BuiltInWidgetFaceEvent& event) override;

private:
    void followPlayback();
    double positionAt(double x) const;
    void setHovering(bool hovering);

    MediaServiceProtocol& m_service;
    platform::Scheduler& m_scheduler;
    Inputs m_inputs;
    bool m_isHovering = false;
    bool m_isDragging = false;
    bool m_tracking = false; // a press on the bar area is being followed
    double m_dragStartX = 0;
    double m_tempPosition = 0;
    QSizeF m_barSize;
    std::optional<platform::Scheduler::Token> m_refresh;
    SpringValueAnimation m_emphasis{0.0}; // 0: resting, 1: hovered or dragging
};

} // namespace quayline
