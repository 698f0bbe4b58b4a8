#pragma once

#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace platform {
class Clock;
class Scheduler;
} // namespace platform

namespace quayline {

// Hover changes of dock icons that wait while the icon row scrolls: hover stays off until `suppressUntil`,
// and one parked change per slot ("dockIconVisual", "appIconInteraction"), the latest one, runs once that
// moment has passed. Application-wide, main thread only.
class DockIconHoverSuppression {
public:
    struct DeferredResume {
        QString key;
        std::function<void()> action;
    };

    // Keeps the clock and the main-queue scheduler installed while it lives. Without one installed the
    // media time reads 0, nothing is ever suppressed and parked changes wait for an explicit resume.
    class Installation {
    public:
        Installation(const Installation&) = delete;
        Installation& operator=(const Installation&) = delete;
        ~Installation();

    private:
        friend class DockIconHoverSuppression;
        Installation() = default;
    };

    DockIconHoverSuppression() = delete;

    [[nodiscard]] static std::unique_ptr<Installation> install(const platform::Clock& clock,
                                                               platform::Scheduler& scheduler);

    // Media time in seconds on the installed clock.
    static double mediaNow();
    static double suppressUntil();
    static void setSuppressUntil(double deadline);
    static bool isSuppressed() { return mediaNow() < suppressUntil(); }

    // Parks the owner's resume in the slot and arranges that it runs once the window has passed. A second
    // resume of the same owner inside the window only replaces the action.
    static void deferResume(const QString& slotKey, const QString& owner, std::function<void()> action);
    // (Re)schedules the flush for the current deadline; the scrolling row calls it after each push.
    static void scheduleResumeFlush();
    // Runs every parked resume once the deadline has passed; reschedules itself while it has not.
    static void flushDeferredResumes();
    static bool hasPendingResumes();

    // Parks the item's change in the channel, replacing what was parked there (no flush is scheduled).
    static void defer(const QString& channel, const QString& itemKey, std::function<void()> action);
    // Runs and removes the channel's parked change, when there is one.
    static void resume(const QString& channel);
    // Drops the channel's parked change when it belongs to the item; another item's change stays.
    static void cancelDeferredResume(const QString& channel, const QString& itemKey);
    static bool hasDeferredResume(const QString& channel);

    // For tests: the time the pending flush was scheduled for (0 when none).
    static double scheduledFlushTime();

private:
    static QHash<QString, DeferredResume>& table();
};

} // namespace quayline
