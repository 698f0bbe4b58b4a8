// A panel's backing on a real X server under openbox without a compositing manager: an unmanaged window that no
// click reaches, cut to the panel's rounded shape, and directly below its panel at every attach.

#include "panelhost/PanelBackgroundAttachment.h"

#include "platform/Platform.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"
#include "support/X11PlatformTest.h"
#include "support/X11ServerProbe.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace quayline {
namespace {

using quayline::test::waitUntil;

class PanelBackgroundAttachmentX11Test : public test::X11PlatformTest {
protected:
    void SetUp() override {
        X11PlatformTest::SetUp();
        if (HasFatalFailure()) return;
        m_probe = std::make_unique<test::X11ServerProbe>(session().display());
        ASSERT_TRUE(m_probe->isValid());
        ASSERT_FALSE(m_probe->hasSelectionOwner("_NET_WM_CM_S0"));
        const std::optional<platform::DisplayInfo> screen = m_platform->displays().mainDisplay();
        ASSERT_TRUE(screen);
        m_screen = *screen;
        m_panel = std::make_unique<FloatingNSWindow>(*m_platform, m_frame, nullptr, FloatingNSWindow::Role::panel,
                                                     platform::OverlayLayer::panelRank(0));
        auto* fill = new QWidget;
        fill->setAutoFillBackground(true);
        m_panel->setContentView(fill);
        m_panel->orderFrontRegardless();
        ASSERT_TRUE(waitUntil([&] { return m_probe->isViewable(windowOf(*m_panel)); }));
    }
    void TearDown() override {
        m_attachment.reset();
        m_panel.reset();
        m_probe.reset();
        X11PlatformTest::TearDown();
    }
    static quint32 windowOf(QWidget& window) { return quint32(window.winId()); }
    bool directlyBelowPanel(quint32 backing) const {
        const QList<quint32> order = m_probe->stackingOrder();
        const qsizetype at = order.indexOf(backing);
        return at >= 0 && at + 1 < order.size() && order[at + 1] == windowOf(*m_panel);
    }

    test::TemporarySettingsStore m_settings;
    std::unique_ptr<test::X11ServerProbe> m_probe;
    platform::DisplayInfo m_screen;
    QRectF m_frame{300, 200, 320, 240};
    std::unique_ptr<FloatingNSWindow> m_panel;
    std::unique_ptr<PanelBackgroundAttachment> m_attachment;
};

TEST_F(PanelBackgroundAttachmentX11Test, the_backing_lies_unmanaged_click_through_and_shaped_right_below_its_panel) {
    m_attachment = std::make_unique<PanelBackgroundAttachment>(*m_platform, m_screen, DockBackgroundConfiguration{},
                                                               PanelBackgroundPresentation::staticPresentation());
    FloatingNSWindow* window = m_attachment->backgroundWindow();
    ASSERT_TRUE(window);
    const quint32 backing = windowOf(*window);

    // Too thin a frame: nothing happens at all.
    m_attachment->follow(*m_panel, QRectF(300, 200, 0.5, 240));
    test::X11ServerProbe::flushApplicationConnection();
    EXPECT_FALSE(m_probe->isViewable(backing));

    m_attachment->follow(*m_panel, m_frame);
    ASSERT_TRUE(waitUntil([&] { return m_probe->isViewable(backing); }));
    EXPECT_TRUE(m_probe->isOverrideRedirect(backing));
    EXPECT_TRUE(waitUntil([&] { return directlyBelowPanel(backing); }));
    EXPECT_TRUE(waitUntil([&] { return m_probe->rootGeometry(backing) == m_probe->rootGeometry(windowOf(*m_panel)); }));
    std::optional<QList<QRect>> input;
    EXPECT_TRUE(waitUntil([&] {
        input = m_probe->shapeRectangles(backing, test::X11ServerProbe::ShapeKind::input);
        return input && input->isEmpty();
    })) << "no click lands on the backing";
    // Without a compositing manager the rounded corners are cut out of the window itself.
    EXPECT_TRUE(waitUntil([&] {
        const std::optional<QList<QRect>> bounding =
            m_probe->shapeRectangles(backing, test::X11ServerProbe::ShapeKind::bounding);
        if (!bounding || bounding->isEmpty()) return false;
        const QRegion region = [&] {
            QRegion r;
            for (const QRect& rect : *bounding)
                r += rect;
            return r;
        }();
        return !region.contains(QPoint(0, 0)) && region.contains(QPoint(160, 120));
    }));

    // Stacked elsewhere by someone else: the next attach puts it right below the panel again.
    ASSERT_TRUE(session().run("xdotool", {"windowraise", QString::number(backing)}));
    ASSERT_TRUE(waitUntil([&] {
        const QList<quint32> order = m_probe->stackingOrder();
        return order.indexOf(backing) > order.indexOf(windowOf(*m_panel));
    }));
    m_attachment->follow(*m_panel, m_frame);
    EXPECT_TRUE(waitUntil([&] { return directlyBelowPanel(backing); }));

    // Taken off screen by something else: shown again below the panel.
    m_attachment->orderOut();
    ASSERT_TRUE(waitUntil([&] { return !m_probe->isViewable(backing); }));
    m_attachment->follow(*m_panel, m_frame);
    EXPECT_TRUE(waitUntil([&] { return m_probe->isViewable(backing) && directlyBelowPanel(backing); }));
}

// A frame between pixels: each window takes every pixel the frame touches, and the panel is cut where its backing is
// drawn, on the right as on the left, so no column beside a rounded corner shows black.
TEST_F(PanelBackgroundAttachmentX11Test, a_frame_between_pixels_cuts_the_panel_exactly_where_its_backing_is) {
    m_attachment = std::make_unique<PanelBackgroundAttachment>(*m_platform, m_screen, DockBackgroundConfiguration{},
                                                               PanelBackgroundPresentation::staticPresentation());
    const quint32 backing = windowOf(*m_attachment->backgroundWindow());
    const quint32 panel = windowOf(*m_panel);
    const QRectF between(300.5, 200, 320, 240);
    m_panel->setFrame(between, true);
    m_attachment->follow(*m_panel, between);
    const auto bounding = [&](quint32 window) {
        QRegion region;
        for (const QRect& rect :
             m_probe->shapeRectangles(window, test::X11ServerProbe::ShapeKind::bounding).value_or(QList<QRect>{}))
            region += rect;
        return region;
    };
    QRegion cut, drawn;
    EXPECT_TRUE(waitUntil([&] {
        cut = bounding(panel);
        drawn = bounding(backing);
        const auto geometry = m_probe->rootGeometry(panel);
        return !drawn.isEmpty() && geometry && drawn.boundingRect() == QRect(QPoint(0, 0), geometry->size()) &&
               cut == drawn;
    })) << "the panel is cut to "
        << cut.boundingRect().width() << " columns, its backing drawn over " << drawn.boundingRect().width()
        << "; of the panel's " << (cut ^ drawn).rectCount() << " rectangles apart";
}

} // namespace
} // namespace quayline
