/*
 * Keeps a count of glasses per local calendar day in one store per widget instance and derives the
 * day's reminder notifications from the time of the last glass. A tap or the panel changes the
 * count through static functions that copy the store's value, edit the copy and write it back.
 * Adding a glass also plans the reminders anew, and it does so after the write, from the value the
 * store then holds. Removing a glass or resetting the day leaves the last glass's time alone, so
 * the reminders keep their times.
 */
#include "widgets/wellness/DrinkWaterWidget.h"

#include "core/SafeLocalizedFormat.h"
#include "settings/store/StoredJson.h"
#include "widgets/clocks/FocusNotifications.h"
#include "widgets/clocks/FocusTexts.h"
#include "widgets/wellness/DrinkWaterViews.h"
#include "widgets/wellness/WellnessFace.h"

#include <QCoreApplication>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace quayline {

namespace {

QString waterText(const char* text) {
    return QCoreApplication::translate("DrinkWater", text);
}

// No option the editor makes comes near these; they keep stored oddities from costing memory or overflowing.
constexpr qint64 goalLimit = 1'000'000;
constexpr qint64 intervalLimit = 1'000'000;

} // namespace

// A day without an entry reads as 0, and asking does not create one.
qint64 DrinkWaterState::count(const QDate& day) const {
    const auto found = days.find(dayKeyString(day));
    return found == days.end() ? 0 : found->second;
}

QJsonObject DrinkWaterState::toJson() const {
    QJsonObject counts;
    // JSON numbers are doubles; they hold integers exactly up to 2^53, far above the daily limit
    // of 99.
    for (const auto& [key, count] : days)
        counts.insert(key, double(count));
    QJsonObject object{{"days", counts}};
    if (lastDrinkAt) object.insert("lastDrinkAt", StoredJson::fromDate(*lastDrinkAt));
    return object;
}

// All or nothing: a missing "days" object or a single count that is no integer rejects the whole
// state, so no half-read history comes back.
std::optional<DrinkWaterState> DrinkWaterState::fromJson(const QJsonObject& object) {
    const QJsonValue days = object.value("days");
    if (!days.isObject()) return std::nullopt;
    DrinkWaterState state;
    const QJsonObject counts = days.toObject();
    for (auto it = counts.begin(); it != counts.end(); ++it) {
        const std::optional<qint64> count = StoredJson::toInteger<qint64>(it.value());
        if (!count) return std::nullopt;
        state.days[it.key()] = *count;
    }
    const QJsonValue last = object.value("lastDrinkAt");
    // A missing or null time means no last glass, which is how toJson writes that case. A time
    // that is there but can't be read rejects the state.
    if (!last.isUndefined() && !last.isNull()) {
        state.lastDrinkAt = StoredJson::toDate(last);
        if (!state.lastDrinkAt) return std::nullopt;
    }
    return state;
}

DrinkWaterSettings DrinkWaterSettings::of(const BuiltInWidgetContext& context) {
    // The goal's lower bound is 1, while the interval may be 0, which reminderTimes answers with
    // no reminders.
    return {context.instanceId, boundedOption(context.options, QStringLiteral("goal"), 1, goalLimit),
            boundedOption(context.options, QStringLiteral("reminderMinutes"), 0, intervalLimit)};
}

QString DrinkWaterWidget::name() const {
    //: Widget name
    return waterText("Drink Water");
}

QStringList DrinkWaterWidget::keywords() const {
    //: Widget search keyword
    return {waterText("water"), waterText("hydration"), waterText("glass"), waterText("reminder"), waterText("health")};
}

// The two option keys must stay the ones DrinkWaterSettings::of reads, and the defaults of 8 and
// 60 match that struct's own.
std::vector<WidgetOptionDescriptor> DrinkWaterWidget::optionDescriptors() const {
    WidgetOptionDescriptor::Number goal;
    goal.lowerBound = 1;
    goal.upperBound = 20;
    goal.step = 1;
    goal.default_ = 8;
    //: Unit suffix for a number of glasses of water
    goal.unit = waterText("glasses");
    WidgetOptionDescriptor::Number interval;
    interval.lowerBound = 0;
    interval.upperBound = 180;
    interval.step = 30;
    interval.default_ = 60;
    //: Minutes unit suffix
    interval.unit = waterText("min");
    //: Widget option title
    return {{QStringLiteral("goal"), waterText("Daily Goal"), goal, std::nullopt, {}},
            {QStringLiteral("reminderMinutes"),
             waterText("Remind Every"),
             interval,
             //: Widget option footnote
             waterText("Reminders arrive between 9 AM and 9 PM, counted from your last glass. Set to 0 to turn them "
                       "off."),
             {}}};
}

std::shared_ptr<DrinkWaterStore> DrinkWaterWidget::store(const QString& instanceId) {
    return DrinkWaterStore::store(instanceId, QStringLiteral("drinkWater"), {});
}

QString DrinkWaterWidget::tooltipText(const DrinkWaterState& state, qint64 goal, const QDateTime& now) {
    // A goal of 0 or less is shown as 1.
    return SafeLocalizedFormat::format("%lld of %lld glasses today", state.count(now.toLocalTime().date()),
                                       std::max<qint64>(goal, 1));
}

