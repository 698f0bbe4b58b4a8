#include "kit/PanelDestructiveColor.h"

QColor panelDestructiveColor(platform::ColorScheme scheme) {
    return scheme == platform::ColorScheme::dark ? QColor::fromRgbF(1.0f, 0.42f, 0.38f)
                                                 : QColor::fromRgbF(0.72f, 0.06f, 0.09f);
}
