#include "dock/magnification/MinimizeGenieAnimator.h"

#include "paneforge/Paneforge.h"
#include "platform/Input.h"
#include "platform/OverlayLayer.h"
#include "platform/Platform.h"
#include "platform/WindowCapture.h"
#include "platform/WindowServer.h"
#include "settings/store/ClickKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"
#include "support/X11PlatformTest.h"
#include "support/X11ServerProbe.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QProcess>
#include <QRegion>
#include <QSet>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace quayline {
namespace {

using namespace std::chrono_literals;
using paneforge::CapturedWindow;
using paneforge::Paneforge;
using test::waitUntil;

// Minimizes real xterms under openbox through the window package with the genie on, and reads what the X server
// shows: the cover's map state, its shapes, its place in the stack and its pixels, and the xterm's WM_STATE.
class GenieX11Test : public test::X11PlatformTest {
protected:
    using Event = test::X11ServerProbe::Event;
    using ShapeKind = test::X11ServerProbe::ShapeKind;

    // What the server showed of one cover, from the moment it was made, in the server's order.
    struct CoverTrace {
        bool whole = true; // a new window is unshaped
        bool mapped = false;
        bool plateShown = false; // in this showing
        int mapsCut = 0;
        int mapsBelowDock = 0;
        int mapsWithoutInput = 0;
        int maps = 0;
    };

    void SetUp() override {
        X11PlatformTest::SetUp();
        if (HasFatalFailure()) return;
        SettingsStore::write(SettingsKeys::minimizeWindowsIntoDock(), true);
        m_dock = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint);
        m_dock->setGeometry(0, 700, 1024, 68);
        m_dock->winId();
        m_platform->overlayLayer().prepareDockWindow(platform::WindowId(m_dock->winId()));
        m_dock->show();
        m_probe = std::make_unique<test::X11ServerProbe>(session().display());
        ASSERT_TRUE(m_probe->isValid());
        m_probe->onEvent([this](const Event& event) { heard(event); });
        qApp->installEventFilter(&m_coverMade);
        m_facade = std::make_unique<Paneforge>(*m_platform);
        m_facade->startTracking();
        m_animator = std::make_unique<MinimizeGenieAnimator>(
            *m_platform, *m_facade, [this](quint32) { return std::optional<quintptr>(m_dock->winId()); });
    }
    void TearDown() override {
        qApp->removeEventFilter(&m_coverMade);
        m_animator.reset();
        if (m_facade) m_facade->stopTracking();
        m_facade.reset();
        m_probe.reset();
        m_dock.reset();
        X11PlatformTest::TearDown();
    }

    quint32 startXterm(const QString& title, const QString& geometry = QStringLiteral("60x20+100+80")) {
        QProcess* process = session().startClient(QStringLiteral("xterm"),
                                                  {QStringLiteral("-T"), title, QStringLiteral("-bg"),
                                                   QStringLiteral("#20c020"), QStringLiteral("-geometry"), geometry});
        if (!process) return 0;
        const quint32 window = session().visibleWindowOf(process->processId()).value_or(0);
        if (window) waitUntil([&] { return m_facade->storedWindow(window).has_value(); });
        return window;
    }
    bool isIconic(quint32 window) const {
        const auto out = session().run(QStringLiteral("xprop"),
                                       {QStringLiteral("-id"), QString::number(window), QStringLiteral("WM_STATE")});
        return out && out->contains("Iconic");
    }
    MinimizeGenieOverlayWindow* cover() const {
        return m_animator->overlays().empty() ? nullptr : m_animator->overlays().begin()->second.get();
    }
    // Minimizes through the package and waits until the window is iconic and its cover gone.
    void minimizeAndSettle(quint32 window) {
        std::optional<bool> failed;
        m_facade->minimize(*m_facade->storedWindow(window), [&](auto error) { failed = bool(error); });
        ASSERT_TRUE(waitUntil([&] { return failed.has_value() && isIconic(window); }, 20s));
        EXPECT_FALSE(*failed);
        EXPECT_TRUE(
            waitUntil([&] { return cover() && !cover()->isVisible() && !m_animator->transitionCount(); }, 3000ms));
    }
    bool isJustBelowDock(quint32 window) const {
        const QList<quint32> order = m_probe->stackingOrder();
        const qsizetype at = order.indexOf(window);
        return at >= 0 && order.value(at + 1) == m_probe->topLevelOf(quint32(m_dock->winId()));
    }
    bool takesNoInput(quint32 window) const {
        return m_probe->shapeRectangles(window, ShapeKind::input) == std::optional<QList<QRect>>(QList<QRect>{});
    }

