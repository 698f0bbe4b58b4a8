/*
 * Drives the profile manager through its public calls and compares what it returns with what the
 * settings store holds and which icon files are still on disk. The first fixture keeps settings in
 * a temporary store beside a simulated desktop with two displays; destroying its manager and
 * building another over the same store plays a restart. The parameterized fixtures derive from it
 * and add tables of positions, orders and stored entries that do not read. The last fixture works
 * on a preferences file that another process rewrites, so its tests poll until the manager has
 * taken the change in. In both, the manager has to go before the store and desktop it was built
 * over.
 */
#include "model/DockProfileManager.h"

#include "core/ScreenIdentity.h"
#include "model/CustomIconManager.h"
#include "model/DrawerAppKeys.h"
#include "model/ProfileKeys.h"
#include "model/WidgetStackKeys.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimDisplays.h"
#include "settings/store/DockPlacementKeys.h"
#include "settings/store/ProfileShortcutKeys.h"
#include "settings/store/RunningAppKeys.h"
#include "settings/store/SettingsStore.h"
#include "settings/store/StoredJson.h"
#include "support/FileSettingsStore.h"
#include "support/OutsidePreferencesEdit.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <algorithm>

namespace quayline {
namespace {

using Kind = DockItem::Kind;

// The identifier is also used as the display name, so tests can compare whole items built from the
// same string. The item's id becomes "app:" plus the identifier: app("a") is "app:a" in the
// expected lists.
DockItem app(const char* bundleIdentifier, std::optional<QString> icon = std::nullopt) {
    return DockItem::app(QString::fromLatin1(bundleIdentifier), QString::fromLatin1(bundleIdentifier), icon);
}

// Ids show the order and the kind of items, such as "app:a" or "zoneBoundary:trailing", but not
// their names, icons or group members. A test that cares about those has to compare the items
// themselves.
QStringList idsOf(const std::vector<DockItem>& items) {
    QStringList ids;
    for (const DockItem& item : items)
        ids << item.id();
    return ids;
}

// Two displays, an in-memory settings store, and a manager built over them the way the service
// container builds it.
class DockProfileManagerTest : public testing::Test {
protected:
    // CustomIconManager is used through static calls and so is not owned by the fixture. Resetting
    // it here and in the destructor keeps its state from passing from one test to the next.
    DockProfileManagerTest() {
        CustomIconManager::reset();
        // Vendor and model are the same on both displays, so an identifier made from those two
        // alone could not tell them apart; the serial numbers, 10 and 11, differ. The frames touch
        // without overlapping: Left covers x from 0 to 1440, and Right begins at 1440.
        desktop.addDisplay({.name = QStringLiteral("Left"),
                            .frame = {0, 0, 1440, 900},
                            .vendorNumber = 1,
                            .modelNumber = 2,
                            .serialNumber = 10});
        desktop.addDisplay({.name = QStringLiteral("Right"),
                            .frame = {1440, 0, 1920, 1080},
                            .vendorNumber = 1,
                            .modelNumber = 2,
                            .serialNumber = 11});
        manager = makeManager();
    }
    // The manager goes first, while the desktop, the store and the icon state it may still use
    // exist. Leaving it to member destruction would run CustomIconManager::reset() under a live
    // manager.
    ~DockProfileManagerTest() override {
        manager.reset();
        CustomIconManager::reset();
    }

    // Builds a manager over whatever the store and the desktop hold at that moment. The
    // constructor uses it for the first start, and tests call it again after manager.reset() to
    // play a restart with the same settings. The callbacks capture the fixture, which must
    // therefore outlive the manager and any import it has started.
    std::unique_ptr<DockProfileManager> makeManager() {
        DockProfileManager::Services services;
        services.nativeDockDefaultAppItems = {app("org.example.mail"), app("org.example.music")};
        // Reads the member when it is called, not when the manager is built, so a test can set
        // nativeDockItems after the constructor has run and just before it starts an import.
        services.readNativeDockItems = [this] { return nativeDockItems; };
        // Records a copy of the library passed to each prune instead of deleting anything. Tests
        // use the number of entries to tell whether a prune ran, and the last entry to see which
        // stacks it was told to keep.
        services.pruneOrphanedWidgetState = [this](const std::vector<WidgetStackConfig>& library) {
            prunedLibraries.push_back(library);
        };
        return std::make_unique<DockProfileManager>(desktop.platform(), services);
    }

    // The identifier is computed against the whole list of displays, not from one display alone.
    // Index 0 stands for Left and 1 for Right, the order in which the constructor added them; at()
    // requires the index to be in range.
    QString displayId(int index) const {
        const auto& displays = desktop.platform().displays();
        return ScreenIdentity::stableIdentifier(displays, displays.displays().at(index));
    }

    // Saves into the fixture's temporary directory, which is not where imported icons are kept;
    // a_profile_icon_that_lies_elsewhere_is_never_deleted depends on that. Using the same name
    // twice overwrites the earlier file. The check is an EXPECT because a fatal assertion cannot
    // be used in a function that returns a value.
    QString writeIcon(const QString& name, QColor color = Qt::red) {
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(color);
        const QString path = files.filePath(name);
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }
    // The source picture is always source.png, so each call overwrites the one before, and what
    // lasts is the imported copy whose path is returned. Tests import the same red picture several
    // times and rely on getting a separate file each time. The result is dereferenced at once, so
    // the import has to succeed.
    QString importedIcon(QColor color = Qt::red) {
        return *CustomIconManager::importIcon(desktop.fileLocations(), writeIcon(QStringLiteral("source.png"), color));
    }

    // The profile must exist, because the pointer returned by profile() is dereferenced unchecked.
    // The list is returned by value and so stays valid when a later edit changes the manager's own
    // list.
    std::vector<DockItem> pinned(const QString& profileId) const {
        return manager->profile(profileId)->configuration.pinnedItems;
    }
    // Reads the store and not the manager, so comparing the two shows that a change was written as
    // well as made in memory. The default profile comes first in most tests here, which is why a
    // profile created next is found at index 1.
    std::vector<DockProfile> storedProfiles() const { return SettingsStore::read(SettingsKeys::dockProfiles()); }

    // A profile with the given items and nothing else.
    QString profileWith(std::vector<DockItem> items, const QString& name = QStringLiteral("Work")) {
        return manager->createProfile(name, DockConfiguration{std::move(items)}).id;
    }

