/*
 * Checks the way from window server notifications to Exposé events. SkyLightConnectionNotifier
 * registers event kinds and hands their raw data to a callback; ExposeStateSignal emits
 * transitions and state changes, and drops transitions that closely follow a space creation by
 * WindowStash. Posted notifications are queued for the main thread, so the tests settle the
 * desktop before they look at the results.
 */
#include "paneforge/ExposeStateSignal.h"
#include "paneforge/SkyLightConnectionNotifier.h"
#include "paneforge/WindowStash.h"

#include "platform/sim/SimConnectionNotifier.h"
#include "platform/sim/SimDesktop.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace paneforge {
namespace {

using namespace std::chrono_literals;
using platform::sim::SimConnectionNotifier;

class ConnectionNotificationTest : public ::testing::Test {
protected:
    SimConnectionNotifier& server() { return m_desktop.connectionNotifier(); }
    platform::sim::SimDesktop m_desktop;
};

TEST_F(ConnectionNotificationTest, only_accepted_kinds_are_registered_and_removed_again) {
    // One of the two requested kinds is refused. The notifier is still created and lists only the
    // kind that was accepted.
    server().setRefused(SimConnectionNotifier::dockExposeStateChanged, true);
    auto notifier = SkyLightConnectionNotifier::create(
        server(), {SkyLightEvent::exposeTransitionBegan, SkyLightEvent::dockExposeStateChanged},
        [](SkyLightEvent, const QByteArray&) {});
    ASSERT_TRUE(notifier);
    EXPECT_EQ(notifier->registeredEvents(), QList<SkyLightEvent>{SkyLightEvent::exposeTransitionBegan});
    EXPECT_EQ(server().registrationCount(), 1);
    // Destroying the notifier is what removes its registration from the server.
    notifier.reset();
    EXPECT_EQ(server().registrationCount(), 0);

    // Now the only requested kind is refused, so create has nothing to register and returns no
    // notifier.
    server().setRefused(SimConnectionNotifier::exposeTransitionBegan, true);
    EXPECT_FALSE(SkyLightConnectionNotifier::create(server(), {SkyLightEvent::exposeTransitionBegan},
                                                    [](SkyLightEvent, const QByteArray&) {}));
}

TEST_F(ConnectionNotificationTest, each_notifier_hears_only_its_own_registration_on_the_main_thread) {
    // The callbacks append to these lists by reference, so the lists are declared before the
    // notifiers and outlive them.
    QList<QByteArray> first;
    QList<QByteArray> second;
    auto a = SkyLightConnectionNotifier::create(server(), {SkyLightEvent::windowAddedToSpace},
                                                [&](SkyLightEvent, const QByteArray& data) { first.append(data); });
    auto b = SkyLightConnectionNotifier::create(server(), {SkyLightEvent::windowAddedToSpace},
                                                [&](SkyLightEvent, const QByteArray& data) { second.append(data); });
    ASSERT_TRUE(a && b);
    // Both notifiers register the same event, and their tokens differ. One post must reach each
    // callback once, not twice.
    EXPECT_NE(a->token(), b->token());
    server().postWindowAddedToSpace(77, 3);
    EXPECT_TRUE(first.isEmpty()); // queued to the main thread
    m_desktop.settle();
    ASSERT_EQ(first.size(), 1);
    ASSERT_EQ(second.size(), 1);
    EXPECT_EQ(SkyLightConnectionNotifier::windowID(first.first()), 77u);
}

TEST(SkyLightConnectionNotifier, reads_the_window_id_from_bytes_8_to_11_and_maps_known_codes_only) {
    // The number occupies bytes 8 to 11, so at least 12 bytes are needed and 11 give no value. The
    // next check uses four different byte values, so a wrong offset or byte order would show.
    EXPECT_FALSE(SkyLightConnectionNotifier::windowID(QByteArray(11, '\1')).has_value());
    EXPECT_EQ(SkyLightConnectionNotifier::windowID(SimConnectionNotifier::windowSpaceData(0x01020304, 9)), 0x01020304u);
    EXPECT_EQ(skyLightEventFromCode(1508), SkyLightEvent::dockExposeStateChanged);
    EXPECT_EQ(skyLightEventFromCode(1325), SkyLightEvent::windowAddedToSpace);
    EXPECT_FALSE(skyLightEventFromCode(1328).has_value());
}

TEST_F(ConnectionNotificationTest, mission_control_begins_and_ends_as_events) {
    ExposeStateSignal signal(m_desktop.platform());
    QSignalSpy spy(&signal, &ExposeStateSignal::events);
    signal.start();
    ASSERT_TRUE(signal.isStarted());
    server().beginMissionControl();
    server().endMissionControl();
    m_desktop.settle();
    // Beginning and ending Mission Control give two events each, a transition followed by a state
    // change for the beginning.
    ASSERT_EQ(spy.count(), 4);
    EXPECT_EQ(spy.at(0).at(0).value<ExposeEvent>(), ExposeEvent::transitionBegan);
    EXPECT_EQ(spy.at(1).at(0).value<ExposeEvent>(), ExposeEvent::stateChanged);

    signal.stop();
    server().beginMissionControl();
    m_desktop.settle();
    EXPECT_EQ(spy.count(), 4);
}

TEST_F(ConnectionNotificationTest, transitions_just_after_a_space_creation_are_ignored_state_changes_never) {
    m_desktop.advance(10s);
    ExposeStateSignal signal(m_desktop.platform());
    QSignalSpy spy(&signal, &ExposeStateSignal::events);
    signal.start();
    WindowStash::createSpace(m_desktop.platform());

    // At 200 ms after the creation the transition is still dropped, while the state change from
    // the same Mission Control start passes, so one event is counted.
    m_desktop.advance(200ms);
    server().beginMissionControl();
    m_desktop.settle();
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).value<ExposeEvent>(), ExposeEvent::stateChanged);

    // Now about 300 ms after the creation, the same kind of transition gets through. The quiet
    // period therefore ends somewhere between the two.
    m_desktop.advance(100ms);
    server().post(SimConnectionNotifier::exposeTransitionBegan);
    m_desktop.settle();
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(1).at(0).value<ExposeEvent>(), ExposeEvent::transitionBegan);
}

