// The active window hider on a simulated desktop with a stash, on virtual time: what a hide stashes and why it
// refuses, who gets the focus, the activation that gives windows back, the check that the stash took, and the
// start-up recovery of "stashedWindowIDs".

#include "services/window/ActiveWindowHider.h"

#include "core/DebugLogger.h"
#include "paneforge/facade/Paneforge.h"
#include "paneforge/windowserver/WindowSpaces.h"
#include "platform/PreferencesDomain.h"
#include "platform/sim/SimAccessibility.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimSpaces.h"
#include "platform/sim/SimWindowServer.h"
#include "platform/sim/SimWindowStash.h"
#include "platform/sim/SimWorkspace.h"
#include "settings/store/ApplicationKeys.h"
#include "settings/store/RunningAppKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/DebugLogLines.h"
#include "support/TemporarySettingsStore.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

namespace quayline {
namespace {

using namespace std::chrono_literals;
using platform::SpaceId;
using platform::WindowId;

// Ids for the simulated display's spaces. They are added in the order 10, 12, 11, so the
// full-screen space lies between the two desktops.
constexpr SpaceId desktopOne = 10;
constexpr SpaceId fullScreenSpace = 12;
constexpr SpaceId desktopTwo = 11;

// A desktop with one display and three spaces, a tracking facade and a temporary settings store.
// The members are public because the set-up functions of the refusal cases are plain lambdas that
// work on it from outside. No hider exists at first: a test sets its scene and then calls
// makeHader's counterpart makeHider(), since building a hider already runs the start-up recovery.
class HiderWorld : public ::testing::Test {
public:
    HiderWorld() {
        // Written before the logger is installed and starts observing, because many tests read the
        // hider's debug lines.
        SettingsStore::write(SettingsKeys::debugModeEnabled(), true);
        DebugLogger::install(desktop.fileLocations(), desktop.platform().scheduler(), desktop.platform().clock());
        DebugLogger::startObserving();
        desktop.addDisplay(
            {.name = QStringLiteral("Built-in"), .frame = {0, 0, 1440, 900}, .isMain = true, .displayID = 1});
        desktop.addSpace(QStringLiteral("1"), {.id = desktopOne});
        desktop.addSpace(QStringLiteral("1"), {.id = fullScreenSpace, .type = 4});
        desktop.addSpace(QStringLiteral("1"), {.id = desktopTwo});
        facade = std::make_unique<paneforge::Paneforge>(desktop.platform());
        // The hider is handed only the platform, so the facade is set as the shared one before any
        // hider is made.
        paneforge::Paneforge::setShared(facade.get());
        facade->startTracking();
        desktop.advance(1s);
    }
    // Takes things down in the reverse order of use. The hider goes while the facade is still
    // there, and the shared pointer is cleared before the facade is freed, so it never dangles.
    // The logger is uninstalled last, but still before the members go, because it was given the
    // desktop's scheduler and clock.
    ~HiderWorld() override {
        hider.reset();
        facade->stopTracking();
        desktop.settle();
        paneforge::Paneforge::setShared(nullptr);
        facade.reset();
        desktop.settle();
        DebugLogger::uninstall();
    }

