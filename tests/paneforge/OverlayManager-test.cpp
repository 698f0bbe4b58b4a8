/*
 * Drives an overlay manager on a simulated desktop with one 1440 x 900 display, and checks when
 * the overlay window shows, where it sits and whether it takes input as the screen locks and
 * unlocks. Lock changes enter through the simulated session monitor, pass to the lock observer and
 * from there reach the manager, so a test reports a lock and then looks at the window. The last
 * part needs no desktop: it checks the arithmetic of the anchors in a table of cases, in
 * coordinates that start at the bottom-left corner.
 */
#include "paneforge/OverlayManager.h"

#include "paneforge/ScreenLockObserver.h"
#include "paneforge/SkyLightSpaceOperator.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimOverlayLayer.h"
#include "platform/sim/SimSessionMonitor.h"

#include "LogLines.h"

#include <gtest/gtest.h>

#include <QLabel>

namespace paneforge {
namespace {

using Anchor = OverlayAnchor;

class OverlayManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_desktop.addDisplay(
            {.name = QStringLiteral("Main"), .frame = {0, 0, 1440, 900}, .isMain = true, .displayID = 1});
    }
    // The widget is made when the factory is called, not here, so each call gives a new one. The
    // size is captured by value because the factory outlives this call. The widget has no parent,
    // so the caller of the factory has to take it over.
    static OverlayManager::ContentFactory sized(QSize size) {
        return [size] {
            auto* widget = new QWidget;
            widget->setFixedSize(size);
            return widget;
        };
    }
    // Tests look at the overlay straight after this call, so the desktop is settled here to let
    // the reactions to the report run first.
    void lock() {
        m_desktop.sessionMonitor().lockScreen();
        m_desktop.settle();
    }
    void unlock() {
        m_desktop.sessionMonitor().unlockScreen();
        m_desktop.settle();
    }

    // The order of these fields matters: the observer, the operator and the manager are built from
    // the desktop, and the manager from the observer too. Fields are destroyed in reverse order,
    // so the manager goes before what it refers to.
    platform::sim::SimDesktop m_desktop;
    ScreenLockObserver m_lock{m_desktop.platform().sessionMonitor()};
    SkyLightSpaceOperator m_operator{m_desktop.platform()};
    OverlayManager m_manager{m_desktop.platform(), m_lock};
};

TEST_F(OverlayManagerTest, a_lock_screen_overlay_follows_the_lock_and_comes_back_where_it_was) {
    m_manager.enable(sized({300, 200}), Anchor::center(), OverlayVisibility::lockScreenOnly);
    EXPECT_TRUE(m_manager.isEnabled());
    EXPECT_FALSE(m_manager.isShowing());

    lock();
    ASSERT_TRUE(m_manager.isShowing());
    TopmostWindow* window = m_manager.overlayWindow();
    EXPECT_FALSE(window->isMovable());
    const QRect first = window->geometry();
    // Centred: (1440 - 300) / 2 = 570 and (900 - 200) / 2 = 350.
    EXPECT_EQ(first, QRect(570, 350, 300, 200));
    // Moves the window off its anchor, so that the second lock can tell a remembered place from a
    // newly computed centre.
    window->move(10, 20);
    unlock();
    EXPECT_FALSE(m_manager.isShowing());
    // The top edge is at 20 and the window is 200 high, so from the bottom its lower edge is at
    // 900 - 20 - 200 = 680.
    EXPECT_EQ(m_manager.lastWindowFrame(), QRectF(10, 680, 300, 200)); // bottom-left origin
    lock();
    ASSERT_TRUE(m_manager.isShowing());
    EXPECT_EQ(m_manager.overlayWindow()->geometry(), QRect(10, 20, 300, 200));
}

TEST_F(OverlayManagerTest, while_the_screen_is_locked_the_overlay_takes_no_input) {
    m_manager.enable(sized({100, 100}), Anchor::center(), OverlayVisibility::always);
    ASSERT_TRUE(m_manager.isShowing());
    EXPECT_TRUE(m_manager.overlayWindow()->isInteractive());
    EXPECT_TRUE(m_manager.overlayWindow()->isMovable());
    lock();
    ASSERT_TRUE(m_manager.isShowing());
    EXPECT_FALSE(m_manager.overlayWindow()->isInteractive());
    // Input is shut off at the widget level as well: the window is disabled and mouse events pass
    // through it.
    EXPECT_FALSE(m_manager.overlayWindow()->isEnabled());
    EXPECT_TRUE(m_manager.overlayWindow()->testAttribute(Qt::WA_TransparentForMouseEvents));
    unlock();
    EXPECT_TRUE(m_manager.overlayWindow()->isInteractive());

    // The same must hold for an overlay that first appears during the lock, not just for one that
    // was showing when the lock came.
    m_manager.disable();
    m_manager.enable(sized({100, 100}), Anchor::center(), OverlayVisibility::lockScreenOnly);
    lock();
    ASSERT_TRUE(m_manager.isShowing());
    EXPECT_FALSE(m_manager.overlayWindow()->isInteractive());
}

