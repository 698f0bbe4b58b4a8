// The dock container in its window on a real X server: what other clients see when it hides and comes back.

#include "dock/windows/DockContainerView.h"

#include "ScreenCoordinatorParts.h"
#include "dock/windows/AutoHideController.h"
#include "dock/windows/DockEdgeSensorPanel.h"
#include "dock/windows/FullscreenStepAside.h"
#include "dock/windows/ScreenCoordinator.h"
#include "panelhost/FloatingNSWindow.h"
#include "platform/Platform.h"
#include "settings/store/AutoHideKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/DockWindowFixture.h"
#include "support/ScreenGrab.h"
#include "support/WaitUntil.h"
#include "support/X11DockPresenceTest.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using namespace std::chrono_literals;
using quayline::test::waitUntil;

// One bottom dock window on a 1280 × 800 screen under openbox, built as the screen coordinator builds it.
class DockContainerViewX11Test : public test::X11DockPresenceTest {
protected:
    void TearDown() override {
        m_window.reset();
        X11DockPresenceTest::TearDown();
    }

    DockContainerView& startDock() {
        DockContainerView::Inputs inputs;
        inputs.presenceMonitor = m_presence.get();
        inputs.intellihideMonitor = m_intellihide.get();
        test::DockWindowFixture dock = test::DockWindowFixture::open(*m_platform, std::move(inputs));
        m_window = std::move(dock.window);
        m_view = dock.container;
        return *m_view;
    }
    quint32 dockWindow() const { return quint32(m_window->winId()); }
    QString shape() const {
        const auto out =
            session().run(QStringLiteral("xwininfo"),
                          {QStringLiteral("-id"), QString::number(dockWindow()), QStringLiteral("-shape")});
        return out ? QString::fromUtf8(*out) : QString();
    }
    // The drawn part of the dock window (no compositing manager: the bounding shape), "WxH+X+Y".
    QString boundingExtents() const {
        const auto match =
            QRegularExpression(QStringLiteral("(?:Bounding|Window) shape extents:\\s+(\\S+)")).match(shape());
        return match.hasMatch() ? match.captured(1) : QString();
    }
    bool viewable() const { return shape().contains(QLatin1String("IsViewable")); }
    static QString extents(const QRectF& rect) {
        const QRect r = rect.toAlignedRect();
        return QStringLiteral("%1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
    }
    // Whether the middle of the resting bar shows the dock on the screen rather than the colour beneath: with a
    // compositing manager the window is translucent and unshaped, so only the screen tells.
    bool barShows(const DockContainerView& view, const QColor& colour) const {
        const QImage image = test::grabFramebuffer(session());
        const QPoint centre = view.restingBarRect().center().toPoint() + QPoint(0, 800 - 204);
        return !image.isNull() && image.pixelColor(centre).rgb() != colour.rgb();
    }
    // Without a compositing manager the bounding shape is the drawn part too.
    bool shaped() const { return !m_window->isTranslucent(); }
    QByteArray stateOf(quint32 window) const {
        const auto out = session().run(
            QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window), QStringLiteral("_NET_WM_STATE")});
        return out ? *out : QByteArray();
    }
    bool hasState(quint32 window, const char* state) const { return stateOf(window).contains(state); }
    // The edge window's place on the X server, "WxH+X+Y", while it is mapped; empty otherwise.
    QString edgeWindowPlace() const {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (!qobject_cast<DockEdgeSensorPanel*>(widget) || !widget->isVisible()) continue;
            const auto out = session().run(QStringLiteral("xwininfo"),
                                           {QStringLiteral("-id"), QString::number(quint32(widget->winId()))});
            if (!out || !out->contains("IsViewable")) continue;
            const auto field = [&](const char* name) {
                return QRegularExpression(QStringLiteral("%1:\\s+(-?\\d+)").arg(QLatin1String(name)))
                    .match(QString::fromUtf8(*out))
                    .captured(1);
            };
            return QStringLiteral("%1x%2+%3+%4")
                .arg(field("Width"), field("Height"), field("Absolute upper-left X"), field("Absolute upper-left Y"));
        }
        return {};
    }
    void stepsAsideForAFullScreenXtermAndComesBack();
    void stepsAsideForAnAboveXtermMadeFullScreen();
    void autoHideSlidesAwayAndTheEdgeBringsItBack();

    std::unique_ptr<FloatingNSWindow> m_window;
    DockContainerView* m_view = nullptr;
};

