#pragma once

class QGraphicsOpacityEffect;
class QWidget;

namespace quayline {

class SpringValueAnimation;

// Fades `widget` by `opacity`'s value (clamped to 0...1). The effect is off while the widget stands fully
// opaque, so a still widget is drawn without an offscreen pass. The widget owns the effect; `opacity` must
// outlive neither.
QGraphicsOpacityEffect* attachSpringOpacityEffect(QWidget* widget, const SpringValueAnimation& opacity);

} // namespace quayline
