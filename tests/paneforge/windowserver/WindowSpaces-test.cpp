/*
 * Checks how windows are listed on, moved between and repositioned across managed spaces, on a
 * simulated desktop with two displays. SetUp adds the displays but no spaces, because some tests
 * need the state without them; the others call addSpaces first. Failures arrive as
 * WindowSpaceError exceptions, which failureOf turns into values to inspect. Geometry is given for
 * displays in bottom-left coordinates and expected for windows in top-left ones.
 */
#include "paneforge/windowserver/WindowSpaces.h"

#include "paneforge/windowserver/WindowSpaceError.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimDisplays.h"
#include "platform/sim/SimSpaces.h"
#include "platform/sim/SimWindowServer.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using paneforge::ManagedDisplay;
using paneforge::WindowSpaceError;
using paneforge::WindowSpaces;
using platform::DisplayInfo;
using platform::SpaceInfo;
using platform::WindowId;
using platform::WindowInfo;

namespace {

SpaceInfo space(platform::SpaceId id, int64_t type = 0) {
    SpaceInfo info;
    info.id = id;
    info.type = type;
    return info;
}

DisplayInfo display(quint32 number, QRectF frame, QString uuid = {}) {
    DisplayInfo info;
    info.name = QStringLiteral("display %1").arg(number);
    info.displayID = number;
    info.frame = frame;
    info.uuid = uuid;
    return info;
}

// Returns a copy of the thrown error. If nothing is thrown the test is marked failed but goes on,
// so some error has to be returned; even a test that expects that very kind still fails.
// Exceptions of other types pass through.
template <class F> WindowSpaceError failureOf(F&& operation) {
    try {
        operation();
    } catch (const WindowSpaceError& error) {
        return error;
    }
    ADD_FAILURE() << "no WindowSpaceError";
    return WindowSpaceError::currentSpaceUnavailable();
}

// Two displays side by side (bottom-left frames), each with its own spaces.
class WindowSpacesTest : public ::testing::Test {
protected:
    void SetUp() override {
        desktop.addDisplay(display(1, {0, 0, 1440, 900}, QStringLiteral("UUID-ONE")))
            .addDisplay(display(2, {1440, 0, 1920, 1080}));
    }
    // The first space added for a display becomes its current one, which makes 10, 20 and 30
    // current until a test changes that. "UUID-TWO" belongs to neither display from SetUp, so
    // there are three managed displays for two screens. Space 31 has type 4, which counts as full
    // screen.
    void addSpaces() {
        desktop.addSpace("1", space(10))
            .addSpace("1", space(11))
            .addSpace("UUID-TWO", space(20))
            .addSpace("2", space(30))
            .addSpace("2", space(31, 4));
    }
    // Passing no space creates a window that is on none.
    WindowId addWindow(std::optional<platform::SpaceId> on, QRectF frame = {100, 100, 400, 300}) {
        WindowInfo info;
        info.ownerPid = 1000;
        info.frame = frame;
        info.isOnScreen = true;
        info.space = on;
        return desktop.addWindow(info);
    }