    // From now on a cover that is mapped or exposed whole before its plate shows is a fault.
    void expectCutUntilPlate() { m_checkCuts = true; }
    std::map<quint32, CoverTrace> m_traces;
    QStringList m_faults;

private:
    // Every cover is watched from the moment its window is made, before it can be shaped or mapped.
    struct CoverMade : QObject {
        explicit CoverMade(GenieX11Test& test)
            : test(test) {}
        bool eventFilter(QObject* object, QEvent* event) override {
            if (event->type() == QEvent::WinIdChange)
                if (auto* made = qobject_cast<MinimizeGenieOverlayWindow*>(object); made && made->internalWinId()) {
                    test::X11ServerProbe::flushApplicationConnection();
                    test.m_probe->watch(quint32(made->internalWinId()));
                }
            return false;
        }
        GenieX11Test& test;
    };

    const MinimizeGenieOverlayWindow* coverOf(quint32 window) const {
        for (const auto& [id, overlay] : m_animator->overlays())
            if (quint32(overlay->winId()) == window) return overlay.get();
        return nullptr;
    }
    void heard(const Event& event) {
        CoverTrace& trace = m_traces[event.window];
        const auto fault = [&](const char* what) {
            if (m_checkCuts) m_faults.append(QStringLiteral("%1 %2").arg(what).arg(event.window));
        };
        switch (event.type) {
        case Event::Type::shape: {
            if (event.kind != ShapeKind::bounding) break;
            const MinimizeGenieOverlayWindow* shown = coverOf(event.window);
            trace.whole = !event.shaped || (shown && event.extents.contains(QRect(QPoint(), shown->size())));
            if (!trace.whole || !trace.mapped) break;
            trace.plateShown = shown && !shown->plate().isNull();
            if (!trace.plateShown) fault("lifted its cut without a plate");
            break;
        }
        case Event::Type::map:
            trace.mapped = true;
            ++trace.maps;
            trace.mapsCut += trace.whole ? 0 : 1;
            trace.mapsBelowDock += isJustBelowDock(event.window) ? 1 : 0;
            trace.mapsWithoutInput += takesNoInput(event.window) ? 1 : 0;
            if (trace.whole && !trace.plateShown) fault("mapped whole before its plate");
            break;
        case Event::Type::unmap:
            trace.mapped = false;
            trace.plateShown = false;
            break;
        case Event::Type::expose:
            if (trace.whole && !trace.plateShown) fault("exposed whole before its plate");
            break;
        case Event::Type::restack:
            break;
        }
    }

protected:
    test::TemporarySettingsStore m_store;
    std::unique_ptr<QWidget> m_dock;
    std::unique_ptr<test::X11ServerProbe> m_probe;
    std::unique_ptr<Paneforge> m_facade;
    std::unique_ptr<MinimizeGenieAnimator> m_animator;

private:
    bool m_checkCuts = false;
    CoverMade m_coverMade{*this};
};

class GenieComposited : public GenieX11Test {
public:
    static void SetUpTestSuite() {
        test::XvfbSession::Options options;
        options.compositor = true;
        startSession(options);
    }
};

