/*
 * Checks how hover work put off during a suppression window is resumed once that window has
 * passed. A test opens the window, parks named actions with deferResume() and advances the
 * simulated clock; the resumed list then shows which of them ran and in what order. Actions are
 * parked per key, a newer one replacing the one before it.
 */
#include "dock/bar/DockIconHoverSuppression.h"

#include "platform/sim/SimDesktop.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace quayline {
namespace {

const QString visual = QStringLiteral("dockIconVisual");

class DeferredHoverResumeTest : public ::testing::Test {
protected:
    // Hover held off for the next 0.16 s.
    void holdHover(double seconds = 0.16) {
        DockIconHoverSuppression::setSuppressUntil(DockIconHoverSuppression::mediaNow() + seconds);
    }
    std::function<void()> record(const QString& name) {
        return [this, name] { resumed << name; };
    }

    // Declared before installation, which works with the clock and scheduler of this desktop and
    // so has to be destroyed first.
    platform::sim::SimDesktop desktop;
    std::unique_ptr<DockIconHoverSuppression::Installation> installation =
        DockIconHoverSuppression::install(desktop.platform().clock(), desktop.platform().scheduler());
    QStringList resumed;
};

// B replaces A at 50 ms; nothing runs by 150 ms, inside the 160 ms window, and B alone has run by
// 170 ms.
TEST_F(DeferredHoverResumeTest, only_the_icon_entered_last_resumes_after_the_window) {
    holdHover();
    DockIconHoverSuppression::deferResume(visual, QStringLiteral("A"), record(QStringLiteral("A")));
    ASSERT_TRUE(desktop.advance(50ms));
    DockIconHoverSuppression::deferResume(visual, QStringLiteral("B"), record(QStringLiteral("B")));
    ASSERT_TRUE(desktop.advance(100ms));
    EXPECT_TRUE(resumed.isEmpty());
    ASSERT_TRUE(desktop.advance(20ms));
    EXPECT_EQ(resumed, QStringList{QStringLiteral("B")});
}

TEST_F(DeferredHoverResumeTest, the_same_icon_entering_twice_keeps_the_pending_flush) {
    holdHover();
    DockIconHoverSuppression::deferResume(visual, QStringLiteral("A"), record(QStringLiteral("first")));
    const double scheduled = DockIconHoverSuppression::scheduledFlushTime();
    holdHover(0.3); // a scroll pushed the window on, but nobody asked for a new flush
    DockIconHoverSuppression::deferResume(visual, QStringLiteral("A"), record(QStringLiteral("second")));
    EXPECT_EQ(DockIconHoverSuppression::scheduledFlushTime(), scheduled);
    // The early flush finds the window still open, reschedules itself and runs the latest action after it.
    ASSERT_TRUE(desktop.advance(200ms));
    // At 200 ms the flush planned for 160 ms has come, but the window now ends at 300 ms; the
    // action has run by 320 ms.
    EXPECT_TRUE(resumed.isEmpty());
    EXPECT_GT(DockIconHoverSuppression::scheduledFlushTime(), scheduled);
    ASSERT_TRUE(desktop.advance(120ms));
    EXPECT_EQ(resumed, QStringList{QStringLiteral("second")});
    // 0 means that no flush is scheduled.
    EXPECT_EQ(DockIconHoverSuppression::scheduledFlushTime(), 0);
}

// A cancel has to match both the key and the icon, so B cannot drop what A parked.
TEST_F(DeferredHoverResumeTest, another_icon_cannot_cancel_the_parked_resume) {
    holdHover();
    DockIconHoverSuppression::deferResume(visual, QStringLiteral("A"), record(QStringLiteral("A")));
    DockIconHoverSuppression::cancelDeferredResume(visual, QStringLiteral("B"));
    EXPECT_TRUE(DockIconHoverSuppression::hasDeferredResume(visual));
    DockIconHoverSuppression::cancelDeferredResume(visual, QStringLiteral("A"));
    EXPECT_FALSE(DockIconHoverSuppression::hasDeferredResume(visual));
    ASSERT_TRUE(desktop.advance(1s));
    EXPECT_TRUE(resumed.isEmpty());
}

// The flush has to bear being re-entered: C is parked under the key A is just leaving, B still
// runs in the same flush, and C waits for the new window, which ends near 320 ms.
TEST_F(DeferredHoverResumeTest, a_resume_may_park_another_one_while_the_flush_runs) {
    holdHover();
    DockIconHoverSuppression::deferResume(visual, QStringLiteral("A"), [this] {
        resumed << QStringLiteral("A");
        holdHover();
        DockIconHoverSuppression::deferResume(visual, QStringLiteral("C"), record(QStringLiteral("C")));
    });
    DockIconHoverSuppression::deferResume(QStringLiteral("appIconInteraction"), QStringLiteral("B"),
                                          record(QStringLiteral("B")));
    ASSERT_TRUE(desktop.advance(170ms));
    EXPECT_EQ(resumed, (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    ASSERT_TRUE(desktop.advance(170ms));
    EXPECT_EQ(resumed, (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
}

} // namespace
} // namespace quayline
