#pragma once

#include "platform/Scheduler.h"
#include "widgets/framework/BuiltInWidgetFace.h"
#include "widgets/media/MediaButtonStyle.h"

#include <QUuid>

#include <functional>
#include <optional>

namespace quayline {

// The previous and next button: two overlapping triangles that slide on by one glyph on every click while the
// button dips to 0.85 and back. The action runs at once; the animation does not hold it up.
class AnimatedSkipButton : public BuiltInWidgetFace {
    Q_OBJECT
public:
    enum class SkipDirection { forward, backward };

    struct Inputs {
        SkipDirection direction = SkipDirection::forward;
        bool trigger = false; // taken from callers; the drawing does not read it
        bool showBackground = false;
        std::function<void()> action;
    };

    // The waits of the animation run on the scheduler.
    AnimatedSkipButton(Inputs inputs, platform::Scheduler& scheduler);
    ~AnimatedSkipButton() override;

    static constexpr QSizeF frameSize() { return {20, 28}; }

    // Both glyphs take a new identity whenever the phase or the animation id changes.
    QString glyphIdentity(int glyph) const;
    int phase() const { return m_phase; }
    // The label's scale target, and how far the glyphs have moved on towards the current phase (1: arrived).
    double scaleTarget() const { return m_scale.target(); }
    double transition() const { return m_transition.value(); }
    bool isAnimating() const { return !m_waits.empty(); }

    void tap();
    void setTrigger(bool trigger) { m_inputs.trigger = trigger; }

    void paint(QPainter& painter, const QSizeF& size) override;
    bool handleEvent(const BuiltInWidgetFaceEvent& event) override;

private:
    void cancelAnimation();
    void after(std::chrono::milliseconds delay, std::function<void()> step);
    QRectF bounds() const;

    Inputs m_inputs;
    platform::Scheduler& m_scheduler;
    MediaButtonStyle m_style;
    QUuid m_animationID = QUuid::createUuid();
    int m_phase = 0;
    SpringValueAnimation m_scale{1.0};
    SpringValueAnimation m_transition{1.0};
    std::vector<platform::Scheduler::Token> m_waits;
    QSizeF m_lastSize;
};

} // namespace quayline