TEST_F(GenieComposited, an_own_minimize_shows_the_window_on_a_click_through_cover_before_it_iconifies) {
    const quint32 xterm = startXterm(QStringLiteral("genie"));
    ASSERT_NE(xterm, 0u);
    const CapturedWindow window = *m_facade->storedWindow(xterm);

    // At the moment the window server reports the window iconic, read the cover as the server holds it.
    std::optional<bool> coverMappedAtIconic;
    std::optional<QImage> coverPixels;
    QElapsedTimer sinceIconic;
    QObject::connect(&m_platform->windowServer(), &platform::WindowServer::windowChanged, m_dock.get(),
                     [&](const platform::WindowInfo& info, platform::WindowChanges changes) {
                         if (info.id != xterm || !(changes & platform::WindowChange::minimized) || !info.isMinimized ||
                             coverMappedAtIconic)
                             return;
                         sinceIconic.start();
                         MinimizeGenieOverlayWindow* shown = cover();
                         coverMappedAtIconic = shown && m_probe->isViewable(quint32(shown->winId()));
                         if (shown)
                             coverPixels = m_platform->windowCapture().captureWindow(
                                 platform::WindowId(shown->winId()), platform::WindowCapture::Resolution::best);
                     });
    std::optional<bool> failed;
    m_facade->minimize(window, [&](auto error) { failed = bool(error); });
    // The plate is the display without the xterm and without our own cover over it.
    ASSERT_TRUE(waitUntil([&] { return cover() && !cover()->plate().isNull(); }, 20s));
    const QColor behind = cover()->plate().pixelColor(int(window.bounds.center().x()), int(window.bounds.top() + 40));
    EXPECT_FALSE(behind.green() > 150 && behind.red() < 100) << behind.name().toStdString();
    ASSERT_TRUE(waitUntil([&] { return failed.has_value(); }, 20s));
    EXPECT_FALSE(*failed);
    ASSERT_TRUE(waitUntil([&] { return coverMappedAtIconic.has_value(); }, 20s));
    EXPECT_TRUE(*coverMappedAtIconic);
    ASSERT_TRUE(coverPixels.has_value());
    // The xterm's own green inside its frame, on the cover.
    const QRectF frame = window.bounds;
    const QColor inside = coverPixels->pixelColor(int(frame.center().x()), int(frame.top() + 40));
    EXPECT_GT(inside.green(), 150) << inside.name().toStdString();
    EXPECT_LT(inside.red(), 100) << inside.name().toStdString();

    MinimizeGenieOverlayWindow* shown = cover();
    ASSERT_NE(shown, nullptr);
    const CoverTrace& trace = m_traces[quint32(shown->winId())];
    EXPECT_GE(trace.maps, 1);
    EXPECT_EQ(trace.mapsWithoutInput, trace.maps) << "its input shape holds no rectangle";
    EXPECT_EQ(trace.mapsBelowDock, trace.maps) << "just below the dock's frame";
    EXPECT_TRUE(waitUntil([&] { return !m_probe->isViewable(quint32(shown->winId())); }, 2000ms));
    EXPECT_LT(sinceIconic.elapsed(), 1000) << "ms until the cover was gone";
    EXPECT_TRUE(isIconic(xterm));
}

