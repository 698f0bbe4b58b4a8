// Real xterms under openbox, a red one partly covered by a blue one, and a preview panel with the red one's card,
// shown by the panel host: resting on the card lays the red picture exactly over the red xterm's own area, also where
// the blue one covers it, and the pointer goes through the peek to the blue one; dragging the card out puts the red
// xterm's outer top-left corner at the release point and takes the panel off the screen.

#include "paneforge/Paneforge.h"
#include "panelhost/DismissalContainer.h"
#include "panelhost/FloatingNSWindow.h"
#include "panelhost/PanelCoordinator.h"
#include "panels/previews/PreviewCardPanelState.h"
#include "panels/previews/PreviewPanelPeekAndDrag.h"
#include "panels/previews/WindowFullSizePreviewCoordinator.h"
#include "panels/previews/WindowPreviewCard.h"
#include "platform/Input.h"
#include "platform/Platform.h"
#include "platform/WindowServer.h"
#include "platform/x11/X11Connection.h"
#include "services/window/QuaylineService.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/PreviewAppearanceKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"
#include "support/WindowServiceStack.h"
#include "support/X11PlatformTest.h"

#include <QHBoxLayout>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <memory>

namespace quayline {
namespace {

using namespace std::chrono_literals;
using quayline::test::waitUntil;

constexpr QRgb red = 0xff0000;
constexpr QRgb blue = 0x0000ff;

class PeekAndDragX11Test : public test::X11PlatformTest {
protected:
    void SetUp() override {
        X11PlatformTest::SetUp();
        if (HasFatalFailure()) return;
        SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 4.0);
        SettingsStore::write(SettingsKeys::previewHoverAction(), PreviewHoverAction::previewFullSize);
        SettingsStore::write(SettingsKeys::previewHoverActionDelay(), 0.2);
        m_root = std::make_shared<platform::x11::X11Connection>();
        ASSERT_TRUE(m_root->isValid());
        test::startWindowService(*m_platform, m_facade, m_service);
        m_host = std::make_unique<PanelCoordinator>(*m_platform);
        PanelCoordinator::setShared(m_host.get());
        m_peek = std::make_unique<WindowFullSizePreviewCoordinator>(*m_platform);
        WindowFullSizePreviewCoordinator::setShared(m_peek.get());

        m_red = startXterm(QStringLiteral("red"), QStringLiteral("60x20+100+80"));
        m_blue = startXterm(QStringLiteral("blue"), QStringLiteral("60x20+300+200"));
        ASSERT_TRUE(m_red && m_blue) << session().errorMessage().toStdString();
    }
    void TearDown() override {
        m_gestures.reset();
        if (m_host) m_host->hide(false, true);
        WindowFullSizePreviewCoordinator::setShared(nullptr);
        m_peek.reset();
        PanelCoordinator::setShared(nullptr);
        m_host.reset();
        test::stopWindowService(m_facade, m_service);
        m_root.reset();
        X11PlatformTest::TearDown();
    }

    // An xterm painted in one colour; its client window, once the package tracks it.
    quint32 startXterm(const QString& colour, const QString& geometry) {
        const auto client =
            session().startClientWindow(QStringLiteral("xterm"), {QStringLiteral("-bg"), colour, QStringLiteral("-fg"),
                                                                  colour, QStringLiteral("-geometry"), geometry});
        if (!client.window || !waitUntil([&] { return m_facade->storedWindow(client.window).has_value(); })) return 0;
        return client.window;
    }

    // The red xterm's card as the panel gets it: with its picture.
    std::optional<WindowPreview> redPreview() {
        WindowPreview preview;
        preview.id = QStringLiteral("xterm-") + QString::number(m_red);
        preview.windowId = m_red;
        bool done = false;
        m_facade->capturePreview(m_red, [&](std::optional<QImage> image) {
            preview.image = std::move(image);
            done = true;
        });
        if (!waitUntil([&] { return done; }) || !preview.image) return std::nullopt;
        return preview;
    }
    // The dock's preview panel with one card, the red xterm's, beside an anchor at the bottom of the screen.
    WindowPreviewCard* showPanel() {
        const std::optional<WindowPreview> preview = redPreview();
        if (!preview) return nullptr;
        auto state =
            std::make_shared<PreviewCardPanelState>(PreviewConfiguration::current(PreviewContext::dockPreview));
        m_gestures = std::make_unique<PreviewPanelPeekAndDrag>(*m_platform, *m_service, state,
                                                               [this] { m_host->hide(false, false); });
        auto* content = new QWidget;
        auto* card = new WindowPreviewCard(*preview, state, 0, content);
        (new QHBoxLayout(content))->addWidget(card);
        PanelCoordinator::ShowRequest request;
        request.id = QStringLiteral("app:xterm");
        request.content = new DismissalContainer(*m_platform, {}, content);
        request.anchorRect = {900, 10, 48, 48};
        request.screen = *m_platform->displays().mainDisplay();
        request.animated = false;
        m_host->show(std::move(request));
        if (!waitUntil([&] { return isViewable(quint32(m_host->winId())) && card->isVisible(); })) return nullptr;
        return card;
    }

