/*
 * Checks how an app's accessibility elements are paired with window server windows, and which of
 * them count as real, living windows. A resolved number carries a flag telling whether the element
 * supplied it itself or whether it was matched by title or geometry, and acceptance is stricter
 * for a matched one. The tests start from an ordinary window and change one accessibility
 * attribute or server state at a time, so that each verdict can be put down to that change.
 */
#include "paneforge/WindowEnumerator.h"

#include "platform/sim/SimAccessibility.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimSpaces.h"
#include "platform/sim/SimWindowServer.h"

#include <gtest/gtest.h>

namespace paneforge {
namespace {

using platform::AccessibilityValue;
using platform::WindowInfo;

constexpr pid_t appPid = 6100;

class WindowEnumeratorTest : public ::testing::Test {
protected:
    WindowEnumeratorTest() {
        app = {.pid = appPid, .bundleIdentifier = QStringLiteral("com.example.app"), .name = QStringLiteral("App")};
        desktop.addApp(app);
        // Two spaces, so that a window can lie on one that a test leaves out of its visible set.
        desktop.addSpace(QStringLiteral("1"), {.id = 1}).addSpace(QStringLiteral("1"), {.id = 2});
        desktop.settle();
    }
    // Replaces the owner with the fixture's app and settles the desktop, so that the queries that
    // follow find the new window.
    platform::WindowId add(WindowInfo window) {
        window.ownerPid = appPid;
        const platform::WindowId id = desktop.addWindow(window);
        desktop.settle();
        return id;
    }
    // The lookup is dereferenced unchecked, so the window must still exist in the simulation when
    // this is called.
    AXUIElement element(platform::WindowId id) {
        return {desktop.platform().accessibility(), *desktop.accessibility().windowElement(id)};
    }
    // Takes a new snapshot from the server on each call; like element(), it needs a window that
    // exists.
    CGWindowDescriptor descriptor(platform::WindowId id) {
        return *CGWindowDescriptor::fromWindowInfo(*desktop.windowServer().window(id));
    }

