#include "widgets/weather/WeatherPlaceCatalog.h"

#include "support/WaitUntil.h"

#include <QFile>

#include <gtest/gtest.h>

namespace quayline {
namespace {

std::vector<GeocodingResult> fixturePlaces() {
    QFile file(QStringLiteral(QUAYLINE_WEATHER_FIXTURES "/Places.xml"));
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
    ASSERT_EQ(places.size(), 8u);
    EXPECT_EQ(places[0], (GeocodingResult{"Springfield", 39.801111, -89.643611, "United States", "Illinois"}));
    // A city straight under its country has no state.
    EXPECT_EQ(places[4].displayName(), "Zürich, Switzerland");
}

struct SearchCase {
    const char* name;
    const char* query;
    QStringList expected;
};

class WeatherPlaceSearch : public testing::TestWithParam<SearchCase> {};

TEST_P(WeatherPlaceSearch, puts_exact_names_before_prefixes_in_file_order) {
    EXPECT_EQ(displayNames(WeatherPlaceCatalog::matching(fixturePlaces(), QString::fromUtf8(GetParam().query))),
              GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WeatherPlaceSearch,
    testing::Values(
        // The same coordinates twice give one place.
        SearchCase{"a_name_in_two_countries",
                   "  springfield \n",
                   {"Springfield, Illinois, United States", "Springfield, Missouri, United States",
                    "Springfield, United Kingdom", "Springfield Green, United Kingdom"}},
        SearchCase{"accents_do_not_count", "ZURICH", {"Zürich, Switzerland"}},
        SearchCase{"a_prefix", "Zu", {"Zürich, Switzerland", "Zug, Switzerland"}},
        SearchCase{"with_the_state", "springfield, missouri", {"Springfield, Missouri, United States"}},
        SearchCase{"blank", " \n\t", {}}, SearchCase{"nothing_fits", "Atlantis", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WeatherPlaceCatalog, names_the_nearest_city_within_fifty_kilometres) {
    const auto places = fixturePlaces();
    const auto berlin = WeatherPlaceCatalog::nearestOf(places, 52.40, 13.06); // Potsdam, about 25 km away
    ASSERT_TRUE(berlin);
    EXPECT_EQ(berlin->name, "Berlin");
    EXPECT_EQ(WeatherPlaceCatalog::nearestOf(places, 47.25, 8.53)->name, "Zug"); // nearer Zug than Zürich
    EXPECT_FALSE(WeatherPlaceCatalog::nearestOf(places, 53.55, 10.0)); // Hamburg: 250 km from Berlin
    EXPECT_FALSE(WeatherPlaceCatalog::nearestOf(places, std::nan(""), 13.4));
}

TEST(WeatherPlaceCatalog, a_missing_file_has_no_places) {
    WeatherPlaceCatalog catalog(QStringLiteral("/nonexistent/Locations.xml"));
    std::optional<std::vector<GeocodingResult>> found;
    catalog.search(QStringLiteral("Berlin"), [&](std::vector<GeocodingResult> places) { found = std::move(places); });
    ASSERT_TRUE(test::waitUntil([&] { return found.has_value(); }, std::chrono::seconds(30)));
    EXPECT_TRUE(found->empty());
}

} // namespace
} // namespace quayline
