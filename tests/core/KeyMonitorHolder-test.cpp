/*
 * Checks how KeyMonitorHolder drives a key tap, with fakes in place of the system. The holder asks
 * FakeKeyTap for a tap and gives it a callback; FakeEventTap logs what is done to it and lets a
 * test play the system by calling that callback. Later switches of a tap go through a serial
 * queue, so their full list is read after the holder is destroyed, which runs what was queued.
 */
#include "core/KeyMonitorHolder.h"
#include "core/MutableBox.h"

#include "platform/sim/SimDesktop.h"

#include <gtest/gtest.h>

#include <QMutex>
#include <QMutexLocker>

using platform::EventTap;
using platform::KeyTapDisposition;
using platform::KeyTapEvent;
using platform::KeyTapEventType;
using quayline::KeyMonitorHolder;

namespace {

// Records how the holder drives it; switches arrive on the holder's serial queue.
class FakeEventTap : public EventTap {
public:
    explicit FakeEventTap(platform::KeyTap::Callback callback)
        : m_callback(std::move(callback)) {}

    void setEnabled(bool enabled) override {
        QMutexLocker locker(&m_lock);
        m_switches.append(enabled);
    }
    void invalidate() override {
        QMutexLocker locker(&m_lock);
        m_invalidated = true;
    }
    void addToMainLoop() override { m_inMainLoop = true; }
    void removeFromMainLoop() override { m_inMainLoop = false; }

    // The type travels apart from the event, so a test can send a type with no event, as for a
    // notification or a key event that could not be read.
    KeyTapDisposition deliver(KeyTapEventType type, std::optional<KeyTapEvent> event) {
        return m_callback(type, event);
    }
    KeyTapDisposition deliverKey(quint32 keyCode) {
        return deliver(KeyTapEventType::keyDown, KeyTapEvent{KeyTapEventType::keyDown, keyCode});
    }

    // Returns a copy taken under the lock, because the holder's queue may still be appending.
    QList<bool> switches() const {
        QMutexLocker locker(&m_lock);
        return m_switches;
    }
    bool isInvalidated() const {
        QMutexLocker locker(&m_lock);
        return m_invalidated;
    }
    bool isInMainLoop() const { return m_inMainLoop; }

private:
    platform::KeyTap::Callback m_callback;
    mutable QMutex m_lock;
    QList<bool> m_switches;
    bool m_invalidated = false;
    bool m_inMainLoop = false;
};

class FakeKeyTap : public platform::KeyTap {
public:
    // The mask is noted before a refusal, so a test can see what was asked for even when no tap is
    // made. The list shares ownership, which keeps a tap open to inspection after the holder has
    // let go of it.
    std::shared_ptr<EventTap> createSessionTap(quint64 eventMask, Callback callback) override {
        masks.append(eventMask);
        if (refuse) return nullptr;
        taps.append(std::make_shared<FakeEventTap>(std::move(callback)));
        return taps.back();
    }

    bool refuse = false;
    QList<quint64> masks;
    QList<std::shared_ptr<FakeEventTap>> taps;
};

class KeyMonitorHolderTest : public ::testing::Test {
protected:
    // Declared before m_holder, which is built from this and m_keyTap, so both exist first and
    // outlast it.
    platform::sim::SimDesktop m_desktop;
    FakeKeyTap m_keyTap;
    // The last holder also ends the shared queue, which runs everything queued first.
    std::unique_ptr<KeyMonitorHolder> m_holder =
        std::make_unique<KeyMonitorHolder>(m_keyTap, m_desktop.platform().scheduler());
    QList<quint32> m_handled;

