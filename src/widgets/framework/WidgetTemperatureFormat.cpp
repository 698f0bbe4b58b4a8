#include "widgets/framework/WidgetTemperatureFormat.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace quayline {

QString formatTemperature(WidgetTemperatureUnit unit, double celsius) {
    bool fahrenheit = unit == WidgetTemperatureUnit::fahrenheit;
    if (unit == WidgetTemperatureUnit::system) fahrenheit = QLocale().measurementSystem() == QLocale::ImperialUSSystem;
    const double value = fahrenheit ? celsius * 9 / 5 + 32 : celsius;
    if (!std::isfinite(value)) return QStringLiteral("--\u00B0");
    // Within ±1e15 a double holds every whole number, and rounding -0.4 gives 0, never "-0".
    const double rounded = std::clamp(std::round(value), -1e15, 1e15);
    return QString::number(qint64(rounded)) + QChar(0x00B0);
}

} // namespace quayline