const QColor beneath(0x33, 0x66, 0xcc); // the windows behind the dock

void DockContainerViewX11Test::stepsAsideForAFullScreenXtermAndComesBack() {
    const auto xterm = session().startClientWindow(
        QStringLiteral("xterm"),
        {QStringLiteral("-bg"), beneath.name(), QStringLiteral("-geometry"), QStringLiteral("80x24+40+40")});
    ASSERT_NE(xterm.window, 0u) << session().errorMessage().toStdString();
    DockContainerView& view = startDock();
    // Shown: the drawn part is the bar, once it has grown in.
    const QString shown = extents(view.restingBarRect());
    ASSERT_TRUE(waitUntil([&] { return viewable() && (!shaped() || boundingExtents() == shown); }))
        << shape().toStdString();
    EXPECT_TRUE(waitUntil([&] { return barShows(view, beneath); }));

    requestFullScreen(xterm.window, true);
    EXPECT_TRUE(waitUntil([&] { return view.controller().fullscreen().phase() == FullscreenDockPhase::hidden; }));
    // Nothing of the dock is left on the screen: its window draws and takes nothing.
    if (shaped())
        EXPECT_TRUE(waitUntil([&] { return boundingExtents() == QLatin1String("0x0+0+0"); })) << shape().toStdString();
    EXPECT_TRUE(waitUntil([&] { return !barShows(view, beneath); })) << "the full-screen xterm shows";

    requestFullScreen(xterm.window, false);
    EXPECT_TRUE(waitUntil([&] { return view.controller().fullscreen().phase() == FullscreenDockPhase::none; }));
    if (shaped()) EXPECT_TRUE(waitUntil([&] { return boundingExtents() == shown; })) << shape().toStdString();
    EXPECT_TRUE(waitUntil([&] { return view.dockBarGeometry() == view.restingBarRect(); }));
    EXPECT_TRUE(waitUntil([&] { return barShows(view, beneath); }));
}

// A window kept above the others and then made full screen (some window managers put every full-screen window
// above): the dock steps aside all the same, an edge window takes its place along the bottom edge, and resting the
// pointer there brings the dock over the full-screen window.
void DockContainerViewX11Test::stepsAsideForAnAboveXtermMadeFullScreen() {
    const auto xterm = session().startClientWindow(
        QStringLiteral("xterm"),
        {QStringLiteral("-bg"), beneath.name(), QStringLiteral("-geometry"), QStringLiteral("80x24+40+40")});
    ASSERT_NE(xterm.window, 0u) << session().errorMessage().toStdString();
    DockContainerView& view = startDock();
    const QString shown = extents(view.restingBarRect());
    ASSERT_TRUE(waitUntil([&] { return viewable() && (!shaped() || boundingExtents() == shown); }))
        << shape().toStdString();
    EXPECT_TRUE(edgeWindowPlace().isEmpty());

    test::requestWindowState(*m_connection, xterm.window, "_NET_WM_STATE_ABOVE", true);
    ASSERT_TRUE(waitUntil([&] { return hasState(xterm.window, "_NET_WM_STATE_ABOVE"); }));
    requestFullScreen(xterm.window, true);
    // Some managers (fluxbox, now and then) drop the above state as the window goes full screen; the stacking
    // that buried the dock stays, so the full-screen state is what to wait for.
    ASSERT_TRUE(waitUntil([&] { return hasState(xterm.window, "_NET_WM_STATE_FULLSCREEN"); }))
        << stateOf(xterm.window).toStdString();
    EXPECT_TRUE(waitUntil([&] { return view.controller().fullscreen().phase() == FullscreenDockPhase::hidden; }));
    if (shaped())
        EXPECT_TRUE(waitUntil([&] { return boundingExtents() == QLatin1String("0x0+0+0"); })) << shape().toStdString();
    EXPECT_TRUE(waitUntil([&] { return edgeWindowPlace() == QLatin1String("1280x4+0+798"); }))
        << edgeWindowPlace().toStdString();

    ASSERT_TRUE(session().run(QStringLiteral("xdotool"),
                              {QStringLiteral("mousemove"), QString::number(int(view.restingBarRect().center().x())),
                               QStringLiteral("799")}));
    EXPECT_TRUE(waitUntil([&] { return view.controller().fullscreen().phase() == FullscreenDockPhase::revealed; }));
    EXPECT_TRUE(waitUntil([&] { return barShows(view, beneath); })) << "the dock shows over the full-screen xterm";
    ASSERT_TRUE(session().run(QStringLiteral("xdotool"),
                              {QStringLiteral("mousemove"), QStringLiteral("640"), QStringLiteral("300")}));

    requestFullScreen(xterm.window, false);
    EXPECT_TRUE(waitUntil([&] { return view.controller().fullscreen().phase() == FullscreenDockPhase::none; }));
    EXPECT_TRUE(waitUntil([&] { return edgeWindowPlace().isEmpty(); }));
    if (shaped()) EXPECT_TRUE(waitUntil([&] { return boundingExtents() == shown; })) << shape().toStdString();
}

