/*
 * Pins down how built-in widget settings are read from JSON, written back and filled with
 * defaults, and how now-playing sources are limited and named. The stored form is an object with a
 * kind string and a payload under a key of that same name; fromJson() checks both, and as<>() then
 * gives access to the concrete settings type. Tests that depend on installed applications first
 * put a scoped lookup in place, because that lookup is static state shared between tests.
 */
#include "model/BuiltInWidgetSettings.h"

#include "model/DockItem.h"
#include "platform/FileViewer.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QSet>

namespace quayline {
namespace {

// Malformed text, or a top level that is not an object, gives an empty object and no error. The
// literals in the refusal cases must therefore be well-formed JSON, or they would be refused for
// lacking a kind and not for the reason in their name.
QJsonObject parse(const char* text) {
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

MediaSourceApplication source(const char* id, const char* name) {
    return {QString::fromLatin1(id), QString::fromLatin1(name)};
}

// Installs an application lookup that knows only the given entries for the test's lifetime.
class InstalledApps {
public:
    // The lambda holds its own copy of the list, so it stays valid after the constructor's
    // argument is gone. Ids are compared exactly, the first match wins, and nullopt means that the
    // application is not installed.
    explicit InstalledApps(std::vector<platform::InstalledApplication> apps) {
        MediaSourceApplication::setApplicationLookup(
            [apps](const QString& id) -> std::optional<platform::InstalledApplication> {
                for (const auto& app : apps)
                    if (app.bundleIdentifier == id) return app;
                return std::nullopt;
            });
    }
    // Sets an empty lookup and does not bring back an earlier one, so two of these objects must
    // not be nested.
    ~InstalledApps() { MediaSourceApplication::setApplicationLookup({}); }
};

// An entry with an empty name is how the tests reach the case of an installed application that
// offers no display name.
platform::InstalledApplication app(const char* id, const char* path, const char* name = "") {
    return {QString::fromLatin1(id), QString::fromLatin1(path), QString::fromLatin1(name)};
}

TEST(BuiltInWidgetSettingsTest, empty_clock_and_weather_payloads_read_their_defaults) {
    // An empty payload is enough, but its key has to be there: a clock kind without a clock
    // payload is among the refused cases below.
    const auto clock = BuiltInWidgetSettings::fromJson(parse(R"({"kind": "clock", "clock": {}})"));
    ASSERT_TRUE(clock && clock->as<ClockSettings>());
    const ClockSettings& c = *clock->as<ClockSettings>();
    EXPECT_TRUE(c.showAnalogFace);
    EXPECT_FALSE(c.use24Hour || c.showDate || c.showSeconds);
    EXPECT_EQ(c.dateFormat, ClockDateFormat::system);
    EXPECT_TRUE(c.timezoneIdentifier.isEmpty());

    // A null latitude counts as absent, so the result equals default settings. A latitude given as
    // text is refused instead.
    const auto weather = BuiltInWidgetSettings::fromJson(parse(R"({"kind": "weather", "weather": {"locationLat": null}})"));
    ASSERT_TRUE(weather && weather->as<WeatherSettings>());
    EXPECT_EQ(*weather->as<WeatherSettings>(), WeatherSettings{});
    EXPECT_TRUE(weather->as<WeatherSettings>()->useCurrentLocation);
    EXPECT_EQ(weather->as<WeatherSettings>()->temperatureUnit, WidgetTemperatureUnit::system);
}

struct BadSettings {
    // Becomes the suffix of the generated test's name, so it must be unique and hold only letters,
    // digits and underscores.
    const char* name;
    const char* json;
};

class BuiltInWidgetSettingsFailureTest : public testing::TestWithParam<BadSettings> {};

TEST_P(BuiltInWidgetSettingsFailureTest, refuses_the_settings) {
    // Starts empty, so a text found here afterwards must have come from the refused read.
    QString error;
    EXPECT_FALSE(BuiltInWidgetSettings::fromJson(parse(GetParam().json), &error));
    EXPECT_FALSE(error.isEmpty());
}

// The first five cases break the outer form, the others a single value inside the payload. One
// wrong value refuses the whole settings; it does not fall back to that field's default.
// KindCapitalised changes the payload key along with the kind, so the two still match each other
// and only the case-sensitive kind name can cause the refusal.
INSTANTIATE_TEST_SUITE_P(
    Cases, BuiltInWidgetSettingsFailureTest,
    testing::Values(
        BadSettings{"NoKind", R"({"clock": {}})"},
        BadSettings{"KindOfAnotherWidget", R"({"kind": "battery", "battery": {}})"},
        BadSettings{"KindCapitalised", R"({"kind": "Clock", "Clock": {}})"},
        BadSettings{"PayloadOfAnotherKind", R"({"kind": "clock", "weather": {}})"},
        BadSettings{"PayloadNotAnObject", R"({"kind": "trash", "trash": []})"},
        BadSettings{"UnknownDateFormat", R"({"kind": "clock", "clock": {"dateFormat": "yearFirst"}})"},
        BadSettings{"UnknownTemperatureUnit", R"({"kind": "weather", "weather": {"temperatureUnit": "kelvin"}})"},
        BadSettings{"UnknownPanelMode", R"({"kind": "nowPlaying", "nowPlaying": {"panelMode": "huge"}})"},
        BadSettings{"BooleanAsText", R"({"kind": "showDesktop", "showDesktop": {"hidesDock": "yes"}})"},
        BadSettings{"LatitudeAsText", R"({"kind": "weather", "weather": {"locationLat": "52.5"}})"},
        BadSettings{"PathNotAString", R"({"kind": "trash", "trash": {"fullIconPath": 3}})"},
        BadSettings{"SourcesNotAList", R"({"kind": "nowPlaying", "nowPlaying": {"mediaSourceApplications": {}}})"},
        BadSettings{"SourceWithoutName",
                    R"({"kind": "nowPlaying", "nowPlaying": {"mediaSourceApplications": [{"bundleIdentifier": "a"}]}})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BuiltInWidgetSettingsTest, encodes_exactly_the_kind_and_its_payload_and_reads_it_back) {
    ClockSettings clock;
    // Fields are moved away from their defaults, because a value lost in writing or reading would
    // otherwise come back as the same default and go unnoticed.
    clock.use24Hour = true;
    clock.dateFormat = ClockDateFormat::dayMonth;
    clock.timezoneIdentifier = QStringLiteral("Europe/Berlin");
    WeatherSettings weather;
    weather.temperatureUnit = WidgetTemperatureUnit::fahrenheit;
    weather.locationLat = -33.9;
    NowPlayingSettings nowPlaying;
    nowPlaying.panelMode = NowPlayingPanelMode::full;
    // Given explicitly because settings without a source list are filled from the installed
    // applications when read, which could hide a list that was never written.
    nowPlaying.mediaSourceApplications = {source("org.example.player", "Player")};
    TrashSettings trash;
    trash.fullIconPath = QStringLiteral("/home/me/full.png");
    for (const BuiltInWidgetSettings& settings :
         {BuiltInWidgetSettings(clock), BuiltInWidgetSettings(weather), BuiltInWidgetSettings(nowPlaying),
          BuiltInWidgetSettings(ShowDesktopSettings{QStringLiteral("desktopcomputer"), true}),
          BuiltInWidgetSettings(trash)}) {
        const QJsonObject json = settings.toJson();
        const QString kind = BuiltInWidgetSettings::kindName(settings.kind());
        // QJsonObject returns its keys in sorted order, so the expected pair is sorted as well:
        // clock comes before kind, but nowPlaying after it. Comparing the whole list also rules
        // out extra keys.
        QStringList keys{kind, QStringLiteral("kind")};
        keys.sort();
        EXPECT_EQ(json.keys(), keys);
        EXPECT_EQ(json.value("kind").toString(), kind);
        EXPECT_EQ(BuiltInWidgetSettings::fromJson(json), settings) << kind.toStdString();
    }
    // An unset path is left out of the payload altogether. The clock differs: only three of its
    // fields were changed, yet six are written, so fields still at their defaults are stored too.
    EXPECT_EQ(BuiltInWidgetSettings(TrashSettings{}).toJson().value("trash").toObject(), QJsonObject());
    EXPECT_EQ(BuiltInWidgetSettings(clock).toJson().value("clock").toObject().size(), 6);
}

TEST(BuiltInWidgetSettingsTest, per_type_defaults_go_by_the_exact_type_id) {
    // With no application known to the lookup, the now-playing defaults cannot depend on the
    // machine that runs the test.
    const InstalledApps installed({});
    EXPECT_EQ(BuiltInWidgetSettings::defaults(QStringLiteral("clock")), BuiltInWidgetSettings(ClockSettings{}));
    EXPECT_EQ(BuiltInWidgetSettings::defaults(QStringLiteral("weather")), BuiltInWidgetSettings(WeatherSettings{}));
    EXPECT_EQ(BuiltInWidgetSettings::defaults(QStringLiteral("showDesktop"))->as<ShowDesktopSettings>()->symbol,
              QStringLiteral("window.awning"));
    EXPECT_EQ(BuiltInWidgetSettings::defaults(QStringLiteral("trash")), BuiltInWidgetSettings(TrashSettings{}));
    const auto nowPlaying = BuiltInWidgetSettings::defaults(QStringLiteral("nowPlaying"));
    ASSERT_TRUE(nowPlaying && nowPlaying->as<NowPlayingSettings>());
    EXPECT_EQ(nowPlaying->as<NowPlayingSettings>()->idleSymbol, QStringLiteral("music.quarternote.3"));
    // The match is exact, capitals included, so Clock gets nothing although clock has defaults. An
    // empty result is the normal answer for an id without settings here.
    for (const char* other : {"battery", "", "Clock", "calendar"})
        EXPECT_FALSE(BuiltInWidgetSettings::defaults(QString::fromLatin1(other))) << other;
}

TEST(BuiltInWidgetSettingsTest, now_playing_without_sources_gets_the_installed_defaults_in_order) {
    // Safari is listed before Music on purpose: the result must follow the order of the built-in
    // defaults, not of this list. The entries carry no name and their file names are lower case,
    // so the expected names Music and Safari come from the defaults as well.
    const InstalledApps installed({app("com.apple.Safari", "/apps/safari.desktop"),
                                   app("com.apple.Music", "/apps/music.desktop")});
    const auto settings =
        BuiltInWidgetSettings::fromJson(parse(R"({"kind": "nowPlaying", "nowPlaying": {"idleSymbol": "radio"}})"));
    ASSERT_TRUE(settings && settings->as<NowPlayingSettings>());
    EXPECT_EQ(settings->as<NowPlayingSettings>()->idleSymbol, QStringLiteral("radio"));
    EXPECT_EQ(settings->as<NowPlayingSettings>()->mediaSourceApplications,
              (std::vector{source("com.apple.Music", "Music"), source("com.apple.Safari", "Safari")}));
    EXPECT_EQ(NowPlayingSettings::defaults().mediaSourceApplications,
              settings->as<NowPlayingSettings>()->mediaSourceApplications);
}

TEST(BuiltInWidgetSettingsTest, stored_sources_lose_repeats_and_everything_past_the_third) {
    // The repeat goes before the cut to three. From a, b, a, c, d the second a is dropped, leaving
    // a, b, c, d, and the cut then removes d. Cutting first would leave only a and b. The earlier
    // entry wins, so the name stays First A.
    const auto settings = BuiltInWidgetSettings::fromJson(parse(R"({"kind": "nowPlaying", "nowPlaying": {
        "mediaSourceApplications": [{"bundleIdentifier": "a", "name": "First A"}, {"bundleIdentifier": "b", "name": "B"},
            {"bundleIdentifier": "a", "name": "Second A"}, {"bundleIdentifier": "c", "name": "C"},
            {"bundleIdentifier": "d", "name": "D"}]}})"));
    ASSERT_TRUE(settings && settings->as<NowPlayingSettings>());
    EXPECT_EQ(settings->as<NowPlayingSettings>()->mediaSourceApplications,
              (std::vector{source("a", "First A"), source("b", "B"), source("c", "C")}));
    // Normalising does not fill in the installed defaults; an empty list stays empty.
    EXPECT_TRUE(normalizedMediaSourceApplications({}).empty());
}

TEST(BuiltInWidgetSettingsTest, a_source_shows_the_installed_apps_name_else_its_own) {
    // The two entries separate the steps of the name search: the application's own name, then the
    // base name of its file, and the stored name only when the application is not installed.
    const InstalledApps installed({app("org.example.named", "/apps/org.example.named.desktop", "Named Player"),
                                   app("org.example.bare", "/apps/bare-player.desktop")});
    EXPECT_EQ(source("org.example.named", "Stored").displayName(), QStringLiteral("Named Player"));
    // Installed but nameless, so /apps/bare-player.desktop supplies bare-player, ahead of the
    // stored name.
    EXPECT_EQ(source("org.example.bare", "Stored").displayName(), QStringLiteral("bare-player"));
    EXPECT_EQ(source("org.example.missing", "Stored").displayName(), QStringLiteral("Stored"));

    const DockItem item = source("org.example.named", "Stored").dockItem();
    EXPECT_EQ(item.bundleIdentifier, QStringLiteral("org.example.named"));
    EXPECT_EQ(item.applicationPath, QStringLiteral("/apps/org.example.named.desktop"));
    // An application that is not installed still gives an item, but one without a path.
    EXPECT_FALSE(source("org.example.missing", "Stored").dockItem().applicationPath);
}

} // namespace
} // namespace quayline
