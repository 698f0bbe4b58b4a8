/*
 * Checks the looped-scene pipeline from drawing to playback: a source is rendered into a list of
 * images, a player picks the image for the current time, and a view joins the two and decides when
 * a new render is needed. A fake source colours its output so that a pixel read back tells which
 * frame and which source it came from, and its log shows what was asked of it. Playback runs on
 * virtual time that the tests advance by hand, while renders run on real threads, so tests wait
 * for those with a condition or by draining the thread pool. The view tests need a window that is
 * really exposed, because a hidden face neither ticks nor renders.
 */
#include "widgets/clocks/LoopFrames.h"
#include "widgets/clocks/LoopedFrameAnimationView.h"
#include "widgets/clocks/LoopedSceneView.h"
#include "widgets/framework/WidgetVisibilityView.h"

#include "platform/sim/VirtualClock.h"
#include "platform/sim/VirtualScheduler.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QPainter>
#include <QThreadPool>
#include <QWindow>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <mutex>

using namespace std::chrono_literals;

namespace quayline {
namespace {

// Paints each frame's index into its red channel and records what the renderer asked for.
class CountingSource final : public LoopedSceneSource {
public:
    // Shared between the test thread and the thread that draws. The two atomics can be polled
    // without the lock; the call list and size are written under it. A test that reads them
    // directly does so once it has no more draws to expect from that source.
    struct Log {
        std::mutex lock;
        std::vector<std::pair<double, double>> calls; // time, progress
        QSizeF size;
        std::atomic<int> gateOpen{1};                 // 0: drawing waits
        std::atomic<int> started{0};
    };

    CountingSource(int fps, double duration, int generation = 0, double phase = 0, double maxPixelSize = 160)
        : m_fps(fps)
        , m_duration(duration)
        , m_generation(generation)
        , m_phase(phase)
        , m_maxPixelSize(maxPixelSize) {}

    // Handed over unclamped, so a case can feed the renderer a rate of 0 or -4 and check how it
    // copes.
    int fps() const override { return m_fps; }
    double loopDuration() const override { return m_duration; }
    double maxPixelSize() const override { return m_maxPixelSize; }
    double phase() const override { return m_phase; }
    // The started counter goes up before the gate is checked, so a test that sees it above zero
    // knows a draw has begun even while the gate holds it there. The call is logged after the gate
    // opens, so a blocked draw is started but not yet in the list.
    void draw(QPainter& painter, QSizeF size, double time, double progress) const override {
        m_log->started.fetch_add(1);
        while (!m_log->gateOpen.load())
            std::this_thread::yield();
        {
            std::lock_guard guard(m_log->lock);
            m_log->calls.emplace_back(time, progress);
            m_log->size = size;
        }
        // The index is the number of calls logged before this one, so red equals the frame number
        // only for the first render of a source whose log starts empty. The remainder keeps it
        // within a colour channel: call 256 gives red 0 again.
        const int index = int(m_log->calls.size() - 1) % 256;
        painter.fillRect(QRectF(QPointF(0, 0), size), QColor(index, m_generation, 0));
    }
    // Phase is left out on purpose of the comparison: it moves the starting point of playback and
    // leaves the images as they are. Two sources that differ in phase alone therefore count as
    // equal, which the equal-key test relies on. A source of another type fails the cast and
    // compares as different.
    bool drawsSameFrames(const LoopedSceneSource& other) const override {
        const auto* same = dynamic_cast<const CountingSource*>(&other);
        return same && same->m_fps == m_fps && same->m_duration == m_duration &&
               same->m_generation == m_generation;
    }

