/*
 * Runs the window source against a simulated desktop with the tracking facade and window service
 * started behind it. The fixture puts one app and its windows on the desktop, starts tracking, and
 * builds the source last, on top of all three. Tests then alter the facade's stored windows or the
 * desktop and check what the source reports or does. The source answers through callbacks, so the
 * desktop is settled or advanced before a result is read.
 */
#include "widgets/framework/AppWidgetWindowSource.h"

#include "paneforge/facade/Paneforge.h"
#include "paneforge/windowserver/WindowSpaces.h"
#include "platform/sim/SimDesktop.h"
#include "support/TemporarySettingsStore.h"
#include "support/WindowServiceStack.h"

#include <gtest/gtest.h>

#include <chrono>

namespace quayline {
namespace {

using namespace std::chrono_literals;

// The window adapter over a simulated desktop of one app with three windows, the way the program wires it.
class AppWidgetWindowSourceTest : public ::testing::Test {
protected:
    // The windows name pid 100 and space 10, so the app and the space are put on the desktop
    // before them.
    AppWidgetWindowSourceTest() {
        desktop.addDisplay(
            {.name = QStringLiteral("Built-in"), .frame = {0, 0, 1440, 900}, .isMain = true, .displayID = 1});
        desktop.addApp(notes);
        desktop.addSpace(QStringLiteral("1"), {.id = 10});
        for (const char* title : {"First", "Second", "Third"})
            ids << desktop.addWindow({.ownerPid = 100,
                                      .title = QString::fromLatin1(title),
                                      .frame = {50, 50, 600, 400},
                                      .isOnScreen = true,
                                      .space = platform::SpaceId(10)});
        // Both pointers are null until this call fills them; the lines below dereference them.
        test::startWindowService(desktop.platform(), facade, service);
        facade->startTracking();
        // One simulated second gives tracking time to store the three windows before a test looks
        // for them.
        desktop.advance(1s);
        source = std::make_unique<AppWidgetWindowSource>(desktop.platform(), *facade, *service);
    }
    // The source was built on the facade and the service, so it goes before they are stopped. The
    // desktop is a member and still alive here, so it can be settled last.
    ~AppWidgetWindowSourceTest() override {
        source.reset();
        test::stopWindowService(facade, service);
        desktop.settle();
    }

