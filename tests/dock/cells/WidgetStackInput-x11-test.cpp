// A widget stack whose widget has a panel, on a real bottom dock under Xvfb with openbox: a long press and a
// right click open the panel at the tile's registered frame, a second click on the widget closes it, and with
// hover-to-activate on the panel opens once the pointer has rested on the tile for the delay.

#include "dock/cells/WidgetStackView.h"

#include "PinnedWidgetStacks.h"
#include "WidgetStackTestModule.h"

#include "dock/bar/DockView.h"
#include "dock/cells/WidgetStackContent.h"
#include "model/DockProfileManager.h"
#include "panelhost/DockFrameRegistry.h"
#include "settings/store/ClickKeys.h"
#include "settings/store/MagnificationKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/DockNodeSearch.h"
#include "support/PanelPlacementExpectation.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"
#include "support/X11PanelDockTest.h"
#include "support/X11ServerProbe.h"
#include "widgets/framework/BuiltInWidgetRegistry.h"

#include <QElapsedTimer>
#include <QLabel>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using namespace std::chrono_literals;
using quayline::test::waitUntil;

const QString panelId = QStringLiteral("widgetStack-panel-stack");

class PanelFaceModule : public StackTestModule {
public:
    using StackTestModule::StackTestModule;
    QWidget* panelView(const BuiltInWidgetContext&, std::function<void()>) const override {
        auto* label = new QLabel(QStringLiteral("The widget's panel"));
        label->setMinimumSize(180, 90);
        return label;
    }
};

class WidgetStackInputX11Test : public test::X11PanelDockTest {
protected:
    void SetUp() override {
        X11PlatformTest::SetUp();
        if (HasFatalFailure()) return;
        // The tile stays at its registered frame under the pointer.
        SettingsStore::write(SettingsKeys::enableMagnification(), false);
        SettingsStore::write(SettingsKeys::longPressDelay(), 0.5);
        ASSERT_TRUE(BuiltInWidgetRegistry::registerSharedModule(m_module));
        makeDockServices();
        DockProfileManager& profiles = m_services->profiles();
        WidgetStackConfig stack;
        stack.id = QStringLiteral("panel-stack");
        stack.widgetInstances = {WidgetInstance::make(m_module.id())};
        test::pinWidgetStacks(profiles, {stack});
    }
    void TearDown() override {
        tearDownDock();
        BuiltInWidgetRegistry::clearShared();
        X11PlatformTest::TearDown();
    }
    void open() {
        openDock();
        m_screen = m_platform->displays().displays().value(0);
        ASSERT_TRUE(waitUntil([&] { return tile() && m_window->isVisible() && !tileCentre().isNull(); }))
            << "the stack's tile on the dock";
    }

    WidgetStackView* tile() const { return test::findNode<WidgetStackView>(m_container->dockView().contentNode()); }
    DockFrameRegistry& registry() const { return *m_container->dockView().services().frameRegistry; }
    QPoint tileCentre() const {
        const std::optional<QRectF> frame = registry().frame(panelId);
        return frame ? m_window->mapToGlobal(frame->center().toPoint()) : QPoint();
    }
    bool xdotool(const QStringList& arguments) const { return session().run("xdotool", arguments).has_value(); }
    bool pointerTo(QPoint at) const { return xdotool({"mousemove", QString::number(at.x()), QString::number(at.y())}); }
    // Rests the pointer on the tile until the tile has seen it arrive; it comes from outside the dock, since a
    // dock that mapped under a resting pointer is told of no entry.
    bool hoverTile() const {
        for (int attempt = 0; attempt < 5; ++attempt) {
            if (!tile()->input()->isHovered() && !pointerTo(awayFromTile())) continue;
            if (pointerTo(tileCentre()) && waitUntil([&] { return tile() && tile()->input()->isHovered(); }, 2s))
                return true;
        }
        return false;
    }
    // Beside the tile, inside the dock window.
    QPoint awayFromTile() const { return tileCentre() - QPoint(0, 70); }
    bool panelShows() const { return m_panels->currentlyDisplayedID() == panelId; }

    // Where the host's placement rule puts the panel for the tile's registered frame, and where it is shown.
    test::PanelPlacementExpectation placement() const { return {*m_platform, *m_panels, m_screen}; }
    // The panel window rests where the placement rule puts it for the tile's frame.
    void expectAnchoredAtTheTile(const test::X11ServerProbe& probe) const {
        ASSERT_TRUE(m_panels->currentAnchorRect());
        const std::optional<QRectF> anchor = registry().screenFrame(panelId);
        ASSERT_TRUE(anchor);
        EXPECT_TRUE(test::PanelPlacementExpectation::within1px(*m_panels->currentAnchorRect(), *anchor))
            << "anchored at the tile's frame";
        std::optional<QRectF> expected;
        std::optional<QRectF> shown;
        EXPECT_TRUE(waitUntil(
            [&] {
                expected = placement().expectedFrame(anchor);
                shown = placement().serverFrame(probe);
                return expected && shown && probe.isViewable(quint32(m_panels->winId())) &&
                       !m_panels->isFrameAnimating() && test::PanelPlacementExpectation::within1px(*expected, *shown);
            },
            10s))
            << "the panel window at the placement frame over the tile";
        ASSERT_TRUE(shown);
        EXPECT_NEAR(shown->center().x(), anchor->center().x(), 1) << "centred over the tile";
        EXPECT_GE(shown->y(), anchor->y() + anchor->height() - 1) << "above the tile";
    }

