#pragma once

#include "widgets/calendar/CalendarFamilyEventLoader.h"
#include "widgets/framework/BuiltInWidgetContext.h"
#include "widgets/framework/BuiltInWidgetFace.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace platform {
class Clock;
class Scheduler;
} // namespace platform

namespace quayline {

class CalendarFamilyShared;
class WidgetTickModifier;
class WidgetTimeline;
class WidgetVisibilityView;

// The events of a day window for one face or panel: its loader is made the first time it can be seen (so a
// panel built only to ask whether there is one loads nothing), reloads at once and every `refreshInterval` while
// visible, and the content is redrawn on a timeline of `interval`. With a cache key the loaded list is kept
// for the instance's tap and tooltip. Main thread.
class CalendarFamilyLiveEvents : public QObject {
    Q_OBJECT
public:
    struct Window {
        int days = 7;
        int pastDays = 0;
        double interval = 30;          // seconds between redraws
        double refreshInterval = 1800; // seconds between reloads
        std::optional<QString> cacheKey;
    };

    CalendarFamilyLiveEvents(Window window, WidgetVisibilityView& visibility, const platform::Clock& clock,
                             platform::Scheduler& scheduler, QObject* parent = nullptr);
    ~CalendarFamilyLiveEvents() override;

    const Window& window() const { return m_window; }
    CalendarFamilyEventState state() const;
    // The timeline's current point: the time the content is drawn at.
    QDateTime date() const;
    // None until first visible, or once the shared state went.
    CalendarFamilyEventLoader* loader() const { return m_loader.get(); }

Q_SIGNALS:
    // The state or the date changed: redraw.
    void changed();

private:
    void setVisible(bool visible);
    void makeLoader();
    void storeInCache();

    Window m_window;
    const platform::Clock& m_clock;
    QPointer<CalendarFamilyShared> m_shared;
    std::unique_ptr<CalendarFamilyEventLoader> m_loader;
    WidgetTimeline* m_timeline = nullptr;
    WidgetTickModifier* m_tick = nullptr;
};

// A panel over live events: builds its content from the state and the date, again whenever either changes, and
// is visible to its live events while shown.
class CalendarFamilyLivePanel : public QWidget {
    Q_OBJECT
public:
    using Content = std::function<QWidget*(const CalendarFamilyEventState& state, const QDateTime& now)>;

    CalendarFamilyLivePanel(CalendarFamilyLiveEvents::Window window, const platform::Clock& clock,
                            platform::Scheduler& scheduler, Content content, QWidget* parent = nullptr);
    ~CalendarFamilyLivePanel() override;

    CalendarFamilyLiveEvents& events() const { return *m_events; }
    QWidget* content() const { return m_content; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void rebuild();

    std::unique_ptr<WidgetVisibilityView> m_visibility;
    CalendarFamilyLiveEvents* m_events = nullptr;
    Content m_build;
    QWidget* m_content = nullptr;
    std::optional<std::pair<CalendarFamilyEventState, QDateTime>> m_shown;
};

// The clock and scheduler live views run on: the context's, else the installed calendar family platform's; none
// when neither has them.
struct CalendarFamilyTimers {
    const platform::Clock* clock = nullptr;
    platform::Scheduler* scheduler = nullptr;

    static std::optional<CalendarFamilyTimers> of(const BuiltInWidgetServices& services);
};

// A dock face over live events: redrawn whenever they change, painted by `paint` with the state and the date.
class CalendarFamilyLiveFace : public BuiltInWidgetFace {
    Q_OBJECT
public:
    using Paint = std::function<void(QPainter& painter, const QSizeF& size, const CalendarFamilyEventState& state,
                                     const QDateTime& now)>;

    CalendarFamilyLiveFace(const BuiltInWidgetContext& context, CalendarFamilyLiveEvents::Window window, Paint paint,
                           QObject* parent = nullptr);

    void paint(QPainter& painter, const QSizeF& size) override;
    // None without a clock.
    CalendarFamilyLiveEvents* events() const { return m_events; }

private:
    Paint m_paint;
    CalendarFamilyLiveEvents* m_events = nullptr;
};

// The panel a calendar module's panelView gives: its content over live events of that window, or none without a
// clock.
QWidget* calendarFamilyLivePanel(const BuiltInWidgetContext& context, CalendarFamilyLiveEvents::Window window,
                                 CalendarFamilyLivePanel::Content content);

} // namespace quayline