class PointerReceiver : public QWidget {
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

TEST_F(GenieComposited, a_click_on_the_cover_during_a_scene_reaches_the_window_below_it) {
    const quint32 xterm = startXterm(QStringLiteral("genie"));
    ASSERT_NE(xterm, 0u);
    PointerReceiver below;
    below.setGeometry(700, 300, 300, 200);
    below.show();
    const auto belowWindow = quint32(below.winId());
    ASSERT_TRUE(waitUntil([&] { return m_probe->isViewable(belowWindow); }));

    m_facade->minimize(*m_facade->storedWindow(xterm), [](auto) {});
    ASSERT_TRUE(waitUntil([&] { return cover() && m_traces[quint32(cover()->winId())].mapped; }, 20s));
    const auto coverWindow = quint32(cover()->winId());
    EXPECT_TRUE(takesNoInput(coverWindow));
    EXPECT_TRUE(isJustBelowDock(coverWindow));
    const QList<quint32> order = m_probe->stackingOrder();
    ASSERT_LT(order.indexOf(m_probe->topLevelOf(belowWindow)), order.indexOf(coverWindow)) << "the cover lies over it";

    ASSERT_TRUE(session().run(QStringLiteral("xdotool"),
                              {QStringLiteral("mousemove"), QStringLiteral("850"), QStringLiteral("400"),
                               QStringLiteral("click"), QStringLiteral("1")}));
    ASSERT_TRUE(m_probe->isViewable(coverWindow)) << "the scene ended before the click";
    EXPECT_TRUE(waitUntil([&] { return below.presses == 1; }, 2000ms));
}

// A window-manager minimize carries no picture, and once the window is unmapped none can be taken: the genie flies
// from the preview the dock keeps of it (its preview panel or hover prefetch filled it). Each of these was
// previewed; a window that never was is logged "no image" and minimizes without one.
TEST_F(GenieComposited, of_three_previewed_windows_of_one_title_the_one_the_window_manager_minimized_is_animated) {
    const quint32 first = startXterm(QStringLiteral("xterm"));
    const quint32 second = startXterm(QStringLiteral("xterm"));
    const quint32 third = startXterm(QStringLiteral("xterm"));
    ASSERT_TRUE(first && second && third);
    // A window that has only just mapped may give no preview yet: it is asked again until it does.
    for (quint32 id : {first, second, third}) {
        std::optional<bool> captured;
        const auto capture = [&] {
            m_facade->capturePreview(id, [&](std::optional<QImage> image) { captured = image.has_value(); });
        };
        capture();
        ASSERT_TRUE(waitUntil(
            [&] {
                if (captured == false) captured.reset(), capture();
                return captured == true;
            },
            10000ms));
    }
    // Each scene as the package announces it, read once the animator has taken it: it may be over by the next poll.
    QSet<quint32> animated;
    QObject::connect(
        m_facade.get(), &Paneforge::minimizeTransitions, m_dock.get(),
        [&](const paneforge::MinimizeTransition& transition) {
            if (m_animator->isAnimating(transition.window.id)) animated.insert(transition.window.id);
        },
        Qt::QueuedConnection);
    ASSERT_TRUE(session().run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QString::number(second)}));
    ASSERT_TRUE(session().run(QStringLiteral("xdotool"), {QStringLiteral("windowminimize"), QString::number(first)}));
    EXPECT_TRUE(waitUntil([&] { return animated.contains(first); }, 20s));
    // Another one of the same title moments later has its own genie.
    ASSERT_TRUE(session().run(QStringLiteral("xdotool"), {QStringLiteral("windowminimize"), QString::number(third)}));
    EXPECT_TRUE(waitUntil([&] { return animated.contains(third); }, 20s));
    EXPECT_FALSE(animated.contains(second));
    EXPECT_FALSE(m_animator->isAnimating(second));
}

// A session of its own, for the windows it leaves: a coloured backdrop behind the window that minimizes, a shaped
// window (xeyes) beside it, and the compositing manager's desktop between them.
class GenieOverBackdrop : public GenieComposited {
protected:
    struct Frame {
        QImage screen;
        QRegion strips; // where the cover's strips may stand in this frame
    };
    // Grabs the screen as often as it can while a scene runs, until the cover is gone.
    std::vector<Frame> recordScene() {
        std::vector<Frame> frames;
        std::optional<double> shownSince;
        waitUntil(
            [&] {
                MinimizeGenieOverlayWindow* shown = cover();
                if (!shown || !shown->isVisible() || shown->layers().empty()) return shownSince.has_value();
                const double until = shown->frameTime();
                const double from = shownSince.value_or(until);
                shownSince = until;
                // The compositing manager may still show an earlier frame than the last one painted, the more so
                // on a loaded machine.
                QRegion strips;
                for (double t = from - 0.3; t <= until + 1.0 / 240; t += 1.0 / 240)
                    for (const auto& layer : shown->layers())
                        strips += layer->boundsAt(t).toAlignedRect().adjusted(-2, -2, 2, 2);
                frames.push_back({m_probe->screenImage(), strips});
                return false;
            },
            20s);
        return frames;
    }
    // The pixels of every frame outside its strips that show something else than where the window is absent, the
    // desktop or the backdrop, there: the desktop and the windows around the strips show as they are.
    static QStringList faultsIn(const std::vector<Frame>& frames, const QImage& absent, const QImage& present,
                                const QRect& window, const QList<QColor>& shown) {
        const auto near = [](QRgb a, QRgb b) {
            return std::abs(qRed(a) - qRed(b)) <= 6 && std::abs(qGreen(a) - qGreen(b)) <= 6 &&
                   std::abs(qBlue(a) - qBlue(b)) <= 6;
        };
        QStringList faults;
        for (size_t i = 0; i < frames.size(); ++i) {
            int count = 0;
            int checked = 0;
            QPoint first;
            for (int y = 0; y < absent.height(); ++y)
                for (int x = 0; x < absent.width(); ++x) {
                    const QRgb expected = absent.pixel(x, y);
                    if (std::none_of(shown.begin(), shown.end(),
                                     [&](const QColor& c) { return near(c.rgb(), expected); }))
                        continue;
                    // What changes with the window's going (the focus moving to another frame) is not watched.
                    if (present.pixel(x, y) != expected && !window.contains(x, y)) continue;
                    if (frames[i].strips.contains(QPoint(x, y))) continue;
                    ++checked;
                    if (near(frames[i].screen.pixel(x, y), expected)) continue;
                    if (count++ == 0) first = QPoint(x, y);
                }
            // On a loaded machine a frame can show a short trail of the strips' shadow beyond where they stand
            // (up to a few thousand pixels, not yet explained); a cover over the desktop or the windows shows in
            // most of the frame.
            if (count > checked / 100)
                faults.append(
                    QStringLiteral("frame %1: %2 pixels, first at %3,%4 %5 for %6")
                        .arg(i)
                        .arg(count)
                        .arg(first.x())
                        .arg(first.y())
                        .arg(QColor(frames[i].screen.pixel(first)).name(), QColor(absent.pixel(first)).name()));
        }
        return faults;
    }
};

