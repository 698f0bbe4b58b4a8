/*
 * Checks the genie animation on a simulated desktop: transitions go to the animator by hand, or in
 * one case through a minimize on the facade, and the outcome is read from the overlay window, its
 * layers, the simulated overlay layer and the debug log. The fixture builds desktop, settings,
 * logger, facade and animator in that order and takes them down in reverse. Time moves through
 * settle() and advance(), so whatever a test reads between handleTransition and the next of these
 * is what the call did at once. Two tests leave the animator aside and drive an overlay window
 * with a layer of their own.
 */
#include "dock/magnification/MinimizeGenieAnimator.h"

#include "core/DebugLogger.h"
#include "core/ScreenIdentity.h"
#include "paneforge/facade/Paneforge.h"
#include "platform/FrameClock.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimDisplays.h"
#include "platform/sim/SimOverlayLayer.h"
#include "platform/sim/SimPermissions.h"
#include "platform/sim/SimProcessTable.h"
#include "platform/sim/SimSpaces.h"
#include "platform/sim/SimSystemDock.h"
#include "platform/sim/SimWindowCapture.h"
#include "platform/sim/SimWindowServer.h"
#include "settings/store/ApplicationKeys.h"
#include "settings/store/ClickKeys.h"
#include "support/DebugLogLines.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QWidget>

using namespace std::chrono_literals;

namespace quayline {
namespace {

using paneforge::CapturedWindow;
using paneforge::MinimizeTransition;
using Kind = paneforge::MinimizeTransition::Kind;

// The animator keeps references to the platform and the facade, so both have to outlive it. The
// helpers build transitions that differ in one respect at a time from a plain, animatable
// minimize.
class MinimizeGenieAnimatorTest : public ::testing::Test {
protected:
    MinimizeGenieAnimatorTest() {
        platform::DisplayInfo display;
        // The tests fetch this display's frame clock by the name "Built-in", so changing it here
        // means changing it there too.
        display.name = QStringLiteral("Built-in");
        display.frame = display.visibleFrame = QRectF(0, 0, 1440, 900);
        display.isMain = true;
        display.displayID = 1;
        desktop.addDisplay(display);
        // Both settings are written before the logger and the animator exist, so these start with
        // them already on. Without debug mode the tests that read log lines would have nothing to
        // look at.
        SettingsStore::write(SettingsKeys::debugModeEnabled(), true);
        SettingsStore::write(SettingsKeys::minimizeWindowsIntoDock(), true);
        DebugLogger::install(desktop.fileLocations(), desktop.platform().scheduler(), desktop.platform().clock());
        DebugLogger::startObserving();
        // The bar fills the bottom 80 pixels of the 900 pixel high display: 820 + 80 = 900.
        dock.setGeometry(0, 820, 1440, 80);
        // Asking for winId() makes Qt create the native window now, so the dock has an id for the
        // cover to be stacked beneath.
        dock.winId();
        facade = std::make_unique<paneforge::Paneforge>(desktop.platform());
        animator = std::make_unique<MinimizeGenieAnimator>(
            desktop.platform(), *facade, [this](quint32) { return std::optional<quintptr>(dock.winId()); });
        // Runs whatever the constructors queued, so that a test begins with an idle desktop.
        desktop.settle();
    }
    ~MinimizeGenieAnimatorTest() override {
        // The animator goes before the facade it refers to. Settling then runs what both left
        // queued while the logger and the desktop still exist; the members themselves are
        // destroyed only after this body.
        animator.reset();
        facade.reset();
        desktop.settle();
        DebugLogger::uninstall();
    }

