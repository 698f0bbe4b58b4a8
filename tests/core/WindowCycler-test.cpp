/*
 * Clicks through the windows of simulated apps and checks which window WindowCycler focuses next.
 * The desktop supplies the running apps and the frontmost one, FakeWindows supplies the window
 * lists and records each request in order, and a launch action notes when an app is opened
 * instead. Focusing runs as a task after the click, so the desktop has to settle before the
 * recorded calls are complete. The cycler keeps its key, order and last window between clicks, and
 * several tests depend on that memory.
 */
#include "core/WindowCycler.h"

#include "core/DebugLogger.h"
#include "core/WindowCyclingProtocol.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimWorkspace.h"
#include "settings/store/ApplicationKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/DebugLogLines.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QSet>

using namespace std::chrono_literals;
using quayline::WindowCycler;
using quayline::WindowCyclingApp;

namespace {

// The window package as window cycling sees it: windows per pid, most recently used first.
class FakeWindows : public quayline::WindowCyclingProtocol {
public:
    // A pid with no entry gives an empty list, the same as an app whose windows have all closed.
    QList<quint32> windowsOfApp(const platform::RunningApp& app) override { return windows.value(app.pid); }
    // The request is noted before the outcome, so failed attempts show up in calls too. The
    // completion runs at once, inside this call, with an error text for a number in failing and
    // nothing on success.
    void focusWindow(quint32 number, FocusCompletion completion) override {
        calls.append(QStringLiteral("focus %1").arg(number));
        completion(failing.contains(number) ? std::optional<QString>(QStringLiteral("not answering")) : std::nullopt);
    }
    // Answers true just for numbers in discoverable, which stand for windows that exist but are
    // missing from windowsOfApp.
    void findWindow(quint32 number, std::function<void(bool)> completion) override {
        calls.append(QStringLiteral("find %1").arg(number));
        completion(discoverable.contains(number));
    }
    bool isWindowOffAllSpaces(quint32 number) override { return stashed.contains(number); }
    void restoreStashedWindow(quint32 number) override { calls.append(QStringLiteral("restore %1").arg(number)); }
    // Separate from focusWindow so that the recorded calls show which of the two routes the cycler
    // took.
    void focusFoundWindow(quint32 number, FocusCompletion completion) override {
        calls.append(QStringLiteral("focusFound %1").arg(number));
        completion(failing.contains(number) ? std::optional<QString>(QStringLiteral("gone")) : std::nullopt);
    }
    void centerMouseInWindow(quint32 number) override { calls.append(QStringLiteral("center %1").arg(number)); }

    QHash<pid_t, QList<quint32>> windows;
    QSet<quint32> failing;
    QSet<quint32> discoverable;
    QSet<quint32> stashed;
    QStringList calls;
};

constexpr quint32 A = 101, B = 102, C = 103, D = 104;

class WindowCyclerTest : public ::testing::Test {
protected:
    // App 30 is put in front and has no windows, so mail and notes both start out inactive. Mail
    // owns 101, 102 and 103, and notes owns 104.
    void SetUp() override {
        for (const auto& [pid, identifier] : {std::pair{10, "org.example.mail"}, std::pair{20, "org.example.notes"},
                                              std::pair{30, "org.example.other"}}) {
            platform::RunningApp running;
            running.pid = pid;
            running.bundleIdentifier = QString::fromLatin1(identifier);
            m_desktop.addApp(running);
        }
        m_desktop.workspace().setFrontmost(30);
        m_windows.windows = {{10, {A, B, C}}, {20, {D}}};
    }
    // The logger is global and was installed with parts of m_desktop, so it has to be removed
    // before the fixture's members are destroyed.
    void TearDown() override { quayline::DebugLogger::uninstall(); }

    // A pid that matches no running app leaves runningApp empty, which is how a test gets an app
    // that is not running. The launch action just appends the key to m_launched.
    WindowCyclingApp app(pid_t pid, const QString& key, std::optional<quint32> windowID = std::nullopt) {
        WindowCyclingApp state{key, std::nullopt, windowID, [this, key] { m_launched.append(key); }};
        for (const auto& running : m_desktop.workspace().runningApplications())
            if (running.pid == pid) state.runningApp = running;
        return state;
    }
    WindowCyclingApp mail() { return app(10, QStringLiteral("mail")); }

