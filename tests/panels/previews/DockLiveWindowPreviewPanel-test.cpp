// A dock icon's preview panel on a simulated desktop: what it tells the icon as the app's windows change, when it
// closes itself, and the pictures it asks for.

#include "panels/previews/DockLiveWindowPreviewPanel.h"

#include "paneforge/Paneforge.h"
#include "panels/previews/WindowPreviewPanelContent.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimWindowCapture.h"
#include "platform/sim/SimWindowServer.h"
#include "services/window/PreviewCaptureScheduler.h"
#include "services/window/QuaylineService.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"

#include <QTest>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using namespace std::chrono_literals;

// Members are built in declaration order: the temporary store exists before the constructor body
// writes a setting, and the desktop exists before the facade and the service, which both take its
// platform. Destruction runs the other way, so the desktop outlives both. Keep that order when
// adding members.
class DockPreviewPanelTest : public ::testing::Test {
protected:
    DockPreviewPanelTest() {
        SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 4.0);
        desktop.addDisplay({.name = QStringLiteral("Built-in"),
                            .frame = {0, 0, 1440, 900},
                            .visibleFrame = {0, 0, 1440, 875},
                            .isMain = true});
        paneforge::Paneforge::setShared(&facade);
        service.configurePaneforge();
        desktop.addApp(term);
        for (const char* title : {"One", "Two"})
            windows.append(desktop.addWindow({.ownerPid = term.pid,
                                              .title = QString::fromLatin1(title),
                                              .frame = {50, 50, 600, 400},
                                              .isOnScreen = true}));
    }
    ~DockPreviewPanelTest() override {
        // Tracking stops and the desktop settles while the facade is still the shared one. The
        // shared pointer is cleared last, because the facade is a member and is destroyed right
        // after this body.
        facade.stopTracking();
        desktop.settle();
        paneforge::Paneforge::setShared(nullptr);
    }

    void track() {
        facade.trackApplication(term);
        // Time on the desktop moves only when a test advances it, so this second is what lets the
        // tracked windows become known before a panel is built from them.
        ASSERT_TRUE(desktop.advance(1s));
    }
    QList<qint64> shownIds(const DockLiveWindowPreviewPanel& panel) const {
        QList<qint64> ids;
        for (const WindowPreview& preview : panel.previews())
            ids.append(preview.windowId);
        return ids;
    }

    // Builds a source whose callbacks write into the fixture. Each report is stored as a list of
    // window ids, so a test can check both how often the icon was told and what it was told.
    DockLiveWindowPreviewSource source() {
        DockLiveWindowPreviewSource s;
        s.quaylineService = &service;
        s.runningApp = term;
        s.appName = term.name;
        s.onPreviewsChanged = [this](const QList<WindowPreview>& previews, bool) {
            QList<qint64> ids;
            for (const WindowPreview& preview : previews)
                ids.append(preview.windowId);
            reports.append(ids);
            // Read at the time of the call, so a test can change the answer after the panel
            // exists. It matters for an empty list: true keeps the panel, false lets it dismiss
            // itself.
            return keepsOpen;
        };
        s.onDismiss = [this] { ++dismissals; };
        return s;
    }

    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    paneforge::Paneforge facade{desktop.platform()};
    QuaylineService service{desktop.platform()};
    const platform::RunningApp term{
        .pid = 100, .bundleIdentifier = QStringLiteral("org.example.term"), .name = QStringLiteral("Term")};
    QList<platform::WindowId> windows;
    QList<QList<qint64>> reports;
    bool keepsOpen = false;
    int dismissals = 0;
};

TEST_F(DockPreviewPanelTest, tells_the_icon_of_other_windows_only_and_closes_when_the_last_one_goes) {
    track();
    DockLiveWindowPreviewPanel panel(source());
    ASSERT_EQ(panel.cards().size(), 2);
    EXPECT_TRUE(reports.isEmpty()) << "not before it is on screen";
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    // Compared with the panel's own order, not with the order the windows were added in, and as a
    // whole list of reports, so a second opening report would fail too.
    EXPECT_EQ(reports, QList<QList<qint64>>{shownIds(panel)}) << "the opening list, once";

    // A new picture of the same window, once the window package has settled its order.
    ASSERT_TRUE(desktop.advance(1s));
    const qsizetype settled = reports.size();
    // The cache key changes when the card gets a different image, and 0 stands for no image. It
    // tells a new capture from the old one even if the pixels are equal.
    const auto pictureKey = [&] {
        const std::optional<QImage>& image = panel.content()->card(windows[0])->preview().image;
        return image ? image->cacheKey() : 0;
    };
    const qint64 first = pictureKey();
    bool captured = false;
    facade.recapturePreview(windows[0], [&](std::optional<QImage>) { captured = true; });
    // Both conditions are needed: the callback shows that the capture finished, the changed key
    // that its picture reached the card.
    ASSERT_TRUE(test::waitUntil([&] {
        desktop.advance(100ms);
        return captured && pictureKey() != first;
    }));
    // Gives a late report time to arrive before the count is compared with the settled one.
    ASSERT_TRUE(desktop.advance(1s));
    EXPECT_EQ(reports.size(), settled) << "a new picture is the card's alone";

    desktop.windowServer().removeWindow(windows[1]);
    ASSERT_TRUE(desktop.advance(1s));
    // The number of reports for one removal is left open; what counts is that the last one lists
    // the remaining window. The callback returns false here and the panel still stays, since the
    // list is not empty.
    EXPECT_GT(reports.size(), settled);
    EXPECT_EQ(reports.last(), QList<qint64>{windows[0]});
    EXPECT_EQ(dismissals, 0);

    // Set before the last window goes, because the answer is asked for when the empty list is
    // reported. The panel then stays and switches to its empty state.
    keepsOpen = true;
    desktop.windowServer().removeWindow(windows[0]);
    ASSERT_TRUE(desktop.advance(1s));
    EXPECT_EQ(reports.last(), QList<qint64>{});
    EXPECT_EQ(dismissals, 0) << "the icon keeps its panel";
    EXPECT_EQ(panel.content()->shown(), WindowPreviewPanelContent::Shown::empty);
}

