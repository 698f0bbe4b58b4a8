/*
 * Checks the weather widget's options: unit, current location and the place search. The pane works
 * on an instance in the fixture through a binding that counts writes, and gets its scheduler,
 * search and location request as services. Typing starts a wait on virtual time, after which the
 * query reaches a fake search that the test answers by hand, in whatever order it likes. That
 * makes late, outdated, failed and oversized answers repeatable without a network or real waiting.
 */
#include "settingswindow/pages/WeatherWidgetOptions.h"

#include "platform/sim/SimDesktop.h"
#include "tunewell/SettingsPicker.h"
#include "tunewell/SettingsRow.h"
#include "tunewell/SettingsToggle.h"
#include "widgets/weather/WeatherClient.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace quayline {
namespace {

using namespace std::chrono_literals;

// A complete record with the current location off, so the pane starts with the location block
// shown. Tests derive their variants from it.
const WeatherSettings berlin{WidgetTemperatureUnit::celsius, false, 52.52, 13.405, QStringLiteral("Berlin, Germany")};

// Takes the region before the country, the order in which a result is displayed, while
// GeocodingResult has the country first; the two are swapped here.
GeocodingResult place(const QString& name, double latitude, double longitude,
                      std::optional<QString> admin1 = std::nullopt, std::optional<QString> country = std::nullopt) {
    return {name, latitude, longitude, std::move(country), std::move(admin1)};
}

// Empty when nothing is stored or when the settings are of another kind. Otherwise it returns a
// copy, which a later write cannot change.
std::optional<WeatherSettings> storedWeather(const WidgetInstance& instance) {
    if (!instance.builtInSettings) return std::nullopt;
    if (const WeatherSettings* weather = instance.builtInSettings->as<WeatherSettings>()) return *weather;
    return std::nullopt;
}

// A place search that answers only when the test says, remembering every query.
struct FakePlaceSearch {
    // One search that has started and waits for its answer.
    struct Pending {
        QString query;
        std::function<void(WeatherWidgetOptions::PlaceSearchResult)> done;
    };
    // Entries are never removed, so an index counts searches from the start of the test. An old
    // search can still be answered after a newer one, or after its timeout.
    std::vector<Pending> pending;
    QStringList queries;

    // An index for a search that never started throws and so fails the test. The result may also
    // be an error.
    void answer(std::size_t index, WeatherWidgetOptions::PlaceSearchResult result) {
        pending.at(index).done(std::move(result));
    }
};

// One pane over an instance of its own, with the search's waits on the simulated desktop's virtual time.
class WeatherWidgetOptionsTest : public testing::Test {
protected:
    // Creates the instance and then the pane over it, so it has to come before any use of `pane`.
    // No settings at all is a valid start.
    void build(std::optional<BuiltInWidgetSettings> settings) {
        instance = WidgetInstance::make(QStringLiteral("weather"));
        instance.builtInSettings = std::move(settings);
        WeatherWidgetOptions::Services services;
        services.scheduler = &desktop.platform().scheduler();
        // Used when a test has set one; otherwise queries go to the fake, which records them and
        // keeps their callbacks.
        services.searchPlaces = searchOverride
                                    ? searchOverride
                                    : WeatherWidgetOptions::PlaceSearch([this](const QString& query, auto done) {
                                          search.queries << query;
                                          search.pending.push_back({query, std::move(done)});
                                      });
        services.requestLocationAccess = [this] { ++accessRequests; };
        pane =
            std::make_unique<WeatherWidgetOptions>(WidgetBinding<WidgetInstance>{[this] { return instance; },
                                                                                 [this](const WidgetInstance& changed) {
                                                                                     instance = changed;
                                                                                     // Counts writes as well as storing them, so a
                                                                                     // control that writes twice, or a pane that writes
                                                                                     // while it is being built, is noticed.
                                                                                     ++writes;
                                                                                 }},
                                                   services);
        pane->resize(480, 400);
        pane->show();
    }
    // Replaces the whole text in one step, so typing "Zur" is one change and not three.
    void type(const QString& text) { pane->searchField().setText(text); }
    std::optional<WeatherSettings> stored() const { return storedWeather(instance); }
    // Reads just the buttons that are visible, in list order, so hidden ones do not count.
    QStringList shownResults() const {
        QStringList texts;
        for (QAbstractButton* button : pane->resultButtons())
            if (button->isVisibleTo(pane.get())) texts << button->text();
        return texts;
    }
    bool listShown() const { return pane->resultList().isVisibleTo(pane.get()); }

