/*
 * Holds the process's copy of the dock profiles, the active profile id and the widget stack
 * library, and writes edits back to the settings store. editProfile is the common path of an edit:
 * change the entry in place, fill in card tints if the configuration changed, emit
 * profilesChanged, store. Settings observers bring outside changes in through adoptStoredRecords,
 * while m_storing keeps the manager's own writes from coming back that way. Icon files are deleted
 * only after the edit that let go of them, once no profile, pinned item or drawer app names them.
 * The held copies belong to the manager's thread.
 */
#include "model/DockProfileManager.h"

#include "core/AppRuntimeIdentity.h"
#include "core/DebugLogger.h"
#include "core/DominantColors.h"
#include "core/ScreenIdentity.h"
#include "model/CustomIconManager.h"
#include "model/DockItemIconImage.h"
#include "model/DockItemIconPresentation.h"
#include "model/DrawerAppKeys.h"
#include "model/PinnedItemRepresentation.h"
#include "model/ProfileKeys.h"
#include "model/RovOzuviController.h"
#include "model/WidgetStackKeys.h"
#include "platform/Platform.h"
#include "platform/PreferencesDomain.h"
#include "platform/SerialQueue.h"
#include "settings/store/DockPlacementKeys.h"
#include "settings/store/ProfileShortcutKeys.h"
#include "settings/store/RunningAppKeys.h"
#include "settings/store/SettingsEntryObservation.h"
#include "settings/store/SettingsStore.h"

#include <QCoreApplication>
#include <QPointer>
#include <QScopedValueRollback>
#include <QThread>
#include <QUuid>

#include <algorithm>

namespace quayline {

namespace {

// Not owned: whoever calls setShared keeps the manager alive, and the destructor clears the
// pointer if it still points to that manager.
DockProfileManager* sharedInstance = nullptr;

const QString defaultProfileId = QStringLiteral("default");
const QString trashStackId = QStringLiteral("default-trash");

QString newUuid() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

void log(const char* operation, const QString& details) {
    DebugLogger::log(QStringLiteral("[ProfileManager] ") + QLatin1String(operation), details);
}

// The dominant colours of an icon as stored colour records.
std::vector<CodableColor> colorsOf(const QImage& icon, int limit) {
    std::vector<CodableColor> colors;
    for (const QColor& color : dominantColors(icon, limit)) {
        QColor srgb = color.toRgb();
        // A conversion that gives no valid colour falls back to the original one. The stored
        // record takes red, green and blue; alpha is dropped.
        if (!srgb.isValid()) srgb = color;
        colors.push_back(CodableColor{srgb.redF(), srgb.greenF(), srgb.blueF()});
    }
    return colors;
}

QList<QColor> toColors(const std::vector<CodableColor>& colors) {
    QList<QColor> result;
    for (const CodableColor& color : colors)
        result << QColor::fromRgbF(float(color.red), float(color.green), float(color.blue));
    return result;
}

bool isReferenceTo(const DockItem& item, const QString& stackId) {
    return item.kind == DockItem::Kind::widgetStackReference && item.itemId == stackId;
}

// Sets the custom icon of every app item of the bundle identifier, inside groups too (a group's own
// icon stays). True when an item matched.
bool setAppIconIn(DockItem& item, const QString& bundleIdentifier, const std::optional<QString>& path) {
    if (item.kind == DockItem::Kind::app) {
        if (item.bundleIdentifier != bundleIdentifier) return false;
        item.customIconPath = path;
        return true;
    }
    if (item.kind != DockItem::Kind::appGroup) return false;
    bool matched = false;
    // The call stands before `|| matched` so that it runs for every member. The other way round,
    // the first match would stop the evaluation and the later members would keep their old icon.
    for (DockItem& member : item.items)
        matched = setAppIconIn(member, bundleIdentifier, path) || matched;
    return matched;
}

// Searches groups too and gives the first path found. An app that matches without a path does not
// end the search, since a later group member may have one.
std::optional<QString> appIconIn(const DockItem& item, const QString& bundleIdentifier) {
    if (item.kind == DockItem::Kind::app)
        return item.bundleIdentifier == bundleIdentifier ? item.customIconPath : std::nullopt;
    if (item.kind == DockItem::Kind::appGroup)
        for (const DockItem& member : item.items)
            if (auto path = appIconIn(member, bundleIdentifier)) return path;
    return std::nullopt;
}

} // namespace

DockProfileManager::DockProfileManager(platform::Platform& platform, Services services, QObject* parent)
    : QObject(parent)
    , m_platform(platform)
    , m_services(std::move(services))
    , m_defaultProfile(DockProfile::builtInDefault()) {
    // Has to come before the profiles are read: storedProfiles hands out m_defaultProfile when
    // nothing is stored yet.
    m_defaultProfile.configuration.pinnedItems =
        DockConfiguration::defaultPinnedItems(m_services.nativeDockDefaultAppItems);

    setProfiles(storedProfiles(m_unreadableProfileCount));
    setActiveProfileId(SettingsStore::read(SettingsKeys::activeProfileId()));
    setWidgetStackLibrary(SettingsStore::read(SettingsKeys::widgetStackLibrary(), m_unreadableWidgetStackCount));
    // Needs both the library and its unreadable count from the line before; pruning against a
    // library not yet loaded would treat each widget's state as orphaned.
    pruneOrphanedWidgetState();
    followStoredRecords();
    // Comes before the tints, because takeCardTints asks CustomIconManager for each app's resolved
    // icon path.
    syncCustomIcons();
    syncAllCardTints();
}

DockProfileManager::~DockProfileManager() {
    // Another manager may have been made the shared one in the meantime; its pointer must stay.
    if (sharedInstance == this) sharedInstance = nullptr;
    // Finishes a running import; its result then finds the manager gone.
    m_importQueue.reset();
}

DockProfileManager* DockProfileManager::shared() {
    return sharedInstance;
}

void DockProfileManager::setShared(DockProfileManager* manager) {
    sharedInstance = manager;
}

// Created on the first call and then kept as long as the manager. It is handed a reference to the
// manager, so it must not outlive it.
RovOzuviController& DockProfileManager::rovOzuvi() {
    if (!m_rovOzuvi) m_rovOzuvi = std::make_unique<RovOzuviController>(*this, m_platform, m_services.trackedWindows);
    return *m_rovOzuvi;
}

std::vector<DockProfile> DockProfileManager::storedProfiles(std::size_t& unreadable) const {
    // Nothing stored yet: the default profile with the system Dock's factory apps, which the
    // settings key's own default cannot know.
    unreadable = 0;
    const platform::PreferencesDomain* domain = SettingsStore::domain();
    // Asks whether the key itself is stored, not whether the list has entries. A stored list is
    // taken as it reads, even when empty; activeProfileEntry copes with an empty list.
    const bool profilesStored = domain && domain->persistentValue(SettingsKeys::dockProfiles().name());
    return profilesStored ? SettingsStore::read(SettingsKeys::dockProfiles(), unreadable)
                          : std::vector<DockProfile>{m_defaultProfile};
}

void DockProfileManager::pruneOrphanedWidgetState() const {
    // A stack that does not read is left out of the library, but its widgets' state is still its own.
    if (m_services.pruneOrphanedWidgetState && m_unreadableWidgetStackCount == 0)
        m_services.pruneOrphanedWidgetState(m_widgetStackLibrary);
}

void DockProfileManager::followStoredRecords() {
    // Another process, an import or a script may rewrite these keys. The copies held here follow each
    // change at once, so that the next edit starts from what is stored and never writes an older copy back.
    auto follow = [this](const auto& key) {
        m_observations.push_back(observeSettingsEntry(key, [this] {
            // A change reported on another thread is queued, because the held copies and m_storing
            // belong to the manager's thread. On that thread m_storing filters out the notices
            // caused by the manager's own writes.
            if (QThread::currentThread() != thread())
                QMetaObject::invokeMethod(this, &DockProfileManager::adoptStoredRecords, Qt::QueuedConnection);
            else if (!m_storing)
                adoptStoredRecords();
        }));
    };
    follow(SettingsKeys::dockProfiles());
    follow(SettingsKeys::activeProfileId());
    follow(SettingsKeys::widgetStackLibrary());
}

// Reads all three records whichever key changed and emits only for what differs. If a script
// rewrites all three, the first notice may already bring in everything, and the following ones
// find nothing to do.
void DockProfileManager::adoptStoredRecords() {
    std::size_t unreadableProfiles = 0;
    std::vector<DockProfile> profiles = storedProfiles(unreadableProfiles);
    const QString activeProfileId = SettingsStore::read(SettingsKeys::activeProfileId());
    // Apps that came in without a tint get theirs as at a start, before the one notice of the change, so that its
    // views are built once; they are written after the notice that brought them.
    bool tintsTaken = false;
    TintMemo memo;
    // The tints are filled in before the comparison below, so that the new list is compared in its
    // finished form. The active id passed on is the one just read, because m_activeProfileId is
    // updated only further down.
    for (DockProfile& p : profiles)
        tintsTaken = takeCardTints(p, activeProfileId, false, memo) || tintsTaken;
    // Thousands of profiles: compared once and taken over without a copy.
    const bool profilesChanged = profiles != m_profiles;
    const bool unreadableProfilesChanged = unreadableProfiles != m_unreadableProfileCount;
    m_unreadableProfileCount = unreadableProfiles;
    if (profilesChanged) m_profiles = std::move(profiles);
    if (profilesChanged || unreadableProfilesChanged) Q_EMIT this->profilesChanged();
    // Follows the profiles, so that whoever reacts to the new active id already finds its profile
    // in the list.
    setActiveProfileId(activeProfileId);
    std::size_t unreadableStacks = 0;
    const std::vector<WidgetStackConfig> library =
        SettingsStore::read(SettingsKeys::widgetStackLibrary(), unreadableStacks);
    const bool libraryChanged = library != m_widgetStackLibrary;
    const bool unreadableStacksChanged = unreadableStacks != m_unreadableWidgetStackCount;
    // Set before either signal below, because mayNameUnreadableWidgetStack answers from this
    // count. That is also why a changed count alone is worth a signal when the readable stacks are
    // the same.
    m_unreadableWidgetStackCount = unreadableStacks;
    if (libraryChanged)
        setWidgetStackLibrary(library);
    else if (unreadableStacksChanged)
        Q_EMIT widgetStackLibraryChanged();
    // An instance taken out by another process, a script or an import leaves its state and notifications behind
    // unless pruned here, as the edits made in this process are.
    if (libraryChanged) pruneOrphanedWidgetState();
    if (!profilesChanged) return;
    syncCustomIcons();
    if (!tintsTaken || m_tintStoreQueued) return;
    // Further notices that arrive before the queued call runs share its one write. The call stores
    // m_profiles as it is by then, so edits made in between are not undone.
    m_tintStoreQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_tintStoreQueued = false;
            storeProfiles();
        },
        Qt::QueuedConnection);
}

