/*
 * Ties a widget's opacity to a spring: the current value is applied at once, then again at each
 * valueChanged.
 */
#include "kit/SpringOpacityEffect.h"

#include "core/SpringValueAnimation.h"

#include <QGraphicsOpacityEffect>
#include <QWidget>

#include <algorithm>

namespace quayline {

QGraphicsOpacityEffect* attachSpringOpacityEffect(QWidget* widget, const SpringValueAnimation& opacity) {
    auto* effect = new QGraphicsOpacityEffect(widget);
    const auto apply = [effect, &opacity](double value) {
        const double clamped = std::clamp(value, 0.0, 1.0);
        effect->setOpacity(clamped);
        // A spring may swing past 1 and back, so the effect stays on at full opacity while it
        // moves.
        effect->setEnabled(clamped < 1 || opacity.isMoving());
    };
    apply(opacity.value());
    widget->setGraphicsEffect(effect);
    // With the effect as context, the connection ends when the effect is deleted.
    QObject::connect(&opacity, &SpringValueAnimation::valueChanged, effect, apply);
    return effect;
}

} // namespace quayline
