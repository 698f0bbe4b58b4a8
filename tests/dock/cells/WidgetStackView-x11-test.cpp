// A widget stack on a real dock on a private X server with openbox: the stack's test widget is drawn on the
// screen inside the tile, inset as a face that doesn't fill its slot, and the widget is told it is on the dock
// while the dock shows it.

#include "dock/cells/WidgetStackView.h"

#include "PinnedWidgetStacks.h"
#include "WidgetStackTestModule.h"

#include "dock/bar/DockView.h"
#include "dock/cells/WidgetStackContent.h"
#include "dock/cells/WidgetStackFaceNode.h"
#include "dock/windows/DockContainerView.h"
#include "model/DockProfileManager.h"
#include "panelhost/DockFrameRegistry.h"
#include "panelhost/FloatingNSWindow.h"
#include "support/DockCellOnScreen.h"
#include "support/DockNodeSearch.h"
#include "support/DockWindowFixture.h"
#include "support/ScreenGrab.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"
#include "support/X11PlatformTest.h"
#include "widgets/framework/BuiltInWidgetRegistry.h"

#include <QImage>

#include <gtest/gtest.h>


namespace quayline {
namespace {

using quayline::test::waitUntil;

// Both the widget module and the pixel search use this colour, so the bounds measured on the
// screen are those of what the widget painted.
const QColor faceColour(255, 0, 255);

class WidgetStackX11Test : public test::X11PlatformTest {
protected:
    void SetUp() override {
        X11PlatformTest::SetUp();
        // A failed ASSERT in the base class returns only from the base's SetUp, so it has to be
        // asked for here before m_platform is used.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(BuiltInWidgetRegistry::registerSharedModule(m_module));
        m_services = std::make_unique<test::TrackedDockServices>(*m_platform);
        DockProfileManager& profiles = m_services->profiles();
        WidgetStackConfig stack;
        stack.id = QStringLiteral("test-stack");
        WidgetInstance widget = WidgetInstance::make(m_module.id());
        // A fixed id lets the test look for exact entries such as "began face-1" in the module's
        // call list.
        widget.id = QStringLiteral("face-1");
        stack.widgetInstances = {widget};
        test::pinWidgetStacks(profiles, {stack});
    }
    // The window goes before the services it was opened over, and the shared registry is cleared
    // while m_module, a member that outlives TearDown, still exists.
    void TearDown() override {
        m_window.reset();
        m_services.reset();
        BuiltInWidgetRegistry::clearShared();
        X11PlatformTest::TearDown();
    }

    // Usable only after a test has set m_container from an opened dock.
    DockView& bar() const { return m_container->dockView(); }
    std::optional<QRectF> stackFrame() const { return test::widgetStackOnScreen(bar()); }

    test::TemporarySettingsStore m_store;
    StackTestModule m_module{QStringLiteral("dayProgress"), faceColour};
    std::unique_ptr<test::TrackedDockServices> m_services;
    std::unique_ptr<FloatingNSWindow> m_window;
    DockContainerView* m_container = nullptr;
};

TEST_F(WidgetStackX11Test, a_dock_holding_a_stack_shows_its_widget_face_and_tells_the_widget_it_is_there) {
    test::DockWindowFixture dock = test::DockWindowFixture::open(*m_platform);
    m_window = std::move(dock.window);
    m_container = dock.container;

    std::optional<QRectF> tile;
    QRect face;
    // The lambda writes tile and face on each poll, so the checks below work on the values from
    // the poll that passed.
    ASSERT_TRUE(waitUntil([&] {
        tile = stackFrame();
        if (!tile) return false;
        // The searched area reaches 4 pixels beyond the tile on each side, so a face that spills
        // over the edge is measured whole and fails the contains check instead of being cut to
        // fit.
        face = test::colourBounds(test::grabRootWindow(session()), tile->toAlignedRect().adjusted(-4, -4, 4, 4),
                                  faceColour);
        return !face.isEmpty() && tile->contains(QRectF(face));
    })) << "the face inside the tile";
    EXPECT_EQ(tile->size(), QSizeF(48, 48));
    // A face that doesn't fill its slot is 3 points in on every side.
    EXPECT_NEAR(face.width(), 42, 1);
    // 48 less 3 at the top and 3 at the bottom leaves 42; one pixel either way allows for rounding
    // to the pixel grid.
    EXPECT_NEAR(face.height(), 42, 1);
    EXPECT_NEAR(QRectF(face).center().x(), tile->center().x(), 1);
    EXPECT_NEAR(QRectF(face).center().y(), tile->center().y(), 1);
    const WidgetStackView* view = test::findNode<WidgetStackView>(bar().contentNode());
    ASSERT_TRUE(view && view->faceNode());
    EXPECT_TRUE(waitUntil([&] { return view->faceNode()->face().visibility().isVisible(); }))
        << "the face's ticks run while the dock shows it";
    // Its laid-out frame anchors its panels.
    ASSERT_TRUE(view->inputs().environment.frameRegistry);
    const std::optional<QRectF> anchor =
        view->inputs().environment.frameRegistry->frame(QStringLiteral("widgetStack-test-stack"));
    ASSERT_TRUE(anchor);
    EXPECT_EQ(anchor->size(), QSizeF(48, 48));
    // Counting one entry against the whole list shows that nothing else was recorded, such as an
    // "ended". An empty list would pass as 0 == 0, hence the check after it.
    EXPECT_EQ(m_module.calls.count(QStringLiteral("began face-1")), m_module.calls.size());
    EXPECT_FALSE(m_module.calls.isEmpty());

    // Closed here and not left to TearDown, so that the withdrawals are recorded before the two
    // counts are compared.
    m_window.reset();
    EXPECT_EQ(m_module.calls.count(QStringLiteral("began face-1")),
              m_module.calls.count(QStringLiteral("ended face-1")))
        << "every presence is withdrawn when the dock goes";
}

} // namespace
} // namespace quayline