// Syncs the custom icons even when the stored records did not change, which adoptStoredRecords
// skips in that case.
void DockProfileManager::reloadStoredRecords() {
    adoptStoredRecords();
    syncCustomIcons();
}

// Like the setters below, returns without a signal when nothing changes, and assigns before
// emitting so that receivers read the new value.
void DockProfileManager::setProfiles(const std::vector<DockProfile>& profiles) {
    if (profiles == m_profiles) return;
    m_profiles = profiles;
    Q_EMIT profilesChanged();
}

void DockProfileManager::setActiveProfileId(const QString& profileId) {
    if (profileId == m_activeProfileId) return;
    m_activeProfileId = profileId;
    Q_EMIT activeProfileIdChanged();
}

// A counter whose value means nothing by itself: callers pass the current version plus one, so
// each bump differs and emits the signal.
void DockProfileManager::setCustomIconVersion(int version) {
    if (version == m_customIconVersion) return;
    m_customIconVersion = version;
    Q_EMIT customIconVersionChanged();
}

void DockProfileManager::setWidgetStackLibrary(const std::vector<WidgetStackConfig>& library) {
    if (library == m_widgetStackLibrary) return;
    m_widgetStackLibrary = library;
    Q_EMIT widgetStackLibraryChanged();
}

// Queries

std::optional<std::size_t> DockProfileManager::indexOf(const QString& profileId) const {
    for (std::size_t i = 0; i < m_profiles.size(); ++i)
        if (m_profiles[i].id == profileId) return i;
    return std::nullopt;
}

// Points into m_profiles, so it holds only until profiles are added, removed or adopted from the
// store. Code that edits afterwards takes what it needs first or looks the profile up again. An
// unknown id gives null.
const DockProfile* DockProfileManager::profile(const QString& profileId) const {
    const auto index = indexOf(profileId);
    return index ? &m_profiles[*index] : nullptr;
}

std::vector<DockProfile> DockProfileManager::enabledProfiles() const {
    std::vector<DockProfile> enabled;
    std::copy_if(m_profiles.begin(), m_profiles.end(), std::back_inserter(enabled),
                 [](const DockProfile& p) { return p.isEnabled; });
    return enabled;
}

// Avoids copying whole profiles, but the pointers are bound to m_profiles and end with the next
// change of the list.
std::vector<const DockProfile*> DockProfileManager::enabledProfileEntries() const {
    std::vector<const DockProfile*> enabled;
    for (const DockProfile& p : m_profiles)
        if (p.isEnabled) enabled.push_back(&p);
    return enabled;
}

DockProfile DockProfileManager::activeProfile() const {
    return activeProfileEntry();
}

