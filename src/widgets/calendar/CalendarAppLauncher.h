#pragma once

#include "platform/FileViewer.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace platform {
class Workspace;
}

namespace quayline {

// How every calendar surface opens the user's calendar application: the chosen one, else the desktop's
// handler of calendar files, else the system calendar, else the "ical://" address. Two applications are
// driven to show a day: the system calendar through a script, the one whose identifier names "fantastical"
// through its URL schemes. Keeps no state: every call reads the choice anew. Main thread.
struct CalendarAppLauncher {
    static constexpr QLatin1StringView calendarMimeType{"text/calendar"};
    static constexpr QLatin1StringView systemCalendarIdentifier{"com.apple.iCal"};
    // The system's file handler for calendar files, never offered nor chosen.
    static constexpr QLatin1StringView calendarFileHandlerIdentifier{"com.apple.CalendarFileHandler"};
    static constexpr QLatin1StringView fallbackAddress{"ical://"};

    platform::FileViewer& files;
    platform::Workspace& workspace;
    // Runs a script in the background, result ignored; empty where scripts cannot run.
    std::function<void(const QString& source)> runScriptDetached;

    // The application for the stored identifier (empty: the system default), or none.
    std::optional<platform::InstalledApplication> preferredApp(const QString& storedIdentifier) const;
    std::optional<platform::InstalledApplication> defaultApp() const;
    // Opens the application; with a date, shows that local day where the application can.
    void open(const QString& storedIdentifier, const std::optional<QDateTime>& date) const;
    // True when a URL of one of the two schemes had an application and was opened.
    bool openInFantastical(const QDateTime& date) const;
    void showDateInCalendar(const QDateTime& date) const;
    // The applications that open calendar files, without the system's file handler.
    QList<platform::InstalledApplication> calendarFileHandlers() const;

    // The picker's choices: the handlers sorted by name (ties keep the desktop's order), each identifier once,
    // and a stored choice that is no longer installed last, named by its identifier.
    struct Choice {
        QString bundleId;
        QString name;
        bool operator==(const Choice&) const = default;
    };
    QList<Choice> loadInstalledApps(const QString& storedIdentifier) const;

    // The script that makes the system calendar show the day.
    static QString dayScript(QDate day);
};

// The application the stored choice (preferredCalendarAppBundleId) resolves to on the installed calendar family's
// platform; none before it is installed or when nothing resolves.
std::optional<platform::InstalledApplication> preferredCalendarApp();
// The one way every calendar surface opens the user's calendar application, with a date at that day where the
// application can. Reads the choice anew at every call; nothing before the calendar family is installed.
void openPreferredCalendarApp(const std::optional<QDateTime>& date = std::nullopt);

} // namespace quayline