    test::TemporarySettingsStore m_store;
    PanelFaceModule m_module{QStringLiteral("stopwatch"), QColor(255, 0, 255)};
    platform::DisplayInfo m_screen;
};

// One dock for all three: a dock mapped under the pointer where the last one was is not told of it.
TEST_F(WidgetStackInputX11Test, long_press_right_click_and_hover_to_activate_open_the_panel_at_the_tile) {
    open();
    test::X11ServerProbe probe(session().display());
    ASSERT_TRUE(probe.isValid());
    ASSERT_TRUE(hoverTile());
    ASSERT_TRUE(xdotool({"mousedown", "1"}));
    EXPECT_TRUE(waitUntil([&] { return panelShows(); }, 10s)) << "the held press opens the panel";
    ASSERT_TRUE(xdotool({"mouseup", "1"}));
    ASSERT_TRUE(waitUntil([&] { return !tile()->input()->isPressed() && !tile()->input()->didLongPress(); }));
    EXPECT_TRUE(panelShows()) << "the release that ends the long press is no click";
    expectAnchoredAtTheTile(probe);

    // The widget's tap asks for its panel: the next click on the tile closes it.
    ASSERT_TRUE(hoverTile());
    ASSERT_TRUE(xdotool({"click", "1"}));
    EXPECT_TRUE(waitUntil([&] { return !m_panels->currentlyDisplayedID(); }, 10s)) << "a second click closes it";

    // A right click opens it at the tile, another closes it.
    ASSERT_TRUE(hoverTile());
    ASSERT_TRUE(xdotool({"click", "3"}));
    ASSERT_TRUE(waitUntil([&] { return panelShows(); }, 10s)) << "the right click opens the panel";
    expectAnchoredAtTheTile(probe);
    ASSERT_TRUE(hoverTile());
    ASSERT_TRUE(xdotool({"click", "3"}));
    EXPECT_TRUE(waitUntil([&] { return !m_panels->currentlyDisplayedID(); }, 10s)) << "a second right click closes it";

    // With hover-to-activate on, a pointer resting on the tile opens the panel after the delay. Timed from before
    // the pointer arrives, so the time taken is never less than the delay.
    constexpr double delay = 0.8;
    SettingsStore::write(SettingsKeys::hoverActivateDelay(), delay);
    SettingsStore::write(SettingsKeys::hoverToActivate(), true);
    ASSERT_TRUE(waitUntil([&] { return tile() && tile()->input()->inputs().settings.hoverToActivate; }))
        << "the tile reads the setting";
    ASSERT_TRUE(pointerTo(awayFromTile()));
    ASSERT_TRUE(waitUntil([&] { return !tile()->input()->isHovered(); }));
    QElapsedTimer rested;
    rested.start();
    ASSERT_TRUE(hoverTile());
    ASSERT_TRUE(waitUntil([&] { return panelShows(); }, 10s)) << "the resting pointer opens the panel";
    EXPECT_GE(rested.elapsed(), qint64(delay * 1000)) << "not before its delay";
    expectAnchoredAtTheTile(probe);
}

TEST_F(WidgetStackInputX11Test, a_right_click_just_past_the_tile_toward_the_screen_edge_opens_its_panel) {
    open();
    const std::optional<QRectF> frame = registry().frame(panelId);
    ASSERT_TRUE(frame);
    // Past the tile's bottom edge, in the gap between it and the screen edge that the band covers.
    const QPoint band = m_window->mapToGlobal(QPoint(int(frame->center().x()), int(frame->bottom()) + 4));
    ASSERT_LE(band.y(), m_window->geometry().bottom()) << "the dock window reaches past the tile";
    ASSERT_TRUE(pointerTo(awayFromTile()));
    ASSERT_TRUE(waitUntil([&] { return !tile()->input()->isHovered(); }));
    ASSERT_TRUE(pointerTo(band));
    ASSERT_TRUE(waitUntil([&] { return tile()->input()->isHovered(); }, 5s)) << "the band takes the hover";
    ASSERT_TRUE(xdotool({"click", "3"}));
    EXPECT_TRUE(waitUntil([&] { return panelShows(); }, 10s)) << "and the right click";
    EXPECT_EQ(registry().frame(panelId), frame) << "the tile keeps its frame";
}

} // namespace
} // namespace quayline
