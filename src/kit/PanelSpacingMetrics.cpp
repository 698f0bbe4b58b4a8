/*
 * Collects panel and menu spacing from the settings and derives the menu width and the row corner
 * radius. The struct is a snapshot: spacing and width stay as they were when current() ran, while
 * rowCornerRadius() reads the panel's corner radius afresh and combines it with the stored
 * spacing.
 */
#include "kit/PanelSpacingMetrics.h"

#include "kit/DrawerContainer.h"
#include "settings/store/BackgroundKeys.h"
#include "settings/store/DockControlKeys.h"
#include "settings/store/DockStyleKeys.h"
#include "settings/store/OptionEnumeration.h"
#include "settings/store/SettingsStore.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>

namespace quayline {

PanelSpacingMetrics PanelSpacingMetrics::current() {
    PanelSpacingMetrics metrics;
    metrics.spacing = SettingsStore::read(SettingsKeys::panelSpacing());
    metrics.isNativeMenu = SettingsStore::read(SettingsKeys::rightClickMenuStyle()) == RightClickMenuStyle::native;
    metrics.reservesIconColumn = false;
    metrics.menuMaxWidth =
        measureMenuMaxWidth(metrics.isNativeMenu, SettingsStore::read(SettingsKeys::panelTextScale()), metrics.spacing);
    return metrics;
}

double PanelSpacingMetrics::measureMenuMaxWidth(bool isNativeMenu, double textScale, double spacing) {
    QFont font = QGuiApplication::font();
    // A scale of 1.2 gives 15.6, rounded to 16. The floor of 1 is there because Qt rejects pixel
    // sizes of zero or less.
    font.setPixelSize(std::max(1, int(std::lround(13.0 * textScale))));
    font.setWeight(QFont::Medium);
    const QFontMetricsF metrics(font);
    // Which title is wider depends on the language, so both translations are measured.
    const double textWidth = std::max(metrics.horizontalAdvance(translatedText("Move Windows to Desktop")),
                                      metrics.horizontalAdvance(translatedText("Bring All Windows Here")));
    const double iconAllowance = isNativeMenu ? std::min(18.0 * textScale, 22.0) : 22.0;
    const double innerMargin = isNativeMenu ? 1.5 * spacing : 2.0 * spacing;
    // With spacing 8, scale 1 and text 150 wide, a native menu needs 18 + 8 + 150 + 38 + 2 × (8 +
    // 2 + 12) = 258; otherwise it is 22 + 8 + 150 + 38 + 2 × (8 + 2 + 16) = 270.
    const double width = iconAllowance + 8.0 + textWidth + 38.0 + 2.0 * (spacing + 2.0 + innerMargin);
    return std::ceil(width);
}

double PanelSpacingMetrics::rowCornerRadius() const {
    const double cornerRadius = SettingsStore::read(SettingsKeys::panelCornerRadius());
    if (isNativeMenu) {
        const double radius = DrawerContainer::innerCornerRadius(cornerRadius) - spacing / 2.0;
        return std::max(radius, 4.0);
    }
    // The same formula as PanelSectionDisclosureHeader::hoverCornerRadius(), so rows and header
    // washes are rounded alike.
    return std::max(cornerRadius - 10.0, 6.0);
}

} // namespace quayline
