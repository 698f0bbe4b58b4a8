#include "model/WidgetStackConfig.h"

#include "model/WidgetStackKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

namespace quayline {
namespace {

QJsonObject parse(const char* text) {
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

TEST(WidgetStackConfigTest, an_older_stack_with_only_widget_ids_reads_as_new_instances) {
    const QJsonObject stored = parse(R"({"id": "s", "slotSize": "single", "widgetIds": ["clock"]})");
    const auto first = WidgetStackConfig::fromJson(stored);
    const auto second = WidgetStackConfig::fromJson(stored);
    ASSERT_TRUE(first && second);
    ASSERT_EQ(first->widgetInstances.size(), 1u);
    EXPECT_EQ(first->widgetInstances[0].typeId, QStringLiteral("clock"));
    EXPECT_EQ(first->widgetInstances[0].contentScale, 1.0);
    EXPECT_TRUE(first->widgetInstances[0].options.isEmpty());
    EXPECT_NE(first->widgetInstances[0].id, second->widgetInstances[0].id);
    EXPECT_EQ(first->activeIndex, 0);
    EXPECT_FALSE(first->name);
    EXPECT_FALSE(first->primaryIndex);
}

TEST(WidgetStackConfigTest, instances_win_over_widget_ids_and_unknown_sizes_read_as_double) {
    const auto stack = WidgetStackConfig::fromJson(parse(R"({"id": "s", "slotSize": "quad", "widgetIds": ["a", "b"],
        "widgetInstances": [{"id": "i1", "typeId": "clock", "options": {"variant": "x"}, "builtInSettings": {"k": 1}}],
        "activeIndex": 2, "primaryIndex": 0, "name": "Mine"})"));
    ASSERT_TRUE(stack);
    EXPECT_EQ(stack->slotSize, WidgetStackConfig::SlotSize::double_);
    ASSERT_EQ(stack->widgetIds(), QStringList{QStringLiteral("clock")});
    EXPECT_EQ(stack->activeIndex, 2);
    EXPECT_EQ(stack->primaryIndex, 0);
    // What the widget framework keeps in an instance comes back unchanged.
    EXPECT_EQ(WidgetStackConfig::fromJson(stack->toJson()), stack);
    EXPECT_EQ(stack->widgetInstances[0].options.value("variant").toString(), QStringLiteral("x"));
}

struct BadStack {
    const char* name;
    const char* json;
};

class WidgetStackDecodingFailureTest : public testing::TestWithParam<BadStack> {};

TEST_P(WidgetStackDecodingFailureTest, refuses_the_stack) {
    EXPECT_FALSE(WidgetStackConfig::fromJson(parse(GetParam().json)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WidgetStackDecodingFailureTest,
    testing::Values(
        BadStack{"NoId", R"({"slotSize": "single", "widgetIds": []})"},
        BadStack{"SizeNotAString", R"({"id": "s", "slotSize": 1, "widgetIds": []})"},
        BadStack{"NoWidgets", R"({"id": "s", "slotSize": "single"})"},
        BadStack{"BadInstance", R"({"id": "s", "slotSize": "single", "widgetInstances": [{"id": "i"}]})"},
        BadStack{"FractionalIndex", R"({"id": "s", "slotSize": "single", "widgetIds": [], "activeIndex": 1.5})"},
        BadStack{"HugeIndex", R"({"id": "s", "slotSize": "single", "widgetIds": [], "primaryIndex": 1e300})"},
        BadStack{"ScaleNotANumber", R"({"id": "s", "slotSize": "single",
                        "widgetInstances": [{"id": "i", "typeId": "t", "contentScale": "big"}]})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WidgetStackConfigTest, writes_widget_ids_always_and_leaves_absent_optionals_out) {
    WidgetStackConfig stack;
    stack.id = QStringLiteral("s");
    stack.slotSize = WidgetStackConfig::SlotSize::triple;
    stack.widgetInstances = {WidgetInstance::make(QStringLiteral("clock")),
                             WidgetInstance::make(QStringLiteral("cpu"))};
    const QJsonObject json = stack.toJson();
    EXPECT_EQ(json.value("slotSize").toString(), QStringLiteral("triple"));
    EXPECT_EQ(json.value("widgetIds").toArray(), QJsonArray({"clock", "cpu"}));
    EXPECT_FALSE(json.contains("name"));
    EXPECT_FALSE(json.contains("primaryIndex"));
    EXPECT_FALSE(json.value("widgetInstances").toArray().at(0).toObject().contains("options"));
    EXPECT_EQ(WidgetStackConfig::fromJson(json), stack);
}

TEST(WidgetStackConfigTest, titles_come_from_the_name_or_the_catalogue_names) {
    WidgetStackConfig::setCatalogueNameLookup([](const QString& typeId) -> std::optional<QString> {
        if (typeId == QLatin1String("clock")) return QStringLiteral("Clock");
        if (typeId == QLatin1String("battery")) return QStringLiteral("Battery");
        return std::nullopt;
    });
    WidgetStackConfig stack;
    EXPECT_EQ(stack.displayTitle(), QStringLiteral("Empty Stack"));
    for (const char* type : {"clock", "battery", "unknown"})
        stack.widgetInstances.push_back(WidgetInstance::make(QString::fromLatin1(type)));
    EXPECT_EQ(stack.generatedTitle(), QStringLiteral("Clock + Battery + Widget"));
    stack.widgetInstances.push_back(WidgetInstance::make(QStringLiteral("clock")));
    stack.widgetInstances.push_back(WidgetInstance::make(QStringLiteral("clock")));
    EXPECT_EQ(stack.generatedTitle(), QStringLiteral("Clock + Battery + 3 more"));
    stack.name = QStringLiteral(" \n ");
    EXPECT_EQ(stack.displayTitle(), stack.generatedTitle());
    stack.name = QStringLiteral("  Focus ");
    EXPECT_EQ(stack.displayTitle(), QStringLiteral("Focus"));
    WidgetStackConfig::setCatalogueNameLookup({});
}

TEST(WidgetStackConfigTest, the_library_defaults_to_the_four_built_in_stacks) {
    test::TemporarySettingsStore store;
    const auto library = SettingsStore::read(SettingsKeys::widgetStackLibrary());
    QStringList ids;
    for (const auto& stack : library)
        ids << stack.id;
    EXPECT_EQ(ids, (QStringList{"default-now-playing", "default-weather", "default-clock-battery", "default-trash"}));
    ASSERT_TRUE(WidgetStackConfig::defaultStack(QStringLiteral("default-trash")));
    EXPECT_EQ(WidgetStackConfig::defaultStack(QStringLiteral("default-trash"))->widgetIds(), QStringList{"trash"});
    EXPECT_FALSE(WidgetStackConfig::defaultStack(QStringLiteral("mine")));

    SettingsStore::write(SettingsKeys::widgetStackLibrary(), {library[3]});
    EXPECT_EQ(SettingsStore::read(SettingsKeys::widgetStackLibrary()), std::vector<WidgetStackConfig>{library[3]});
}

} // namespace
} // namespace quayline
