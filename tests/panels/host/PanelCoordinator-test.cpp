#include "panels/host/PanelCoordinator.h"

#include "panels/host/DismissalContainer.h"
#include "platform/sim/SimDesktop.h"
#include "settings/store/DockControlKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <QUuid>

#include <chrono>
#include <map>

namespace quayline {
namespace {

using namespace std::chrono_literals;

// A dock's magnification as the host sees it: which panels hold it, and how.
class RecordingMagnification : public QObject, public MagnificationPopoverRegistry {
public:
    QUuid registerPopover(bool keepsLive) override {
        const QUuid id = QUuid::createUuid();
        held[id] = keepsLive;
        return id;
    }
    void unregisterPopover(const QUuid& id) override { EXPECT_EQ(held.erase(id), 1u) << "released twice"; }
    std::map<QUuid, bool> held; // by registration: whether it keeps magnification live
};

class PanelCoordinatorTest : public ::testing::Test {
protected:
    PanelCoordinatorTest() {
        screen.name = QStringLiteral("Built-in");
        screen.frame = {0, 0, 1000, 800};
        screen.visibleFrame = {0, 0, 1000, 780};
        screen.isMain = true;
        desktop.addDisplay(screen);
    }
    PanelCoordinator::ShowRequest request(const QString& id, QRectF anchor = {100, 10, 48, 48},
                                          int* dismissed = nullptr) {
        auto* content = new QWidget;
        content->setFixedSize(300, 120);
        DismissalContainer::Inputs inputs;
        inputs.isAnchorStillHovered = [this] { return anchorHovered; };
        inputs.onDismiss = PanelCoordinator::dismissFromContainer(&panels);
        PanelCoordinator::ShowRequest r;
        r.id = id;
        r.content = new DismissalContainer(desktop.platform(), std::move(inputs), content);
        r.anchorRect = anchor;
        r.screen = screen;
        if (dismissed) r.onDismiss = [dismissed] { ++*dismissed; };
        return r;
    }

    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    platform::DisplayInfo screen;
    PanelCoordinator panels{desktop.platform()};
    bool anchorHovered = true;
};

TEST_F(PanelCoordinatorTest, a_panel_opens_above_its_anchor_inside_the_screen_and_a_repeat_show_changes_nothing) {
    int dismissed = 0;
    // An anchor near the right edge: the panel is pushed back inside the visible frame.
    panels.show(request(QStringLiteral("a"), {950, 10, 48, 48}, &dismissed));
    DismissalContainer* first = panels.currentContainer();
    ASSERT_TRUE(first);
    EXPECT_EQ(panels.currentlyDisplayedID(), QStringLiteral("a"));
    EXPECT_TRUE(first->isVisible());
    const QRect placed = first->geometry();
    EXPECT_EQ(placed.right() + 1, 1000);
    EXPECT_EQ(placed.bottom() + 1, 800 - 58 - 8) << "8 points above the anchor's top edge";

    panels.show(request(QStringLiteral("a"), {10, 10, 48, 48}));
    EXPECT_EQ(panels.currentContainer(), first);
    EXPECT_EQ(dismissed, 0);

    // Another panel replaces it, and the first one's dismissal runs.
    panels.show(request(QStringLiteral("b"), {10, 10, 48, 48}));
    EXPECT_EQ(panels.currentlyDisplayedID(), QStringLiteral("b"));
    EXPECT_EQ(dismissed, 1);
    panels.hide(false, false);
}

TEST_F(PanelCoordinatorTest, the_panel_goes_once_the_pointer_left_both_it_and_the_anchor_for_the_dismiss_delay) {
    SettingsStore::write(SettingsKeys::panelDismissDelay(), 0.3);
    panels.show(request(QStringLiteral("a"), {100, 10, 48, 48}));
    DismissalContainer* container = panels.currentContainer();
    ASSERT_TRUE(container);
    container->setPointerInside(true);
    container->setPointerInside(false); // still over the anchor
    desktop.advance(1s);
    EXPECT_TRUE(panels.currentlyDisplayedID());

    anchorHovered = false;
    panels.anchorHoverChanged();
    desktop.advance(250ms);
    EXPECT_TRUE(panels.currentlyDisplayedID());
    desktop.advance(100ms);
    EXPECT_FALSE(panels.currentlyDisplayedID());
}

TEST_F(PanelCoordinatorTest, content_comes_from_the_builder_registered_for_its_kind) {
    EXPECT_EQ(panels.makeContent(QStringLiteral("kind"), 3), nullptr);
    panels.registerContent(QStringLiteral("kind"), [](const std::any& value) -> QWidget* {
        auto* widget = new QWidget;
        widget->setObjectName(QString::number(std::any_cast<int>(value)));
        return widget;
    });
    std::unique_ptr<QWidget> made(panels.makeContent(QStringLiteral("kind"), 3));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->objectName(), QStringLiteral("3"));
}

TEST_F(PanelCoordinatorTest,
       a_panel_holds_the_magnification_it_shows_over_while_it_shows_and_releases_it_when_it_goes) {
    RecordingMagnification dock;
    PanelCoordinator::ShowRequest first = request(QStringLiteral("a"));
    first.magnificationCoordinator = &dock;
    panels.show(std::move(first));
    ASSERT_EQ(dock.held.size(), 1u);
    EXPECT_FALSE(dock.held.begin()->second) << "paused, not kept live";

    // A repeat show of the same panel takes no second hold.
    PanelCoordinator::ShowRequest again = request(QStringLiteral("a"));
    again.magnificationCoordinator = &dock;
    panels.show(std::move(again));
    EXPECT_EQ(dock.held.size(), 1u);

    // A panel that replaces it swaps the hold for its own, kept live as it asks.
    const QUuid firstHold = dock.held.begin()->first;
    PanelCoordinator::ShowRequest second = request(QStringLiteral("b"));
    second.magnificationCoordinator = &dock;
    second.keepsMagnificationLive = true;
    panels.show(std::move(second));
    ASSERT_EQ(dock.held.size(), 1u);
    EXPECT_NE(dock.held.begin()->first, firstHold);
    EXPECT_TRUE(dock.held.begin()->second);

    panels.hide(false, false);
    EXPECT_TRUE(dock.held.empty());
    panels.hide(false, false);
    EXPECT_TRUE(dock.held.empty());
}

TEST_F(PanelCoordinatorTest, a_dock_that_goes_while_its_panel_shows_is_not_called_when_the_panel_goes) {
    auto dock = std::make_unique<RecordingMagnification>();
    PanelCoordinator::ShowRequest shown = request(QStringLiteral("a"));
    shown.magnificationCoordinator = dock.get();
    panels.show(std::move(shown));
    dock.reset();
    panels.hide(false, false); // the sanitizer sees any call into the gone dock
    EXPECT_FALSE(panels.currentlyDisplayedID());
}

TEST_F(PanelCoordinatorTest, the_control_panel_drawer_shows_the_registered_drawer_once_in_its_container) {
    std::vector<ControlPanelDrawerSource> built;
    panels.registerContent(QString::fromLatin1(ControlPanelDrawerSource::panelKind), [&built](const std::any& value) {
        built.push_back(std::any_cast<ControlPanelDrawerSource>(value));
        auto* drawer = new QWidget;
        drawer->setFixedSize(200, 100);
        return drawer;
    });
    PanelCoordinator::DismissalContainerRequest request;
    request.id = QStringLiteral("profileButton");
    request.screen = screen;
    request.anchorRect = {500, 10, 26, 48};
    ControlPanelDrawerSource drawer;
    drawer.screen = screen;
    panels.showControlPanelDrawer(request, drawer);
    ASSERT_TRUE(panels.currentContainer());
    DismissalContainer* container = panels.currentContainer();
    EXPECT_EQ(panels.currentlyDisplayedID(), QStringLiteral("profileButton"));
    ASSERT_EQ(built.size(), 1u);
    EXPECT_EQ(built[0].screen->name, QStringLiteral("Built-in"));
    EXPECT_EQ(container->content()->size(), QSize(200, 100));
    EXPECT_TRUE(container->isVisible());

    panels.showControlPanelDrawer(request, drawer);
    EXPECT_EQ(panels.currentContainer(), container);
    EXPECT_EQ(built.size(), 1u) << "the drawer on screen is not built again";
    panels.hide(false, false);
}

} // namespace
} // namespace quayline
