/*
 * Keeps a history of ticked habit names per local day and works out from it what is done on a day,
 * how long a streak runs and what the tooltip says. The options supply the list of habits while
 * the store holds the ticks, and the two meet by exact name. The calculations are static functions
 * that take habits, day and state as arguments and keep nothing between calls. A tick goes through
 * `toggle`, which changes a copy of the state and hands it back to the store.
 */
#include "widgets/wellness/HabitTrackerWidget.h"

#include "core/SafeLocalizedFormat.h"
#include "widgets/clocks/FocusTexts.h"
#include "widgets/wellness/HabitTrackerViews.h"
#include "widgets/wellness/WellnessFace.h"

#include <QCoreApplication>
#include <QHash>
#include <QJsonArray>
#include <QSet>

#include <algorithm>
#include <vector>

namespace quayline {

namespace {

// The context string is part of the lookup key: under a context the translations don't use, Qt
// returns the source text.
QString habitText(const char* text) {
    return QCoreApplication::translate("HabitTracker", text);
}

// The habits of a list walked back day by day together, by their place in the list: each recorded name costs one
// look-up per day, however many habits there are.
class StreakWalk {
public:
    StreakWalk(const QStringList& habits, const HabitTrackerState& state)
        : m_state(state)
        , m_marks(habits.size(), 0) {
        m_places.reserve(habits.size());
        for (qsizetype i = 0; i < habits.size(); ++i)
            m_places.insert(habits[i], i);
    }

    // The places of the habits done on `day` that `admit` lets in, each once.
    template <class Admit> std::vector<qsizetype> doneOn(const QDate& day, Admit admit) {
        std::vector<qsizetype> done;
        // A fresh stamp per look makes all older marks stale at once, so the vector needs no
        // clearing between days.
        const int stamp = nextStamp();
        forEachDone(day, [&](qsizetype place) {
            // A name recorded twice on one day finds its own stamp the second time and is skipped.
            if (m_marks[place] == stamp || !admit(place)) return;
            m_marks[place] = stamp;
            done.push_back(place);
        });
        return done;
    }

    // The longest streak running back from `day` among `alive`, all done on `day`: the count
    // `HabitTrackerWidget::streak` gives the longest of them.
    int longestRun(std::vector<qsizetype> alive, QDate cursor) {
        // With A and B alive on the 5th and A alone done on the 4th, the count goes to 1, B drops
        // out, the count goes to 2, and an empty 3rd ends the walk at 2.
        int count = 0;
        while (!alive.empty()) {
            const QDate before = cursor.addDays(-1);
            // The current day is not counted yet at this point, hence the extra one when the
            // calendar has no earlier day.
            if (!before.isValid()) return count + 1;
            if (++count >= HabitTrackerWidget::streakLimit) return HabitTrackerWidget::streakLimit;
            cursor = before;
            const int stamp = nextStamp();
            forEachDone(cursor, [&](qsizetype place) { m_marks[place] = stamp; });
            std::erase_if(alive, [&](qsizetype place) { return m_marks[place] != stamp; });
        }
        return count;
    }

private:
    template <class Visit> void forEachDone(const QDate& day, Visit visit) const {
        const auto found = m_state.done.find(dayKeyString(day));
        if (found == m_state.done.end()) return;
        for (const QString& name : found->second) {
            // Ticks of habits that are no longer in the list stay in the history, so unknown names
            // are passed over.
            const auto place = m_places.constFind(name);
            if (place != m_places.cend()) visit(*place);
        }
    }
    int nextStamp() { return ++m_stamp; }

