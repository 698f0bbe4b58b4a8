#pragma once

#include "model/DockConfiguration.h"
#include "model/DockItem.h"
#include "model/DockProfile.h"
#include "model/DockZone.h"
#include "model/IconImage.h"
#include "model/WidgetStackConfig.h"
#include "platform/RunningApp.h"
#include "settings/store/DirectProfileShortcutTarget.h"
#include "settings/store/SettingsObservation.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace platform {
class Platform;
class SerialQueue;
} // namespace platform

namespace quayline {

class RovOzuviController;
class TrackedWindowsProtocol;

// The one owner of the dock profiles: the profile list, the active profile and the profile of each
// display, the pinned-item edits, the widget stack library, the appearance and linked apps of a
// profile, and the custom icon table that follows them. Every change is announced and written to
// the settings at once, and a change of the stored profiles, active profile or library made elsewhere
// (another process, an import) is taken in and announced the same way. Main thread only. The service
// container owns the instance and registers it as shared().
class DockProfileManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(std::vector<DockProfile> profiles READ profiles WRITE setProfiles NOTIFY profilesChanged)
    Q_PROPERTY(QString activeProfileId READ activeProfileId WRITE setActiveProfileId NOTIFY activeProfileIdChanged)
    Q_PROPERTY(int customIconVersion READ customIconVersion WRITE setCustomIconVersion NOTIFY customIconVersionChanged)
    Q_PROPERTY(std::vector<WidgetStackConfig> widgetStackLibrary READ widgetStackLibrary WRITE setWidgetStackLibrary
                   NOTIFY widgetStackLibraryChanged)
public:
    // What the manager needs of the folders above it, handed in by the service container.
    struct Services {
        // The system Dock's factory apps, which the built-in default profile shows after the file viewer.
        std::vector<DockItem> nativeDockDefaultAppItems;
        // Reads the system Dock's pinned items; runs away from the main thread. None when the desktop
        // has no system Dock, so there is nothing to import.
        std::function<std::optional<std::vector<DockItem>>()> readNativeDockItems;
        // Drops the stored state of widget instances that no stack of the library holds.
        std::function<void(const std::vector<WidgetStackConfig>&)> pruneOrphanedWidgetState;
        // The window package's windows, which RovOzuvi waits on; none knows no windows.
        std::shared_ptr<TrackedWindowsProtocol> trackedWindows;
    };

    // What an import added; `exportedAppVersion` is the file's "appVersion".
    struct ImportResult {
        int count = 0;
        int skipped = 0;
        bool versionMismatch = false;
        std::optional<QString> exportedAppVersion;
        bool operator==(const ImportResult&) const = default;
    };

    // Reads the profiles, the active profile and the widget stack library from the settings store,
    // which must be installed.
    explicit DockProfileManager(platform::Platform& platform, Services services = {}, QObject* parent = nullptr);
    ~DockProfileManager() override;

    static DockProfileManager* shared();
    static void setShared(DockProfileManager* manager);

    const std::vector<DockProfile>& profiles() const { return m_profiles; }
    // These setters are silent for a value equal to the current one. Callers that assign profiles or
    // the active id as a whole keep the settings in step themselves and then run syncCustomIcons().
    void setProfiles(const std::vector<DockProfile>& profiles);
    const QString& activeProfileId() const { return m_activeProfileId; }
    void setActiveProfileId(const QString& profileId);
    // Grows by one whenever custom icons changed; compare it, never its value.
    int customIconVersion() const { return m_customIconVersion; }
    void setCustomIconVersion(int version);
    const std::vector<WidgetStackConfig>& widgetStackLibrary() const { return m_widgetStackLibrary; }
    void setWidgetStackLibrary(const std::vector<WidgetStackConfig>& library);

    // How many stored profiles, and stacks of the library, do not read: they are left out of profiles() and
    // widgetStackLibrary(), and kept in the settings as they are through every write. Announced with them.
    std::size_t unreadableProfileCount() const { return m_unreadableProfileCount; }
    std::size_t unreadableWidgetStackCount() const { return m_unreadableWidgetStackCount; }

    // The built-in "default" profile with the system Dock's factory apps.
    const DockProfile& defaultProfile() const { return m_defaultProfile; }

