#include "panels/host/PanelCoordinator.h"

#include "panels/host/DismissalContainer.h"
#include "platform/sim/SimDesktop.h"
#include "settings/store/DockControlKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <chrono>

namespace quayline {
namespace {

using namespace std::chrono_literals;

class PanelCoordinatorTest : public ::testing::Test {
protected:
    PanelCoordinatorTest() {
        screen.name = QStringLiteral("Built-in");
        screen.frame = {0, 0, 1000, 800};
        screen.visibleFrame = {0, 0, 1000, 780};
        screen.isMain = true;
        desktop.addDisplay(screen);
    }
    PanelCoordinator::ShowRequest request(const QString& id, QRectF anchor, int* dismissed = nullptr) {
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

} // namespace
} // namespace quayline
