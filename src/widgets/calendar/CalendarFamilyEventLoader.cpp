#include "widgets/calendar/CalendarFamilyEventLoader.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>
#include <QTimeZone>

#include <algorithm>

namespace quayline {

CalendarFamilyStore::CalendarFamilyStore(CalendarEventSource& source, QObject* parent)
    : QObject(parent)
    , m_source(source) {}

void CalendarFamilyStore::requestAccess(CalendarFamilyApp app, std::function<void(CalendarFamilyAccess)> done) {
    using Status = CalendarEventSource::Status;
    const Status status = m_source.status(app);
    if (status != Status::notDetermined)
        return done(status == Status::fullAccess ? CalendarFamilyAccess::granted : CalendarFamilyAccess::denied);
    if (!m_source.hasUsageDescription(app)) return done(CalendarFamilyAccess::denied);
    auto& waiting = m_pending[app];
    waiting.append(std::move(done));
    if (waiting.size() > 1) return;
    m_source.requestFullAccess(app, [this, self = QPointer(this), app](bool failed) {
        if (!self) return;
        CalendarFamilyAccess access = CalendarFamilyAccess::denied;
        if (!failed) {
            const Status after = m_source.status(app);
            access = after == Status::fullAccess      ? CalendarFamilyAccess::granted
                     : after == Status::notDetermined ? CalendarFamilyAccess::unknown
                                                      : CalendarFamilyAccess::denied;
        }
        for (const auto& callback : m_pending.take(app))
            callback(access);
    });
}

CalendarFamilyEventLoader::CalendarFamilyEventLoader(CalendarFamilyStore& store, std::function<QDateTime()> now,
                                                     QColor accent, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_now(std::move(now))
    , m_accent(accent) {
    connect(&m_store, &CalendarFamilyStore::changed, this, &CalendarFamilyEventLoader::refresh);
}

void CalendarFamilyEventLoader::load(int days, int pastDays) {
    m_window = Relative{days, pastDays};
    refresh();
}

void CalendarFamilyEventLoader::load(const QDateTime& start, const QDateTime& end) {
    m_window = Fixed{start, end};
    refresh();
}

std::optional<std::pair<QDateTime, QDateTime>> CalendarFamilyEventLoader::range(const QDateTime& now) const {
    if (const auto* fixed = std::get_if<Fixed>(&m_window)) return std::pair{fixed->start, fixed->end};
    const auto& relative = std::get<Relative>(m_window);
    const QDate today = now.date();
    const QDate first = today.addDays(-qint64(relative.pastDays));
    const QDate last = today.addDays(qint64(relative.days) + 1);
    const QDateTime start = first.startOfDay(now.timeZone());
    const QDateTime end = last.startOfDay(now.timeZone());
    if (!start.isValid() || !end.isValid()) return std::nullopt;
    return std::pair{start, end};
}

void CalendarFamilyEventLoader::setLoaded() {
    if (m_hasLoaded) return;
    m_hasLoaded = true;
    Q_EMIT hasLoadedChanged();
}

void CalendarFamilyEventLoader::refresh() {
    m_store.requestAccess(CalendarFamilyApp::calendar, [self = QPointer(this)](CalendarFamilyAccess access) {
        if (!self) return;
        if (access != self->m_access) {
            self->m_access = access;
            Q_EMIT self->accessChanged();
        }
        if (access != CalendarFamilyAccess::granted) {
            if (!self->m_events.isEmpty()) {
                self->m_events.clear();
                Q_EMIT self->eventsChanged();
            }
            self->setLoaded();
            return;
        }
        const qint64 generation = ++self->m_generation;
        const auto range = self->range(self->m_now());
        if (!range) return;
        QThreadPool::globalInstance()->start(
            [self, source = &self->m_store.source(), accent = self->m_accent, range = *range, generation] {
                QList<CalendarFamilyEvent> events;
                for (const CalendarStoreEvent& stored : source->events(range.first, range.second))
                    if (auto event = CalendarFamilyEvent::from(stored, accent)) events.append(std::move(*event));
                std::stable_sort(
                    events.begin(), events.end(),
                    [](const CalendarFamilyEvent& a, const CalendarFamilyEvent& b) { return a.start < b.start; });
                // The loader may be gone by now: hand over to the main thread, which alone reads the pointer.
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [self, generation, events = std::move(events)]() mutable {
                        if (self) self->publish(generation, std::move(events));
                    },
                    Qt::QueuedConnection);
            });
    });
}

void CalendarFamilyEventLoader::publish(qint64 generation, QList<CalendarFamilyEvent> events) {
    if (generation != m_generation) return;
    if (events != m_events) {
        m_events = std::move(events);
        Q_EMIT eventsChanged();
    }
    setLoaded();
}

} // namespace quayline