    // Members are destroyed in reverse order of declaration. The store stands first and the
    // manager last, so the manager is gone before the things it works on.
    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    QTemporaryDir files;
    // An empty optional stands for a system without a native Dock to read, which is different from
    // a Dock that holds an empty list.
    std::optional<std::vector<DockItem>> nativeDockItems;
    // Holds one library for each time the manager asked for orphaned widget state to be pruned,
    // oldest first.
    std::vector<std::vector<WidgetStackConfig>> prunedLibraries;
    std::unique_ptr<DockProfileManager> manager;
};

// Profiles and the active profile

TEST_F(DockProfileManagerTest, starts_with_the_default_profile_showing_the_system_docks_factory_apps) {
    ASSERT_EQ(manager->profiles().size(), 1u);
    const DockProfile& profile = manager->profiles().front();
    EXPECT_EQ(profile.id, QStringLiteral("default"));
    EXPECT_EQ(profile.icon, QStringLiteral("house"));
    const QStringList ids = idsOf(profile.configuration.pinnedItems);
    // Looks at the last two ids alone, since the default profile may hold other items in front of
    // the factory apps.
    EXPECT_EQ(ids.mid(ids.size() - 2), (QStringList{"app:org.example.mail", "app:org.example.music"}));
    EXPECT_EQ(manager->activeProfile().id, QStringLiteral("default"));
    // Tints were worked out for its apps and written.
    EXPECT_TRUE(profile.appCardTints.contains(QStringLiteral("org.example.mail")));
    EXPECT_EQ(storedProfiles(), manager->profiles());
    // A start prunes exactly once, and with the library as it is stored. A different library here
    // would let the prune discard state of widgets that still exist.
    ASSERT_EQ(prunedLibraries.size(), 1u);
    EXPECT_EQ(prunedLibraries[0], SettingsStore::read(SettingsKeys::widgetStackLibrary()));
}

TEST_F(DockProfileManagerTest, the_active_profile_falls_back_to_default_then_the_first_enabled_then_the_built_in) {
    // The steps take away one candidate after another. With Work disabled the manager falls back
    // to "default"; with "default" disabled too, Home is the first enabled profile left; with Home
    // disabled nothing is enabled and the built-in default profile answers. An empty profile list
    // ends at the same place, so activeProfile() has an answer in each of these states.
    const QString work = profileWith({});
    const QString home = profileWith({}, QStringLiteral("Home"));
    manager->selectProfile(work);
    EXPECT_EQ(manager->activeProfile().id, work);

    manager->toggleProfileEnabled(work); // disabling the active profile selects "default"
    EXPECT_EQ(manager->activeProfileId(), QStringLiteral("default"));
    // setActiveProfileId() takes the id of a disabled profile without complaint, and the choice is
    // checked when activeProfile() looks it up. The stored id and the profile in use can therefore
    // differ.
    manager->setActiveProfileId(work); // as a backup import may leave it
    EXPECT_EQ(manager->activeProfile().id, QStringLiteral("default"));
    manager->toggleProfileEnabled(QStringLiteral("default"));
    EXPECT_EQ(manager->activeProfile().id, home);
    manager->toggleProfileEnabled(home);
    EXPECT_EQ(manager->activeProfile(), manager->defaultProfile());

    manager->setProfiles({});
    EXPECT_EQ(manager->activeProfile(), manager->defaultProfile());
}

TEST_F(DockProfileManagerTest, a_display_shows_its_mapped_profile_only_while_it_exists_and_is_enabled) {
    const QString work = profileWith({});
    // The mapping is an argument and is not read from the store, so the test can change the local
    // map and ask again without writing settings. Three causes lead to the active profile: no
    // entry for the display, an entry naming an unknown id, and an entry naming a disabled
    // profile.
    std::map<QString, QString> mapping{{displayId(1), work}};
    EXPECT_EQ(manager->profileForDisplay(displayId(1), mapping).id, work);
    EXPECT_EQ(manager->profileForDisplay(displayId(0), mapping).id, QStringLiteral("default"));
    mapping[displayId(1)] = QStringLiteral("deleted");
    EXPECT_EQ(manager->profileForDisplay(displayId(1), mapping).id, QStringLiteral("default"));
    mapping[displayId(1)] = work;
    manager->toggleProfileEnabled(work);
    EXPECT_EQ(manager->profileForDisplay(displayId(1), mapping).id, QStringLiteral("default"));
}

TEST_F(DockProfileManagerTest, switches_on_the_display_under_the_pointer_or_on_all_displays) {
    const QString work = profileWith({});
    const QString home = profileWith({}, QStringLiteral("Home"));
    // The point lies on Right, whose frame spans x from 1440 to 3360 and y from 0 to 1080. The
    // switch below must therefore write an entry for displayId(1) and none for displayId(0).
    desktop.displays().setPointerLocation({2000, 500});

    EXPECT_TRUE(manager->switchProfile(work, DirectProfileShortcutTarget::screenUnderMouse));
    const std::map<QString, QString> one{{displayId(1), work}};
    EXPECT_EQ(SettingsStore::read(SettingsKeys::displayProfileMapping()), one);
    // Switching a single display leaves the active profile alone; switching all displays, further
    // down, changes it as well.
    EXPECT_EQ(manager->activeProfileId(), QStringLiteral("default"));

    // An entry of a display that is not connected stays.
    auto withAbsent = one;
    withAbsent[QStringLiteral("unplugged")] = work;
    SettingsStore::write(SettingsKeys::displayProfileMapping(), withAbsent);
    // Overwrites Right's entry, adds one for Left and leaves "unplugged" on Work, because entries
    // are set for connected displays and the rest of the map is carried over.
    EXPECT_TRUE(manager->switchProfile(home, DirectProfileShortcutTarget::allDisplays));
    const std::map<QString, QString> all{
        {displayId(0), home}, {displayId(1), home}, {QStringLiteral("unplugged"), work}};
    EXPECT_EQ(SettingsStore::read(SettingsKeys::displayProfileMapping()), all);
    EXPECT_EQ(manager->activeProfileId(), home);
    EXPECT_EQ(SettingsStore::read(SettingsKeys::activeProfileId()), home);

    manager->toggleProfileEnabled(work);
    // Has to be read after Work is disabled, since disabling already removes the "unplugged" entry
    // that named it. Taken earlier, the snapshot would differ from the store even though the
    // refused switches below write nothing.
    const auto before = SettingsStore::read(SettingsKeys::displayProfileMapping());
    EXPECT_FALSE(manager->switchProfile(work, DirectProfileShortcutTarget::allDisplays));
    EXPECT_FALSE(manager->switchProfile(QStringLiteral("nobody"), DirectProfileShortcutTarget::screenUnderMouse));
    EXPECT_EQ(SettingsStore::read(SettingsKeys::displayProfileMapping()), before);
    EXPECT_EQ(manager->activeProfileId(), home);
}

TEST_F(DockProfileManagerTest, the_active_profile_of_each_display_survives_a_restart) {
    const QString work = profileWith({app("org.example.editor")});
    const QString home = profileWith({}, QStringLiteral("Home"));
    // Puts the pointer on Right so that Work is mapped there. Selecting Home afterwards changes
    // the active profile, which Left shows because it has no entry of its own. Both facts must be
    // read back from the store by the second manager.
    desktop.displays().setPointerLocation({2000, 500});
    manager->switchProfile(work, DirectProfileShortcutTarget::screenUnderMouse);
    manager->selectProfile(home);
    const std::vector<DockProfile> profilesBefore = manager->profiles();

    // The old manager is destroyed before the new one is built, so two managers do not work on the
    // same store at once and the new one has nothing but stored settings to start from.
    manager.reset();
    manager = makeManager();

    ASSERT_EQ(manager->profiles().size(), profilesBefore.size());
    for (std::size_t i = 0; i < profilesBefore.size(); ++i) {
        // Ids and configurations are compared, not whole profiles: the start adds card tints for
        // Work's editor app, so the profiles are not expected to be equal in full.
        EXPECT_EQ(manager->profiles()[i].id, profilesBefore[i].id);
        EXPECT_EQ(manager->profiles()[i].configuration, profilesBefore[i].configuration);
    }
    // Tints of profiles made since the last start are worked out now.
    EXPECT_TRUE(manager->profile(work)->appCardTints.contains(QStringLiteral("org.example.editor")));
    EXPECT_EQ(manager->activeProfile().id, home);
    const auto mapping = SettingsStore::read(SettingsKeys::displayProfileMapping());
    EXPECT_EQ(manager->profileForDisplay(displayId(1), mapping).id, work);
    EXPECT_EQ(manager->profileForDisplay(displayId(0), mapping).id, home);
}

TEST_F(DockProfileManagerTest, creates_renames_and_sets_icons_of_profiles_and_stores_each_change) {
    int announcements = 0;
    QObject::connect(manager.get(), &DockProfileManager::profilesChanged, [&] { ++announcements; });
    // An empty name is accepted, and the profile starts enabled with a stock icon. The notices add
    // up to three: one for the creation, one for the rename and one for the icon. Renaming the
    // unknown id "nobody" adds none.
    const DockProfile created = manager->createProfile(QString(), DockConfiguration{{app("org.example.editor")}});
    EXPECT_EQ(created.icon, QStringLiteral("square.grid.2x2"));
    EXPECT_TRUE(created.isEnabled);
    EXPECT_EQ(created.id.size(), 36);
    EXPECT_EQ(announcements, 1);
    manager->renameProfile(created.id, QStringLiteral("Writing"));
    manager->setProfileIcon(created.id, QStringLiteral("pencil"));
    manager->renameProfile(QStringLiteral("nobody"), QStringLiteral("x"));
    EXPECT_EQ(announcements, 3);
    ASSERT_EQ(storedProfiles().size(), 2u);
    EXPECT_EQ(storedProfiles()[1].name, QStringLiteral("Writing"));
    EXPECT_EQ(storedProfiles()[1].icon, QStringLiteral("pencil"));

    // An equal list is assigned silently.
    manager->setProfiles(std::vector<DockProfile>(manager->profiles()));
    EXPECT_EQ(announcements, 3);
}

// A new order is taken and stored only when it names every profile once; anything else keeps the order there is.
TEST_F(DockProfileManagerTest, a_new_order_must_name_every_profile_once) {
    const QString work = profileWith({}, QStringLiteral("Work"));
    const QString play = profileWith({}, QStringLiteral("Play"));
    const QString home = manager->profiles().front().id;
    const auto order = [&](const std::vector<DockProfile>& profiles) {
        QStringList ids;
        for (const DockProfile& profile : profiles)
            ids << profile.id;
        return ids;
    };
    const QStringList before{home, work, play};
    ASSERT_EQ(order(manager->profiles()), before);
    // Each refused list breaks the rule in another way. The first has the right length but repeats
    // Work and leaves out Home, the second is too short, and the third has the right length but
    // names an unknown id in place of Work. Comparing lengths alone would let the first and third
    // through and lose a profile.
    for (const QStringList& refused :
         {QStringList{work, work, play}, QStringList{work, play}, QStringList{play, home, QStringLiteral("nobody")}}) {
        manager->reorderProfiles(refused);
        EXPECT_EQ(order(manager->profiles()), before) << refused.join(u',').toStdString();
        EXPECT_EQ(order(storedProfiles()), before);
    }
    manager->reorderProfiles({play, home, work});
    EXPECT_EQ(order(manager->profiles()), (QStringList{play, home, work}));
    EXPECT_EQ(order(storedProfiles()), (QStringList{play, home, work}));
}

TEST_F(DockProfileManagerTest, a_duplicate_gets_its_own_copy_of_the_icon_file_and_survives_the_original) {
    const QString icon = importedIcon();
    const QString work = profileWith({app("org.example.editor")});
    manager->setProfileCustomIcon(work, icon);
    // Gives the original a linked app so that the check below means something: the duplicate takes
    // over the configuration but starts with no linked apps.
    manager->setLinkedApps({QStringLiteral("org.example.editor")}, work);
    const int version = manager->customIconVersion();

    const DockProfile copy = manager->duplicateProfile(*manager->profile(work));
    EXPECT_EQ(copy.name, QStringLiteral("Work Copy"));
    EXPECT_EQ(copy.configuration, manager->profile(work)->configuration);
    EXPECT_TRUE(copy.linkedAppBundleIds.isEmpty());
    ASSERT_TRUE(copy.customIconPath);
    // The two profiles must not share one path. Each profile's icon file is deleted along with the
    // profile, so the copy needs a file that the deletion of the original does not reach.
    EXPECT_NE(*copy.customIconPath, icon);
    EXPECT_TRUE(QFileInfo::exists(*copy.customIconPath));
    // The version counter grows when a custom icon changes, and giving the duplicate its own icon
    // file counts as such a change.
    EXPECT_GT(manager->customIconVersion(), version);

    manager->deleteProfile(work);
    EXPECT_FALSE(QFileInfo::exists(icon));
    EXPECT_TRUE(QFileInfo::exists(*copy.customIconPath));
}

TEST_F(DockProfileManagerTest, setting_the_same_custom_icon_again_changes_nothing) {
    const QString icon = importedIcon();
    const QString work = profileWith({});
    manager->setProfileCustomIcon(work, icon);
    const int version = manager->customIconVersion();
    // The old and the new path are the same here. If this were handled as a replacement, the step
    // that deletes the replaced file would remove the icon that is still in use, and the version
    // would move without a visible change.
    manager->setProfileCustomIcon(work, icon);
    EXPECT_EQ(manager->customIconVersion(), version);
    EXPECT_TRUE(QFileInfo::exists(icon));

    // Replacing it deletes the old file, which nothing uses any more.
    manager->setProfileCustomIcon(work, std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(icon));
    EXPECT_EQ(manager->customIconVersion(), version + 1);
}

TEST_F(DockProfileManagerTest, disabling_a_profile_drops_its_display_entries_for_good) {
    const QString work = profileWith({});
    // One entry names Work and the other names "default", so the test can tell removing the
    // entries of the disabled profile from clearing the whole map.
    SettingsStore::write(SettingsKeys::displayProfileMapping(),
                         {{displayId(0), work}, {displayId(1), QStringLiteral("default")}});
    SettingsStore::write(SettingsKeys::rovOzuviReturnProfileId(), work);
    manager->toggleProfileEnabled(work);
    const std::map<QString, QString> remaining{{displayId(1), QStringLiteral("default")}};
    EXPECT_EQ(SettingsStore::read(SettingsKeys::displayProfileMapping()), remaining);
    EXPECT_FALSE(SettingsStore::read(SettingsKeys::rovOzuviReturnProfileId()));
    EXPECT_FALSE(storedProfiles()[1].isEnabled);
    // Enabling the profile again sets just the flag. The display entry dropped when it was
    // disabled does not come back, so the user has to assign the display again.
    manager->toggleProfileEnabled(work);
    EXPECT_TRUE(storedProfiles()[1].isEnabled);
    EXPECT_EQ(SettingsStore::read(SettingsKeys::displayProfileMapping()), remaining);
}

TEST_F(DockProfileManagerTest, deleting_removes_every_reference_and_never_touches_the_default_profile) {
    const QString work = profileWith({});
    // Work is put in every place checked below: the active id, the display mapping, the set of
    // excluded profiles and the return id. Deleting it has to clean all four, or a setting would
    // go on naming a profile that no longer exists. "other" is in the excluded set to show that
    // unrelated ids stay.
    manager->selectProfile(work);
    SettingsStore::write(SettingsKeys::displayProfileMapping(), {{displayId(0), work}});
    SettingsStore::write(SettingsKeys::runningAppsExcludedProfileIds(), {work, QStringLiteral("other")});
    SettingsStore::write(SettingsKeys::rovOzuviReturnProfileId(), work);

    // The request is ignored and both profiles remain, so "default" is still there to become the
    // active profile when Work is deleted next.
    manager->deleteProfile(QStringLiteral("default"));
    EXPECT_EQ(manager->profiles().size(), 2u);

    manager->deleteProfile(work);
    EXPECT_EQ(manager->profiles().size(), 1u);
    EXPECT_EQ(storedProfiles().size(), 1u);
    EXPECT_EQ(manager->activeProfileId(), QStringLiteral("default"));
    EXPECT_EQ(SettingsStore::read(SettingsKeys::activeProfileId()), QStringLiteral("default"));
    EXPECT_TRUE(SettingsStore::read(SettingsKeys::displayProfileMapping()).empty());
    EXPECT_EQ(SettingsStore::read(SettingsKeys::runningAppsExcludedProfileIds()), std::set<QString>{"other"});
    EXPECT_FALSE(SettingsStore::read(SettingsKeys::rovOzuviReturnProfileId()));
}

TEST_F(DockProfileManagerTest, a_profile_icon_that_lies_elsewhere_is_never_deleted) {
    // The picture stays where writeIcon() put it and is not imported. No profile uses it after the
    // deletion, yet it must stay, so being unused is not enough to delete a file: it also has to
    // be one of the imported icons.
    const QString outside = writeIcon(QStringLiteral("mine.png"));
    const QString work = profileWith({});
    manager->setProfileCustomIcon(work, outside);
    manager->deleteProfile(work);
    EXPECT_TRUE(QFileInfo::exists(outside));
}

TEST_F(DockProfileManagerTest, card_tints_follow_the_pinned_apps) {
    // The editor app is pinned when the profile is created, and the chat app is added later.
    // Adding an item works out the tints missing from the profile, so both apps have one
    // afterwards. The blue and green icons let the test see that a tint comes from the app's own
    // picture.
    const QString work = profileWith({app("org.example.editor", importedIcon(Qt::blue))});
    manager->addPinnedItems({app("org.example.chat", importedIcon(Qt::green))}, work);
    const auto tints = manager->profile(work)->appCardTints;
    ASSERT_TRUE(tints.contains(QStringLiteral("org.example.chat")));
    ASSERT_TRUE(tints.contains(QStringLiteral("org.example.editor")));
    const QList<QColor> chat = manager->cardTintColors(QStringLiteral("org.example.chat"), work);
    ASSERT_FALSE(chat.isEmpty());
    // Compares channels instead of an exact colour, because the tint is derived from the picture
    // and need not equal its fill colour.
    EXPECT_GT(chat[0].greenF(), chat[0].redF());

    manager->removeFromDock(QStringLiteral("app:org.example.chat"), work);
    EXPECT_FALSE(manager->profile(work)->appCardTints.contains(QStringLiteral("org.example.chat")));
    EXPECT_TRUE(manager->cardTintColors(QStringLiteral("org.example.chat"), work).isEmpty());
    // An unknown profile gives an empty list, the same answer as for an app without a tint.
    EXPECT_TRUE(manager->cardTintColors(QStringLiteral("org.example.editor"), QStringLiteral("nobody")).isEmpty());
}

TEST_F(DockProfileManagerTest, unique_stack_names_count_up_from_two) {
    // Traced through: "  Focus " is trimmed to "Focus", which is taken, "Focus 2" is taken too,
    // and "Focus 3" is free. The chosen name is also put into the set, so a caller can name
    // several stacks in a row with the same set. A name of nothing but blanks becomes "Widget
    // Stack", with no number since the set is empty.
    QSet<QString> used{QStringLiteral("Focus"), QStringLiteral("Focus 2")};
    EXPECT_EQ(DockProfileManager::uniqueStackName(QStringLiteral("  Focus "), used), QStringLiteral("Focus 3"));
    EXPECT_TRUE(used.contains(QStringLiteral("Focus 3")));
    QSet<QString> none;
    EXPECT_EQ(DockProfileManager::uniqueStackName(QStringLiteral(" \n"), none), QStringLiteral("Widget Stack"));
}

// Pinned-item edits

TEST_F(DockProfileManagerTest, adds_only_items_that_are_not_pinned_yet) {
    const QString work = profileWith({app("org.example.editor"), DockItem::folder("/home/u/Documents", "Documents")});
    // Seven items go in and two are added. The editor is recognized by its id in spite of another
    // name and path, the second chat repeats one from the same call, and the folder is already
    // pinned. The separator and the spacer are left out, so the chat app and the link remain.
    const int added = manager->addPinnedItems(
        {DockItem::app("org.example.editor", "Other name", std::nullopt, QStringLiteral("/elsewhere.desktop")),
         app("org.example.chat"), DockItem::app("org.example.chat", "Chat again"),
         DockItem::folder("/home/u/Documents", "Documents"), DockItem::separator("sep"), DockItem::spacer("gap"),
         DockItem::url("https://example.org", "Example")},
        work);
    EXPECT_EQ(added, 2);
    EXPECT_EQ(idsOf(pinned(work)), (QStringList{"app:org.example.editor", "folder:/home/u/Documents",
                                                "app:org.example.chat", "url:https://example.org"}));

    const auto stored = storedProfiles();
    // With nothing left to add the call returns 0 and the stored profiles stay equal to the
    // snapshot. An unknown profile also gives 0.
    EXPECT_EQ(manager->addPinnedItems({DockItem::separator("sep")}, work), 0);
    EXPECT_EQ(storedProfiles(), stored);
    EXPECT_EQ(manager->addPinnedItems({app("org.example.new")}, QStringLiteral("nobody")), 0);
}

struct InsertionCase {
    // Becomes part of the test's name through the generator below, so it has to be unique within
    // its table and made of letters, digits or underscores, as GoogleTest requires.
    const char* name;
    // Without a value, addPinnedItems() picks the position itself.
    std::optional<int> index;
    QStringList expected;
};

// Takes the setup from the first fixture and the row from WithParamInterface, so each row runs
// with a fresh store, desktop and manager.
class AddPinnedItemsPositionTest : public DockProfileManagerTest, public testing::WithParamInterface<InsertionCase> {};

TEST_P(AddPinnedItemsPositionTest, clamps_the_index_and_defaults_to_the_end_of_the_center_zone) {
    // The list has three entries: a, b and the trailing boundary. Index 100 is clamped to 3,
    // behind the boundary, and -2 is clamped to 0. Without an index the item goes to position 2,
    // right before the trailing boundary, which is the end of the center zone.
    const QString work = profileWith({app("a"), app("b"), DockItem::zoneBoundary(DockZoneEdge::trailing)});
    manager->addPinnedItems({app("new")}, work, GetParam().index);
    EXPECT_EQ(idsOf(pinned(work)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Positions, AddPinnedItemsPositionTest,
    testing::Values(InsertionCase{"BeyondTheEnd", 100, {"app:a", "app:b", "zoneBoundary:trailing", "app:new"}},
                    InsertionCase{"Negative", -2, {"app:new", "app:a", "app:b", "zoneBoundary:trailing"}},
                    InsertionCase{"NoIndex", std::nullopt, {"app:a", "app:b", "app:new", "zoneBoundary:trailing"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct MoveCase {
    const char* name;
    // Index of the item to move, counted in the list as it stands before the move.
    int source;
    // A gap and not an item: for three items, 0 is the gap before the first and 3 the one after
    // the last. It is counted before the source is taken out.
    int target;
    QStringList expected;
};

class MoveItemTest : public DockProfileManagerTest, public testing::WithParamInterface<MoveCase> {};

TEST_P(MoveItemTest, moves_into_the_gap_before_the_target) {
    // Taking the source out shifts the gaps behind it. Moving 0 to gap 3 removes a, which turns
    // gap 3 into position 2 and gives b, c, a. Moving 1 to gap 2 means the gap right behind b
    // itself, so nothing changes. Source 3 and target 4 are out of range for three items, and such
    // a move is ignored rather than clamped.
    const QString work = profileWith({app("a"), app("b"), app("c")});
    manager->moveItem(work, GetParam().source, GetParam().target);
    EXPECT_EQ(idsOf(pinned(work)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Moves, MoveItemTest,
                         testing::Values(MoveCase{"OntoItsOwnGap", 1, 2, {"app:a", "app:b", "app:c"}},
                                         MoveCase{"FirstToEnd", 0, 3, {"app:b", "app:c", "app:a"}},
                                         MoveCase{"LastToFront", 2, 0, {"app:c", "app:a", "app:b"}},
                                         MoveCase{"SourceOutOfRange", 3, 0, {"app:a", "app:b", "app:c"}},
                                         MoveCase{"TargetOutOfRange", 0, 4, {"app:a", "app:b", "app:c"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DockProfileManagerTest, removing_a_group_deletes_its_icon_files_unless_something_else_uses_them) {
    // Four separate files with the same picture. Two are used by the group alone, one also by an
    // app in another profile, and one also by a drawer app, so each reason to keep or delete a
    // file has a file of its own.
    const QString groupIcon = importedIcon();
    const QString memberIcon = importedIcon();
    const QString sharedIcon = importedIcon();
    const QString drawerIcon = importedIcon();
    const DockItem group = DockItem::appGroup(
        "g", "Group",
        {app("a", memberIcon), app("b", sharedIcon), DockItem::appGroup("inner", "Inner", {app("c", drawerIcon)})},
        groupIcon);
    // The group's own icon comes first, then those of its members in order, going down into the
    // inner group. A listing that stopped at the first level would miss drawerIcon.
    EXPECT_EQ(DockProfileManager::customIconPaths(group), (QStringList{groupIcon, memberIcon, sharedIcon, drawerIcon}));
    const QString work = profileWith({group});
    profileWith({app("b", sharedIcon)}, QStringLiteral("Home"));
    // Drawer apps are stored in a setting of their own, outside the profiles. Looking for users of
    // an icon in the profiles alone would delete this file while the drawer still shows it.
    SettingsStore::write(SettingsKeys::drawerApps(), {app("c", drawerIcon)});

    manager->removeFromDock(group.id(), work);
    EXPECT_TRUE(pinned(work).empty());
    EXPECT_FALSE(QFileInfo::exists(groupIcon));
    EXPECT_FALSE(QFileInfo::exists(memberIcon));
    EXPECT_TRUE(QFileInfo::exists(sharedIcon));
    EXPECT_TRUE(QFileInfo::exists(drawerIcon));
    EXPECT_TRUE(manager->isCustomIconInUse(drawerIcon));
    EXPECT_FALSE(manager->isCustomIconInUse(memberIcon));
}

// A second confirmation of the same removal, or one for an item another program removed meanwhile.
TEST_F(DockProfileManagerTest, removing_an_item_that_is_already_gone_changes_nothing) {
    const QString ownIcon = importedIcon();
    const QString otherIcon = importedIcon(Qt::blue);
    const QString work = profileWith({app("a", ownIcon), app("b", otherIcon), app("c")});
    manager->removeFromDock(QStringLiteral("app:a"), work);
    ASSERT_EQ(idsOf(pinned(work)), (QStringList{"app:b", "app:c"}));
    EXPECT_FALSE(QFileInfo::exists(ownIcon));
    const std::vector<DockProfile> stored = storedProfiles();

    // Connected after the first removal, so the counter sees just the three calls that should do
    // nothing.
    int announcements = 0;
    QObject::connect(manager.get(), &DockProfileManager::profilesChanged, [&] { ++announcements; });
    manager->removeFromDock(QStringLiteral("app:a"), work);
    manager->removeFromDock(QStringLiteral("app:gone"), work);
    // "app:b" is a real item, but the profile is unknown. Neither the item in Work nor its icon
    // file may be touched.
    manager->removeFromDock(QStringLiteral("app:b"), QStringLiteral("no such profile"));
    // Delivers events that are already queued, so an announcement posted for later would be
    // counted before the check below.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(idsOf(pinned(work)), (QStringList{"app:b", "app:c"}));
    EXPECT_TRUE(QFileInfo::exists(otherIcon)) << "the icon of an item that stays";
    EXPECT_EQ(storedProfiles(), stored);
    EXPECT_EQ(announcements, 0);
}

TEST_F(DockProfileManagerTest, toggling_the_pin_of_an_app_only_inside_a_group_adds_a_top_level_item) {
    // The chat app exists only as a member of the group, which does not count as pinned. The first
    // toggle therefore adds a top-level item at the end of the center zone, before the trailing
    // boundary. The second finds that item and removes it, leaving the group alone.
    const QString work = profileWith(
        {DockItem::appGroup("g", "Group", {app("org.example.chat")}), DockItem::zoneBoundary(DockZoneEdge::trailing)});
    manager->togglePin(QStringLiteral("org.example.chat"), QStringLiteral("Chat"), QStringLiteral("org.example.chat"),
                       std::nullopt, work);
    EXPECT_EQ(idsOf(pinned(work)), (QStringList{"appGroup:g", "app:org.example.chat", "zoneBoundary:trailing"}));
    manager->togglePin(QStringLiteral("org.example.chat"), QStringLiteral("Chat"), QStringLiteral("org.example.chat"),
                       std::nullopt, work);
    EXPECT_EQ(idsOf(pinned(work)), (QStringList{"appGroup:g", "zoneBoundary:trailing"}));
}

TEST_F(DockProfileManagerTest, ungrouping_puts_the_members_where_the_group_stood) {
    const DockItem group = DockItem::appGroup("g", "Group", {app("b"), app("c")});
    const QString work = profileWith({app("a"), group, app("d")});
    manager->ungroupAppGroup(work, group, group.items);
    EXPECT_EQ(idsOf(pinned(work)), (QStringList{"app:a", "app:b", "app:c", "app:d"}));
    // The group is no longer in the profile, so there is no place to put the members, and "app:x"
    // must not turn up anywhere in the list.
    manager->ungroupAppGroup(work, group, {app("x")});
    EXPECT_EQ(idsOf(pinned(work)), (QStringList{"app:a", "app:b", "app:c", "app:d"}));
}

// Widget stack library

TEST_F(DockProfileManagerTest, new_and_saved_stacks_get_unique_names) {
    // Names are made unique when a stack is created: the first takes the plain name, and the next
    // ones count up from 2.
    QStringList names;
    for (int i = 0; i < 3; ++i)
        names << *manager->createWidgetStack().name;
    EXPECT_EQ(names, (QStringList{"New Stack", "New Stack 2", "New Stack 3"}));

    WidgetStackConfig focus;
    focus.id = QStringLiteral("focus-1");
    focus.name = QStringLiteral("Focus");
    manager->saveWidgetStack(focus);
    WidgetStackConfig padded;
    padded.id = QStringLiteral("focus-2");
    padded.name = QStringLiteral("  Focus ");
    manager->saveWidgetStack(padded);
    EXPECT_EQ(manager->widgetStack(QStringLiteral("focus-2"))->name, QStringLiteral("Focus 2"));
    // Saves the stack again under the name it already has. Its own entry must not count as a
    // clash, or every save would move the number on, here from "Focus 2" to "Focus 3".
    manager->saveWidgetStack(*manager->widgetStack(QStringLiteral("focus-2")));
    EXPECT_EQ(manager->widgetStack(QStringLiteral("focus-2"))->name, QStringLiteral("Focus 2"));

    // Has neither a name nor widgets, and saving it gives it the name "Empty Stack".
    WidgetStackConfig unnamed;
    unnamed.id = QStringLiteral("unnamed");
    manager->saveWidgetStack(unnamed);
    EXPECT_EQ(manager->widgetStack(QStringLiteral("unnamed"))->name, QStringLiteral("Empty Stack"));

    EXPECT_EQ(SettingsStore::read(SettingsKeys::widgetStackLibrary()), manager->widgetStackLibrary());
    // The latest prune has to have seen the library as it is after the last save. An older library
    // would not list the newest stacks among those whose widget state is kept.
    EXPECT_EQ(prunedLibraries.back(), manager->widgetStackLibrary());
}

// Another process, a script or an import rewrites the library: an instance it took out is pruned as one removed
// here is; a library with a stack that does not read prunes nothing, since that stack's instances are not gone.
TEST_F(DockProfileManagerTest, a_library_rewritten_outside_prunes_unless_a_stack_does_not_read) {
    WidgetStackConfig stack;
    stack.id = QStringLiteral("focus");
    stack.widgetInstances = {WidgetInstance::make(QStringLiteral("pomodoro")),
                             WidgetInstance::make(QStringLiteral("drinkWater"))};
    manager->saveWidgetStack(stack);
    // Saving the stack has pruned already, and so has the start, so the test counts from here.
    const std::size_t before = prunedLibraries.size();

    stack.widgetInstances.pop_back();
    const std::vector<WidgetStackConfig> outside{stack};
    // Writes to the store without going through the manager. The manager has the new library as
    // soon as the write returns, and it prunes once with the drinkWater instance gone.
    SettingsStore::write(SettingsKeys::widgetStackLibrary(), outside);
    EXPECT_EQ(manager->widgetStackLibrary(), outside);
    ASSERT_EQ(prunedLibraries.size(), before + 1);
    EXPECT_EQ(prunedLibraries.back(), outside);

    // Puts one broken text into the list through the raw domain, since the typed write would
    // encode a valid stack. The library then reads as empty. Pruning with that empty list would
    // discard the state of every widget, so the number of prunes must stay as it was.
    SettingsStore::domain()->setValue(
        SettingsKeys::widgetStackLibrary().name(),
        platform::PlistValue(platform::PlistValue::Array{platform::PlistValue(QStringLiteral("{not a stack"))}));
    EXPECT_TRUE(manager->widgetStackLibrary().empty());
    EXPECT_EQ(prunedLibraries.size(), before + 1) << "the unread stack's instances keep their state";
}

// Stored entries that do not read, beside readable ones: a start (which prunes widget state and writes the profiles
// back with their card tints) and the next edits of the profiles and the library keep them as they are stored, and
// keep the state of their widgets.
struct UnreadableEntryCase {
    const char* name;
    const char* profile;  // a profile's JSON text, or nothing
    QString stack;        // a stack's JSON text, or nothing
    bool libraryIsNoList; // the stack, in a dictionary, is the whole stored library
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter. Printing
// the name alone keeps the messages short, even for the row whose stack text has 200,000 brackets.
void PrintTo(const UnreadableEntryCase& row, std::ostream* out) {
    *out << row.name;
}

// Places one widget instance inside an otherwise well-formed stack, so the instance is what
// decides whether the whole stack reads.
QString unreadableStack(const char* instance) {
    return QStringLiteral(R"({"id":"kept","slotSize":"single","widgetInstances":[%1]})").arg(QLatin1String(instance));
}

// The 100,000 opening brackets are matched by as many closing ones, so the text is balanced and
// its depth is what sets it apart from an ordinary stack.
QString deeplyNestedStack() {
    return QStringLiteral(R"({"id":"kept","slotSize":"single","deep":)") + QString(100000, u'[') +
           QString(100000, u']') + u'}';
}

class UnreadableEntryTest : public DockProfileManagerTest, public testing::WithParamInterface<UnreadableEntryCase> {};

TEST_P(UnreadableEntryTest, is_kept_as_stored_through_the_start_and_later_edits_and_its_widgets_keep_their_state) {
    const UnreadableEntryCase& row = GetParam();
    // The manager of the fixture must be gone before the raw values are written, so that it cannot
    // react to them or write its own lists over them. The manager built further down then meets
    // them as stored settings at its start.
    manager.reset();
    platform::PreferencesDomain& domain = *SettingsStore::domain();
    DockProfile readable = DockProfile::builtInDefault();
    readable.configuration.pinnedItems = {app("org.example.mail")};
    const platform::PlistValue readableProfile(*StoredJson::encode(readable.toJson()));
    // Kept as the exact stored value, not as decoded data. The test later looks for an equal value
    // in the store, so even a change of spacing in the entry would be noticed.
    std::optional<platform::PlistValue> badProfile;
    if (row.profile) badProfile = platform::PlistValue(QString::fromUtf8(row.profile));
    platform::PlistValue::Array profiles{readableProfile};
    if (badProfile) profiles.push_back(*badProfile);
    domain.setValue(SettingsKeys::dockProfiles().name(), profiles);
    std::optional<platform::PlistValue> badStack;
    if (!row.stack.isEmpty()) {
        badStack = platform::PlistValue(row.stack);
        // Here the library is a dictionary and not a list. badStack now stands for that whole
        // dictionary, which is the value that has to survive.
        if (row.libraryIsNoList) badStack = platform::PlistValue::Dictionary{{QStringLiteral("kept"), *badStack}};
        if (row.libraryIsNoList)
            domain.setValue(SettingsKeys::widgetStackLibrary().name(), *badStack);
        else
            domain.setValue(SettingsKeys::widgetStackLibrary().name(),
                            platform::PlistValue::Array{platform::PlistValue(*StoredJson::encode(
                                                            WidgetStackConfig::defaultStacks()[0].toJson())),
                                                        *badStack});
    }
    // Drops the prune recorded when the fixture's first manager started, so that whatever is found
    // later comes from the manager under test.
    prunedLibraries.clear();

    manager = makeManager();
    ASSERT_EQ(manager->profiles().size(), 1u);
    EXPECT_EQ(manager->profiles().front().id, readable.id);
    EXPECT_EQ(manager->unreadableProfileCount(), badProfile ? 1u : 0u);
    // A library that is not a list counts as one unreadable stack, the same as a single bad entry
    // in a list.
    EXPECT_EQ(manager->unreadableWidgetStackCount(), badStack ? 1u : 0u);
    if (badStack) EXPECT_TRUE(prunedLibraries.empty()) << "the unread stack's widgets lost their state at the start";
    // True when the key holds exactly this value, or a list with an equal element. The first form
    // fits a dictionary still stored as the whole library; the second fits entries of a list,
    // wherever in the list they stand.
    const auto holds = [&](const char* key, const platform::PlistValue& element) {
        const std::optional<platform::PlistValue> stored = domain.persistentValue(QString::fromLatin1(key));
        if (stored == element) return true;
        if (!stored || !stored->array()) return false;
        return std::find(stored->array()->begin(), stored->array()->end(), element) != stored->array()->end();
    };
    const auto keptEverything = [&] {
        if (badProfile) EXPECT_TRUE(holds("dockProfiles", *badProfile));
        if (badStack) EXPECT_TRUE(holds("widgetStackLibrary", *badStack));
        EXPECT_TRUE(prunedLibraries.empty() || !badStack);
    };
    keptEverything();

    // Creating a profile and a stack changes both lists, and so makes the manager write both back.
    // Writing just the entries it could read would drop the bad ones at this point.
    manager->createProfile(QStringLiteral("Work"), DockConfiguration{{app("org.example.music")}});
    manager->createWidgetStack();
    keptEverything();
    // The readable default profile and the new one. The unreadable profile is not among them and
    // shows up in the count alone.
    EXPECT_EQ(manager->profiles().size(), 2u);
    EXPECT_EQ(manager->unreadableProfileCount(), badProfile ? 1u : 0u);
    EXPECT_EQ(manager->unreadableWidgetStackCount(), badStack ? 1u : 0u);
}

// The rows fail in different ways. NaN and Infinity are not JSON at all. 1e400 is well-formed JSON
// but beyond the range of a double, which ends near 1.8e308. Others have a number where text
// belongs, and the last two concern the nesting and the shape of the whole library. The texts are
// handed over raw, since an encoder would not produce them.
INSTANTIATE_TEST_SUITE_P(
    Shapes, UnreadableEntryTest,
    testing::Values(
        UnreadableEntryCase{
            "ProfileScaleNotANumber",
            R"({"id":"p2","name":"Kept","configuration":{"pinnedItems":[]},"backgroundImageScale":NaN})",
            {},
            false},
        UnreadableEntryCase{
            "ProfileScaleBeyondDoubles",
            R"({"id":"p2","name":"Kept","configuration":{"pinnedItems":[]},"backgroundImageScale":1e400})",
            {},
            false},
        UnreadableEntryCase{
            "ProfileNameANumber", R"({"id":"p2","name":5,"configuration":{"pinnedItems":[]}})", {}, false},
        UnreadableEntryCase{"StackScaleNotANumber", nullptr,
                            unreadableStack(R"({"id":"kept-note","typeId":"quickNote","contentScale":NaN})"), false},
        UnreadableEntryCase{"StackScaleInfinite", nullptr,
                            unreadableStack(R"({"id":"kept-note","typeId":"quickNote","contentScale":Infinity})"),
                            false},
        UnreadableEntryCase{"StackScaleBeyondDoubles", nullptr,
                            unreadableStack(R"({"id":"kept-note","typeId":"quickNote","contentScale":1e400})"), false},
        UnreadableEntryCase{"StackTypeANumber", nullptr, unreadableStack(R"({"id":"kept-note","typeId":5})"), false},
        UnreadableEntryCase{"StackNameANumber", nullptr,
                            QStringLiteral(R"({"id":"kept","slotSize":"single","name":5,"widgetInstances":[]})"),
                            false},
        UnreadableEntryCase{"StackNestedTooDeep", nullptr, deeplyNestedStack(), false},
        UnreadableEntryCase{"LibraryNotAList", nullptr, unreadableStack(R"({"id":"kept-note","typeId":"quickNote"})"),
                            true}),
    [](const auto& info) { return std::string(info.param.name); });

// A readable profile holding a pinned item that does not read: the start's write-back and the user's next pin keep
// the item's text in its place in the stored profile, while the bar has only the items that read.
struct UnreadablePinnedItemCase {
    const char* name;
    // The test searches the stored profile for this exact text, so the spelling matters: no
    // spaces, and keys in alphabetical order, as in "bundleIdentifier" before "name".
    const char* item; // the item's JSON text, as the writer writes it
};

void PrintTo(const UnreadablePinnedItemCase& row, std::ostream* out) {
    *out << row.name;
}

class UnreadablePinnedItemTest : public DockProfileManagerTest,
                                 public testing::WithParamInterface<UnreadablePinnedItemCase> {};

TEST_P(UnreadablePinnedItemTest, stays_in_its_place_in_the_stored_profile_through_the_start_and_a_pin) {
    const QString item = QString::fromUtf8(GetParam().item);
    manager.reset();
    const QString mail = *StoredJson::encode(app("org.example.mail").toJson());
    const QString music = *StoredJson::encode(app("org.example.music").toJson());
    // The unreadable item stands between two readable ones, so the test also notices if it is kept
    // but moved to an end. The three-argument form of arg() fills all places in one pass, so a
    // percent sign inside an item's text is not taken for another place.
    const QString profile =
        QStringLiteral(R"({"configuration":{"pinnedItems":[%1,%2,%3]},"id":"default","name":"Default"})")
            .arg(mail, item, music);
    SettingsStore::domain()->setValue(SettingsKeys::dockProfiles().name(),
                                      platform::PlistValue::Array{platform::PlistValue(profile)});
    // Gives the text of the single stored profile, or an empty string if the setting is absent,
    // not a list, or has another number of entries. The searches below then fail instead of
    // reading past the list.
    const auto storedProfile = [] {
        const auto stored = SettingsStore::domain()->persistentValue(SettingsKeys::dockProfiles().name());
        return stored && stored->array() && stored->array()->size() == 1
                   ? stored->array()->front().toString().value_or(QString())
                   : QString();
    };

    manager = makeManager();
    ASSERT_EQ(manager->profiles().size(), 1u);
    EXPECT_EQ(pinned(QStringLiteral("default")),
              (std::vector<DockItem>{app("org.example.mail"), app("org.example.music")}));
    // Searches for the whole array, brackets included, so the three items must be there in this
    // order with nothing between them.
    EXPECT_TRUE(storedProfile().contains(QStringLiteral("[%1,%2,%3]").arg(mail, item, music)))
        << storedProfile().toStdString();

    manager->addPinnedItems({app("org.example.chat")}, QStringLiteral("default"));
    // The manager counts three items, mail, music and chat, while the stored array has four. A
    // position in the manager's list is therefore not always the same position in the stored one.
    EXPECT_EQ(pinned(QStringLiteral("default")).size(), 3u);
    const QString chat = *StoredJson::encode(app("org.example.chat").toJson());
    EXPECT_TRUE(storedProfile().contains(QStringLiteral("[%1,%2,%3,%4]").arg(mail, item, music, chat)))
        << storedProfile().toStdString();
}

// A group with one unreadable member is treated as unreadable itself: the bar shows neither the
// group nor a shortened version of it, and the stored text keeps the member.
INSTANTIATE_TEST_SUITE_P(
    Shapes, UnreadablePinnedItemTest,
    testing::Values(
        UnreadablePinnedItemCase{"NameANumber", R"({"app":{"bundleIdentifier":"org.example.kept","name":5}})"},
        UnreadablePinnedItemCase{"EdgeOfNoZone", R"({"zoneBoundary":"sideways"})"},
        UnreadablePinnedItemCase{"UnknownKind", R"({"rocket":{"name":"Kept"}})"},
        UnreadablePinnedItemCase{"NotAnObject", R"("kept")"},
        UnreadablePinnedItemCase{
            "GroupWithAnUnreadableMember",
            R"({"appGroup":{"id":"g","items":[{"app":{"bundleIdentifier":"org.example.kept","name":[]}}],"name":"G"}})"}),
    [](const auto& info) { return std::string(info.param.name); });

struct ReorderCase {
    const char* name;
    QStringList ids;
};

class ReorderWidgetStacksTest : public DockProfileManagerTest, public testing::WithParamInterface<ReorderCase> {};

TEST_P(ReorderWidgetStacksTest, keeps_the_trash_first_and_unnamed_stacks_after_the_named_ones) {
    // The trash starts second and so has to be moved to the front. For the order B, A the result
    // is trash, B, A, C, since C is not named and follows. In the second row the unknown X is
    // skipped and the repeated B counts once, which gives the same order.
    std::vector<WidgetStackConfig> library;
    for (const char* id : {"A", "default-trash", "B", "C"}) {
        WidgetStackConfig stack;
        stack.id = QString::fromLatin1(id);
        library.push_back(stack);
    }
    manager->setWidgetStackLibrary(library);
    manager->reorderWidgetStacks(GetParam().ids);
    QStringList order;
    for (const auto& stack : manager->widgetStackLibrary())
        order << stack.id;
    EXPECT_EQ(order, (QStringList{"default-trash", "B", "A", "C"}));
}

INSTANTIATE_TEST_SUITE_P(Orders, ReorderWidgetStacksTest,
                         testing::Values(ReorderCase{"Named", {"B", "A"}},
                                         ReorderCase{"UnknownAndRepeated", {"X", "B", "B", "A"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DockProfileManagerTest, deleting_a_stack_removes_it_and_every_reference_but_never_the_trash) {
    WidgetStackConfig stack = manager->createWidgetStack();
    const QString work = profileWith({app("a")});
    const QString home = profileWith({}, QStringLiteral("Home"));
    // The new stack has no widgets yet. addWidgetStack() places it all the same, unlike
    // addWidgetStackToProfile(), which leaves an empty stack out.
    manager->addWidgetStack(work, stack);
    manager->addWidgetStack(home, stack);
    EXPECT_TRUE(manager->profileContainsWidgetStack(work, stack.id));
    EXPECT_FALSE(manager->profileContainsWidgetStack(QStringLiteral("nobody"), stack.id));

    const auto library = manager->widgetStackLibrary();
    // A request to delete the trash leaves the library exactly as it was, with no error to handle.
    manager->deleteWidgetStack(QStringLiteral("default-trash"));
    EXPECT_EQ(manager->widgetStackLibrary(), library);

    manager->deleteWidgetStack(stack.id);
    // The stack is gone from the library and from both profiles. A reference left behind in either
    // would point to a stack that can no longer be looked up.
    EXPECT_FALSE(manager->widgetStack(stack.id));
    EXPECT_FALSE(manager->profileContainsWidgetStack(work, stack.id));
    EXPECT_FALSE(manager->profileContainsWidgetStack(home, stack.id));
    EXPECT_EQ(storedProfiles(), manager->profiles());
    EXPECT_EQ(manager->trashWidgetStack().id, QStringLiteral("default-trash"));
}

TEST_F(DockProfileManagerTest, places_a_stack_reference_once) {
    WidgetStackConfig stack;
    stack.id = QStringLiteral("S");
    // Takes the items by value because insertWidgetStackReference() changes the list it is given.
    // The constant lists below can then be used for several calls.
    const auto ids = [](std::vector<DockItem> items, const WidgetStackConfig& s, std::optional<int> index) {
        DockProfileManager::insertWidgetStackReference(items, s, index);
        return idsOf(items);
    };
    const std::vector<DockItem> zoned{app("A"), DockItem::zoneBoundary(DockZoneEdge::leading), app("B"),
                                      DockItem::zoneBoundary(DockZoneEdge::trailing), app("C")};
    // Without an index the reference goes right before the trailing boundary, at position 3 of the
    // five items. An index of -3 ends up at the front and 99 at the very end, so a given index may
    // also land outside the center zone.
    EXPECT_EQ(ids(zoned, stack, std::nullopt), (QStringList{"app:A", "zoneBoundary:leading", "app:B", "widgetStack:S",
                                                            "zoneBoundary:trailing", "app:C"}));
    EXPECT_EQ(ids(zoned, stack, -3).first(), QStringLiteral("widgetStack:S"));
    EXPECT_EQ(ids(zoned, stack, 99).last(), QStringLiteral("widgetStack:S"));
    const std::vector<DockItem> holding{DockItem::widgetStackReference("S"), app("A")};
    // The stack is already in the list, so the call adds nothing and does not move the existing
    // reference to index 2 either.
    EXPECT_EQ(ids(holding, stack, 2), idsOf(holding));
}

TEST_F(DockProfileManagerTest, only_library_stacks_with_widgets_are_placed_into_a_profile) {
    const QString work = profileWith({});
    EXPECT_FALSE(manager->addWidgetStackToProfile(QStringLiteral("missing"), work));
    const WidgetStackConfig empty = manager->createWidgetStack();
    // The result says that the library has the stack, not that it was placed: an empty stack gives
    // true and still leaves the profile unchanged. Just the unknown id gives false.
    EXPECT_TRUE(manager->addWidgetStackToProfile(empty.id, work));
    EXPECT_FALSE(manager->profileContainsWidgetStack(work, empty.id));
    EXPECT_TRUE(manager->addWidgetStackToProfile(QStringLiteral("default-weather"), work));
    EXPECT_TRUE(manager->profileContainsWidgetStack(work, QStringLiteral("default-weather")));
    manager->removeWidgetStackReference(work, QStringLiteral("default-weather"));
    EXPECT_FALSE(manager->profileContainsWidgetStack(work, QStringLiteral("default-weather")));
}

TEST_F(DockProfileManagerTest, removing_a_widget_type_deletes_the_stacks_it_leaves_empty) {
    auto make = [](const char* id, std::initializer_list<const char*> types) {
        WidgetStackConfig stack;
        stack.id = QString::fromLatin1(id);
        for (const char* type : types)
            stack.widgetInstances.push_back(WidgetInstance::make(QString::fromLatin1(type)));
        return stack;
    };
    // "only" loses its single widget, "mixed" keeps its clock, and "empty" had none to begin with.
    // The first is deleted together with its reference in the profile. The last stays, because it
    // was not this removal that emptied it.
    manager->setWidgetStackLibrary({make("only", {"gone"}), make("mixed", {"gone", "clock"}), make("empty", {})});
    const QString work = profileWith({DockItem::widgetStackReference("only"), DockItem::widgetStackReference("mixed")});

    manager->removeWidgetTypeFromStacks(QStringLiteral("gone"));
    QStringList ids;
    for (const auto& stack : manager->widgetStackLibrary())
        ids << stack.id;
    EXPECT_EQ(ids, (QStringList{"mixed", "empty"}));
    EXPECT_EQ(manager->widgetStack(QStringLiteral("mixed"))->widgetIds(), QStringList{"clock"});
    EXPECT_EQ(idsOf(pinned(work)), QStringList{"widgetStack:mixed"});
    EXPECT_EQ(SettingsStore::read(SettingsKeys::widgetStackLibrary()), manager->widgetStackLibrary());
}

// Native Dock import, appearance and linked apps

TEST_F(DockProfileManagerTest, the_native_import_keeps_the_widget_stacks_as_the_leading_zone) {
    // The app and the separator are replaced, while S and T keep their order and move to the
    // front. The leading boundary closes that zone, and the native items follow it.
    std::vector<DockItem> items{app("A"), DockItem::widgetStackReference("S"), DockItem::separator("sep"),
                                DockItem::widgetStackReference("T")};
    DockProfileManager::mergeNativeDockItems(items, {app("com.apple.finder"), app("B")});
    EXPECT_EQ(idsOf(items),
              (QStringList{"widgetStack:S", "widgetStack:T", "zoneBoundary:leading", "app:com.apple.finder", "app:B"}));
    // Without widget stacks there is no leading zone to close, so no boundary is added. An empty
    // native list then leaves the profile empty.
    std::vector<DockItem> plain{app("A")};
    DockProfileManager::mergeNativeDockItems(plain, {});
    EXPECT_TRUE(plain.empty());
}

TEST_F(DockProfileManagerTest, imports_the_system_docks_items_off_the_main_thread) {
    const QString work = profileWith({app("A"), DockItem::widgetStackReference("S")});
    nativeDockItems = std::vector<DockItem>{app("com.apple.finder"), app("B")};
    std::vector<std::tuple<QString, bool, int>> finished;
    // Connected before the import starts, so that the notice cannot be missed. The results are
    // collected and checked after settle() has returned.
    QObject::connect(
        manager.get(), &DockProfileManager::systemDockImportFinished,
        [&](const QString& id, bool available, int count) { finished.emplace_back(id, available, count); });
    manager->importSystemDock(work);
    ASSERT_TRUE(desktop.settle());
    EXPECT_EQ(idsOf(pinned(work)),
              (QStringList{"widgetStack:S", "zoneBoundary:leading", "app:com.apple.finder", "app:B"}));
    EXPECT_EQ(idsOf(storedProfiles()[1].configuration.pinnedItems), idsOf(pinned(work)));
    ASSERT_EQ(finished.size(), 1u);
    // The count is the number of items read from the native Dock, which is 2, although the profile
    // now has four items with the stack and the boundary.
    EXPECT_EQ(finished[0], std::make_tuple(work, true, 2));
}

TEST_F(DockProfileManagerTest, without_a_system_dock_the_import_changes_nothing_and_says_so) {
    const QString work = profileWith({app("A")});
    // Stands for a system Dock that cannot be read. The import must not treat this as an empty
    // Dock, which would remove the user's items, and it still sends its notice once, with the flag
    // set to false.
    nativeDockItems = std::nullopt;
    std::vector<bool> available;
    QObject::connect(manager.get(), &DockProfileManager::systemDockImportFinished,
                     [&](const QString&, bool isAvailable, int) { available.push_back(isAvailable); });
    manager->importSystemDock(work);
    ASSERT_TRUE(desktop.settle());
    EXPECT_EQ(idsOf(pinned(work)), QStringList{"app:A"});
    EXPECT_EQ(available, std::vector<bool>{false});
}

TEST_F(DockProfileManagerTest, an_import_that_ends_after_the_manager_is_gone_is_dropped) {
    const QString work = profileWith({app("A")});
    nativeDockItems = std::vector<DockItem>{app("B")};
    manager->importSystemDock(work);
    // The import is under way when its manager is destroyed. Its result must then go nowhere:
    // delivering it would touch a destroyed object. The test reads the store from here on, because
    // pinned() needs a manager.
    manager.reset();
    EXPECT_TRUE(desktop.settle());
    EXPECT_EQ(idsOf(storedProfiles()[1].configuration.pinnedItems), QStringList{"app:A"});
}

TEST_F(DockProfileManagerTest, an_app_custom_icon_is_set_everywhere_and_the_old_file_goes_when_unused) {
    const QString oldIcon = importedIcon(Qt::red);
    const QString newIcon = importedIcon(Qt::blue);
    const QString work = profileWith({app("org.example.mail"), app("org.example.chat")});
    // The same app now stands in three places: at the top level of Work without an icon, inside a
    // group in Home with the old icon, and in the drawer without one. The lookup has to reach into
    // the group to find oldIcon.
    const QString home =
        profileWith({DockItem::appGroup("g", "Group", {app("org.example.mail", oldIcon)})}, QStringLiteral("Home"));
    SettingsStore::write(SettingsKeys::drawerApps(), {app("org.example.mail"), app("org.example.chat")});
    EXPECT_EQ(manager->appCustomIconPath(QStringLiteral("org.example.mail")), oldIcon);
    EXPECT_FALSE(manager->appCustomIconPath(QStringLiteral("org.example.chat")));

    manager->setAppCustomIcon(QStringLiteral("org.example.mail"), newIcon);
    EXPECT_EQ(pinned(work)[0].customIconPath, newIcon);
    EXPECT_FALSE(pinned(work)[1].customIconPath);
    // The member gets the new icon and the group that holds it does not. The old file had no other
    // user and is deleted.
    EXPECT_EQ(pinned(home)[0].items[0].customIconPath, newIcon);
    EXPECT_FALSE(pinned(home)[0].customIconPath);
    EXPECT_EQ(SettingsStore::read(SettingsKeys::drawerApps())[0].customIconPath, newIcon);
    EXPECT_FALSE(QFileInfo::exists(oldIcon));
    // The tints follow the new picture.
    const QList<QColor> tint = manager->cardTintColors(QStringLiteral("org.example.mail"), work);
    ASSERT_FALSE(tint.isEmpty());
    EXPECT_GT(tint[0].blueF(), tint[0].redF());

    // Setting the icon that is already in place must not delete it as the old one. Clearing it
    // afterwards removes the path in every place, and then the file goes as well.
    manager->setAppCustomIcon(QStringLiteral("org.example.mail"), newIcon);
    EXPECT_TRUE(QFileInfo::exists(newIcon));
    manager->setAppCustomIcon(QStringLiteral("org.example.mail"), std::nullopt);
    EXPECT_FALSE(manager->appCustomIconPath(QStringLiteral("org.example.mail")));
    EXPECT_FALSE(SettingsStore::read(SettingsKeys::drawerApps())[0].customIconPath);
    EXPECT_FALSE(QFileInfo::exists(newIcon));
}

TEST_F(DockProfileManagerTest, highlight_gradients_need_an_icon_with_colours) {
    const QString work = profileWith({app("a")});
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    const auto stored = storedProfiles();
    // A null image has no colours to work with, so nothing is set or stored.
    manager->setHighlightedAppGradient(QStringLiteral("a"), QImage(), work);
    EXPECT_EQ(storedProfiles(), stored);
    // Refreshing updates a gradient that exists and does not create one, so even an image with
    // colours leaves the app without a highlight. setHighlightedAppGradient() is the call that
    // creates it.
    manager->refreshHighlightedAppGradient(QStringLiteral("a"), red, work);
    EXPECT_FALSE(manager->hasHighlightedAppGradient(QStringLiteral("a"), work));

    manager->setHighlightedAppGradient(QStringLiteral("a"), red, work);
    EXPECT_TRUE(manager->hasHighlightedAppGradient(QStringLiteral("a"), work));
    const QList<QColor> colors = manager->highlightGradientColors(QStringLiteral("a"), work);
    ASSERT_FALSE(colors.isEmpty());
    EXPECT_LE(colors.size(), 4);
    EXPECT_GT(colors[0].redF(), colors[0].blueF());
    // For an existing gradient a null image has the opposite effect to the set call above: the
    // gradient is removed, from the stored profile too, instead of being left as it was.
    manager->refreshHighlightedAppGradient(QStringLiteral("a"), QImage(), work);
    EXPECT_FALSE(manager->hasHighlightedAppGradient(QStringLiteral("a"), work));
    EXPECT_FALSE(storedProfiles()[1].highlightedAppGradients.contains(QStringLiteral("a")));
}

TEST_F(DockProfileManagerTest, background_values_are_stored_as_given) {
    const QString work = profileWith({});
    manager->setBackgroundImagePath(work, QStringLiteral("/pictures/sea.jpg"));
    manager->setBackgroundImageOpacity(work, 1.7);
    manager->setBackgroundImageScale(work, 0.25);
    const DockProfile stored = storedProfiles()[1];
    EXPECT_EQ(stored.backgroundImagePath, QStringLiteral("/pictures/sea.jpg"));
    EXPECT_EQ(stored.backgroundImageScale, 0.25);
    // Written as given, read inside the slider's range.
    const auto text = SettingsStore::readStored(SettingsKeys::dockProfiles())->array()->at(1).toString();
    EXPECT_TRUE(text && text->contains(QLatin1String(R"("backgroundImageOpacity":1.7)"))) << text->toStdString();
    EXPECT_EQ(stored.backgroundImageOpacity, 1.0);
}

TEST_F(DockProfileManagerTest, linked_apps_stay_free_of_blanks_and_repetitions) {
    const QString work = profileWith({});
    manager->setLinkedApps({QStringLiteral("A")}, work);
    int announcements = 0;
    QObject::connect(manager.get(), &DockProfileManager::profilesChanged, [&] { ++announcements; });
    // B is new, A is already linked and the empty string is dropped, which leaves A, B and one
    // notice. Adding A again and removing an absent app change nothing, so the counter stays at 1.
    manager->addLinkedApps({QStringLiteral("B"), QStringLiteral("A"), QString()}, work);
    EXPECT_EQ(manager->profile(work)->linkedAppBundleIds, (QStringList{"A", "B"}));
    manager->addLinkedApps({QStringLiteral("A")}, work);
    manager->removeLinkedApp(QStringLiteral("absent"), work);
    EXPECT_EQ(announcements, 1);
    manager->removeLinkedApp(QStringLiteral("A"), work);
    EXPECT_EQ(storedProfiles()[1].linkedAppBundleIds, QStringList{"B"});
    manager->setLinkedApps({}, work);
    EXPECT_TRUE(storedProfiles()[1].linkedAppBundleIds.isEmpty());
}

// The manager over a preferences file that another program rewrites while it runs.
class DockProfileManagerOnFile : public testing::Test {
protected:
    // Setup is done here and not in a constructor because fatal assertions need a function that
    // returns nothing. The two known apps are flushed to the file before a test begins, so the
    // other process finds them there.
    void SetUp() override {
        ASSERT_TRUE(store.isValid());
        manager = std::make_unique<DockProfileManager>(desktop.platform());
        manager->replacePinnedItems(QStringLiteral("default"), {app("org.example.mail"), app("org.example.notes")});
        ASSERT_TRUE(store.domain().flush());
    }

    // Runs `body` over the file in another process; `args` are JSON texts of records.
    void editOutside(const QString& body, const QStringList& args = {}) {
        // A failed assertion here returns from this helper alone, and the test that called it
        // carries on. The checks after the edit then fail as well, with the script's error already
        // reported.
        QString error;
        ASSERT_TRUE(test::editPreferencesOutside(store.filePath(), body, args, &error)) << error.toStdString();
    }
    // Unlike the other fixture's version, this one allows for a profile that does not exist: it is
    // called while polling, when an outside edit may have just taken the profile away.
    std::vector<DockItem> pinned(const QString& profileId) const {
        const DockProfile* profile = manager->profile(profileId);
        return profile ? profile->configuration.pinnedItems : std::vector<DockItem>{};
    }
    static QString jsonOf(const QJsonObject& object) {
        return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
    }
    // What the file holds, read by a domain of its own.
    std::vector<DockProfile> profilesInFile() {
        // A second domain opens the same path, so the result comes from the file and not from
        // values the manager's own domain holds in memory. Edits made here must be flushed first
        // to be seen.
        platform::PropertyListPreferencesDomain file(QStringLiteral("reader"), store.filePath(),
                                                     desktop.platform().scheduler());
        return SettingsStore::valueOf(SettingsKeys::dockProfiles(),
                                      file.persistentValue(SettingsKeys::dockProfiles().name()));
    }

    // The store is built with the desktop's scheduler, so the desktop has to come first and
    // outlive it. The manager stands last and is destroyed first.
    platform::sim::SimDesktop desktop;
    test::FileSettingsStore store{desktop.platform().scheduler()};
    std::unique_ptr<DockProfileManager> manager;
};

TEST_F(DockProfileManagerOnFile, an_item_added_outside_is_taken_in_and_survives_the_next_edit_here) {
    int announcements = 0;
    QObject::connect(manager.get(), &DockProfileManager::profilesChanged, [&] { ++announcements; });
    editOutside(
        QStringLiteral("profiles = records('dockProfiles')\n"
                       "profile(profiles, 'default')['configuration']['pinnedItems'].append(json.loads(args[0]))\n"
                       "store('dockProfiles', profiles)\n"),
        {jsonOf(app("org.example.outside").toJson())});
    const QStringList withOutside{"app:org.example.mail", "app:org.example.notes", "app:org.example.outside"};
    // The change comes from another process and arrives some time after the script has ended, so
    // the test waits for it. The number of notices is checked as at least one, since the change
    // may be announced in more than one step.
    ASSERT_TRUE(test::waitUntil([&] { return idsOf(pinned(QStringLiteral("default"))) == withOutside; }))
        << idsOf(pinned(QStringLiteral("default"))).join(u' ').toStdString();
    EXPECT_GE(announcements, 1);
    EXPECT_EQ(manager->activeProfile().configuration.pinnedItems.size(), 3u);

    // Removes an item after the outside change was taken in. An edit that started from the list as
    // it was before would write the file back without "app:org.example.outside".
    manager->removeFromDock(QStringLiteral("app:org.example.notes"), QStringLiteral("default"));
    ASSERT_TRUE(store.domain().flush());
    const std::vector<DockProfile> stored = profilesInFile();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(idsOf(stored[0].configuration.pinnedItems),
              (QStringList{"app:org.example.mail", "app:org.example.outside"}));
    // The outside app got its tint as at a start, in the profiles written here.
    EXPECT_TRUE(test::waitUntil(
        [&] { return profilesInFile()[0].appCardTints.contains(QStringLiteral("org.example.outside")); }));
}

TEST_F(DockProfileManagerOnFile, a_profile_stack_and_active_profile_made_outside_reach_the_manager_and_stay) {
    WidgetStackConfig stack;
    stack.id = QStringLiteral("OUTSIDE-STACK");
    stack.name = QStringLiteral("Outside");
    stack.widgetInstances = {WidgetInstance::make(QStringLiteral("clock"))};
    DockProfile work;
    work.id = QStringLiteral("WORK");
    work.name = QStringLiteral("Work");
    work.configuration.pinnedItems = {DockItem::widgetStackReference(stack.id), app("org.example.work")};
    int libraryAnnouncements = 0;
    QObject::connect(manager.get(), &DockProfileManager::widgetStackLibraryChanged, [&] { ++libraryAnnouncements; });
    // One script changes three settings that depend on each other: the new profile refers to the
    // new stack, and the active id names the new profile. The wait below covers both the profile
    // and the stack, so the checks do not run on a half-applied change.
    editOutside(QStringLiteral("profiles = records('dockProfiles')\n"
                               "profiles.append(json.loads(args[0]))\n"
                               "store('dockProfiles', profiles)\n"
                               "library = records('widgetStackLibrary')\n"
                               "library.append(json.loads(args[1]))\n"
                               "store('widgetStackLibrary', library)\n"
                               "prefs['activeProfileId'] = 'WORK'\n"),
                {jsonOf(work.toJson()), jsonOf(stack.toJson())});
    ASSERT_TRUE(
        test::waitUntil([&] { return manager->activeProfile().id == work.id && manager->widgetStack(stack.id); }));
    EXPECT_EQ(manager->activeProfileId(), work.id);
    EXPECT_EQ(manager->widgetStack(stack.id)->name, QStringLiteral("Outside"));
    EXPECT_TRUE(manager->profileContainsWidgetStack(work.id, stack.id));
    EXPECT_GE(libraryAnnouncements, 1);

    // Edits here start from what came in.
    const WidgetStackConfig created = manager->createWidgetStack();
    manager->addWidgetStack(work.id, created);
    ASSERT_TRUE(store.domain().flush());
    platform::PropertyListPreferencesDomain file(QStringLiteral("reader"), store.filePath(),
                                                 desktop.platform().scheduler());
    const auto library = SettingsStore::valueOf(SettingsKeys::widgetStackLibrary(),
                                                file.persistentValue(SettingsKeys::widgetStackLibrary().name()));
    QStringList libraryIds;
    for (const WidgetStackConfig& s : library)
        libraryIds << s.id;
    EXPECT_TRUE(libraryIds.contains(stack.id) && libraryIds.contains(created.id))
        << libraryIds.join(u' ').toStdString();
    const std::vector<DockProfile> stored = profilesInFile();
    ASSERT_EQ(stored.size(), 2u);
    // The stack reference and the app from outside, plus the stack that was created and placed
    // here.
    EXPECT_EQ(idsOf(stored[1].configuration.pinnedItems).size(), 3);
    EXPECT_EQ(file.persistentValue(QStringLiteral("activeProfileId")), platform::PlistValue(work.id));
}

// Another program writes 10,000 profiles (each pinning apps that have no tint yet) in one go.
TEST_F(DockProfileManagerOnFile, ten_thousand_profiles_from_outside_are_announced_once_with_their_tints) {
    int announcements = 0;
    QObject::connect(manager.get(), &DockProfileManager::profilesChanged, [&] { ++announcements; });
    // A pattern for the script, which replaces both app identifiers in every copy. The first comes
    // from a set of seven, by i % 7, and the second is unique to the profile, so 10,007 different
    // apps need a tint.
    DockProfile pattern;
    pattern.id = QStringLiteral("P");
    pattern.name = QStringLiteral("Profile");
    pattern.configuration.pinnedItems = {app("org.example.app"), app("org.example.own")};
    editOutside(QStringLiteral("import copy\n"
                               "profiles = records('dockProfiles')\n"
                               "pattern = json.loads(args[0])\n"
                               "for i in range(10000):\n"
                               "    p = copy.deepcopy(pattern)\n"
                               "    p['id'] = 'P%05d' % i\n"
                               "    p['name'] = 'Profile %d' % i\n"
                               "    shared, own = p['configuration']['pinnedItems']\n"
                               "    shared['app']['bundleIdentifier'] = 'org.example.app%d' % (i % 7)\n"
                               "    own['app']['bundleIdentifier'] = 'org.example.own%d' % i\n"
                               "    profiles.append(p)\n"
                               "store('dockProfiles', profiles)\n"),
                {jsonOf(pattern.toJson())});
    // The 10,000 new profiles and the default one. The limit is set to 30 seconds because of the
    // amount of data.
    ASSERT_TRUE(test::waitUntil([&] { return manager->profiles().size() == 10001; }, std::chrono::seconds(30)))
        << manager->profiles().size();
    EXPECT_EQ(announcements, 1) << "every view of the profiles is built once for the change";
    const DockProfile* last = manager->profile(QStringLiteral("P09999"));
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(last->appCardTints.contains(QStringLiteral("org.example.own9999")));
    // The last profile has i = 9999, and 9999 % 7 is 3, because 7 times 1428 is 9996. Its shared
    // app is therefore org.example.app3.
    EXPECT_TRUE(last->appCardTints.contains(QStringLiteral("org.example.app3")));
    // The tints reach the file after the notice, without another one.
    QCoreApplication::processEvents();
    ASSERT_TRUE(store.domain().flush());
    const std::vector<DockProfile> stored = profilesInFile();
    ASSERT_EQ(stored.size(), 10001u);
    // Two tints, one for each app the profile pins. Writing them back must not be announced as a
    // further change, so the counter is still 1 afterwards.
    EXPECT_EQ(stored.back().appCardTints.size(), 2u);
    EXPECT_EQ(announcements, 1);
}

TEST_F(DockProfileManagerOnFile, profiles_removed_outside_give_the_default_profile_as_at_a_start) {
    // Removes the whole setting, which is different from storing an empty list. The manager then
    // goes back to a single default profile with the built-in items, so the two apps pinned in
    // SetUp() are gone.
    editOutside(QStringLiteral("del prefs['dockProfiles']\n"));
    // Waits for the pinned items to differ from those of SetUp(). That alone does not say what
    // replaced them, so the checks after it compare with defaultProfile().
    ASSERT_TRUE(test::waitUntil([&] {
        return pinned(QStringLiteral("default")) !=
               std::vector<DockItem>{app("org.example.mail"), app("org.example.notes")};
    }));
    EXPECT_EQ(manager->profiles().size(), 1u);
    EXPECT_EQ(manager->profiles()[0].configuration.pinnedItems, manager->defaultProfile().configuration.pinnedItems);
}

} // namespace
} // namespace quayline
