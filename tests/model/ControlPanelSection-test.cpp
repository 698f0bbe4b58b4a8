#include "model/ControlPanelSection.h"
#include "model/ControlPanelSectionKeys.h"

#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

namespace quayline {
namespace {

using Kind = ControlPanelSectionKind;

QJsonObject parse(const char* text) {
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

TEST(ControlPanelSectionTest, built_in_sections_are_every_kind_enabled_with_its_raw_value_as_id) {
    const std::vector<ControlPanelSection> expected{
        {QStringLiteral("apps"), Kind::apps, true},         {QStringLiteral("running"), Kind::running, true},
        {QStringLiteral("profiles"), Kind::profiles, true}, {QStringLiteral("system"), Kind::system, true},
        {QStringLiteral("power"), Kind::power, true},       {QStringLiteral("quickActions"), Kind::quickActions, true}};
    EXPECT_EQ(ControlPanelSection::defaultSections(), expected);
    EXPECT_EQ(ControlPanelSection::title(Kind::quickActions), QStringLiteral("Quick Actions"));
    EXPECT_EQ(ControlPanelSection::settingsSearchId(Kind::running), QStringLiteral("controlCenter.section.running"));
    EXPECT_TRUE(ControlPanelSection::settingsDescription(Kind::power).startsWith(QStringLiteral("A row of sleep")));
}

TEST(ControlPanelSectionTest, stored_form_writes_all_three_and_reads_a_missing_flag_as_enabled) {
    const ControlPanelSection section{QStringLiteral("running"), Kind::running, false};
    EXPECT_EQ(section.toJson(), parse(R"({"id":"running","kind":"running","isEnabled":false})"));
    EXPECT_EQ(ControlPanelSection::fromJson(section.toJson()), section);
    EXPECT_EQ(ControlPanelSection::fromJson(parse(R"({"id":"power","kind":"power"})")),
              (ControlPanelSection{QStringLiteral("power"), Kind::power, true}));
    EXPECT_EQ(ControlPanelSection::fromJson(parse(R"({"id":"power","kind":"battery"})")), std::nullopt);
    EXPECT_EQ(ControlPanelSection::fromJson(parse(R"({"id":"power"})")), std::nullopt);
    EXPECT_EQ(ControlPanelSection::fromJson(parse(R"({"kind":"power"})")), std::nullopt);
    EXPECT_EQ(ControlPanelSection::fromJson(parse(R"({"id":"power","kind":"power","isEnabled":"no"})")), std::nullopt);
}

TEST(ControlPanelSectionTest, setting_reads_the_built_in_sections_on_a_fresh_installation) {
    test::TemporarySettingsStore store;
    EXPECT_EQ(SettingsStore::read(SettingsKeys::controlPanelSections()), ControlPanelSection::defaultSections());
    EXPECT_TRUE(store.domain().value(SettingsKeys::controlPanelSections().name()));
}

} // namespace
} // namespace quayline
