/*
 * Exercises the simulated window server and spaces through one desktop: a test adds windows or
 * spaces, acts on them, then compares the stored state, the return values and the signals sent.
 * The window list runs front to back, so a window just added or raised comes first. Each test gets
 * a fresh fixture with its own desktop, so ids and order never carry over between tests. A signal
 * spy counts only from where it is created, so its place among the calls is part of what a test
 * checks.
 */
#include "platform/sim/SimWindowServer.h"

#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimSpaces.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <thread>

using platform::SpaceInfo;
using platform::WindowChange;
using platform::WindowChanges;
using platform::WindowId;
using platform::WindowInfo;
using platform::sim::SimDesktop;

namespace {

// Sets no id, so the desktop picks one when the window is added; a test that needs a certain id
// sets it on the result. The window starts on screen, which lets the minimizing test see that flag
// change.
WindowInfo window(pid_t pid, const QString& title, QRectF frame = {0, 0, 400, 300}) {
    WindowInfo info;
    info.ownerPid = pid;
    info.title = title;
    info.frame = frame;
    info.isOnScreen = true;
    return info;
}

SpaceInfo space(platform::SpaceId id, int64_t type = 0) {
    SpaceInfo info;
    info.id = id;
    info.type = type;
    return info;
}

class SimWindowServerTest : public ::testing::Test {
protected:
    SimDesktop desktop;
    // A reference into the desktop above, which must stay declared first because members are
    // initialized in that order.
    platform::sim::SimWindowServer& server = desktop.windowServer();
};

TEST_F(SimWindowServerTest, ListsWindowsFrontToBackWithRisingIds) {
    const WindowId first = desktop.addWindow(window(1000, "One"));
    const WindowId second = desktop.addWindow(window(1000, "Two"));
    const WindowId third = desktop.addWindow(window(1001, "Three"));
    EXPECT_LT(first, second);
    EXPECT_LT(second, third);
    // Each new window goes in front of the earlier ones, so the ids rise while the list falls.
    EXPECT_EQ(server.windowIds(), (QList<WindowId>{third, second, first}));
    ASSERT_EQ(server.windows().size(), 3);
    EXPECT_EQ(server.windows().first().title, "Three");
    EXPECT_EQ(server.ownerPid(second), 1000);

    // Only the raised window moves; the others keep their relative order, so third, second, first
    // becomes first, third, second.
    server.raiseWindow(first);
    EXPECT_EQ(server.windowIds(), (QList<WindowId>{first, third, second}));
    // The probed number lies above every id given so far, and the next window gets a higher one
    // still, so a probe never names a later window.
    const WindowId probed = *server.probeLatestWindowId();
    EXPECT_GT(probed, third);
    EXPECT_GT(desktop.addWindow(window(1000, "Four")), probed);
}

TEST_F(SimWindowServerTest, RefusesATakenIdAndAnswersNothingForUnknownWindows) {
    WindowInfo chosen = window(1000, "Chosen");
    chosen.id = 500;
    EXPECT_EQ(desktop.addWindow(chosen), 500u);
    // 0 is the answer for a refused window. The automatic ids then continue above the chosen 500,
    // so they can't run into it.
    EXPECT_EQ(desktop.addWindow(chosen), 0u);
    EXPECT_GT(desktop.addWindow(window(1000, "Next")), 500u);
    EXPECT_FALSE(server.window(9999));
    EXPECT_FALSE(server.level(9999));
    EXPECT_FALSE(server.isOrderedIn(9999));
    EXPECT_FALSE(server.changeWindow(9999, [](WindowInfo&) {}));
    EXPECT_FALSE(server.removeWindow(9999));
}

TEST_F(SimWindowServerTest, AnnouncesCreationChangesAndRemoval) {
    // The spies must exist before the window is added, or its creation signal would be missed.
    QSignalSpy created(&server, &platform::WindowServer::windowCreated);
    QSignalSpy changed(&server, &platform::WindowServer::windowChanged);
    QSignalSpy destroyed(&server, &platform::WindowServer::windowDestroyed);
    QSignalSpy reordered(&server, &platform::WindowServer::windowOrderChanged);

    const WindowId id = desktop.addWindow(window(1000, "Draft"));
    ASSERT_EQ(created.size(), 1);
    EXPECT_EQ(created.first().first().value<WindowInfo>().id, id);

    server.setTitle(id, QStringLiteral("Final"));
    server.setMinimized(id, true);
    server.setTitle(id, QStringLiteral("Final")); // unchanged: not announced
    // Three changes were asked for, but the repeated title counts for nothing. The assertion also
    // guards the indexing of the second entry below.
    ASSERT_EQ(changed.size(), 2);
    EXPECT_EQ(changed[0][1].value<WindowChanges>(), WindowChanges(WindowChange::title));
    // The first argument is the window as it is after the change, the second the set of fields
    // that changed. Minimizing also takes the window off screen, and both flags arrive in one
    // signal.
    const WindowInfo minimized = changed[1][0].value<WindowInfo>();
    EXPECT_TRUE(minimized.isMinimized);
    EXPECT_FALSE(minimized.isOnScreen);
    EXPECT_EQ(changed[1][1].value<WindowChanges>(), WindowChange::minimized | WindowChange::onScreen);
    EXPECT_EQ(server.isOrderedIn(id), false);

    EXPECT_TRUE(server.removeWindow(id));
    ASSERT_EQ(destroyed.size(), 1);
    EXPECT_EQ(destroyed.first().first().value<WindowId>(), id);
    // Counted from the add onwards: the whole life of the window gives two order signals, so not
    // every change counts as a reorder.
    EXPECT_EQ(reordered.size(), 2);
}

TEST_F(SimWindowServerTest, RemovesEveryWindowOfAProcess) {
    desktop.addWindow(window(1000, "A"));
    const WindowId other = desktop.addWindow(window(1001, "B"));
    desktop.addWindow(window(1000, "C"));
    QSignalSpy destroyed(&server, &platform::WindowServer::windowDestroyed);
    // The result is the number of windows removed, and each of them gets its own destruction
    // signal.
    EXPECT_EQ(server.removeWindowsOf(1000), 2);
    EXPECT_EQ(destroyed.size(), 2);
    EXPECT_EQ(server.windowIds(), QList<WindowId>{other});
}

TEST_F(SimWindowServerTest, LookupByIdAgreesWithTheListThroughRaisesChangesAndRemovals) {
    QList<WindowId> ids;
    // Even indexes belong to process 1000 and odd ones to 1001. Front to back the list starts as 5
    // 4 3 2 1 0; raising 0 gives 0 5 4 3 2 1, removing 4 and then the odd ones leaves 0 2, and
    // raising 2 gives 2 0.
    for (int i = 0; i < 6; ++i)
        ids.append(desktop.addWindow(window(1000 + i % 2, QStringLiteral("W%1").arg(i))));
    server.raiseWindow(ids[0]);
    server.setTitle(ids[3], QStringLiteral("Renamed"));
    server.removeWindow(ids[4]);
    EXPECT_EQ(server.removeWindowsOf(1001), 3); // ids 1, 3 (renamed, still its window) and 5
    server.raiseWindow(ids[2]);

    const QList<WindowId> expected{ids[2], ids[0]};
    EXPECT_EQ(server.windowIds(), expected);
    const QList<WindowInfo> listed = server.windows();
    ASSERT_EQ(listed.size(), expected.size());
    for (qsizetype i = 0; i < listed.size(); ++i) {
        EXPECT_EQ(listed[i].id, expected[i]);
        // Compares the whole record, not just the id, so a lookup that returned stale data would
        // fail here.
        EXPECT_EQ(server.window(expected[i]), listed[i]);
    }
    // Covers both ways out: 4 was removed alone, the others with their process.
    for (WindowId gone : {ids[1], ids[3], ids[4], ids[5]}) {
        EXPECT_FALSE(server.window(gone)) << gone;
        EXPECT_FALSE(server.raiseWindow(gone)) << gone;
    }
    // A removed id may be given again, and is then found.
    WindowInfo again = window(1002, "Again");
    again.id = ids[4];
    EXPECT_EQ(desktop.addWindow(again), ids[4]);
    EXPECT_EQ(server.window(ids[4])->title, "Again");
    EXPECT_EQ(server.windowIds().first(), ids[4]);
}

// The per-process list must agree with the full list filtered by owner, whatever happened.
TEST_F(SimWindowServerTest, WindowsOfAProcessAgreeWithTheFullListThroughRaisesOwnerChangesAndRemovals) {
    QList<WindowId> ids;
    // Process 1000 gets 0, 3 and 6, process 1001 gets 1, 4 and 7, and process 1002 gets 2 and 5.
    // After all the steps the list is 5 0 6 4 2, so 1002 must list 5, 4, 2 in that order.
    for (int i = 0; i < 8; ++i)
        ids.append(desktop.addWindow(window(1000 + i % 3, QStringLiteral("W%1").arg(i))));
    server.raiseWindow(ids[0]);
    server.changeWindow(ids[4], [](WindowInfo& w) { w.ownerPid = 1002; }); // from 1001, behind others of 1002
    server.removeWindow(ids[3]);
    server.setTitle(ids[6], QStringLiteral("Renamed"));
    EXPECT_EQ(server.removeWindowsOf(1001), 2); // 1 and 7
    server.raiseWindow(ids[5]);

    // 1001 has lost all its windows and 1003 never had one; both must give an empty list.
    for (pid_t pid : {1000, 1001, 1002, 1003}) {
        QList<WindowInfo> expected;
        for (const WindowInfo& w : server.windows())
            if (w.ownerPid == pid) expected.append(w);
        EXPECT_EQ(server.windowsOf(pid), expected) << pid;
    }
    EXPECT_EQ(server.windowsOf(1002).size(), 3); // 2, 4 and 5
}

TEST_F(SimWindowServerTest, AChangeFromAnotherThreadIsAnnouncedOnTheMainThread) {
    const WindowId id = desktop.addWindow(window(1000, "Before"));
    QSignalSpy changed(&server, &platform::WindowServer::windowChanged);
    Qt::HANDLE announcedOn = nullptr;
    // A direct connection runs the lambda on whichever thread emits the signal, so it records the
    // emitting thread itself.
    QObject::connect(
        &server, &platform::WindowServer::windowChanged, &server, [&] { announcedOn = QThread::currentThreadId(); },
        Qt::DirectConnection);
    // Joining at once means the change is complete before the checks below, so they don't race
    // with it.
    std::thread([&] { server.setFrame(id, {10, 20, 30, 40}); }).join();
    EXPECT_EQ(server.window(id)->frame, QRectF(10, 20, 30, 40)); // the world changed at once
    // Lets the pending announcement be delivered before it is counted.
    desktop.settle();
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(announcedOn, QThread::currentThreadId());
}

class SimSpacesTest : public SimWindowServerTest {
protected:
    // Belongs to the same desktop as the server, so a move made here shows up in the server's
    // signals.
    platform::sim::SimSpaces& spaces = desktop.spaces();
};

TEST_F(SimSpacesTest, ManagesNoSpacesUntilOneIsAdded) {
    // No answer at all, which differs from an empty list of displays.
    EXPECT_FALSE(spaces.managedDisplays());
    // Spaces added under the same display name are grouped, and display "1" shows 10, the first
    // one it was given.
    desktop.addSpace("1", space(10)).addSpace("1", space(11)).addSpace("2", space(20, 4));
    const auto displays = spaces.managedDisplays();
    ASSERT_TRUE(displays);
    ASSERT_EQ(displays->size(), 2);
    EXPECT_EQ(displays->at(0).currentSpaceId, 10u);
    EXPECT_EQ(displays->at(0).spaces.size(), 2);
    EXPECT_EQ(displays->at(1).spaces.first().type, 4);
    spaces.setAvailable(false);
    EXPECT_FALSE(spaces.managedDisplays());
}

TEST_F(SimSpacesTest, MovesWindowsAndListsThemPerSpace) {
    desktop.addSpace("1", space(10)).addSpace("1", space(11));
    WindowInfo onTen = window(1000, "Ten");
    onTen.space = 10;
    const WindowId ten = desktop.addWindow(onTen);
    WindowInfo sticky = window(1000, "Sticky");
    // No single space is set; the window is reported in every space the desktop has, here 10 and
    // 11.
    sticky.isOnAllSpaces = true;
    const WindowId everywhere = desktop.addWindow(sticky);

    EXPECT_EQ(spaces.spacesOfWindow(ten), QList<platform::SpaceId>{10});
    EXPECT_EQ(spaces.spacesOfWindow(everywhere), (QList<platform::SpaceId>{10, 11}));
    EXPECT_EQ(spaces.windowsInSpace(11), QList<WindowId>{everywhere});

    QSignalSpy changed(&server, &platform::WindowServer::windowChanged);
    EXPECT_TRUE(spaces.moveWindows({ten}, 11));
    EXPECT_EQ(spaces.spacesOfWindow(ten), QList<platform::SpaceId>{11});
    EXPECT_EQ(changed.size(), 1);
    // Space 99 was never added, so the move is refused. The next one names an existing space but
    // fails because moving is switched off; the last check shows that neither refusal moved the
    // window.
    EXPECT_FALSE(spaces.moveWindows({ten}, 99));
    spaces.setMovingAvailable(false);
    EXPECT_FALSE(spaces.moveWindows({ten}, 10));
    EXPECT_EQ(spaces.spacesOfWindow(ten), QList<platform::SpaceId>{11});
}

TEST_F(SimSpacesTest, ShowsTheFirstExistingSpace) {
    desktop.addSpace("1", space(10)).addSpace("1", space(11));
    QSignalSpy current(&spaces, &platform::Spaces::currentSpaceChanged);
    // 99 doesn't exist and is passed over, so 11 is shown and the change is signalled once.
    EXPECT_TRUE(spaces.showSpaces({99, 11}));
    EXPECT_EQ(spaces.managedDisplays()->first().currentSpaceId, 11u);
    EXPECT_EQ(current.size(), 1);
    EXPECT_FALSE(spaces.showSpaces({99}));
}

} // namespace