    platform::sim::SimDesktop desktop;
    WidgetInstance instance;
    FakePlaceSearch search;
    // Has to be set before build(), which hands the services to the pane.
    WeatherWidgetOptions::PlaceSearch searchOverride;
    // Declared after the desktop, the instance and the fake, all of which it uses, so it is
    // destroyed before them.
    std::unique_ptr<WeatherWidgetOptions> pane;
    int accessRequests = 0;
    int writes = 0;
};

// What a control does to the instance it is handed.
struct ControlCase {
    const char* name;
    std::optional<BuiltInWidgetSettings> initial;
    // What the pane shows at first.
    QString shownUnit;
    // The state the switch has at first. Without weather settings it is on, and the location block
    // is hidden.
    bool shownOnCurrentLocation;
    bool shownLocationBlock;
    // Must cause exactly one write, as the test counts them.
    std::function<void(WeatherWidgetOptions&)> act;
    WeatherSettings expected;
    bool locationBlockAfter;
    int accessRequests;
};

// GoogleTest finds this by its name and prints the case's name in failure messages instead of its
// raw bytes.
void PrintTo(const ControlCase& c, std::ostream* os) {
    *os << c.name;
}

class WeatherWidgetOptionsControls : public WeatherWidgetOptionsTest,
                                     public testing::WithParamInterface<ControlCase> {};

// First checks that showing the settings neither writes nor asks for anything, then performs one
// action. The whole record is compared, so a field the control does not own must come through
// unchanged.
TEST_P(WeatherWidgetOptionsControls, write_a_complete_weather_record_into_the_instance) {
    const ControlCase& c = GetParam();
    build(c.initial);
    EXPECT_EQ(pane->unitPicker().selection().toString(), c.shownUnit);
    EXPECT_EQ(pane->locationToggle().isChecked(), c.shownOnCurrentLocation);
    EXPECT_EQ(pane->locationBlock().isVisibleTo(pane.get()), c.shownLocationBlock);
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(accessRequests, 0) << "the switch shown on asks nothing";

    c.act(*pane);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(stored(), c.expected);
    EXPECT_EQ(pane->locationBlock().isVisibleTo(pane.get()), c.locationBlockAfter);
    EXPECT_EQ(accessRequests, c.accessRequests);
}

// Builds an action from the unit's raw string. The inner function keeps only the pointer, which is
// fine for the string literals used below.
const auto chooseUnit = [](const char* raw) {
    return [raw](WeatherWidgetOptions& pane) { pane.unitPicker().choose(QString::fromLatin1(raw)); };
};
// Goes through a click and not setChecked(), so the switch reacts as it does for a user.
const auto flipLocation = [](WeatherWidgetOptions& pane) { pane.locationToggle().click(); };

// Takes the record by value and returns the changed copy, so `berlin` itself stays as it is.
WeatherSettings with(WeatherSettings settings, const std::function<void(WeatherSettings&)>& change) {
    change(settings);
    return settings;
}

// Each row gives the starting settings, what is shown, the action and the outcome. Switching the
// current location on hides the city but keeps its name and coordinates, so the last row, which
// starts from that state, gets `berlin` back by switching it off. Only the change to on counts an
// access request; a switch that is on by default and gets switched off counts none.
INSTANTIATE_TEST_SUITE_P(
    Rows, WeatherWidgetOptionsControls,
    testing::Values(
        ControlCase{"NoSettingsTakesTheDefaultsForTheOtherFields", std::nullopt, "system", true, false,
                    chooseUnit("celsius"), WeatherSettings{WidgetTemperatureUnit::celsius, true, 0, 0, {}}, false, 0},
        ControlCase{"AnotherKindIsReplaced", BuiltInWidgetSettings(ClockSettings{}), "system", true, false,
                    flipLocation, WeatherSettings{WidgetTemperatureUnit::system, false, 0, 0, {}}, true, 0},
        ControlCase{"UnitKeepsTheCity", BuiltInWidgetSettings(berlin), "celsius", false, true, chooseUnit("fahrenheit"),
                    with(berlin, [](auto& s) { s.temperatureUnit = WidgetTemperatureUnit::fahrenheit; }), true, 0},
        ControlCase{"CurrentLocationOnHidesButKeepsTheCityAndAsksForAccess", BuiltInWidgetSettings(berlin), "celsius",
                    false, true, flipLocation, with(berlin, [](auto& s) { s.useCurrentLocation = true; }), false, 1},
        ControlCase{"CurrentLocationOffShowsTheKeptCity",
                    BuiltInWidgetSettings(with(berlin, [](auto& s) { s.useCurrentLocation = true; })), "celsius", true,
                    false, flipLocation, berlin, true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The switch starts off, so three clicks give on, off, on: two changes to on and two requests.
TEST_F(WeatherWidgetOptionsTest, asks_for_location_access_on_each_change_to_on) {
    build(BuiltInWidgetSettings(berlin));
    for (int i = 0; i < 3; ++i)
        pane->locationToggle().click();
    EXPECT_EQ(accessRequests, 2);
}

TEST_F(WeatherWidgetOptionsTest, shows_the_stored_city_with_a_clear_button_that_goes_back_to_the_time_zone) {
    build(BuiltInWidgetSettings(berlin));
    EXPECT_EQ(pane->locationRow().description(), QStringLiteral("Berlin, Germany"));
    ASSERT_TRUE(pane->clearButton().isVisibleTo(pane.get())) << "shown while the field is empty";
    // Starts a wait for a search that is still pending when the clear button is clicked.
    type(QStringLiteral("Zu"));
    pane->clearButton().click();
    // Clearing removes the name and the coordinates and keeps the unit and the switch. Coordinates
    // of 0 and 0 without a name show as the time zone's place.
    EXPECT_EQ(stored(), (WeatherSettings{WidgetTemperatureUnit::celsius, false, 0, 0, {}}));
    EXPECT_EQ(pane->locationRow().description(), QStringLiteral("Auto-detected from timezone"));
    EXPECT_FALSE(pane->clearButton().isVisibleTo(pane.get()));
    EXPECT_EQ(pane->searchField().text(), QString());
    // Well past the 300 ms after which the typed text would have been searched.
    desktop.advance(1s);
    EXPECT_TRUE(search.queries.isEmpty()) << "clearing cancels the pending search";
}

TEST_F(WeatherWidgetOptionsTest, searches_only_the_text_left_alone_and_choosing_a_result_stores_it) {
    build(BuiltInWidgetSettings(WeatherSettings{WidgetTemperatureUnit::fahrenheit, false, 0, 0, {}}));
    // Each change starts the 300 ms wait again. "Spr" is replaced after 200 ms and never searched;
    // "Spri" is still waiting after 299 ms and is searched at 300, which is 500 ms after the first
    // text.
    type(QStringLiteral("Spr"));
    desktop.advance(200ms);
    type(QStringLiteral("Spri"));
    desktop.advance(299ms);
    EXPECT_TRUE(search.queries.isEmpty());
    desktop.advance(1ms);
    EXPECT_EQ(search.queries, QStringList{QStringLiteral("Spri")});

    // The second place has no region, so its text must skip that part without leaving an extra
    // comma.
    search.answer(
        0, std::vector{place("Springfield", 39.8, -89.65, QStringLiteral("Illinois"), QStringLiteral("United States")),
                       place("Springfield", 37.2, -93.3, std::nullopt, QStringLiteral("United States"))});
    EXPECT_EQ(shownResults(), (QStringList{QStringLiteral("Springfield, Illinois, United States"),
                                           QStringLiteral("Springfield, United States")}));
    EXPECT_TRUE(listShown());

    pane->resultButtons().at(0)->click();
    // The choice fills in the coordinates and stores the full text as the name, region and country
    // included. The unit, Fahrenheit here, is left alone.
    EXPECT_EQ(stored(), (WeatherSettings{WidgetTemperatureUnit::fahrenheit, false, 39.8, -89.65,
                                         QStringLiteral("Springfield, Illinois, United States")}));
    EXPECT_EQ(pane->searchField().text(), QString());
    EXPECT_TRUE(pane->searchResults().empty());
    EXPECT_FALSE(listShown());
    EXPECT_EQ(pane->locationRow().description(), QStringLiteral("Springfield, Illinois, United States"));
    EXPECT_TRUE(pane->clearButton().isVisibleTo(pane.get()));
}

TEST_F(WeatherWidgetOptionsTest, fewer_than_two_characters_empty_the_list_at_once_without_a_search) {
    build(BuiltInWidgetSettings(berlin));
    type(QStringLiteral("Zu"));
    desktop.advance(300ms);
    search.answer(0, std::vector{place("Zug", 47.17, 8.52)});
    ASSERT_EQ(shownResults(), QStringList{QStringLiteral("Zug")});

    // The list empties at once, with no wait; results for the longer text would no longer fit the
    // field.
    type(QStringLiteral("Z"));
    EXPECT_TRUE(pane->searchResults().empty());
    EXPECT_FALSE(listShown());
    // One character as the reader sees it, though two code points.
    type(QStringLiteral("e\u0301"));
    // An "e" followed by a combining accent is one character to a reader, so it is too short to
    // search. Counting code units would give two and start one. The single query is still "Zu".
    desktop.advance(1s);
    EXPECT_EQ(search.queries.size(), 1);
    EXPECT_FALSE(pane->isSearching());
}

TEST_F(WeatherWidgetOptionsTest, an_answer_for_an_older_text_never_replaces_the_newer_list) {
    build(BuiltInWidgetSettings(berlin));
    type(QStringLiteral("Zur"));
    desktop.advance(300ms);
    type(QStringLiteral("Zug"));
    desktop.advance(300ms);
    ASSERT_EQ(search.queries, (QStringList{QStringLiteral("Zur"), QStringLiteral("Zug")}));

    // Answers the second search first. The first one's answer then comes late and must not replace
    // the list.
    search.answer(1, std::vector{place("Zug", 47.17, 8.52)});
    search.answer(0, std::vector{place("Zürich", 47.37, 8.55)});
    EXPECT_EQ(shownResults(), QStringList{QStringLiteral("Zug")});

    // And an old answer that comes first is dropped too.
    type(QStringLiteral("Spring"));
    desktop.advance(300ms);
    type(QStringLiteral("Springf"));
    desktop.advance(300ms);
    // Index 2 belongs to "Spring", the older of the two. Its answer is dropped and does not end
    // the search either, as the one for "Springf" is still running.
    search.answer(2, std::vector{place("Springfield Green", 51.0, -1.0)});
    EXPECT_TRUE(pane->isSearching());
    search.answer(3, WeatherError::of(WeatherError::Case::platformError));
    EXPECT_TRUE(pane->searchResults().empty()) << "a failed search gives an empty list";
    EXPECT_FALSE(pane->isSearching());
}

// The first search fills the list, so that the timeout after the second has something to clear.
TEST_F(WeatherWidgetOptionsTest, a_search_that_does_not_answer_is_given_up_and_a_huge_answer_is_cut_short) {
    build(BuiltInWidgetSettings(berlin));
    type(QStringLiteral("Zu"));
    desktop.advance(300ms);
    search.answer(0, std::vector{place("Zug", 47.17, 8.52)});

    type(QStringLiteral("Zur"));
    desktop.advance(300ms);
    // The timeout counts from the start of the search, after the 300 ms wait. One millisecond
    // before it the pane is still searching; at exactly that time it gives up.
    desktop.advance(WeatherWidgetOptions::searchTimeout - 1ms);
    EXPECT_TRUE(pane->isSearching());
    desktop.advance(1ms);
    EXPECT_FALSE(pane->isSearching());
    EXPECT_TRUE(pane->searchResults().empty());
    // The callback can still be called after the timeout, and must be harmless then.
    search.answer(1, std::vector{place("Zürich", 47.37, 8.55)});
    EXPECT_TRUE(pane->searchResults().empty()) << "the late answer is ignored";

    type(QStringLiteral("Spr"));
    desktop.advance(300ms);
    // The answer is far longer than the limit, and it is the first `resultLimit` places that get
    // buttons, in the order given.
    std::vector<GeocodingResult> many;
    for (int i = 0; i < 50000; ++i)
        many.push_back(place(QStringLiteral("Springfield %1").arg(i), i * 0.001, 0));
    search.answer(2, many);
    ASSERT_EQ(pane->resultButtons().size(), qsizetype(WeatherWidgetOptions::resultLimit));
    EXPECT_EQ(pane->resultButtons().front()->text(), QStringLiteral("Springfield 0"));
}

TEST_F(WeatherWidgetOptionsTest, the_weather_clients_search_finds_places_of_its_list_and_none_for_blanks) {
    WeatherClient::Configuration configuration;
    // Reads a fixture file of places, so the real client's search runs against fixed data.
    configuration.placesFile = QStringLiteral(QUAYLINE_WEATHER_FIXTURES "/Places.xml");
    WeatherClient client(desktop.platform(), configuration);
    // Records the query before passing it on, as the fake would, so a test can tell a search that
    // found nothing from one that never started.
    searchOverride = [this, &client](const QString& query, auto done) {
        search.queries << query;
        client.searchPlaces(query, std::move(done));
    };
    build(BuiltInWidgetSettings(berlin));

    type(QStringLiteral("zür"));
    desktop.advance(300ms);
    // Lets the client's work and its answer run before the results are read.
    desktop.settle();
    EXPECT_EQ(shownResults(), QStringList{QStringLiteral("Zürich, Switzerland")});

    // Two blanks pass the length check, so they do reach the client. It answers with an empty
    // list, which must end the search like any other answer.
    type(QStringLiteral("  "));
    desktop.advance(300ms);
    desktop.settle();
    EXPECT_EQ(search.queries, (QStringList{QStringLiteral("zür"), QStringLiteral("  ")})) << "two spaces are searched";
    EXPECT_FALSE(pane->isSearching());
    EXPECT_TRUE(pane->searchResults().empty());
}

} // namespace
} // namespace quayline
