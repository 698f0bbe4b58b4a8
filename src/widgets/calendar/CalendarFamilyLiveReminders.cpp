/*
 * Runs the reminder loading behind one tile or panel. Becoming visible builds the loader from the
 * shared state's store, and a tick then refreshes it. Its signals, like the timeline's date
 * changes, come out as changed(), after which the owner redraws from loader() and now(). Lists are
 * also written to a process-wide cache that reminderCache() reads without needing an instance.
 */
#include "widgets/calendar/CalendarFamilyLiveReminders.h"

#include "platform/Clock.h"
#include "widgets/calendar/CalendarFamilyReminderLoader.h"
#include "widgets/calendar/CalendarFamilyShared.h"
#include "widgets/framework/WidgetTickModifier.h"
#include "widgets/framework/WidgetTimeline.h"
#include "widgets/framework/WidgetVisibilityView.h"

#include <QHash>

namespace quayline {

namespace {

// One map for all instances, built on first use. Instances with the same key overwrite each
// other's list, and nothing here removes an entry, so a list outlives the object that stored it.
QHash<QString, QList<CalendarFamilyReminder>>& cache() {
    static QHash<QString, QList<CalendarFamilyReminder>> items;
    return items;
}

} // namespace

CalendarFamilyLiveReminders::CalendarFamilyLiveReminders(QString listFilter, std::optional<QString> cacheKey,
                                                         WidgetVisibilityView& visibility, const platform::Clock& clock,
                                                         platform::Scheduler& scheduler, QObject* parent)
    : QObject(parent)
    , m_listFilter(std::move(listFilter))
    , m_cacheKey(std::move(cacheKey))
    , m_clock(clock) {
    // Ahead of the tick, which refreshes the loader made here.
    connect(&visibility, &WidgetVisibilityView::visibilityChanged, this, &CalendarFamilyLiveReminders::setVisible);
    auto* timeline = new WidgetTimeline(redrawInterval, visibility, clock, scheduler, this);
    connect(timeline, &WidgetTimeline::dateChanged, this, &CalendarFamilyLiveReminders::changed);
    // done() is called even when no loader exists, so the tick is told of the end of each run.
    new WidgetTickModifier(
        refreshInterval,
        [this](std::function<void()> done) {
            if (m_loader) m_loader->refresh();
            done();
        },
        visibility, clock, scheduler, this);
    // A view that is already visible sent its signal before the connection above, so the loader is
    // made here.
    if (visibility.isVisible()) setVisible(true);
}

CalendarFamilyLiveReminders::~CalendarFamilyLiveReminders() = default;

QDateTime CalendarFamilyLiveReminders::now() const {
    return m_clock.wallNow();
}

// An unknown key gives none, while a key whose list was empty gives an empty list.
std::optional<QList<CalendarFamilyReminder>> CalendarFamilyLiveReminders::reminderCache(const QString& key) {
    const auto found = cache().constFind(key);
    if (found == cache().cend()) return std::nullopt;
    return *found;
}

void CalendarFamilyLiveReminders::setVisible(bool visible) {
    // Hiding keeps the loader, so showing again reuses it with its items.
    if (!visible || m_loader) return;
    CalendarFamilyShared* shared = CalendarFamilyShared::shared();
    if (!shared) return;
    m_loader = std::make_unique<CalendarFamilyReminderLoader>(shared->store(),
                                                              [clock = &m_clock] { return clock->wallNow(); });
    m_loader->setListFilter(m_listFilter);
    // The store goes with the shared state; the loader must not outlive it.
    connect(shared, &QObject::destroyed, this, [this] {
        // Reset comes before the signal, so listeners find loader() null instead of a loader over
        // a store that is going away.
        m_loader.reset();
        Q_EMIT changed();
    });
    // The items from the first look on, each new list as it comes.
    const auto storeItems = [this] {
        if (m_cacheKey && m_loader) cache().insert(*m_cacheKey, m_loader->items());
    };
    storeItems();
    // Connected before changed() is, because Qt runs direct slots in connection order: the cache
    // holds the new list by the time a listener redraws.
    connect(m_loader.get(), &CalendarFamilyReminderLoader::itemsChanged, this, storeItems);
    for (auto signal :
         {&CalendarFamilyReminderLoader::itemsChanged, &CalendarFamilyReminderLoader::accessChanged,
          &CalendarFamilyReminderLoader::hasLoadedChanged, &CalendarFamilyReminderLoader::listMissingChanged})
        connect(m_loader.get(), signal, this, &CalendarFamilyLiveReminders::changed);
}

} // namespace quayline
