/*
 * Checks how a request for the current place ends when the location service reports, refuses,
 * stays silent or is absent. The fixture joins real D-Bus traffic with simulated time: replies are
 * awaited in real time through waitUntil, while the request's own timeout moves with
 * desktop.advance(). Each test decides whether the fake service appears and how it answers, then
 * looks at the place the weather client hands back.
 */
#include "platform/x11/GeoClueLocation.h"

#include "FakeGeoClue.h"
#include "platform/sim/SimDesktop.h"
#include "platform/x11/BusConnections.h"
#include "support/PrivateSessionBus.h"
#include "support/WaitUntil.h"
#include "widgets/weather/WeatherClient.h"
#include "widgets/weather/WeatherLocationService.h"

#include <gtest/gtest.h>

namespace quayline {
namespace {

using namespace std::chrono_literals;

// The weather's current location over GeoClue on a private bus that stands for the system bus; the machine's
// clock is simulated.
class GeoClueLocationTest : public testing::Test {
protected:
    // The location object is built while the service is not yet on the bus; a test prepares the
    // fake's answers and then calls publish() itself, or leaves it out.
    void SetUp() override {
        ASSERT_TRUE(bus.isRunning()) << bus.errorMessage().toStdString();
        location = std::make_unique<platform::x11::GeoClueLocation>(connections.open(),
                                                                    QStringLiteral("com.vovudidazov.quayline"));
        WeatherClient::Configuration configuration;
        configuration.placesFile = QStringLiteral(QUAYLINE_WEATHER_FIXTURES "/Places.xml");
        configuration.timeZoneId = "Europe/Berlin";
        configuration.location = location.get();
        client = std::make_unique<WeatherClient>(desktop.platform(), configuration);
    }
    void publish() { ASSERT_TRUE(geoClue.publish(connections.open())); }

    // Resolves the current location; the test may act while it waits.
    WeatherClient::PlaceResult resolveCurrent(const std::function<void()>& whileWaiting = {}) {
        std::optional<WeatherClient::PlaceResult> result;
        // Empty until the callback runs, so a place and an error both end the wait. If neither
        // comes within 30 seconds the test fails and platformError is returned instead.
        client->resolveLocation(true, {}, 0, 0, [&](const WeatherClient::PlaceResult& r) { result = r; });
        if (whileWaiting) whileWaiting();
        EXPECT_TRUE(test::waitUntil([&] { return result.has_value(); }, 30s));
        return result.value_or(WeatherError::of(WeatherError::Case::platformError));
    }

    // The order matters: members are destroyed from the last up, so the client goes before the
    // location it points to, and the connections before their bus.
    test::PrivateSessionBus bus;
    test::BusConnections connections{bus};
    test::FakeGeoClue geoClue;
    platform::sim::SimDesktop desktop;
    std::unique_ptr<platform::x11::GeoClueLocation> location;
    std::unique_ptr<WeatherClient> client;
};

TEST_F(GeoClueLocationTest, a_fix_names_its_place_and_stops_the_client) {
    publish();
    const auto place = resolveCurrent([&] {
        // The signal waits for Start to be accepted, so that a started client is there to receive
        // it.
        ASSERT_TRUE(test::waitUntil([&] { return geoClue.isStarted(); }, 30s));
        geoClue.report();
    });
    ASSERT_TRUE(place) << place.error().localizedDescription().toStdString();
    EXPECT_EQ(place.value(), (WeatherClient::Place{52.40, 13.06, QStringLiteral("Berlin")}));
    EXPECT_TRUE(geoClue.calls().contains("Set DesktopId com.vovudidazov.quayline"));
    EXPECT_EQ(geoClue.accuracyLevel, 5u);
    // Stop is a call of its own that may arrive after the place is handed over, so it is awaited.
    // Being last, it also shows that nothing more is asked of the service afterwards.
    ASSERT_TRUE(test::waitUntil([&] { return !geoClue.isStarted(); }, 30s));
    EXPECT_EQ(geoClue.calls().last(), "Stop");
}

TEST_F(GeoClueLocationTest, a_start_refused_for_want_of_an_agent_is_denied_access) {
    geoClue.startAnswer = test::FakeGeoClue::StartAnswer::noAgent;
    publish();
    const auto refused = resolveCurrent();
    EXPECT_EQ(location->authorizationStatus(), platform::Location::Authorization::denied);
    // The weather then follows the time zone's city.
    ASSERT_TRUE(refused) << refused.error().localizedDescription().toStdString();
    // The long name tells the fallback from a reported position, which gives plain "Berlin" in the
    // test above.
    EXPECT_EQ(refused.value().name, QStringLiteral("Berlin, Berlin, Germany"));
}

TEST_F(GeoClueLocationTest, silence_ends_in_location_unavailable_after_twenty_seconds) {
    publish();
    std::optional<WeatherClient::PlaceResult> result;
    client->resolveLocation(true, {}, 0, 0, [&](const WeatherClient::PlaceResult& r) { result = r; });
    ASSERT_TRUE(test::waitUntil([&] { return geoClue.isStarted(); }, 30s));
    // With no report() only time can end the request: after 19 seconds it is still open, and one
    // more makes the 20.
    desktop.advance(19s);
    EXPECT_FALSE(result);
    desktop.advance(1s);
    ASSERT_TRUE(test::waitUntil([&] { return result.has_value(); }, 30s));
    // Unavailable: the weather follows the time zone's city.
    ASSERT_TRUE(*result) << result->error().localizedDescription().toStdString();
    EXPECT_EQ(result->value().name, QStringLiteral("Berlin, Berlin, Germany"));
}

TEST_F(GeoClueLocationTest, without_geoclue_location_services_are_off) {
    // Nothing was published, so the service's name has no owner on this bus.
    const auto refused = resolveCurrent();
    EXPECT_FALSE(location->servicesEnabled());
    // The weather then follows the time zone's city.
    ASSERT_TRUE(refused) << refused.error().localizedDescription().toStdString();
    EXPECT_EQ(refused.value().name, QStringLiteral("Berlin, Berlin, Germany"));
}

} // namespace
} // namespace quayline
