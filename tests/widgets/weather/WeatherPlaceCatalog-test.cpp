/*
 * Checks the catalog of cities read from a places file: parsing, search by name, the nearest city
 * to a position, and the lookup in a file that does not exist. Most tests parse the fixture file
 * and call the static functions on the result, so they need no waiting. Only the last one goes
 * through a catalog object, whose answer arrives in a callback.
 */
#include "widgets/weather/WeatherPlaceCatalog.h"

#include "support/WaitUntil.h"

#include <QBuffer>
#include <QFile>

#include <gtest/gtest.h>

namespace quayline {
namespace {

std::vector<GeocodingResult> fixturePlaces() {
    QFile file(QStringLiteral(QUAYLINE_WEATHER_FIXTURES "/Places.xml"));
    // A fatal assertion cannot be used in a function that returns a value, so a file that fails to
    // open is recorded as a failure and the parsing still goes on.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return WeatherPlaceCatalog::parse(file);
}

QStringList displayNames(const std::vector<GeocodingResult>& places) {
    QStringList names;
    for (const GeocodingResult& place : places)
        names << place.displayName();
    return names;
}

TEST(WeatherPlaceCatalog, reads_cities_with_their_state_and_country_but_not_stations) {
    const auto places = fixturePlaces();
    // Fatal, because the checks below index into the list.
    ASSERT_EQ(places.size(), 8u);
    EXPECT_EQ(places[0], (GeocodingResult{"Springfield", 39.801111, -89.643611, "United States", "Illinois"}));
    // A city straight under its country has no state.
    EXPECT_EQ(places[4].displayName(), "Zürich, Switzerland");
}

TEST(WeatherPlaceCatalog, a_city_takes_its_own_zone_hint_else_its_states_else_its_countrys) {
    QBuffer file;
    // The zone is looked up from the inside out. Perth has no hint and takes its state's; Sydney's
    // state has none, so it takes the country's; Broken Hill has its own. The airport is a
    // location, not a city, so it gives no place and its hint must not reach Perth.
    file.setData(R"(<gweather format="1.0"><region>
        <country><_name>Australia</_name><tz-hint>Australia/Sydney</tz-hint>
          <state><_name>Western Australia</_name><tz-hint>Australia/Perth</tz-hint>
            <location><name>Perth Airport</name><tz-hint>Etc/GMT-8</tz-hint></location>
            <city><_name>Perth</_name><coordinates>-31.95 115.86</coordinates></city>
          </state>
          <state><_name>New South Wales</_name>
            <city><_name>Sydney</_name><coordinates>-33.87 151.21</coordinates></city>
            <city><_name>Broken Hill</_name><tz-hint>Australia/Broken_Hill</tz-hint>
              <coordinates>-31.95 141.45</coordinates></city>
          </state>
        </country>
        <country><_name>Nowhere</_name><city><_name>Lonely</_name><coordinates>1 1</coordinates></city></country>
        </region></gweather>)");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto places = WeatherPlaceCatalog::parse(file);
    ASSERT_EQ(places.size(), 4u);
    EXPECT_EQ(places[0].timeZone, "Australia/Perth") << "not the station's own";
    // Western Australia's hint comes just before this state in the file and must not carry over
    // into it.
    EXPECT_EQ(places[1].timeZone, "Australia/Sydney");
    EXPECT_EQ(places[2].timeZone, "Australia/Broken_Hill");
    EXPECT_FALSE(places[3].timeZone) << "the country before leaves nothing behind";
}

struct SearchCase {
    const char* name;
    const char* query;
    QStringList expected;
};

class WeatherPlaceSearch : public testing::TestWithParam<SearchCase> {};

TEST_P(WeatherPlaceSearch, puts_exact_names_before_prefixes_in_file_order) {
    // The accents in the queries and names are UTF-8 in the source, so the query is decoded as
    // such before matching.
    EXPECT_EQ(displayNames(WeatherPlaceCatalog::matching(fixturePlaces(), QString::fromUtf8(GetParam().query))),
              GetParam().expected);
}

// The first query is trimmed and matched regardless of case. Three cities bear exactly that name,
// so Springfield Green, which only begins with it, comes last. For "Zu" both cities are prefix
// matches and keep their file order. A blank query gives nothing rather than every city.
INSTANTIATE_TEST_SUITE_P(Cases, WeatherPlaceSearch,
                         testing::Values(
                             // The same coordinates twice give one place.
                             SearchCase{"a_name_in_two_countries",
                                        "  springfield \n",
                                        {"Springfield, Illinois, United States", "Springfield, Missouri, United States",
                                         "Springfield, United Kingdom", "Springfield Green, United Kingdom"}},
                             SearchCase{"accents_do_not_count", "ZURICH", {"Zürich, Switzerland"}},
                             SearchCase{"a_prefix", "Zu", {"Zürich, Switzerland", "Zug, Switzerland"}},
                             SearchCase{
                                 "with_the_state", "springfield, missouri", {"Springfield, Missouri, United States"}},
                             SearchCase{"blank", " \n\t", {}}, SearchCase{"nothing_fits", "Atlantis", {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WeatherPlaceCatalog, names_the_nearest_city_within_fifty_kilometres) {
    const auto places = fixturePlaces();
    const auto berlin = WeatherPlaceCatalog::nearestOf(places, 52.40, 13.06); // Potsdam, about 25 km away
    ASSERT_TRUE(berlin);
    EXPECT_EQ(berlin->name, "Berlin");
    // Zürich stands before Zug in the file and is in range too, so taking the first city within
    // the limit would give the wrong answer here.
    EXPECT_EQ(WeatherPlaceCatalog::nearestOf(places, 47.25, 8.53)->name, "Zug"); // nearer Zug than Zürich
    EXPECT_FALSE(WeatherPlaceCatalog::nearestOf(places, 53.55, 10.0));           // Hamburg: 250 km from Berlin
    // Every ordered comparison with NaN is false, so a test for "too far" alone would let this
    // position through. The answer must be no city.
    EXPECT_FALSE(WeatherPlaceCatalog::nearestOf(places, std::nan(""), 13.4));
}

TEST(WeatherPlaceCatalog, a_missing_file_has_no_places) {
    WeatherPlaceCatalog catalog(QStringLiteral("/nonexistent/Locations.xml"));
    // The optional tells an answer with no places, which is expected here, from no answer yet.
    std::optional<std::vector<GeocodingResult>> found;
    catalog.search(QStringLiteral("Berlin"), [&](std::vector<GeocodingResult> places) { found = std::move(places); });
    ASSERT_TRUE(test::waitUntil([&] { return found.has_value(); }, std::chrono::seconds(30)));
    EXPECT_TRUE(found->empty());
}

} // namespace
} // namespace quayline