    // Each click, then its focus task.
    QStringList click(const WindowCyclingApp& state, int times = 1) {
        // Clearing first makes the result hold the calls of this batch alone, while the cycler
        // keeps its place from earlier batches.
        m_windows.calls.clear();
        for (int i = 0; i < times; ++i) {
            m_cycler.cycle(state);
            // Settling after every click lets its focus task finish before the next click; without
            // it the clicks would pile up.
            EXPECT_TRUE(m_desktop.settle());
        }
        return m_windows.calls;
    }

    QStringList logLines() { return quayline::test::debugLogLines(m_desktop, QStringLiteral("[WindowCycler]")); }
    void startLogging() {
        // Debug mode is switched on before the logger is installed and starts observing, and the
        // settle lets that take effect before the first click to be logged.
        quayline::SettingsStore::write(quayline::SettingsKeys::debugModeEnabled(), true);
        quayline::DebugLogger::install(m_desktop.fileLocations(), m_desktop.platform().scheduler(),
                                       m_desktop.platform().clock());
        quayline::DebugLogger::startObserving();
        ASSERT_TRUE(m_desktop.settle());
    }

    quayline::test::TemporarySettingsStore m_store;
    platform::sim::SimDesktop m_desktop;
    FakeWindows m_windows;
    // Built from the desktop and the fake windows, so it has to be declared after both.
    WindowCycler m_cycler{m_desktop.platform(), m_windows};
    QStringList m_launched;
};

// Three windows and four clicks visit the indexes 0, 1, 2 and then 0 again. The log tells the
// first focus of a cycle apart from the later steps.
TEST_F(WindowCyclerTest, clicks_on_an_inactive_app_walk_its_windows_and_wrap_around) {
    startLogging();
    EXPECT_EQ(click(mail(), 4), (QStringList{"focus 101", "focus 102", "focus 103", "focus 101"}));
    EXPECT_EQ(logLines(), (QStringList{
                              "[WindowCycler] initial focus - key=mail windowId=101 startIndex=0 totalWindows=3",
                              "[WindowCycler] bringToFront OK - key=mail windowId=101",
                              "[WindowCycler] cycle - key=mail windowId=102 index=1/3",
                              "[WindowCycler] bringToFront OK - key=mail windowId=102",
                              "[WindowCycler] cycle - key=mail windowId=103 index=2/3",
                              "[WindowCycler] bringToFront OK - key=mail windowId=103",
                              "[WindowCycler] cycle - key=mail windowId=101 index=0/3",
                              "[WindowCycler] bringToFront OK - key=mail windowId=101",
                          }));
}

TEST_F(WindowCyclerTest, the_first_click_on_the_active_app_skips_its_front_window) {
    // Mail is now active and 101 is already in front, so focusing it would look as if the click
    // did nothing; the cycle starts at 102. With a single window there is nothing to skip to, so
    // 104 is focused anyway.
    m_desktop.workspace().setFrontmost(10);
    m_windows.windows[10] = {A, B};
    EXPECT_EQ(click(mail()), QStringList{"focus 102"});

    m_desktop.workspace().setFrontmost(20);
    EXPECT_EQ(click(app(20, QStringLiteral("notes"))), QStringList{"focus 104"}) << "a single window";
}

TEST_F(WindowCyclerTest, closed_windows_leave_the_order_and_new_ones_join_its_end) {
    click(mail(), 3); // A, B, C
    // C was focused last and is now closed, while D is new and listed first by the window package.
    // The order in use keeps A and B in place and puts D at the end, so the next clicks give 102
    // and 104.
    m_windows.windows[10] = {D, A, B};
    EXPECT_EQ(click(mail(), 2), (QStringList{"focus 102", "focus 104"})) << "order A, B, D without C";
    EXPECT_EQ(m_cycler.cycleOrder(), (QList<quint32>{A, B, D}));
}

TEST_F(WindowCyclerTest, another_apps_click_starts_a_new_cycle) {
    click(mail(), 2); // A, B
    click(app(20, QStringLiteral("notes")));
    // Had the first cycle survived the click on notes, this click would have gone on to 103.
    EXPECT_EQ(click(mail()), QStringList{"focus 101"});
}

TEST_F(WindowCyclerTest, apps_without_windows_are_activated_or_launched_and_the_cycle_stays) {
    startLogging();
    m_windows.windows.remove(20);
    click(app(20, QStringLiteral("notes")));
    click(app(99, QStringLiteral("absent")));
    EXPECT_EQ(m_launched, (QStringList{"notes", "absent"}));
    // Neither app had a window to focus, so no cycle was started and the key is still unset.
    EXPECT_FALSE(m_cycler.cycleKey());
    EXPECT_TRUE(m_windows.calls.isEmpty());
    EXPECT_EQ(logLines(), (QStringList{"[WindowCycler] launch (no windows) - key=notes pid=20",
                                       "[WindowCycler] launch (no runningApp) - key=absent"}));
}

TEST_F(WindowCyclerTest, a_cycle_whose_windows_all_closed_launches_the_app) {
    click(mail());
    // The app keeps running but its list is empty. The click launches it and leaves the earlier
    // cycle's key as it was.
    m_windows.windows[10] = {};
    click(mail());
    EXPECT_EQ(m_launched, QStringList{"mail"});
    EXPECT_EQ(m_cycler.cycleKey(), QStringLiteral("mail")) << "no windows is caught before the cycle";
}

TEST_F(WindowCyclerTest, a_failed_focus_is_logged_and_the_next_click_moves_on) {
    startLogging();
    m_windows.failing = {A};
    click(mail());
    // The window is remembered although focusing it failed. Otherwise the next click would try 101
    // again and the cycle would be stuck there.
    EXPECT_EQ(m_cycler.lastWindowID(), A);
    EXPECT_EQ(click(mail()), QStringList{"focus 102"});
    EXPECT_EQ(logLines().value(1), "[WindowCycler] bringToFront FAILED - key=mail windowId=101 error=not answering");
}

TEST_F(WindowCyclerTest, a_bound_window_is_focused_found_on_demand_or_turned_into_a_cycle) {
    // Window 102 is in the app's own list, so it is focused directly, without a search. It becomes
    // the last window, but no cycle order is built.
    m_cycler.focusWindow(app(10, QStringLiteral("mail"), B));
    ASSERT_TRUE(m_desktop.settle());
    EXPECT_EQ(m_windows.calls, QStringList{"focus 102"});
    EXPECT_EQ(m_cycler.lastWindowID(), B);
    EXPECT_EQ(m_cycler.cycleOrder(), QList<quint32>{}) << "the order is left alone";

    // Not tracked, but the window package finds it; it was stashed by the window hider.
    m_windows.calls.clear();
    m_windows.discoverable = {201};
    // A stashed window must be restored before it is focused, and the mouse is centred in it last.
    // The expected calls fix that order.
    m_windows.stashed = {201};
    m_cycler.focusWindow(app(10, QStringLiteral("mail"), 201));
    ASSERT_TRUE(m_desktop.settle());
    EXPECT_EQ(m_windows.calls, (QStringList{"find 201", "restore 201", "focusFound 201", "center 201"}));
    EXPECT_EQ(m_cycler.lastWindowID(), 201u);

    // Nowhere to be found: a cycle over the app's windows.
    m_windows.calls.clear();
    // The search for 999 fails, so the binding is given up and the click acts as a normal one on
    // notes, whose single window is 104.
    m_cycler.focusWindow(app(20, QStringLiteral("notes"), 999));
    ASSERT_TRUE(m_desktop.settle());
    EXPECT_EQ(m_windows.calls, (QStringList{"find 999", "focus 104"}));
    EXPECT_EQ(m_cycler.cycleKey(), QStringLiteral("notes"));
}

} // namespace
