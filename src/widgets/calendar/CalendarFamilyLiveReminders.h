#pragma once

#include "widgets/calendar/CalendarFamilyReminder.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace platform {
class Clock;
class Scheduler;
} // namespace platform

namespace quayline {

class CalendarFamilyReminderLoader;
class WidgetVisibilityView;

// The reminders of one tile or panel, over a loader of its own made the first time it can be seen: refreshed at
// once and every 30 minutes while seen, the content redrawn every minute. With a cache key the items are kept,
// from the first look on, for the tile's tooltip and tap. Main thread.
class CalendarFamilyLiveReminders : public QObject {
    Q_OBJECT
public:
    static constexpr double redrawInterval = 60;
    static constexpr double refreshInterval = 1800;

    CalendarFamilyLiveReminders(QString listFilter, std::optional<QString> cacheKey, WidgetVisibilityView& visibility,
                                const platform::Clock& clock, platform::Scheduler& scheduler,
                                QObject* parent = nullptr);
    ~CalendarFamilyLiveReminders() override;

    // None until first seen, or without the calendar family.
    CalendarFamilyReminderLoader* loader() const { return m_loader.get(); }
    QDateTime now() const;

    // The items the face with this key last showed; none before it was first seen.
    static std::optional<QList<CalendarFamilyReminder>> reminderCache(const QString& key);

Q_SIGNALS:
    void changed();

private:
    void setVisible(bool visible);

    QString m_listFilter;
    std::optional<QString> m_cacheKey;
    const platform::Clock& m_clock;
    std::unique_ptr<CalendarFamilyReminderLoader> m_loader;
};

} // namespace quayline
