// The bar magnifying under a real pointer on a private X server with openbox: xdotool moving across a dock of
// pinned apps with solid-colour icons grows the icon under the pointer to 1.6 and its neighbours by the fall-off,
// as the screen shows; once the pointer has left the icons are back at rest and nothing runs. Without a
// compositing manager the window's shape must let the magnified icons show whole.

#include "dock/bar/DockNode.h"
#include "dock/bar/DockView.h"
#include "dock/icon/DockIcon.h"
#include "dock/magnification/MagnificationCoordinator.h"
#include "dock/windows/DockContainerView.h"
#include "model/DockProfileManager.h"
#include "panelhost/FloatingNSWindow.h"
#include "platform/Platform.h"
#include "settings/store/DockPlacementKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/DockWindowFixture.h"
#include "support/MainThreadWakeUps.h"
#include "support/ScreenGrab.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"
#include "support/X11PlatformTest.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <sstream>

namespace quayline {
namespace {

using namespace std::chrono_literals;
using quayline::test::waitUntil;

const QList<QColor> iconColours{QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255), QColor(255, 255, 0),
                                QColor(255, 0, 255)};

QString appId(int i) {
    return QStringLiteral("org.example.Solid%1").arg(i);
}

// The bounding rectangle of the pixels of each icon's colour within `area` (antialiased edges count when they
// are mostly the colour).
QList<QRect> paintedRects(const QImage& image, const QRect& area) {
    QList<QRect> rects(iconColours.size());
    const QRect within = area & image.rect();
    for (int y = within.top(); y <= within.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = within.left(); x <= within.right(); ++x)
            for (int i = 0; i < iconColours.size(); ++i) {
                const QColor& c = iconColours[i];
                if (std::abs(qRed(line[x]) - c.red()) < 48 && std::abs(qGreen(line[x]) - c.green()) < 48 &&
                    std::abs(qBlue(line[x]) - c.blue()) < 48) {
                    rects[i] |= QRect(x, y, 1, 1);
                    break;
                }
            }
    }
    return rects;
}

std::string describe(const QRectF& r) {
    std::ostringstream out;
    out << r.width() << "x" << r.height() << "+" << r.x() << "+" << r.y();
    return out.str();
}

