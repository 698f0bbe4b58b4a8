/*
 * Checks the accessibility element wrapper and the probe for a file manager window against a
 * simulated desktop. Reads through the wrapper give no value when an attribute is absent or of
 * another type, while an app that does not answer raises AccessibilityError. The tests change
 * windows, attributes and responsiveness in the simulator and then look at what the wrapper
 * reports.
 */
#include "paneforge/AXUIElement.h"

#include "platform/AccessibilityObserver.h"
#include "platform/sim/SimAccessibility.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimWindowServer.h"

#include <gtest/gtest.h>

namespace paneforge {
namespace {

using namespace std::chrono_literals;
using platform::AccessibilityValue;

constexpr pid_t appPid = 3100;

class AXUIElementTest : public ::testing::Test {
protected:
    AXUIElementTest() {
        desktop.addApp({.pid = appPid, .bundleIdentifier = QStringLiteral("com.example.app")});
        window = desktop.addWindow({.ownerPid = appPid, .title = QStringLiteral("Doc"), .frame = {0, 0, 400, 300}});
        desktop.settle();
    }
    AXUIElement windowElement() {
        // Dereferences the lookup without a check, so call it only while the window exists.
        return {desktop.platform().accessibility(), *desktop.accessibility().windowElement(window)};
    }

    platform::sim::SimDesktop desktop;
    platform::WindowId window = 0;
};

TEST_F(AXUIElementTest, a_value_of_another_kind_is_no_value_and_a_missing_one_too) {
    AXUIElement element = windowElement();
    EXPECT_EQ(element.title(), QStringLiteral("Doc"));
    EXPECT_EQ(element.size(), QSizeF(400, 300));
    EXPECT_EQ(element.isMinimized(), false);
    desktop.windowServer().setMinimized(window, true);
    EXPECT_EQ(element.isMinimized(), true);

    // Two ways to end up without a value: the title now holds a number and the minimized state an
    // empty value. The overrides touch only these two attributes, so position, window ID, pid and
    // parent still read normally.
    desktop.accessibility().overrideWindowAttribute(window, QStringLiteral("AXTitle"), AccessibilityValue(qint64(5)));
    desktop.accessibility().overrideWindowAttribute(window, QStringLiteral("AXMinimized"), AccessibilityValue());
    EXPECT_EQ(element.title(), std::nullopt);
    EXPECT_EQ(element.isMinimized(), std::nullopt);
    EXPECT_EQ(element.stringAttribute(QStringLiteral("AXNoSuchAttribute")), std::nullopt);
    EXPECT_EQ(element.position(), QPointF(0, 0));
    EXPECT_EQ(element.windowID(), window);
    EXPECT_EQ(element.pid(), appPid);
    // Elements compare by what they refer to: the parent equals an application element that was
    // built separately.
    EXPECT_EQ(element.parent(), AXUIElement::application(desktop.platform().accessibility(), appPid));
}

TEST_F(AXUIElementTest, an_app_that_does_not_answer_raises_operation_failed) {
    AXUIElement element = windowElement();
    ASSERT_TRUE(element.setMessagingTimeout(0.5f));
    auto observer = desktop.platform().accessibility().createObserver(appPid);
    ASSERT_TRUE(observer);
    const AXUIElement app = AXUIElement::application(desktop.platform().accessibility(), appPid);
    app.addNotification(QStringLiteral("AXWindowCreated"), *observer);
    EXPECT_NO_THROW(app.addNotification(QStringLiteral("AXWindowCreated"), *observer)); // already registered

    // Element, observer and first registration were made while the app still answered, so each
    // exception below comes from the call being tested.
    desktop.accessibility().setResponding(appPid, false);
    EXPECT_THROW(element.title(), AccessibilityError);
    EXPECT_THROW(element.windowID(), AccessibilityError);
    EXPECT_THROW(element.setAttribute(QStringLiteral("AXMinimized"), true), AccessibilityError);
    EXPECT_THROW(app.addNotification(QStringLiteral("AXWindowMoved"), *observer), AccessibilityError);
    // EXPECT_THROW checks only the type. Catching the error here allows its value to be compared,
    // and ADD_FAILURE covers the case where nothing is thrown.
    try {
        element.performAction(QStringLiteral("AXRaise"));
        ADD_FAILURE() << "no error";
    } catch (const AccessibilityError& error) {
        EXPECT_EQ(error, AccessibilityError::operationFailed());
    }
    // Other failures are silent.
    desktop.accessibility().setResponding(appPid, true);
    // The app answers again but has no such attribute. That refusal is swallowed, unlike the lack
    // of an answer above.
    EXPECT_NO_THROW(element.setAttribute(QStringLiteral("AXNoSuchAttribute"), true));
}

TEST_F(AXUIElementTest, the_finder_probe_needs_an_answering_finder_with_a_window) {
    // The probe says no in three situations: no Finder running, a Finder without windows, and a
    // Finder that does not answer.
    EXPECT_FALSE(finderHasAccessibleWindow(desktop.platform()));
    const pid_t finderPid = 3200;
    desktop.addApp({.pid = finderPid, .bundleIdentifier = QStringLiteral("com.apple.finder")});
    EXPECT_FALSE(finderHasAccessibleWindow(desktop.platform())); // no windows
    desktop.addWindow({.ownerPid = finderPid, .title = QStringLiteral("Home"), .frame = {0, 0, 500, 400}});
    EXPECT_TRUE(finderHasAccessibleWindow(desktop.platform()));

    desktop.accessibility().setResponding(finderPid, false);
    // Measured on the simulator's clock, which is why the wait can be compared for exactly one
    // second.
    const auto before = desktop.platform().clock().monotonicNow();
    EXPECT_FALSE(finderHasAccessibleWindow(desktop.platform()));
    EXPECT_EQ(desktop.platform().clock().monotonicNow() - before, 1s); // its own time-out of one second
}

TEST_F(AXUIElementTest, the_finder_probe_asks_the_linux_desktops_file_manager) {
    // No Finder is added to this desktop, so the positive answer can come only from the window of
    // this file manager.
    const pid_t filesPid = 3300;
    desktop.addApp({.pid = filesPid, .bundleIdentifier = QStringLiteral("org.gnome.Nautilus")});
    desktop.addWindow({.ownerPid = filesPid, .title = QStringLiteral("Home"), .frame = {0, 0, 500, 400}});
    EXPECT_TRUE(finderHasAccessibleWindow(desktop.platform()));
    EXPECT_TRUE(isDesktopFileManager(QStringLiteral("org.kde.dolphin")));
    EXPECT_FALSE(isDesktopFileManager(QStringLiteral("org.example.editor")));
    // A null identifier matches no file manager.
    EXPECT_FALSE(isDesktopFileManager(QString()));
}

} // namespace
} // namespace paneforge
