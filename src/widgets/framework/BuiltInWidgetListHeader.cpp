/*
 * Makes a label that shows its title as plain text, so markup in it appears literally.
 */
#include "widgets/framework/BuiltInWidgetListHeader.h"

#include "tunewell/SettingsAppearance.h"

namespace quayline {

BuiltInWidgetListHeader::BuiltInWidgetListHeader(const QString& title, QWidget* parent)
    : QLabel(title, parent) {
    setTextFormat(Qt::PlainText);
    setFont(tunewell::settingsFont(font(), 13, QFont::DemiBold));
}

} // namespace quayline
