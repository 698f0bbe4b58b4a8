/*
 * Keeps what install() was given in one static record and builds the shared object from it on
 * demand, among the live widget models. install() removes the earlier model before it replaces the
 * record, so that the next shared() works from the new values. The event cache belongs to the
 * shared object and goes with it.
 */
#include "widgets/calendar/CalendarFamilyShared.h"

#include "widgets/audio/LiveWidgetModels.h"

namespace quayline {

namespace {

const QString sharedId = QStringLiteral("calendarFamily");

// The two pointers are not owned here.
struct Installation {
    platform::Platform* platform = nullptr;
    CalendarEventSource* source = nullptr;
    CalendarFamilyShared::ScriptRunner runScript;
};

Installation& installation() {
    static Installation installed;
    return installed;
}

// A desktop without a calendar service: no access, never asked.
class DeniedCalendarEventSource final : public CalendarEventSource {
public:
    Status status(CalendarFamilyApp) const override { return Status::denied; }
    bool hasUsageDescription(CalendarFamilyApp) const override { return false; }
    void requestFullAccess(CalendarFamilyApp, std::function<void(bool)> done) override { done(true); }
    QList<CalendarStoreEvent> events(const QDateTime&, const QDateTime&) const override { return {}; }
};

} // namespace

void CalendarFamilyShared::install(platform::Platform* platform, CalendarEventSource* source,
                                   ScriptRunner runScriptDetached) {
    LiveWidgetModels::remove(sharedId);
    // Without a platform the source and the script runner are dropped too, so the record is either
    // usable or wholly empty.
    installation() = {platform, platform ? source : nullptr, platform ? std::move(runScriptDetached) : ScriptRunner()};
}

CalendarFamilyShared* CalendarFamilyShared::shared() {
    const Installation& installed = installation();
    if (!installed.platform) return nullptr;
    return LiveWidgetModels::model<CalendarFamilyShared>(sharedId, [&installed] {
        return std::make_unique<CalendarFamilyShared>(*installed.platform, installed.source, installed.runScript);
    });
}

platform::Platform* CalendarFamilyShared::platform() {
    return installation().platform;
}

// The store is built on a reference to the source, so the denied one, made only when no source is
// given, must outlive it: m_denied is declared before m_store, and so is built first and destroyed
// last.
CalendarFamilyShared::CalendarFamilyShared(platform::Platform&, CalendarEventSource* source,
                                           ScriptRunner runScriptDetached)
    : m_denied(source ? nullptr : std::make_unique<DeniedCalendarEventSource>())
    , m_store(std::make_unique<CalendarFamilyStore>(source ? *source : *m_denied))
    , m_runScript(std::move(runScriptDetached)) {}

CalendarFamilyShared::~CalendarFamilyShared() = default;

QList<CalendarFamilyEvent> CalendarFamilyShared::cachedEvents(const QString& key) {
    // Before install() a lookup yields an empty list, the same as an unknown key.
    CalendarFamilyShared* family = installation().platform ? shared() : nullptr;
    return family ? family->m_eventCache.value(key) : QList<CalendarFamilyEvent>();
}

void CalendarFamilyShared::cacheEvents(const QString& key, const QList<CalendarFamilyEvent>& events) {
    // Replaces what the key held before; without a platform the events are dropped silently.
    if (CalendarFamilyShared* family = shared()) family->m_eventCache.insert(key, events);
}

} // namespace quayline