    // Queries.
    std::vector<DockProfile> enabledProfiles() const;
    // The same without copies; valid until the next change of the profiles.
    std::vector<const DockProfile*> enabledProfileEntries() const;
    // The active profile when enabled, else an enabled "default", else the first enabled profile,
    // else the built-in default.
    DockProfile activeProfile() const;
    // The profile mapped to the display when it exists and is enabled, else activeProfile().
    DockProfile profileForDisplay(const QString& displayIdentifier,
                                  const std::map<QString, QString>& displayProfileMapping) const;
    // Its id alone, without a copy of its items.
    QString profileIdForDisplay(const QString& displayIdentifier,
                                const std::map<QString, QString>& displayProfileMapping) const;
    // The first profile with the id; valid until the next change of the profiles.
    const DockProfile* profile(const QString& profileId) const;
    QList<QColor> cardTintColors(const QString& appKey, const QString& profileId) const;
    QList<QColor> highlightGradientColors(const QString& appKey, const QString& profileId) const;
    bool hasHighlightedAppGradient(const QString& appKey, const QString& profileId) const;
    // The library's stack, else the built-in default stack of that id.
    std::optional<WidgetStackConfig> widgetStack(const QString& stackId) const;
    // A reference to a stack that neither the library nor the defaults hold, while the library holds stacks it
    // cannot read: it may name one of those (whose ids cannot be read either), and is no stack that is gone.
    bool mayNameUnreadableWidgetStack(const QString& stackId) const;

    // Selection.
    void selectProfile(const QString& profileId);
    void assignProfileToAllScreens(const QString& profileId);
    // False, changing nothing, when no enabled profile has the id.
    bool switchProfile(const QString& profileId, DirectProfileShortcutTarget target);

    // Whole profiles.
    DockProfile createProfile(const QString& name, const DockConfiguration& configuration);
    DockProfile duplicateProfile(const DockProfile& source);
    void renameProfile(const QString& profileId, const QString& name);
    // The profiles in the order of `profileIds`; nothing changes unless it names every profile.
    void reorderProfiles(const QStringList& profileIds);
    void setProfileIcon(const QString& profileId, const QString& symbolName);
    void setProfileCustomIcon(const QString& profileId, const std::optional<QString>& path);
    void toggleProfileEnabled(const QString& profileId);
    // "default" is never deleted.
    void deleteProfile(const QString& profileId);

    // Maintenance.
    bool syncCardTints(std::size_t profileIndex, bool force);
    // Forced: every tint is taken again, from pictures that were drawn anew.
    void syncAllCardTints(bool force = false);
    void syncCustomIcons();
    // Takes in the stored profiles, active profile and widget stack library again (after an import)
    // and rebuilds the custom icon table from them.
    void reloadStoredRecords();
    // A stack name not in `usedNames` ("Name", "Name 2", …), which is added to it.
    static QString uniqueStackName(const QString& name, QSet<QString>& usedNames);

    // Pinned-item edits: each announces and writes, also when its list operation changes nothing.
    void updateConfiguration(const QString& profileId, const std::function<void(DockConfiguration&)>& operation);
    void replacePinnedItems(const QString& profileId, const std::vector<DockItem>& items);
    void ungroupAppGroup(const QString& profileId, const DockItem& group, const std::vector<DockItem>& members);
    void moveItemToZone(const QString& profileId, DockZonePlacement placement, const QString& itemId);
    // False, writing nothing, when the app is pinned nowhere, the target is no group or holds the app already.
    bool moveAppIntoGroup(const QString& profileId, const QString& appKey, const DockItem& group);
    // The target index names the gap before the item at that index; the list length means the end.
    void moveItem(const QString& profileId, int sourceIndex, int targetIndex);
    // Adds the apps, folders, files, links and groups not pinned yet (by id, and apps by app key);
    // at the end of the center zone without an index. Returns how many were added.
    int addPinnedItems(const std::vector<DockItem>& items, const QString& profileId,
                       std::optional<int> index = std::nullopt);
    // Removes the top-level item and the custom icon files that nothing uses any more.
    void removeFromDock(const QString& itemId, const QString& profileId);
    // Pins the app of a dock icon when the profile does not hold it at the top level, else unpins it.
    // `runningApp` is the icon's application when it runs.
    void togglePin(const QString& key, const QString& name, const QString& bundleIdentifier,
                   const std::optional<platform::RunningApp>& runningApp, const QString& profileId);
    void deleteUnusedIconFiles(const QStringList& paths);