void DockContainerViewX11Test::autoHideSlidesAwayAndTheEdgeBringsItBack() {
    const auto behind = session().startClientWindow(
        QStringLiteral("xterm"), {QStringLiteral("-bg"), beneath.name(), QStringLiteral("-maximized")});
    ASSERT_NE(behind.window, 0u) << session().errorMessage().toStdString();
    DockContainerView& view = startDock();
    ASSERT_TRUE(waitUntil([&] { return viewable() && !view.isSlideTicking(); })) << shape().toStdString();
    const QRectF resting = view.restingBarRect();
    // Shown first: the drawn part is the bar.
    if (shaped())
        ASSERT_TRUE(waitUntil([&] { return boundingExtents() == extents(resting); })) << shape().toStdString();
    EXPECT_TRUE(waitUntil([&] { return barShows(view, beneath); }));
    ASSERT_TRUE(session().run(QStringLiteral("xdotool"),
                              {QStringLiteral("mousemove"), QStringLiteral("640"), QStringLiteral("300")}));

    SettingsStore::write(SettingsKeys::enableAutoHide(), true);
    ASSERT_TRUE(waitUntil([&] { return !view.controller().autoHideState().isVisible() && !view.isSlideTicking(); }));
    EXPECT_GE(view.dockBarGeometry().top(), 204) << "slid below the screen edge";
    const auto strip = view.hoverStripRect();
    ASSERT_TRUE(strip);
    // All that is left of the dock on the screen is the reveal strip along the bottom edge.
    if (shaped()) EXPECT_TRUE(waitUntil([&] { return boundingExtents() == extents(*strip); })) << shape().toStdString();
    EXPECT_TRUE(waitUntil([&] { return !barShows(view, beneath); })) << "the window behind shows";

    // The pointer reaches the bottom row of the screen under the dock.
    ASSERT_TRUE(
        session().run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"),
                                                  QString::number(int(resting.center().x())), QStringLiteral("799")}));
    EXPECT_TRUE(waitUntil([&] { return view.controller().autoHideState().isVisible(); }));
    EXPECT_TRUE(waitUntil([&] { return view.dockBarGeometry() == resting && !view.isSlideTicking(); }));
    // The dock is drawn again: its shape holds the bar.
    if (shaped())
        EXPECT_TRUE(waitUntil([&] {
            const auto match =
                QRegularExpression(QStringLiteral("(\\d+)x(\\d+)\\+(\\d+)\\+(\\d+)")).match(boundingExtents());
            return match.hasMatch() && QRect(match.captured(3).toInt(), match.captured(4).toInt(),
                                             match.captured(1).toInt(), match.captured(2).toInt())
                                           .contains(resting.toAlignedRect());
        })) << shape().toStdString();
    EXPECT_TRUE(waitUntil([&] { return barShows(view, beneath); }));
}