TEST_F(ConnectionNotificationTest, a_space_created_on_another_desktop_leaves_this_ones_transitions_alone) {
    ExposeStateSignal signal(m_desktop.platform());
    QSignalSpy spy(&signal, &ExposeStateSignal::events);
    signal.start();
    {
        // Creation activity is kept separately for each platform. The other desktop reports a
        // finished creation, this one reports none, and its transition passes without any waiting.
        platform::sim::SimDesktop other;
        WindowStash::createSpace(other.platform());
        EXPECT_TRUE(WindowStash::spaceCreationActivity(other.platform()).hasFinished);
    }
    EXPECT_FALSE(WindowStash::spaceCreationActivity(m_desktop.platform()).hasFinished);
    server().post(SimConnectionNotifier::exposeTransitionBegan);
    m_desktop.settle();
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).value<ExposeEvent>(), ExposeEvent::transitionBegan);
}

TEST_F(ConnectionNotificationTest, a_refused_signal_stays_stopped_until_a_later_start_succeeds) {
    // With both kinds refused nothing can be registered and the signal stays stopped. Accepting
    // just one of them is enough for the second start, which tries the registration again.
    server().setRefused(SimConnectionNotifier::exposeTransitionBegan, true);
    server().setRefused(SimConnectionNotifier::dockExposeStateChanged, true);
    ExposeStateSignal signal(m_desktop.platform());
    signal.start();
    EXPECT_FALSE(signal.isStarted());
    server().setRefused(SimConnectionNotifier::dockExposeStateChanged, false);
    signal.start();
    EXPECT_TRUE(signal.isStarted());
}

} // namespace
} // namespace paneforge
