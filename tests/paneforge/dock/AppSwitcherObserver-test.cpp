/*
 * Drives an AppSwitcherObserver against a simulated Dock that shows, moves and hides its switcher,
 * and checks the selection it reports, the events it sends and what it logs. The fixture starts
 * the observer, so a session begins with showAppSwitcher, and simulated time has to be advanced
 * before the observer is asked. Events land in a locked list that kinds() empties, so a check of
 * kinds covers what came since the one before.
 */
#include "paneforge/dock/AppSwitcherObserver.h"

#include "../LogLines.h"
#include "DockWorld.h"

namespace paneforge {
namespace {

using namespace std::chrono_literals;

using test::DockWorld;
using test::Received;
using Item = platform::sim::SimSystemDock::SwitcherItem;
using Kind = AppSwitcherEvent::Kind;

class AppSwitcherObserverTest : public DockWorld {
protected:
    AppSwitcherObserverTest() {
        // "Mail Helper" comes first and merely contains "Mail"; the exact name wins.
        desktop.addApp({.pid = 2300,
                        .bundleIdentifier = QStringLiteral("com.example.helper"),
                        .name = QStringLiteral("Mail Helper")});
        desktop.addApp(
            {.pid = 2301, .bundleIdentifier = QStringLiteral("com.example.mail"), .name = QStringLiteral("Mail")});
        desktop.addApp({.pid = 2302,
                        .bundleIdentifier = QStringLiteral("com.example.notes"),
                        .name = QStringLiteral("Notes App")});
        // With a direct connection the lambda runs on whichever thread emits the signal, which is
        // why the events go into a Received with its own lock.
        QObject::connect(
            &observer, &AppSwitcherObserver::events, &observer,
            [this](const AppSwitcherEvent& event) { events.add(event); }, Qt::DirectConnection);
        observer.start();
        desktop.settle();
    }
    // Takes the events away as it reads them. Tests also call it for that effect alone, to drop
    // events they do not check.
    QList<Kind> kinds() {
        QList<Kind> list;
        for (const AppSwitcherEvent& event : events.take())
            list << event.kind;
        return list;
    }

    AppSwitcherObserver observer{desktop.platform()};
    Received<AppSwitcherEvent> events;
    // "Mail" equals an app's name, "notes" is only contained in "Notes App" and in another case,
    // and "Broken" has a width of 0.
    const QList<Item> items{{QStringLiteral("Mail"), std::nullopt, {100, 400, 128, 128}},
                            {QStringLiteral("notes"), std::nullopt, {228, 400, 128, 128}},
                            {QStringLiteral("Broken"), std::nullopt, {356, 400, 0, 128}}};
};

TEST_F(AppSwitcherObserverTest, follows_the_switcher_from_appearance_through_selection_to_dismissal) {
    dock().showAppSwitcher(items, 0);
    desktop.advance(300ms);
    const auto selection = observer.selection();
    ASSERT_TRUE(selection);
    EXPECT_EQ(selection->ownerPID, 2301);
    EXPECT_EQ(selection->bundleIdentifier, QStringLiteral("com.example.mail"));
    EXPECT_EQ(selection->frame, QRectF(100, 400, 128, 128));
    EXPECT_EQ(kinds(), QList<Kind>{Kind::appeared});

    dock().selectAppSwitcherItem(1); // resolved by case-insensitive containment
    desktop.advance(300ms);
    EXPECT_EQ(observer.selection()->ownerPID, 2302);
    EXPECT_EQ(kinds(), QList<Kind>{Kind::selectionChanged});

    dock().selectAppSwitcherItem(2); // no size: the last selection stands
    desktop.advance(300ms);
    EXPECT_EQ(observer.selection()->ownerPID, 2302);
    EXPECT_TRUE(kinds().isEmpty());

    dock().hideAppSwitcher();
    desktop.advance(300ms);
    EXPECT_FALSE(observer.selection());
    EXPECT_EQ(kinds(), QList<Kind>{Kind::dismissed});
}

TEST_F(AppSwitcherObserverTest, stopping_during_a_session_clears_the_selection_without_a_dismissal) {
    dock().showAppSwitcher(items, 0);
    desktop.advance(300ms);
    ASSERT_TRUE(observer.selection());
    // Drops the event of the appearance, so that the check below sees only what stop() causes.
    kinds();
    observer.stop();
    desktop.settle();
    EXPECT_FALSE(observer.selection());
    EXPECT_TRUE(kinds().isEmpty());
}

TEST_F(AppSwitcherObserverTest, a_dock_that_stops_answering_ends_the_session_after_36_unanswered_polls) {
    test::LogLines log;
    dock().showAppSwitcher(items, 0);
    desktop.advance(300ms);
    ASSERT_TRUE(observer.selection());
    kinds();
    // The Dock process stays, but its tree no longer answers. The 20 s must hold all 36 polls, so
    // they may lie at most about 0.55 s apart on average.
    desktop.accessibility().setResponding(dockPID, false);
    desktop.advance(20s);
    EXPECT_FALSE(observer.selection());
    EXPECT_EQ(kinds(), QList<Kind>{Kind::dismissed});
    // Exactly one warning: the count must not go on to a second 36 once the session has ended.
    EXPECT_EQ(log.lines().filter(QStringLiteral("WARN Dock unresponsive for 36 consecutive polls")).size(), 1);
}

TEST_F(AppSwitcherObserverTest, the_probe_scans_eight_times_and_warns_once_when_no_list_shows_up) {
    test::LogLines log;
    // No switcher is shown, so the probe finds nothing. The second press comes while the first
    // probe is under way and must join it; a second probe would log another start line.
    observer.noteCommandTabPressed();
    observer.noteCommandTabPressed();
    desktop.advance(2s);
    EXPECT_EQ(log.lines().filter(QStringLiteral("Switcher probe exhausted")).size(), 1);
    EXPECT_EQ(log.lines().filter(QStringLiteral("Switcher discovery probe started")).size(), 1);
}

} // namespace
} // namespace paneforge