    std::shared_ptr<Log> log() const { return m_log; }
    void shareLog(std::shared_ptr<Log> log) { m_log = std::move(log); }

private:
    int m_fps;
    double m_duration;
    int m_generation;
    double m_phase;
    double m_maxPixelSize;
    // Held through a pointer so that the const draw can still write to it, and so that a test can
    // go on reading the log after handing the source to a view.
    std::shared_ptr<Log> m_log = std::make_shared<Log>();
};

// 100 × 50 points at density 2 would be 200 × 100 pixels. The limit of 160 applies to the longer
// side, which gives 160 × 80 and a pixel ratio of 160 / 100 = 1.6 in place of 2. The loop has 20 ×
// 5 = 100 frames.
TEST(LoopFrames, a_wide_scene_on_a_double_density_screen_is_capped_at_the_maximum_pixel_size) {
    const CountingSource source(20, 5);
    const LoopFrames frames = renderLoopFrames(source, QSizeF(100, 50), 2);
    ASSERT_EQ(frames.size(), 100u);
    for (const QImage& frame : frames)
        EXPECT_EQ(frame.size(), QSize(160, 80));
    EXPECT_DOUBLE_EQ(frames.front().devicePixelRatio(), 1.6);
    EXPECT_EQ(source.log()->size, QSizeF(100, 50)) << "the source draws in points";
    // Frames come in order, each with its time and progress.
    EXPECT_EQ(QColor(frames[7].pixel(80, 40)).red(), 7);
    const auto& calls = source.log()->calls;
    // With a phase of 0 the scene time starts at 100 s and grows by 1/20 s a frame, so frame 99 is
    // drawn at 104.95. Progress is the frame number over 100 and stops at 0.99: the step to 1 is
    // the wrap back to frame 0.
    EXPECT_DOUBLE_EQ(calls[0].first, 100.0);
    EXPECT_DOUBLE_EQ(calls[0].second, 0.0);
    EXPECT_DOUBLE_EQ(calls[99].first, 100 + 99.0 / 20);
    EXPECT_DOUBLE_EQ(calls[99].second, 0.99);
}

struct FrameCountCase {
    const char* name;
    int fps;
    double duration;
    QSizeF size;
    std::size_t frames;
    QSize pixels;
};

class LoopFrameCount : public ::testing::TestWithParam<FrameCountCase> {};

// The size is compared only when there is a frame to look at, so the cases that expect zero frames
// leave their pixel size empty.
TEST_P(LoopFrameCount, renders_the_loops_frames_at_their_pixel_size) {
    const FrameCountCase& c = GetParam();
    const LoopFrames frames = renderLoopFrames(CountingSource(c.fps, c.duration), c.size, 1);
    ASSERT_EQ(frames.size(), c.frames);
    if (!frames.empty()) EXPECT_EQ(frames.front().size(), c.pixels);
}

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();
INSTANTIATE_TEST_SUITE_P(
    Loops, LoopFrameCount,
    ::testing::Values(FrameCountCase{"zero_width", 20, 5, {0, 40}, 0, {}},
                      FrameCountCase{"negative_height", 20, 5, {40, -1}, 0, {}},
                      FrameCountCase{"one_frame_loop", 1, 0.5, {40, 40}, 1, {40, 40}},
                      FrameCountCase{"zero_fps_plays_one_per_second", 0, 3, {40, 40}, 3, {40, 40}},
                      FrameCountCase{"negative_fps_plays_one_per_second", -4, 2, {40, 40}, 2, {40, 40}},
                      FrameCountCase{"partial_frame_rounds_up", 8, 1.01, {30, 20}, 9, {30, 20}},
                      FrameCountCase{"not_a_number_duration", 20, nan, {40, 40}, 1, {40, 40}},
                      FrameCountCase{"endless_duration", 20, infinity, {40, 40}, 1, {40, 40}},
                      FrameCountCase{"negative_duration", 20, -3, {40, 40}, 1, {40, 40}},
                      FrameCountCase{"fraction_of_a_point", 1, 1, {40.7, 10.9}, 1, {40, 10}}),
    [](const auto& info) { return std::string(info.param.name); });

// The flag is already set when the render begins, so the source must not be asked for a single
// frame.
TEST(LoopFrames, a_render_cancelled_before_its_last_frame_returns_nothing) {
    CountingSource source(20, 5);
    std::atomic<bool> cancelled{true};
    EXPECT_TRUE(renderLoopFrames(source, QSizeF(40, 40), 1, &cancelled).empty());
    EXPECT_TRUE(source.log()->calls.empty());
}

struct PhaseCase {
    const char* name;
    double phase;
    int frame;
};

class PlayerStartFrame : public ::testing::TestWithParam<PhaseCase> {};

// The loop has 60 frames at 1 a second, so the frame number equals the phase in seconds wrapped
// into 0 to 59. A negative phase wraps from the end, -5 to 55, where a plain C++ remainder would
// stay negative. A phase that is not a number starts at frame 0.
TEST_P(PlayerStartFrame, a_minute_at_one_frame_a_second_starts_at_the_wrapped_phase) {
    EXPECT_EQ(LoopedFrameAnimationView::frameAt(GetParam().phase, 60, 1), GetParam().frame);
}

INSTANTIATE_TEST_SUITE_P(Phases, PlayerStartFrame,
                         ::testing::Values(PhaseCase{"start", 0, 0}, PhaseCase{"inside", 42, 42},
                                           PhaseCase{"past_the_loop", 75, 15},
                                           PhaseCase{"before_the_loop", -5, 55},
                                           PhaseCase{"whole_loops_back", -120, 0},
                                           PhaseCase{"not_a_number", nan, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

class LoopedSceneTest : public ::testing::Test {
protected:
    LoopedSceneTest() { scheduler.takeControl(); }
    // Runs before the members are destroyed, so a render still on the global pool finishes while
    // the clock, scheduler and window exist, and does not run on into the next test.
    ~LoopedSceneTest() override { QThreadPool::globalInstance()->waitForDone(); }

    // Exposure comes from the windowing system in real time, so it has to be waited for.
    // Visibility is attached after that and waited for separately, so a caller returns with both
    // settled.
    void showWindow() {
        window.resize(40, 40);
        window.show();
        ASSERT_TRUE(test::waitUntil([&] { return window.isExposed(); }));
        visibility.attach(&window);
        ASSERT_TRUE(test::waitUntil([&] { return visibility.isVisible(); }));
    }
    void hideWindow() {
        window.hide();
        ASSERT_TRUE(test::waitUntil([&] { return !visibility.isVisible(); }));
    }
    // Frame i is filled with red i, so the colour on show names the frame. The images are opaque,
    // so the premultiplied format keeps that value unchanged.
    static std::shared_ptr<const LoopFrames> frames(int count) {
        auto made = std::make_shared<LoopFrames>();
        for (int i = 0; i < count; ++i) {
            QImage frame(2, 2, QImage::Format_ARGB32_Premultiplied);
            frame.fill(QColor(i, 0, 0));
            made->push_back(frame);
        }
        return made;
    }
    // Gives -1 when there is no frame, which cannot be mistaken for frame 0 with its red of 0.
    int shownRed(const LoopedFrameAnimationView& player) const {
        return player.currentFrame() ? QColor(player.currentFrame()->pixel(0, 0)).red() : -1;
    }

    // The clock and the scheduler must share this one time, or advancing the scheduler would not
    // move what the clock reads. It is declared first because both are initialised from it and
    // members are built in declaration order.
    std::shared_ptr<platform::sim::VirtualTime> time = std::make_shared<platform::sim::VirtualTime>();
    platform::sim::VirtualClock clock{time};
    platform::sim::VirtualScheduler scheduler{time};
    QWindow window;
    // Declared after the window it watches, so it is destroyed before the window.
    WidgetVisibilityView visibility;
};

TEST_F(LoopedSceneTest, the_player_flips_frames_at_the_loop_rate_only_while_the_face_can_be_seen) {
    LoopedFrameAnimationView player(clock, scheduler, visibility);
    // A phase of 0.5 s at 2 frames a second is frame 1. Time passes for the hidden player as well:
    // the 2 s below are one full loop, so it is on frame 1 again once seen.
    player.setFrames(frames(4), 2, 0.5); // two seconds, starting at frame 1
    EXPECT_EQ(shownRed(player), 1);
    EXPECT_FALSE(player.isPlaying()) << "nothing ticks before the face is seen";
    scheduler.advance(2s);
    EXPECT_EQ(shownRed(player), 1);

    showWindow();
    EXPECT_TRUE(player.isPlaying());
    EXPECT_EQ(shownRed(player), 1) << "two seconds went by while hidden: a whole loop";
    scheduler.advance(500ms);
    EXPECT_EQ(shownRed(player), 2);
    scheduler.advance(500ms);
    EXPECT_EQ(shownRed(player), 3);
    // Two more frames from frame 3 make 5, which wraps to 1 in a loop of 4.
    scheduler.advance(1000ms);
    EXPECT_EQ(shownRed(player), 1) << "the loop wraps";

    hideWindow();
    EXPECT_FALSE(player.isPlaying());
}

TEST_F(LoopedSceneTest, the_same_frames_and_phase_do_not_restart_and_a_single_frame_does_not_tick) {
    showWindow();
    LoopedFrameAnimationView player(clock, scheduler, visibility);
    // The same pointer is passed again below, so the calls differ in rate and phase alone. The
    // install count tells a rebuilt animation from one left running, which the frame on show could
    // not do by itself.
    const auto loop = frames(3);
    player.setFrames(loop, 1, 0);
    scheduler.advance(1s);
    ASSERT_EQ(shownRed(player), 1);
    player.setFrames(loop, 1, 0);
    EXPECT_EQ(player.installCount(), 1u);
    EXPECT_EQ(shownRed(player), 1) << "the running animation keeps its own timing";
    player.setFrames(loop, 0, 0);
    EXPECT_EQ(player.installCount(), 1u) << "a rate below 1 is 1";
    player.setFrames(loop, 1, 2);
    EXPECT_EQ(player.installCount(), 2u) << "a new phase rebuilds it";
    EXPECT_EQ(shownRed(player), 2);

    player.setFrames(frames(1), 1, 0);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(shownRed(player), 0);
    player.setFrames({}, 1, 0);
    EXPECT_EQ(player.currentFrame(), nullptr);
    EXPECT_FALSE(player.signature());
}

TEST_F(LoopedSceneTest, a_face_built_hidden_draws_its_loop_only_once_it_is_seen) {
    LoopedSceneView view(clock, scheduler, visibility);
    view.setScene(std::make_shared<CountingSource>(2, 2, 1, 0.0), QSizeF(30, 20));
    // Draining the pool and then the event queue gives a render started by mistake the time to
    // finish and deliver, so the zero count that follows means that none was begun.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(view.renderCount(), 0u);
    EXPECT_FALSE(view.hasFrames());
    showWindow();
    ASSERT_TRUE(test::waitUntil([&] { return view.hasFrames(); }));
    EXPECT_EQ(view.renderCount(), 1u);
    hideWindow();
    showWindow();
    EXPECT_EQ(view.renderCount(), 1u) << "seen again with the same key: nothing to draw";
}

TEST_F(LoopedSceneTest, an_equal_key_draws_nothing_and_a_new_one_replaces_the_loop_once_drawn) {
    showWindow();
    int placeholderPaints = 0;
    LoopedSceneView view(clock, scheduler, visibility, [&](QPainter&, QSizeF) { ++placeholderPaints; });
    auto first = std::make_shared<CountingSource>(2, 2, 1, 3.0);
    view.setSource(first);
    view.setSize(QSizeF(30, 20));
    ASSERT_TRUE(test::waitUntil([&] { return view.hasFrames(); }));
    EXPECT_EQ(view.frames()->size(), 4u);
    // 3 s in a 2 s loop leaves 1 s, and at 2 frames a second that is frame 2. No virtual time
    // passes in this test, so the index stays there unless playback is set up anew.
    EXPECT_EQ(view.player().frameIndex(), 2) << "the source's phase of 3 s in a 2 s loop";
    const quint64 renders = view.renderCount();

    // Same frames with another phase, and a size change below a point: nothing is drawn again.
    view.setSource(std::make_shared<CountingSource>(2, 2, 1, 0.0));
    view.setSize(QSizeF(30.6, 20.9));
    EXPECT_EQ(view.renderCount(), renders);
    EXPECT_EQ(view.player().frameIndex(), 2);

    QImage image(30, 20, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&image);
        view.paint(painter, QRectF(0, 0, 30, 20));
    }
    // The placeholder is painted even though the loop has frames. Its callback only counts, so the
    // green of 1, the source's generation, can only come from the loop's image.
    EXPECT_EQ(placeholderPaints, 1);
    EXPECT_EQ(QColor(image.pixel(15, 10)).green(), 1);

    view.setSize(QSizeF(0, 20));
    ASSERT_TRUE(test::waitUntil([&] { return !view.hasFrames(); })) << "no size: the placeholder alone";
}

TEST_F(LoopedSceneTest, a_key_change_during_a_render_cancels_it_and_keeps_the_old_loop_until_the_new_one) {
    showWindow();
    LoopedSceneView view(clock, scheduler, visibility);
    view.setSize(QSizeF(20, 20));
    view.setSource(std::make_shared<CountingSource>(10, 2, 1));
    ASSERT_TRUE(test::waitUntil([&] { return view.hasFrames(); }));
    const auto oldLoop = view.frames();

    // The second render is held on its third frame while the key changes again.
    auto held = std::make_shared<CountingSource>(10, 2, 2);
    held->log()->gateOpen = 0;
    view.setSource(held);
    // The key may change only once the second render is inside a draw; changed earlier, the render
    // might never have begun and there would be nothing to cancel.
    ASSERT_TRUE(test::waitUntil([&] { return held->log()->started.load() > 0; }));
    auto third = std::make_shared<CountingSource>(10, 3, 3);
    view.setSource(third);
    held->log()->gateOpen = 1;

    bool sawOther = false;
    ASSERT_TRUE(test::waitUntil([&] {
        const auto shown = view.frames();
        // The held loop would have 20 frames and green 2, so it fails both tests here, and so does
        // an empty view between the two loops. Either one sets the flag.
        if (shown != oldLoop && !(shown && shown->size() == 30 && QColor(shown->front().pixel(0, 0)).green() == 3))
            sawOther = true;
        return shown && shown->size() == 30;
    }));
    EXPECT_FALSE(sawOther) << "only the old loop or the whole new one is ever shown";
    // Lets a late result of the replaced render arrive, if there is one, before checking that the
    // 30 frames of the third source are still in place.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(view.frames()->size(), 30u);
    EXPECT_EQ(QColor(view.frames()->front().pixel(0, 0)).green(), 3);
    EXPECT_LT(held->log()->calls.size(), 20u) << "the replaced render stopped early";
}

} // namespace
} // namespace quayline
