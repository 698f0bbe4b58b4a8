/*
 * Checks the window queries against a simulated server holding a fixed set of five windows, and
 * the option set used for captures. SetUp adds the windows in a known order and keeps their ids;
 * tests compare the returned ids with that order, then change the desktop through its simulation
 * side and query again through the const server reference.
 */
#include "paneforge/windowserver/WindowServerQueries.h"

#include "paneforge/windowserver/CaptureOptions.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimSpaces.h"
#include "platform/sim/SimWindowServer.h"

#include <gtest/gtest.h>

using paneforge::CaptureOptions;
using paneforge::CGWindowDescriptor;
using paneforge::WindowServerQueries;
using platform::WindowId;
using platform::WindowInfo;

namespace {

WindowInfo window(pid_t pid, int32_t level, bool onScreen = true) {
    WindowInfo info;
    info.ownerPid = pid;
    info.level = level;
    info.isOnScreen = onScreen;
    info.title = QStringLiteral("pid %1 level %2").arg(pid).arg(level);
    info.frame = QRectF(10, 20, 300, 200);
    return info;
}

// Keeps the order of the descriptors, so comparing the result checks front-to-back order as well
// as content.
QList<uint32_t> ids(const QList<CGWindowDescriptor>& descriptors) {
    QList<uint32_t> result;
    for (const CGWindowDescriptor& descriptor : descriptors)
        result.append(descriptor.windowID);
    return result;
}

class WindowServerQueriesTest : public ::testing::Test {
protected:
    // Each added window lands in front of the earlier ones whatever its level: the expected lists
    // below put m_other at level 0 before m_floating. Adding a window or changing the order here
    // changes those lists and the window count in the probe test.
    void SetUp() override {
        WindowInfo wallpaper = window(1, platform::WindowLevel::desktop);
        wallpaper.isDesktopElement = true;
        m_wallpaper = desktop.addWindow(wallpaper);
        m_back = desktop.addWindow(window(1000, 0));
        m_hidden = desktop.addWindow(window(1000, 0, false));
        m_floating = desktop.addWindow(window(1000, platform::WindowLevel::floating));
        m_other = desktop.addWindow(window(2000, 0));
    }

