/*
 * Gives a calendar tile its own live events, which watch the face's visibility and ask for a
 * repaint when they change.
 */
#include "widgets/calendar/CalendarEventsFace.h"

#include <utility>

namespace quayline {

CalendarEventsFace::CalendarEventsFace(const platform::Clock& clock, platform::Scheduler& scheduler,
                                       CalendarFamilyLiveEvents::Window window, QSizeF size, bool isVertical,
                                       QObject* parent)
    : BuiltInWidgetFace(parent)
    , m_clock(clock)
    , m_size(size)
    , m_isVertical(isVertical)
    , m_events(new CalendarFamilyLiveEvents(std::move(window), visibility(), clock, scheduler, this)) {
    // The events object is a child of the face, so the connection and the events end with it.
    connect(m_events, &CalendarFamilyLiveEvents::changed, this, &BuiltInWidgetFace::repaintRequested);
}

CalendarEventsFace::~CalendarEventsFace() = default;

} // namespace quayline