    bool isViewable(quint32 window) const {
        const auto out = session().run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)});
        return out && out->contains("Map State: IsViewable");
    }
    // Where the server has the window: its absolute top-left corner and size.
    QRect serverGeometry(quint32 window) const {
        const auto out = session().run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)});
        const QString text = out ? QString::fromUtf8(*out) : QString();
        const auto number = [&](const char* label) {
            const auto match = QRegularExpression(QLatin1String(label) + QStringLiteral(":\\s+(-?\\d+)")).match(text);
            return match.hasMatch() ? match.captured(1).toInt() : -1;
        };
        return QRect(number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"),
                     number("Height"));
    }
    // One pixel of what the screen shows.
    QRgb screenPixel(QPoint at) const {
        xcb_connection_t* c = m_root->connection();
        std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> image(
            xcb_get_image_reply(c,
                                xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root->rootWindow(), int16_t(at.x()),
                                              int16_t(at.y()), 1, 1, ~0u),
                                nullptr),
            &std::free);
        if (!image || xcb_get_image_data_length(image.get()) < 4) return 0xdeadbeef;
        return *reinterpret_cast<const uint32_t*>(xcb_get_image_data(image.get())) & 0xffffff;
    }
    quint32 activeWindow() const {
        return m_root->cardinal(m_root->rootWindow(), m_root->atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW).value_or(0);
    }
    // The root's children, bottom to top, each window given as the child that holds it.
    QList<quint32> stacking() const {
        xcb_connection_t* c = m_root->connection();
        std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
            xcb_query_tree_reply(c, xcb_query_tree(c, m_root->rootWindow()), nullptr), &std::free);
        if (!tree) return {};
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        return QList<quint32>(children, children + xcb_query_tree_children_length(tree.get()));
    }
    quint32 topLevelOf(quint32 window) const {
        xcb_connection_t* c = m_root->connection();
        for (int depth = 0; depth < 8; ++depth) {
            std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
                xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr), &std::free);
            if (!tree || tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE) break;
            window = tree->parent;
        }
        return window;
    }
    bool xdotool(const QStringList& arguments) const {
        return session().run(QStringLiteral("xdotool"), arguments).has_value();
    }
    // Moves the pointer and waits until the platform sees it there.
    bool pointTo(QPoint at) const {
        if (!xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())})) return false;
        return waitUntil([&] { return m_platform->input().pointerPosition() == QPointF(at); });
    }

    test::TemporarySettingsStore m_store;
    std::shared_ptr<platform::x11::X11Connection> m_root;
    std::unique_ptr<paneforge::Paneforge> m_facade;
    std::unique_ptr<QuaylineService> m_service;
    std::unique_ptr<PanelCoordinator> m_host;
    std::unique_ptr<WindowFullSizePreviewCoordinator> m_peek;
    std::unique_ptr<PreviewPanelPeekAndDrag> m_gestures;
    quint32 m_red = 0;
    quint32 m_blue = 0;
};