TEST_F(DockContainerViewX11Test, the_dock_steps_aside_while_an_xterm_is_full_screen_and_comes_back_after) {
    stepsAsideForAFullScreenXtermAndComesBack();
}

TEST_F(DockContainerViewX11Test, the_dock_steps_aside_for_an_above_xterm_made_full_screen_and_reveals_at_the_edge) {
    stepsAsideForAnAboveXtermMadeFullScreen();
}

TEST_F(DockContainerViewX11Test, auto_hide_slides_the_shown_dock_away_and_the_pointer_at_the_edge_brings_it_back) {
    autoHideSlidesAwayAndTheEdgeBringsItBack();
}

// The same under xcompmgr: the window is translucent and unshaped, only the screen shows where the dock is.
class DockContainerViewCompositedX11Test : public DockContainerViewX11Test {
public:
    static void SetUpTestSuite() { startSession({.compositor = true}); }
};

TEST_F(DockContainerViewCompositedX11Test, the_dock_steps_aside_while_an_xterm_is_full_screen_and_comes_back_after) {
    stepsAsideForAFullScreenXtermAndComesBack();
    EXPECT_TRUE(m_window->isTranslucent());
}

TEST_F(DockContainerViewCompositedX11Test,
       auto_hide_slides_the_shown_dock_away_and_the_pointer_at_the_edge_brings_it_back) {
    autoHideSlidesAwayAndTheEdgeBringsItBack();
    EXPECT_TRUE(m_window->isTranslucent());
}

// Under fluxbox, which stacks every full-screen window above the others.
class DockContainerViewFluxboxX11Test : public DockContainerViewX11Test {
public:
    static void SetUpTestSuite() { startSession({.manager = test::XvfbSession::Options::Manager::fluxbox}); }
};

TEST_F(DockContainerViewFluxboxX11Test, the_dock_steps_aside_while_an_xterm_is_full_screen_and_comes_back_after) {
    stepsAsideForAFullScreenXtermAndComesBack();
}

TEST_F(DockContainerViewFluxboxX11Test,
       the_dock_steps_aside_for_an_above_xterm_made_full_screen_and_reveals_at_the_edge) {
    stepsAsideForAnAboveXtermMadeFullScreen();
}

// No compositing manager: the window is cut to the rounded bar, so the desktop shows around it and in its
// corners instead of a band of black or of the window colour.
TEST_F(DockContainerViewX11Test, without_a_compositor_the_dock_is_cut_to_its_rounded_bar) {
    const QColor desktop(0x33, 0x66, 0xcc);
    const auto behind = session().startClientWindow(
        QStringLiteral("xterm"), {QStringLiteral("-bg"), desktop.name(), QStringLiteral("-maximized")});
    ASSERT_NE(behind.window, 0u) << session().errorMessage().toStdString();
    DockContainerView& view = startDock();
    ASSERT_FALSE(m_window->isTranslucent());
    ASSERT_TRUE(waitUntil([&] { return viewable() && !view.isSlideTicking(); })) << shape().toStdString();
    const QRect bar = view.restingBarRect().toAlignedRect();
    ASSERT_LT(bar.width(), 1280);
    EXPECT_TRUE(waitUntil([&] { return boundingExtents() == extents(bar); })) << shape().toStdString();

    const QPoint window(0, 800 - 204);
    const auto at = [&](const QImage& image, QPoint p) { return image.pixelColor(p + window).rgb(); };
    QImage image;
    // Corners and the rest of the row beside the bar show what lies beneath (at the bottom row the frame of the
    // window behind); the middle of the bar is the dock.
    EXPECT_TRUE(waitUntil([&] {
        image = test::grabFramebuffer(session());
        return !image.isNull() && at(image, bar.topLeft()) == desktop.rgb() &&
               at(image, bar.topRight()) == desktop.rgb() &&
               at(image, bar.bottomLeft()) == at(image, bar.bottomLeft() - QPoint(4, 0)) &&
               at(image, QPoint(bar.left() - 4, bar.center().y())) == desktop.rgb() &&
               at(image, bar.center()) != desktop.rgb() && at(image, bar.center()) != QColor(Qt::black).rgb();
    })) << "corners "
        << QColor(at(image, bar.topLeft())).name().toStdString() << " "
        << QColor(at(image, bar.topRight())).name().toStdString() << " "
        << QColor(at(image, bar.bottomLeft())).name().toStdString() << " beside "
        << QColor(at(image, QPoint(bar.left() - 4, bar.center().y()))).name().toStdString() << " centre "
        << QColor(at(image, bar.center())).name().toStdString();
}