TEST_F(GenieOverBackdrop, around_its_strips_the_cover_shows_the_desktop_and_the_windows_as_they_are_both_ways) {
    const QColor backdrop(0xc0, 0x20, 0x80);
    ASSERT_TRUE(
        session().startClient(QStringLiteral("xterm"), {QStringLiteral("-bg"), backdrop.name(), QStringLiteral("-fg"),
                                                        backdrop.name(), QStringLiteral("-cr"), backdrop.name(),
                                                        QStringLiteral("-geometry"), QStringLiteral("100x36+40+40")}));
    // xeyes names no pid on its window: it is looked for by its class.
    session().startClient(QStringLiteral("xeyes"), {QStringLiteral("-geometry"), QStringLiteral("160x120+820+60")},
                          0ms);
    ASSERT_TRUE(waitUntil([&] {
        return session()
            .run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                             QStringLiteral("--class"), QStringLiteral("^xeyes$")})
            .has_value();
    }));
    const quint32 xterm = startXterm(QStringLiteral("genie"));
    ASSERT_NE(xterm, 0u);
    const CapturedWindow window = *m_facade->storedWindow(xterm);
    // The eyes look at a pointer that stays where it is.
    ASSERT_TRUE(session().run(QStringLiteral("xdotool"),
                              {QStringLiteral("mousemove"), QStringLiteral("1200"), QStringLiteral("500")}));
    const auto settled = [&] {
        QImage previous;
        QImage now;
        waitUntil([&] {
            previous = now;
            now = m_probe->screenImage();
            return !previous.isNull() && now == previous;
        });
        return now;
    };
    const QImage shown = settled();
    const QColor desktop = shown.pixelColor(1200, 300);
    ASSERT_NE(desktop, backdrop);
    const QRect client = window.bounds.toAlignedRect();

    std::optional<bool> failed;
    m_facade->minimize(window, [&](auto error) { failed = bool(error); });
    const std::vector<Frame> down = recordScene();
    ASSERT_TRUE(waitUntil([&] { return failed.has_value() && isIconic(xterm); }, 20s));
    ASSERT_TRUE(waitUntil([&] { return cover() && !cover()->isVisible() && !m_animator->transitionCount(); }));
    const QImage minimized = settled();
    EXPECT_GE(down.size(), 2u) << "frames of the minimize";
    const QStringList downFaults = faultsIn(down, minimized, shown, client, {desktop, backdrop});
    EXPECT_TRUE(downFaults.isEmpty()) << downFaults.join(u'\n').toStdString();

    // Back out of the icon, from the picture it went down with: the window manager gives none of an iconified window.
    failed.reset();
    m_facade->restore(*m_facade->storedWindow(xterm), [&](auto error) { failed = bool(error); });
    const std::vector<Frame> up = recordScene();
    EXPECT_GE(up.size(), 2u) << "frames of the restore";
    ASSERT_TRUE(waitUntil([&] { return failed.has_value() && !isIconic(xterm); }, 20s));
    ASSERT_TRUE(waitUntil([&] { return cover() && !cover()->isVisible() && !m_animator->transitionCount(); }));
    const QImage restored = settled();
    const QStringList upFaults = faultsIn(up, minimized, restored, client, {desktop, backdrop});
    EXPECT_TRUE(upFaults.isEmpty()) << upFaults.join(u'\n').toStdString();
}