    // Must stay declared before the enumerator, which is initialized from its platform.
    platform::sim::SimDesktop desktop;
    platform::RunningApp app;
    WindowEnumerator enumerator{desktop.platform()};
};

TEST_F(WindowEnumeratorTest, an_element_without_its_own_number_is_matched_and_not_authoritative) {
    const auto a = add({.title = QStringLiteral("Report"), .frame = {10, 10, 400, 300}});
    const auto b = add({.title = QStringLiteral("Report"), .frame = {50, 50, 400, 300}});
    const QList<CGWindowDescriptor> descriptors = enumerator.windowDescriptors(appPid);
    ASSERT_EQ(descriptors.size(), 2);

    EXPECT_EQ(enumerator.resolveWindowID(element(a), descriptors, {}), (WindowEnumerator::ResolvedWindowID{a, true}));
    desktop.accessibility().setWindowNumberReadable(a, false);
    // Same titles: the first unclaimed descriptor in list order wins, then the next one.
    const uint32_t first = descriptors[0].windowID;
    const uint32_t next = descriptors[1].windowID;
    // Which window is listed first is not fixed here, so the expected number is taken from the
    // list and not from a. A title shared by two windows cannot settle the matter, hence the false
    // flag.
    EXPECT_EQ(enumerator.resolveWindowID(element(a), descriptors, {}),
              (WindowEnumerator::ResolvedWindowID{first, false}));
    EXPECT_EQ(enumerator.matchWindowID(element(a), descriptors, {first}), next);

    // Without a title only the geometry matches; a 0 x 0 element skips it.
    auto& ax = desktop.accessibility();
    ax.overrideWindowAttribute(a, QStringLiteral("AXTitle"), AccessibilityValue());
    // The sizes are equal and only the origins differ, (10, 10) against (50, 50), so the position
    // is what picks a.
    EXPECT_EQ(enumerator.matchWindowID(element(a), descriptors, {}), a);
    ax.overrideWindowAttribute(a, QStringLiteral("AXSize"), AccessibilityValue(QSizeF(0, 0)));
    EXPECT_EQ(enumerator.matchWindowID(element(a), descriptors, {}), std::nullopt);
    Q_UNUSED(b);
}

TEST_F(WindowEnumeratorTest, acceptance_rejects_ghost_stale_and_never_shown_windows) {
    const auto shown =
        add({.title = QStringLiteral("Shown"), .frame = {0, 0, 400, 300}, .isOnScreen = true, .space = 1});
    const auto ghost = add({.title = QStringLiteral("Ghost"), .frame = {0, 0, 400, 300}, .space = 1});
    const auto elsewhere = add({.title = QStringLiteral("Elsewhere"), .frame = {0, 0, 400, 300}, .space = 2});
    const QSet<int64_t> visible{1};
    // Element and descriptor are fetched anew on each call, so a state changed between two calls,
    // such as the minimizing at the end, is taken into account.
    const auto accepts = [&](platform::WindowId id, bool authoritative) {
        return enumerator.accepts(element(id), id, authoritative, descriptor(id), app, visible, false, std::nullopt);
    };
    EXPECT_TRUE(accepts(shown, false));
    EXPECT_FALSE(accepts(ghost, true)); // on the visible space but not on screen
    // Space 2 is not in the visible set. The two calls differ only in the flag: a matched number
    // is refused there, the element's own number passes.
    EXPECT_FALSE(accepts(elsewhere, false));
    EXPECT_TRUE(accepts(elsewhere, true));

    // No space, and the server cannot say whether it was ordered in: only an authoritative number passes.
    CGWindowDescriptor unknown{.windowID = 999999, .bounds = {0, 0, 400, 300}, .ownerPID = appPid};
    // No window has the number 999999; the elements are borrowed from real windows, and the
    // descriptor names no space.
    EXPECT_TRUE(enumerator.accepts(element(shown), 999999, true, unknown, app, visible, false, QSet<int64_t>{}));
    EXPECT_FALSE(enumerator.accepts(element(ghost), 999999, false, unknown, app, visible, false, QSet<int64_t>{}));
    // A minimized window is accepted wherever it is.
    desktop.windowServer().setMinimized(ghost, true);
    // The same window was refused above even with an authoritative number; minimized, it passes
    // with a matched one.
    EXPECT_TRUE(accepts(ghost, false));
}

TEST_F(WindowEnumeratorTest, window_elements_are_standard_windows_or_dialogs_of_a_real_size) {
    const auto window = add({.title = QStringLiteral("Doc"), .frame = {0, 0, 400, 300}});
    auto& ax = desktop.accessibility();
    // The unmodified window passes, so each refusal below is due to the override set just before
    // it.
    EXPECT_TRUE(enumerator.isWindowElement(element(window)));
    ax.overrideWindowAttribute(window, QStringLiteral("AXSubrole"),
                               AccessibilityValue(QStringLiteral("AXFloatingWindow")));
    EXPECT_FALSE(enumerator.isWindowElement(element(window)));
    // Passing std::nullopt takes an override away, while an empty AccessibilityValue makes the
    // attribute read as having no value. Each override is lifted before the next case, or the
    // dialog further down could not pass.
    ax.overrideWindowAttribute(window, QStringLiteral("AXSubrole"), std::nullopt);
    // A width of 99 is too small although the height of 300 is fine; one short side is enough to
    // refuse.
    ax.overrideWindowAttribute(window, QStringLiteral("AXSize"), AccessibilityValue(QSizeF(99, 300)));
    EXPECT_FALSE(enumerator.isWindowElement(element(window)));
    ax.overrideWindowAttribute(window, QStringLiteral("AXSize"), std::nullopt);
    // The size is back to 400 x 300 here, so the infinite x coordinate alone causes the refusal.
    ax.overrideWindowAttribute(window, QStringLiteral("AXPosition"), AccessibilityValue(QPointF(qInf(), 0)));
    EXPECT_FALSE(enumerator.isWindowElement(element(window)));
    ax.overrideWindowAttribute(window, QStringLiteral("AXPosition"), std::nullopt);

    // A dialog without close button or title that hosts a remote view.
    ax.overrideWindowAttribute(window, QStringLiteral("AXSubrole"), AccessibilityValue(QStringLiteral("AXDialog")));
    // A plain dialog passes, so the refusal at the end comes from the hosted view and the missing
    // button and title, not from the subrole.
    EXPECT_TRUE(enumerator.isWindowElement(element(window)));
    // The host is created under the application element and becomes the window's child only
    // through the AXChildren override below.
    const auto host =
        ax.addElement(ax.applicationElement(appPid), {{QStringLiteral("AXSubrole"), QStringLiteral("AXHostingView")}});
    ax.overrideWindowAttribute(window, QStringLiteral("AXCloseButton"), AccessibilityValue());
    ax.overrideWindowAttribute(window, QStringLiteral("AXTitle"), AccessibilityValue(QString()));
    ax.overrideWindowAttribute(window, QStringLiteral("AXChildren"),
                               AccessibilityValue(QList<platform::AccessibilityElement>{host}));
    EXPECT_TRUE(enumerator.isRemoteHostedSystemDialog(element(window)));
    EXPECT_FALSE(enumerator.isWindowElement(element(window)));
}

TEST_F(WindowEnumeratorTest, liveness_is_gone_alive_or_unknown_when_the_app_hangs) {
    const auto window = add({.title = QStringLiteral("Doc"), .frame = {0, 0, 400, 300}});
    // Kept for the whole test, because element() could not look the window up once it is removed.
    const AXUIElement live = element(window);
    // The answer is an optional bool, so it is compared by value; a bare truth test would only
    // tell whether there is an answer.
    EXPECT_EQ(enumerator.isWindowGone(live, false, false), false);
    EXPECT_TRUE(enumerator.isWindowAlive(live, false, false));

    desktop.accessibility().setResponding(appPid, false);
    // The simulated clock is noted so that an unchanged reading shows that no time was spent
    // waiting for the hanging app.
    const auto before = desktop.platform().clock().monotonicNow();
    EXPECT_EQ(enumerator.isWindowGone(live, true, false), false); // minimized: nothing is asked
    EXPECT_EQ(desktop.platform().clock().monotonicNow(), before);
    // A hanging app gives no answer, which must stay distinct from gone: a caller that mixed them
    // up would drop living windows.
    EXPECT_EQ(enumerator.isWindowGone(live, false, false), std::nullopt);
    // The app has to answer again before the window is removed, or the last check would get
    // unknown instead of gone.
    desktop.accessibility().setResponding(appPid, true);

    desktop.windowServer().removeWindow(window);
    desktop.settle();
    EXPECT_EQ(enumerator.isWindowGone(live, false, false), true);
}

TEST(WindowEnumeratorTitles, titles_match_by_words_or_containment) {
    struct Case {
        const char* a;
        const char* b;
        bool match;
    };
    // Case is ignored, and "Notes" matches because "Notes (2)" contains it. Sharing 9 of 10 words
    // is enough (a to i), sharing 8 is not (a to h). Empty and blank titles match nothing, not
    // even each other, although an empty string is contained in every other one.
    const Case cases[] = {
        {"Inbox — Mail", "inbox — mail", true},
        {"", "Anything", false},
        {"Notes", "Notes (2)", true},
        {"Alpha Beta", "Gamma Delta", false},
        {"   ", "   ", false},
        {"a b c d e f g h i j", "a b c d e f g h i k", true},
        {"a b c d e f g h i j", "a b c d e f g h x y", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowEnumerator::titlesMatch(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.match)
            << c.a << " / " << c.b;
}

} // namespace
} // namespace paneforge
