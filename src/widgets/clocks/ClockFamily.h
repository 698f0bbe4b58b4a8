#pragma once

#include "widgets/clocks/ClockStyleSettings.h"
#include "widgets/framework/BuiltInWidgetContext.h"
#include "widgets/framework/BuiltInWidgetTap.h"

#include <QColor>
#include <QDateTime>
#include <QString>

namespace quayline {

// What the flip, overlap, pixel and ring clocks share beyond their faces.
struct ClockFamily {
    // The desktop's clock application, which a click on those faces opens.
    static constexpr QLatin1StringView clockAppIdentifier{"com.apple.clock"};

    // The date, abbreviated, and the time (with seconds when the instance shows them) in the instance's zone, in
    // the locale's own 12- or 24-hour form.
    static QString tooltipText(const ClockStyleSettings& settings, const QDateTime& date);
    static BuiltInWidgetTap tap();
    // `tooltipText` of now, by the context's clock when it has one.
    static QString tooltip(const BuiltInWidgetContext& context);
    // The user's customAccentColor when set, else the desktop's accent; read anew at every call.
    static QColor accentColor();
    // The context's clock's time, else the system's.
    static QDateTime now(const BuiltInWidgetContext& context);
};

} // namespace quayline
