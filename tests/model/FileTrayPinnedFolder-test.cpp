/*
 * Checks how a pinned folder is turned into JSON and back, which members may be absent, which
 * damage makes decoding fail, and how the setting that holds a list of folders treats entries that
 * do not decode.
 */
#include "model/FileTrayPinnedFolder.h"
#include "model/ShelfKeys.h"

#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

namespace quayline {
namespace {

// Text that is not valid JSON gives an empty object here, so each sample must be well formed to
// test the damage it is meant to show.
QJsonObject parse(const char* text) {
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

TEST(FileTrayPinnedFolderTest, round_trips_with_and_without_its_optional_members) {
    // The explicit length 3 fixes the bytes 01 02 ff, which are AQL/ in standard base64.
    const FileTrayPinnedFolder full{QStringLiteral("A1"), QStringLiteral("/home/me/Downloads"),
                                    QByteArray("\x01\x02\xff", 3), QStringLiteral("Downloads"), 4};
    EXPECT_EQ(
        full.toJson(),
        parse(
            R"({"id":"A1","path":"/home/me/Downloads","bookmarkData":"AQL/","displayName":"Downloads","maxZoneSlots":4})"));
    EXPECT_EQ(FileTrayPinnedFolder::fromJson(full.toJson()), full);

    const auto bare = FileTrayPinnedFolder::fromJson(parse(R"({"id":"B2","path":"/srv/share","displayName":"Share"})"));
    ASSERT_TRUE(bare);
    // Absent keys become empty optionals, and toJson then leaves them out instead of writing null.
    EXPECT_FALSE(bare->bookmarkData);
    EXPECT_FALSE(bare->maxZoneSlots);
    EXPECT_EQ(bare->toJson(), parse(R"({"id":"B2","path":"/srv/share","displayName":"Share"})"));
}

TEST(FileTrayPinnedFolderTest, missing_display_name_is_the_folders_own_name) {
    // The trailing slash must not lead to an empty name. The root has no last component, so its
    // name is the path itself.
    EXPECT_EQ(FileTrayPinnedFolder::fromJson(parse(R"({"id":"C","path":"/home/me/Projects/"})"))->displayName,
              QStringLiteral("Projects"));
    EXPECT_EQ(FileTrayPinnedFolder::fromJson(parse(R"({"id":"C","path":"/"})"))->displayName, QStringLiteral("/"));
}

class DamagedPinnedFolderTest : public testing::TestWithParam<const char*> {};

TEST_P(DamagedPinnedFolderTest, does_not_decode) {
    EXPECT_EQ(FileTrayPinnedFolder::fromJson(parse(GetParam())), std::nullopt) << GetParam();
}

// In order: no id, no path, a name of the wrong type, invalid base64, a fraction, one more than
// the 32-bit signed maximum 2147483647, and a number given as a string. A missing displayName is
// allowed, so it is not why the later samples fail.
INSTANTIATE_TEST_SUITE_P(PinnedFolders, DamagedPinnedFolderTest,
                         testing::Values(R"({"path":"/a","displayName":"a"})", R"({"id":"x","displayName":"a"})",
                                         R"({"id":"x","path":"/a","displayName":7})",
                                         R"({"id":"x","path":"/a","bookmarkData":"***"})",
                                         R"({"id":"x","path":"/a","maxZoneSlots":2.5})",
                                         R"({"id":"x","path":"/a","maxZoneSlots":2147483648})",
                                         R"({"id":"x","path":"/a","maxZoneSlots":"3"})"));

TEST(FileTrayPinnedFolderTest, setting_is_empty_by_default_and_skips_unreadable_entries) {
    test::TemporarySettingsStore store;
    const auto& key = SettingsKeys::fileTrayPinnedFolders();
    EXPECT_TRUE(SettingsStore::read(key).empty());
    // Written under the raw key name, because a typed list of folders could not carry a broken
    // entry. Entries are JSON strings; the first has no id and is dropped without losing the
    // second.
    store.domain().setValue(key.name(), platform::PlistValue(platform::PlistValue::Array{
                                            platform::PlistValue(QStringLiteral(R"({"path":"/lost"})")),
                                            platform::PlistValue(QStringLiteral(R"({"id":"k","path":"/kept"})")),
                                        }));
    const auto folders = SettingsStore::read(key);
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_EQ(folders[0].path, QStringLiteral("/kept"));
}

} // namespace
} // namespace quayline