    // The settings page's pinned-item edits (DockSettingsEdits.cpp). Each reads the stored list when it runs
    // and writes the whole new list in the same turn, so an item pinned on the dock meanwhile is kept; an edit
    // that would change nothing writes nothing. Offsets count in the editable list, which leaves out the zone
    // boundaries. Changes are logged as "[DockSettings] <operation>".
    static std::vector<DockItem> editablePinnedItems(const std::vector<DockItem>& items);
    // A destination beyond the editable list (its length included) means the very end of the whole list.
    void movePinnedItems(const QString& profileId, const std::set<int>& sourceOffsets, int destination);
    // The same move named by ids: the items with `ids` go in front of the item `beforeId`, else to the end.
    void movePinnedItems(const QString& profileId, const QStringList& ids, const std::optional<QString>& beforeId);
    // Content items not pinned at the top level yet (by id, apps by app key) go to the end of the center zone.
    void appendPinnedItems(const QString& profileId, const std::vector<DockItem>& items);
    // Merges the apps into the first group holding one of `appKeys`, else makes a new group "App Group" at the
    // end of the center zone. Returns the id of the group that holds them; none without that profile.
    std::optional<QString> addAppGroup(const QString& profileId, const QSet<QString>& appKeys,
                                       const std::vector<DockItem>& apps);
    // The apps inside `items` that the group lacks join it at its end.
    void addItemsToGroup(const QString& profileId, const std::vector<DockItem>& items, const DockItem& group);
    void moveGroupMembers(const QString& profileId, const std::set<int>& sourceOffsets, int destination,
                          const DockItem& group);
    enum class MemberRemoval { unchanged, removed, groupRemoved };
    // A group left without members goes; the member's custom icon is deleted unless something still uses it.
    MemberRemoval removeItemFromGroup(const QString& profileId, const DockItem& member, const DockItem& group);
    // "app(key)", "group(id:…,name:…,keys:[…])" or "<kind>(id)", joined by " | ".
    static QString describeDockItems(const std::vector<DockItem>& items);
    static QString logDescription(const DockItem& item);
    bool isCustomIconInUse(const QString& path) const;
    static QStringList customIconPaths(const DockItem& item);

    // Widget stack library.
    WidgetStackConfig createWidgetStack();
    void saveWidgetStack(WidgetStackConfig stack);
    WidgetStackConfig trashWidgetStack() const;
    void reorderWidgetStacks(const QStringList& stackIds);
    void deleteWidgetStack(const QString& stackId);
    std::optional<WidgetStackConfig> addWidgetStackToProfile(const QString& stackId, const QString& profileId,
                                                             std::optional<int> index = std::nullopt);
    void addWidgetStack(const QString& profileId, const WidgetStackConfig& stack,
                        std::optional<int> index = std::nullopt);
    void removeWidgetStackReference(const QString& profileId, const QString& stackId);
    bool profileContainsWidgetStack(const QString& profileId, const QString& stackId) const;
    void removeWidgetTypeFromStacks(const QString& widgetTypeId);
    static void insertWidgetStackReference(std::vector<DockItem>& items, const WidgetStackConfig& stack,
                                           std::optional<int> index);
    static void removeWidgetStackReferences(std::vector<DockItem>& items, const QString& stackId);

    // Native Dock import: reads the system Dock's items off the main thread, then applies them and
    // reports through systemDockImportFinished.
    void importSystemDock(const QString& profileId);
    void applyNativeDockItems(const QString& profileId, const std::vector<DockItem>& items);
    // The widget stacks stay as the leading zone; everything else is replaced by the imported items.
    static void mergeNativeDockItems(std::vector<DockItem>& items, const std::vector<DockItem>& imported);

    // App custom icons across all profiles and the drawer apps.
    std::optional<QString> appCustomIconPath(const QString& bundleIdentifier) const;
    void setAppCustomIcon(const QString& bundleIdentifier, const std::optional<QString>& path);

    // Highlight gradients, from the dominant colours of an icon.
    void setHighlightedAppGradient(const QString& appKey, const QImage& icon, const QString& profileId);
    void removeHighlightedAppGradient(const QString& appKey, const QString& profileId);
    void refreshHighlightedAppGradient(const QString& appKey, const QImage& icon, const QString& profileId);