// Tries the active profile, then the one with id "default", then the first enabled one, and last
// the built-in copy, so there is always a result. If the active profile is disabled and "default"
// is enabled, "default" is returned while m_activeProfileId stays as it is.
const DockProfile& DockProfileManager::activeProfileEntry() const {
    for (const DockProfile& p : m_profiles)
        if (p.id == m_activeProfileId && p.isEnabled) return p;
    for (const DockProfile& p : m_profiles)
        if (p.id == defaultProfileId && p.isEnabled) return p;
    for (const DockProfile& p : m_profiles)
        if (p.isEnabled) return p;
    return m_defaultProfile;
}

const DockProfile&
DockProfileManager::profileEntryForDisplay(const QString& displayIdentifier,
                                           const std::map<QString, QString>& displayProfileMapping) const {
    const auto entry = displayProfileMapping.find(displayIdentifier);
    // A mapping to a profile that is gone or disabled counts as no mapping, and the display shows
    // the active profile.
    if (entry != displayProfileMapping.end())
        if (const DockProfile* mapped = profile(entry->second); mapped && mapped->isEnabled) return *mapped;
    return activeProfileEntry();
}

DockProfile DockProfileManager::profileForDisplay(const QString& displayIdentifier,
                                                  const std::map<QString, QString>& displayProfileMapping) const {
    return profileEntryForDisplay(displayIdentifier, displayProfileMapping);
}

QString DockProfileManager::profileIdForDisplay(const QString& displayIdentifier,
                                                const std::map<QString, QString>& displayProfileMapping) const {
    return profileEntryForDisplay(displayIdentifier, displayProfileMapping).id;
}

// An unknown profile, an app without an entry and an entry without colours all give an empty list.
QList<QColor> DockProfileManager::cardTintColors(const QString& appKey, const QString& profileId) const {
    const DockProfile* p = profile(profileId);
    if (!p) return {};
    const auto entry = p->appCardTints.find(appKey);
    return entry == p->appCardTints.end() ? QList<QColor>() : toColors(entry->second);
}

QList<QColor> DockProfileManager::highlightGradientColors(const QString& appKey, const QString& profileId) const {
    const DockProfile* p = profile(profileId);
    if (!p) return {};
    const auto entry = p->highlightedAppGradients.find(appKey);
    return entry == p->highlightedAppGradients.end() ? QList<QColor>() : toColors(entry->second);
}

bool DockProfileManager::hasHighlightedAppGradient(const QString& appKey, const QString& profileId) const {
    const DockProfile* p = profile(profileId);
    return p && p->highlightedAppGradients.contains(appKey);
}

// The library is searched first, so a saved version of a default stack wins over the default.
std::optional<WidgetStackConfig> DockProfileManager::widgetStack(const QString& stackId) const {
    for (const WidgetStackConfig& stack : m_widgetStackLibrary)
        if (stack.id == stackId) return stack;
    return WidgetStackConfig::defaultStack(stackId);
}

// With unreadable stacks in the store, an id that is found nowhere may belong to one of them, so a
// reference to it is not certain to be dangling.
bool DockProfileManager::mayNameUnreadableWidgetStack(const QString& stackId) const {
    return m_unreadableWidgetStackCount > 0 && !widgetStack(stackId);
}

// Selection

void DockProfileManager::selectProfile(const QString& profileId) {
    // Unknown ids are ignored. A disabled profile is accepted here, and activeProfileEntry passes
    // over it.
    if (!profile(profileId)) return;
    setActiveProfileId(profileId);
    // Compared apart from the held id, because the store may still have another value when
    // m_activeProfileId already matches. An equal value is not written again.
    if (SettingsStore::read(SettingsKeys::activeProfileId()) == profileId) return;
    const QScopedValueRollback storing(m_storing, true);
    SettingsStore::write(SettingsKeys::activeProfileId(), profileId);
}

void DockProfileManager::assignProfileToAllScreens(const QString& profileId) {
    // Starts from the stored mapping, so displays that are not connected now keep their entries.
    // The old copy is kept to skip the write when nothing changed.
    const auto stored = SettingsStore::read(SettingsKeys::displayProfileMapping());
    auto mapping = stored;
    const platform::Displays& displays = m_platform.displays();
    for (const platform::DisplayInfo& screen : displays.displays())
        mapping[ScreenIdentity::stableIdentifier(displays, screen)] = profileId;
    if (mapping != stored) SettingsStore::write(SettingsKeys::displayProfileMapping(), mapping);
    // Besides the mapped displays, the profile becomes the active one, so a display connected
    // later without an entry shows it too.
    selectProfile(profileId);
}

bool DockProfileManager::switchProfile(const QString& profileId, DirectProfileShortcutTarget target) {
    const DockProfile* p = profile(profileId);
    // A profile that is missing or disabled leaves the mapping and the selection untouched, and
    // the caller learns it from false.
    if (!p || !p->isEnabled) return false;
    switch (target) {
    case DirectProfileShortcutTarget::allDisplays:
        assignProfileToAllScreens(profileId);
        break;
    case DirectProfileShortcutTarget::screenUnderMouse: {
        const platform::Displays& displays = m_platform.displays();
        // Changes the entry of one display only. The active profile stays, so displays without an
        // entry are not affected.
        auto mapping = SettingsStore::read(SettingsKeys::displayProfileMapping());
        mapping[ScreenIdentity::stableIdentifier(displays, ScreenIdentity::screenUnderMouse(displays))] = profileId;
        SettingsStore::write(SettingsKeys::displayProfileMapping(), mapping);
        break;
    }
    }
    return true;
}

// Whole profiles

void DockProfileManager::storeProfiles() {
    {
        // Set just for the write. Without it, a notice arriving on this thread during the write
        // would read all the records back in the middle of an edit.
        const QScopedValueRollback storing(m_storing, true);
        SettingsStore::write(SettingsKeys::dockProfiles(), m_profiles);
    }
    syncCustomIcons();
}

// `change` works on the entry inside m_profiles, so it must not add or remove profiles. For an
// unknown id it is not called and the result is false. The signal and the write follow even if
// `change` altered nothing, which is why some callers check for a difference first.
bool DockProfileManager::editProfile(const QString& profileId, const std::function<void(DockProfile&)>& change,
                                     bool configurationChanged) {
    const auto index = indexOf(profileId);
    if (!index) return false;
    change(m_profiles[*index]);
    if (configurationChanged) {
        TintMemo memo;
        // Without force, only apps that have no tint yet are computed, and tints of apps that left
        // the pinned items go away.
        takeCardTints(m_profiles[*index], m_activeProfileId, false, memo);
    }
    Q_EMIT profilesChanged();
    storeProfiles();
    return true;
}

DockProfile DockProfileManager::createProfile(const QString& name, const DockConfiguration& configuration) {
    DockProfile created;
    created.id = newUuid();
    created.name = name;
    created.configuration = configuration;
    m_profiles.push_back(created);
    Q_EMIT profilesChanged();
    storeProfiles();
    return created;
}

