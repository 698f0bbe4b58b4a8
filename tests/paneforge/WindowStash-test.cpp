/*
 * Checks that new windows of chosen processes are moved into a hidden stash space, and that this
 * space goes away once they are gone. A capture is begun with a predicate on the owner's process
 * id and does its catching while the test runs on, so the tests poll for results and lock the data
 * they share with callbacks. Finishing succeeds only after the caught windows have been removed.
 * The last test makes single operations fail and checks which one the error names.
 */
#include "paneforge/WindowStash.h"
#include "paneforge/WindowStashCapture.h"

#include "paneforge/windowserver/WindowSpaceError.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimWindowServer.h"
#include "platform/sim/SimWindowStash.h"

#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QMutex>

#include <atomic>

namespace paneforge {
namespace {

using quayline::test::waitUntil;

// The owner that the selective predicates accept; otherApp is there to be refused.
constexpr pid_t menuHelper = 2000;
constexpr pid_t otherApp = 3000;

class WindowStashTest : public ::testing::Test {
protected:
    // The window starts on screen, so when it is later found off screen, the capture has done
    // that.
    platform::WindowId addWindow(pid_t pid) {
        return m_desktop.addWindow({.ownerPid = pid, .frame = {10, 10, 100, 60}, .isOnScreen = true});
    }
    // Gives the operation's name only for an unavailable operation, the description for another
    // WindowSpaceError and an empty string when nothing is thrown. Comparing with a name thus
    // checks the kind of error too.
    QString failureOf(const std::function<void()>& operation) {
        try {
            operation();
        } catch (const WindowSpaceError& error) {
            return error.kind() == WindowSpaceError::Kind::operationUnavailable ? error.name() : error.description();
        }
        return {};
    }

