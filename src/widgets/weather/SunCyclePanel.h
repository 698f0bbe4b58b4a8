#pragma once

#include "widgets/weather/SunCycleSnapshot.h"
#include "widgets/weather/WeatherFormat.h"

#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

namespace quayline {

// The sun cycle's popover: the place and what comes next over the day's curve from midnight to midnight, then the
// day's events and its golden hours. A plain drawing of one snapshot; the panel around it rebuilds it each minute.
class SunCyclePanel : public QWidget {
    Q_OBJECT
public:
    struct EventRow {
        QString symbol;
        QString label;
        std::optional<QString> value; // none: the event does not happen today
        bool operator==(const EventRow&) const = default;
    };

    SunCyclePanel(SunCycleSnapshot snapshot, WeatherFormat format, QWidget* parent = nullptr);

    // "Polar day", "Sunrise in 2h 5m", "Sun has set".
    static QString statusText(const SunCycleSnapshot& snapshot);
    static QString placeName(const SunCycleSnapshot& snapshot);
    static std::vector<EventRow> todayRows(const SunCycleSnapshot& snapshot, const WeatherFormat& format);
    // Empty when the day has no golden hour.
    static std::vector<EventRow> goldenHourRows(const SunCycleSnapshot& snapshot, const WeatherFormat& format);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double contentHeight() const;

    SunCycleSnapshot m_snapshot;
    WeatherFormat m_format;
};

} // namespace quayline