// Carries over the configuration, the name with " Copy" added and the custom icon. The other
// fields start with the defaults of a new profile.
DockProfile DockProfileManager::duplicateProfile(const DockProfile& original) {
    // The original may be an element of the list that grows below.
    const DockProfile source = original;
    const DockProfile created = createProfile(source.name + QStringLiteral(" Copy"), source.configuration);
    if (source.customIconPath && CustomIconManager::iconFileExists(*source.customIconPath)) {
        // The duplicate gets its own imported file and not the original's path. If the import
        // gives nothing, it stays without a custom icon.
        if (const auto copy = CustomIconManager::importIcon(m_platform.fileLocations(), *source.customIconPath)) {
            editProfile(
                created.id, [&](DockProfile& p) { p.customIconPath = copy; }, false);
            setCustomIconVersion(m_customIconVersion + 1);
        }
    }
    // Looked up again because `created` was copied before the icon path was set. The copy serves
    // as the answer if the profile is no longer in the list by now.
    const DockProfile* stored = profile(created.id);
    return stored ? *stored : created;
}

void DockProfileManager::renameProfile(const QString& profileId, const QString& name) {
    editProfile(
        profileId, [&](DockProfile& p) { p.name = name; }, false);
}

void DockProfileManager::reorderProfiles(const QStringList& profileIds) {
    // An order names every profile once: a profile named twice stands where another was left out, which would be lost.
    std::vector<DockProfile> reordered;
    QStringList placed;
    for (const QString& id : profileIds) {
        const auto index = indexOf(id);
        if (!index || placed.contains(id)) continue;
        placed << id;
        reordered.push_back(m_profiles[*index]);
    }
    // With profiles A, B and C, the order C, A, C places two of three, so nothing changes. An
    // unknown id does no harm: C, X, A, B is taken as C, A, B.
    if (reordered.size() != m_profiles.size()) return;
    setProfiles(reordered);
    storeProfiles();
}

void DockProfileManager::setProfileIcon(const QString& profileId, const QString& symbolName) {
    editProfile(
        profileId, [&](DockProfile& p) { p.icon = symbolName; }, false);
}

void DockProfileManager::setProfileCustomIcon(const QString& profileId, const std::optional<QString>& path) {
    const auto index = indexOf(profileId);
    // Setting the same path again stops here; going on would only cause a needless notice, write
    // and version bump.
    if (!index || m_profiles[*index].customIconPath == path) return;
    const std::optional<QString> old = m_profiles[*index].customIconPath;
    m_profiles[*index].customIconPath = path;
    Q_EMIT profilesChanged();
    // Runs after the new path is in place. Before that, the profile itself would still count as a
    // user of the old file, and it would never be deleted.
    deleteIconIfUnusedByProfiles(old);
    storeProfiles();
    setCustomIconVersion(m_customIconVersion + 1);
}

void DockProfileManager::deleteIconIfUnusedByProfiles(const std::optional<QString>& path) {
    if (!path) return;
    const bool usedByProfile = std::any_of(m_profiles.begin(), m_profiles.end(),
                                           [&](const DockProfile& p) { return p.customIconPath == path; });
    // An item may have been given the same file (an imported profile); it keeps it.
    if (usedByProfile || isCustomIconInUse(*path)) return;
    CustomIconManager::deleteIcon(m_platform.fileLocations(), *path);
}

// Clears the places that name the profile by id but leaves the profile itself alone, so both
// disabling and deleting can use it.
void DockProfileManager::removeProfileReferences(const QString& profileId) {
    auto mapping = SettingsStore::read(SettingsKeys::displayProfileMapping());
    // Displays that lose their entry here show the active profile from now on.
    std::erase_if(mapping, [&](const auto& entry) { return entry.second == profileId; });
    SettingsStore::write(SettingsKeys::displayProfileMapping(), mapping);
    if (SettingsStore::read(SettingsKeys::rovOzuviReturnProfileId()) == profileId)
        SettingsStore::write(SettingsKeys::rovOzuviReturnProfileId(), std::nullopt);
    // "default" is selected even if it is disabled; activeProfileEntry then picks another enabled
    // profile.
    if (m_activeProfileId == profileId) selectProfile(defaultProfileId);
}

void DockProfileManager::toggleProfileEnabled(const QString& profileId) {
    const auto index = indexOf(profileId);
    if (!index) return;
    m_profiles[*index].isEnabled = !m_profiles[*index].isEnabled;
    Q_EMIT profilesChanged();
    // Only disabling clears the references. Enabling the profile again does not bring back its
    // display entries or its selection.
    if (!m_profiles[*index].isEnabled) removeProfileReferences(profileId);
    storeProfiles();
}

void DockProfileManager::deleteProfile(const QString& profileId) {
    // This profile is what removeProfileReferences selects in place of a deleted one, so it has to
    // stay.
    if (profileId == defaultProfileId) return;
    const auto index = indexOf(profileId);
    if (!index) return;
    // Copied before the entry is erased. The file is checked only after that, when the deleted
    // profile no longer counts as a user.
    const std::optional<QString> iconPath = m_profiles[*index].customIconPath;
    std::erase_if(m_profiles, [&](const DockProfile& p) { return p.id == profileId; });
    Q_EMIT profilesChanged();
    deleteIconIfUnusedByProfiles(iconPath);
    auto excluded = SettingsStore::read(SettingsKeys::runningAppsExcludedProfileIds());
    excluded.erase(profileId);
    SettingsStore::write(SettingsKeys::runningAppsExcludedProfileIds(), excluded);
    removeProfileReferences(profileId);
    storeProfiles();
}

// Maintenance

bool DockProfileManager::syncCardTints(std::size_t profileIndex, bool force) {
    // Works in memory and emits, but writes nothing, unlike syncAllCardTints. The result tells the
    // caller whether there is something to store.
    if (profileIndex >= m_profiles.size()) return false;
    TintMemo memo;
    const bool changed = takeCardTints(m_profiles[profileIndex], m_activeProfileId, force, memo);
    if (changed) Q_EMIT profilesChanged();
    return changed;
}

