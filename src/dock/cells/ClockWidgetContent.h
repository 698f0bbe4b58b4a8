#pragma once

#include "model/ClockSettings.h"
#include "widgets/framework/BuiltInWidgetFace.h"

#include <QDateTime>
#include <QSizeF>
#include <QString>
#include <QTimeZone>

#include <optional>

namespace platform {
class Clock;
class Scheduler;
} // namespace platform

namespace quayline {

class WidgetTimeline;

// The face of the built-in clock widget: the time, with the date or the AM/PM marker as its settings ask, in the
// slot's zone or the system's. It draws again once a minute (each second with seconds shown) while it can be
// seen; the analog face of a long slot is not drawn, so a long slot shows the larger digits instead.
class ClockWidgetContent : public BuiltInWidgetFace {
    Q_OBJECT
public:
    // What one tick shows.
    struct Components {
        int hour = 0;
        int minute = 0;
        int second = 0;
        QString time;
        QString period; // empty in 24-hour mode
        QString shortDate;
        QString wideDate;
        bool operator==(const Components&) const = default;
    };

    ClockWidgetContent(const platform::Clock& clock, platform::Scheduler& scheduler, QSizeF size, bool isVertical,
                       ClockSettings settings, QObject* parent = nullptr);

    // The zone an identifier names; none (the system's) for an empty one or one that names no zone.
    static std::optional<QTimeZone> zone(const QString& identifier);
    static Components components(const QDateTime& date, const std::optional<QTimeZone>& zone, bool use24Hour,
                                 ClockDateFormat dateFormat, bool showSeconds);
    // Seconds between redraws: 1 with seconds shown, else 60.
    static double tickInterval(const ClockSettings& settings);
    // Whether the slot is longer along the dock than 1.5 times (long) or 2.5 times on a horizontal dock (very long)
    // its thickness.
    static bool isLong(QSizeF size, bool isVertical);
    static bool isVeryLong(QSizeF size, bool isVertical);

    Components shown() const;
    void paint(QPainter& painter, const QSizeF& size) override;

private:
    QSizeF m_size;
    bool m_isVertical = false;
    ClockSettings m_settings;
    WidgetTimeline* m_timeline = nullptr;
};

} // namespace quayline
