/*
 * Takes dock profiles and their colours through JSON and through the settings store and checks
 * what comes back. Most of the profile tests start either from one fully filled profile or from a
 * minimal JSON object with an id, a name and an empty item list, and then change a single aspect,
 * so a failure points to one rule. The last tests read and write through SettingsStore on top of a
 * temporary store, where a profile list is decoded element by element.
 */
#include "model/DockProfile.h"
#include "model/ProfileKeys.h"

#include "settings/store/StoredJson.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

namespace quayline {
namespace {

// Text that is not valid JSON gives an empty object here, not an error. Keep the literals
// well-formed, because a typo shows up later as missing keys.
QJsonObject parse(const char* text) {
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// The scalar fields differ from their defaults, so a field lost in a round trip comes back as its
// default and breaks the comparison. Opacity 0.8 and scale 2.25 also lie inside the accepted
// ranges, because reading would otherwise clamp them and the round trip would no longer be exact.
DockProfile fullProfile() {
    DockProfile profile;
    profile.id = QStringLiteral("6F1C2A4E-0000-4000-8000-000000000001");
    profile.name = QStringLiteral("Work");
    profile.configuration.pinnedItems = {DockItem::app(QStringLiteral("org.example.mail"), QStringLiteral("Mail")),
                                         DockItem::separator(QStringLiteral("sep-1"))};
    profile.icon = QStringLiteral("briefcase");
    profile.customIconPath = QStringLiteral("/icons/work.png");
    profile.linkedAppBundleIds = {QStringLiteral("org.example.mail"), QStringLiteral("org.example.chat")};
    profile.isEnabled = false;
    profile.backgroundImagePath = QStringLiteral("/pictures/bg.jpg");
    profile.backgroundImageOpacity = 0.8;
    profile.backgroundImageScale = 2.25;
    profile.highlightedAppGradients = {{QStringLiteral("org.example.mail"), {{0.1, 0.2, 0.3}, {1, 0.5, 0}}}};
    // An app entry with an empty colour list is not the same as no entry, and a round trip has to
    // keep it.
    profile.appCardTints = {{QStringLiteral("org.example.chat"), {}}};
    return profile;
}

TEST(DockProfileTest, round_trips_every_field_and_omits_absent_optionals) {
    const DockProfile profile = fullProfile();
    // fromJson returns an optional, so this comparison also fails when the profile cannot be read
    // at all.
    EXPECT_EQ(DockProfile::fromJson(profile.toJson()), profile);

    DockProfile plain = profile;
    plain.customIconPath.reset();
    plain.backgroundImagePath.reset();
    plain.highlightedAppGradients.clear();
    plain.appCardTints.clear();
    const QJsonObject json = plain.toJson();
    EXPECT_FALSE(json.contains(QStringLiteral("customIconPath")));
    EXPECT_FALSE(json.contains(QStringLiteral("backgroundImagePath")));
    // Absent optionals leave out their key, but emptied maps are still written, as empty objects.
    // Both forms must read back to an equal profile.
    EXPECT_EQ(json.value(QStringLiteral("highlightedAppGradients")), QJsonObject());
    EXPECT_EQ(json.value(QStringLiteral("appCardTints")), QJsonObject());
    EXPECT_EQ(json.value(QStringLiteral("linkedAppBundleIds")).toArray().size(), 2);
    EXPECT_EQ(DockProfile::fromJson(json), plain);
}

TEST(DockProfileTest, missing_optional_keys_read_as_defaults) {
    // Only the id, the name and a configuration with its item list are present, which is the least
    // that can be read.
    const auto profile = DockProfile::fromJson(parse(R"({"id":"a","name":"A","configuration":{"pinnedItems":[]}})"));
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->icon, QStringLiteral("square.grid.2x2"));
    EXPECT_TRUE(profile->isEnabled);
    EXPECT_EQ(profile->customIconPath, std::nullopt);
    EXPECT_EQ(profile->backgroundImagePath, std::nullopt);
    EXPECT_EQ(profile->backgroundImageOpacity, 0.3);
    EXPECT_EQ(profile->backgroundImageScale, 1.0);
    EXPECT_TRUE(profile->linkedAppBundleIds.isEmpty());
    EXPECT_TRUE(profile->highlightedAppGradients.empty());
    EXPECT_TRUE(profile->appCardTints.empty());
}

struct LinkedAppsCase {
    const char* name;
    // A raw piece of JSON that is appended after the configuration. It must begin with a comma, or
    // be empty when no key is added.
    const char* extraKeys;
    QStringList expected;
};

class DockProfileLinkedAppsTest : public testing::TestWithParam<LinkedAppsCase> {};

TEST_P(DockProfileLinkedAppsTest, reads_linked_apps_normalized) {
    // The first part leaves its outer object open, and the final "}" closes it after the extra
    // keys.
    const QByteArray text =
        QByteArray(R"({"id":"a","name":"A","configuration":{"pinnedItems":[]})") + GetParam().extraKeys + "}";
    const auto profile = DockProfile::fromJson(QJsonDocument::fromJson(text).object());
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->linkedAppBundleIds, GetParam().expected);
    const QJsonObject written = profile->toJson();
    // The single-identifier key is accepted when reading but not written again. A profile that had
    // "linkedAppBundleId" set to "x.a" is saved with a one-element "linkedAppBundleIds" array.
    EXPECT_FALSE(written.contains(QStringLiteral("linkedAppBundleId")));
    EXPECT_EQ(written.value(QStringLiteral("linkedAppBundleIds")).toArray().size(), GetParam().expected.size());
}

// The list x.a, empty, x.a, x.b becomes x.a, x.b: empty strings go, the first of two equal entries
// stays, and the order is kept. If the array key is present it decides, even when empty, so the
// older key beside it is ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, DockProfileLinkedAppsTest,
    testing::Values(
        LinkedAppsCase{"array_drops_empty_and_repeats",
                       R"(,"linkedAppBundleIds":["x.a","","x.a","x.b"])",
                       {QStringLiteral("x.a"), QStringLiteral("x.b")}},
        LinkedAppsCase{"array_is_case_sensitive",
                       R"(,"linkedAppBundleIds":["x.A","x.a"])",
                       {QStringLiteral("x.A"), QStringLiteral("x.a")}},
        LinkedAppsCase{"legacy_single_identifier", R"(,"linkedAppBundleId":"x.a")", {QStringLiteral("x.a")}},
        LinkedAppsCase{"legacy_empty_string", R"(,"linkedAppBundleId":"")", {}},
        LinkedAppsCase{"array_wins_over_legacy", R"(,"linkedAppBundleIds":[],"linkedAppBundleId":"x.a")", {}},
        LinkedAppsCase{"neither_key", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadProfileCase {
    const char* name;
    const char* text;
};

class DockProfileBadJsonTest : public testing::TestWithParam<BadProfileCase> {};

TEST_P(DockProfileBadJsonTest, cannot_be_read) {
    QString error;
    EXPECT_EQ(DockProfile::fromJson(parse(GetParam().text), &error), std::nullopt);
    // The string starts out empty, so any text in it was put there by the failed read. Callers can
    // rely on a reason being given.
    EXPECT_FALSE(error.isEmpty());
}

// A missing optional key falls back to its default, but a key that is present with the wrong type
// makes the whole profile unreadable. This reaches into nested values too: one tint colour without
// "blue" is enough to reject everything.
INSTANTIATE_TEST_SUITE_P(
    Cases, DockProfileBadJsonTest,
    testing::Values(
        BadProfileCase{"no_configuration", R"({"id":"a","name":"A"})"},
        BadProfileCase{"no_id", R"({"name":"A","configuration":{"pinnedItems":[]}})"},
        BadProfileCase{"name_not_string", R"({"id":"a","name":3,"configuration":{"pinnedItems":[]}})"},
        BadProfileCase{"configuration_without_items", R"({"id":"a","name":"A","configuration":{}})"},
        BadProfileCase{"enabled_not_bool",
                       R"({"id":"a","name":"A","configuration":{"pinnedItems":[]},"isEnabled":"no"})"},
        BadProfileCase{"opacity_not_number",
                       R"({"id":"a","name":"A","configuration":{"pinnedItems":[]},"backgroundImageOpacity":"x"})"},
        BadProfileCase{"legacy_not_string",
                       R"({"id":"a","name":"A","configuration":{"pinnedItems":[]},"linkedAppBundleId":4})"},
        BadProfileCase{
            "color_missing_blue",
            R"({"id":"a","name":"A","configuration":{"pinnedItems":[]},"appCardTints":{"k":[{"red":1,"green":1}]}})"}),
    [](const auto& info) { return std::string(info.param.name); });

// The background picture is drawn at its scale: a number from outside is held to what the sliders offer, and one
// that is not finite (only another writer's JSON value can be) reads as the default.
struct BoundedNumberCase {
    const char* name;
    // The same number is stored as both scale and opacity, and the two expected results differ
    // because each field has its own range.
    double stored;
    double scale;
    double opacity;
};

void PrintTo(const BoundedNumberCase& row, std::ostream* out) {
    *out << row.name;
}

class DockProfileBoundedNumberTest : public testing::TestWithParam<BoundedNumberCase> {};

TEST_P(DockProfileBoundedNumberTest, reads_inside_the_sliders_range) {
    QJsonObject json = fullProfile().toJson();
    // insert replaces the valid values from the full profile. The object goes straight to fromJson
    // without becoming text, because JSON text cannot express NaN and the value would be lost on
    // the way.
    json.insert(QStringLiteral("backgroundImageScale"), GetParam().stored);
    json.insert(QStringLiteral("backgroundImageOpacity"), GetParam().stored);
    const auto profile = DockProfile::fromJson(json);
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->backgroundImageScale, GetParam().scale);
    EXPECT_EQ(profile->backgroundImageOpacity, GetParam().opacity);
}

INSTANTIATE_TEST_SUITE_P(Numbers, DockProfileBoundedNumberTest,
                         testing::Values(BoundedNumberCase{"Three_hundred", 300, 3, 1},
                                         BoundedNumberCase{"Near_the_limit", 1e308, 3, 1},
                                         BoundedNumberCase{"Negative", -1e308, 0.25, 0.05},
                                         BoundedNumberCase{"Not_a_number", std::nan(""), 1, 0.3},
                                         BoundedNumberCase{"Inside", 0.5, 0.5, 0.5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DockProfileTest, equality_follows_item_order_and_nan_never_equal) {
    DockProfile a = fullProfile();
    DockProfile b = a;
    // Both profiles hold the same items, so only their positions can make them unequal.
    std::swap(b.configuration.pinnedItems[0], b.configuration.pinnedItems[1]);
    EXPECT_NE(a, b);
    a.backgroundImageScale = std::nan("");
    // The comparison follows floating-point rules, where NaN differs from itself. There must be no
    // shortcut that treats an object as equal to itself by address.
    EXPECT_NE(a, a);
}

TEST(DockProfileTest, built_in_default) {
    const DockProfile& profile = DockProfile::builtInDefault();
    // Comparing addresses shows that every call returns a reference to one shared object, not a
    // fresh copy.
    EXPECT_EQ(&profile, &DockProfile::builtInDefault());
    EXPECT_EQ(profile.id, QStringLiteral("default"));
    EXPECT_EQ(profile.name, QStringLiteral("Default"));
    EXPECT_EQ(profile.icon, QStringLiteral("house"));
    EXPECT_TRUE(profile.isEnabled);
    EXPECT_EQ(profile.configuration.pinnedItems, DockConfiguration::defaultPinnedItems({}));
    EXPECT_EQ(profile.customIconPath, std::nullopt);
    EXPECT_EQ(profile.backgroundImagePath, std::nullopt);
    EXPECT_EQ(profile.backgroundImageOpacity, 0.3);
    EXPECT_EQ(profile.backgroundImageScale, 1.0);
    EXPECT_TRUE(profile.linkedAppBundleIds.isEmpty());
    EXPECT_TRUE(profile.highlightedAppGradients.empty());
    EXPECT_TRUE(profile.appCardTints.empty());
}

TEST(CodableColorTest, needs_all_three_components) {
    const CodableColor color{0.25, 0.5, 1};
    EXPECT_EQ(CodableColor::fromJson(color.toJson()), color);
    // A colour is read whole or not at all: a missing component is not taken as zero, and the
    // string "1" is not converted to a number.
    EXPECT_EQ(CodableColor::fromJson(parse(R"({"red":1,"blue":1})")), std::nullopt);
    EXPECT_EQ(CodableColor::fromJson(parse(R"({"red":1,"green":"1","blue":1})")), std::nullopt);
    // Equal colours must hash equally, or hashed containers would fail to find them.
    EXPECT_EQ(qHash(color), qHash(CodableColor{0.25, 0.5, 1}));
}

// Static SettingsStore calls work on the store held here, and its domain gives direct access to
// the raw values beneath. Each test gets a new one, so nothing written carries over to the next.
class ProfileKeysTest : public testing::Test {
protected:
    test::TemporarySettingsStore m_store;
};

TEST_F(ProfileKeysTest, defaults) {
    EXPECT_EQ(SettingsStore::read(SettingsKeys::dockProfiles()),
              std::vector<DockProfile>{DockProfile::builtInDefault()});
    EXPECT_EQ(SettingsStore::read(SettingsKeys::solidBackgroundColor()), (CodableColor{0.12, 0.12, 0.13}));
    EXPECT_EQ(SettingsStore::read(SettingsKeys::widgetCardBackgroundColor()), (CodableColor{0.12, 0.12, 0.13}));
    EXPECT_EQ(SettingsStore::read(SettingsKeys::customAccentColor()), std::nullopt);
    EXPECT_EQ(SettingsStore::read(SettingsKeys::panelTextColor()), std::nullopt);
    // Reading a setting that has no value must not create the key as a side effect.
    EXPECT_EQ(m_store.domain().value(QStringLiteral("customAccentColor")), std::nullopt);
}

TEST_F(ProfileKeysTest, damaged_profile_in_stored_array_is_dropped_and_order_kept) {
    DockProfile first = fullProfile();
    DockProfile third = fullProfile();
    third.id = QStringLiteral("third");
    // Each profile is stored as a string of JSON text inside the property list array, not as a
    // nested dictionary.
    const auto text = [](const DockProfile& profile) {
        return platform::PlistValue(*StoredJson::encode(profile.toJson()));
    };
    // Written directly into the domain, since SettingsStore::write takes profiles and could not
    // produce damaged entries. The second element is JSON cut off in the middle, and the third
    // parses but has no configuration. Both are skipped on their own, without discarding their
    // neighbours or replacing the list with the default.
    m_store.domain().setValue(QStringLiteral("dockProfiles"),
                              platform::PlistValue(platform::PlistValue::Array{
                                  text(first), platform::PlistValue(QStringLiteral(R"({"id":"broken","name":)")),
                                  platform::PlistValue(QStringLiteral(R"({"id":"x","name":"X"})")), text(third)}));
    EXPECT_EQ(SettingsStore::read(SettingsKeys::dockProfiles()), (std::vector<DockProfile>{first, third}));
}

TEST_F(ProfileKeysTest, colors_round_trip_through_store) {
    SettingsStore::write(SettingsKeys::customAccentColor(), CodableColor{1, 0, 0.5});
    EXPECT_EQ(SettingsStore::read(SettingsKeys::customAccentColor()), (CodableColor{1, 0, 0.5}));
    // Writing an empty optional removes the key from the domain instead of storing a placeholder,
    // so the setting is back in the state of one that was never set.
    SettingsStore::write(SettingsKeys::customAccentColor(), std::nullopt);
    EXPECT_EQ(m_store.domain().value(QStringLiteral("customAccentColor")), std::nullopt);
}

} // namespace
} // namespace quayline