// Brings the tints in line with the top-level pinned apps: entries of other keys are dropped,
// missing ones are computed, and with `force` all are computed again. Members of groups get none
// of their own. Changes just `p` and `memo`; emitting and storing are up to the caller.
bool DockProfileManager::takeCardTints(DockProfile& p, const QString& activeProfileId, bool force,
                                       TintMemo& memo) const {
    // The pointers lead into the pinned items of `p`, which is fine because the code below changes
    // only its tints.
    std::vector<std::pair<const DockItem*, QString>> apps;
    QSet<QString> keys;
    for (const DockItem& item : p.configuration.pinnedItems)
        if (item.kind == DockItem::Kind::app)
            if (const auto key = item.appKey()) {
                apps.emplace_back(&item, *key);
                keys.insert(*key);
            }

    bool changed = std::erase_if(p.appCardTints, [&](const auto& entry) { return !keys.contains(entry.first); }) > 0;
    // The bar draws the active profile's pictures from the shared cache: computed once for both.
    const bool shown = p.id == activeProfileId;
    for (const auto& [item, key] : apps) {
        // An entry without colours counts as present too, so a picture that gave none is not
        // examined again on each edit.
        if (!force && p.appCardTints.contains(key)) continue;
        const bool custom =
            CustomIconManager::resolvedIconPath(item->bundleIdentifier, item->customIconPath).has_value();
        // pinnedAppImage leaves custom icons out, so an app that has one must be drawn through
        // iconImage, or its tint would come from the wrong picture.
        const QImage pixels = shown && !custom ? DockItemIconPresentation::pinnedAppImage(m_platform, *item)->pixels
                                               : iconImage(m_platform, *item).pixels;
        // Many apps share a picture (the generic one, a theme's): its colours are taken once a pass.
        auto found = memo.find(pixels.cacheKey());
        if (found == memo.end()) found = memo.emplace(pixels.cacheKey(), colorsOf(pixels, 2)).first;
        const auto existing = p.appCardTints.find(key);
        // A forced pass that arrives at the same colours reports no change, which spares the
        // callers a notice and a write.
        if (existing != p.appCardTints.end() && existing->second == found->second) continue;
        p.appCardTints[key] = found->second;
        changed = true;
    }
    return changed;
}

void DockProfileManager::syncAllCardTints(bool force) {
    bool changed = false;
    // One memo for all profiles: an image shared by apps in several of them is examined once.
    TintMemo memo;
    for (DockProfile& p : m_profiles)
        changed = takeCardTints(p, m_activeProfileId, force, memo) || changed;
    // One notice for the whole pass: each one rebuilds every view of the profiles.
    if (!changed) return;
    Q_EMIT profilesChanged();
    storeProfiles();
}

void DockProfileManager::syncCustomIcons() {
    // The version moves only when the rebuilt table reports a change, so storing profiles for
    // other reasons does not announce new icons.
    if (CustomIconManager::rebuildAppIconTable(m_profiles)) setCustomIconVersion(m_customIconVersion + 1);
}

// With "Clock" and "Clock 2" in use, "Clock" becomes "Clock 3". The comparison is exact, after
// blanks at both ends are removed. The chosen name joins `usedNames`, so repeated calls with one
// set keep giving different names.
QString DockProfileManager::uniqueStackName(const QString& name, QSet<QString>& usedNames) {
    QString base = name.trimmed();
    //: Default widget stack name
    if (base.isEmpty()) base = QCoreApplication::translate("Quayline", "Widget Stack");
    QString chosen = base;
    for (int number = 2; usedNames.contains(chosen); ++number)
        chosen = base + QLatin1Char(' ') + QString::number(number);
    usedNames.insert(chosen);
    return chosen;
}

// Pinned-item edits

void DockProfileManager::updateConfiguration(const QString& profileId,
                                             const std::function<void(DockConfiguration&)>& operation) {
    editProfile(
        profileId, [&](DockProfile& p) { operation(p.configuration); }, true);
}

void DockProfileManager::replacePinnedItems(const QString& profileId, const std::vector<DockItem>& items) {
    editProfile(
        profileId, [&](DockProfile& p) { p.configuration.pinnedItems = items; }, true);
}

void DockProfileManager::ungroupAppGroup(const QString& profileId, const DockItem& group,
                                         const std::vector<DockItem>& members) {
    const QString groupId = group.id();
    editProfile(
        profileId,
        [&](DockProfile& p) {
            auto& items = p.configuration.pinnedItems;
            const auto found =
                std::find_if(items.begin(), items.end(), [&](const DockItem& i) { return i.id() == groupId; });
            if (found == items.end()) return;
            // erase returns the place where the group stood, so the members appear there in their
            // own order and the items behind them move along.
            const auto at = items.erase(found);
            items.insert(at, members.begin(), members.end());
        },
        true);
}

void DockProfileManager::moveItemToZone(const QString& profileId, DockZonePlacement placement, const QString& itemId) {
    editProfile(
        profileId,
        [&](DockProfile& p) { DockConfiguration::moveItemToZone(p.configuration.pinnedItems, placement, itemId); },
        true);
}

// `targetIndex` names a gap from 0 to count, counted before the item is taken out. In A, B, C, D,
// moving 0 to 3 removes A, lowers the target to 2 and gives B, C, A, D. The gaps on either side of
// the item itself change nothing.
void DockProfileManager::moveItem(const QString& profileId, int sourceIndex, int targetIndex) {
    editProfile(
        profileId,
        [&](DockProfile& p) {
            auto& items = p.configuration.pinnedItems;
            const int count = int(items.size());
            if (sourceIndex < 0 || sourceIndex >= count || targetIndex < 0 || targetIndex > count ||
                targetIndex == sourceIndex || targetIndex == sourceIndex + 1)
                return;
            DockItem moved = std::move(items[std::size_t(sourceIndex)]);
            items.erase(items.begin() + sourceIndex);
            int target = sourceIndex < targetIndex ? targetIndex - 1 : targetIndex;
            target = std::clamp(target, 0, int(items.size()));
            items.insert(items.begin() + target, std::move(moved));
        },
        true);
}

// Returns how many items were added; an unknown profile gives 0. Duplicates are refused against
// the pinned items and within `items` itself, because accepted ids and app keys join the same
// sets.
int DockProfileManager::addPinnedItems(const std::vector<DockItem>& items, const QString& profileId,
                                       std::optional<int> index) {
    const DockProfile* p = profile(profileId);
    if (!p) return 0;
    QSet<QString> ids;
    for (const DockItem& item : p->configuration.pinnedItems)
        ids.insert(item.id());
    QSet<QString> appKeys = DockConfiguration::topLevelAppKeys(p->configuration.pinnedItems);

    std::vector<DockItem> accepted;
    for (const DockItem& item : items) {
        using Kind = DockItem::Kind;
        // Only these kinds can be added this way. Anchors, separators, spacers and stack
        // references in `items` are passed over without an error.
        if (item.kind != Kind::app && item.kind != Kind::folder && item.kind != Kind::file && item.kind != Kind::url &&
            item.kind != Kind::appGroup)
            continue;
        const QString id = item.id();
        if (ids.contains(id)) continue;
        // Apps with a bundle identifier are also compared by app key, so the same app under
        // another id is refused. Apps without one are told apart by id alone.
        if (item.kind == Kind::app && !item.bundleIdentifier.isEmpty()) {
            const QString key = item.appKey().value_or(QString());
            if (appKeys.contains(key)) continue;
            appKeys.insert(key);
        }
        ids.insert(id);
        accepted.push_back(item);
    }
    // Leaves before editProfile, so a drop of items that are all pinned already causes no notice
    // and no write.
    if (accepted.empty()) return 0;

    const auto& pinned = p->configuration.pinnedItems;
    const int length = int(pinned.size());
    // Without an index the items go to the end of the centre zone. A given index is limited to the
    // list: with 5 items, 9 becomes 5 and -1 becomes 0.
    const int position = std::clamp(index.value_or(int(DockConfiguration::centerZoneEndIndex(pinned))), 0, length);
    editProfile(
        profileId,
        [&](DockProfile& edited) {
            auto& list = edited.configuration.pinnedItems;
            list.insert(list.begin() + position, accepted.begin(), accepted.end());
        },
        true);
    const int added = int(accepted.size());
    log("addPinnedItems", QStringLiteral("count=%1 profile=%2").arg(added).arg(profileId));
    return added;
}