    platform::sim::SimDesktop m_desktop;
};

TEST_F(WindowStashTest, new_windows_of_a_matching_owner_are_caught_in_the_stash_space_and_no_others) {
    // Has a matching owner but exists before the capture begins, so it must be left alone.
    const platform::WindowId before = addWindow(menuHelper);
    QMutex askedLock;
    QList<int32_t> asked;
    std::unique_ptr<WindowStashCapture> capture = WindowStashCapture::begin(m_desktop.platform(), [&](int32_t pid) {
        QMutexLocker locker(&askedLock);
        asked.append(pid);
        return pid == menuHelper;
    });
    ASSERT_TRUE(capture);

    QList<platform::WindowId> menus;
    // Made before the menus, which fixes the order of questions expected below.
    const platform::WindowId foreign = addWindow(otherApp);
    for (int i = 0; i < 11; ++i) // more than one pass can try
        menus.append(addWindow(menuHelper));
    ASSERT_TRUE(waitUntil([&] { return capture->windows().size() == menus.size(); }));
    EXPECT_EQ(capture->windows(), QList<uint32_t>(menus.begin(), menus.end()));
    EXPECT_FALSE(capture->windows().contains(before));
    EXPECT_FALSE(capture->windows().contains(foreign));
    // The capture's own list and the contents of the stash space must agree, order included.
    EXPECT_EQ(m_desktop.windowStash().windows(capture->spaceID()), capture->windows());
    EXPECT_EQ(m_desktop.windowStash().level(capture->spaceID()), 400);
    EXPECT_FALSE(m_desktop.windowServer().window(menus.first())->isOnScreen);
    {
        QMutexLocker locker(&askedLock);
        // Twelve new windows of two owners lead to just two questions, so the verdict on a process
        // is remembered.
        EXPECT_EQ(asked, (QList<int32_t>{otherApp, menuHelper})); // once per process
    }

    // The windows go first, because finish() returns false while a caught one is still ordered in.
    for (const platform::WindowId menu : menus)
        m_desktop.windowServer().removeWindow(menu);
    EXPECT_TRUE(capture->finish());
}

// Numbers are handed out in order: one found empty in a pass whose window and the next appear before that next
// number is asked about is asked again, not passed over for good.
TEST_F(WindowStashTest, a_window_made_just_after_its_number_was_found_empty_is_still_caught) {
    std::unique_ptr<WindowStashCapture> capture =
        WindowStashCapture::begin(m_desktop.platform(), [](int32_t pid) { return pid == menuHelper; });
    ASSERT_TRUE(capture);
    QMutex madeLock;
    QList<platform::WindowId> made;
    // Zero means that no number is awaited, so the hook ignores lookups until the first window is
    // caught.
    std::atomic<platform::WindowId> awaited{0};
    m_desktop.windowServer().setAfterOwnerLookup([&](platform::WindowId id) {
        if (id != awaited.load()) return;
        // Cleared before the windows are made, so that the body runs once, whatever lookups
        // follow.
        awaited.store(0);
        // Asked about and found empty: the window and the next one come before the next lookup.
        QMutexLocker locker(&madeLock);
        made.append(addWindow(menuHelper));
        made.append(addWindow(menuHelper));
    });
    const platform::WindowId first = addWindow(menuHelper);
    ASSERT_TRUE(waitUntil([&] { return capture->windows() == QList<uint32_t>{first}; }));
    // Numbers are consecutive, so first + 1 is the next one and has no window yet. Once a pass has
    // looked it up in vain, the hook makes two windows, which take first + 1 and first + 2; a pass
    // that moved on for good would catch only the second.
    awaited.store(first + 1);
    ASSERT_TRUE(waitUntil([&] {
        QMutexLocker locker(&madeLock);
        return made.size() == 2;
    }));
    EXPECT_TRUE(waitUntil([&] { return capture->windows().size() == 3; })) << capture->windows().size();
    EXPECT_EQ(capture->windows(), (QList<uint32_t>{first, made[0], made[1]}));
    // The hook refers to locals of this test while the desktop belongs to the fixture and outlives
    // them, so it is taken off here.
    m_desktop.windowServer().setAfterOwnerLookup({});
    for (const platform::WindowId window : capture->windows())
        m_desktop.windowServer().removeWindow(window);
    EXPECT_TRUE(capture->finish());
}

TEST_F(WindowStashTest, finishing_keeps_the_space_while_a_caught_window_is_ordered_in_and_destroys_it_once) {
    std::unique_ptr<WindowStashCapture> capture =
        WindowStashCapture::begin(m_desktop.platform(), [](int32_t pid) { return pid == menuHelper; });
    EXPECT_TRUE(capture->waitForWindows(5)); // nothing caught: at once
    const platform::WindowId menu = addWindow(menuHelper);
    // A caught window still counts as ordered in, although it is no longer on screen.
    ASSERT_TRUE(waitUntil([&] { return capture->orderedInWindows() == QList<uint32_t>{menu}; }));
    // The menu is still there, so the wait runs out after 0.02 s and reports false.
    EXPECT_FALSE(capture->waitForWindows(0.02));

    // A refused finish must leave the space in place, since it still holds the menu; the capture
    // stays usable and can be finished later.
    EXPECT_FALSE(capture->finish());
    EXPECT_TRUE(m_desktop.windowStash().spaces().contains(capture->spaceID()));
    m_desktop.windowServer().removeWindow(menu);
    EXPECT_TRUE(capture->waitForWindows(1));
    EXPECT_TRUE(capture->finish());
    // A repeated finish reports success again without another destroy, which the count of 1 below
    // confirms.
    EXPECT_TRUE(capture->finish());
    EXPECT_FALSE(m_desktop.windowStash().spaces().contains(capture->spaceID()));
    EXPECT_EQ(m_desktop.windowStash().destroyCount(), 1);
}

TEST_F(WindowStashTest, each_missing_operation_is_named_and_a_failed_creation_still_counts_as_ended) {
    // A creation that yields 0 is reported just like an operation that is not available.
    m_desktop.windowStash().setCreateGivesZero(true);
    EXPECT_EQ(failureOf([&] { WindowStash::createSpace(m_desktop.platform()); }),
              QStringLiteral("SLSBridgedSpaceCreateOperation"));
    WindowStash::SpaceCreationActivity activity = WindowStash::spaceCreationActivity(m_desktop.platform());
    // The failed attempt must not stay counted as in flight, or code that waits for creations to
    // end would wait forever.
    EXPECT_EQ(activity.inFlight, 0);
    EXPECT_TRUE(activity.hasFinished);

    m_desktop.windowStash().setCreateGivesZero(false);
    // Creation works again, so the failure now comes from the next step, and the error has to name
    // that one.
    m_desktop.windowStash().setSetLevelFails(true);
    EXPECT_EQ(failureOf([&] { WindowStash::createSpace(m_desktop.platform()); }),
              QStringLiteral("SLSBridgedSpaceSetAbsoluteLevelOperation"));

    m_desktop.windowStash().setAvailable(false);
    EXPECT_EQ(failureOf([&] { WindowStash::createSpace(m_desktop.platform()); }),
              QStringLiteral("SLSBridgedSpaceCreateOperation"));
    EXPECT_EQ(failureOf([&] { WindowStash::destroySpace(m_desktop.platform(), 5); }),
              QStringLiteral("SLSBridgedSpaceDestroyOperation"));
    // The capture lets the creation error through to its caller and does not turn it into an empty
    // pointer.
    EXPECT_EQ(failureOf([&] { WindowStashCapture::begin(m_desktop.platform(), [](int32_t) { return true; }); }),
              QStringLiteral("SLSBridgedSpaceCreateOperation"));
    EXPECT_EQ(WindowStash::spaceCreationActivity(m_desktop.platform()).inFlight, 0);
}

} // namespace
} // namespace paneforge