    platform::sim::SimDesktop desktop;
    // Bound to the desktop declared just above. Members are initialized in declaration order, so
    // the desktop has to come first.
    const platform::WindowServer& server = desktop.platform().windowServer();
    WindowId m_wallpaper = 0, m_back = 0, m_hidden = 0, m_floating = 0, m_other = 0;
};

TEST_F(WindowServerQueriesTest, ProcessWindowsAreItsLayerZeroWindowsFrontToBack) {
    // Process 1000 owns three windows. The floating one is dropped for its layer, while the hidden
    // one stays, since this query does not ask for windows to be on screen.
    EXPECT_EQ(ids(WindowServerQueries::cgWindowDescriptors(server, 1000)), (QList<uint32_t>{m_hidden, m_back}));
    EXPECT_TRUE(WindowServerQueries::cgWindowDescriptors(server, 1).isEmpty()); // desktop elements left out
    EXPECT_TRUE(WindowServerQueries::cgWindowDescriptors(server, 4242).isEmpty());
}

TEST_F(WindowServerQueriesTest, OnScreenWindowsOfEveryLayerOrOfOne) {
    // No layer means every layer, and the last argument decides whether desktop elements are
    // included. m_hidden is in none of these three lists because it is off screen.
    EXPECT_EQ(ids(WindowServerQueries::onScreenWindowDescriptors(server, std::nullopt, false)),
              (QList<uint32_t>{m_other, m_floating, m_back}));
    EXPECT_EQ(ids(WindowServerQueries::onScreenWindowDescriptors(server, 0, false)),
              (QList<uint32_t>{m_other, m_back}));
    EXPECT_EQ(ids(WindowServerQueries::onScreenWindowDescriptors(server, std::nullopt, true)),
              (QList<uint32_t>{m_other, m_floating, m_back, m_wallpaper}));
}

TEST_F(WindowServerQueriesTest, OneWindowsDescriptorAndFacts) {
    const auto descriptor = WindowServerQueries::cgWindowDescriptor(server, m_floating);
    ASSERT_TRUE(descriptor);
    EXPECT_EQ(descriptor->ownerPID, 1000);
    EXPECT_EQ(descriptor->layer, platform::WindowLevel::floating);
    EXPECT_EQ(descriptor->bounds, QRectF(10, 20, 300, 200));
    // The window() helper sets no alpha, so this is the value of a window left untouched.
    EXPECT_EQ(descriptor->alpha, 1.0);
    EXPECT_TRUE(descriptor->isOnScreen);
    EXPECT_EQ(WindowServerQueries::mainWindowLevel(server, m_floating), platform::WindowLevel::floating);
    EXPECT_TRUE(WindowServerQueries::isAtOrAboveNormalLevel(server, m_back));
    EXPECT_FALSE(WindowServerQueries::isAtOrAboveNormalLevel(server, m_wallpaper));
    EXPECT_EQ(WindowServerQueries::windowOwnerPID(server, m_other), 2000);
    EXPECT_EQ(WindowServerQueries::isWindowOrderedIn(server, m_back), true);

    desktop.windowServer().removeWindow(m_floating);
    EXPECT_FALSE(WindowServerQueries::cgWindowDescriptor(server, m_floating));
    // A missing window reports level 0, the same as an ordinary one, so the level alone cannot
    // tell a caller that the window is gone.
    EXPECT_EQ(WindowServerQueries::mainWindowLevel(server, m_floating), 0);
    EXPECT_FALSE(WindowServerQueries::windowOwnerPID(server, m_floating));
    EXPECT_FALSE(WindowServerQueries::mainWindowTitle(server, m_floating));
    EXPECT_FALSE(WindowServerQueries::isWindowOrderedIn(server, m_floating));
}

TEST_F(WindowServerQueriesTest, SpaceMembershipKeepsTheOrderOfTheSpaces) {
    desktop.addSpace("1", {.id = 5, .uuid = {}, .type = 0, .name = {}})
        .addSpace("1", {.id = 6, .uuid = {}, .type = 0, .name = {}});
    // Sets up three kinds of membership: m_back on one space, m_other on all of them, and m_hidden
    // on none.
    desktop.windowServer().setSpace(m_back, 6);
    desktop.windowServer().changeWindow(m_other, [](WindowInfo& w) { w.isOnAllSpaces = true; });
    const platform::Spaces& spaces = desktop.platform().spaces();

    EXPECT_TRUE(WindowServerQueries::windowSpaceMembership(spaces, {5, 6}, {}).isEmpty());
    EXPECT_TRUE(WindowServerQueries::windowSpaceMembership(spaces, {}, {m_back}).isEmpty());
    // Asked for as {6, 5}, and m_other's answer follows that order, whereas mainSpaceIDs below
    // returns {5, 6}. A window on none of the requested spaces gets no entry at all, not an empty
    // list.
    const auto membership = WindowServerQueries::windowSpaceMembership(spaces, {6, 5}, {m_back, m_other, m_hidden});
    EXPECT_EQ(membership.value(m_back), QList<uint64_t>{6});
    EXPECT_EQ(membership.value(m_other), (QList<uint64_t>{6, 5}));
    EXPECT_FALSE(membership.contains(m_hidden));
    EXPECT_EQ(WindowServerQueries::mainSpaceIDs(spaces, m_other), (QList<int64_t>{5, 6}));
    EXPECT_TRUE(WindowServerQueries::mainSpaceIDs(spaces, m_hidden).isEmpty());
}

TEST_F(WindowServerQueriesTest, ProbeHandsOutRisingIdsAndTheDockFrameIsOptional) {
    const auto first = WindowServerQueries::probeLatestWindowID(server);
    const auto second = WindowServerQueries::probeLatestWindowID(server);
    ASSERT_TRUE(first && second);
    // Only the rise is checked, not a step of one, so the test does not depend on how many ids a
    // probe uses up.
    EXPECT_GT(*second, *first);
    EXPECT_EQ(server.windowIds().size(), 5); // the probe leaves no window behind

    EXPECT_FALSE(WindowServerQueries::nativeDockFrame(server));
    desktop.windowServer().setNativeDockFrame(QRectF(0, 840, 1440, 60));
    EXPECT_EQ(WindowServerQueries::nativeDockFrame(server), QRectF(0, 840, 1440, 60));
}

TEST(CaptureOptionsTest, SetOperationsOverTheRawValue) {
    const CaptureOptions best = CaptureOptions::of(
        {CaptureOptions::fullWindowSize(), CaptureOptions::unclippedShape(), CaptureOptions::bestResolution()});
    EXPECT_EQ(best.rawValue, 0x80900u);
    // Works on a copy: best must keep 0x80900 for the intersection and the union below.
    CaptureOptions nominal = best;
    nominal.remove(CaptureOptions::bestResolution());
    nominal.insert(CaptureOptions::nominalResolution());
    EXPECT_EQ(nominal.rawValue, 0x80a00u);
    EXPECT_TRUE(nominal.contains(CaptureOptions::unclippedShape()));
    EXPECT_FALSE(nominal.contains(CaptureOptions::bestResolution()));
    // The two sets differ only in 0x100 and 0x200. Their common part is therefore 0x80800, and
    // together they make 0x80b00.
    EXPECT_EQ(best.intersect(nominal).rawValue, 0x80800u);
    EXPECT_EQ(best.unite(nominal).rawValue, 0x80b00u);
    EXPECT_TRUE(CaptureOptions{}.isEmpty());
}

} // namespace
