/*
 * Describes the reminders widget to the framework: its name, search words, options, dock face,
 * panel and tooltip. The option values are read back through style() and listFilter(), and the
 * dock face and panel get the same two results, so both show the same selection. The tooltip is
 * built separately, from cached reminders and the current time.
 */
#include "widgets/calendar/RemindersWidget.h"

#include "core/SafeLocalizedFormat.h"
#include "platform/Clock.h"
#include "widgets/calendar/CalendarFaceText.h"
#include "widgets/calendar/CalendarFamilyEvent.h"
#include "widgets/calendar/CalendarFamilyLiveReminders.h"
#include "widgets/calendar/RemindersLivePanel.h"
#include "widgets/calendar/RemindersLiveView.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTimeZone>

namespace quayline {

namespace {

QString text(const char* source) {
    return QCoreApplication::translate("RemindersWidget", source);
}

} // namespace

QString RemindersWidget::name() const {
    //: Widget name
    return text("Reminders");
}

QStringList RemindersWidget::keywords() const {
    //: Widget search keyword
    return {text("todo"), text("task"), text("due"), text("overdue")};
}

// The ids "style" and "list" are the keys that style() and listFilter() look up, and the choice
// ids are the raw strings passed to remindersStyleFromRaw(). Renaming one here alone would make
// the reader fall back to its default.
std::vector<WidgetOptionDescriptor> RemindersWidget::optionDescriptors() const {
    const auto option = [](const char* source) { return QCoreApplication::translate("RemindersWidget", source); };
    WidgetOptionDescriptor::Choice styles{{{QStringLiteral("today"), option("Due Today")},
                                           {QStringLiteral("next"), option("Next Reminder")},
                                           {QStringLiteral("agenda"), option("Upcoming")}},
                                          QStringLiteral("today")};
    return {{QStringLiteral("style"), option("Show"), std::move(styles), std::nullopt, {}},
            {QStringLiteral("list"),
             option("List"),
             WidgetOptionDescriptor::Text{option("List name (empty = all)"), QString()},
             option("Shows only the Reminders list with this name."),
             {}}};
}

// A missing option, a value that is not a string and an unknown raw string all end as today, the
// same default the descriptor declares.
RemindersStyle RemindersWidget::style(const WidgetOptionValues& options) {
    const std::optional<WidgetOptionValue> value = options.value(QStringLiteral("style"));
    const std::optional<QString> raw = value ? value->stringValue() : std::nullopt;
    return raw ? remindersStyleFromRaw(*raw).value_or(RemindersStyle::today) : RemindersStyle::today;
}

// A missing or non-string value becomes the empty string, which the option's label presents as all
// lists.
QString RemindersWidget::listFilter(const WidgetOptionValues& options) {
    const std::optional<WidgetOptionValue> value = options.value(QStringLiteral("list"));
    return value ? value->stringValue().value_or(QString()) : QString();
}

// Without items there is no tooltip, which differs from an empty list: that still gives counts of
// zero, except in the next style, where no reminder means no text. Completed items are removed
// first, as the face does, so the numbers agree.
std::optional<QString> RemindersWidget::tooltipText(const std::optional<QList<CalendarFamilyReminder>>& items,
                                                    RemindersStyle style, const QDateTime& now) {
    if (!items) return std::nullopt;
    QList<CalendarFamilyReminder> kept = *items;
    kept.removeIf([](const CalendarFamilyReminder& r) { return r.isCompleted; });
    const CalendarFamilyReminderDigest digest{kept, now};
    switch (style) {
    case RemindersStyle::agenda: {
        const qlonglong count = digest.upcoming().size();
        // One gives "1 upcoming reminder"; zero and other counts take the plural.
        return SafeLocalizedFormat::format(count == 1 ? "%lld upcoming reminder" : "%lld upcoming reminders", count);
    }
    case RemindersStyle::next: {
        const std::optional<CalendarFamilyReminder> next = digest.nextReminder();
        if (!next) return std::nullopt;
        return next->displayTitle();
    }
    case RemindersStyle::today:
        // Leaves the switch for the shared return below, so a value outside the listed cases also
        // gets the today text.
        break;
    }
    return SafeLocalizedFormat::format("%lld due today, %lld overdue", qlonglong(digest.dueToday().size()),
                                       qlonglong(digest.overdue().size()));
}

std::unique_ptr<BuiltInWidgetFace> RemindersWidget::dockView(const BuiltInWidgetContext& context) const {
    return std::make_unique<RemindersLiveView>(context, style(context.options), listFilter(context.options));
}

// Returns a plain pointer from new and moves `dismiss` into the panel; this object keeps neither.
QWidget* RemindersWidget::panelView(const BuiltInWidgetContext& context, std::function<void()> dismiss) const {
    return new RemindersLivePanel(context, style(context.options), listFilter(context.options), std::move(dismiss));
}

std::optional<QString> RemindersWidget::tooltip(const BuiltInWidgetContext& context) const {
    // The clock service is preferred when present, with system time as the fallback, so a supplied
    // clock also decides what counts as overdue.
    const QDateTime now = context.services.clock ? context.services.clock->wallNow() : QDateTime::currentDateTime();
    return tooltipText(CalendarFamilyLiveReminders::reminderCache(context.instanceId), style(context.options), now);
}

} // namespace quayline
