// Calendar events converted to the views' record with their video-call link found: 1,000 events a run, a third
// with the link in the URL, a third in long notes after other links, a third with none; cost per event.

#include "widgets/calendar/CalendarFamilyEvent.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace quayline;

std::vector<CalendarStoreEvent> sampleEvents() {
    std::vector<CalendarStoreEvent> events;
    const QDateTime start(QDate(2026, 6, 3), QTime(9, 0));
    const QString filler = QStringLiteral("Agenda: review the quarter, see https://intranet.example/plan and "
                                          "docs.example.org/notes for the background. ")
                               .repeated(6);
    // Events start 15 minutes apart and last 30, so each overlaps the next: event 0 runs 9:00 to
    // 9:30, event 1 from 9:15. The index alone decides every field, which keeps the input equal
    // between runs.
    for (int index = 0; index < 1000; ++index) {
        CalendarStoreEvent event;
        event.eventIdentifier = QStringLiteral("event-%1").arg(index);
        event.title = QStringLiteral("Meeting %1").arg(index);
        event.start = start.addSecs(index * 900);
        event.end = event.start->addSecs(1800);
        event.hasCalendar = true;
        event.calendarColor = QColor(Qt::darkCyan);
        event.calendarTitle = QStringLiteral("Work");
        event.location = QStringLiteral("Room %1").arg(index % 12);
        switch (index % 3) {
        case 0:
            event.url = QUrl(QStringLiteral("https://zoom.us/j/%1").arg(1000000 + index));
            break;
        case 1:
            event.hasNotes = true;
            // The meeting link comes last, after six repeats of the filler with two other links
            // each. arg fills the lowest-numbered marker, %1, and leaves the %3 of "%3a" as it is:
            // index 4 ends in "19%3a4".
            event.notes = filler + QStringLiteral("Join: https://teams.microsoft.com/l/meetup-join/19%3a%1").arg(index);
            break;
        default:
            event.hasNotes = true;
            event.notes = filler;
            break;
        }
        events.push_back(std::move(event));
    }
    return events;
}

void BM_ConvertEventsWithLinks(benchmark::State& state) {
    // Built ahead of the timed loop, so only the conversions are measured.
    const std::vector<CalendarStoreEvent> events = sampleEvents();
    for (auto _ : state)
        for (const CalendarStoreEvent& event : events)
            benchmark::DoNotOptimize(CalendarFamilyEvent::from(event, Qt::blue));
    // The reported time is for a pass over all 1,000 events, so 500 µs means 0.5 µs an event; the
    // item count adds the rate in events per second.
    state.SetItemsProcessed(state.iterations() * qint64(events.size()));
}
BENCHMARK(BM_ConvertEventsWithLinks)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
