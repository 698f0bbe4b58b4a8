/*
 * Walks two simulated windows of one app through WindowCycler and records the window ids that come
 * out as focus requests. SimDesktop supplies the app and its windows, AppWindowCycling lists them
 * for the cycler, and the facade's focusRequests signal reports each choice. Simulated time has to
 * advance before the windows are counted and after each cycle.
 */
#include "app/AppWindowCycling.h"

#include "core/WindowCycler.h"
#include "paneforge/facade/Paneforge.h"
#include "platform/sim/SimDesktop.h"
#include "services/window/QuaylineService.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <chrono>

namespace quayline {
namespace {

using namespace std::chrono_literals;

// Repeated activations of one app walk its real tracked windows through the window package.
TEST(AppWindowCyclingTest, cycling_an_app_focuses_its_windows_in_turn) {
    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    desktop.addDisplay(
        {.name = QStringLiteral("Built-in"), .frame = {0, 0, 1440, 900}, .isMain = true, .displayID = 1});
    const platform::RunningApp notes{
        .pid = 100, .bundleIdentifier = QStringLiteral("com.example.notes"), .name = QStringLiteral("Notes")};
    desktop.addApp(notes);
    desktop.addSpace(QStringLiteral("1"), {.id = 10});
    const auto first = desktop.addWindow({.ownerPid = 100,
                                          .title = QStringLiteral("First"),
                                          .frame = {50, 50, 600, 400},
                                          .isOnScreen = true,
                                          .space = platform::SpaceId(10)});
    const auto second = desktop.addWindow({.ownerPid = 100,
                                           .title = QStringLiteral("Second"),
                                           .frame = {100, 100, 600, 400},
                                           .isOnScreen = true,
                                           .space = platform::SpaceId(10)});
    auto facade = std::make_unique<paneforge::Paneforge>(desktop.platform());
    // The shared pointer is a bare one while the local unique_ptr keeps ownership, so it is
    // cleared again before the facade goes at the end of the test.
    paneforge::Paneforge::setShared(facade.get());
    {
        // The inner block ends the cycler, the cycling and the service before the facade stops
        // tracking.
        QuaylineService service(desktop.platform());
        service.configurePaneforge();
        ASSERT_TRUE(desktop.advance(1s));
        AppWindowCycling cycling(desktop.platform(), *facade, service);
        ASSERT_EQ(cycling.windowsOfApp(notes).size(), 2);

        QList<std::uint32_t> focused;
        QObject::connect(facade.get(), &paneforge::Paneforge::focusRequests,
                         [&](std::uint32_t id) { focused.append(id); });
        WindowCycler cycler(desktop.platform(), cycling);
        const WindowCyclingApp app{.key = notes.bundleIdentifier, .runningApp = notes};
        for (int i = 0; i < 3; ++i) {
            cycler.cycle(app);
            ASSERT_TRUE(desktop.advance(1s));
        }
        // Stops the test here on a wrong count, as the checks below index up to focused[2].
        ASSERT_EQ(focused.size(), 3);
        // Which window comes first is left open: with two windows, both first-second-first and
        // second-first-second pass.
        EXPECT_NE(focused[0], focused[1]);
        EXPECT_NE(focused[1], focused[2]);
        EXPECT_TRUE(focused.contains(std::uint32_t(first)) && focused.contains(std::uint32_t(second)));
        EXPECT_FALSE(cycling.isWindowOffAllSpaces(std::uint32_t(first)));
    }
    facade->stopTracking();
    desktop.settle();
    paneforge::Paneforge::setShared(nullptr);
}

} // namespace
} // namespace quayline
