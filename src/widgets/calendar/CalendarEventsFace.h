#pragma once

#include "widgets/calendar/CalendarFamilyLiveEvents.h"
#include "widgets/framework/BuiltInWidgetFace.h"

#include <QSizeF>

namespace platform {
class Clock;
class Scheduler;
} // namespace platform

namespace quayline {

// A calendar tile's face over live events of its own in `window`, loaded once the face is first seen and drawn
// again whenever they change; the tile's kind draws them.
class CalendarEventsFace : public BuiltInWidgetFace {
    Q_OBJECT
public:
    ~CalendarEventsFace() override;

    CalendarFamilyLiveEvents& events() const { return *m_events; }

protected:
    CalendarEventsFace(const platform::Clock& clock, platform::Scheduler& scheduler,
                       CalendarFamilyLiveEvents::Window window, QSizeF size, bool isVertical, QObject* parent);

    const platform::Clock& m_clock;
    QSizeF m_size;
    bool m_isVertical = false;

private:
    CalendarFamilyLiveEvents* m_events = nullptr;
};

} // namespace quayline
