/*
 * Checks how the drawer's app list is derived, ordered and edited through the settings store. With
 * no stored items, or an empty stored list, drawerItems() builds the list from the pinned items of
 * the given profiles; otherwise it uses the stored items and ignores the profiles. The sort order
 * setting then applies to the result. Removal works on the stored list, so canRemove() is false
 * while nothing is stored.
 */
#include "panels/control/DrawerAppsList.h"

#include "model/DrawerAppKeys.h"
#include "model/WidgetStackKeys.h"
#include "settings/store/ProfileShortcutKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

namespace quayline {
namespace {

class DrawerAppsListTest : public ::testing::Test {
protected:
    // The id doubles as the name; these tests depend on the pinned items alone.
    static DockProfile profile(QString id, std::vector<DockItem> items) {
        DockProfile p;
        p.id = id;
        p.name = id;
        p.configuration.pinnedItems = std::move(items);
        return p;
    }
    // Goes through displayName(), so expected lists show what the user reads, including an empty
    // text for a separator.
    static QStringList names(const std::vector<DockItem>& items) {
        QStringList result;
        for (const DockItem& item : items)
            result.append(DrawerAppsList::displayName(item));
        return result;
    }
    static DockItem app(const QString& id, const QString& name, std::optional<QString> icon = std::nullopt) {
        return DockItem::app(id, name, std::move(icon));
    }

    // Gives each test its own settings, so a list stored by one does not reach the next.
    test::TemporarySettingsStore store;
};

TEST_F(DrawerAppsListTest, the_default_list_takes_apps_and_app_bundles_of_every_profile_once) {
    const DockItem notes = DockItem::file(QStringLiteral("/Applications/Notes.app"), QStringLiteral("Notes"));
    // Seven pinned items give three. The folder is no app, the suffix .APP does not match .app,
    // and a trailing slash hides the suffix. The second Safari merges with the first.
    const std::vector<DockProfile> profiles{
        profile(QStringLiteral("one"), {app("com.mail", "Mail"), app("com.safari", "Safari"),
                                        DockItem::folder(QStringLiteral("/tmp"), QStringLiteral("Tmp"))}),
        profile(QStringLiteral("two"), {app("com.safari", "Safari", QStringLiteral("/icons/s.png")), notes,
                                        DockItem::file(QStringLiteral("/A/Big.APP"), QStringLiteral("Big")),
                                        DockItem::file(QStringLiteral("/A/Slash.app/"), QStringLiteral("Slash"))})};
    const std::vector<DockItem> items = DrawerAppsList::defaultDrawerItems(profiles);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(names(items), (QStringList{"Mail", "Safari", "Notes"}));
    // The later Safari has an icon and the first has none, so it takes over while keeping the
    // first one's position.
    EXPECT_EQ(items[1].customIconPath, QStringLiteral("/icons/s.png"));
    EXPECT_EQ(items[2], notes);

    // Manual order keeps the profiles' order; no stored items means no removal.
    SettingsStore::write(SettingsKeys::drawerAppSortOrder(), DrawerAppSortOrder::manual);
    // Sorting by name would give Mail, Notes, Safari, so this result can come from the manual
    // order alone.
    EXPECT_EQ(names(DrawerAppsList::drawerItems(profiles)), (QStringList{"Mail", "Safari", "Notes"}));
    EXPECT_FALSE(DrawerAppsList::canRemove());
}

TEST_F(DrawerAppsListTest, a_later_duplicate_replaces_the_first_only_to_bring_a_custom_icon) {
    const std::vector<DockProfile> plain{profile(QStringLiteral("p"), {app("a", "First"), app("a", "Second")})};
    EXPECT_EQ(names(DrawerAppsList::defaultDrawerItems(plain)), QStringList{"First"});
    // Both copies have an icon here, so the first stays.
    const std::vector<DockProfile> both{profile(QStringLiteral("p"), {app("a", "First", QStringLiteral("/1.png")),
                                                                      app("a", "Second", QStringLiteral("/2.png"))})};
    EXPECT_EQ(names(DrawerAppsList::defaultDrawerItems(both)), QStringList{"First"});
}

TEST_F(DrawerAppsListTest, stored_items_sort_by_name_stably_and_a_missing_stack_sorts_as_widget_stack) {
    const DockItem firstNotes = app("n1", "Notes");
    const DockItem secondNotes = DockItem::file(QStringLiteral("/n2"), QStringLiteral("Notes"));
    // secondNotes is stored ahead of firstNotes, and a stable sort keeps that order for equal
    // names. Case is ignored: a plain character comparison would put beta after Widget Stack.
    SettingsStore::write(SettingsKeys::drawerApps(),
                         {app("z", "zeta"), secondNotes, app("a", "Alpha"), firstNotes, app("b", "beta"),
                          DockItem::widgetStackReference(QStringLiteral("gone")), DockItem::separator("s")});
    // The stored list wins, so X from the profile does not appear.
    const std::vector<DockItem> items = DrawerAppsList::drawerItems({profile(QStringLiteral("p"), {app("x", "X")})});
    EXPECT_EQ(names(items), (QStringList{"", "Alpha", "beta", "Notes", "Notes", "Widget Stack", "zeta"}));
    EXPECT_EQ(items[3], secondNotes);
    EXPECT_EQ(items[4], firstNotes);
    EXPECT_TRUE(DrawerAppsList::canRemove());
}

TEST_F(DrawerAppsListTest, removing_drops_every_copy_and_rewrites_the_list) {
    SettingsStore::write(SettingsKeys::drawerApps(), {app("a", "A"), app("b", "B"), app("a", "A again")});
    // Matching goes by the app's id; the differing name does not matter, and both copies of a are
    // dropped.
    DrawerAppsList::removeDrawerItem(app("a", "whatever"));
    EXPECT_EQ(SettingsStore::read(SettingsKeys::drawerApps()), std::vector<DockItem>{app("b", "B")});
    // Removing an item that is not stored leaves the list as it was.
    DrawerAppsList::removeDrawerItem(app("c", "C"));
    EXPECT_EQ(SettingsStore::read(SettingsKeys::drawerApps()), std::vector<DockItem>{app("b", "B")});
    // Removing the last stored item falls back to the default list.
    DrawerAppsList::removeDrawerItem(app("b", "B"));
    // The key still holds a value, an empty list, yet the drawer falls back to the profiles' apps.
    EXPECT_TRUE(SettingsStore::readStored(SettingsKeys::drawerApps()).has_value());
    EXPECT_EQ(names(DrawerAppsList::drawerItems({profile(QStringLiteral("p"), {app("x", "X")})})), QStringList{"X"});
}

} // namespace
} // namespace quayline
