/*
 * Drives the preview capture scheduler through scripted requests, resets and pauses on a simulated
 * clock, and checks which captures start, in what order, and which receiver gets each picture. A
 * fake backend logs each start and answers 100 ms later through the desktop's own scheduler, so
 * nothing happens until a test advances the desktop. The table-driven test replays a list of
 * steps, lets the queue run dry, then compares both logs. Two further tests cover what the table
 * cannot express: a sink that resets the scheduler from inside its own call, and a scheduler
 * destroyed while a capture runs.
 */
#include "services/window/PreviewCaptureScheduler.h"

#include "platform/sim/SimDesktop.h"

#include <QSet>

#include <gtest/gtest.h>

#include <ostream>

namespace quayline {
namespace {

using namespace std::chrono_literals;

// A scripted window package on virtual time: each capture takes 100 ms and gives a picture unless the window
// fails; windows listed as unviewable have no pixels to capture.
struct ScriptedCaptures {
    platform::sim::SimDesktop& desktop;
    QSet<std::uint32_t> failing;
    QSet<std::uint32_t> unviewable;
    QList<std::uint32_t> started;
    int running = 0;
    int mostRunning = 0;

    // The two callbacks keep a pointer to this struct, so it must neither move nor go away while
    // captures can still finish.
    PreviewCaptureScheduler::Backend backend() {
        return {[this](std::uint32_t id, PreviewCaptureScheduler::ImageDone done) {
                    started.append(id);
                    // Counted before the comparison: a capture that starts while another still
                    // runs raises the peak to 2.
                    mostRunning = std::max(mostRunning, ++running);
                    desktop.platform().scheduler().scheduleAfter(100ms, [this, id, done] {
                        --running;
                        // Read when the capture ends, not when it starts, so a heal step also
                        // rescues a capture already under way.
                        if (failing.contains(id)) return done(std::nullopt);
                        QImage image(4, 4, QImage::Format_RGB32);
                        // The window's id travels in the red channel, which lets the sink check
                        // that it got the right window's picture. This works for ids up to 255.
                        image.fill(QColor::fromRgb(id, 0, 0));
                        done(image);
                    });
                },
                [this](const QList<std::uint32_t>& ids) {
                    QList<std::uint32_t> capturable;
                    for (const std::uint32_t id : ids)
                        if (!unviewable.contains(id)) capturable.append(id);
                    return capturable;
                }};
    }
};

struct Step {
    enum Kind { request, reset, advance, heal } kind;
    QList<std::uint32_t> ids = {};
    char sink = 0;                     // request: which receiver asks
    std::chrono::milliseconds time{0}; // advance
};

struct QueueCase {
    const char* name;
    QSet<std::uint32_t> failing;
    QSet<std::uint32_t> unviewable;
    QList<Step> steps;
    QList<std::uint32_t> captures; // in the order they were started
    QStringList deliveries;        // receiver and window, in order
    // A reset forgets the capture under way, which still finishes in the window package beside the next one.
    int mostRunning = 1;
};

// GoogleTest prints a parameter through this operator, so a failure shows the case's name instead
// of raw bytes.
std::ostream& operator<<(std::ostream& out, const QueueCase& c) {
    return out << c.name;
}

class PreviewCaptureQueue : public ::testing::TestWithParam<QueueCase> {};

TEST_P(PreviewCaptureQueue, captures_one_window_at_a_time_newest_request_first) {
    const QueueCase& c = GetParam();
    platform::sim::SimDesktop desktop;
    ScriptedCaptures script{desktop, c.failing, c.unviewable};
    PreviewCaptureScheduler scheduler(script.backend());
    QStringList delivered;
    // Each sink keeps its own name but shares one list, so the entries show receiver and order
    // together: window 3 handed to receiver B is logged as B3.
    const auto sinkNamed = [&delivered](char name) {
        return [&delivered, name](std::uint32_t id, const QImage& image) {
            EXPECT_EQ(qRed(image.pixel(0, 0)), int(id & 0xff));
            delivered.append(QString(QChar(name)) + QString::number(id));
        };
    };
    for (const Step& step : c.steps) {
        switch (step.kind) {
        case Step::request:
            scheduler.request(step.ids, sinkNamed(step.sink));
            break;
        case Step::reset:
            scheduler.reset();
            // Both must be empty at once, although the backend may still be working on the capture
            // that was forgotten.
            EXPECT_TRUE(scheduler.inFlight().empty());
            EXPECT_TRUE(scheduler.queued().empty());
            break;
        case Step::advance:
            ASSERT_TRUE(desktop.advance(step.time));
            break;
        case Step::heal:
            script.failing.clear();
            break;
        }
    }
    ASSERT_TRUE(desktop.advance(10s));
    EXPECT_EQ(script.started, c.captures);
    EXPECT_EQ(delivered, c.deliveries);
    // An upper bound rather than an equality, since cases that start no capture peak at 0.
    EXPECT_LE(script.mostRunning, c.mostRunning) << "one capture at a time";
    EXPECT_TRUE(scheduler.queued().empty());
    EXPECT_TRUE(scheduler.inFlight().empty());
    EXPECT_FALSE(scheduler.isDraining()) << "the worker ends once the queue is empty";
    for (std::uint32_t id = 1; id < 10; ++id)
        EXPECT_FALSE(scheduler.hasSink(id)) << "window " << id;
}

const Step settleBriefly{Step::advance, {}, 0, 10ms}; // the worker has started the first capture

// Requests with no advance between them are both queued before the first capture starts. In the
// first case A queues 1 and 2, then B puts 3 in front; 2 is already queued, so it keeps its place
// but now answers to B, which gives 3, 1, 2. In the reset case with a capture in flight, 1 runs on
// until 100 ms while 3 has already started, hence the limit of 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, PreviewCaptureQueue,
    ::testing::Values(
        QueueCase{"newest_first_and_a_queued_window_keeps_its_place",
                  {},
                  {},
                  {{Step::request, {1, 2}, 'A'}, {Step::request, {3, 2}, 'B'}},
                  {3, 1, 2},
                  {"B3", "A1", "B2"}},
        QueueCase{"older_requests_wait_behind_a_newer_one",
                  {},
                  {},
                  {{Step::request, {1, 2, 3}, 'A'}, settleBriefly, {Step::request, {4, 5}, 'B'}},
                  {1, 4, 5, 2, 3},
                  {"A1", "B4", "B5", "A2", "A3"}},
        QueueCase{"a_window_in_flight_is_not_queued_again_and_goes_to_the_newer_sink",
                  {},
                  {},
                  {{Step::request, {7}, 'A'}, settleBriefly, {Step::request, {7}, 'B'}},
                  {7},
                  {"B7"}},
        QueueCase{"a_request_of_windows_all_queued_or_in_flight_starts_no_second_capture",
                  {},
                  {},
                  {{Step::request, {1, 2}, 'A'}, settleBriefly, {Step::request, {2, 1}, 'B'}},
                  {1, 2},
                  {"B1", "B2"}},
        QueueCase{"a_window_listed_twice_is_captured_once",
                  {},
                  {},
                  {{Step::request, {4, 4, 5, 4}, 'A'}},
                  {4, 5},
                  {"A4", "A5"}},
        QueueCase{"an_empty_request_changes_nothing", {}, {}, {{Step::request, {}, 'A'}}, {}, {}},
        QueueCase{"a_failed_capture_calls_no_sink_and_a_later_request_queues_it_again",
                  {5},
                  {},
                  {{Step::request, {5, 6}, 'A'}, {Step::advance, {}, 0, 1s}, {Step::heal}, {Step::request, {5}, 'B'}},
                  {5, 6, 5},
                  {"A6", "B5"}},
        QueueCase{"a_reset_drops_the_capture_in_flight_and_a_new_request_starts_a_new_worker",
                  {},
                  {},
                  {{Step::request, {1, 2}, 'A'}, settleBriefly, {Step::reset}, {Step::request, {3}, 'B'}},
                  {1, 3},
                  {"B3"},
                  2},
        QueueCase{"a_reset_by_another_user_drops_every_users_pending_windows",
                  {},
                  {},
                  {{Step::request, {1, 2}, 'S'}, {Step::request, {3}, 'D'}, {Step::reset}},
                  {},
                  {}},
        QueueCase{"a_window_without_pixels_gets_no_request", {}, {8}, {{Step::request, {8, 9}, 'A'}}, {9}, {"A9"}}),
    [](const ::testing::TestParamInfo<QueueCase>& info) { return std::string(info.param.name); });

TEST(PreviewCaptureScheduler, a_sink_that_resets_the_scheduler_ends_the_worker_and_later_requests_still_run) {
    platform::sim::SimDesktop desktop;
    ScriptedCaptures script{desktop};
    PreviewCaptureScheduler scheduler(script.backend());
    QList<std::uint32_t> delivered;
    scheduler.request({1, 2}, [&](std::uint32_t id, const QImage&) {
        delivered.append(id);
        scheduler.reset();
    });
    ASSERT_TRUE(desktop.advance(1s));
    // Window 2 came in the same request but was still queued when the sink reset the scheduler, so
    // its capture never starts.
    EXPECT_EQ(script.started, QList<std::uint32_t>{1});
    EXPECT_EQ(delivered, QList<std::uint32_t>{1});
    scheduler.request({2}, [&](std::uint32_t id, const QImage&) { delivered.append(id); });
    ASSERT_TRUE(desktop.advance(1s));
    EXPECT_EQ(delivered, (QList<std::uint32_t>{1, 2}));
}

TEST(PreviewCaptureScheduler, a_capture_that_returns_after_the_scheduler_is_gone_touches_nothing) {
    platform::sim::SimDesktop desktop;
    ScriptedCaptures script{desktop};
    int delivered = 0;
    {
        // The inner block ends the scheduler's life while the desktop and the backend go on, so
        // the capture still calls its done callback at 100 ms, after the scheduler is destroyed.
        PreviewCaptureScheduler scheduler(script.backend());
        scheduler.request({1}, [&](std::uint32_t, const QImage&) { ++delivered; });
        ASSERT_TRUE(desktop.advance(10ms));
        // Without a capture truly under way, the zero deliveries at the end would prove nothing.
        ASSERT_EQ(script.started.size(), 1);
    }
    ASSERT_TRUE(desktop.advance(1s));
    EXPECT_EQ(delivered, 0);
}

} // namespace
} // namespace quayline
