#include "dock/magnification/MinimizeGenieAnimator.h"

#include "paneforge/Paneforge.h"
#include "platform/Platform.h"
#include "platform/WindowCapture.h"
#include "platform/WindowServer.h"
#include "settings/store/ClickKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"
#include "support/X11PlatformTest.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using namespace std::chrono_literals;
using paneforge::CapturedWindow;
using paneforge::Paneforge;
using test::waitUntil;

// Minimizes real xterms under openbox through the window package with the genie on, and reads what the X server
// shows: the cover's map state, its shape and its pixels, and the xterm's WM_STATE.
class GenieX11Test : public test::X11PlatformTest {
protected:
    void SetUp() override {
        X11PlatformTest::SetUp();
        if (HasFatalFailure()) return;
        SettingsStore::write(SettingsKeys::minimizeWindowsIntoDock(), true);
        m_dock = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint);
        m_dock->setGeometry(0, 700, 1024, 68);
        m_dock->winId();
        m_platform->overlayLayer().prepareDockWindow(platform::WindowId(m_dock->winId()));
        m_dock->show();
        m_facade = std::make_unique<Paneforge>(*m_platform);
        m_facade->startTracking();
        m_animator = std::make_unique<MinimizeGenieAnimator>(
            *m_platform, *m_facade, [this](quint32) { return std::optional<quintptr>(m_dock->winId()); });
    }
    void TearDown() override {
        m_animator.reset();
        if (m_facade) m_facade->stopTracking();
        m_facade.reset();
        m_dock.reset();
        X11PlatformTest::TearDown();
    }

    quint32 startXterm(const QString& title) {
        QProcess* process = session().startClient(
            QStringLiteral("xterm"), {QStringLiteral("-T"), title, QStringLiteral("-bg"), QStringLiteral("#20c020"),
                                      QStringLiteral("-geometry"), QStringLiteral("60x20+100+80")});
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

    test::TemporarySettingsStore m_store;
    std::unique_ptr<QWidget> m_dock;
    std::unique_ptr<Paneforge> m_facade;
    std::unique_ptr<MinimizeGenieAnimator> m_animator;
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
                         coverMappedAtIconic = shown && shown->isVisible();
                         if (shown)
                             coverPixels = m_platform->windowCapture().captureWindow(
                                 platform::WindowId(shown->winId()), platform::WindowCapture::Resolution::best);
                     });
    std::optional<bool> failed;
    m_facade->minimize(window, [&](auto error) { failed = bool(error); });
    // The plate is the display without the xterm and without our own cover over it.
    ASSERT_TRUE(waitUntil([&] { return cover() && !cover()->plate().isNull(); }, 5000ms));
    const QColor behind = cover()->plate().pixelColor(int(window.bounds.center().x()), int(window.bounds.top() + 40));
    EXPECT_FALSE(behind.green() > 150 && behind.red() < 100) << behind.name().toStdString();
    ASSERT_TRUE(waitUntil([&] { return failed.has_value(); }, 5000ms));
    EXPECT_FALSE(*failed);
    ASSERT_TRUE(waitUntil([&] { return coverMappedAtIconic.has_value(); }, 5000ms));
    EXPECT_TRUE(*coverMappedAtIconic);
    ASSERT_TRUE(coverPixels.has_value());
    // The xterm's own green inside its frame, on the cover.
    const QRectF frame = window.bounds;
    const QColor inside = coverPixels->pixelColor(int(frame.center().x()), int(frame.top() + 40));
    EXPECT_GT(inside.green(), 150) << inside.name().toStdString();
    EXPECT_LT(inside.red(), 100) << inside.name().toStdString();

    MinimizeGenieOverlayWindow* shown = cover();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(waitUntil([&] { return !shown->isVisible(); }, 2000ms));
    EXPECT_LT(sinceIconic.elapsed(), 1000) << "ms until the cover was gone";
    EXPECT_TRUE(isIconic(xterm));
}

TEST_F(GenieComposited, of_three_windows_of_one_title_each_one_the_window_manager_minimized_is_animated) {
    const quint32 first = startXterm(QStringLiteral("xterm"));
    const quint32 second = startXterm(QStringLiteral("xterm"));
    const quint32 third = startXterm(QStringLiteral("xterm"));
    ASSERT_TRUE(first && second && third);
    // The dock keeps previews of the windows it shows; a minimized window has no pixels left to capture.
    for (quint32 id : {first, second, third}) {
        bool captured = false;
        m_facade->capturePreview(id, [&](std::optional<QImage>) { captured = true; });
        ASSERT_TRUE(waitUntil([&] { return captured; }, 5000ms));
    }
    ASSERT_TRUE(session().run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QString::number(second)}));
    ASSERT_TRUE(session().run(QStringLiteral("xdotool"), {QStringLiteral("windowminimize"), QString::number(first)}));
    EXPECT_TRUE(waitUntil([&] { return m_animator->isAnimating(first); }, 5000ms));
    EXPECT_FALSE(m_animator->isAnimating(second));
    // Another one of the same title moments later has its own genie.
    ASSERT_TRUE(session().run(QStringLiteral("xdotool"), {QStringLiteral("windowminimize"), QString::number(third)}));
    EXPECT_TRUE(waitUntil([&] { return m_animator->isAnimating(third); }, 5000ms));
    EXPECT_FALSE(m_animator->isAnimating(second));
}

class GenieUncomposited : public GenieX11Test {};

TEST_F(GenieUncomposited, without_a_compositing_manager_the_cover_is_never_uncut_before_its_plate) {
    const quint32 xterm = startXterm(QStringLiteral("genie"));
    ASSERT_NE(xterm, 0u);
    bool uncutWithoutPlate = false;
    bool sawCover = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        MinimizeGenieOverlayWindow* shown = cover();
        if (!shown || !shown->isVisible()) return;
        sawCover = true;
        if (shown->plate().isNull() && !shown->cut()) uncutWithoutPlate = true;
    });
    watch.start(1);
    std::optional<bool> failed;
    m_facade->minimize(*m_facade->storedWindow(xterm), [&](auto error) { failed = bool(error); });
    ASSERT_TRUE(waitUntil([&] { return failed.has_value() && isIconic(xterm); }, 5000ms));
    EXPECT_TRUE(waitUntil([&] { return cover() && !cover()->isVisible(); }, 3000ms));
    EXPECT_TRUE(sawCover);
    EXPECT_FALSE(uncutWithoutPlate);
}

} // namespace
} // namespace quayline