// A dock on a 1280 × 800 screen with five pinned apps whose icons are plain colours, and an app whose window
// keeps the window package's list of apps from being empty. Along the bottom edge unless a test says otherwise.
class DockMagnificationX11Test : public test::X11PlatformTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        const QString data = m_folder.fileLocations().roots().dataHome;
        ASSERT_TRUE(QDir().mkpath(data + QStringLiteral("/applications")));
        for (int i = 0; i < iconColours.size(); ++i) {
            QImage icon(256, 256, QImage::Format_RGB32);
            icon.fill(iconColours[i]);
            const QString path = data + QStringLiteral("/solid-%1.png").arg(i);
            ASSERT_TRUE(icon.save(path));
            QFile entry(data + QStringLiteral("/applications/") + appId(i) + QStringLiteral(".desktop"));
            ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
            entry.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=Solid %1\nExec=xterm -class Solid%1\n"
                                       "Icon=%2\nStartupWMClass=Solid%1\n")
                            .arg(i)
                            .arg(path)
                            .toUtf8());
        }
        X11PlatformTest::SetUp();
        if (HasFatalFailure()) return;
        m_keeper = session().startClientWindow(QStringLiteral("xclock"), {});
        ASSERT_NE(m_keeper.window, 0u) << session().errorMessage().toStdString();
        m_trackingStarted = std::chrono::steady_clock::now();
        m_services = std::make_unique<test::TrackedDockServices>(*m_platform);
        std::vector<DockItem> items;
        for (int i = 0; i < iconColours.size(); ++i)
            items.push_back(DockItem::app(appId(i), QStringLiteral("Solid %1").arg(i)));
        m_services->profiles().replacePinnedItems(m_services->profiles().activeProfileId(), items);
    }
    void TearDown() override {
        m_window.reset();
        m_services.reset();
        X11PlatformTest::TearDown();
    }

    DockView& bar() const { return m_container->dockView(); }
    // Along the dock and across it, in screen coordinates.
    double along(QPointF p) const { return m_leftEdge ? p.y() : p.x(); }
    double across(QPointF p) const { return m_leftEdge ? p.x() : p.y(); }
    QPoint point(double along, double across) const {
        return m_leftEdge ? QPoint(int(across), int(along)) : QPoint(int(along), int(across));
    }
    MagnificationCoordinator& magnification() const { return *bar().magnificationCoordinator(); }

    QRect dockWindowRect() const { return QRect(m_window->mapToGlobal(QPoint(0, 0)), m_window->size()); }
    // The pinned apps' cells on the screen, in the order of their colours.
    QList<QRectF> cellFrames() const {
        QList<QRectF> frames(iconColours.size());
        for (const DockView::CellSnapshot& cell : bar().cellSnapshots())
            for (int i = 0; i < iconColours.size(); ++i)
                if (cell.id == QStringLiteral("app:") + appId(i))
                    frames[i] = cell.frame.translated(QPointF(bar().mapToGlobal(QPoint(0, 0))));
        return frames;
    }
    std::optional<QString> slotIdOf(int i) const {
        for (const IconSlot& slot : magnification().slots())
            if (slot.id.startsWith(QStringLiteral("app:") + appId(i))) return slot.id;
        return std::nullopt;
    }
    bool springsSettled() const {
        for (const IconSlot& slot : magnification().slots())
            if (slot.hasSpring) return false;
        return true;
    }
    bool xdotoolMove(QPoint to) const {
        return session()
            .run(QStringLiteral("xdotool"),
                 {QStringLiteral("mousemove"), QString::number(to.x()), QString::number(to.y())})
            .has_value();
    }

    void startDock();
    void sweepTo(double at);
    void expectIconsMagnifiedAsComputed(double at);
    void magnifiesUnderThePointerAndComesToRestAndIdleAfter();

    test::TemporarySettingsStore m_store;
    test::XvfbSession::StartedClient m_keeper;
    std::chrono::steady_clock::time_point m_trackingStarted;
    std::unique_ptr<test::TrackedDockServices> m_services;
    std::unique_ptr<FloatingNSWindow> m_window;
    DockContainerView* m_container = nullptr;
    bool m_leftEdge = false;
    QList<QRect> m_resting;
    double m_rowAcross = 0; // the middle of the icons, across the dock
};

// Shows the dock and measures the icons at rest: each is drawn inside its 48-point cell.
void DockMagnificationX11Test::startDock() {
    test::DockWindowFixture dock =
        m_leftEdge ? test::DockWindowFixture::openOnLeftEdge(*m_platform) : test::DockWindowFixture::open(*m_platform);
    m_window = std::move(dock.window);
    m_container = dock.container;
    ASSERT_NE(bar().magnificationCoordinator(), nullptr);
    ASSERT_TRUE(waitUntil([&] {
        for (int i = 0; i < iconColours.size(); ++i)
            if (!slotIdOf(i)) return false;
        // The xclock's running icon joins the bar, whose rebuilt row pauses magnification while it slides.
        const auto cells = bar().cellSnapshots();
        const bool running = std::any_of(cells.begin(), cells.end(), [](const DockView::CellSnapshot& cell) {
            return cell.kind == QLatin1String("runningApp");
        });
        return running && !magnification().isPaused() && !m_container->isSlideTicking();
    })) << "the pinned apps' slots";
    // At rest with the pointer off the dock, read from the framebuffer, which holds the screen as composited.
    ASSERT_TRUE(xdotoolMove(QPoint(640, 100)));
    QList<QRectF> cells;
    ASSERT_TRUE(waitUntil([&] {
        cells = cellFrames();
        m_resting = paintedRects(test::grabFramebuffer(session()), dockWindowRect());
        for (int i = 0; i < iconColours.size(); ++i)
            if (m_resting[i].isEmpty() || !cells[i].contains(m_resting[i])) return false;
        return true;
    }));
    for (int i = 0; i < iconColours.size(); ++i) {
        EXPECT_EQ(cells[i].size(), QSizeF(48, 48)) << i;
        EXPECT_NEAR(along(QRectF(m_resting[i]).center()), along(cells[i].center()), 1) << i;
        EXPECT_EQ(m_resting[i].size(), m_resting[0].size()) << i;
    }
    m_rowAcross = across(cells[0].center());
}