    // Background image; values are stored as given.
    void setBackgroundImagePath(const QString& profileId, const std::optional<QString>& path);
    void setBackgroundImageOpacity(const QString& profileId, double opacity);
    void setBackgroundImageScale(const QString& profileId, double scale);

    // Linked apps (RovOzuvi).
    void setLinkedApps(const QStringList& bundleIds, const QString& profileId);
    void addLinkedApps(const QStringList& bundleIds, const QString& profileId);
    void removeLinkedApp(const QString& bundleId, const QString& profileId);

    // Export and import (DockProfileTransfer.cpp). The file is sorted, pretty-printed JSON of every
    // profile. Both throw DockProfileTransferError; an import that throws has changed nothing.
    QByteArray exportProfiles() const;
    // Adds the file's profiles under new ids, leaving out "default" and names that exist already.
    ImportResult importProfiles(const QByteArray& data);
    // The same through a file: the export replaces `path` whole or not at all (fileNotWritten with the reason,
    // the old file kept); the import refuses a file over TransferFile::sizeLimit before reading it (fileNotRead).
    void exportProfilesToFile(const QString& path) const;
    ImportResult importProfilesFromFile(const QString& path);

    // Automatic profile switching by the frontmost app; made on first use, lives as long as the manager.
    RovOzuviController& rovOzuvi();

Q_SIGNALS:
    void profilesChanged();
    void activeProfileIdChanged();
    void customIconVersionChanged();
    void widgetStackLibraryChanged();
    // After importSystemDock: `available` is false when the desktop has no system Dock (nothing
    // was changed); otherwise `count` items were imported.
    void systemDockImportFinished(const QString& profileId, bool available, int count);

private:
    const DockProfile& activeProfileEntry() const;
    const DockProfile& profileEntryForDisplay(const QString& displayIdentifier,
                                              const std::map<QString, QString>& displayProfileMapping) const;
    std::optional<std::size_t> indexOf(const QString& profileId) const;
    // The dominant colours of the pictures seen in one pass, by the picture's pixels.
    using TintMemo = std::map<qint64, std::vector<CodableColor>>;
    // Takes the card tints of the profile's apps that lack one (all of them when forced) and drops those of apps it
    // no longer holds; true when a tint changed. Announces nothing.
    bool takeCardTints(DockProfile& profile, const QString& activeProfileId, bool force, TintMemo& memo) const;
    // The profile edit pattern: change the profile in place, announce, sync its card tints when the
    // configuration changed, write the profiles and sync the custom icons. False without that profile.
    bool editProfile(const QString& profileId, const std::function<void(DockProfile&)>& change,
                     bool configurationChanged);
    // The stored profiles, or the default profile while none are stored; `unreadable` counts those left out.
    std::vector<DockProfile> storedProfiles(std::size_t& unreadable) const;
    // Drops the state of widget instances that no stack holds, unless a stored stack does not read (it may hold them).
    void pruneOrphanedWidgetState() const;
    // Follows the stored keys this manager holds copies of.
    void followStoredRecords();
    // Takes in what the settings hold now for those keys.
    void adoptStoredRecords();
    void storeProfiles();
    void storeWidgetStackLibrary(const std::vector<WidgetStackConfig>& library);
    void deleteIconIfUnusedByProfiles(const std::optional<QString>& path);
    void removeProfileReferences(const QString& profileId);

    platform::Platform& m_platform;
    Services m_services;
    DockProfile m_defaultProfile;
    std::vector<DockProfile> m_profiles;
    QString m_activeProfileId = QStringLiteral("default");
    int m_customIconVersion = 0;
    std::vector<WidgetStackConfig> m_widgetStackLibrary;
    std::size_t m_unreadableProfileCount = 0;
    std::size_t m_unreadableWidgetStackCount = 0;
    std::unique_ptr<platform::SerialQueue> m_importQueue; // made by the first import
    std::unique_ptr<RovOzuviController> m_rovOzuvi;
    bool m_storing = false; // writing one of the followed keys: its notices are our own
    bool m_tintStoreQueued = false;
    // Last: released first, so that no notice reaches a manager being torn down.
    std::vector<std::unique_ptr<SettingsObservation>> m_observations;
};

} // namespace quayline
