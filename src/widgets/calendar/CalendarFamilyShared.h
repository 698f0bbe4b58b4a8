#pragma once

#include "widgets/calendar/CalendarFamilyEventLoader.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace platform {
class Platform;
}

namespace quayline {

// What the calendar family reaches beyond its views, for every instance in every stack: the platform its buttons
// open things with, the one calendar store over the desktop's calendars, the script runner, and the events each
// face last loaded, by instance, for the taps and tooltips that have no view. Kept among the live widget models,
// so it goes with the application's container and never in a static destructor. Main thread.
class CalendarFamilyShared : public QObject {
    Q_OBJECT
public:
    using ScriptRunner = std::function<void(const QString& source)>;

    // Without a source the calendars count as denied. Null drops the shared state while the platform exists.
    static void install(platform::Platform* platform, CalendarEventSource* source = nullptr,
                        ScriptRunner runScriptDetached = {});
    // None before install().
    static CalendarFamilyShared* shared();
    static platform::Platform* platform();

    CalendarFamilyStore& store() { return *m_store; }
    const ScriptRunner& runScriptDetached() const { return m_runScript; }

    // The events the face with this cache key last loaded; none for a key never stored.
    static QList<CalendarFamilyEvent> cachedEvents(const QString& key);
    static void cacheEvents(const QString& key, const QList<CalendarFamilyEvent>& events);

    CalendarFamilyShared(platform::Platform& platform, CalendarEventSource* source, ScriptRunner runScriptDetached);
    ~CalendarFamilyShared() override;

private:
    std::unique_ptr<CalendarEventSource> m_denied;
    std::unique_ptr<CalendarFamilyStore> m_store;
    ScriptRunner m_runScript;
    QHash<QString, QList<CalendarFamilyEvent>> m_eventCache;
};

} // namespace quayline