TEST_F(DockPreviewPanelTest, the_last_window_closing_dismisses_the_panel_unless_the_icon_keeps_it) {
    track();
    DockLiveWindowPreviewPanel panel(source());
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    // Both windows go at once while keepsOpen is still false, so the empty report is answered with
    // false and one dismissal follows.
    desktop.windowServer().removeWindowsOf(term.pid);
    ASSERT_TRUE(desktop.advance(1s));
    EXPECT_EQ(reports.last(), QList<qint64>{});
    EXPECT_EQ(dismissals, 1);
}

TEST_F(DockPreviewPanelTest, a_panel_bound_to_one_window_shows_only_it_after_a_refresh) {
    track();
    DockLiveWindowPreviewSource bound = source();
    bound.boundWindowID = windows[1];
    DockLiveWindowPreviewPanel panel(bound);
    ASSERT_EQ(panel.cards().size(), 1);
    // The app now has three windows, yet the refresh called below has to return just the bound
    // one. A refresh that listed by app alone would return all three.
    desktop.addWindow(
        {.ownerPid = term.pid, .title = QStringLiteral("Three"), .frame = {0, 0, 300, 200}, .isOnScreen = true});
    ASSERT_TRUE(desktop.advance(1s));
    const QList<WindowPreview> refreshed = panel.content()->inputs().onRefreshPreviews();
    ASSERT_EQ(refreshed.size(), 1);
    EXPECT_EQ(refreshed.first().windowId, windows[1]);
    EXPECT_EQ(panel.cards().size(), 1);
}

TEST_F(DockPreviewPanelTest, a_card_that_comes_on_screen_without_a_picture_asks_the_shared_scheduler_for_one) {
    // Captures fail from before tracking starts, so the windows become known without pictures and
    // the cards start empty.
    for (const platform::WindowId id : windows)
        desktop.windowCapture().setCaptureFails(id, true);
    track();
    DockLiveWindowPreviewPanel panel(source());
    for (const WindowPreviewCard* card : panel.cards())
        ASSERT_FALSE(card->preview().image);
    // The count is a baseline taken before the panel shows. Two cards without pictures must raise
    // it by at least two.
    const int before = desktop.windowCapture().windowCaptureCount();
    // Captures work again before the panel shows, so the requests made on showing can succeed.
    for (const platform::WindowId id : windows)
        desktop.windowCapture().setCaptureFails(id, false);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    // An idle scheduler alone proves nothing, as it is also idle before the first request. The
    // capture count shows that the work took place.
    ASSERT_TRUE(test::waitUntil([&] {
        desktop.advance(100ms);
        return !service.previewCaptureScheduler().isDraining() &&
               desktop.windowCapture().windowCaptureCount() >= before + 2;
    }));
    ASSERT_TRUE(desktop.advance(1s));
    ASSERT_EQ(panel.cards().size(), 2);
    for (const WindowPreviewCard* card : panel.cards())
        EXPECT_TRUE(card->preview().image) << "the new picture reached card " << card->preview().windowId;
}

TEST_F(DockPreviewPanelTest, a_card_keeps_its_picture_when_the_package_drops_it_and_gets_a_newer_one) {
    // Set before tracking, and short enough that the two seconds advanced further down outlast it.
    facade.setPreviewCacheDuration(1);
    track();
    DockLiveWindowPreviewPanel panel(source());
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    // Returns 0 both for a missing card and for a card without a picture, so the waits below can
    // use the key as a condition.
    const auto pictureKey = [&](platform::WindowId id) {
        const WindowPreviewCard* card = panel.content()->card(id);
        return card && card->preview().image ? card->preview().image->cacheKey() : 0;
    };
    ASSERT_TRUE(test::waitUntil([&] {
        desktop.advance(100ms);
        return pictureKey(windows[0]) && pictureKey(windows[1]);
    }));
    const qint64 first = pictureKey(windows[0]);

    // The pictures age; another window coming makes the package drop them, and no new one can be taken yet.
    desktop.windowCapture().setCaptureFails(windows[0], true);
    ASSERT_TRUE(desktop.advance(2s));
    desktop.addWindow(
        {.ownerPid = term.pid, .title = QStringLiteral("Three"), .frame = {0, 0, 300, 200}, .isOnScreen = true});
    ASSERT_TRUE(test::waitUntil([&] {
        desktop.advance(100ms);
        return panel.cards().size() == 3;
    }));
    // Without this the next check would prove little: the card could simply be showing the picture
    // the package still had.
    ASSERT_FALSE(facade.storedWindow(windows[0])->cachedPreview) << "the package still holds the picture";
    EXPECT_EQ(pictureKey(windows[0]), first) << "the card lost its picture";

    // Once the window can be taken again, the card gets a newer picture.
    desktop.windowCapture().setCaptureFails(windows[0], false);
    // The key is tested for nonzero first, because an emptied card gives 0, which also differs
    // from the first key and would pass as a newer picture.
    EXPECT_TRUE(test::waitUntil(
        [&] {
            desktop.advance(100ms);
            return pictureKey(windows[0]) && pictureKey(windows[0]) != first;
        },
        10s));
}

} // namespace
} // namespace quayline
