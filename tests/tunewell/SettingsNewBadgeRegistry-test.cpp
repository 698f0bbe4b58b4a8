#include "tunewell/SettingsNewBadgeRegistry.h"

#include "tunewell/SettingsDisclosure.h"
#include "tunewell/SettingsNewBadgeDot.h"
#include "tunewell/SettingsViewMarks.h"

#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tunewell {
namespace {

class SettingsNewBadgeRegistryTest : public ::testing::Test {
protected:
    SettingsNewBadgeRegistryTest()
        : registry({{QStringLiteral("a.one"), 2}, {QStringLiteral("a.two"), 2}, {QStringLiteral("shared"), 2},
                    {QStringLiteral("shared"), 5}, {QStringLiteral("b.one"), 5}},
                   [this](const QString& id) { seen.push_back(id); }) {}
    ~SettingsNewBadgeRegistryTest() override { SettingsNewBadgeRegistry::setCurrent(nullptr); }

    std::vector<QString> seen;
    SettingsNewBadgeRegistry registry;
};

TEST_F(SettingsNewBadgeRegistryTest, a_setting_is_reported_once_and_keeps_its_dot_until_its_page_is_left) {
    registry.markSeen(QStringLiteral("a.one"));
    registry.markSeen(QStringLiteral("a.one"));
    registry.markSeen(QStringLiteral("unknown"));
    EXPECT_EQ(seen, std::vector<QString>{QStringLiteral("a.one")});
    EXPECT_TRUE(registry.isNew(QStringLiteral("a.one")));

    int changes = 0;
    QObject::connect(&registry, &SettingsNewBadgeRegistry::newItemsChanged, [&] { ++changes; });
    registry.markPageSeen(2);
    EXPECT_FALSE(registry.hasNewItems(2));
    // Only what had not been reported yet is reported now.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<QString>{"a.one", "a.two", "shared"}));
    // A setting on two pages is cleared for both.
    EXPECT_FALSE(registry.isNew(QStringLiteral("shared")));
    EXPECT_TRUE(registry.hasNewItems(5));

    registry.markPageSeen(2);
    registry.markPageSeen(9);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(SettingsNewBadgeRegistryTest, a_marked_view_shows_the_dot_and_reports_itself_only_with_a_current_registry) {
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    auto* row = new QLabel(QStringLiteral("row"));
    settingsNewBadge(row, QStringLiteral("b.one"));
    layout->addWidget(row);
    page.show();
    auto* dot = row->findChild<SettingsNewBadgeDot*>();
    ASSERT_TRUE(dot);
    EXPECT_FALSE(dot->isVisible());
    EXPECT_TRUE(seen.empty());

    page.hide();
    SettingsNewBadgeRegistry::setCurrent(&registry);
    page.show();
    EXPECT_TRUE(dot->isVisible());
    EXPECT_EQ(seen, std::vector<QString>{QStringLiteral("b.one")});
    registry.markPageSeen(5);
    EXPECT_FALSE(dot->isVisible());
}

TEST_F(SettingsNewBadgeRegistryTest, a_collapsed_card_badges_its_header_and_reports_its_settings_when_opened) {
    SettingsNewBadgeRegistry::setCurrent(&registry);
    auto* content = new QWidget;
    auto* inner = new QLabel(QStringLiteral("inner"), content);
    settingsSearchTarget(inner, QStringLiteral("a.two"));
    settingsNewBadge(inner, QStringLiteral("a.two"));
    SettingsDisclosure card(false, 10, new QLabel(QStringLiteral("More")), content);
    card.show();
    EXPECT_TRUE(card.showsNewBadge());
    EXPECT_TRUE(seen.empty());

    card.setExpanded(true);
    EXPECT_FALSE(card.showsNewBadge());
    EXPECT_EQ(seen, std::vector<QString>{QStringLiteral("a.two")});
    card.setExpanded(false);
    registry.markPageSeen(2);
    EXPECT_FALSE(card.showsNewBadge());
}

} // namespace
} // namespace tunewell