// Sweeps the pointer along the icons from the bar's leading end to `at` along the dock (screen coordinates) and
// waits until the springs have come to rest there.
void DockMagnificationX11Test::sweepTo(double at) {
    const double start = along(cellFrames().front().topLeft()) + 2;
    for (double step = start; step < at; step += 8) {
        ASSERT_TRUE(xdotoolMove(point(step, m_rowAcross)));
        // A frame's time between moves, as a hand sweeps.
        waitUntil([] { return false; }, 16ms);
    }
    ASSERT_TRUE(xdotoolMove(point(at, m_rowAcross)));
    const double axis =
        at - along(m_window->mapToGlobal(QPoint(0, 0))) - along(magnification().viewportFrame().topLeft());
    EXPECT_TRUE(waitUntil([&] {
        const std::optional<double>& position = magnification().state().contentPosition();
        return position && std::abs(*position - axis) <= 2 && springsSettled();
    })) << "at "
        << magnification().state().contentPosition().value_or(-1) << " for " << axis;
}

// Each icon is drawn at the scale and nudge the coordinator computed for the pointer: grown about the middle of
// its cell's screen-side edge and moved along the dock, to within two pixels.
void DockMagnificationX11Test::expectIconsMagnifiedAsComputed(double at) {
    const QList<QRectF> cells = cellFrames();
    QList<QRectF> expected(iconColours.size());
    QList<MagnificationCoordinator::SlotTransform> transforms(iconColours.size());
    for (int i = 0; i < iconColours.size(); ++i) {
        const auto id = slotIdOf(i);
        ASSERT_TRUE(id);
        const auto transform = magnification().slotTransform(*id);
        ASSERT_TRUE(transform);
        transforms[i] = *transform;
        const QRectF rest = QRectF(m_resting[i]);
        const double s = transform->scale;
        const QPointF anchor = m_leftEdge ? QPointF(cells[i].left(), cells[i].center().y())
                                          : QPointF(cells[i].center().x(), cells[i].bottom());
        const QPointF nudge = m_leftEdge ? QPointF(0, transform->nudge) : QPointF(transform->nudge, 0);
        expected[i] = QRectF(anchor + (rest.topLeft() - anchor) * s, rest.size() * s).translated(nudge);
    }
    // The icon under the pointer is at the full scale; the others fall off with their distance from it.
    int under = -1;
    for (int i = 0; i < iconColours.size(); ++i)
        if (along(cells[i].topLeft()) <= at && at < along(cells[i].bottomRight())) under = i;
    ASSERT_GE(under, 0);
    const double underOffset = std::abs(at - along(cells[under].center()));
    if (underOffset < 1) {
        EXPECT_NEAR(transforms[under].scale, 1.6, 0.002);
        EXPECT_NEAR(transforms[under].nudge, 0, 0.5) << "the neighbours on either side grow alike";
    }
    for (int i = 0; i < iconColours.size(); ++i) {
        const double distance = std::abs(along(cells[i].center()) - at);
        EXPECT_EQ(transforms[i].scale > 1, distance < magnification().effectDistance() - 1) << i;
        for (int j = 0; j < iconColours.size(); ++j)
            if (std::abs(along(cells[j].center()) - at) > distance + 1 && transforms[j].scale > 1)
                EXPECT_GT(transforms[i].scale, transforms[j].scale) << i << " nearer than " << j;
    }
    EXPECT_LT(transforms.front().nudge, 0) << "the leading icon moves towards the leading end";
    EXPECT_GT(transforms.back().nudge, 0) << "the trailing icon moves towards the trailing end";

    QList<QRect> painted;
    const auto matches = [&] {
        for (int i = 0; i < iconColours.size(); ++i) {
            const QRectF p = QRectF(painted[i]);
            const QRectF& e = expected[i];
            if (std::abs(p.left() - e.left()) > 2 || std::abs(p.right() - e.right()) > 2 ||
                std::abs(p.top() - e.top()) > 2 || std::abs(p.bottom() - e.bottom()) > 2)
                return false;
        }
        return true;
    };
    // The framebuffer shows the pointer over the icon under it: black and white, no icon's colour, and too small to
    // hide a whole side of a grown icon, so every icon's bounds read the same.
    EXPECT_TRUE(waitUntil([&] {
        painted = paintedRects(test::grabFramebuffer(session()), dockWindowRect());
        return matches();
    })) <<
        [&] {
            std::ostringstream out;
            for (int i = 0; i < iconColours.size(); ++i)
                out << i << ": scale " << transforms[i].scale << " nudge " << transforms[i].nudge << " painted "
                    << describe(painted.value(i)) << " expected " << describe(expected[i]) << "\n";
            return out.str();
        }();
    // Under the pointer, the icon stands centred on it.
    if (underOffset < 1) EXPECT_NEAR(along(QRectF(painted.value(under)).center()), at, 1.5);
}

