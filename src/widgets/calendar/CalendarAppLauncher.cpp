/*
 * Chooses the calendar application and opens it, on a given day where the application allows it.
 * The free functions read the stored choice from the settings and build a launcher for each call;
 * the launcher resolves that choice with preferredApp() and open() picks the way to start it.
 * loadInstalledApps() lists the choices for the same setting.
 */
#include "widgets/calendar/CalendarAppLauncher.h"

#include "core/LocalizedStandardCompare.h"
#include "platform/Platform.h"
#include "platform/Workspace.h"
#include "settings/store/SettingsStore.h"
#include "settings/store/WidgetKeys.h"
#include "widgets/calendar/CalendarFamilyShared.h"

#include <QStringList>
#include <QUrl>

#include <algorithm>

namespace quayline {

namespace {

// This handler opens calendar files but is not offered as a calendar; defaultApp() and
// calendarFileHandlers() both leave it out.
bool isCalendarFileHandler(const platform::InstalledApplication& application) {
    return application.bundleIdentifier == CalendarAppLauncher::calendarFileHandlerIdentifier;
}

// Empty while the platform or the shared calendar family is absent; the free functions then return
// nothing or open nothing.
std::optional<CalendarAppLauncher> installedLauncher() {
    platform::Platform* platform = CalendarFamilyShared::platform();
    CalendarFamilyShared* family = CalendarFamilyShared::shared();
    if (!platform || !family) return std::nullopt;
    return CalendarAppLauncher{platform->fileViewer(), platform->workspace(), family->runScriptDetached()};
}

} // namespace

std::optional<platform::InstalledApplication> preferredCalendarApp() {
    const std::optional<CalendarAppLauncher> launcher = installedLauncher();
    if (!launcher) return std::nullopt;
    return launcher->preferredApp(SettingsStore::read(SettingsKeys::preferredCalendarAppBundleId()));
}

void openPreferredCalendarApp(const std::optional<QDateTime>& date) {
    if (const std::optional<CalendarAppLauncher> launcher = installedLauncher())
        launcher->open(SettingsStore::read(SettingsKeys::preferredCalendarAppBundleId()), date);
}

std::optional<platform::InstalledApplication> CalendarAppLauncher::preferredApp(const QString& storedIdentifier) const {
    // A stored application that can no longer be found falls through to the default, so an
    // outdated setting still yields a calendar.
    if (!storedIdentifier.isEmpty())
        if (auto application = files.applicationWithIdentifier(storedIdentifier)) return application;
    return defaultApp();
}

std::optional<platform::InstalledApplication> CalendarAppLauncher::defaultApp() const {
    if (auto handler = files.defaultHandler(calendarMimeType); handler && !isCalendarFileHandler(*handler))
        return handler;
    return files.applicationWithIdentifier(systemCalendarIdentifier);
}

// Without a date, or when the application has no identifier, the application is simply launched.
// The dated routes come first because each replaces that launch.
void CalendarAppLauncher::open(const QString& storedIdentifier, const std::optional<QDateTime>& date) const {
    const std::optional<platform::InstalledApplication> application = preferredApp(storedIdentifier);
    if (date && application && !application->bundleIdentifier.isEmpty()) {
        const QString& identifier = application->bundleIdentifier;
        // Matches part of the identifier in any case, so variants of the application count too. If
        // no URL can be opened for it, control goes on to the plain launch below.
        if (identifier.contains(QLatin1StringView("fantastical"), Qt::CaseInsensitive) && openInFantastical(*date))
            return;
        if (identifier == systemCalendarIdentifier) {
            // The script brings the calendar forward itself.
            showDateInCalendar(*date);
            return;
        }
    }
    if (!application) {
        files.openWithDefaultApplication(QUrl(fallbackAddress), {});
        return;
    }
    workspace.launchApplication({.bundleIdentifier = application->bundleIdentifier, .bundlePath = application->path},
                                {});
}

// Tries the newer scheme first and uses the first one that has a handler. False means nothing was
// opened, so the caller can still launch the application.
bool CalendarAppLauncher::openInFantastical(const QDateTime& date) const {
    // The day is taken in local time: a moment late in the evening in UTC may already be the next
    // day for the user.
    const QString day = date.toLocalTime().date().toString(Qt::ISODate);
    for (const char* scheme : {"x-fantastical3", "x-fantastical2"}) {
        if (!files.schemeHandler(QString::fromLatin1(scheme))) continue;
        const QUrl url(QString::fromLatin1(scheme) + QLatin1StringView("://show/calendar/") + day);
        if (!url.isValid()) continue;
        files.openWithDefaultApplication(url, {});
        return true;
    }
    return false;
}

// The day is set to 1 before year and month, because the script starts from today's date. If today
// is the 31st, setting the month to 2 first would roll over into March, and the final day would
// land in the wrong month. Only numbers are inserted, so the script does not depend on the
// locale's date format.
QString CalendarAppLauncher::dayScript(QDate day) {
    return QStringList{
        QStringLiteral("tell application \"Calendar\""),
        QStringLiteral("activate"),
        QStringLiteral("set targetDate to current date"),
        QStringLiteral("set day of targetDate to 1"),
        QStringLiteral("set year of targetDate to ") + QString::number(day.year()),
        QStringLiteral("set month of targetDate to ") + QString::number(day.month()),
        QStringLiteral("set day of targetDate to ") + QString::number(day.day()),
        QStringLiteral("view calendar at targetDate"),
        QStringLiteral("end tell"),
    }
        .join(u'\n');
}

void CalendarAppLauncher::showDateInCalendar(const QDateTime& date) const {
    const QDate day = date.toLocalTime().date();
    // An invalid date would put meaningless numbers into the script, and calling an empty
    // std::function would throw.
    if (!day.isValid() || !runScriptDetached) return;
    runScriptDetached(dayScript(day));
}

QList<platform::InstalledApplication> CalendarAppLauncher::calendarFileHandlers() const {
    QList<platform::InstalledApplication> handlers = files.handlers(calendarMimeType);
    handlers.removeIf(isCalendarFileHandler);
    return handlers;
}

QList<CalendarAppLauncher::Choice> CalendarAppLauncher::loadInstalledApps(const QString& storedIdentifier) const {
    QList<Choice> choices;
    QStringList seen;
    for (const platform::InstalledApplication& application : calendarFileHandlers()) {
        // Applications without an identifier cannot be stored as a choice. Of several with the
        // same identifier, the first one the platform lists is kept.
        if (application.bundleIdentifier.isEmpty() || seen.contains(application.bundleIdentifier)) continue;
        seen.append(application.bundleIdentifier);
        choices.append({application.bundleIdentifier, application.displayName});
    }
    const QCollator collator = localizedStandardCollator();
    // The stable sort leaves equal names in the order in which the platform listed them.
    std::stable_sort(choices.begin(), choices.end(),
                     [&](const Choice& a, const Choice& b) { return collator.compare(a.name, b.name) < 0; });
    // Appended after sorting, so a stored choice that is not among the handlers stands last, under
    // its identifier as its name. The current setting thus stays in the list.
    if (!storedIdentifier.isEmpty() && !seen.contains(storedIdentifier))
        choices.append({storedIdentifier, storedIdentifier});
    return choices;
}

} // namespace quayline
