#pragma once

#include "widgets/framework/BuiltInWidgetFace.h"
#include "widgets/media/MediaButtonStyle.h"

#include <functional>

namespace quayline {

// A transport button (play, pause, …): a semibold symbol, larger when primary, in the accent when highlighted,
// that bounces whenever its trigger changes.
class MediaControlButton : public BuiltInWidgetFace {
    Q_OBJECT
public:
    struct Inputs {
        QString systemName;
        bool isPrimary = false;
        bool isHighlighted = false;
        bool trigger = false;
        bool showBackground = false;
        std::function<void()> action;
    };

    explicit MediaControlButton(Inputs inputs);

    // 32 × 28 when primary, else 24 × 28.
    QSizeF frameSize() const;
    // The symbol's side: the title font's size when primary, else title 2's.
    double symbolSize() const { return m_inputs.isPrimary ? 22 : 17; }

    const QString& systemName() const { return m_inputs.systemName; }
    void setSystemName(const QString& name);
    void setHighlighted(bool highlighted);
    // A change plays the bounce.
    void setTrigger(bool trigger);

    const MediaButtonStyle& style() const { return m_style; }
    double bounceScale() const { return m_bounce.value(); }

    void paint(QPainter& painter, const QSizeF& size) override;
    bool handleEvent(const BuiltInWidgetFaceEvent& event) override;

private:
    Inputs m_inputs;
    MediaButtonStyle m_style;
    SpringValueAnimation m_bounce{1.0};
    QSizeF m_lastSize;
};

} // namespace quayline
