/*
 * Builds a coordinator on a simulated desktop and writes down what its slot callbacks deliver, so
 * that a test can compare frame results with exact numbers. Time passes when a test advances the
 * simulated clock, and the coordinator's work then reaches the callbacks, which fill one record
 * per slot id. A test first calls configure, then adds slots, then sets a pointer or spring target
 * and runs frames.
 */
#pragma once

#include "dock/magnification/MagnificationCoordinator.h"

#include "platform/sim/SimDesktop.h"
#include "platform/sim/VirtualScheduler.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <map>

namespace quayline::test {

// A coordinator on the simulated desktop's virtual clock, with slots whose callbacks record what reached them.
class MagnificationFixture {
protected:
    using Region = MagnificationCoordinator::SlotRegion;
    using Configuration = MagnificationCoordinator::Configuration;

    struct Seen {
        int updates = 0;
        double scale = 1;
        double nudge = 0;
        double tilt = 0;
        bool nearest = false;
        int bounces = 0;
        double offset = 0;
        double rotation = 0;
        int eases = 0;
    };

    TemporarySettingsStore m_settings;
    platform::sim::SimDesktop m_desktop;
    // Built from the desktop's platform, so it is declared after m_desktop and destroyed before
    // it.
    MagnificationCoordinator m_coordinator{m_desktop.platform()};
    std::map<QString, Seen> m_seen;
    // Runs inside a slot's update, once.
    std::function<void()> m_duringUpdate;

    void configure(Configuration configuration = {}) { m_coordinator.configure(configuration); }

    void addSlot(const QString& id, double center, double halfWidth = 0, Region region = Region::content,
                 bool magnifies = true) {
        m_coordinator.registerSlot(
            id, QUuid::createUuid(), center, halfWidth, region, magnifies, false,
            [this, id](double scale, double nudge, double tilt, bool nearest) {
                Seen& seen = m_seen[id];
                ++seen.updates;
                seen.scale = scale;
                seen.nudge = nudge;
                seen.tilt = tilt;
                seen.nearest = nearest;
                // The function is moved out and the member emptied before the call, so an update
                // set off from inside it finds nothing to run. The record is filled first, so the
                // function sees this update's values.
                if (m_duringUpdate) std::exchange(m_duringUpdate, {})();
            },
            [this, id](double offset, double rotation) {
                Seen& seen = m_seen[id];
                ++seen.bounces;
                seen.offset = offset;
                seen.rotation = rotation;
            },
            [this, id] { ++m_seen[id].eases; });
    }
    // Plain icons "i0", "i1", ... centred from `first` on at `pitch`.
    void addRow(int count, double first = 24, double pitch = 52) {
        // With the defaults the centres are 24, 76, 128 and so on, which puts slot i5 at 284.
        for (int i = 0; i < count; ++i)
            addSlot(QStringLiteral("i%1").arg(i), first + pitch * i);
    }
    const IconSlot& slot(int index) const { return m_coordinator.slots().at(size_t(index)); }

    std::chrono::nanoseconds period() const { return m_coordinator.frameClock().period(); }
    void frames(int count = 1) {
        // ASSERT returns from this helper only, so the calling test carries on after a failed
        // advance. The int helpers below use EXPECT, as ASSERT needs a function returning void.
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(m_desktop.advance(period()));
    }
    // Frames until no spring runs and no style moves; how many ran.
    int framesUntilSettled(int limit = 2000) {
        int ran = 0;
        const auto moving = [this] {
            if (m_coordinator.hasBounceActivity()) return true;
            for (const IconSlot& s : m_coordinator.slots())
                if (s.hasSpring) return true;
            return false;
        };
        // The limit ends the wait when something keeps moving, and the caller then gets the limit
        // back as the count.
        while (moving() && ran < limit) {
            EXPECT_TRUE(m_desktop.advance(period()));
            ++ran;
        }
        return ran;
    }
    // Frames until the loop stops; how many ran.
    int framesUntilIdle(int limit = 2000) {
        int ran = 0;
        while (m_coordinator.isDisplayLinkRunning() && ran < limit) {
            EXPECT_TRUE(m_desktop.advance(period()));
            ++ran;
        }
        return ran;
    }
    double seconds() const {
        return std::chrono::duration<double>(m_desktop.platform().clock().monotonicNow()).count();
    }
};

} // namespace quayline::test
