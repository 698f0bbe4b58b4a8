#pragma once

#include "model/ClockSettings.h"
#include "widgets/framework/BuiltInWidgetFace.h"

#include <QDateTime>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTimeZone>

#include <optional>

namespace platform {
class Clock;
class Scheduler;
} // namespace platform

namespace quayline {

class LoopedSceneView;
class WidgetTimeline;

// The face of the built-in clock widget: the time, with the date or the AM/PM marker as its settings ask, in the
// slot's zone or the system's; a long slot shows the analog face beside (or above) the digits, its second hand a
// loop of sixty frames drawn once a minute. It draws again once a minute, or each second with seconds or the
// analog face shown, while it can be seen.
class ClockWidgetContent : public BuiltInWidgetFace {
    Q_OBJECT
public:
    // What one tick shows.
    struct Components {
        int hour = 0;
        int minute = 0;
        int second = 0;
        QString time;
        QString period; // empty in 24-hour mode or when the locale has no marker
        QString shortDate;
        QString wideDate;
        bool operator==(const Components&) const = default;
    };
    // Where the pieces go in the slot.
    struct Layout {
        std::optional<QRectF> face; // the analog face's square
        QRectF text;                // the text stack's box
        bool largeTime = false;
        bool wideDate = false;
        bool operator==(const Layout&) const = default;
    };

    ClockWidgetContent(const platform::Clock& clock, platform::Scheduler& scheduler, QSizeF size, bool isVertical,
                       ClockSettings settings, QObject* parent = nullptr);
    ~ClockWidgetContent() override;

    // The zone an identifier names; none (the system's) for an empty one or one that names no zone.
    static std::optional<QTimeZone> zone(const QString& identifier);
    static Components components(const QDateTime& date, const std::optional<QTimeZone>& zone, bool use24Hour,
                                 ClockDateFormat dateFormat, bool showSeconds);
    // Seconds between redraws: 1 with seconds shown or with the analog face in a long slot, else 60.
    static double tickInterval(const ClockSettings& settings, QSizeF size, bool isVertical);
    // Whether the slot is longer along the dock than 1.5 times (long) or 2.5 times on a horizontal dock (very long)
    // its thickness.
    static bool isLong(QSizeF size, bool isVertical);
    static bool isVeryLong(QSizeF size, bool isVertical);
    static Layout layout(QSizeF size, bool isVertical, const ClockSettings& settings, const Components& components);

    Components shown() const;
    double interval() const { return m_interval; }
    // The analog face's scene, drawn in long slots when the settings ask for it; none otherwise.
    const LoopedSceneView* analogFace() const { return m_analogFace; }
    void paint(QPainter& painter, const QSizeF& size) override;

private:
    QSizeF m_size;
    bool m_isVertical = false;
    ClockSettings m_settings;
    double m_interval = 60;
    WidgetTimeline* m_timeline = nullptr;
    LoopedSceneView* m_analogFace = nullptr;
};

} // namespace quayline
