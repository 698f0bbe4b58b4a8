/*
 * Keeps a repeating break reminder per widget instance and words it for the dock, the panel and
 * the tooltip. Options become a PostureSettings, while a PostureState in the instance's store
 * records the anchor, the pause and the settings last scheduled. restart() and setPaused() write
 * that state and then replace the instance's notifications, so stored times and scheduled times
 * must change together. sync() compares settings with state and restarts when they differ or a
 * pause has run out. The display methods derive their times from the state and the given clock and
 * write nothing.
 */
#include "widgets/wellness/PostureWidget.h"

#include "core/SafeLocalizedFormat.h"
#include "core/SharedFormatting.h"
#include "settings/store/StoredJson.h"
#include "widgets/clocks/FocusNotifications.h"
#include "widgets/wellness/PostureViews.h"
#include "widgets/wellness/WellnessFace.h"

#include <QCoreApplication>

#include <cmath>

namespace quayline {

namespace {

QString postureText(const char* text, const char* role = nullptr) {
    return QCoreApplication::translate("Posture", text, role);
}

// A week of minutes holds any interval the editor offers; larger stored values are held here so the grid's dates
// stay within what a date can hold.
constexpr qint64 intervalLimit = 7 * 24 * 60;

// Rounds to whole milliseconds, because QDateTime holds nothing finer: 1.2345 s adds 1235 ms.
QDateTime plusSeconds(const QDateTime& date, double seconds) {
    return date.addMSecs(qint64(std::llround(seconds * 1000)));
}

} // namespace

// These strings are stored, both as the "kind" option and as scheduledKind. Renaming one makes
// saved options fall back to posture and makes sync() see a changed kind.
QString postureKindRawValue(PostureReminderKind kind) {
    switch (kind) {
    case PostureReminderKind::stretch:
        return QStringLiteral("stretch");
    case PostureReminderKind::eyes:
        return QStringLiteral("eyes");
    case PostureReminderKind::posture:
        break;
    }
    return QStringLiteral("posture");
}

// Searches the forward mapping instead of keeping a second table, so the two directions cannot
// disagree. A new kind must be added to this list or its stored string will not be recognised. The
// match is exact, including case.
std::optional<PostureReminderKind> postureKindFromRawValue(const QString& raw) {
    for (const PostureReminderKind kind :
         {PostureReminderKind::posture, PostureReminderKind::stretch, PostureReminderKind::eyes})
        if (postureKindRawValue(kind) == raw) return kind;
    return std::nullopt;
}

QString postureKindTitle(PostureReminderKind kind) {
    switch (kind) {
    case PostureReminderKind::stretch:
        return postureText("Stretch Break", "Break reminder type");
    case PostureReminderKind::eyes:
        return postureText("Eye Break", "Break reminder type: the 20-20-20 rule");
    case PostureReminderKind::posture:
        break;
    }
    return postureText("Posture Check", "Break reminder type");
}

QString postureKindShortTitle(PostureReminderKind kind) {
    switch (kind) {
    case PostureReminderKind::stretch:
        return postureText("Stretch", "Break reminder type, short");
    case PostureReminderKind::eyes:
        return postureText("Eyes", "Break reminder type, short");
    case PostureReminderKind::posture:
        break;
    }
    return postureText("Posture", "Break reminder type, short");
}

QString postureKindSymbol(PostureReminderKind kind) {
    switch (kind) {
    case PostureReminderKind::stretch:
        return QStringLiteral("figure.flexibility");
    case PostureReminderKind::eyes:
        return QStringLiteral("eye");
    case PostureReminderKind::posture:
        break;
    }
    return QStringLiteral("figure.stand");
}

QColor postureKindColour(PostureReminderKind kind) {
    switch (kind) {
    case PostureReminderKind::stretch:
        return QColor(52, 199, 89);
    case PostureReminderKind::eyes:
        return QColor(88, 86, 214);
    case PostureReminderKind::posture:
        break;
    }
    return QColor(175, 82, 222);
}

// The text also serves as the notification body, so it has to make sense away from the widget.
QString postureKindTip(PostureReminderKind kind) {
    switch (kind) {
    case PostureReminderKind::stretch:
        return postureText("Stand up and move for a minute. Roll your shoulders, stretch your neck side to side and "
                           "reach overhead.",
                           "Stretch reminder tip");
    case PostureReminderKind::eyes:
        return postureText("Follow the 20-20-20 rule: look at something 20 feet (6 meters) away for 20 seconds.",
                           "Eye break reminder tip");
    case PostureReminderKind::posture:
        break;
    }
    return postureText("Sit back, lift your chest and relax your shoulders. Keep your feet flat and the top of your "
                       "screen at eye level.",
                       "Posture reminder tip");
}

PostureSettings PostureSettings::of(const BuiltInWidgetContext& context) {
    PostureSettings settings;
    settings.instanceId = context.instanceId;
    // A missing option, a value that is not a string and an unknown string all end as posture.
    const std::optional<WidgetOptionValue> kind = context.options.value(QStringLiteral("kind"));
    const std::optional<QString> raw = kind ? kind->stringValue() : std::nullopt;
    settings.kind =
        raw ? postureKindFromRawValue(*raw).value_or(PostureReminderKind::posture) : PostureReminderKind::posture;
    settings.minutes = boundedOption(context.options, QStringLiteral("intervalMinutes"), 1, intervalLimit);
    return settings;
}

// Gives the first grid point strictly after now. With an anchor at 10:00 and 1800 s, at 10:40
// since is 2400, floor(1.33) + 1 is 2, and the result is 11:00. Exactly at 10:30 the result is
// also 11:00, as that reminder is already due.
QDateTime PostureState::nextReminder(const QDateTime& now, qint64 intervalSeconds) const {
    const double i = double(intervalSeconds);
    // The first reminder comes one full interval after the pause ends, matching the one-shot
    // notification that setPaused() schedules.
    if (isPaused(now)) return plusSeconds(*pausedUntil, i);
    if (anchor && i > 0) {
        const double since = double(anchor->msecsTo(now)) / 1000.0;
        // An anchor still ahead of now makes since negative. The lower limit of 1 then gives
        // anchor plus one interval and not the anchor itself or a point before it.
        const double k = std::max(1.0, std::floor(since / i) + 1);
        return plusSeconds(*anchor, k * i);
    }
    // Without an anchor the answer moves along with now; it settles once restart() has stored one.
    return plusSeconds(now, i);
}

// The share of the interval still to run: 20 minutes left of 30 gives 0.67. During a pause the
// time left is longer than one interval, so the clamp holds the result at 1 until the pause is
// over.
double PostureState::remainingFraction(const QDateTime& now, qint64 intervalSeconds) const {
    // Avoids dividing by zero below.
    if (intervalSeconds <= 0) return 0;
    const double left = double(now.msecsTo(nextReminder(now, intervalSeconds))) / 1000.0;
    return std::clamp(left / double(intervalSeconds), 0.0, 1.0);
}

// Unset dates are left out of the object, which fromJson() reads back as unset.
QJsonObject PostureState::toJson() const {
    QJsonObject object{{"scheduledMinutes", double(scheduledMinutes)}, {"scheduledKind", scheduledKind}};
    if (anchor) object.insert("anchor", StoredJson::fromDate(*anchor));
    if (pausedUntil) object.insert("pausedUntil", StoredJson::fromDate(*pausedUntil));
    return object;
}

// Minutes and kind are required, the two dates optional. The kind string is not checked against
// the known kinds, as an unknown one simply differs from the settings in sync() and leads to a
// restart.
std::optional<PostureState> PostureState::fromJson(const QJsonObject& object) {
    const std::optional<qint64> minutes = StoredJson::toInteger<qint64>(object.value("scheduledMinutes"));
    const QJsonValue kind = object.value("scheduledKind");
    if (!minutes || !kind.isString()) return std::nullopt;
    PostureState state;
    state.scheduledMinutes = *minutes;
    state.scheduledKind = kind.toString();
    for (const auto& [key, field] :
         {std::pair{"anchor", &state.anchor}, std::pair{"pausedUntil", &state.pausedUntil}}) {
        const QJsonValue value = object.value(QLatin1String(key));
        if (value.isUndefined() || value.isNull()) continue;
        *field = StoredJson::toDate(value);
        // A date that is present but unreadable rejects the whole state; dropping just that date
        // could turn a paused state into a running one.
        if (!*field) return std::nullopt;
    }
    return state;
}

QString PostureWidget::name() const {
    //: Widget name
    return postureText("Break Reminder");
}

QStringList PostureWidget::keywords() const {
    //: Widget search keyword
    return {postureText("posture"), postureText("stretch"), postureText("eyes"), postureText("20-20-20"),
            postureText("health")};
}

// The editor offers 5 to 120 minutes in steps of 5, narrower than the 1 to 10080 that
// PostureSettings::of() passes as bounds. The option keys and choice values here must stay the
// same as those read there.
std::vector<WidgetOptionDescriptor> PostureWidget::optionDescriptors() const {
    WidgetOptionDescriptor::Choice kind;
    for (const PostureReminderKind each :
         {PostureReminderKind::posture, PostureReminderKind::stretch, PostureReminderKind::eyes})
        kind.choices.push_back({postureKindRawValue(each), postureKindTitle(each)});
    kind.default_ = QStringLiteral("posture");
    WidgetOptionDescriptor::Number interval;
    interval.lowerBound = 5;
    interval.upperBound = 120;
    interval.step = 5;
    interval.default_ = 30;
    //: Minutes unit suffix
    interval.unit = postureText("min");
    //: Break reminder widget option
    return {{QStringLiteral("kind"), postureText("Reminder"), kind, std::nullopt, {}},
            {QStringLiteral("intervalMinutes"), postureText("Remind Every"), interval, std::nullopt, {}}};
}

// The default state has no anchor, so the first sync() of a new instance starts its countdown.
std::shared_ptr<PostureStore> PostureWidget::store(const QString& instanceId) {
    return PostureStore::store(instanceId, QStringLiteral("posture"), {});
}

// Begins a new grid at now and clears any pause. Storing the settings used is what lets sync()
// detect a later change.
void PostureWidget::restart(PostureStore& store, const PostureSettings& settings, const QDateTime& now) {
    store.setValue({now, std::nullopt, settings.minutes, postureKindRawValue(settings.kind)});
    FocusNotificationRequest request;
    request.title = postureKindTitle(settings.kind);
    request.body = postureKindTip(settings.kind);
    // The repeat period equals the grid interval and starts at about the same moment as the
    // anchor, so displayed times and notifications line up: 30 minutes repeats every 1800 s.
    request.trigger = {platform::NotificationTrigger::Every{double(settings.intervalSeconds())}};
    // The prefix contains the instance id, so other instances keep their notifications.
    replaceFocusNotifications(notificationPrefix(settings.instanceId), {request});
}

// Can be called repeatedly: when nothing has changed it writes nothing, so the running countdown
// is kept.
void PostureWidget::sync(PostureStore& store, const PostureSettings& settings, const QDateTime& now) {
    const PostureState& state = store.value();
    if (state.pausedUntil) {
        // A running pause returns without comparing settings, so an interval changed meanwhile
        // takes effect when the pause is over. The new grid then starts at now, not at the end of
        // the pause.
        if (*state.pausedUntil <= now) restart(store, settings, now);
        return;
    }
    if (!state.anchor || state.scheduledMinutes != settings.minutes ||
        state.scheduledKind != postureKindRawValue(settings.kind))
        restart(store, settings, now);
}

// Pausing at 10:00 with a 30 minute interval stores 11:00 as both pause end and anchor, and
// schedules one notification for 11:30. Resuming is a plain restart, so the time counted before
// the pause is not restored.
void PostureWidget::setPaused(bool paused, PostureStore& store, const PostureSettings& settings, const QDateTime& now) {
    if (!paused) {
        restart(store, settings, now);
        return;
    }
    const QDateTime until = now.addSecs(pauseSeconds);
    PostureState state = store.value();
    state.pausedUntil = until;
    // With the anchor at the pause end, nextReminder() gives the same time just before and just
    // after the pause runs out.
    state.anchor = until;
    store.setValue(std::move(state));
    FocusNotificationRequest request;
    request.title = postureKindTitle(settings.kind);
    request.body = postureKindTip(settings.kind);
    // One notification replaces the repeating ones, which would otherwise keep firing through the
    // pause. Repeats come back with the next restart().
    request.trigger = {platform::NotificationTrigger::At{plusSeconds(until, double(settings.intervalSeconds()))}};
    replaceFocusNotifications(notificationPrefix(settings.instanceId), {request});
}

QString PostureWidget::tooltipText(const PostureState& state, const PostureSettings& settings, const QDateTime& now) {
    if (state.isPaused(now))
        return SafeLocalizedFormat::format("Reminders paused until %@",
                                           shortTimeText(state.pausedUntil->toLocalTime().time()));
    return SafeLocalizedFormat::format(
        "%@ at %@", postureKindTitle(settings.kind),
        shortTimeText(state.nextReminder(now, settings.intervalSeconds()).toLocalTime().time()));
}

std::unique_ptr<BuiltInWidgetFace> PostureWidget::dockView(const BuiltInWidgetContext& context) const {
    return std::make_unique<PostureLiveView>(context, store(context.instanceId));
}

// The settings are copied into the action because it may run after the context is gone. The store
// and the clock are read when the tap happens, so the countdown starts from the click.
BuiltInWidgetTap PostureWidget::tap(const BuiltInWidgetContext& context) const {
    const PostureSettings settings = PostureSettings::of(context);
    return BuiltInWidgetTap::perform([settings] { restart(*store(settings.instanceId), settings, wellnessNow()); });
}

QWidget* PostureWidget::panelView(const BuiltInWidgetContext& context, std::function<void()>) const {
    return new PosturePanel(store(context.instanceId), PostureSettings::of(context), context.services);
}

std::optional<QString> PostureWidget::tooltip(const BuiltInWidgetContext& context) const {
    return tooltipText(store(context.instanceId)->value(), PostureSettings::of(context), wellnessNow());
}

// Removes notifications only; the stored states are not touched here.
void PostureWidget::pruneInstances(const QSet<QString>& keeping) const {
    pruneFocusNotifications(keeping);
}

QString postureDurationText(double seconds) {
    // Negative time counts as zero, and so do infinity and NaN. Rounding up comes before the split
    // into hours, so 3541 s becomes 60 minutes and reads "1h 0m", never "60m".
    const double minutes = std::isfinite(seconds) ? std::ceil(std::max(seconds, 0.0) / 60) : 0;
    // The limit keeps the conversion within what qint64 can hold, since converting a larger double
    // is undefined.
    const qint64 m = minutes < 9e15 ? qint64(minutes) : 0;
    if (m < 60) return SafeLocalizedFormat::format("%lldm", m);
    return SafeLocalizedFormat::format("%lldh %lldm", m / 60, m % 60);
}

} // namespace quayline
