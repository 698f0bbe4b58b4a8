/*
 * Feeds lock and screensaver reports from a simulated session to the lock observer and checks the
 * signals it sends, the state it holds and the lines it logs. Lock and unlock reports change the
 * state and are passed on, while screensaver reports are logged and go no further. The reports
 * arrive directly, so the tests compare at once without settling the desktop.
 */
#include "paneforge/ScreenLockObserver.h"

#include "paneforge/LogLines.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimSessionMonitor.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace paneforge {
namespace {

// Reports of the session, in order: "lock", "unlock", "saverStart", "saverStop".
struct LockCase {
    const char* name;
    QStringList reports;
    // True stands for locked and false for unlocked; screensaver reports add no entry.
    QList<bool> sent;
    bool lockedAtEnd;
};

class ScreenLockObserverTest : public ::testing::TestWithParam<LockCase> {};

TEST_P(ScreenLockObserverTest, sends_each_change_of_the_last_report) {
    platform::sim::SimDesktop desktop;
    auto& session = desktop.sessionMonitor();
    ScreenLockObserver observer(session);
    // Constructing an observer is enough to make it the shared one.
    EXPECT_EQ(ScreenLockObserver::shared(), &observer);
    EXPECT_FALSE(observer.isLocked());
    QList<bool> sent;
    QObject::connect(&observer, &ScreenLockObserver::events, [&](bool locked) { sent.append(locked); });
    for (const QString& report : GetParam().reports) {
        if (report == "lock")
            session.lockScreen();
        else if (report == "unlock")
            session.unlockScreen();
        else if (report == "saverStart")
            session.startScreensaver();
        else if (report == "saverStop")
            session.stopScreensaver();
    }
    EXPECT_EQ(sent, GetParam().sent);
    EXPECT_EQ(observer.isLocked(), GetParam().lockedAtEnd);
}

// The third case shows that "no report yet" differs from "unlocked": isLocked() is false from the
// start, yet the first unlock is still sent. In the second case the end of the screensaver must
// not be taken for an unlock.
INSTANTIATE_TEST_SUITE_P(
    Reports, ScreenLockObserverTest,
    ::testing::Values(LockCase{"screensaver_then_lock", {"saverStart", "lock"}, {true}, true},
                      LockCase{"screensaver_stops_while_locked", {"lock", "saverStop", "unlock"}, {true, false}, false},
                      LockCase{"first_unlock_is_sent", {"unlock"}, {false}, false},
                      LockCase{"lock_unlock_lock", {"lock", "unlock", "lock"}, {true, false, true}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScreenLockObserver, logs_every_report_at_its_level) {
    test::LogLines log;
    platform::sim::SimDesktop desktop;
    ScreenLockObserver observer(desktop.sessionMonitor());
    desktop.sessionMonitor().startScreensaver();
    desktop.sessionMonitor().lockScreen();
    desktop.sessionMonitor().stopScreensaver();
    desktop.sessionMonitor().unlockScreen();
    // The whole log is compared, so an extra line would fail too. Lock changes are logged as INFO
    // and screensaver changes as DEBUG; nothing follows the bar because these lines have no
    // details.
    EXPECT_EQ(log.lines(),
              (QStringList{"DEBUG ScreenLock: screensaver started | ", "INFO ScreenLock: screen locked | ",
                           "DEBUG ScreenLock: screensaver stopped | ", "INFO ScreenLock: screen unlocked | "}));
}

} // namespace
} // namespace paneforge
