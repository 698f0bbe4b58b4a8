#pragma once

#include <QtGlobal>

class QWidget;

namespace quayline {

// Draws the widget's text in the palette's text colour at `opacity`, so secondary text follows the appearance.
void setTextOpacity(QWidget* widget, qreal opacity);

} // namespace quayline