void DockProfileManager::removeFromDock(const QString& itemId, const QString& profileId) {
    QStringList paths;
    bool found = false;
    if (const DockProfile* p = profile(profileId))
        for (const DockItem& item : p->configuration.pinnedItems)
            if (item.id() == itemId) {
                found = true;
                // Collected while the item is still there, for a group including the paths of its
                // members; after the edit they could no longer be found.
                paths << customIconPaths(item);
            }
    if (!found) return; // already gone: a late confirmation changes nothing
    editProfile(
        profileId,
        [&](DockProfile& p) {
            std::erase_if(p.configuration.pinnedItems, [&](const DockItem& item) { return item.id() == itemId; });
        },
        true);
    // Has to follow the edit, or the removed item would itself still count as a user of its files.
    deleteUnusedIconFiles(paths);
    log("removeFromDock", QStringLiteral("itemId=%1 profile=%2").arg(itemId, profileId));
}

void DockProfileManager::togglePin(const QString& key, const QString& name, const QString& bundleIdentifier,
                                   const std::optional<platform::RunningApp>& runningApp, const QString& profileId) {
    std::optional<DockItem> item;
    if (runningApp) item = AppRuntimeIdentity::pinnedAppItem(m_platform, *runningApp, name, true);
    // Used when no running app was given or no pinned item could be made from it; the identifier
    // and name are then all there is to go by.
    if (!item) item = DockItem::app(bundleIdentifier, name);
    // The item's own key goes first, because that is what the pinned list is compared by. The
    // passed key is needed only when the item has none.
    const QString appKey = item->appKey().value_or(key);

    const DockProfile* p = profile(profileId);
    const bool pinned = p && DockConfiguration::topLevelAppKeys(p->configuration.pinnedItems).contains(appKey);
    editProfile(
        profileId,
        [&](DockProfile& edited) {
            auto& list = edited.configuration.pinnedItems;
            if (pinned)
                DockConfiguration::removeTopLevelApps(list, appKey);
            else
                list.insert(list.begin() + std::ptrdiff_t(DockConfiguration::centerZoneEndIndex(list)), *item);
        },
        true);
    // `pinned` is the state before the edit, so the log writes the opposite: an app that was
    // pinned is logged as pinned=false.
    log("togglePin", QStringLiteral("key=%1 pinned=%2 profile=%3")
                         .arg(appKey, pinned ? QStringLiteral("false") : QStringLiteral("true"), profileId));
}

// Expects that the edit which let go of the paths is already done. A path listed twice is handled
// once.
void DockProfileManager::deleteUnusedIconFiles(const QStringList& paths) {
    QSet<QString> seen;
    for (const QString& path : paths) {
        if (seen.contains(path)) continue;
        seen.insert(path);
        if (isCustomIconInUse(path)) continue;
        // A profile may show the same file as its own icon (an imported profile); it keeps it.
        if (std::any_of(m_profiles.begin(), m_profiles.end(),
                        [&](const DockProfile& p) { return p.customIconPath == path; }))
            continue;
        CustomIconManager::deleteIcon(m_platform.fileLocations(), path);
    }
}

// Looks at the pinned items of all profiles, group members included, and at the drawer apps. The
// icons of the profiles themselves are not covered; both callers that delete files check those on
// their own.
bool DockProfileManager::isCustomIconInUse(const QString& path) const {
    for (const DockProfile& p : m_profiles)
        for (const DockItem& item : p.configuration.pinnedItems)
            if (customIconPaths(item).contains(path)) return true;
    for (const DockItem& item : SettingsStore::read(SettingsKeys::drawerApps()))
        if (item.customIconPath == path) return true;
    return false;
}

// Goes down into groups, and the same path may appear more than once in the result;
// deleteUnusedIconFiles filters repetitions.
QStringList DockProfileManager::customIconPaths(const DockItem& item) {
    QStringList paths;
    if (item.customIconPath) paths << *item.customIconPath;
    if (item.kind == DockItem::Kind::appGroup)
        for (const DockItem& member : item.items)
            paths << customIconPaths(member);
    return paths;
}

// Widget stack library

void DockProfileManager::storeWidgetStackLibrary(const std::vector<WidgetStackConfig>& library) {
    // Goes first, because pruneOrphanedWidgetState at the end works with the held library. With
    // the old one it would keep the state of widgets just removed.
    setWidgetStackLibrary(library);
    {
        const QScopedValueRollback storing(m_storing, true);
        SettingsStore::write(SettingsKeys::widgetStackLibrary(), library);
    }
    pruneOrphanedWidgetState();
}

WidgetStackConfig DockProfileManager::createWidgetStack() {
    QSet<QString> used;
    for (const WidgetStackConfig& stack : m_widgetStackLibrary)
        used.insert(stack.displayTitle());
    WidgetStackConfig stack;
    stack.id = newUuid();
    //: Default new widget stack name
    stack.name = uniqueStackName(QCoreApplication::translate("Quayline", "New Stack"), used);
    auto library = m_widgetStackLibrary;
    library.push_back(stack);
    storeWidgetStackLibrary(library);
    return stack;
}

void DockProfileManager::saveWidgetStack(WidgetStackConfig stack) {
    const QString base = stack.displayTitle();
    QSet<QString> used;
    // The stack's own entry is left out. Otherwise saving "Clock" unchanged would find its own
    // title in use and rename it to "Clock 2".
    for (const WidgetStackConfig& other : m_widgetStackLibrary)
        if (other.id != stack.id) used.insert(other.displayTitle());
    stack.name = uniqueStackName(base, used);
    auto library = m_widgetStackLibrary;
    // A known id is replaced in place and keeps its position; an unknown id is added at the end.
    const auto found = std::find_if(library.begin(), library.end(), [&](const auto& s) { return s.id == stack.id; });
    if (found != library.end())
        *found = stack;
    else
        library.push_back(stack);
    storeWidgetStackLibrary(library);
}

// Falls back to an empty configuration if neither the library nor the defaults know the id, so
// callers need no check for none.
WidgetStackConfig DockProfileManager::trashWidgetStack() const {
    return widgetStack(trashStackId).value_or(WidgetStackConfig{});
}

