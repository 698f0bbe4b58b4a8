/*
 * Checks the simulated accessibility service against the simulated window server on a desktop with
 * one app and one window. Elements are handles: calls on them read or change the window, answer
 * with a result code, and fail once the window is gone. Time is simulated too, so a hung or slow
 * app costs clock time that the tests can compare exactly. Changes made in the window server reach
 * observers as notifications when the desktop settles.
 */
#include "platform/sim/SimAccessibility.h"

#include "platform/AccessibilityObserver.h"
#include "platform/SerialQueue.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimWindowServer.h"

#include <gtest/gtest.h>

#include <QObject>

namespace platform::sim {
namespace {

using namespace std::chrono_literals;

constexpr pid_t notesPid = 4242;

class SimAccessibilityTest : public ::testing::Test {
protected:
    SimAccessibilityTest() {
        desktop.addApp({.pid = notesPid,
                        .bundleIdentifier = QStringLiteral("com.example.notes"),
                        .name = QStringLiteral("Notes")});
        window = desktop.addWindow({.ownerPid = notesPid,
                                    .title = QStringLiteral("Draft"),
                                    .frame = QRectF(10, 30, 640, 480),
                                    .isOnScreen = true});
        // Lets the events of the set-up pass before a test begins. The observer test registers for
        // AXWindowCreated and expects to hear nothing of this window.
        desktop.settle();
    }

    // Checks the result code and hands back the value. A wrong code doesn't stop the test;
    // std::get on the returned value then throws if it holds another type.
    AccessibilityValue read(const AccessibilityElement& element, const char* attribute,
                            AccessibilityResult expected = AccessibilityResult::success) {
        AccessibilityValue value;
        EXPECT_EQ(ax().copyAttribute(element, QString::fromLatin1(attribute), &value), expected) << attribute;
        return value;
    }
    SimAccessibility& ax() { return desktop.accessibility(); }
    // A window without an element gives a default handle, so an empty optional is never
    // dereferenced.
    AccessibilityElement windowElement() { return ax().windowElement(window).value_or(AccessibilityElement{}); }
    // Reads the simulated clock, which stands still unless the test or a waiting call moves it.
    std::chrono::nanoseconds now() const { return desktop.platform().clock().monotonicNow(); }