    KeyMonitorHolder::Handler swallowing(quint32 swallowedKey) {
        return [this, swallowedKey](const KeyTapEvent& event) {
            // Noted before the decision, so m_handled lists keys that were passed on as well as
            // the swallowed one.
            m_handled.append(event.keyCode);
            return event.keyCode == swallowedKey;
        };
    }
};

TEST_F(KeyMonitorHolderTest, mask_has_one_bit_per_event_type_below_64) {
    EXPECT_EQ(KeyMonitorHolder::eventMask({KeyTapEventType::keyDown, KeyTapEventType::flagsChanged}),
              (quint64(1) << 10) | (quint64(1) << 12));
    // The two notification types add no bit: the mask stays 1024 + 4096 = 5120. A 64-bit mask has
    // no place for a type numbered 64 or higher, and shifting that far is undefined.
    ASSERT_TRUE(m_holder->start({KeyTapEventType::keyDown, KeyTapEventType::flagsChanged,
                                 KeyTapEventType::tapDisabledByTimeout, KeyTapEventType::tapDisabledByUserInput},
                                swallowing(0)));
    EXPECT_EQ(m_keyTap.masks, QList<quint64>{(quint64(1) << 10) | (quint64(1) << 12)});
}

TEST_F(KeyMonitorHolderTest, handler_swallows_what_it_consumes_and_unreadable_events_pass) {
    ASSERT_TRUE(m_holder->start({KeyTapEventType::keyDown}, swallowing(36)));
    FakeEventTap& tap = *m_keyTap.taps.at(0);
    EXPECT_TRUE(tap.isInMainLoop());
    EXPECT_TRUE(m_holder->isEnabled());
    EXPECT_EQ(tap.switches(), QList<bool>{true}) << "switched on at once, on the calling thread";

    EXPECT_EQ(tap.deliverKey(36), KeyTapDisposition::swallow);
    EXPECT_EQ(tap.deliverKey(12), KeyTapDisposition::pass);
    EXPECT_EQ(tap.deliver(KeyTapEventType::keyDown, std::nullopt), KeyTapDisposition::pass);
    EXPECT_EQ(m_handled, (QList<quint32>{36, 12}));
}

TEST_F(KeyMonitorHolderTest, a_tap_the_system_switched_off_comes_back_only_while_meant_to_be_on) {
    ASSERT_TRUE(m_holder->start({KeyTapEventType::keyDown}, swallowing(0)));
    const std::shared_ptr<FakeEventTap> tap = m_keyTap.taps.at(0);

    m_holder->setEnabled(false);
    EXPECT_EQ(tap->deliver(KeyTapEventType::tapDisabledByTimeout, std::nullopt), KeyTapDisposition::pass);
    m_holder->setEnabled(true);
    m_holder->setEnabled(true); // no change, nothing queued
    tap->deliver(KeyTapEventType::tapDisabledByUserInput, std::nullopt);
    EXPECT_TRUE(m_handled.isEmpty()) << "notifications never reach the handler";

    m_holder.reset();
    // In order: start, off, on, the restart after the second notification, and off at the end. The
    // notification that came while the holder was off adds nothing, nor does the repeated
    // setEnabled(true).
    EXPECT_EQ(tap->switches(), (QList<bool>{true, false, true, true, false}));
    EXPECT_TRUE(tap->isInvalidated());
    EXPECT_FALSE(tap->isInMainLoop());
}

TEST_F(KeyMonitorHolderTest, a_second_start_replaces_the_first_tap) {
    ASSERT_TRUE(m_holder->start({KeyTapEventType::keyDown}, swallowing(1)));
    ASSERT_TRUE(m_holder->start({KeyTapEventType::keyUp}, swallowing(2)));
    ASSERT_EQ(m_keyTap.taps.size(), 2);
    const auto first = m_keyTap.taps.at(0);
    const auto second = m_keyTap.taps.at(1);
    EXPECT_FALSE(first->isInMainLoop());
    EXPECT_TRUE(second->isInMainLoop());
    // The fake list still owns the old tap, so its callback can be called after the replacement,
    // as a late event would.
    EXPECT_EQ(first->deliverKey(1), KeyTapDisposition::pass) << "the old tap reaches no handler";
    EXPECT_EQ(second->deliverKey(2), KeyTapDisposition::swallow);
    EXPECT_EQ(m_handled, QList<quint32>{2});

    m_holder.reset();
    EXPECT_EQ(first->switches(), (QList<bool>{true, false}));
    EXPECT_TRUE(first->isInvalidated());
    EXPECT_TRUE(second->isInvalidated());
}

TEST_F(KeyMonitorHolderTest, a_tap_that_cannot_be_made_leaves_the_holder_stopped) {
    m_keyTap.refuse = true;
    EXPECT_FALSE(m_holder->start({KeyTapEventType::keyDown}, swallowing(0)));
    EXPECT_FALSE(m_holder->isStarted());
    m_holder->setEnabled(true);
    EXPECT_FALSE(m_holder->isEnabled()) << "switching a stopped holder does nothing";
}

TEST(MutableBox, closures_sharing_a_box_see_each_others_changes) {
    auto box = std::make_shared<quayline::MutableBox<int>>(1);
    // The closure is const, but what a const shared_ptr points to can still be changed, so the
    // lambda needs no mutable keyword.
    const auto increment = [box] { ++box->value; };
    const auto read = [box] { return box->value; };
    increment();
    EXPECT_EQ(read(), 2);
    box->value = 10;
    increment();
    EXPECT_EQ(read(), 11);
}

} // namespace