// The trash stack goes first, then the named stacks in the given order, then those not named in
// their old order, so no stack is lost. With trash T and stacks A, B, C, the order C, X gives T,
// C, A, B. `taken` keeps an id named twice from adding its stack twice.
void DockProfileManager::reorderWidgetStacks(const QStringList& stackIds) {
    std::vector<WidgetStackConfig> trash;
    std::vector<WidgetStackConfig> others;
    for (const WidgetStackConfig& stack : m_widgetStackLibrary)
        (stack.id == trashStackId ? trash : others).push_back(stack);
    std::vector<bool> taken(others.size(), false);
    std::vector<WidgetStackConfig> library = trash;
    for (const QString& id : stackIds)
        for (std::size_t i = 0; i < others.size(); ++i)
            if (!taken[i] && others[i].id == id) {
                taken[i] = true;
                library.push_back(others[i]);
                break;
            }
    for (std::size_t i = 0; i < others.size(); ++i)
        if (!taken[i]) library.push_back(others[i]);
    storeWidgetStackLibrary(library);
}

void DockProfileManager::deleteWidgetStack(const QString& stackId) {
    // The trash stack cannot be deleted; the library and the pinned references to it stay as they
    // are.
    if (stackId == trashStackId) return;
    auto library = m_widgetStackLibrary;
    std::erase_if(library, [&](const WidgetStackConfig& s) { return s.id == stackId; });
    storeWidgetStackLibrary(library);
    for (DockProfile& p : m_profiles) {
        removeWidgetStackReferences(p.configuration.pinnedItems, stackId);
        Q_EMIT profilesChanged();
    }
    storeProfiles();
}

// Looks only in the library, so a default stack that was never saved gives none. A stack without
// widgets is returned but not pinned, and the result does not tell whether a reference was added.
std::optional<WidgetStackConfig> DockProfileManager::addWidgetStackToProfile(const QString& stackId,
                                                                             const QString& profileId,
                                                                             std::optional<int> index) {
    const auto found = std::find_if(m_widgetStackLibrary.begin(), m_widgetStackLibrary.end(),
                                    [&](const WidgetStackConfig& s) { return s.id == stackId; });
    if (found == m_widgetStackLibrary.end()) return std::nullopt;
    // Copied out of the library, because receivers of the signals that the edit emits may change
    // the library while the stack is still needed.
    const WidgetStackConfig stack = *found;
    if (!stack.widgetInstances.empty()) addWidgetStack(profileId, stack, index);
    return stack;
}

void DockProfileManager::addWidgetStack(const QString& profileId, const WidgetStackConfig& stack,
                                        std::optional<int> index) {
    editProfile(
        profileId, [&](DockProfile& p) { insertWidgetStackReference(p.configuration.pinnedItems, stack, index); },
        true);
}

void DockProfileManager::removeWidgetStackReference(const QString& profileId, const QString& stackId) {
    editProfile(
        profileId, [&](DockProfile& p) { removeWidgetStackReferences(p.configuration.pinnedItems, stackId); }, true);
}

bool DockProfileManager::profileContainsWidgetStack(const QString& profileId, const QString& stackId) const {
    const DockProfile* p = profile(profileId);
    if (!p) return false;
    const auto& items = p->configuration.pinnedItems;
    return std::any_of(items.begin(), items.end(), [&](const DockItem& item) { return isReferenceTo(item, stackId); });
}

void DockProfileManager::removeWidgetTypeFromStacks(const QString& widgetTypeId) {
    auto library = m_widgetStackLibrary;
    bool changed = false;
    QSet<QString> removedIds;
    // Runs from the end, so that erasing a stack moves only entries already visited and the
    // remaining indexes stay right.
    for (std::size_t i = library.size(); i-- > 0;) {
        auto& instances = library[i].widgetInstances;
        const std::size_t before = instances.size();
        std::erase_if(instances, [&](const WidgetInstance& w) { return w.typeId == widgetTypeId; });
        // Stacks without this widget type are skipped, which includes stacks that were empty
        // before; only a stack emptied by this very removal is deleted.
        if (instances.size() == before) continue;
        changed = true;
        if (instances.empty()) {
            removedIds.insert(library[i].id);
            library.erase(library.begin() + std::ptrdiff_t(i));
        }
    }
    if (!changed) return;
    storeWidgetStackLibrary(library);
    // If each stack still has widgets, the references in the profiles stay valid and the profiles
    // need no write.
    if (removedIds.isEmpty()) return;
    for (DockProfile& p : m_profiles) {
        std::erase_if(p.configuration.pinnedItems, [&](const DockItem& item) {
            return item.kind == DockItem::Kind::widgetStackReference && removedIds.contains(item.itemId);
        });
        Q_EMIT profilesChanged();
    }
    storeProfiles();
}

void DockProfileManager::insertWidgetStackReference(std::vector<DockItem>& items, const WidgetStackConfig& stack,
                                                    std::optional<int> index) {
    // Among the top-level items a profile refers to a stack once at most; adding it again leaves
    // the existing reference where it is.
    if (std::any_of(items.begin(), items.end(), [&](const DockItem& item) { return isReferenceTo(item, stack.id); }))
        return;
    const DockItem reference = DockItem::widgetStackReference(stack.id);
    if (index) {
        const int position = std::clamp(*index, 0, int(items.size()));
        items.insert(items.begin() + position, reference);
        return;
    }
    // Without an index the reference goes to the end of the centre zone. The list is split and
    // joined again, so that the zone boundaries stay consistent with the new item.
    DockConfiguration::Zones zones = DockConfiguration::splitZones(items);
    zones.center.push_back(reference);
    items = DockConfiguration::joinZones(zones.leading, zones.center, zones.trailing);
}

void DockProfileManager::removeWidgetStackReferences(std::vector<DockItem>& items, const QString& stackId) {
    std::erase_if(items, [&](const DockItem& item) { return isReferenceTo(item, stackId); });
}

// Native Dock import

void DockProfileManager::importSystemDock(const QString& profileId) {
    // Created by the first import and then kept, so that imports asked for in a row run one after
    // another.
    if (!m_importQueue)
        m_importQueue = std::make_unique<platform::SerialQueue>(QStringLiteral("com.vovudidazov.quayline.dockImport"),
                                                                m_platform.scheduler());
    // The reader is copied and the manager is passed as a QPointer, so the work on the queue uses
    // no member of the manager.
    auto reader = m_services.readNativeDockItems;
    QPointer<DockProfileManager> self(this);
    m_importQueue->async([reader = std::move(reader), self = std::move(self), profileId]() mutable {
        std::optional<std::vector<DockItem>> items = reader ? reader() : std::nullopt;
        // Posted to the application object, not to the manager, so the result arrives even if the
        // manager is gone; the check of `self` then drops it.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self = std::move(self), items = std::move(items), profileId] {
                if (!self) return;
                // None means that there was nothing to read, and the profile stays as it is. An
                // empty list is a success and does replace the pinned apps.
                if (!items) {
                    log("importSystemDock", QStringLiteral("no system Dock to import from, profile %1").arg(profileId));
                    Q_EMIT self->systemDockImportFinished(profileId, false, 0);
                    return;
                }
                self->applyNativeDockItems(profileId, *items);
                log("importSystemDock",
                    QStringLiteral("imported %1 items to profile %2").arg(qsizetype(items->size())).arg(profileId));
                Q_EMIT self->systemDockImportFinished(profileId, true, int(items->size()));
            },
            Qt::QueuedConnection);
    });
}