// The same with the docks the screen coordinator builds.
class CoordinatedDockX11Test : public DockContainerViewX11Test {
protected:
    void SetUp() override {
        DockContainerViewX11Test::SetUp();
        if (HasFatalFailure()) return;
        m_parts = std::make_unique<test::ScreenCoordinatorParts>(*m_platform);
    }
    void TearDown() override {
        m_coordinator.reset();
        m_parts.reset();
        DockContainerViewX11Test::TearDown();
    }

    std::unique_ptr<test::ScreenCoordinatorParts> m_parts;
    std::unique_ptr<ScreenCoordinator> m_coordinator;
};

TEST_F(CoordinatedDockX11Test, the_coordinators_dock_window_steps_aside_for_a_full_screen_xterm_and_returns) {
    const auto xterm = session().startClientWindow(QStringLiteral("xterm"),
                                                   {QStringLiteral("-geometry"), QStringLiteral("80x24+40+40")});
    ASSERT_NE(xterm.window, 0u) << session().errorMessage().toStdString();
    m_coordinator = m_parts->makeCoordinator();
    ASSERT_TRUE(waitUntil([&] { return m_coordinator->windowCount() == 1; }));
    const quint32 displayID = m_coordinator->windows().begin()->first;
    FloatingNSWindow* window = m_coordinator->windows().begin()->second.get();
    ASSERT_TRUE(waitUntil([&] { return m_coordinator->containerView(displayID) != nullptr; }));
    const auto info = [&](const QStringList& more) {
        const auto out =
            session().run(QStringLiteral("xwininfo"),
                          QStringList{QStringLiteral("-id"), QString::number(quint32(window->winId()))} + more);
        return out ? QString::fromUtf8(*out) : QString();
    };
    const auto drawn = [&] {
        const auto match = QRegularExpression(QStringLiteral("(?:Bounding|Window) shape extents:\\s+(\\S+)"))
                               .match(info({QStringLiteral("-shape")}));
        return match.hasMatch() ? match.captured(1) : QString();
    };
    // Shown: the drawn part is the bar, once it has grown in.
    const QString shown = extents(m_coordinator->containerView(displayID)->restingBarRect());
    ASSERT_TRUE(waitUntil([&] { return info({}).contains(QLatin1String("IsViewable")) && drawn() == shown; }))
        << info({QStringLiteral("-shape")}).toStdString();

    requestFullScreen(xterm.window, true);
    EXPECT_TRUE(waitUntil([&] {
        DockContainerView* view = m_coordinator->containerView(displayID);
        return view && view->controller().fullscreen().phase() == FullscreenDockPhase::hidden;
    }));
    EXPECT_TRUE(waitUntil([&] { return drawn() == QLatin1String("0x0+0+0"); }))
        << info({QStringLiteral("-shape")}).toStdString();

    requestFullScreen(xterm.window, false);
    EXPECT_TRUE(waitUntil([&] {
        DockContainerView* view = m_coordinator->containerView(displayID);
        return view && view->controller().fullscreen().phase() == FullscreenDockPhase::none;
    }));
    EXPECT_TRUE(waitUntil([&] { return drawn() == shown; })) << info({QStringLiteral("-shape")}).toStdString();
}

} // namespace
} // namespace quayline