    // Pid 300 and the title "Notes" are fixed because the expected log lines and the simulated app
    // repeat them. The default bounds lie wholly on the display and above the dock.
    CapturedWindow window(std::uint32_t id, QRectF bounds = {200, 100, 600, 400}) {
        CapturedWindow w;
        w.id = id;
        w.ownerPID = 300;
        w.title = QStringLiteral("Notes");
        w.bounds = bounds;
        return w;
    }
    // The size matches the default bounds. Dark cyan is (0, 128, 128), which the pixel test tells
    // from black by its green and blue.
    static QImage picture() {
        QImage image(600, 400, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::darkCyan);
        return image;
    }
    // withImage decides whether the transition brings its own picture; without one the animator
    // has to find a picture elsewhere. own is false for a minimize that was only reported.
    MinimizeTransition transition(Kind kind, CapturedWindow w, bool withImage = true, bool own = true) {
        return {kind, std::move(w), withImage ? std::optional<QImage>(picture()) : std::nullopt, own};
    }
    // Returns the first display's cover, or null before one has been made. A cover stays in the
    // map, hidden, after its scene, so a non-null result does not mean that something is playing.
    // The pointer is the animator's and can go stale when a cover is made anew.
    MinimizeGenieOverlayWindow* overlay() const {
        const auto& overlays = animator->overlays();
        return overlays.empty() ? nullptr : overlays.begin()->second.get();
    }
    // Collects the log lines carrying the animator's tag, whatever they say. An empty list
    // therefore means that it logged nothing at all.
    QStringList skips() { return test::debugLogLines(desktop, QStringLiteral("[MinimizeGenie]")); }
    bool logged(const QString& text) { return skips().join(u'\n').contains(text); }

public:
    // These are public because the arrange functions of the skip cases are plain lambdas outside
    // the class. The order matters as well: members are destroyed from the bottom up, so the
    // animator goes before the facade, the desktop and the settings store.
    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    QWidget dock;
    std::unique_ptr<paneforge::Paneforge> facade;
    std::unique_ptr<MinimizeGenieAnimator> animator;
};

TEST_F(MinimizeGenieAnimatorTest, a_minimize_covers_the_display_beneath_the_dock_plays_and_is_gone_after_its_hold) {
    animator->handleTransition(transition(Kind::minimize, window(7)));
    MinimizeGenieOverlayWindow* cover = overlay();
    ASSERT_NE(cover, nullptr);
    // Prepared at once, before anything else runs: the package waits only its lead time.
    EXPECT_TRUE(cover->isVisible());
    EXPECT_TRUE(animator->isAnimating(7));
    // Stacked directly beneath the dock, the cover lets the strips run in behind the bar instead
    // of over it.
    EXPECT_EQ(desktop.overlayLayer().stackedBelow(platform::WindowId(cover->winId())),
              std::optional<platform::WindowId>(platform::WindowId(dock.winId())));
    // The region is set but holds no rectangles, so no part of the cover takes the pointer.
    EXPECT_EQ(desktop.overlayLayer().inputRegion(platform::WindowId(cover->winId())), QList<QRect>{});

    ASSERT_TRUE(desktop.settle());
    EXPECT_FALSE(cover->plate().isNull()) << "the plate shows";
    ASSERT_EQ(cover->layers().size(), 1u);
    EXPECT_TRUE(cover->layers().front()->isPlaying());

    // Settles at the later of the cover's hold (0.68 s) and the end of the play (0.5 s), plus 0.08 s.
    ASSERT_TRUE(desktop.advance(700ms));
    EXPECT_TRUE(animator->isAnimating(7));
    // The later of 0.68 s and 0.5 s plus 0.08 s gives 0.76 s: the scene still stands at 700 ms and
    // has to be over at 800 ms.
    ASSERT_TRUE(desktop.advance(100ms));
    EXPECT_FALSE(animator->isAnimating(7));
    // The cover is only hidden, not destroyed, which is why the pointer from the start of the test
    // can still be used.
    EXPECT_FALSE(cover->isVisible());
    EXPECT_TRUE(cover->layers().empty());
    EXPECT_TRUE(skips().isEmpty());
}

TEST_F(MinimizeGenieAnimatorTest, a_restore_starts_collapsed_on_the_icon_and_plays_back_out) {
    CapturedWindow w = window(8);
    w.isMinimized = true;
    animator->handleTransition(transition(Kind::restore, w));
    ASSERT_TRUE(desktop.settle());
    ASSERT_NE(overlay(), nullptr);
    const GenieLayer& layer = *overlay()->layers().front();
    EXPECT_TRUE(layer.isPlaying());
    const GenieLayer::Strip& strip = layer.strips().front();
    // A keyframe maps a strip from its own coordinates, starting at (0, 0), to its place on the
    // display. One strip is just a part of the window, so its last place has to lie inside the
    // window's frame, not equal it; the 0.01 allows for rounding.
    const QRectF ending = strip.keyframes.back().mapRect(QRectF(QPointF(0, 0), strip.size));
    EXPECT_TRUE(QRectF(200, 100, 600, 400).adjusted(-0.01, -0.01, 0.01, 0.01).contains(ending));
}

TEST_F(MinimizeGenieAnimatorTest, a_restore_comes_back_where_the_window_went_down_whatever_was_stored_of_it_since) {
    animator->handleTransition(transition(Kind::minimize, window(8)));
    // One second is well past the 0.76 s a scene lasts, so the window is down and its scene over
    // before the restore.
    ASSERT_TRUE(desktop.advance(1s));
    ASSERT_FALSE(animator->isAnimating(8));
    // The window manager's own iconify effect slid the frame off, and that was stored: wholly off the display
    // or only elsewhere.
    for (const QRectF moved : {QRectF(300, 1250, 600, 400), QRectF(700, 450, 600, 400)}) {
        // The first frame starts at y = 1250, below the 900 pixel high display. The second still
        // fits on it, ending at x = 1300 and y = 850, so a check for "off the display" alone would
        // not catch it.
        CapturedWindow w = window(8, moved);
        w.isMinimized = true;
        EXPECT_TRUE(animator->wouldAnimate(w, Kind::restore));
        animator->handleTransition(transition(Kind::restore, w));
        ASSERT_TRUE(desktop.settle());
        ASSERT_TRUE(animator->isAnimating(8));
        const GenieLayer& layer = *overlay()->layers().front();
        const GenieLayer::Strip& strip = layer.strips().front();
        const QRectF ending = strip.keyframes.back().mapRect(QRectF(QPointF(0, 0), strip.size));
        EXPECT_TRUE(QRectF(200, 100, 600, 400).adjusted(-0.01, -0.01, 0.01, 0.01).contains(ending));
        // The plate has to cover the place the window returns to, (200, 100), not the stored
        // frame.
        EXPECT_EQ(overlay()->plateArea(), std::optional<QRegion>(QRegion(200, 100, 600, 400)));
        ASSERT_TRUE(desktop.advance(1s));
        // Down again, from where it stands.
        animator->handleTransition(transition(Kind::minimize, window(8)));
        ASSERT_TRUE(desktop.advance(1s));
    }
}

// One reason for not animating: arrange changes the fixture, the window or the kind so that it
// applies, and reason is the text expected in the log line.
struct SkipCase {
    const char* name;
    const char* reason;
    bool planned; // the window itself could be animated: what is missing shows later
    std::function<void(MinimizeGenieAnimatorTest&, CapturedWindow&, Kind&)> arrange;
};

// Deriving from the fixture lets the test hand itself to arrange as a MinimizeGenieAnimatorTest.
class MinimizeGenieSkipTest : public MinimizeGenieAnimatorTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(MinimizeGenieSkipTest, a_window_that_cannot_be_animated_is_logged_and_left_alone) {
    CapturedWindow w = window(9);
    Kind kind = Kind::minimize;
    GetParam().arrange(*this, w, kind);
    // Asked before the transition is handled, so the answer rests on the arranged state alone and
    // not on a scene already begun.
    EXPECT_EQ(animator->wouldAnimate(w, kind), GetParam().planned);
    // Restore cases go without a picture. With the cached preview cleared too, that leaves the "no
    // image" case nothing to show.
    animator->handleTransition(
        transition(kind, w, kind == Kind::minimize && std::string(GetParam().reason) != "no image"));
    ASSERT_TRUE(desktop.settle());
    EXPECT_FALSE(animator->isAnimating(9));
    EXPECT_TRUE(logged(QStringLiteral("skipped - %1 wid=9 title=Notes").arg(GetParam().reason)))
        << skips().join('\n').toStdString();
}

// Each case spoils one condition. For "off_screen" the window stands at (5000, 5000), outside the
// 1440 by 900 display. Only "no_picture" counts as planned, since wouldAnimate cannot tell
// beforehand that no picture will turn up.
INSTANTIATE_TEST_SUITE_P(
    Reasons, MinimizeGenieSkipTest,
    ::testing::Values(SkipCase{"fullscreen", "fullscreen", false,
                               [](auto&, CapturedWindow& w, Kind&) { w.isFullscreen = true; }},
                      SkipCase{"no_capture", "no Screen Recording", false,
                               [](MinimizeGenieAnimatorTest& t, CapturedWindow&, Kind&) {
                                   t.desktop.permissions().setScreenCaptureAllowed(false);
                               }},
                      SkipCase{"off_screen", "no display", false,
                               [](auto&, CapturedWindow& w, Kind&) { w.bounds = QRectF(5000, 5000, 300, 200); }},
                      SkipCase{"empty", "empty geometry", false,
                               [](MinimizeGenieAnimatorTest& t, CapturedWindow&, Kind&) {
                                   // The resolver is registered under the display's stable
                                   // identifier and answers with a target of zero width and
                                   // height, so there is a target but nothing to shrink into.
                                   const platform::Displays& displays = t.desktop.platform().displays();
                                   t.animator->targets().registerResolver(
                                       ScreenIdentity::stableIdentifier(displays, displays.displays().front()),
                                       QUuid::createUuid(), [](const CapturedWindow&) {
                                           return std::optional<MinimizeGenieTarget>(
                                               MinimizeGenieTarget{QRectF(10, 10, 0, 0)});
                                       });
                               }},
                      SkipCase{"no_picture", "no image", true,
                               [](MinimizeGenieAnimatorTest&, CapturedWindow& w, Kind& kind) {
                                   kind = Kind::restore;
                                   w.cachedPreview.reset();
                               }},
                      SkipCase{"other_space", "restore from another Space", false,
                               [](MinimizeGenieAnimatorTest& t, CapturedWindow& w, Kind& kind) {
                                   kind = Kind::restore;
                                   t.desktop.addSpace(QStringLiteral("1"), {.id = 1});
                                   t.desktop.addSpace(QStringLiteral("1"), {.id = 2});
                                   w.id = 9;
                                   // The Space is looked up for a window id, so the simulated
                                   // window needs the same id 9 as the one in the transition
                                   // before it can be moved to Space 2.
                                   t.desktop.addWindow({.id = 9,
                                                        .ownerPid = 300,
                                                        .title = QStringLiteral("Notes"),
                                                        .frame = {200, 100, 600, 400},
                                                        .isOnScreen = false});
                                   t.desktop.spaces().moveWindows({9}, 2);
                               }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MinimizeGenieAnimatorTest, a_second_minimize_during_any_running_scene_is_already_animating) {
    // No time passes between the two calls, so the first scene is still running when the second
    // minimize arrives.
    animator->handleTransition(transition(Kind::minimize, window(7)));
    animator->handleTransition(transition(Kind::minimize, window(7)));
    EXPECT_FALSE(animator->wouldAnimate(window(7), Kind::minimize));
    // Also while another window's scene is still running after this one's is done.
    animator->handleTransition(transition(Kind::minimize, window(8)));
    EXPECT_FALSE(animator->wouldAnimate(window(7), Kind::minimize));
    EXPECT_TRUE(logged(QStringLiteral("skipped - already animating wid=7 title=Notes")));
}

TEST_F(MinimizeGenieAnimatorTest, switching_the_setting_off_ends_the_scene_and_the_packages_announcements) {
    animator->handleTransition(transition(Kind::minimize, window(7)));
    ASSERT_TRUE(animator->isAnimating(7));
    SettingsStore::write(SettingsKeys::minimizeWindowsIntoDock(), false);
    // The animator reacts to the changed setting once queued work has run.
    ASSERT_TRUE(desktop.settle());
    EXPECT_FALSE(animator->isAnimating(7));
    EXPECT_FALSE(overlay()->isVisible());
    EXPECT_FALSE(facade->tracksMinimizeTransitions());
    // Counted here because ending the scene may have logged lines of its own; only what the next
    // calls add matters.
    const qsizetype before = skips().size();
    animator->handleTransition(transition(Kind::minimize, window(8)));
    EXPECT_FALSE(animator->isAnimating(8));
    EXPECT_FALSE(animator->wouldAnimate(window(8), Kind::minimize));
    EXPECT_EQ(skips().size(), before) << "a switched-off animation logs nothing";
}

TEST_F(MinimizeGenieAnimatorTest, without_a_compositing_manager_the_cover_is_cut_to_the_strips_until_the_plate_shows) {
    desktop.overlayLayer().setCompositingManager(false);
    // Made anew so that this animator starts out on a desktop without a compositing manager.
    animator = std::make_unique<MinimizeGenieAnimator>(
        desktop.platform(), *facade, [this](quint32) { return std::optional<quintptr>(dock.winId()); });
    ASSERT_TRUE(desktop.settle());
    animator->handleTransition(transition(Kind::minimize, window(7)));
    MinimizeGenieOverlayWindow* cover = overlay();
    ASSERT_NE(cover, nullptr);
    // Read before anything else runs. No value means that the window is uncut and shows whole,
    // while a list holds the rectangles it is cut to.
    const auto cut = desktop.overlayLayer().boundingRegion(platform::WindowId(cover->winId()));
    ASSERT_TRUE(cut.has_value()) << "never shown uncut without a plate";
    QRect covered;
    for (const QRect& rect : *cut)
        covered |= rect;
    // The strips still rest at the window's frame, so together they cover exactly that.
    EXPECT_EQ(covered, QRect(200, 100, 600, 400));

    ASSERT_TRUE(desktop.settle());
    ASSERT_FALSE(cover->plate().isNull());
    // Once the plate is there, the cover has something to paint everywhere and the cut is lifted,
    // even without a compositing manager.
    EXPECT_FALSE(desktop.overlayLayer().boundingRegion(platform::WindowId(cover->winId())).has_value());
}

TEST_F(MinimizeGenieAnimatorTest, a_compositing_manager_that_stops_or_starts_between_scenes_is_followed_by_the_cover) {
    // Plays one minimize to its end and returns whether the cover was translucent and how it was
    // cut. The cut is taken before time advances, because the plate lifts it later. overlay() is
    // asked afresh for each scene, as the cover may have been replaced in between.
    const auto scene = [&](std::uint32_t id) {
        animator->handleTransition(transition(Kind::minimize, window(id)));
        MinimizeGenieOverlayWindow* cover = overlay();
        const auto cut = cover ? desktop.overlayLayer().boundingRegion(platform::WindowId(cover->winId()))
                               : std::optional<QList<QRect>>();
        EXPECT_TRUE(desktop.advance(1s));
        EXPECT_FALSE(animator->isAnimating(id));
        return std::pair(cover ? std::optional<bool>(cover->isTranslucent()) : std::nullopt, cut);
    };
    EXPECT_EQ(scene(7), std::pair(std::optional<bool>(true), std::optional<QList<QRect>>()));

    desktop.overlayLayer().setCompositingManager(false);
    // The first value is what isTranslucent() returned, so false is the opaque cover.
    const auto [opaque, cut] = scene(8);
    EXPECT_EQ(opaque, std::optional<bool>(false)) << "made anew without translucency";
    ASSERT_TRUE(cut.has_value()) << "cut before its plate";
    EXPECT_FALSE(cut->isEmpty());

    desktop.overlayLayer().setCompositingManager(true);
    EXPECT_EQ(scene(9), std::pair(std::optional<bool>(true), std::optional<QList<QRect>>()));
}

TEST_F(MinimizeGenieAnimatorTest,
       a_compositing_manager_that_stops_during_a_scene_has_its_translucent_cover_cut_at_once) {
    animator->handleTransition(transition(Kind::minimize, window(7)));
    MinimizeGenieOverlayWindow* cover = overlay();
    ASSERT_NE(cover, nullptr);
    const platform::WindowId coverWindow(cover->winId());
    // Gives the bounding rectangle of the cut, or no value when the cover is uncut, which keeps
    // "uncut" apart from "cut to nothing".
    const auto covered = [&]() -> std::optional<QRect> {
        const auto cut = desktop.overlayLayer().boundingRegion(coverWindow);
        if (!cut) return std::nullopt;
        QRect bounds;
        for (const QRect& rect : *cut)
            bounds |= rect;
        return bounds;
    };
    ASSERT_EQ(covered(), std::nullopt) << "translucent, it blends";
    desktop.overlayLayer().setCompositingManager(false);
    EXPECT_EQ(covered(), QRect(200, 100, 600, 400)) << "cut to the strips before anything else runs";
    // The same translucent cover takes the second window's scene, cut to both.
    animator->handleTransition(transition(Kind::minimize, window(8, {900, 100, 400, 300})));
    ASSERT_EQ(overlay(), cover);
    EXPECT_TRUE(cover->isTranslucent());
    // The windows span x from 200 to 900 + 400 = 1300 and y from 100 to 500, the lower of their
    // bottom edges, hence 1100 by 400.
    EXPECT_EQ(covered(), QRect(200, 100, 1100, 400));
    // Blending again, it needs no cut; without, it needs one again.
    desktop.overlayLayer().setCompositingManager(true);
    EXPECT_EQ(covered(), std::nullopt);
    desktop.overlayLayer().setCompositingManager(false);
    EXPECT_EQ(covered(), QRect(200, 100, 1100, 400));
    ASSERT_TRUE(desktop.settle());
    EXPECT_EQ(covered(), std::nullopt) << "the whole display once the plate shows";
    // The plate is opaque: a manager that stops over it changes nothing.
    desktop.overlayLayer().setCompositingManager(true);
    desktop.overlayLayer().setCompositingManager(false);
    EXPECT_EQ(covered(), std::nullopt);
}

TEST_F(MinimizeGenieAnimatorTest, an_own_minimize_that_cannot_be_animated_is_logged_once_and_its_report_plays_nothing) {
    // No Dock: the window server reports each minimize with its window.
    desktop.systemDock().setAvailable(false);
    // The old animator goes first and tracking is switched off before the new one is made, so that
    // it sets itself up with the Dock already unavailable.
    animator.reset();
    facade->setTracksMinimizeTransitions(false);
    animator = std::make_unique<MinimizeGenieAnimator>(
        desktop.platform(), *facade, [this](quint32) { return std::optional<quintptr>(dock.winId()); });
    // The process, the app and the window share pid 300, so that the facade can tie the window to
    // its app.
    desktop.processTable().addProcess({.pid = 300});
    desktop.addApp(
        {.pid = 300, .bundleIdentifier = QStringLiteral("com.example.notes"), .name = QStringLiteral("Notes")});
    const platform::WindowId id = desktop.addWindow(
        {.ownerPid = 300, .title = QStringLiteral("Notes"), .frame = {200, 100, 600, 400}, .isOnScreen = true});
    facade->startTracking();
    ASSERT_TRUE(desktop.advance(1s));
    ASSERT_TRUE(facade->storedWindow(id));
    // Withdrawn only now, after the facade has stored the window, so the missing permission
    // affects the animation alone.
    desktop.permissions().setScreenCaptureAllowed(false);

    // Three outcomes are told apart: no value if the callback never ran, true for an error, false
    // for success.
    std::optional<bool> failed;
    facade->minimize(*facade->storedWindow(id), [&](auto error) { failed = bool(error); });
    ASSERT_TRUE(desktop.advance(1s));
    EXPECT_EQ(failed, std::optional<bool>(false));
    EXPECT_TRUE(desktop.windowServer().window(id)->isMinimized);
    // The minimize is announced by the facade and then reported by the window server. Only the
    // first may log a skip; a second line would mean that the report was taken for a new minimize.
    EXPECT_EQ(skips().filter(QStringLiteral("skipped")).size(), 1) << skips().join(u'\n').toStdString();
    EXPECT_TRUE(logged(QStringLiteral("skipped - no Screen Recording wid=%1 title=Notes").arg(id)));
    EXPECT_EQ(overlay(), nullptr);
    facade->stopTracking();
}

TEST_F(MinimizeGenieAnimatorTest, a_plate_never_waits_behind_another_windows_capture) {
    // A reported minimize without a picture of its own asks for a fresh one, which takes long here.
    desktop.windowCapture().setCaptureDuration(3000ms);
    CapturedWindow slow = window(7);
    slow.cachedPreview = picture();
    animator->handleTransition(transition(Kind::minimize, slow, false, false));
    QCoreApplication::processEvents(); // its plate and its fresh capture start
    animator->handleTransition(transition(Kind::minimize, window(8, {900, 100, 400, 300})));
    MinimizeGenieOverlayWindow* cover = overlay();
    ASSERT_NE(cover, nullptr);
    ASSERT_EQ(cover->layers().size(), 2u);
    // Held by shared pointer, so the layer stays valid even if the cover drops it while the test
    // waits.
    const std::shared_ptr<GenieLayer> second = cover->layers().back();
    // The second window's plate leaves out both windows; it comes while the first capture still runs.
    EXPECT_TRUE(test::waitUntil([&] { return second->isPlaying(); }, 1500ms));
    EXPECT_FALSE(cover->layers().front()->isPlaying());
}

TEST_F(MinimizeGenieAnimatorTest, without_a_compositing_manager_each_frame_paints_exactly_what_its_cut_shows) {
    desktop.overlayLayer().setCompositingManager(false);
    MinimizeGenieOverlayWindow cover(desktop.platform(), 1, desktop.platform().frameClock(QStringLiteral("Built-in")),
                                     QRectF(0, 0, 1440, 900), {});
    auto layer = std::make_shared<GenieLayer>();
    layer->configureStrips(
        picture(), GenieEffect{{200, 100, 600, 400}, {700, 840, 48, 48}, GenieEffect::Edge::bottom, 0.4}, false);
    cover.addLayer(layer);
    cover.orderFront();
    layer->playGenie(false, cover.now());
    cover.startFrames();
    // Late in the play the strips move furthest between keyframes; stop between two frames.
    ASSERT_TRUE(desktop.advance(400ms));
    ASSERT_TRUE(cover.isAnimating());
    ASSERT_TRUE(desktop.advance(9ms));
    // The time has moved on to another keyframe than that of the last frame. Without this gap,
    // painting by the current time and cutting by the frame time would agree by chance, and the
    // test would prove nothing.
    ASSERT_NE(layer->keyframeAt(cover.now()), layer->keyframeAt(cover.frameTime()));

    const std::optional<QList<QRect>> rects = desktop.overlayLayer().boundingRegion(platform::WindowId(cover.winId()));
    ASSERT_TRUE(rects.has_value());
    QRegion cut;
    for (const QRect& rect : *rects)
        cut += rect;
    QImage shown(cover.size(), QImage::Format_ARGB32_Premultiplied);
    cover.render(&shown);
    // Strip pixels outside the cut are lost; black inside it is a hole onto nothing. A pixel of slack for the
    // antialiased ends.
    const QRegion inner = cut.intersected(cut.translated(1, 0))
                              .intersected(cut.translated(-1, 0))
                              .intersected(cut.translated(0, 1))
                              .intersected(cut.translated(0, -1));
    // Takes in the strips' place at the current time as well as the cut, so that pixels painted
    // outside the cut are found. Clipping to the image keeps pixelColor within range.
    const QRect searched =
        (cut.boundingRect() | layer->boundsAt(cover.now()).toAlignedRect()).intersected(shown.rect());
    int lost = 0, holes = 0;
    // QRect's bottom() and right() are the last row and column inside it, so the loops include
    // them.
    for (int y = searched.top(); y <= searched.bottom(); ++y)
        for (int x = searched.left(); x <= searched.right(); ++x) {
            const QColor c = shown.pixelColor(x, y);
            // The picture's green and blue are 128. A pixel with green at 60 is neither strip nor
            // hole, which leaves blended edges out of both counts.
            const bool strip = c.green() > 100 && c.blue() > 100;
            const QRect near(x - 1, y - 1, 3, 3);
            if (strip && !cut.intersects(near)) ++lost;
            // inner is the cut less its outermost pixels: a point stays only if its four
            // neighbours are in the cut too.
            if (!strip && c.green() < 20 && inner.contains(QPoint(x, y))) ++holes;
        }
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(holes, 0);
}

TEST_F(MinimizeGenieAnimatorTest, the_strips_move_on_the_frames_of_their_displays_clock_which_stops_after_the_play) {
    // The clock the display's bar magnifies on, here at 30 frames a second.
    platform::FrameClock& clock = desktop.platform().frameClock(QStringLiteral("Built-in"));
    // Set before the scene starts, so that the whole play runs at this rate.
    clock.setFramesPerSecond(30);
    animator->handleTransition(transition(Kind::minimize, window(7)));
    ASSERT_TRUE(desktop.settle());
    MinimizeGenieOverlayWindow* cover = overlay();
    ASSERT_NE(cover, nullptr);
    ASSERT_TRUE(cover->isAnimating());
    EXPECT_TRUE(clock.isRunning());
    EXPECT_EQ(clock.clientCount(), 1);

    std::vector<double> frames{cover->frameTime()};
    // Steps of 1 ms are far finer than the 33 ms period, so no frame is missed. The limit of 600
    // steps outlasts the half second of play but ends the loop if the animation never stops.
    for (int step = 0; step < 600 && cover->isAnimating(); ++step) {
        ASSERT_TRUE(desktop.advance(1ms));
        if (cover->frameTime() != frames.back()) frames.push_back(cover->frameTime());
    }
    EXPECT_FALSE(cover->isAnimating());
    EXPECT_FALSE(clock.isRunning()) << "nothing runs once the strips stand still";
    // Half a second of play at 30 a second; after the first, every frame is one period after the last.
    EXPECT_NEAR(double(frames.size()), 16, 1);
    // The first gap is left out because the play may start anywhere between two ticks of the
    // clock.
    for (std::size_t i = 2; i < frames.size(); ++i)
        EXPECT_NEAR(frames[i] - frames[i - 1], 1.0 / 30, 1e-6) << "frame " << i;
}

TEST_F(MinimizeGenieAnimatorTest, a_window_on_another_display_plays_on_that_displays_clock) {
    platform::DisplayInfo side;
    side.name = QStringLiteral("Side");
    // This display spans x from 1440 to 2720, so the window from 1600 to 2200 lies wholly on it.
    side.frame = side.visibleFrame = QRectF(1440, 0, 1280, 800);
    side.displayID = 2;
    desktop.addDisplay(side);
    ASSERT_TRUE(desktop.settle());
    animator->handleTransition(transition(Kind::minimize, window(7, {1600, 100, 600, 400})));
    ASSERT_TRUE(desktop.settle());
    ASSERT_TRUE(animator->isAnimating(7));
    EXPECT_TRUE(desktop.platform().frameClock(QStringLiteral("Side")).isRunning());
    EXPECT_FALSE(desktop.platform().frameClock(QStringLiteral("Built-in")).isRunning());
}

TEST_F(MinimizeGenieAnimatorTest, without_a_compositing_manager_a_layer_set_up_anew_is_cut_to_its_new_strips) {
    desktop.overlayLayer().setCompositingManager(false);
    MinimizeGenieOverlayWindow cover(desktop.platform(), 1, desktop.platform().frameClock(QStringLiteral("Built-in")),
                                     QRectF(0, 0, 1440, 900), {});
    // Returns a null rectangle when there is no cut, so a match with a real frame also proves that
    // the cover was cut.
    const auto covered = [&] {
        QRect united;
        const auto cut = desktop.overlayLayer().boundingRegion(platform::WindowId(cover.winId()));
        for (const QRect& rect : cut.value_or(QList<QRect>{}))
            united |= rect;
        return united;
    };
    auto layer = std::make_shared<GenieLayer>();
    const QRectF icon(700, 840, 48, 48);
    layer->configureStrips(picture(), GenieEffect{{200, 100, 600, 400}, icon, GenieEffect::Edge::bottom, 0.4}, false);
    cover.addLayer(layer);
    cover.orderFront();
    EXPECT_EQ(covered(), QRect(200, 100, 600, 400));
    // The same layer at its same (resting) keyframe, but other strips.
    layer->configureStrips(picture(), GenieEffect{{300, 200, 400, 300}, icon, GenieEffect::Edge::bottom, 0.4}, false);
    // The keyframe has not changed, so a cut renewed only on a new keyframe would still have the
    // old strips' shape.
    cover.orderFront();
    EXPECT_EQ(covered(), QRect(300, 200, 400, 300));
}

TEST_F(MinimizeGenieAnimatorTest, a_minimize_with_no_picture_anywhere_shows_nothing_and_says_so) {
    // The reported window has no picture and no cached preview, and a fresh capture fails: nothing shows.
    animator->handleTransition(transition(Kind::minimize, window(11), false, false));
    // The skip is known only once the fresh capture has failed, so the queued work has to run
    // first.
    ASSERT_TRUE(desktop.settle());
    EXPECT_FALSE(animator->isAnimating(11));
    EXPECT_TRUE(logged(QStringLiteral("skipped - no image wid=11 title=Notes")));
}

} // namespace
} // namespace quayline