    platform::sim::SimDesktop desktop;
    const platform::Platform& platform = desktop.platform();
};

TEST_F(WindowSpacesTest, ManagedDisplaysListTheirSpacesWithTheCurrentOneMarked) {
    // Before any space is added the listing itself is unavailable and throws instead of returning
    // an empty list.
    const WindowSpaceError unavailable = failureOf([&] { WindowSpaces::managedDisplays(platform); });
    EXPECT_EQ(unavailable.kind(), WindowSpaceError::Kind::operationUnavailable);
    EXPECT_EQ(unavailable.description(), "The SkyLight operation SLSCopyManagedDisplaySpaces is unavailable");

    addSpaces();
    const QList<ManagedDisplay> displays = WindowSpaces::managedDisplays(platform);
    ASSERT_EQ(displays.size(), 3);
    EXPECT_EQ(displays[0].displayIdentifier, "1");
    EXPECT_EQ(displays[0].currentSpaceID, 10u);
    ASSERT_EQ(displays[0].spaces.size(), 2);
    EXPECT_TRUE(displays[0].spaces[0].isCurrent);
    EXPECT_FALSE(displays[0].spaces[1].isCurrent);
    EXPECT_EQ(displays[0].spaces[1].displayIdentifier, "1");
    EXPECT_TRUE(displays[2].spaces[1].isFullScreenSpace());
    EXPECT_FALSE(displays[2].spaces[1].isUserSpace());
}

TEST_F(WindowSpacesTest, ADisplayWithoutIdentifierOrCurrentSpaceIsLeftOut) {
    EXPECT_FALSE(ManagedDisplay::parse({QString(), 10, {space(10)}}));
    EXPECT_FALSE(ManagedDisplay::parse({QStringLiteral("1"), 0, {space(10)}}));
    // The space with id 0 is dropped, so three entries become two and space 11 moves up to index
    // 1.
    const auto parsed = ManagedDisplay::parse({QStringLiteral("1"), 11, {space(0), space(10), space(11)}});
    ASSERT_TRUE(parsed);
    ASSERT_EQ(parsed->spaces.size(), 2);
    EXPECT_TRUE(parsed->spaces[1].isCurrent);
}

TEST_F(WindowSpacesTest, CurrentSpaceFollowsThePointer) {
    addSpaces();
    // Makes the full-screen space current on display 2, so the answer 31 cannot come from simply
    // taking a display's first space. The pointer at x 2000 lies within that display's range of
    // 1440 to 3360.
    desktop.spaces().setCurrentSpace("2", 31);
    desktop.displays().setPointerLocation({2000, 500});
    EXPECT_EQ(WindowSpaces::currentSpaceID(platform), 31u);
    desktop.displays().setPointerLocation({100, 100});
    EXPECT_EQ(WindowSpaces::currentSpaceID(platform), 10u);
    desktop.displays().setPointerLocation({-5000, -5000}); // on no screen: the first display's
    EXPECT_EQ(WindowSpaces::currentSpaceID(platform), 10u);
}

TEST_F(WindowSpacesTest, NoDisplaysMeansNoCurrentSpace) {
    // Makes the listing succeed with nothing in it. Without this line the error would be
    // operationUnavailable, as in the first test.
    desktop.spaces().setAvailable(true);
    const WindowSpaceError error = failureOf([&] { WindowSpaces::currentSpaceID(platform); });
    EXPECT_EQ(error.kind(), WindowSpaceError::Kind::currentSpaceUnavailable);
    EXPECT_EQ(error.description(), "The current managed Desktop space could not be resolved");
    // No window was ever added, yet the error is about the space: the current space is resolved
    // before the window matters.
    EXPECT_EQ(failureOf([&] { WindowSpaces::moveWindowToCurrentSpace(platform, 1); }).kind(),
              WindowSpaceError::Kind::currentSpaceUnavailable);
}

TEST_F(WindowSpacesTest, MovesOnlyWindowsNotAlreadyThere) {
    addSpaces();
    const WindowId a = addWindow(10);
    const WindowId b = addWindow(11);
    // Created after the windows were added, so it counts only what the moves cause.
    QSignalSpy changed(&desktop.windowServer(), &platform::WindowServer::windowChanged);

    WindowSpaces::moveWindows(platform, {}, 99); // nothing to move: not even the space is checked
    // The window is named twice and is already on space 11, so no change may be signalled.
    WindowSpaces::moveWindows(platform, {b, b}, 11);
    EXPECT_TRUE(changed.isEmpty());

    // Window a is listed twice but moves once, which gives two changes for three entries.
    WindowSpaces::moveWindows(platform, {a, b, a}, 30);
    EXPECT_EQ(WindowSpaces::spaceIDs(platform, a), QList<uint64_t>{30});
    EXPECT_EQ(WindowSpaces::spaceIDs(platform, b), QList<uint64_t>{30});
    EXPECT_EQ(changed.size(), 2);
}

TEST_F(WindowSpacesTest, AnUnknownSpaceOrAMissingMoveFails) {
    addSpaces();
    const WindowId a = addWindow(10);
    const WindowSpaceError invalid = failureOf([&] { WindowSpaces::moveWindowID(platform, a, 99); });
    EXPECT_EQ(invalid.kind(), WindowSpaceError::Kind::invalidSpace);
    EXPECT_EQ(invalid.space(), 99u);
    EXPECT_EQ(invalid.description(), "Managed Desktop space 99 does not exist");

    // From here on moving is impossible, which shows the order of the checks: a window already in
    // place returns before the operation is needed, and only a real move to the existing space 11
    // fails. The window then stays on 10.
    desktop.spaces().setMovingAvailable(false);
    WindowSpaces::moveWindowID(platform, a, 10); // already there: asks nothing
    const WindowSpaceError missing = failureOf([&] { WindowSpaces::moveWindowID(platform, a, 11); });
    EXPECT_EQ(missing.kind(), WindowSpaceError::Kind::operationUnavailable);
    EXPECT_EQ(missing.name(), "SLSBridgedMoveWindowsToManagedSpaceOperation");
    EXPECT_EQ(WindowSpaces::spaceIDs(platform, a), QList<uint64_t>{10});
}

TEST_F(WindowSpacesTest, OffAllSpacesAndToTheCurrentSpace) {
    addSpaces();
    const WindowId nowhere = addWindow(std::nullopt);
    EXPECT_TRUE(WindowSpaces::isWindowOffAllSpaces(platform, nowhere));
    desktop.displays().setPointerLocation({2000, 500});
    // The pointer is on display 2, whose current space is 30, so the window goes there.
    WindowSpaces::moveWindowToCurrentSpace(platform, nowhere);
    EXPECT_EQ(WindowSpaces::spaceIDs(platform, nowhere), QList<uint64_t>{30});
    EXPECT_FALSE(WindowSpaces::isWindowOffAllSpaces(platform, nowhere));
}

TEST_F(WindowSpacesTest, VisibleSpacesAreTheCurrentOnesElseThoseOfOnScreenWindows) {
    // The listing is unavailable at this point, but unlike managedDisplays this call gives an
    // empty set and does not throw.
    EXPECT_TRUE(WindowSpaces::visibleSpaceIDs(platform).isEmpty()); // no spaces, no windows
    const WindowId shown = addWindow(7);
    const WindowId minimized = addWindow(8);
    desktop.windowServer().setMinimized(minimized, true);
    // Without managed spaces the answer is taken from the windows on screen. The minimized one no
    // longer counts, so its space 8 is absent.
    EXPECT_EQ(WindowSpaces::visibleSpaceIDs(platform), QSet<int64_t>{7});

    addSpaces();
    // As soon as spaces exist their current ones are the whole answer: 7 drops out although its
    // window is still shown, and 11 and 31 are not current.
    EXPECT_EQ(WindowSpaces::visibleSpaceIDs(platform), (QSet<int64_t>{10, 20, 30}));
    Q_UNUSED(shown);
}

struct RepositionCase {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    std::optional<QRectF> source;
    QRectF frame;
    QRectF target;
    QPointF expected;
};

class RepositionedOriginTest : public ::testing::TestWithParam<RepositionCase> {};

TEST_P(RepositionedOriginTest, KeepsTheRelativePlaceAndFits) {
    const RepositionCase& c = GetParam();
    // The offset from the source is scaled by the ratio of the sizes and then limited so that the
    // window fits. For "halfway", x is 1000 + 500 / 1000 * 2000 = 2000 and y is 400 / 800 * 1600 =
    // 800.
    EXPECT_EQ(WindowSpaces::repositionedOrigin(c.source, c.frame, c.target), c.expected);
}

// At the far edge x would be 900, but a window 200 wide fits only up to 1000 - 200 = 800. A window
// larger than the target has no such room and takes the target's minimum corner. With no source,
// or one of zero size, there is nothing to scale by, so the window is centred: (1000 - 200) / 2 =
// 400 and (800 - 100) / 2 = 350.
INSTANTIATE_TEST_SUITE_P(
    Cases, RepositionedOriginTest,
    ::testing::Values(RepositionCase{"atTheSourceOrigin", QRectF(0, 0, 1000, 800), QRectF(0, 0, 200, 100),
                                     QRectF(1000, 25, 2000, 1575), QPointF(1000, 25)},
                      RepositionCase{"halfway", QRectF(0, 0, 1000, 800), QRectF(500, 400, 200, 100),
                                     QRectF(1000, 0, 2000, 1600), QPointF(2000, 800)},
                      RepositionCase{"tooLargeGoesToTheMinCorner", QRectF(0, 0, 1000, 800),
                                     QRectF(100, 100, 3000, 2000), QRectF(1000, 25, 2000, 1575), QPointF(1000, 25)},
                      RepositionCase{"clampedAtTheFarEdge", QRectF(0, 0, 1000, 800), QRectF(900, 700, 200, 100),
                                     QRectF(0, 0, 1000, 800), QPointF(800, 700)},
                      RepositionCase{"centredWithoutSource", std::nullopt, QRectF(0, 0, 200, 100),
                                     QRectF(0, 0, 1000, 800), QPointF(400, 350)},
                      RepositionCase{"centredForAnEmptySource", QRectF(0, 0, 0, 0), QRectF(0, 0, 200, 100),
                                     QRectF(0, 0, 1000, 800), QPointF(400, 350)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowSpacesTest, RepositionsOntoTheTargetScreenOnlyWhenNotThereAlready) {
    addSpaces();
    // Display 1 is the primary (900 high); display 2 is at x 1440, top-left y 900 - 1080 = -180.
    const platform::DisplayInfo second = desktop.displays().displays().at(1);
    QList<QPointF> positions;
    const auto record = [&](const QPointF& origin) { positions.append(origin); };

    const WindowId onFirst = addWindow(10, {0, 0, 400, 300});
    WindowSpaces::moveWindowAndReposition(platform, onFirst, QRectF(0, 0, 400, 300), std::nullopt, 30, second, record);
    EXPECT_EQ(WindowSpaces::spaceIDs(platform, onFirst), QList<uint64_t>{30});
    ASSERT_EQ(positions.size(), 1);
    // The window sat in display 1's corner and lands in display 2's corner. Centring would have
    // given 2200, 210, so the source display was found from the frame.
    EXPECT_EQ(positions.first(), QPointF(1440, -180));

    // From x 1500 to 1900 this window is already wholly on display 2. It still changes space, but
    // the callback is not called again.
    const WindowId onSecond = addWindow(10, {1500, 0, 400, 300});
    WindowSpaces::moveWindowAndReposition(platform, onSecond, QRectF(1500, 0, 400, 300), std::nullopt, 30, second,
                                          record);
    EXPECT_EQ(WindowSpaces::spaceIDs(platform, onSecond), QList<uint64_t>{30});
    EXPECT_EQ(positions.size(), 1);
}

TEST_F(WindowSpacesTest, TheDisplayOfAWindowIsItsOwnerElseTheLargestOverlap) {
    const platform::Displays& displays = platform.displays();
    // The given display number wins even though the frame lies entirely on display 1.
    EXPECT_EQ(WindowSpaces::currentDisplayBounds(displays, QRectF(0, 0, 10, 10), 2), QRectF(1440, -180, 1920, 1080));
    // The frame spans x 1300 to 1700: 140 of its width is on display 1 and 260 on display 2, so
    // display 2 is chosen.
    EXPECT_EQ(WindowSpaces::currentDisplayBounds(displays, QRectF(1300, 0, 400, 100), std::nullopt),
              QRectF(1440, -180, 1920, 1080));
    // Here 40 of the width is on display 1 and 20 on display 2, so the choice goes the other way.
    EXPECT_EQ(WindowSpaces::currentDisplayBounds(displays, QRectF(1400, 0, 60, 100), std::nullopt),
              QRectF(0, 0, 1440, 900));
    // A frame that touches no display and names no owner has no bounds to report.
    EXPECT_FALSE(WindowSpaces::currentDisplayBounds(displays, QRectF(-900, -900, 10, 10), std::nullopt));
}

} // namespace