    // Gives the stored windows these last-interaction times (seconds after a fixed moment), by id.
    void setInteractionTimes(const std::map<platform::WindowId, int>& seconds) {
        // Edits the records of pid 100 in place, inside the repository. A window whose id is not
        // in the map keeps the time it had.
        const QDateTime base = QDateTime::fromSecsSinceEpoch(1'700'000'000);
        facade->tracker().repository().modify(100, [&](paneforge::WindowSet& windows) {
            for (paneforge::CapturedWindow& window : windows)
                if (seconds.count(window.id)) window.lastInteractionTime = base.addSecs(seconds.at(window.id));
        });
    }

    std::vector<WidgetWindowInfo> windows() {
        std::vector<WidgetWindowInfo> answer;
        // The callback writes into a local, and settling runs the desktop until the answer is in.
        // A callback that never came would look the same as an empty list, which is why the test
        // checks the size first.
        source->windows([&](std::vector<WidgetWindowInfo> list) { answer = std::move(list); });
        desktop.settle();
        return answer;
    }

    // Members are destroyed in reverse order, so the settings store outlives the desktop and
    // everything built on it.
    test::TemporarySettingsStore settings;
    platform::sim::SimDesktop desktop;
    const platform::RunningApp notes{
        .pid = 100, .bundleIdentifier = QStringLiteral("com.example.notes"), .name = QStringLiteral("Notes")};
    // In order of creation: index 0 is First, 1 is Second, 2 is Third.
    QList<platform::WindowId> ids;
    std::unique_ptr<paneforge::Paneforge> facade;
    std::unique_ptr<QuaylineService> service;
    std::unique_ptr<AppWidgetWindowSource> source;
};

TEST_F(AppWidgetWindowSourceTest, lists_windows_latest_first_keeping_the_package_order_of_equal_times) {
    ASSERT_EQ(facade->allWindows().size(), 3);
    // Second has the latest time, 20, and must lead. First and Third tie at 5, so only the
    // facade's own order can decide between them.
    setInteractionTimes({{ids[0], 5}, {ids[1], 20}, {ids[2], 5}});
    // The order of the tied windows is read from the facade, not assumed to be the order of
    // creation.
    QList<quint32> packageOrderOfTies;
    for (const paneforge::CapturedWindow& window : facade->allWindows())
        if (window.id != ids[1]) packageOrderOfTies << window.id;

    const std::vector<WidgetWindowInfo> listed = windows();
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[0].id, ids[1]);
    EXPECT_EQ(QList<quint32>({listed[1].id, listed[2].id}), packageOrderOfTies);
    EXPECT_EQ(listed[0].title, "Second");
    EXPECT_EQ(listed[0].appName, "Notes");
    EXPECT_EQ(listed[0].bundleIdentifier, std::optional<QString>("com.example.notes"));
    EXPECT_EQ(listed[0].pid, 100);
    EXPECT_FALSE(listed[0].isMinimized);
    EXPECT_FALSE(listed[0].isHidden);
    // The base moment plus the 20 seconds given to Second.
    EXPECT_EQ(listed[0].lastInteraction, QDateTime::fromSecsSinceEpoch(1'700'000'020));
}

TEST_F(AppWidgetWindowSourceTest, focuses_a_known_window_bringing_a_stashed_one_back_and_ignores_an_unknown_id) {
    QList<std::uint32_t> focused;
    QObject::connect(facade.get(), &paneforge::Paneforge::focusRequests, [&](std::uint32_t id) { focused << id; });

    // No window has this id, so no focus request may be emitted even after a second has passed.
    source->focusWindow(987654);
    desktop.advance(1s);
    EXPECT_TRUE(focused.isEmpty());

    // Unlike the fixture's windows this one is given no space, and that makes it a stashed one.
    // The assertion below confirms the state before focusing is tried, so the last check shows a
    // real change.
    const platform::WindowId stashed = desktop.addWindow(
        {.ownerPid = 100, .title = QStringLiteral("Stashed"), .frame = {80, 80, 600, 400}, .isOnScreen = true});
    desktop.advance(1s);
    ASSERT_TRUE(paneforge::WindowSpaces::isWindowOffAllSpaces(desktop.platform(), stashed));
    source->focusWindow(stashed);
    desktop.advance(1s);
    EXPECT_EQ(focused, QList<std::uint32_t>({stashed}));
    EXPECT_FALSE(paneforge::WindowSpaces::isWindowOffAllSpaces(desktop.platform(), stashed));
}

TEST_F(AppWidgetWindowSourceTest, gives_the_cached_preview_else_a_fresh_capture_else_none) {
    QImage cached(8, 8, QImage::Format_ARGB32_Premultiplied);
    cached.fill(Qt::cyan);
    // Only the first window gets a preview, so the second has to be captured.
    facade->tracker().repository().modify(100, [&](paneforge::WindowSet& windows) {
        for (paneforge::CapturedWindow& window : windows)
            if (window.id == ids[0]) window.cachedPreview = cached;
    });
    const auto imageOf = [&](quint32 id) {
        // The outer optional tells whether the callback ran at all, the inner one whether it
        // brought an image. An unknown window must set the outer and leave the inner empty.
        std::optional<std::optional<QImage>> answer;
        source->windowImage(id, [&](std::optional<QImage> image) { answer = std::move(image); });
        desktop.settle();
        return answer;
    };

    const auto preview = imageOf(ids[0]);
    ASSERT_TRUE(preview && *preview);
    EXPECT_EQ(**preview, cached) << "the preview, not a capture";
    const auto captured = imageOf(ids[1]);
    ASSERT_TRUE(captured && *captured);
    EXPECT_FALSE((*captured)->isNull());
    EXPECT_NE(**captured, cached);
    const auto unknown = imageOf(987654);
    ASSERT_TRUE(unknown) << "an answer comes even for a window no one has";
    EXPECT_FALSE(*unknown);
}

} // namespace
} // namespace quayline