    // Held by reference: the state must outlive the walk.
    const HabitTrackerState& m_state;
    QHash<QString, qsizetype> m_places;
    std::vector<int> m_marks; // the stamp of the last look that found each habit
    // Incremented before use, so the first stamp is 1 and never equals the initial marks of 0.
    int m_stamp = 0;
};

} // namespace

QJsonObject HabitTrackerState::toJson() const {
    QJsonObject days;
    for (const auto& [key, names] : done)
        days.insert(key, QJsonArray::fromStringList(names));
    return {{"done", days}};
}

// All or nothing: a missing "done" object, a day that is not an array or a name that is not a
// string rejects the whole history instead of loading part of it.
std::optional<HabitTrackerState> HabitTrackerState::fromJson(const QJsonObject& object) {
    const QJsonValue done = object.value("done");
    if (!done.isObject()) return std::nullopt;
    HabitTrackerState state;
    const QJsonObject days = done.toObject();
    for (auto it = days.begin(); it != days.end(); ++it) {
        if (!it.value().isArray()) return std::nullopt;
        QStringList names;
        for (const QJsonValue& name : it.value().toArray()) {
            if (!name.isString()) return std::nullopt;
            names.append(name.toString());
        }
        state.done[it.key()] = names;
    }
    return state;
}

QString HabitTrackerWidget::name() const {
    //: Widget name
    return habitText("Habits");
}

QStringList HabitTrackerWidget::keywords() const {
    //: Widget search keyword
    return {habitText("habit"), habitText("streak"), habitText("routine"), habitText("goals")};
}

std::vector<WidgetOptionDescriptor> HabitTrackerWidget::optionDescriptors() const {
    WidgetOptionDescriptor::TextList list;
    //: Habit tracker option placeholder
    list.placeholder = habitText("New habit");
    //: Default habit
    list.default_ = {habitText("Exercise"), habitText("Read"), habitText("Meditate")};
    //: Habit tracker widget option
    return {{QStringLiteral("habits"), habitText("Habits"), list, std::nullopt, {}}};
}

std::shared_ptr<HabitTrackerStore> HabitTrackerWidget::store(const QString& instanceId) {
    return HabitTrackerStore::store(instanceId, QStringLiteral("habits"), {});
}

QStringList HabitTrackerWidget::habits(const WidgetOptionValues& options) {
    const std::optional<WidgetOptionValue> value = options.value(QStringLiteral("habits"));
    const std::optional<QStringList> names = value ? value->stringsValue() : std::nullopt;
    QStringList kept;
    if (!names) return kept;
    QSet<QString> seen;
    seen.reserve(names->size());
    for (const QString& name : *names) {
        const QString trimmed = name.trimmed();
        // Comparison is exact after trimming: " Read ", "" and "Read" leave one "Read" in its
        // first place, while "read" would be a second habit.
        if (trimmed.isEmpty() || seen.contains(trimmed)) continue;
        seen.insert(trimmed);
        kept.append(trimmed);
    }
    return kept;
}

bool HabitTrackerWidget::isDone(const QString& habit, const QDate& day, const HabitTrackerState& state) {
    const auto found = state.done.find(dayKeyString(day));
    return found != state.done.end() && found->second.contains(habit);
}

// Counts habits of the list, not recorded names, so ticks of removed habits don't raise the number
// and it can't exceed the list's size.
qsizetype HabitTrackerWidget::doneCount(const QStringList& habits, const QDate& day, const HabitTrackerState& state) {
    const auto found = state.done.find(dayKeyString(day));
    if (found == state.done.end()) return 0;
    const QSet<QString> names(found->second.begin(), found->second.end());
    return std::count_if(habits.begin(), habits.end(), [&](const QString& habit) { return names.contains(habit); });
}

// Ticked on the 1st to the 3rd, a habit has a streak of 3 on the 3rd and still 3 on an unticked
// 4th, but 0 on an unticked 5th. The name is the key, so a renamed habit starts again from
// nothing.
int HabitTrackerWidget::streak(const QString& habit, const QDate& day, const HabitTrackerState& state) {
    QDate cursor = isDone(habit, day, state) ? day : day.addDays(-1);
    // Reached when `day` is unticked and has no day before it; the loop then stops at once with 0.
    if (!cursor.isValid()) cursor = day;
    int count = 0;
    while (isDone(habit, cursor, state)) {
        const QDate before = cursor.addDays(-1);
        if (!before.isValid()) return count + 1;
        if (++count >= streakLimit) return streakLimit;
        cursor = before;
    }
    return count;
}

int HabitTrackerWidget::bestStreak(const QStringList& habits, const QDate& day, const HabitTrackerState& state) {
    // Habits ticked on `day` count from it, the others from the day before.
    StreakWalk walk(habits, state);
    const std::vector<qsizetype> today = walk.doneOn(day, [](qsizetype) { return true; });
    std::vector<bool> doneToday(habits.size(), false);
    for (qsizetype place : today)
        doneToday[place] = true;
    // The walk shrinks its own copy of the list.
    int best = walk.longestRun(today, day);
    const QDate before = day.addDays(-1);
    // If A is ticked on the 4th and 5th and B on the 2nd to 4th, then on the 5th the first walk
    // gives 2, this one 3, and the best is 3.
    if (before.isValid())
        best = std::max(best, walk.longestRun(walk.doneOn(before, [&](qsizetype place) { return !doneToday[place]; }),
                                              before));
    return best;
}

void HabitTrackerWidget::toggle(const QString& habit, const QDate& day, HabitTrackerStore& store) {
    HabitTrackerState state = store.value();
    const QString key = dayKeyString(day);
    QStringList names = state.done.count(key) ? state.done[key] : QStringList();
    if (names.contains(habit)) {
        names.removeOne(habit);
        // Dropping the key with its last name keeps empty days out of the map, whose size the
        // limit below checks.
        if (names.isEmpty())
            state.done.erase(key);
        else
            state.done[key] = names;
    } else {
        names.append(habit);
        state.done[key] = names;
    }
    // Cutting below the limit leaves room for new days, so the history isn't trimmed again on each
    // tick. The kept days are reckoned from `day`, not from the clock.
    if (state.done.size() > historyLimit) {
        const QStringList keys = recentDayKeys(keptDays, day.startOfDay());
        const QSet<QString> kept(keys.begin(), keys.end());
        std::erase_if(state.done, [&](const auto& entry) { return !kept.contains(entry.first); });
    }
    store.setValue(std::move(state));
}

QString HabitTrackerWidget::tooltipText(const QStringList& habits, const HabitTrackerState& state, const QDate& today) {
    //: Widget name
    if (habits.isEmpty()) return habitText("Habits");
    // The casts give both counts the 64-bit width that %lld expects.
    return SafeLocalizedFormat::format("%lld of %lld habits done today", qint64(doneCount(habits, today, state)),
                                       qint64(habits.size()));
}

std::unique_ptr<BuiltInWidgetFace> HabitTrackerWidget::dockView(const BuiltInWidgetContext& context) const {
    return std::make_unique<HabitTrackerLiveView>(context, store(context.instanceId));
}

// The panel is created without a parent, so the caller has to take ownership. The dismiss callback
// is ignored.
QWidget* HabitTrackerWidget::panelView(const BuiltInWidgetContext& context, std::function<void()>) const {
    return new HabitTrackerPanel(habits(context.options), store(context.instanceId));
}

std::optional<QString> HabitTrackerWidget::tooltip(const BuiltInWidgetContext& context) const {
    // The history's keys are local days, so the time is converted before its date is taken; a UTC
    // date could be a day off around midnight.
    return tooltipText(habits(context.options), store(context.instanceId)->value(), wellnessNow().toLocalTime().date());
}

} // namespace quayline