    // Returns the ids in the order of creation, and the window added last is in front. Passing 0
    // windows gives a running application with nothing on screen. The second of virtual time at
    // the end lets the facade take note of the new windows. The application is not activated, so a
    // test that needs it in front calls activate().
    QList<WindowId> addApp(pid_t pid, const QString& bundle, int windows, SpaceId space = desktopOne,
                           platform::ActivationPolicy policy = platform::ActivationPolicy::regular) {
        desktop.addApp({.pid = pid, .bundleIdentifier = bundle, .name = bundle, .activationPolicy = policy});
        QList<WindowId> ids;
        for (int i = 0; i < windows; ++i)
            ids.append(desktop.addWindow({.ownerPid = pid,
                                          .title = bundle + QString::number(i),
                                          .frame = {80.0 + 10 * i, 80, 600, 400},
                                          .isOnScreen = true,
                                          .space = space}));
        desktop.advance(1s);
        return ids;
    }
    // The added second lets everything that follows an activation finish, including the return of
    // stashed windows, so callers can check straight away.
    void activate(pid_t pid) {
        desktop.workspace().activate(pid);
        desktop.advance(1s);
    }
    // The reference holds until the next call or the end of the test. Recovery of the stored list
    // happens inside the constructor, so the list and the windows must be prepared before this is
    // called.
    ActiveWindowHider& makeHider() {
        hider = std::make_unique<ActiveWindowHider>(desktop.platform());
        return *hider;
    }
    // The list as kept in the settings, which is what a later run would find. Tests compare it
    // with hiddenWindowIDs(), the hider's own record.
    std::vector<std::int64_t> stored() const { return SettingsStore::read(SettingsKeys::stashedWindowIDs()); }
    // A stashed window counts as belonging to no space, so this tells a window that was really
    // moved from one that was only recorded.
    bool offAllSpaces(WindowId id) const {
        return paneforge::WindowSpaces::isWindowOffAllSpaces(desktop.platform(), id);
    }
    // Without the tag.
    QStringList hiderLines() {
        QStringList lines = test::debugLogLines(desktop, QStringLiteral("[WindowHider]"));
        for (QString& line : lines)
            line.remove(QStringLiteral("[WindowHider] "));
        return lines;
    }
    // With nothing in front this gives the pid of a default RunningApp instead of reading an empty
    // optional.
    pid_t frontPID() const { return desktop.workspace().frontmostApplication().value_or(platform::RunningApp{}).pid; }

