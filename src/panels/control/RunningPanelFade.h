#pragma once

class QWidget;

namespace quayline {

// Fades a row, card or pane of the running apps column in as it appears, on the panel spring (response 0.25,
// damping 0.85) passed twice through `globalAnimationSpeed`, as the column's state changes are; at once when the
// speed skips animations.
void fadeInOnPanelSpring(QWidget* widget);

} // namespace quayline
