/*
 * Holds the stored JSON form of the action buttons to its rules, from a single action through a
 * button to the whole configuration, and checks the lists and edits made on top of it. Reading is
 * strict about structure: a missing required key or an unreadable button fails the whole read,
 * while absent optional keys get defaults. Some values are adjusted as they are read, such as an
 * icon scale outside its range. Most tests build their input with the small helpers at the top,
 * and many write a value out and read it back to show that nothing is lost.
 */
#include "model/ActionButtonConfiguration.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

#include <limits>

namespace quayline {
namespace {

using Kind = ActionButtonAction::Kind;

// Text that is not a JSON object, malformed text included, gives an empty object and no error, so
// a typing mistake in a test shows up as missing keys.
QJsonObject parse(const char* text) {
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// Without an order the button has none at all, which is different from order 0.
ActionButtonItem button(const char* id, ActionButtonAction action, bool isPriority = false,
                        std::optional<std::int64_t> order = std::nullopt) {
    ActionButtonItem item;
    item.id = QLatin1String(id);
    item.action = std::move(action);
    // The symbol is asked of item.action, because the parameter was moved from on the line before.
    item.sfSymbol = item.action.defaultSymbol();
    item.isPriority = isPriority;
    item.priorityOrder = order;
    return item;
}

// Reduces buttons to their ids, so that a failed comparison prints a readable order.
QStringList ids(const std::vector<ActionButtonItem>& items) {
    QStringList result;
    for (const auto& item : items)
        result << item.id;
    return result;
}

TEST(ActionButtonActionTest, every_case_round_trips_through_its_one_key_form) {
    const std::vector<ActionButtonAction> actions{
        ActionButtonAction::openSettings(),
        ActionButtonAction::quitApp(),
        ActionButtonAction::restartApp(),
        ActionButtonAction::launchItem(DockItem::folder(QStringLiteral("/home/u/Work"), QStringLiteral("Work"))),
        ActionButtonAction::runShortcut(QStringLiteral("Morning")),
        ActionButtonAction::fileTrayInfo(),
        ActionButtonAction::none()};
    for (const auto& action : actions) {
        const QJsonObject json = action.toJson();
        // The case is the key itself and its payload the value, so the object must never hold a
        // second key.
        EXPECT_EQ(json.size(), 1);
        EXPECT_EQ(ActionButtonAction::fromJson(json), action) << json.keys().join(u',').toStdString();
    }
    EXPECT_EQ(ActionButtonAction::runShortcut(QStringLiteral("Morning")).toJson(),
              parse(R"({"runShortcut":{"name":"Morning"}})"));
    EXPECT_EQ(ActionButtonAction::quitApp().toJson(), parse(R"({"quitApp":{}})"));
    // Index 3 is the launchItem entry of the list above, so this line depends on the list's order.
    // The item sits under _0 in exactly the form that DockItem writes by itself.
    const QJsonObject launch = actions[3].toJson();
    EXPECT_EQ(launch.value(QLatin1String("launchItem")).toObject().value(QLatin1String("_0")).toObject(),
              actions[3].item.toJson());
}

// An empty expected means that reading must fail, and error is then compared word for word; in the
// other rows error is not looked at.
struct ActionReadCase {
    const char* name;
    const char* json;
    std::optional<Kind> expected;
    const char* error;
};

class ActionButtonActionReadTest : public testing::TestWithParam<ActionReadCase> {};

TEST_P(ActionButtonActionReadTest, reads_or_fails_with_its_error) {
    QString error;
    const auto action = ActionButtonAction::fromJson(parse(GetParam().json), &error);
    // The row decides which half applies: a success is judged by its kind, a failure by its
    // message.
    if (GetParam().expected) {
        ASSERT_TRUE(action) << error.toStdString();
        EXPECT_EQ(action->kind, *GetParam().expected);
    } else {
        EXPECT_FALSE(action);
        EXPECT_EQ(error, QString::fromUtf8(GetParam().error));
    }
}

// Only known case keys are counted, and there must be exactly one. An extra unknown key does no
// harm, whereas quit alone counts as none and quitApp with restartApp as two, both with the same
// message. In the last row the failure lies in the nested dock item, and its error is the one
// reported.
INSTANTIATE_TEST_SUITE_P(
    Cases, ActionButtonActionReadTest,
    testing::Values(ActionReadCase{"quit_with_empty_object", R"({"quitApp":{}})", Kind::quitApp, ""},
                    ActionReadCase{"unknown_keys_beside_the_case_ignored", R"({"none":{},"extra":1})", Kind::none, ""},
                    ActionReadCase{"two_case_keys", R"({"quitApp":{},"restartApp":{}})", std::nullopt,
                                   "Invalid number of keys found, expected one."},
                    ActionReadCase{"no_case_key", R"({"quit":{}})", std::nullopt,
                                   "Invalid number of keys found, expected one."},
                    ActionReadCase{"case_value_not_an_object", R"({"quitApp":true})", std::nullopt,
                                   "Type mismatch: quitApp is not an object"},
                    ActionReadCase{"shortcut_without_name", R"({"runShortcut":{}})", std::nullopt,
                                   "Key not found or not a string: name"},
                    ActionReadCase{"launch_without_item", R"({"launchItem":{}})", std::nullopt,
                                   "Key not found or not an object: _0"},
                    ActionReadCase{"launch_with_unknown_item", R"({"launchItem":{"_0":{"gadget":{}}}})", std::nullopt,
                                   "Unknown dock item case"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ActionButtonActionTest, equality_looks_at_the_payload_of_its_own_case_only) {
    ActionButtonAction quit = ActionButtonAction::quitApp();
    // Leaves a payload in a field that quitApp does not use; it must not make two quit actions
    // differ.
    quit.shortcutName = QStringLiteral("left over");
    EXPECT_EQ(quit, ActionButtonAction::quitApp());
    EXPECT_NE(ActionButtonAction::runShortcut(QStringLiteral("A")),
              ActionButtonAction::runShortcut(QStringLiteral("B")));
    // Equal actions must have equal hashes, or a hash container would not find them again.
    // Different hashes for different names are not required, so that is not tested.
    EXPECT_EQ(qHash(ActionButtonAction::runShortcut(QStringLiteral("A"))),
              qHash(ActionButtonAction::runShortcut(QStringLiteral("A"))));
}

TEST(ActionButtonItemTest, minimal_stored_button_reads_with_defaults) {
    const auto item =
        ActionButtonItem::fromJson(parse(R"({"id":"b1","action":{"openSettings":{}},"sfSymbol":"gear"})"));
    ASSERT_TRUE(item);
    EXPECT_FALSE(item->isPriority);
    EXPECT_EQ(item->priorityOrder, std::nullopt);
    EXPECT_TRUE(item->showsInControlPanel);
    EXPECT_TRUE(item->confirmsDestructiveAction);
    EXPECT_EQ(item->iconColor, std::nullopt);
    EXPECT_EQ(item->iconScale, std::nullopt);
    EXPECT_EQ(item->customTitle, std::nullopt);
}

TEST(ActionButtonItemTest, missing_required_key_fails) {
    // Each text leaves out one of the three required keys: first id, then action, then sfSymbol.
    for (const char* json : {R"({"action":{"none":{}},"sfSymbol":"x"})", R"({"id":"a","sfSymbol":"x"})",
                             R"({"id":"a","action":{"none":{}}})"})
        EXPECT_FALSE(ActionButtonItem::fromJson(parse(json))) << json;
}

TEST(ActionButtonItemTest, a_priority_order_must_be_a_64_bit_whole_number) {
    // The number is pasted in as text, so the parser meets its exact digits; passing it through a
    // double first could round the large ones. A button that fails to read and one without an
    // order both come back as empty.
    const auto order = [](const char* value) {
        const QByteArray json =
            QByteArray(R"({"id":"a","sfSymbol":"x","action":{"none":{}},"priorityOrder":)") + value + "}";
        const auto item = ActionButtonItem::fromJson(QJsonDocument::fromJson(json).object());
        return item ? item->priorityOrder : std::optional<std::int64_t>(std::nullopt);
    };
    // This is the smallest 64-bit value, -2^63, and must survive without a detour through a
    // double.
    EXPECT_EQ(order("-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(order("-3"), -3);
    // The second entry is 2^63, one more than the largest 64-bit value. The last is a number in
    // quotes, which is a string and is not converted.
    for (const char* bad : {"1.5", "9223372036854775808", "1e300", "\"2\""})
        EXPECT_EQ(order(bad), std::nullopt) << bad;
}

// The button's symbol is drawn at its icon scale: a number from outside is held to what the slider offers, and one
// that is not finite (only another writer's JSON value can be) reads as 1.
TEST(ActionButtonItemTest, an_icon_scale_reads_inside_the_sliders_range) {
    // The number is inserted as a value and not written as text, because JSON text has no way to
    // spell infinity.
    const auto scale = [](double stored) {
        QJsonObject json = parse(R"({"id":"a","sfSymbol":"x","action":{"none":{}}})");
        json.insert(QStringLiteral("iconScale"), stored);
        const auto item = ActionButtonItem::fromJson(json);
        return item ? item->iconScale : std::nullopt;
    };
    // The range runs from 0.6 to 1.6. Finite numbers outside it move to the nearer end, so 300
    // gives 1.6 and -2 gives 0.6; infinity gives 1.0 and not the upper end.
    EXPECT_EQ(scale(300), 1.6);
    EXPECT_EQ(scale(1e308), 1.6);
    EXPECT_EQ(scale(-2), 0.6);
    EXPECT_EQ(scale(std::numeric_limits<double>::infinity()), 1.0);
    EXPECT_EQ(scale(1.25), 1.25);
    // A wrong type is treated differently from a wrong size: a string is not pulled into the range
    // but fails the whole button.
    QJsonObject text = parse(R"({"id":"a","sfSymbol":"x","action":{"none":{}}})");
    text.insert(QStringLiteral("iconScale"), QStringLiteral("2"));
    EXPECT_FALSE(ActionButtonItem::fromJson(text));
}

TEST(ActionButtonItemTest, only_a_quit_button_trades_the_old_power_symbol) {
    // The stored symbol is power each time and only the action differs, so any change in the
    // result comes from the action.
    const auto read = [](const char* action) {
        const QByteArray json = QByteArray(R"({"id":"a","sfSymbol":"power","action":{")") + action + R"(":{}}})";
        return ActionButtonItem::fromJson(QJsonDocument::fromJson(json).object())->sfSymbol;
    };
    EXPECT_EQ(read("quitApp"), QStringLiteral("xmark.app"));
    EXPECT_EQ(read("restartApp"), QStringLiteral("power"));
    EXPECT_EQ(read("openSettings"), QStringLiteral("power"));
}

TEST(ActionButtonItemTest, writes_optionals_only_when_present_and_round_trips) {
    ActionButtonItem item = button("a", ActionButtonAction::quitApp());
    QJsonObject json = item.toJson();
    for (const char* key : {"priorityOrder", "iconColor", "iconScale", "customTitle"})
        EXPECT_FALSE(json.contains(QLatin1String(key))) << key;
    // The switches are written even when they hold their defaults, although reading could do
    // without them.
    for (const char* key : {"isPriority", "showsInControlPanel", "confirmsDestructiveAction"})
        EXPECT_TRUE(json.contains(QLatin1String(key))) << key;
    EXPECT_EQ(ActionButtonItem::fromJson(json), item);

    item.priorityOrder = 4;
    // These fractions are exact in binary, and 1.25 lies inside the allowed scale range, so
    // reading changes nothing and the comparison can be exact.
    item.iconColor = CodableColor{1, 0.5, 0};
    item.iconScale = 1.25;
    item.customTitle = QStringLiteral("Bye");
    json = item.toJson();
    EXPECT_EQ(json.value(QLatin1String("priorityOrder")).toInt(), 4);
    EXPECT_EQ(ActionButtonItem::fromJson(json), item);
}

TEST(ActionButtonItemTest, display_title_prefers_a_trimmed_custom_title) {
    ActionButtonItem item = button("a", ActionButtonAction::quitApp());
    // A title of spaces is empty once trimmed, so it counts as not set and the action's own title
    // is used.
    item.customTitle = QStringLiteral("   ");
    EXPECT_EQ(item.displayTitle(), QStringLiteral("Quit App"));
    item.customTitle = QStringLiteral("\n  Leave \t");
    EXPECT_EQ(item.displayTitle(), QStringLiteral("Leave"));
    // A separator has no name to show, so its title is empty; a shortcut's title is its own name.
    EXPECT_EQ(ActionButtonAction::launchItem(DockItem::separator(QStringLiteral("s"))).defaultTitle(), QString());
    EXPECT_EQ(ActionButtonAction::none().defaultTitle(), QStringLiteral("Empty"));
    EXPECT_EQ(ActionButtonAction::runShortcut(QStringLiteral("Focus")).defaultTitle(), QStringLiteral("Focus"));
}

TEST(ActionButtonConfigurationTest, default_set_is_settings_quit_and_file_tray) {
    const ActionButtonConfiguration& defaults = ActionButtonConfiguration::defaultConfiguration();
    // An ASSERT, because the lines below index three buttons.
    ASSERT_EQ(defaults.buttons.size(), 3u);
    EXPECT_EQ(defaults.buttons[0].action, ActionButtonAction::openSettings());
    EXPECT_EQ(defaults.buttons[0].sfSymbol, QStringLiteral("gearshape"));
    EXPECT_EQ(defaults.buttons[1].action, ActionButtonAction::quitApp());
    EXPECT_EQ(defaults.buttons[1].priorityOrder, 1);
    EXPECT_EQ(defaults.buttons[2].action, ActionButtonAction::fileTrayInfo());
    EXPECT_FALSE(defaults.buttons[2].isPriority);
    EXPECT_EQ(defaults.buttons[2].priorityOrder, std::nullopt);
    // Edits find a button by its id, so the defaults must not share one.
    EXPECT_NE(defaults.buttons[0].id, defaults.buttons[1].id);
    // The same address both times: the default set is handed out by reference and not built anew
    // for each call.
    EXPECT_EQ(&defaults, &ActionButtonConfiguration::defaultConfiguration());
    EXPECT_EQ(ids(defaults.priorityButtons()), (QStringList{defaults.buttons[0].id, defaults.buttons[1].id}));
    EXPECT_EQ(ActionButtonConfiguration::fromJson(defaults.toJson()), defaults);
}

TEST(ActionButtonConfigurationTest, priority_list_sorts_stably_and_skips_empty_slots) {
    ActionButtonConfiguration configuration{
        {button("a", ActionButtonAction::quitApp(), true), button("empty", ActionButtonAction::none(), true, -5),
         button("b", ActionButtonAction::restartApp(), true), button("c", ActionButtonAction::openSettings(), true, -1),
         button("d", ActionButtonAction::fileTrayInfo(), false, -9)}};
    // The order -1 puts c first. The buttons a and b have no order and stay in list order behind
    // it. The empty slot is dropped despite its -5, and d despite its -9, because it is not a
    // priority button.
    EXPECT_EQ(ids(configuration.priorityButtons()), (QStringList{"c", "a", "b"}));
    configuration.buttons[2].showsInControlPanel = false;
    // The control panel goes by list position, so a comes before c here. It leaves out the hidden
    // b and the empty slot, but takes d, as priority plays no part.
    EXPECT_EQ(ids(configuration.controlPanelButtons()), (QStringList{"a", "c", "d"}));
}

TEST(ActionButtonConfigurationTest, toggle_priority_appends_after_the_highest_order) {
    ActionButtonConfiguration configuration{{button("a", ActionButtonAction::quitApp(), true, 0),
                                             button("b", ActionButtonAction::restartApp(), false, 5),
                                             button("c", ActionButtonAction::openSettings())}};
    // The highest order counts even on a button that is not a priority one: b holds 5, so c gets
    // 6.
    configuration.togglePriority(QStringLiteral("c"));
    EXPECT_TRUE(configuration.buttons[2].isPriority);
    EXPECT_EQ(configuration.buttons[2].priorityOrder, 6);
    // Switching priority off also clears the order, so a later switch back on appends at the end.
    configuration.togglePriority(QStringLiteral("a"));
    EXPECT_FALSE(configuration.buttons[0].isPriority);
    EXPECT_EQ(configuration.buttons[0].priorityOrder, std::nullopt);

    const ActionButtonConfiguration before = configuration;
    // An id that matches no button changes nothing.
    configuration.togglePriority(QStringLiteral("nobody"));
    EXPECT_EQ(configuration, before);

    ActionButtonConfiguration unordered{{button("x", ActionButtonAction::quitApp())}};
    unordered.togglePriority(QStringLiteral("x"));
    // With no order anywhere, numbering starts at 0.
    EXPECT_EQ(unordered.buttons[0].priorityOrder, 0);
}

TEST(ActionButtonConfigurationTest, apply_priority_order_numbers_by_list_position) {
    ActionButtonConfiguration configuration{{button("A", ActionButtonAction::quitApp(), true, 7),
                                             button("B", ActionButtonAction::restartApp(), false, 3),
                                             button("C", ActionButtonAction::openSettings(), true, 9)}};
    // The number is the position in the given list, and an unknown id still uses one up: B gets 0,
    // ghost would be 1, A gets 2. C is not listed and keeps 9. Only the order is written, so B
    // does not become a priority button.
    configuration.applyPriorityOrder({QStringLiteral("B"), QStringLiteral("ghost"), QStringLiteral("A")});
    EXPECT_EQ(configuration.buttons[1].priorityOrder, 0);
    EXPECT_EQ(configuration.buttons[0].priorityOrder, 2);
    EXPECT_EQ(configuration.buttons[2].priorityOrder, 9);
    EXPECT_FALSE(configuration.buttons[1].isPriority);
}

TEST(ActionButtonConfigurationTest, one_unreadable_button_fails_the_configuration) {
    // The first button is complete and the second lacks its action. The result is no configuration
    // at all, not one with the readable button left in it.
    EXPECT_FALSE(ActionButtonConfiguration::fromJson(
        parse(R"({"buttons":[{"id":"a","action":{"none":{}},"sfSymbol":""},{"id":"b","sfSymbol":""}]})")));
    EXPECT_FALSE(ActionButtonConfiguration::fromJson(parse(R"({"slimLayout":true})")));
    // The buttons key is required but its list may be empty; slimLayout may be absent, reads as
    // false and is then written out.
    const auto slim = ActionButtonConfiguration::fromJson(parse(R"({"buttons":[]})"));
    ASSERT_TRUE(slim);
    EXPECT_FALSE(slim->slimLayout);
    EXPECT_EQ(slim->toJson(), parse(R"({"buttons":[],"slimLayout":false})"));
}

} // namespace
} // namespace quayline