TEST_F(PeekAndDragX11Test, resting_on_the_card_lays_the_picture_exactly_over_the_xterm_and_clicks_pass_through_it) {
    const QRect redArea = serverGeometry(m_red);
    const QRect blueArea = serverGeometry(m_blue);
    // A spot of the red xterm that the blue one covers.
    const QPoint covered = (redArea & blueArea).center();
    ASSERT_TRUE(redArea.intersects(blueArea)) << "the blue xterm must cover part of the red one";
    ASSERT_TRUE(waitUntil([&] { return screenPixel(covered) == blue; })) << std::hex << screenPixel(covered);

    // A dock along the bottom edge, stacked by the window manager as docks are.
    FloatingNSWindow dock(*m_platform, QRectF(0, 0, 1280, 60));
    dock.setContentView(new QWidget);
    dock.orderFrontRegardless();
    ASSERT_TRUE(waitUntil([&] { return isViewable(quint32(dock.winId())); }));

    WindowPreviewCard* card = showPanel();
    ASSERT_TRUE(card) << "no preview panel mapped";
    ASSERT_TRUE(pointTo(card->mapToGlobal(card->rect().center())));
    ASSERT_TRUE(waitUntil([&] { return m_peek->panel() && isViewable(quint32(m_peek->panel()->winId())); }))
        << "no peek after resting on the card";
    const quint32 peekWindow = quint32(m_peek->panel()->winId());
    EXPECT_EQ(serverGeometry(peekWindow), redArea) << "the peek lies over the red xterm's own area";
    EXPECT_TRUE(waitUntil([&] { return screenPixel(covered) == red; })) << std::hex << screenPixel(covered);
    EXPECT_TRUE(waitUntil([&] { return screenPixel(redArea.topLeft() + QPoint(2, 2)) == red; }));
    // Above both xterms, below the dock and the panel.
    const auto below = [&](quint32 lower, quint32 upper) {
        const QList<quint32> order = stacking();
        return order.indexOf(lower) >= 0 && order.indexOf(lower) < order.indexOf(upper);
    };
    EXPECT_TRUE(waitUntil([&] {
        return below(topLevelOf(m_red), peekWindow) && below(topLevelOf(m_blue), peekWindow) &&
               below(peekWindow, topLevelOf(quint32(dock.winId()))) && below(peekWindow, quint32(m_host->winId()));
    }));

    // Leaving the card takes the peek away.
    ASSERT_TRUE(pointTo({1100, 400}));
    EXPECT_TRUE(waitUntil([&] { return !m_peek->panel() && !isViewable(peekWindow); }));
    m_host->hide(false, false);

    // With the red xterm in front and the peek on screen, a click on the peek reaches the window under it there.
    ASSERT_TRUE(xdotool({QStringLiteral("windowactivate"), QString::number(m_red)}));
    ASSERT_TRUE(waitUntil([&] { return activeWindow() == m_red; }));
    const std::optional<WindowPreview> preview = redPreview();
    ASSERT_TRUE(preview);
    m_peek->show(*preview, true, 0);
    ASSERT_TRUE(waitUntil([&] { return m_peek->panel() && isViewable(quint32(m_peek->panel()->winId())); }));
    const QPoint uncovered = redArea.topLeft() + QPoint(redArea.width() / 4, redArea.height() / 4);
    ASSERT_TRUE(waitUntil([&] { return screenPixel(uncovered) == red; }));
    // The blue xterm's spot beyond the red one's area is under no peek.
    const QPoint blueOnly = blueArea.bottomRight() - QPoint(10, 10);
    ASSERT_FALSE(redArea.contains(blueOnly));
    ASSERT_TRUE(pointTo(blueOnly));
    ASSERT_TRUE(xdotool({QStringLiteral("click"), QStringLiteral("1")}));
    ASSERT_TRUE(waitUntil([&] { return activeWindow() == m_blue; }));
    // And over the peek: the red xterm under it there takes the click.
    ASSERT_TRUE(pointTo(uncovered));
    ASSERT_TRUE(xdotool({QStringLiteral("click"), QStringLiteral("1")}));
    EXPECT_TRUE(waitUntil([&] { return activeWindow() == m_red; })) << "the peek took the click";
}

TEST_F(PeekAndDragX11Test,
       dragging_the_card_out_puts_the_xterms_outer_corner_at_the_release_point_and_unmaps_the_panel) {
    SettingsStore::write(SettingsKeys::previewHoverAction(), PreviewHoverAction::none);
    WindowPreviewCard* card = showPanel();
    ASSERT_TRUE(card) << "no preview panel mapped";
    const quint32 panelWindow = quint32(m_host->winId());
    const QPoint start = card->mapToGlobal(card->rect().center());
    ASSERT_TRUE(pointTo(start));
    ASSERT_TRUE(xdotool({QStringLiteral("mousedown"), QStringLiteral("1")}));
    // In steps, as a hand moves, each one seen before the next.
    const QPoint release(640, 300);
    for (int step = 1; step <= 6; ++step)
        ASSERT_TRUE(pointTo(start + (release - start) * step / 6));
    ASSERT_TRUE(waitUntil([&] {
        const WindowDragController* drag = m_gestures->drag().activeWindowDragController();
        return drag && drag->dragPanel() && drag->dragPanel()->pos() == release;
    })) << "the card's copy does not follow the pointer";
    ASSERT_TRUE(xdotool({QStringLiteral("mouseup"), QStringLiteral("1")}));

    EXPECT_TRUE(waitUntil([&] {
        const auto window = m_platform->windowServer().window(m_red);
        return window && window->frame.topLeft() == QPointF(release);
    })) << [&] {
        const auto window = m_platform->windowServer().window(m_red);
        return window ? QStringLiteral("red xterm's frame at %1,%2").arg(window->frame.x()).arg(window->frame.y())
                      : QStringLiteral("the red xterm is gone");
    }().toStdString();
    EXPECT_TRUE(waitUntil([&] { return !isViewable(panelWindow); })) << "the panel stays on the screen";
    EXPECT_FALSE(m_host->currentlyDisplayedID());
    EXPECT_TRUE(waitUntil([&] { return activeWindow() == m_red; }));
}

} // namespace
} // namespace quayline