void DrinkWaterWidget::addGlass(DrinkWaterStore& store, const QString& instanceId, qint64 reminderMinutes,
                                const QDateTime& now) {
    DrinkWaterState state = store.value();
    const QDate today = now.toLocalTime().date();
    // Indexing creates today's entry with 0 when this is the day's first glass.
    qint64& count = state.days[dayKeyString(today)];
    // A negative stored count is lifted to 0 before the glass is added: -3 becomes 1, 7 becomes 8,
    // and 99 stays 99.
    count = std::min(dayLimit, std::max<qint64>(count, 0) + 1);
    state.lastDrinkAt = now;
    // With 40 entries nothing is cut; the 41st brings the history down to the days named by
    // recentDayKeys. Old entries therefore go in batches, not one with each new day.
    if (state.days.size() > historyLimit) {
        const QStringList keys = recentDayKeys(keptDays, today.startOfDay());
        const QSet<QString> kept(keys.begin(), keys.end());
        std::erase_if(state.days, [&](const auto& entry) { return !kept.contains(entry.first); });
    }
    store.setValue(std::move(state));
    // The state was moved into the store above, so the reminders are planned from the store's
    // value and not from the local one.
    scheduleReminders(store.value(), instanceId, reminderMinutes);
}

void DrinkWaterWidget::removeGlass(DrinkWaterStore& store, const QDateTime& now) {
    DrinkWaterState state = store.value();
    const auto found = state.days.find(dayKeyString(now.toLocalTime().date()));
    // With nothing to take away the store is not written at all, so a count never falls below 0
    // here.
    if (found == state.days.end() || found->second <= 0) return;
    --found->second;
    store.setValue(std::move(state));
}

void DrinkWaterWidget::resetDay(DrinkWaterStore& store, const QDateTime& now) {
    DrinkWaterState state = store.value();
    state.days.erase(dayKeyString(now.toLocalTime().date()));
    store.setValue(std::move(state));
}

std::vector<int> DrinkWaterWidget::reminderTimes(const DrinkWaterState& state, qint64 reminderMinutes) {
    std::vector<int> times;
    if (reminderMinutes < 1) return times;
    // Minutes since midnight: 540 is 9:00 and 1260 below is 21:00. Without a last glass the
    // reminders start at 9:00 sharp.
    qint64 anchor = 540;
    if (state.lastDrinkAt) {
        const QTime time = state.lastDrinkAt->toLocalTime().time();
        anchor = time.isValid() ? time.hour() * 60 + time.minute() : 540;
    }
    // Shifts the glass's time by whole intervals to the first slot at or after 9:00. A glass at
    // 10:20 with 60 minutes gives 80 % 60 = 20, so 9:20, 10:20 and on to 20:20. The second modulo
    // is for glasses before 9:00, where C++ leaves a negative remainder: 8:50 gives -10, then 50,
    // so 9:50.
    const qint64 offset = ((anchor - 540) % reminderMinutes + reminderMinutes) % reminderMinutes;
    // An interval of 30 minutes gives at most 25 times, so the limit of 32 matters only for
    // shorter ones.
    for (qint64 at = 540 + offset; at <= 1260 && times.size() < std::size_t(reminderLimit); at += reminderMinutes)
        times.push_back(int(at));
    return times;
}

void DrinkWaterWidget::scheduleReminders(const DrinkWaterState& state, const QString& instanceId,
                                         qint64 reminderMinutes) {
    std::vector<FocusNotificationRequest> requests;
    for (const int at : reminderTimes(state, reminderMinutes)) {
        FocusNotificationRequest request;
        //: Drink water reminder notification title
        request.title = waterText("Time for Water");
        //: Drink water reminder notification body
        request.body = waterText("Stay hydrated. Drink a glass of water, then click the widget to log it.");
        // Splits the minutes into hour and minute: 560 becomes 9:20.
        request.trigger = {platform::NotificationTrigger::Daily{at / 60, at % 60}};
        requests.push_back(std::move(request));
    }
    // This is called with an empty list too, as when the interval is 0.
    replaceFocusNotifications(notificationPrefix(instanceId), requests);
}

std::unique_ptr<BuiltInWidgetFace> DrinkWaterWidget::dockView(const BuiltInWidgetContext& context) const {
    return std::make_unique<DrinkWaterLiveView>(context, store(context.instanceId));
}

BuiltInWidgetTap DrinkWaterWidget::tap(const BuiltInWidgetContext& context) const {
    const QString instanceId = context.instanceId;
    const qint64 minutes = DrinkWaterSettings::of(context).reminderMinutes;
    // The action captures the id and the interval by value and not the context. The store and the
    // time are looked up when it runs, so a click after midnight counts for the new day.
    return BuiltInWidgetTap::perform(
        [instanceId, minutes] { addGlass(*store(instanceId), instanceId, minutes, wellnessNow()); });
}

QWidget* DrinkWaterWidget::panelView(const BuiltInWidgetContext& context, std::function<void()>) const {
    return new DrinkWaterPanel(store(context.instanceId), DrinkWaterSettings::of(context));
}

std::optional<QString> DrinkWaterWidget::tooltip(const BuiltInWidgetContext& context) const {
    return tooltipText(store(context.instanceId)->value(), DrinkWaterSettings::of(context).goal, wellnessNow());
}

void DrinkWaterWidget::pruneInstances(const QSet<QString>& keeping) const {
    pruneFocusNotifications(keeping);
}

} // namespace quayline