    // Declared first, so it is in place before the constructor writes a setting and it outlives
    // the hider, which keeps its list there.
    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    std::unique_ptr<paneforge::Paneforge> facade;
    std::unique_ptr<ActiveWindowHider> hider;
};

// ---- refusals ----

struct RefusalCase {
    const char* name;
    // Runs on the finished fixture and before the hider is made, so it can add applications or
    // switch off parts of the desktop.
    std::function<void(HiderWorld&)> setUp;
    HideFailure::Kind kind;
    const char* message;
};

class HiderRefusalTest : public HiderWorld, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(HiderRefusalTest, a_refused_hide_stashes_nothing_and_says_why) {
    GetParam().setUp(*this);
    ActiveWindowHider& h = makeHider();
    // Caught by hand because EXPECT_THROW would check the type alone, and here the kind and the
    // message matter.
    try {
        h.hideActiveWindows();
        FAIL() << "the hide went through";
    } catch (const HideFailure& failure) {
        EXPECT_EQ(failure.kind(), GetParam().kind);
        EXPECT_EQ(failure.message(), QString::fromUtf8(GetParam().message));
    }
    // Long enough for the check a quarter of a second after a hide, so a late change to the list
    // or the windows would show up below.
    desktop.advance(1s);
    EXPECT_TRUE(stored().empty());
    // A stashed window is neither on screen nor minimized. The second condition is there for the
    // case that minimizes its window itself.
    for (const platform::WindowInfo& window : desktop.windowServer().windows())
        EXPECT_TRUE(window.isOnScreen || window.isMinimized) << window.id;
}

// Each case meets every condition but one. The window in the last case is visible and on a
// desktop, for example, so only the missing stash can cause the refusal. Spaces that cannot be
// read are treated like a space that is no desktop: the hider refuses instead of guessing.
INSTANTIATE_TEST_SUITE_P(
    Cases, HiderRefusalTest,
    ::testing::Values(
        RefusalCase{"no_app_in_front", [](HiderWorld&) {}, HideFailure::Kind::noFrontmostApp,
                    "No frontmost application is available."},
        RefusalCase{"this_application_in_front",
                    [](HiderWorld& w) {
                        w.addApp(100, QStringLiteral("com.vovudidazov.quayline"), 1);
                        w.activate(100);
                    },
                    HideFailure::Kind::noFrontmostApp, "No frontmost application is available."},
        RefusalCase{"only_minimized_or_hidden_windows",
                    [](HiderWorld& w) {
                        const QList<WindowId> ids = w.addApp(100, QStringLiteral("org.example.mail"), 1);
                        w.activate(100);
                        // Minimized after the activation, so the application stays in front and
                        // only its window drops out.
                        w.desktop.windowServer().setMinimized(ids[0], true);
                        w.desktop.advance(1s);
                    },
                    HideFailure::Kind::noVisibleWindow, "The frontmost application has no visible window to hide."},
        RefusalCase{"the_window_is_in_a_full_screen_space",
                    [](HiderWorld& w) {
                        w.addApp(100, QStringLiteral("org.example.video"), 1, fullScreenSpace);
                        w.activate(100);
                    },
                    HideFailure::Kind::notOnDesktop,
                    "Only windows on a Desktop space can be hidden. Fullscreen and tiled windows are skipped."},
        RefusalCase{"the_spaces_cannot_be_read",
                    [](HiderWorld& w) {
                        w.addApp(100, QStringLiteral("org.example.mail"), 1);
                        w.activate(100);
                        // Switched off only after the window has been added and its application
                        // activated, so just the question about its space fails.
                        w.desktop.spaces().setAvailable(false);
                    },
                    HideFailure::Kind::notOnDesktop,
                    "Only windows on a Desktop space can be hidden. Fullscreen and tiled windows are skipped."},
        RefusalCase{"the_desktop_has_no_stash",
                    [](HiderWorld& w) {
                        w.addApp(100, QStringLiteral("org.example.mail"), 1);
                        w.activate(100);
                        w.desktop.windowStash().setAvailable(false);
                    },
                    HideFailure::Kind::stashUnavailable, "The hidden-window space could not be created."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HiderWorld, a_failed_stash_names_the_servers_error_and_a_missing_stash_is_logged) {
    // Built by hand, since the rest of this test is about a stash that is missing and not about
    // one that returns an error.
    EXPECT_EQ(HideFailure::stashFailed(QStringLiteral("denied")).message(), "Hiding the window failed: denied");
    const QList<WindowId> ids = addApp(100, QStringLiteral("org.example.mail"), 1);
    activate(100);
    desktop.windowStash().setAvailable(false);
    EXPECT_THROW(makeHider().hideActiveWindows(), HideFailure);
    const QStringList lines = hiderLines();
    // One line comes from the attempt to get the space and one from the hide that needed it. The
    // first is compared by its start alone because an error text follows.
    ASSERT_EQ(lines.size(), 2) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[0].startsWith("stash space unavailable - ")) << lines[0].toStdString();
    EXPECT_EQ(lines[1], "no stash space - windowID=" + QString::number(ids[0]));
}

// ---- hiding ----

TEST_F(HiderWorld, a_hide_stashes_the_focused_window_records_it_and_focuses_the_apps_next_window) {
    const QList<WindowId> ids = addApp(100, QStringLiteral("org.example.mail"), 2);
    activate(100);
    const WindowId front = ids[1]; // the last added is in front
    ActiveWindowHider& h = makeHider();
    // Set up before the hide so that no focus request is missed.
    QSignalSpy focused(facade.get(), &paneforge::Paneforge::focusRequests);

    const paneforge::CapturedWindow hidden = h.hideActiveWindows();
    EXPECT_EQ(hidden.id, front);
    // No time has passed since the call: the move, the record and the stored list are all done
    // when hideActiveWindows() returns.
    EXPECT_TRUE(offAllSpaces(front));
    EXPECT_FALSE(desktop.windowServer().window(front)->isOnScreen);
    EXPECT_EQ(h.hiddenWindowIDs(100), QList<quint32>{front});
    EXPECT_EQ(stored(), std::vector<std::int64_t>{front});

    // Covers both the focus request, which goes to the application's other window, and the later
    // check that the window really left its space.
    desktop.advance(1s);
    ASSERT_EQ(focused.count(), 1);
    EXPECT_EQ(focused.first().first().value<std::uint32_t>(), ids[0]);
    EXPECT_EQ(h.hiddenWindowIDs(100), QList<quint32>{front}) << "the stash took";
}

TEST_F(HiderWorld, when_the_focused_window_cannot_be_read_the_first_visible_window_goes) {
    addApp(100, QStringLiteral("org.example.mail"), 2);
    activate(100);
    // Read while the application still answers, so the expected window comes from the facade's own
    // order.
    const QList<paneforge::CapturedWindow> windows = facade->appState(100)->windows();
    ASSERT_EQ(windows.size(), 2);
    // The application stays in front but no longer says which window has the focus, which leaves
    // the hider with the facade's list.
    desktop.accessibility().setResponding(100, false);
    EXPECT_EQ(makeHider().hideActiveWindows().id, windows.first().id);
}

TEST_F(HiderWorld, hiding_an_apps_only_window_activates_the_next_regular_app_in_front_else_the_file_manager) {
    // Has no window, so it cannot be picked as the next application on screen and can only come up
    // as the last resort.
    addApp(300, QStringLiteral("org.gnome.Nautilus"), 0);
    addApp(200, QStringLiteral("org.example.notes"), 1);
    // Added after Notes and therefore in front of it. Picking simply the next window would
    // activate 250 instead of 200.
    addApp(250, QStringLiteral("org.example.panel"), 1, desktopOne, platform::ActivationPolicy::accessory);
    addApp(100, QStringLiteral("org.example.mail"), 1);
    activate(100);
    ActiveWindowHider& h = makeHider();
    h.hideActiveWindows();
    desktop.advance(1s);
    EXPECT_EQ(frontPID(), 200) << "the accessory app in front of it is skipped";

    // Notes' only window goes too: what is left on screen belongs to no regular app.
    h.hideActiveWindows();
    desktop.advance(1s);
    EXPECT_EQ(frontPID(), 300);
}

TEST_F(HiderWorld, activating_the_app_gives_back_its_windows_and_ends_the_stash) {
    const QList<WindowId> mail = addApp(100, QStringLiteral("org.example.mail"), 2);
    addApp(200, QStringLiteral("org.example.notes"), 1);
    activate(100);
    ActiveWindowHider& h = makeHider();
    const WindowId first = h.hideActiveWindows().id;
    desktop.advance(1s);
    // The first hide gave the focus to the application's other window, so this call takes that one
    // and leaves Mail with nothing visible.
    const WindowId second = h.hideActiveWindows().id;
    desktop.advance(1s);
    // Both lists keep the order in which the windows were hidden.
    EXPECT_EQ(h.hiddenWindowIDs(100), (QList<quint32>{first, second}));
    EXPECT_EQ(stored(), (std::vector<std::int64_t>{first, second}));
    EXPECT_EQ(frontPID(), 200);
    // The two windows share a single stash space.
    ASSERT_EQ(desktop.windowStash().spaces().size(), 1);

    // The user switches to Desktop 2, then back to Mail.
    desktop.spaces().setCurrentSpace(QStringLiteral("1"), desktopTwo);
    activate(100);
    EXPECT_TRUE(h.hiddenWindowIDs(100).isEmpty());
    EXPECT_TRUE(stored().empty());
    for (WindowId id : mail)
        EXPECT_EQ(desktop.windowServer().window(id)->space, desktopTwo) << id;
    // The space is given up as soon as its last window leaves it, and it is destroyed once, not
    // once for each window.
    EXPECT_TRUE(desktop.windowStash().spaces().isEmpty());
    EXPECT_EQ(desktop.windowStash().destroyCount(), 1);
}

TEST_F(HiderWorld, an_owner_that_quits_is_forgotten_without_a_move) {
    const QList<WindowId> mail = addApp(100, QStringLiteral("org.example.mail"), 1);
    activate(100);
    ActiveWindowHider& h = makeHider();
    h.hideActiveWindows();
    desktop.advance(1s);
    // The windows go with their owner, so the record, the stored list and the empty space are
    // cleaned up without an activation.
    desktop.workspace().terminateApp(100);
    desktop.advance(1s);
    EXPECT_TRUE(h.hiddenWindowIDs(100).isEmpty());
    EXPECT_TRUE(stored().empty());
    EXPECT_TRUE(desktop.windowStash().spaces().isEmpty());
    // No line about restoring means the hider did not try to move windows that no longer exist.
    EXPECT_TRUE(hiderLines().filter(QStringLiteral("restore")).isEmpty());
}

TEST_F(HiderWorld, a_stash_the_server_ignored_is_dropped_a_quarter_second_later_and_the_space_stays) {
    const QList<WindowId> mail = addApp(100, QStringLiteral("org.example.mail"), 2);
    activate(100);
    // The server now takes the request and does nothing, so the hide succeeds at first and only
    // the later check can notice.
    desktop.windowStash().setIgnoresMoves(true);
    ActiveWindowHider& h = makeHider();
    const WindowId id = h.hideActiveWindows().id;
    // The check is due at 250 ms: at 200 ms the window is still recorded, and at 200 + 100 = 300
    // ms it has been dropped.
    desktop.advance(200ms);
    EXPECT_EQ(h.hiddenWindowIDs(100), QList<quint32>{id});
    desktop.advance(100ms);
    EXPECT_TRUE(h.hiddenWindowIDs(100).isEmpty());
    EXPECT_TRUE(stored().empty());
    // Unlike after a restore, the empty space is kept here, although no window is recorded any
    // more.
    EXPECT_EQ(desktop.windowStash().spaces().size(), 1);
    EXPECT_EQ(hiderLines(), QStringList{"stash did not take - windowID=" + QString::number(id)});

    // A later activation of the app moves nothing.
    activate(100);
    EXPECT_EQ(desktop.windowServer().window(id)->space, desktopOne);
}

TEST_F(HiderWorld, at_quit_every_stashed_window_comes_back_and_the_space_goes) {
    const QList<WindowId> mail = addApp(100, QStringLiteral("org.example.mail"), 1);
    const QList<WindowId> notes = addApp(200, QStringLiteral("org.example.notes"), 1);
    ActiveWindowHider& h = makeHider();
    activate(100);
    h.hideActiveWindows();
    desktop.advance(1s);
    activate(200);
    // Mail came back on activation; Notes' window is the one left at quit.
    h.hideActiveWindows();
    desktop.advance(1s);
    ASSERT_TRUE(offAllSpaces(notes[0]));
    // Nothing advances the clock between this call and the checks, so the windows must be back and
    // the list cleared by the time it returns, as they have to be at quit.
    h.restoreAll();
    EXPECT_FALSE(offAllSpaces(notes[0]));
    EXPECT_FALSE(offAllSpaces(mail[0]));
    EXPECT_TRUE(stored().empty());
    EXPECT_TRUE(desktop.windowStash().spaces().isEmpty());
}

// ---- without an instance ----

TEST_F(HiderWorld, start_up_recovery_clears_the_list_and_brings_back_listed_windows_that_belong_to_no_space) {
    const QList<WindowId> mail = addApp(100, QStringLiteral("org.example.mail"), 2);
    // Leaves the window as an earlier run would have: it exists but lies on no space. The second
    // window keeps its space.
    desktop.windowServer().changeWindow(mail[0], [](platform::WindowInfo& w) {
        w.space.reset();
        w.isOnScreen = false;
    });
    desktop.spaces().setCurrentSpace(QStringLiteral("1"), desktopTwo);
    // -1 and 4294967296, which is 2^32, lie just outside the range of a 32-bit window number. They
    // are logged and skipped, because cutting them down to 32 bits could name some other window.
    SettingsStore::write(SettingsKeys::stashedWindowIDs(),
                         std::vector<std::int64_t>{-1, std::int64_t(mail[0]), 4294967296LL, std::int64_t(mail[1])});
    makeHider();
    // The whole list is cleared, the skipped values included, so the next start does not meet them
    // again.
    EXPECT_TRUE(stored().empty());
    EXPECT_EQ(desktop.windowServer().window(mail[0])->space, desktopTwo);
    EXPECT_EQ(desktop.windowServer().window(mail[1])->space, desktopOne) << "on a space already: left alone";
    EXPECT_EQ(hiderLines(), (QStringList{"recovery skipped - value=-1", "recovery skipped - value=4294967296"}));
}

TEST_F(HiderWorld, start_up_recovery_skips_entries_that_are_no_numbers_and_keeps_the_others) {
    const QList<WindowId> mail = addApp(100, QStringLiteral("org.example.mail"), 1);
    desktop.windowServer().changeWindow(mail[0], [](platform::WindowInfo& w) {
        w.space.reset();
        w.isOnScreen = false;
    });
    // An outside edit: a text and a fraction beside a real window number.
    SettingsStore::domain()->setValue(SettingsKeys::stashedWindowIDs().name(),
                                      platform::PlistValue(platform::PlistValue::Array{
                                          // The text "12" is not converted and 2.5 is not rounded:
                                          // either could hit a window that was never stashed. The
                                          // raw domain is used because the typed write takes whole
                                          // numbers only.
                                          platform::PlistValue(QStringLiteral("12")), platform::PlistValue(2.5),
                                          platform::PlistValue(std::int64_t(mail[0]))}));
    makeHider();
    // Reads the raw value, so an entry that the typed read might leave out would still be seen.
    EXPECT_TRUE(SettingsStore::readStored(SettingsKeys::stashedWindowIDs())->array()->empty());
    EXPECT_EQ(desktop.windowServer().window(mail[0])->space, desktopOne);
    EXPECT_EQ(hiderLines(),
              (QStringList{"recovery skipped - value=notANumber", "recovery skipped - value=notANumber"}));
}

TEST_F(HiderWorld, restoring_a_process_finds_windows_parked_by_an_earlier_run_and_logs_each_failure) {
    const QList<WindowId> mail = addApp(100, QStringLiteral("org.example.mail"), 3);
    // The first and the last window lose their space and the middle one keeps it, so the restore
    // has to pick out the right ones.
    for (WindowId id : {mail[0], mail[2]})
        desktop.windowServer().changeWindow(id, [](platform::WindowInfo& w) { w.space.reset(); });
    // A static call with no hider and nothing recorded: the windows are found by their owner and
    // by having no space.
    ActiveWindowHider::restoreWindows(desktop.platform(), 100);
    for (WindowId id : mail)
        EXPECT_EQ(desktop.windowServer().window(id)->space, desktopOne) << id;

    desktop.windowServer().changeWindow(mail[1], [](platform::WindowInfo& w) { w.space.reset(); });
    // Spaces can still be read but windows cannot be moved, so the restore gets as far as the
    // move. The failure is logged, not thrown.
    desktop.spaces().setMovingAvailable(false);
    ActiveWindowHider::restoreWindow(desktop.platform(), mail[1]);
    const QStringList lines = hiderLines();
    // A single line also shows that the successful restores above logged nothing.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith("restore failed - windowID=" + QString::number(mail[1]) + " error="))
        << lines[0].toStdString();
}

} // namespace
} // namespace quayline
