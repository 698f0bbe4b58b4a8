/*
 * Checks how the list of shelf pages is worked out from storage. Single pages are decoded from
 * JSON first; then a temporary store is filled with typed lists or raw strings and the current
 * list and its enabled kinds are read back. With no stored list an older single-choice setting
 * decides; with one, missing pages are merged in at reading time and the store stays as it was.
 */
#include "model/ShelfKeys.h"
#include "model/ShelfPage.h"

#include "settings/store/FileTrayKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

namespace quayline {
namespace {

using Kind = FooterZonePageKind;

QJsonObject parse(const char* text) {
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// Takes id and kind separately because the two may differ, which the last test relies on.
ShelfPage page(const char* id, Kind kind, bool enabled) {
    return ShelfPage{QString::fromLatin1(id), kind, enabled};
}

TEST(ShelfPageTest, stored_form_reads_kinds_leniently_and_needs_all_three_members) {
    EXPECT_EQ(page("widgets", Kind::widgets, false).toJson(),
              parse(R"({"id":"widgets","kind":"widgets","isEnabled":false})"));
    // The stored name dockSet is also read as the running apps kind.
    EXPECT_EQ(ShelfPage::fromJson(parse(R"({"id":"runningApps","kind":"dockSet","isEnabled":true})")),
              page("runningApps", Kind::runningApps, true));
    // An unknown kind name falls back to the file tray, while the id is kept as stored.
    EXPECT_EQ(ShelfPage::fromJson(parse(R"({"id":"x","kind":"somethingElse","isEnabled":true})")),
              page("x", Kind::fileTray, true));
    EXPECT_EQ(ShelfPage::fromJson(parse(R"({"id":"fileTray","kind":"fileTray"})")), std::nullopt);
    EXPECT_EQ(ShelfPage::fromJson(parse(R"({"kind":"fileTray","isEnabled":true})")), std::nullopt);
    // The leniency covers names only: a kind that is not a string makes the whole page unreadable.
    EXPECT_EQ(ShelfPage::fromJson(parse(R"({"id":"fileTray","kind":3,"isEnabled":true})")), std::nullopt);
}

class CurrentShelfPagesTest : public testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so each one starts with its own store.
    test::TemporarySettingsStore m_store;
};

TEST_F(CurrentShelfPagesTest, without_a_stored_list_follow_the_older_single_choice) {
    EXPECT_FALSE(SettingsStore::read(SettingsKeys::shelfPageList()));
    EXPECT_FALSE(m_store.domain().value(SettingsKeys::shelfPageList().name())); // nothing registered
    // With neither setting written, the file tray and the running apps are on and widgets are off.
    EXPECT_EQ(currentShelfPageList(), (std::vector<ShelfPage>{page("fileTray", Kind::fileTray, true),
                                                              page("runningApps", Kind::runningApps, true),
                                                              page("widgets", Kind::widgets, false)}));
    // The older choice only switches pages on or off: the file tray stays in the list, disabled,
    // and the order does not change.
    SettingsStore::write(SettingsKeys::shelfPageConfiguration(), ShelfPageConfiguration::openAppsOnly);
    EXPECT_EQ(currentShelfPageList(), (std::vector<ShelfPage>{page("fileTray", Kind::fileTray, false),
                                                              page("runningApps", Kind::runningApps, true),
                                                              page("widgets", Kind::widgets, false)}));
}

TEST_F(CurrentShelfPagesTest, a_stored_list_is_merged_without_writing_back) {
    SettingsStore::write(SettingsKeys::shelfPageConfiguration(), ShelfPageConfiguration::openAppsOnly);
    // An empty list still counts as stored. The older choice written above is then ignored, and
    // the file tray is not switched off by it.
    SettingsStore::write(SettingsKeys::shelfPageList(), std::vector<ShelfPage>{});
    EXPECT_EQ(currentShelfPageList(), ShelfPage::defaultPages());
    EXPECT_EQ(SettingsStore::read(SettingsKeys::shelfPageList()), std::vector<ShelfPage>{});
}

TEST_F(CurrentShelfPagesTest, unreadable_stored_pages_are_skipped_and_the_merge_restores_them) {
    // Set as raw strings because the typed key could not produce them: the second page lacks
    // isEnabled and the third is not JSON at all.
    m_store.domain().setValue(
        SettingsKeys::shelfPageList().name(),
        platform::PlistValue(platform::PlistValue::Array{
            platform::PlistValue(QStringLiteral(R"({"id":"widgets","kind":"widgets","isEnabled":true})")),
            platform::PlistValue(QStringLiteral(R"({"id":"fileTray","kind":"fileTray"})")),
            platform::PlistValue(QStringLiteral("not json")),
        }));
    EXPECT_EQ(SettingsStore::read(SettingsKeys::shelfPageList()),
              std::vector<ShelfPage>{page("widgets", Kind::widgets, true)});
    // Stored pages come first, in their stored order, and the missing ones follow. The file tray
    // returns as an enabled default, since nothing of its unreadable entry is used.
    EXPECT_EQ(currentShelfPageList(),
              (std::vector<ShelfPage>{page("widgets", Kind::widgets, true), page("fileTray", Kind::fileTray, true),
                                      page("runningApps", Kind::runningApps, true)}));
}

TEST_F(CurrentShelfPagesTest, enabled_kinds_keep_list_order_and_fall_back_to_the_file_tray) {
    EXPECT_EQ(enabledShelfPageKinds(), (std::vector<Kind>{Kind::fileTray, Kind::runningApps}));
    SettingsStore::write(SettingsKeys::shelfPageList(), std::vector<ShelfPage>{page("widgets", Kind::widgets, true)});
    // Only widgets was stored, so the merge adds the file tray and the running apps behind it,
    // both enabled.
    EXPECT_EQ(enabledShelfPageKinds(), (std::vector<Kind>{Kind::widgets, Kind::fileTray, Kind::runningApps}));
    SettingsStore::write(SettingsKeys::shelfPageList(),
                         std::vector<ShelfPage>{page("runningApps", Kind::runningApps, false),
                                                page("widgets", Kind::widgets, false),
                                                page("fileTray", Kind::fileTray, false)});
    // All three ids are stored, so the merge adds nothing and no page is enabled. The file tray is
    // returned even though its own entry is off, so the result is not empty.
    EXPECT_EQ(enabledShelfPageKinds(), (std::vector<Kind>{Kind::fileTray}));
    // The kind comes from the entry, not its id: a kind enabled twice shows twice.
    SettingsStore::write(SettingsKeys::shelfPageList(),
                         std::vector<ShelfPage>{page("fileTray", Kind::widgets, true),
                                                page("runningApps", Kind::runningApps, false),
                                                page("widgets", Kind::widgets, true)});
    // The entry with id fileTray has the widgets kind. Its id still counts as present, so the
    // merge adds no file tray page, and the disabled running apps entry drops out.
    EXPECT_EQ(enabledShelfPageKinds(), (std::vector<Kind>{Kind::widgets, Kind::widgets}));
}

} // namespace
} // namespace quayline