TEST_F(OverlayManagerTest, the_window_floats_in_the_operators_layer_and_enabling_again_replaces_it) {
    test::LogLines log;
    m_manager.enable([] { return new QWidget; }, Anchor::center(), OverlayVisibility::always);
    ASSERT_TRUE(m_manager.isShowing());
    EXPECT_EQ(m_manager.overlayWindow()->size(), QSize(1, 1)); // content with no size
    // Asks the fixture's own operator for the space; the window list below shows that it is the
    // one the overlay floats in.
    const uint64_t layer = m_operator.ensureSpace().value_or(0);
    EXPECT_EQ(m_desktop.overlayLayer().level(layer), 400);
    EXPECT_EQ(m_desktop.overlayLayer().windows(layer),
              QList<platform::WindowId>{uint32_t(m_manager.overlayWindow()->winId())});

    // Enabled again with no disable() between, so the manager itself has to swap the old window
    // for one with the new content.
    m_manager.enable(sized({50, 50}), Anchor::center(), OverlayVisibility::unlockedOnly);
    m_desktop.settle();
    EXPECT_EQ(m_manager.overlayWindow()->size(), QSize(50, 50));
    m_manager.disable();
    EXPECT_FALSE(m_manager.isEnabled());
    EXPECT_FALSE(m_manager.isShowing());
    // disable() also forgets the last frame, whereas hiding on unlock keeps it for the next lock.
    EXPECT_FALSE(m_manager.lastWindowFrame().has_value());

    const QStringList lines = log.lines();
    EXPECT_EQ(lines.filter(QStringLiteral("INFO Overlay: enabled (")).size(), 2);
    EXPECT_TRUE(lines.contains(QStringLiteral("INFO Overlay: enabled (unlockedOnly) | ")));
    // Two windows were shown but one space was created: the second window was moved into the space
    // made for the first.
    EXPECT_EQ(lines.filter(QStringLiteral("INFO SkyLightSpace: created space")).size(), 1);
    EXPECT_EQ(lines.filter(QStringLiteral("DEBUG SkyLightSpace: moved window")).size(), 2);
    EXPECT_TRUE(lines.contains(QStringLiteral("INFO Overlay: disabled | ")));
}

struct AnchorCase {
    const char* name;
    Anchor anchor;
    QRectF expected;
};

class AnchorPlacement : public ::testing::TestWithParam<AnchorCase> {};

TEST_P(AnchorPlacement, places_a_300_by_200_content_on_a_1440_by_900_screen) {
    EXPECT_EQ(GetParam().anchor.place({300, 200}, {0, 0, 1440, 900}), GetParam().expected);
}

// With a margin of 20, trailing gives x = 1440 - 300 - 20 = 1120 and top gives y = 900 - 200 - 20
// = 680. The margin has no effect on a centred side, and aboveCenter(100) raises y from 350 to
// 450.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnchorPlacement,
    ::testing::Values(AnchorCase{"center", Anchor::center(), {570, 350, 300, 200}},
                      AnchorCase{"above_center", Anchor::aboveCenter(100), {570, 450, 300, 200}},
                      AnchorCase{"origin", Anchor::origin(15, 25), {15, 25, 300, 200}},
                      AnchorCase{"trailing_top",
                                 Anchor::aligned(Anchor::Horizontal::trailing, Anchor::Vertical::top, 20),
                                 {1120, 680, 300, 200}},
                      AnchorCase{"leading_bottom",
                                 Anchor::aligned(Anchor::Horizontal::leading, Anchor::Vertical::bottom, 20),
                                 {20, 20, 300, 200}},
                      AnchorCase{"centred_alignment",
                                 Anchor::aligned(Anchor::Horizontal::center, Anchor::Vertical::center, 20),
                                 {570, 350, 300, 200}},
                      AnchorCase{"frame_ignores_the_content", Anchor::frame({5, 6, 70, 80}), {5, 6, 70, 80}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace paneforge