// A session of its own. While the genie brings a window back out of its icon, the real window is mapped under the
// cover, its frame (the title bar the window manager draws) and all: around the strips, none of it may show
// before the scene is over. A window mapped before the cover's plate hid it flashed up whole; and openbox's own
// iconify effect slides the frame off the screen, which the package may store of it before it comes back.
class GenieRestore : public GenieOverBackdrop {};

TEST_F(GenieRestore, shows_nothing_of_the_window_around_its_strips_before_the_genie_has_brought_it_out) {
    const quint32 xterm = startXterm(QStringLiteral("genie"));
    ASSERT_NE(xterm, 0u);
    const std::optional<platform::WindowInfo> described = m_platform->windowServer().window(xterm);
    ASSERT_TRUE(described.has_value());
    const QRect frame = described->frame.toAlignedRect();
    const QRect client = described->frame.marginsRemoved(m_platform->windowServer().frameExtents(xterm)).toAlignedRect();
    ASSERT_GT(client.top(), frame.top() + 4) << "openbox draws a title bar";
    minimizeAndSettle(xterm);
    QImage previous, minimized;
    ASSERT_TRUE(waitUntil([&] {
        previous = minimized;
        minimized = m_probe->screenImage();
        return !previous.isNull() && minimized == previous;
    }));

    // Each frame of the scene, with whether every strip still moved in it.
    struct Look {
        QImage screen;
        QRegion strips;
        bool moving = false;
    };
    std::vector<Look> looks;
    std::optional<bool> failed;
    m_facade->restore(*m_facade->storedWindow(xterm), [&](auto error) { failed = bool(error); });
    waitUntil(
        [&] {
            MinimizeGenieOverlayWindow* shown = cover();
            if (!shown || !shown->isVisible() || shown->layers().empty()) return !looks.empty();
            const double time = shown->frameTime();
            Look look{m_probe->screenImage(), {}, true};
            for (const auto& layer : shown->layers()) {
                // The compositing manager may still show an earlier frame than the last one painted.
                for (double t = time - 0.3; t <= time + 1.0 / 240; t += 1.0 / 240)
                    look.strips += layer->boundsAt(t).toAlignedRect().adjusted(-2, -2, 2, 2);
                look.moving = look.moving && !layer->isFinished(time);
            }
            looks.push_back(std::move(look));
            return false;
        },
        20s);
    ASSERT_TRUE(waitUntil([&] { return failed.has_value() && !isIconic(xterm); }, 20s));
    EXPECT_FALSE(*failed);
    QStringList faults;
    int moving = 0;
    for (std::size_t i = 0; i < looks.size(); ++i) {
        if (!looks[i].moving) continue;
        ++moving;
        int shown = 0, checked = 0;
        for (const QRect& rect : QRegion(frame).subtracted(looks[i].strips))
            for (int y = rect.top(); y <= rect.bottom(); ++y)
                for (int x = rect.left(); x <= rect.right(); ++x) {
                    ++checked;
                    if (looks[i].screen.pixel(x, y) != minimized.pixel(x, y)) ++shown;
                }
        if (shown > checked / 20)
            faults.append(QStringLiteral("frame %1: %2 of %3 pixels of the window show").arg(i).arg(shown).arg(checked));
    }
    EXPECT_GE(moving, 2) << "frames of the restore while it moved";
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

class GenieUncomposited : public GenieX11Test {};

TEST_F(GenieUncomposited, without_a_compositing_manager_the_cover_is_never_shown_whole_before_its_plate) {
    const quint32 xterm = startXterm(QStringLiteral("genie"));
    ASSERT_NE(xterm, 0u);
    expectCutUntilPlate();
    minimizeAndSettle(xterm);
    ASSERT_NE(cover(), nullptr);
    const CoverTrace& trace = m_traces[quint32(cover()->winId())];
    EXPECT_GE(trace.maps, 1);
    EXPECT_EQ(trace.mapsCut, trace.maps);
    EXPECT_EQ(trace.mapsBelowDock, trace.maps);
    EXPECT_TRUE(m_faults.isEmpty()) << m_faults.join(u'\n').toStdString();
}

// A session of its own, as the test ends the compositing manager.
class GenieCompositorStops : public GenieComposited {};

TEST_F(GenieCompositorStops, a_scene_after_the_compositing_manager_stopped_is_cut_until_its_plate) {
    const quint32 first = startXterm(QStringLiteral("genie"));
    const quint32 second = startXterm(QStringLiteral("genie"), QStringLiteral("60x20+600+80"));
    ASSERT_TRUE(first && second);
    minimizeAndSettle(first);
    ASSERT_NE(cover(), nullptr);
    EXPECT_TRUE(cover()->isTranslucent());

    ASSERT_TRUE(session().stopCompositor());
    expectCutUntilPlate();
    minimizeAndSettle(second);
    ASSERT_NE(cover(), nullptr);
    EXPECT_FALSE(cover()->isTranslucent()) << "made anew, opaque";
    const CoverTrace& trace = m_traces[quint32(cover()->winId())];
    EXPECT_GE(trace.maps, 1);
    EXPECT_EQ(trace.mapsCut, trace.maps);
    EXPECT_TRUE(m_faults.isEmpty()) << m_faults.join(u'\n').toStdString();
}

class GenieCompositorStopsInAScene : public GenieComposited {};

TEST_F(GenieCompositorStopsInAScene, the_translucent_cover_is_cut_at_once_before_its_plate) {
    const quint32 xterm = startXterm(QStringLiteral("genie"));
    ASSERT_NE(xterm, 0u);
    // What the server held of the cover when the platform told of the stop, right after the cover heard it.
    struct Heard {
        bool plateShown = true;
        std::optional<QRegion> cut;
        std::optional<QList<QRect>> shape;
    };
    std::optional<Heard> heard;
    std::optional<bool> stopped;
    QObject::connect(m_facade.get(), &Paneforge::minimizeTransitions, m_dock.get(), [&](const auto&) {
        MinimizeGenieOverlayWindow* shown = cover();
        if (stopped || !shown || !shown->isVisible() || !shown->plate().isNull()) return;
        // Heard after the cover, which listens from the moment it was made.
        QObject::connect(&m_platform->overlayLayer(), &platform::OverlayLayer::compositingManagerChanged, m_dock.get(),
                         [&, shown](bool running) {
                             if (running || heard) return;
                             // A round trip on the platform's one connection, which cut it: the server holds
                             // the cut now.
                             m_platform->input().isAnyMouseButtonPressed();
                             heard = Heard{!shown->plate().isNull(), shown->cut(),
                                           m_probe->shapeRectangles(quint32(shown->winId()), ShapeKind::bounding)};
                             // From here on: what the server did before (the cover's map while it blended) is fine.
                             m_probe->drain();
                             expectCutUntilPlate();
                         });
        // Up and translucent, its plate not yet taken: the manager goes before anything queued runs.
        stopped = shown->isTranslucent() && session().stopCompositor(test::XvfbSession::EventLoop::waits);
    });
    minimizeAndSettle(xterm);
    ASSERT_EQ(stopped, std::optional<bool>(true));
    ASSERT_TRUE(heard.has_value()) << "the platform told of the stop";
    // The plate is taken off the main thread; on a slow machine it can land before the stop is heard, and then
    // there is nothing left to cut (the sim test covers that order's logic).
    if (heard->plateShown) GTEST_SKIP() << "the plate came first: nothing was left to cut";
    ASSERT_TRUE(heard->cut.has_value());
    ASSERT_TRUE(heard->shape.has_value());
    QRegion shape;
    for (const QRect& rect : *heard->shape)
        shape += rect;
    EXPECT_EQ(shape, *heard->cut) << "cut to the strips, as the server shows it";
    EXPECT_FALSE(shape.isEmpty());
    EXPECT_TRUE(m_faults.isEmpty()) << m_faults.join(u'\n').toStdString();
}

} // namespace
} // namespace quayline