void DockMagnificationX11Test::magnifiesUnderThePointerAndComesToRestAndIdleAfter() {
    startDock();
    if (HasFatalFailure()) return;
    const QList<QRectF> cells = cellFrames();
    // On the middle icon, then a quarter of the way from the second icon to the first.
    for (const double at : {along(cells[2].center()), along(cells[1].center()) - 13}) {
        sweepTo(at);
        if (HasFatalFailure()) return;
        expectIconsMagnifiedAsComputed(at);
        if (HasFatalFailure()) return;
    }

    // Away from the dock: every icon is back in its cell as it was, and the frame clock has stopped.
    ASSERT_TRUE(xdotoolMove(QPoint(640, 100)));
    EXPECT_TRUE(waitUntil([&] {
        if (magnification().state().contentPosition() || magnification().isDisplayLinkRunning()) return false;
        for (const IconSlot& slot : magnification().slots())
            if (slot.lastScale != 1 || slot.lastNudge != 0) return false;
        return true;
    }));
    QList<QRect> painted;
    EXPECT_TRUE(waitUntil([&] {
        painted = paintedRects(test::grabFramebuffer(session()), dockWindowRect());
        return painted == m_resting;
    })) <<
        [&] {
            std::ostringstream out;
            for (int i = 0; i < iconColours.size(); ++i)
                out << i << ": " << describe(painted.value(i)) << " at rest " << describe(m_resting[i]) << "\n";
            return out.str();
        }();
    for (const QRectF& cell : cellFrames())
        EXPECT_EQ(cell.size(), QSizeF(48, 48));

    // Idle as an untouched dock: no timer event and no posted call over ten seconds.
    const test::TrackedIdleMeasurement idle = test::measureTrackedIdle(m_trackingStarted);
    ASSERT_TRUE(idle.settled) << "never a quiet second";
    EXPECT_EQ(idle.wakeUps.count, 0) << idle.wakeUps.receivers.join(u',').toStdString();
    EXPECT_TRUE(idle.betweenCachePurges) << "the measurement met the cache purge";
    EXPECT_FALSE(magnification().frameClock().isRunning());
    std::function<void(const DockNode&)> visit = [&](const DockNode& node) {
        if (const auto* icon = dynamic_cast<const DockIcon*>(&node))
            EXPECT_FALSE(icon->isAnimating()) << icon->inputs().id.toStdString();
        for (const auto& child : node.children())
            visit(*child);
    };
    visit(bar().contentNode());
}

// No compositing manager: the window is cut to its shape, which must take in the icons grown past the bar.
TEST_F(DockMagnificationX11Test, the_icon_under_the_pointer_grows_its_neighbours_fall_off_and_all_rest_after) {
    magnifiesUnderThePointerAndComesToRestAndIdleAfter();
    EXPECT_FALSE(m_window->isTranslucent());
}

// Along the left edge the icons grow to the right, about the middle of their cells' left edges, and move up and
// down.
TEST_F(DockMagnificationX11Test, on_the_left_edge_the_icons_grow_away_from_it_and_move_along_it) {
    SettingsStore::write(SettingsKeys::dockPosition(), DockPosition::left);
    m_leftEdge = true;
    magnifiesUnderThePointerAndComesToRestAndIdleAfter();
}

class DockMagnificationCompositedX11Test : public DockMagnificationX11Test {
public:
    static void SetUpTestSuite() { startSession({.compositor = true}); }
};

TEST_F(DockMagnificationCompositedX11Test,
       the_icon_under_the_pointer_grows_its_neighbours_fall_off_and_all_rest_after) {
    magnifiesUnderThePointerAndComesToRestAndIdleAfter();
    EXPECT_TRUE(m_window->isTranslucent());
}

} // namespace
} // namespace quayline