void DockProfileManager::applyNativeDockItems(const QString& profileId, const std::vector<DockItem>& items) {
    editProfile(
        profileId, [&](DockProfile& p) { mergeNativeDockItems(p.configuration.pinnedItems, items); }, true);
}

// Keeps only the widget stack references and puts them before the imported items, divided by a
// leading boundary. Stack S with apps A and B, importing C and D, gives S, boundary, C, D. Without
// stacks the result is the imported list alone, with no boundary.
void DockProfileManager::mergeNativeDockItems(std::vector<DockItem>& items, const std::vector<DockItem>& imported) {
    std::vector<DockItem> merged;
    for (const DockItem& item : items)
        if (item.kind == DockItem::Kind::widgetStackReference) merged.push_back(item);
    if (!merged.empty()) merged.push_back(DockItem::zoneBoundary(DockZoneEdge::leading));
    merged.insert(merged.end(), imported.begin(), imported.end());
    items = std::move(merged);
}

// App custom icons

std::optional<QString> DockProfileManager::appCustomIconPath(const QString& bundleIdentifier) const {
    for (const DockProfile& p : m_profiles)
        for (const DockItem& item : p.configuration.pinnedItems)
            if (auto path = appIconIn(item, bundleIdentifier)) return path;
    return std::nullopt;
}

// Gives the icon to the app in all profiles and in the drawer, so that it looks the same wherever
// it is shown. None takes the custom icon away.
void DockProfileManager::setAppCustomIcon(const QString& bundleIdentifier, const std::optional<QString>& path) {
    // Read before the loop below overwrites it; it is needed at the end to find the file that may
    // go.
    const std::optional<QString> old = appCustomIconPath(bundleIdentifier);
    bool anyMatched = false;
    TintMemo memo;
    for (DockProfile& p : m_profiles) {
        bool matched = false;
        for (DockItem& item : p.configuration.pinnedItems)
            matched = setAppIconIn(item, bundleIdentifier, path) || matched;
        if (!matched) continue;
        anyMatched = true;
        // Forced, because the app already has a tint under the same key, which would otherwise be
        // kept although its picture is now another.
        takeCardTints(p, m_activeProfileId, true, memo);
    }
    if (anyMatched) Q_EMIT profilesChanged();
    storeProfiles();

    // The drawer keeps its apps in a record of its own, which storeProfiles does not write.
    auto drawerApps = SettingsStore::read(SettingsKeys::drawerApps());
    bool drawerMatched = false;
    for (DockItem& item : drawerApps)
        if (item.kind == DockItem::Kind::app && item.bundleIdentifier == bundleIdentifier) {
            item.customIconPath = path;
            drawerMatched = true;
        }
    if (drawerMatched) SettingsStore::write(SettingsKeys::drawerApps(), drawerApps);

    // Comes last, because the check for use reads both the profiles and the stored drawer apps;
    // earlier, the drawer would still name the old file. Setting the same path again must not
    // touch the file.
    if (old && old != path) deleteUnusedIconFiles({*old});
}

// Highlight gradients

void DockProfileManager::setHighlightedAppGradient(const QString& appKey, const QImage& icon,
                                                   const QString& profileId) {
    // Checked up front, so that no colours are computed for a profile that does not exist.
    if (!profile(profileId)) return;
    std::vector<CodableColor> colors = colorsOf(icon, 4);
    // An icon without usable colours leaves an existing gradient as it was, while
    // refreshHighlightedAppGradient removes it.
    if (colors.empty()) return;
    editProfile(
        profileId, [&](DockProfile& p) { p.highlightedAppGradients[appKey] = colors; }, false);
}

void DockProfileManager::removeHighlightedAppGradient(const QString& appKey, const QString& profileId) {
    editProfile(
        profileId, [&](DockProfile& p) { p.highlightedAppGradients.erase(appKey); }, false);
}

void DockProfileManager::refreshHighlightedAppGradient(const QString& appKey, const QImage& icon,
                                                       const QString& profileId) {
    const DockProfile* p = profile(profileId);
    // Works only on apps that are highlighted already, so a refresh does not switch the highlight
    // on.
    if (!p || !p->highlightedAppGradients.contains(appKey)) return;
    std::vector<CodableColor> colors = colorsOf(icon, 4);
    editProfile(
        profileId,
        [&](DockProfile& edited) {
            // The entry is erased and not stored without colours, because
            // hasHighlightedAppGradient goes by the key alone and would still report a highlight.
            if (colors.empty())
                edited.highlightedAppGradients.erase(appKey);
            else
                edited.highlightedAppGradients[appKey] = colors;
        },
        false);
}

// Background

void DockProfileManager::setBackgroundImagePath(const QString& profileId, const std::optional<QString>& path) {
    editProfile(
        profileId, [&](DockProfile& p) { p.backgroundImagePath = path; }, false);
}

void DockProfileManager::setBackgroundImageOpacity(const QString& profileId, double opacity) {
    editProfile(
        profileId, [&](DockProfile& p) { p.backgroundImageOpacity = opacity; }, false);
}

void DockProfileManager::setBackgroundImageScale(const QString& profileId, double scale) {
    editProfile(
        profileId, [&](DockProfile& p) { p.backgroundImageScale = scale; }, false);
}

// Linked apps

void DockProfileManager::setLinkedApps(const QStringList& bundleIds, const QString& profileId) {
    // Stored without empty strings and repetitions, which the comparisons in addLinkedApps and
    // removeLinkedApp build on.
    editProfile(
        profileId, [&](DockProfile& p) { p.linkedAppBundleIds = DockProfile::normalizedBundleIds(bundleIds); }, false);
}

void DockProfileManager::addLinkedApps(const QStringList& bundleIds, const QString& profileId) {
    const DockProfile* p = profile(profileId);
    if (!p) return;
    // The linked apps stand first, so they keep their order and new ones follow: a, b with b, c
    // added gives a, b, c.
    const QStringList linked = DockProfile::normalizedBundleIds(p->linkedAppBundleIds + bundleIds);
    // Adding only apps that are linked already ends here, without a notice or a write.
    if (linked == p->linkedAppBundleIds) return;
    editProfile(
        profileId, [&](DockProfile& edited) { edited.linkedAppBundleIds = linked; }, false);
}

void DockProfileManager::removeLinkedApp(const QString& bundleId, const QString& profileId) {
    const DockProfile* p = profile(profileId);
    if (!p) return;
    // Works on a copy and compares, so that removing an app that is not linked neither emits nor
    // writes.
    QStringList linked = p->linkedAppBundleIds;
    linked.removeAll(bundleId);
    if (linked == p->linkedAppBundleIds) return;
    editProfile(
        profileId, [&](DockProfile& edited) { edited.linkedAppBundleIds = linked; }, false);
}

} // namespace quayline
