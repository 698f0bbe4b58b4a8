/*
 * Attaches an opacity animation that starts at 0 and springs to 1.
 */
#include "panels/control/RunningPanelFade.h"

#include "core/SpringValueAnimation.h"
#include "kit/SpringOpacityEffect.h"

#include <QWidget>

namespace quayline {
namespace {

constexpr double response = 0.25;
constexpr double dampingFraction = 0.85;

} // namespace

void fadeInOnPanelSpring(QWidget* widget) {
    const std::optional<double> scaled = SpringValueAnimation::scaledResponse(response, 2);
    // Without a scaled response the widget must stay visible, so this returns before an effect at
    // opacity 0 is attached.
    if (!scaled) return;
    auto* opacity = new SpringValueAnimation(0, widget);
    attachSpringOpacityEffect(widget, *opacity);
    opacity->animateTo(1, scaled, dampingFraction);
}

} // namespace quayline
