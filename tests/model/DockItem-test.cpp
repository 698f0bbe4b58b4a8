#include "model/DockItem.h"

#include <gtest/gtest.h>

namespace {

using quayline::DockItem;

struct IdCase {
    const char* name;
    DockItem item;
    QString expectedId;
    std::optional<QString> expectedAppKey;
};

class DockItemIds : public ::testing::TestWithParam<IdCase> {};

TEST_P(DockItemIds, id_and_app_key_come_from_the_kind_and_its_key) {
    EXPECT_EQ(GetParam().item.id(), GetParam().expectedId);
    EXPECT_EQ(GetParam().item.appKey(), GetParam().expectedAppKey);
}

INSTANTIATE_TEST_SUITE_P(
    Items, DockItemIds,
    ::testing::Values(
        IdCase{"app_with_identifier", DockItem::app("org.example.Mail", " Mail ", {}, "/x/mail.desktop"),
               "app:org.example.Mail", QStringLiteral("org.example.Mail")},
        IdCase{"app_without_identifier_uses_path_and_trimmed_name",
               DockItem::app("", " Scratch \u200E", {}, "/opt/scratch.desktop"), "app:/opt/scratch.desktop",
               QStringLiteral("Scratch")},
        IdCase{"app_without_identifier_or_path_keeps_the_untrimmed_name", DockItem::app("", " Scratch "),
               "app: Scratch ", QStringLiteral("Scratch")},
        IdCase{"app_with_empty_but_present_path", DockItem::app("", "Scratch", {}, QString()),
               "app:", QStringLiteral("Scratch")},
        IdCase{"folder", DockItem::folder("/home/u/Downloads", "Downloads"), "folder:/home/u/Downloads", std::nullopt},
        IdCase{"url", DockItem::url("https://example.org/", "Example"), "url:https://example.org/", std::nullopt},
        IdCase{"group", DockItem::appGroup("work", "Work", {DockItem::app("a", "A")}), "appGroup:work", std::nullopt},
        IdCase{"separator", DockItem::separator("5F0C"), "separator:5F0C", std::nullopt}),
    [](const ::testing::TestParamInfo<IdCase>& info) { return std::string(info.param.name); });

TEST(DockItem, folders_with_one_path_share_an_id_but_are_different_items) {
    const DockItem a = DockItem::folder("/srv", "Server");
    const DockItem b = DockItem::folder("/srv", "Files");
    EXPECT_EQ(a.id(), b.id());
    EXPECT_NE(a, b);
    EXPECT_NE(DockItem::appGroup("g", "G", {DockItem::app("a", "A"), DockItem::app("b", "B")}),
              DockItem::appGroup("g", "G", {DockItem::app("b", "B"), DockItem::app("a", "A")}));
}

} // namespace