    SimDesktop desktop;
    WindowId window = 0;
};

TEST_F(SimAccessibilityTest, a_window_element_mirrors_the_window_and_acts_on_it) {
    // Taken once and kept past the closing of the window, to show what a stale handle answers.
    const AccessibilityElement element = windowElement();
    const auto windows = std::get<QList<AccessibilityElement>>(read(ax().applicationElement(notesPid), "AXWindows"));
    ASSERT_EQ(windows, QList<AccessibilityElement>{element});
    uint32_t id = 0;
    ASSERT_EQ(ax().windowID(element, &id), AccessibilityResult::success);
    EXPECT_EQ(id, window);
    EXPECT_EQ(std::get<QString>(read(element, "AXTitle")), QStringLiteral("Draft"));
    EXPECT_EQ(std::get<QPointF>(read(element, "AXPosition")), QPointF(10, 30));
    EXPECT_EQ(std::get<QSizeF>(read(element, "AXSize")), QSizeF(640, 480));
    EXPECT_FALSE(std::get<bool>(read(element, "AXMinimized")));

    ASSERT_EQ(ax().setAttribute(element, QStringLiteral("AXMinimized"), true), AccessibilityResult::success);
    // Looked up in the window server and not through the element, to prove that the change reached
    // the window itself.
    EXPECT_TRUE(desktop.windowServer().window(window)->isMinimized);
    ASSERT_EQ(ax().setAttribute(element, QStringLiteral("AXPosition"), QPointF(100, 120)),
              AccessibilityResult::success);
    // Setting the position moves the origin only; the size stays at 640 by 480.
    EXPECT_EQ(desktop.windowServer().window(window)->frame, QRectF(100, 120, 640, 480));

    const auto close = std::get<AccessibilityElement>(read(element, "AXCloseButton"));
    EXPECT_EQ(std::get<QString>(read(close, "AXSubrole")), QStringLiteral("AXCloseButton"));
    // The close button is an element of its own, and pressing it removes the window from the
    // server.
    ASSERT_EQ(ax().performAction(close, QStringLiteral("AXPress")), AccessibilityResult::success);
    EXPECT_FALSE(desktop.windowServer().window(window).has_value());
    read(element, "AXTitle", AccessibilityResult::invalidElement);
    // A dead element is reported before an unknown attribute: the answer is about the handle, not
    // about the name.
    read(element, "AXNoSuchAttribute", AccessibilityResult::invalidElement);
}

TEST_F(SimAccessibilityTest, an_app_that_stops_answering_gives_cannot_complete_after_the_time_out) {
    AccessibilityElement element = windowElement();
    // The time-out belongs to this handle. The application element made further down has none of
    // its own and waits for the default.
    ASSERT_EQ(ax().setMessagingTimeout(element, 1.0f), AccessibilityResult::success);
    ax().setResponding(notesPid, false);

    // Off the main thread, as every caller of a possibly hung app must be: the wait is the caller's
    // own, and the timeline, other threads and the work queued behind it each keep their time.
    SerialQueue queue(QStringLiteral("test.ax"), desktop.platform().scheduler());
    SerialQueue other(QStringLiteral("test.other"), desktop.platform().scheduler());
    AccessibilityResult result = AccessibilityResult::success;
    const auto before = now();
    std::chrono::nanoseconds callerAfter{}, queuedBehind{}, otherThread{};
    // now() is read inside the queue, where it includes the second that the caller waited;
    // outside, the timeline has not moved.
    queue.sync([&] {
        AccessibilityValue value;
        result = ax().copyAttribute(element, QStringLiteral("AXTitle"), &value);
        callerAfter = now();
    });
    // Work behind the hung call starts where that call ended, 1s after before, because both run on
    // the same queue.
    queue.sync([&] { queuedBehind = now(); });
    other.sync([&] { otherThread = now(); });
    EXPECT_EQ(result, AccessibilityResult::cannotComplete);
    EXPECT_EQ(callerAfter - before, 1s);
    EXPECT_EQ(queuedBehind - before, 1s);
    // Neither the other queue nor the test's own thread has lost any time.
    EXPECT_EQ(otherThread, before);
    EXPECT_EQ(now(), before);
    // Once the timeline passes the caller's lead, the caller follows the timeline again.
    ASSERT_TRUE(desktop.advance(3s));
    queue.sync([&] { queuedBehind = now(); });
    // Not 4s: the queue was 1s ahead, the timeline has moved 3s and overtaken it, and the lead is
    // not added on top.
    EXPECT_EQ(queuedBehind - before, 3s);

    // On the test's own thread the wait moves the timeline. Every kind of call hangs the same way,
    // each for the handle's own time-out.
    const auto app = ax().applicationElement(notesPid);
    const auto beforeDefault = now();
    EXPECT_EQ(ax().performAction(app, QStringLiteral("AXRaise")), AccessibilityResult::cannotComplete);
    // This handle has no time-out set, so the call gives up after the built-in one.
    EXPECT_EQ(now() - beforeDefault, Accessibility::builtInTimeout);
    uint32_t id = 0;
    EXPECT_EQ(ax().windowID(element, &id), AccessibilityResult::cannotComplete);

    ax().setResponding(notesPid, true);
    const auto beforeAnswer = now();
    AccessibilityValue value;
    EXPECT_EQ(ax().copyAttribute(element, QStringLiteral("AXTitle"), &value), AccessibilityResult::success);
    // An app that answers again costs no time at all.
    EXPECT_EQ(now(), beforeAnswer);
}

TEST_F(SimAccessibilityTest, a_slow_app_answers_when_its_delay_is_within_the_time_out) {
    AccessibilityElement element = windowElement();
    ASSERT_EQ(ax().setMessagingTimeout(element, 0.5f), AccessibilityResult::success);
    AccessibilityValue value;
    ax().setResponseDelay(notesPid, 200ms);
    auto before = now();
    EXPECT_EQ(ax().copyAttribute(element, QStringLiteral("AXTitle"), &value), AccessibilityResult::success);
    // The delay of 200ms is below the 500ms time-out, so the call succeeds and takes as long as
    // the app does.
    EXPECT_EQ(now() - before, 200ms);
    ax().setResponseDelay(notesPid, 800ms);
    before = now();
    EXPECT_EQ(ax().copyAttribute(element, QStringLiteral("AXTitle"), &value), AccessibilityResult::cannotComplete);
    // The call gives up at its own 500ms and doesn't wait out the 800ms that the app would need.
    EXPECT_EQ(now() - before, 500ms);
    // The system-wide element sets the default of handles without their own.
    AccessibilityElement systemWide = ax().systemWideElement();
    ASSERT_EQ(ax().setMessagingTimeout(systemWide, 2.0f), AccessibilityResult::success);
    // A fresh application element has no time-out of its own, so the 2s just set apply to it.
    EXPECT_EQ(ax().effectiveTimeout(ax().applicationElement(notesPid)), 2s);
    // A negative time-out is refused and not taken as a request for the default.
    EXPECT_EQ(ax().setMessagingTimeout(systemWide, -1.0f), AccessibilityResult::illegalArgument);
}

TEST_F(SimAccessibilityTest, an_observer_hears_title_move_minimize_and_destroy) {
    auto observer = ax().createObserver(notesPid);
    ASSERT_TRUE(observer);
    const auto app = ax().applicationElement(notesPid);
    // Registered on the application element, which covers its windows, so no handle to the window
    // is needed.
    for (const char* name : {"AXTitleChanged", "AXWindowMoved", "AXWindowResized", "AXWindowMiniaturized",
                             "AXUIElementDestroyed", "AXWindowCreated"})
        ASSERT_EQ(observer->addNotification(app, QString::fromLatin1(name)), AccessibilityResult::success);
    // The same name on the same element can be added once; the second call changes nothing and
    // says so.
    EXPECT_EQ(observer->addNotification(app, QStringLiteral("AXWindowMoved")),
              AccessibilityResult::notificationAlreadyRegistered);
    QStringList heard;
    QObject::connect(observer.get(), &AccessibilityObserver::notified,
                     [&](const AccessibilityElement&, const QString& name) { heard.append(name); });

    auto& windows = desktop.windowServer();
    windows.setTitle(window, QStringLiteral("Final"));
    // Only the origin differs, x from 10 to 50, so a move is posted and AXWindowResized must stay
    // out of the list.
    windows.setFrame(window, QRectF(50, 30, 640, 480));
    windows.setMinimized(window, true);
    desktop.settle();
    EXPECT_EQ(heard, (QStringList{QStringLiteral("AXTitleChanged"), QStringLiteral("AXWindowMoved"),
                                  QStringLiteral("AXWindowMiniaturized")}));

    // A hung app posts nothing.
    heard.clear();
    ax().setResponding(notesPid, false);
    windows.setTitle(window, QStringLiteral("Unheard"));
    desktop.settle();
    EXPECT_TRUE(heard.isEmpty());
    // Answering again brings nothing back: the title change made in between is lost, and the list
    // below holds the destruction alone.
    ax().setResponding(notesPid, true);

    windows.removeWindow(window);
    desktop.settle();
    EXPECT_EQ(heard, QStringList{QStringLiteral("AXUIElementDestroyed")});
}

TEST_F(SimAccessibilityTest, an_unlisted_window_is_reached_only_by_its_identifier) {
    const WindowId hidden =
        desktop.addWindow({.ownerPid = notesPid, .title = QStringLiteral("Palette"), .frame = QRectF(0, 0, 300, 300)});
    ax().setWindowListed(hidden, false);
    const auto windows = std::get<QList<AccessibilityElement>>(read(ax().applicationElement(notesPid), "AXWindows"));
    // Only Draft is listed; the hidden window exists in the server all the same.
    EXPECT_EQ(windows.size(), 1);
    bool found = false;
    // Tries the identifiers from 0 to 65535 and stops at the first match. Many of them have no
    // element, and an element need not be a window, so both the handle and the result of windowID
    // are checked before the number is compared.
    for (quint64 id = 0; id <= 0xFFFF && !found; ++id) {
        const auto element = ax().elementWithIdentifier(notesPid, id);
        uint32_t number = 0;
        found = element && ax().windowID(*element, &number) == AccessibilityResult::success && number == hidden;
    }
    EXPECT_TRUE(found);
    // An identifier counts only together with its app: the same number under another pid finds
    // nothing.
    EXPECT_FALSE(ax().elementWithIdentifier(notesPid + 1, windowElement().id).has_value());
}

TEST_F(SimAccessibilityTest, generic_elements_form_a_tree_with_actions_and_are_destroyed_with_their_children) {
    // No app with this pid is added to the desktop; the application element alone can carry a
    // tree.
    const pid_t dockPid = 77;
    const auto dock = ax().applicationElement(dockPid);
    const auto list = ax().addElement(dock, {{QStringLiteral("AXRole"), QStringLiteral("AXList")}});
    // The status label holds std::monostate, an attribute that exists without a value. Reading it
    // gives noValue, until setElementAttribute fills it in.
    const auto tile = ax().addElement(list, {{QStringLiteral("AXRole"), QStringLiteral("AXDockItem")},
                                             {QStringLiteral("AXTitle"), QStringLiteral("Notes")},
                                             {QStringLiteral("AXStatusLabel"), std::monostate{}}});
    int pressed = 0;
    // The handler's return value is what performAction hands back to its caller.
    ax().setActionHandler(tile, QStringLiteral("AXPress"), [&] {
        ++pressed;
        return AccessibilityResult::success;
    });
    EXPECT_EQ(std::get<QList<AccessibilityElement>>(read(dock, "AXChildren")), QList<AccessibilityElement>{list});
    EXPECT_EQ(std::get<QList<AccessibilityElement>>(read(list, "AXChildren")), QList<AccessibilityElement>{tile});
    EXPECT_EQ(std::get<AccessibilityElement>(read(tile, "AXParent")), list);
    read(tile, "AXStatusLabel", AccessibilityResult::noValue);
    ASSERT_TRUE(ax().setElementAttribute(tile, QStringLiteral("AXStatusLabel"), QStringLiteral("3")));
    EXPECT_EQ(std::get<QString>(read(tile, "AXStatusLabel")), QStringLiteral("3"));
    EXPECT_EQ(ax().performAction(tile, QStringLiteral("AXPress")), AccessibilityResult::success);
    EXPECT_EQ(pressed, 1);
    // An action without a handler is refused, even though the element has one for another action.
    EXPECT_EQ(ax().performAction(tile, QStringLiteral("AXShowMenu")), AccessibilityResult::actionUnsupported);

    auto observer = ax().createObserver(dockPid);
    ASSERT_TRUE(observer);
    // Registered on the tile alone, so only the tile is heard below, although its parent list is
    // what gets removed.
    ASSERT_EQ(observer->addNotification(tile, QStringLiteral("AXUIElementDestroyed")), AccessibilityResult::success);
    QList<AccessibilityElement> destroyed;
    QObject::connect(observer.get(), &AccessibilityObserver::notified,
                     [&](const AccessibilityElement& element, const QString&) { destroyed.append(element); });
    ASSERT_TRUE(ax().removeElement(list));
    desktop.settle();
    EXPECT_EQ(destroyed, QList<AccessibilityElement>{tile});
    // Removing the parent made the child's handle stale as well.
    read(tile, "AXTitle", AccessibilityResult::invalidElement);
}

} // namespace
} // namespace platform::sim
