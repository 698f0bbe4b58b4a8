/*
 * Checks how key bindings survive storage: the built-in list, the JSON form of a single binding,
 * and the list setting that keeps each binding as a JSON string. The single-binding tests feed
 * literals through a parse helper, while the setting test works on a temporary store and puts raw
 * strings beneath the typed key. A binding that cannot be decoded gives nullopt on its own and is
 * skipped within a list, yet its raw string survives when the list is written again.
 */
#include "model/PreviewKeyBindingKeys.h"
#include "model/PreviewKeyboardActionBinding.h"

#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

namespace quayline {
namespace {

// Malformed text gives an empty object, not an error, so a literal in the damaged table must be
// valid JSON for its row to test the member it is about.
QJsonObject parse(const char* text) {
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

TEST(PreviewKeyboardActionBindingTest, built_in_bindings_close_minimize_and_toggle_full_screen) {
    // Compared as a vector, so the order of the bindings counts as well as their content.
    const std::vector<PreviewKeyboardActionBinding> expected{{0, PreviewAction::close, 12, true},
                                                             {1, PreviewAction::minimize, 46, true},
                                                             {2, PreviewAction::fullscreen, 3, true}};
    EXPECT_EQ(PreviewKeyboardActionBinding::defaultBindings(), expected);
}

TEST(PreviewKeyboardActionBindingTest, stored_form_has_the_four_members_and_reads_back) {
    // Edge values on purpose: a negative id is allowed, and 65535 is the largest key code that
    // decodes, since 65536 is refused in the table below.
    const PreviewKeyboardActionBinding binding{-4, PreviewAction::fillTopLeftQuarter, 65535, false};
    const QJsonObject json = binding.toJson();
    EXPECT_EQ(json, parse(R"({"id":-4,"action":"fillTopLeftQuarter","keyCode":65535,"isEnabled":false})"));
    EXPECT_EQ(PreviewKeyboardActionBinding::fromJson(json), binding);
    // Unknown members are ignored, so an entry carrying an extra member still loads.
    EXPECT_EQ(PreviewKeyboardActionBinding::fromJson(
                  parse(R"({"id":1,"action":"minimize","keyCode":46,"isEnabled":true,"extra":"ignored"})")),
              (PreviewKeyboardActionBinding{1, PreviewAction::minimize, 46, true}));
}

class DamagedBindingTest : public testing::TestWithParam<const char*> {};

TEST_P(DamagedBindingTest, does_not_decode) {
    EXPECT_EQ(PreviewKeyboardActionBinding::fromJson(parse(GetParam())), std::nullopt) << GetParam();
}

// Each row spoils one thing in a binding that would otherwise decode: first a missing member, then
// an action name in the wrong case or unknown, a key code outside 0 to 65535, an id that is no
// whole number in range, and members of the wrong JSON type.
INSTANTIATE_TEST_SUITE_P(Bindings, DamagedBindingTest,
                         testing::Values(R"({"action":"close","keyCode":12,"isEnabled":true})",
                                         R"({"id":0,"keyCode":12,"isEnabled":true})",
                                         R"({"id":0,"action":"close","isEnabled":true})",
                                         R"({"id":0,"action":"close","keyCode":12})",
                                         R"({"id":0,"action":"Close","keyCode":12,"isEnabled":true})",
                                         R"({"id":0,"action":"toggleFullScreen","keyCode":12,"isEnabled":true})",
                                         R"({"id":0,"action":"close","keyCode":65536,"isEnabled":true})",
                                         R"({"id":0,"action":"close","keyCode":-1,"isEnabled":true})",
                                         R"({"id":0.5,"action":"close","keyCode":12,"isEnabled":true})",
                                         // 2^63: one past the largest id
                                         R"({"id":9223372036854775808,"action":"close","keyCode":12,"isEnabled":true})",
                                         R"({"id":"0","action":"close","keyCode":12,"isEnabled":true})",
                                         R"({"id":0,"action":"close","keyCode":12,"isEnabled":1})"));

TEST(PreviewKeyboardActionBindingTest, setting_defaults_to_the_built_in_list_and_skips_unreadable_entries) {
    test::TemporarySettingsStore store;
    const auto& key = SettingsKeys::previewKeyboardActionBindings();
    EXPECT_EQ(SettingsStore::read(key), PreviewKeyboardActionBinding::defaultBindings());
    // Registered, so a plain lookup of the name sees the default too.
    const auto registered = store.domain().value(key.name());
    ASSERT_TRUE(registered && registered->array());
    EXPECT_EQ(registered->array()->size(), 3u);
    // The default is visible to lookups but has not been saved: the persistent value stays empty
    // until something is written.
    EXPECT_FALSE(store.domain().persistentValue(key.name()));

    store.domain().setValue(
        key.name(),
        platform::PlistValue(platform::PlistValue::Array{
            platform::PlistValue(QStringLiteral(R"({"id":2,"action":"fullscreen","keyCode":3,"isEnabled":true})")),
            platform::PlistValue(QStringLiteral(R"({"id":9,"action":"nope","keyCode":3,"isEnabled":true})")),
            platform::PlistValue(QStringLiteral(R"({"action":"quit","id":0,"isEnabled":false,"keyCode":12})")),
        }));
    // Entry 9 drops out because of its action, and its neighbours keep their order.
    const std::vector<PreviewKeyboardActionBinding> expected{{2, PreviewAction::fullscreen, 3, true},
                                                             {0, PreviewAction::quit, 12, false}};
    EXPECT_EQ(SettingsStore::read(key), expected);

    // Writing keeps the entry that does not read where it stood.
    SettingsStore::write(key, expected);
    const auto written = store.domain().persistentValue(key.name());
    ASSERT_TRUE(written && written->array());
    ASSERT_EQ(written->array()->size(), 3u);
    // The list written had two bindings, but the array still has three entries, with the
    // unreadable one at index 1 between them.
    EXPECT_EQ(written->array()->at(1).toString(),
              QStringLiteral(R"({"id":9,"action":"nope","keyCode":3,"isEnabled":true})"));
    EXPECT_EQ(written->array()->at(2).toString(),
              QStringLiteral(R"({"action":"quit","id":0,"isEnabled":false,"keyCode":12})"));
}

} // namespace
} // namespace quayline
