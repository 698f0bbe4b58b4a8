#pragma once

#include "widgets/calendar/CalendarFamilyReminder.h"
#include "widgets/framework/BuiltInWidgetContext.h"
#include "widgets/framework/BuiltInWidgetFace.h"

#include <QDateTime>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace platform {
class Clock;
class Scheduler;
} // namespace platform

namespace quayline {

class CalendarFamilyReminderLoader;
class RemindersPanel;
class WidgetVisibilityView;

// The reminders of one tile or panel, over a loader of its own made the first time it can be seen: refreshed at
// once and every 30 minutes while seen, the content redrawn every minute. With a cache key each load's items are
// kept for the tile's tooltip. Main thread.
class RemindersLiveReminders : public QObject {
    Q_OBJECT
public:
    static constexpr double redrawInterval = 60;
    static constexpr double refreshInterval = 1800;

    RemindersLiveReminders(QString listFilter, std::optional<QString> cacheKey, WidgetVisibilityView& visibility,
                           const platform::Clock& clock, platform::Scheduler& scheduler, QObject* parent = nullptr);
    ~RemindersLiveReminders() override;

    // None until first seen, or without the calendar family.
    CalendarFamilyReminderLoader* loader() const { return m_loader.get(); }
    QDateTime now() const;

    // The items the face with this key last loaded; none before its first load.
    static std::optional<QList<CalendarFamilyReminder>> cachedItems(const QString& key);

Q_SIGNALS:
    void changed();

private:
    void setVisible(bool visible);

    QString m_listFilter;
    std::optional<QString> m_cacheKey;
    const platform::Clock& m_clock;
    std::unique_ptr<CalendarFamilyReminderLoader> m_loader;
};

// The "reminders" face over its live reminders.
class RemindersLiveView : public BuiltInWidgetFace {
    Q_OBJECT
public:
    RemindersLiveView(const BuiltInWidgetContext& context, RemindersStyle style, const QString& listFilter,
                      QObject* parent = nullptr);

    // None without a clock.
    RemindersLiveReminders* reminders() const { return m_reminders; }
    void paint(QPainter& painter, const QSizeF& size) override;

private:
    BuiltInWidgetContext m_context;
    RemindersStyle m_style;
    RemindersLiveReminders* m_reminders = nullptr;
};

// The "reminders" panel over live reminders of its own, checking off and adding through its loader.
class RemindersLivePanel : public QWidget {
    Q_OBJECT
public:
    RemindersLivePanel(const BuiltInWidgetContext& context, RemindersStyle style, const QString& listFilter,
                       std::function<void()> dismiss, QWidget* parent = nullptr);
    ~RemindersLivePanel() override;

    RemindersPanel* panel() const { return m_panel; }
    RemindersLiveReminders* reminders() const { return m_reminders; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void update();

    RemindersStyle m_style;
    std::unique_ptr<WidgetVisibilityView> m_visibility;
    RemindersLiveReminders* m_reminders = nullptr;
    RemindersPanel* m_panel = nullptr;
};

} // namespace quayline
