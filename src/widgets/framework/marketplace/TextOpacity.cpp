/*
 * Replaces only the WindowText colour in a copy of the widget's palette, then sets that copy on
 * the widget.
 */
#include "widgets/framework/marketplace/TextOpacity.h"

#include "tunewell/SettingsAppearance.h"

#include <QWidget>

namespace quayline {

void setTextOpacity(QWidget* widget, qreal opacity) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, tunewell::primaryColor(palette, opacity));
    widget->setPalette(palette);
}

} // namespace quayline
