/*
 * Checks how X11Batteries turns the properties of UPower's display device into a
 * PowerSourceDescription. The bus tests put a fake service and the reader on separate connections,
 * so changes arrive later and are polled for. They cover both orders of start, the service before
 * the watcher and after it. The last test needs no bus and hands property maps straight to
 * describe().
 */
#include "platform/x11/X11Batteries.h"

#include "BusConnections.h"
#include "support/FakeUPower.h"
#include "support/PrivateSessionBus.h"
#include "support/WaitUntil.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>

namespace platform::x11 {
namespace {

using quayline::test::FakeUPower;
using quayline::test::waitUntil;

class X11BatteriesTest : public ::testing::Test {
protected:
    // A bus that does not start fails these tests rather than skipping them.
    void SetUp() override { ASSERT_TRUE(m_bus.isRunning()) << m_bus.errorMessage().toStdString(); }

    quayline::test::PrivateSessionBus m_bus;
    quayline::test::BusConnections m_connections{m_bus};
    FakeUPower m_upower;
};

// The private bus stands for the system bus.
TEST_F(X11BatteriesTest, reads_the_display_device_when_watching_starts_and_follows_its_changes) {
    ASSERT_TRUE(m_upower.publish(m_connections.open()));
    X11Batteries batteries(m_connections.open());
    QSignalSpy changes(&batteries, &Batteries::powerSourcesChanged);
    // The service is already published, yet nothing is read before startWatching().
    EXPECT_FALSE(batteries.firstPowerSource()) << "asked before anyone watched";
    batteries.startWatching();
    ASSERT_TRUE(waitUntil([&] { return batteries.firstPowerSource().has_value(); }));
    EXPECT_EQ(*batteries.firstPowerSource(), (PowerSourceDescription{50, false, 180, 0}));

    // 81.6 percent rounds to 82, state 1 is UPower's charging, and 1500 seconds to full become 25
    // minutes.
    m_upower.change(FakeUPower::battery(81.6, 1, 0, 1500));
    ASSERT_TRUE(waitUntil([&] { return batteries.firstPowerSource()->isCharging == true; }));
    EXPECT_EQ(*batteries.firstPowerSource(), (PowerSourceDescription{82, true, 0, 25}));

    // Unplugged, the display device says no battery is present.
    const qsizetype before = changes.size();
    m_upower.change({{QStringLiteral("IsPresent"), false}});
    ASSERT_TRUE(waitUntil([&] { return !batteries.firstPowerSource(); }));
    // Counted from just before the change, since the number of earlier signals is not fixed. The
    // removal itself must be announced exactly once.
    EXPECT_EQ(changes.size(), before + 1);
}

TEST_F(X11BatteriesTest, without_the_service_there_is_no_source_until_it_comes) {
    X11Batteries batteries(m_connections.open());
    batteries.startWatching();
    QSignalSpy changes(&batteries, &Batteries::powerSourcesChanged);
    EXPECT_FALSE(changes.wait(300));
    EXPECT_FALSE(batteries.firstPowerSource());
    // startWatching() is not called again: the running watch has to notice the service by itself.
    ASSERT_TRUE(m_upower.publish(m_connections.open()));
    EXPECT_TRUE(waitUntil([&] { return batteries.firstPowerSource().has_value(); }))
        << "not read when the service appeared";
}

TEST(X11BatteriesDescriptionTest, takes_each_property_only_when_it_is_usable) {
    QVariantMap properties = FakeUPower::battery(19.5, 4, -60, 7199);
    properties.insert(QStringLiteral("IsPresent"), true);
    // 19.5 rounds up to 20, while times are cut to whole minutes: 7199 / 60 gives 119, not 120.
    // The negative time passes through, -60 seconds as -1 minute.
    EXPECT_EQ(X11Batteries::describe(properties), (PowerSourceDescription{20, false, -1, 119}));
    properties.insert(QStringLiteral("Percentage"), std::nan(""));
    properties.remove(QStringLiteral("State"));
    properties.insert(QStringLiteral("TimeToEmpty"), QStringLiteral("soon"));
    properties.remove(QStringLiteral("TimeToFull"));
    // Not a number, missing, text and missing again: each leaves its own field empty, but the
    // battery is present, so there is still a description.
    EXPECT_EQ(X11Batteries::describe(properties), (PowerSourceDescription{{}, {}, {}, {}}));
    properties.insert(QStringLiteral("Percentage"), 250.0);
    properties.insert(QStringLiteral("TimeToEmpty"), qint64(1) << 60);
    const std::optional<PowerSourceDescription> damaged = X11Batteries::describe(properties);
    ASSERT_TRUE(damaged);
    EXPECT_EQ(damaged->currentCapacity, 100);
    // 2^60 seconds is held at 366 days, which is 527040 minutes, just as 250 percent is held at
    // 100.
    EXPECT_EQ(damaged->timeToEmpty, 366 * 24 * 60);
    properties.insert(QStringLiteral("TimeToFull"), 1e300); // beyond any integer
    EXPECT_EQ(X11Batteries::describe(properties)->timeToFullCharge, 366 * 24 * 60);
    // With no properties at all there is no description, unlike the map above whose fields were
    // merely unusable.
    EXPECT_FALSE(X11Batteries::describe({}));
}

} // namespace
} // namespace platform::x11
