/*
 * Checks how a set of three icon gesture actions turns into JSON and back, and how the same set
 * travels through the settings store as JSON text. Writing names all three keys, while reading
 * accepts an absent swipe but answers an absent pinch or an unknown value with an empty optional.
 * The last test goes through the static settings calls and then looks at the raw text they left in
 * the temporary store.
 */
#include "model/IconGestureBindings.h"
#include "model/IconGestureKeys.h"

#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

namespace quayline {
namespace {

// Malformed text yields an empty object rather than an error, so a typo in a refusal case would go
// unnoticed: the object would be refused for its absent pinches instead.
QJsonObject parse(const char* text) {
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

TEST(IconGestureBindingsTest, writes_all_three_keys_and_reads_them_back) {
    const IconGestureBindings bindings{IconGestureAction::quit, IconGestureAction::showExpose,
                                       IconGestureAction::relaunch};
    const QJsonObject json = bindings.toJson();
    EXPECT_EQ(json, parse(R"({"pinchIn":"quit","pinchOut":"showExpose","swipeToward":"relaunch"})"));
    EXPECT_EQ(IconGestureBindings::fromJson(json), bindings);
    EXPECT_EQ(IconGestureBindings{}.toJson(), parse(R"({"pinchIn":"none","pinchOut":"none","swipeToward":"none"})"));
}

struct ReadCase {
    const char* name;
    const char* json;
    std::optional<IconGestureBindings> expected;
};

class IconGestureBindingsReadTest : public testing::TestWithParam<ReadCase> {};

// An empty optional in expected means the whole object is refused; one bad value is not replaced
// by none while the others are kept.
TEST_P(IconGestureBindingsReadTest, reads_or_refuses) {
    EXPECT_EQ(IconGestureBindings::fromJson(parse(GetParam().json)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IconGestureBindingsReadTest,
    testing::Values(
        ReadCase{"swipe_absent_reads_none", R"({"pinchIn":"quit","pinchOut":"hide"})",
                 IconGestureBindings{IconGestureAction::quit, IconGestureAction::hide, IconGestureAction::none}},
        ReadCase{"pinch_out_missing", R"({"pinchIn":"quit","swipeToward":"hide"})", std::nullopt},
        ReadCase{"pinch_in_missing", R"({"pinchOut":"quit"})", std::nullopt},
        ReadCase{"capitalised_value", R"({"pinchIn":"Quit","pinchOut":"none"})", std::nullopt},
        ReadCase{"unknown_swipe_value", R"({"pinchIn":"none","pinchOut":"none","swipeToward":"fly"})", std::nullopt},
        ReadCase{"number_value", R"({"pinchIn":1,"pinchOut":"none"})", std::nullopt},
        ReadCase{"extra_keys_ignored", R"({"pinchIn":"none","pinchOut":"closeAll","other":true})",
                 IconGestureBindings{IconGestureAction::none, IconGestureAction::closeAll, IconGestureAction::none}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IconGestureBindingsTest, has_pinch_action_only_for_a_bound_pinch) {
    EXPECT_FALSE(IconGestureBindings{}.hasPinchAction());
    // The third action is the swipe, so a set that binds nothing else has no pinch action.
    EXPECT_FALSE((IconGestureBindings{IconGestureAction::none, IconGestureAction::none, IconGestureAction::quit})
                     .hasPinchAction());
    EXPECT_TRUE((IconGestureBindings{IconGestureAction::none, IconGestureAction::hide}).hasPinchAction());
    EXPECT_TRUE((IconGestureBindings{IconGestureAction::hide, IconGestureAction::none}).hasPinchAction());
}

TEST(IconGestureBindingsTest, setting_defaults_to_no_actions_and_stores_json_text) {
    test::TemporarySettingsStore store;
    EXPECT_EQ(SettingsStore::read(SettingsKeys::iconGestureBindings()), IconGestureBindings{});
    // The swipe is left out here and falls back to none, which the stored text below spells out.
    const IconGestureBindings bindings{IconGestureAction::minimizeAll, IconGestureAction::none};
    SettingsStore::write(SettingsKeys::iconGestureBindings(), bindings);
    const auto stored = store.domain().value(QStringLiteral("iconGestureBindings"));
    ASSERT_TRUE(stored);
    // The texts are compared character by character: compact form, with the keys in the sorted
    // order QJsonObject keeps.
    EXPECT_EQ(stored->toString(),
              QStringLiteral(R"({"pinchIn":"minimizeAll","pinchOut":"none","swipeToward":"none"})"));
    EXPECT_EQ(SettingsStore::read(SettingsKeys::iconGestureBindings()), bindings);
}

} // namespace
} // namespace quayline
