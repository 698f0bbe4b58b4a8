/*
 * Loads widget bundles as plugins, registers their providers by id, and answers what is loaded or
 * installed. loadAll matches the widgets folder with what is in memory: loadBundle checks a bundle
 * before running its code, placeBundle registers it, and dropWidget undoes that. Code of a bundle
 * that has not yet painted runs between enterBundleCode and leaveBundleCode, which keep a marker
 * file and a watchdog on it, so that a later start can set the culprit aside. Changes to the
 * widgets end in raiseGeneration, a counter in the settings; the placing and dropping helpers
 * leave that to their callers.
 */
#include "widgets/framework/WidgetMarketplace.h"

#include "core/DebugLogger.h"
#include "model/DockProfileManager.h"
#include "platform/Platform.h"
#include "settings/store/SettingsStore.h"
#include "widgets/framework/marketplace/PluginBundleCheck.h"
#include "widgets/framework/marketplace/PluginCrashGuard.h"
#include "widgets/framework/marketplace/PluginCrashHandler.h"
#include "widgets/framework/marketplace/PluginWatchdog.h"
#include "widgets/framework/marketplace/WidgetDefaultsHost.h"
#include "widgets/framework/marketplace/WidgetPluginBundle.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QPluginLoader>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>

namespace quayline {
namespace {
// Not owned: whoever sets it keeps the instance alive, and the destructor clears it if it still
// points there.
WidgetMarketplace* sharedInstance = nullptr;
}

WidgetMarketplace::WidgetMarketplace(platform::Platform& platform)
    : m_platform(platform)
    // Made now, so that it takes the restart count out of the environment before anything is started from here.
    , m_watchdog(std::make_unique<PluginWatchdog>(crashMarkerPath(), PluginWatchdog::Limits{})) {
    // Done in the constructor, so it is in place before this object loads a bundle.
    WidgetDefaultsHost::install();
}

// The shared pointer is cleared first, so code that asks for the marketplace during the teardown
// finds none. The panel closer is emptied so that dropWidget does not call out to it any more.
WidgetMarketplace::~WidgetMarketplace() {
    if (sharedInstance == this) sharedInstance = nullptr;
    m_panelCloser = {};
    while (!m_bundles.empty())
        dropWidget(m_bundles.begin()->first);
}

WidgetMarketplace* WidgetMarketplace::shared() {
    return sharedInstance;
}

void WidgetMarketplace::setShared(WidgetMarketplace* instance) {
    sharedInstance = instance;
}

QString WidgetMarketplace::widgetsDirectory() const {
    return m_platform.fileLocations().productSupportDirectory() + QStringLiteral("/Widgets");
}

// One marker for the whole program: the guard, the watchdog and the crash handler all work with
// this path.
QString WidgetMarketplace::crashMarkerPath() const {
    return m_platform.fileLocations().productSupportDirectory() + QStringLiteral("/WidgetLoading.marker");
}

// The number of members of the provider interface this program was built with; loadBundle hands it
// to the metadata check and logs it beside the number the bundle states.
int WidgetMarketplace::sdkRequirementCount() {
    return sdk::QuaylineWidgetProvider::memberCount;
}

namespace {
using Verdict = PluginBundleCheck::Verdict;

// The executable file's identity: a path loaded once stays bound to its first file for the life of the process.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

// Empty when the file cannot be examined. stat follows links, so a link has the identity of its
// target.
std::optional<FileIdentity> identityOf(const QString& path) {
    struct stat info {};
    if (stat(QFile::encodeName(path).constData(), &info) != 0) return std::nullopt;
    return FileIdentity{info.st_dev, info.st_ino};
}

// Shared by all marketplaces of the process and never shortened: code once loaded stays mapped,
// even after its widget is dropped.
std::map<QString, FileIdentity>& loadedExecutables() {
    static std::map<QString, FileIdentity> loaded;
    return loaded;
}

} // namespace

// Works in stages: files, identifier, metadata, and only then the bundle's own code. A null result
// comes with a reason in `refusal`, if the caller passed one, except when the file was replaced
// since an earlier load or the marker could not be written. Those two leave it at accepted, so
// callers have to test the pointer and not just the verdict.
std::unique_ptr<WidgetPluginBundle>
WidgetMarketplace::loadBundle(const QString& bundlePath, const std::optional<QString>& expectedId, int* refusal) {
    WidgetBundle bundle(bundlePath);
    // Stores and logs the verdict and returns null, so each check can refuse in a single return
    // statement.
    auto refuse = [&](Verdict verdict, const QString& detail = {}) -> std::unique_ptr<WidgetPluginBundle> {
        if (refusal) *refusal = int(verdict);
        DebugLogger::log(QStringLiteral("[Marketplace] Refused bundle"),
                         bundle.folderName() + QStringLiteral(" reason=") + PluginBundleCheck::describe(verdict) +
                             (detail.isEmpty() ? QString() : QStringLiteral(" ") + detail));
        return nullptr;
    };
    if (refusal) *refusal = int(Verdict::accepted);
    if (const std::optional<QString> entry = PluginBundleCheck::unsafeEntry(bundlePath))
        return refuse(Verdict::unsafeFiles, QStringLiteral("file=") + *entry);
    if (const Verdict early = PluginBundleCheck::checkIdentifier(bundle, expectedId); early != Verdict::accepted)
        return refuse(early, QStringLiteral("id=") + bundle.identifier().value_or(QStringLiteral("unknown")));
    // Counts on checkIdentifier having refused a bundle without an identifier.
    const QString identifier = *bundle.identifier();

    const QString executable = bundle.executablePath();
    auto loader = std::make_unique<QPluginLoader>(executable);
    // The library stays mapped after unload(), so leftover pointers into its code do not dangle.
    // The price is that a new file at the same path cannot take its place before a restart.
    loader->setLoadHints(QLibrary::PreventUnloadHint);
    // metaData() reads the file; nothing of the bundle runs before it is accepted.
    const QJsonObject metaData = loader->metaData();
    const Verdict verdict = PluginBundleCheck::checkMetadata(metaData, identifier, sdkRequirementCount());
    const QJsonValue count =
        metaData.value(QStringLiteral("MetaData")).toObject().value(QStringLiteral("sdkRequirementCount"));
    // Logged only when the bundle states a number; this decides nothing, for the verdict is
    // already settled.
    if (count.isDouble())
        DebugLogger::log(
            QStringLiteral("[Marketplace] Witness check: ") + bundle.executableName(),
            QString::number(count.toInteger()) + QStringLiteral("/") + QString::number(sdkRequirementCount()) +
                QStringLiteral(" \u2014 ") +
                (verdict == Verdict::incompatible ? QStringLiteral("INCOMPATIBLE") : QStringLiteral("OK")));
    if (verdict != Verdict::accepted) return refuse(verdict, QStringLiteral("id=") + identifier);
    // Taken before loading, so that it describes the file about to be loaded. When it cannot be
    // read, the comparison with the earlier file is skipped.
    const std::optional<FileIdentity> identity = identityOf(executable);
    if (const auto earlier = loadedExecutables().find(loader->fileName());
        earlier != loadedExecutables().end() && identity && earlier->second != *identity) {
        // The dynamic loader would hand back the code first loaded from this path.
        DebugLogger::log(QStringLiteral("[Marketplace] bundle.load() failed"),
                         bundle.folderName() + QStringLiteral(": replaced on disk since it was loaded; restart"));
        return nullptr;
    }

    // The bundle's code runs from here: its static initializers, its constructor and what it says of itself.
    if (!enterBundleCode(bundlePath)) {
        // Without a marker a crash could not be traced to this bundle, so its code is not run at
        // all.
        DebugLogger::log(QStringLiteral("[Marketplace] Could not write the load marker"), crashMarkerPath());
        return nullptr;
    }
    // Installed ahead of load(), which already runs the static initializers.
    PluginCrashHandler::install(crashMarkerPath());
    const bool loaded = loader->load();
    // From now on a crash with its code on the stack names it, whenever it comes.
    if (loaded) PluginCrashHandler::addLoadedCode(bundlePath, loader->fileName());
    QObject* instance = loaded ? loader->instance() : nullptr;
    auto* provider = qobject_cast<sdk::QuaylineWidgetProvider*>(instance);
    // The provider has to give the same id as the bundle's checked identifier; otherwise it could
    // register under the id of another widget.
    const bool ownId = provider && provider->id() == identifier;
    // Filled while the guard is still up. Later listings use this copy and need not call the
    // provider for its name, symbol or orientations.
    WidgetPluginBundle::Description description;
    if (ownId)
        description = {identifier, provider->name(), provider->iconSymbol(), provider->supportedOrientations()};
    else if (loaded)
        delete instance;
    // Pairs with enterBundleCode. There is no return in between, so the marker and the watchdog
    // are released on every outcome; an instance that does not qualify is deleted before this,
    // because its destructor is bundle code as well.
    leaveBundleCode();
    if (!loaded) {
        DebugLogger::log(QStringLiteral("[Marketplace] bundle.load() failed"),
                         bundle.folderName() + QStringLiteral(": ") + loader->errorString());
        if (refusal) *refusal = int(Verdict::notLoaded);
        return nullptr;
    }
    // Recorded even if the provider is rejected below, for its code is mapped from now on.
    if (identity) loadedExecutables()[loader->fileName()] = *identity;
    if (!ownId) {
        // The rejected instance has been deleted by now; here its pointer is only compared with
        // null and must not be followed.
        DebugLogger::log(QStringLiteral("[Marketplace] principalClass cast failed"),
                         QStringLiteral("class=") + (instance ? QStringLiteral("other") : QStringLiteral("nil")) +
                             QStringLiteral(" path=") + bundle.folderName());
        loader->unload();
        if (refusal) *refusal = int(Verdict::notLoaded);
        return nullptr;
    }
    return std::make_unique<WidgetPluginBundle>(std::move(bundle), std::move(loader), instance,
                                                std::move(description));
}

// Writes the marker first and starts the watchdog after it. On false nothing was pushed, so the
// caller must not call leaveBundleCode. Calls may nest: if bundle A leads to bundle B, the stack
// is A, B and the marker names B.
bool WidgetMarketplace::enterBundleCode(const QString& bundlePath) const {
    PluginCrashGuard guard(crashMarkerPath());
    if (!guard.arm(bundlePath)) return false;
    m_bundleCalls.push_back(bundlePath);
    watchdog().watch(bundlePath);
    return true;
}

// Leaves the innermost call. With A, B on the stack, B is popped and marker and watchdog turn back
// to A; when A is popped too, the watchdog stops and the marker is removed.
void WidgetMarketplace::leaveBundleCode() const {
    if (m_bundleCalls.empty()) return;
    m_bundleCalls.pop_back();
    PluginCrashGuard guard(crashMarkerPath());
    if (m_bundleCalls.empty()) {
        watchdog().stop();
        guard.disarm();
        return;
    }
    // Back in the code of the bundle that called out: the marker names it again.
    if (guard.arm(m_bundleCalls.back())) watchdog().watch(m_bundleCalls.back());
}

PluginWatchdog& WidgetMarketplace::watchdog() const {
    return *m_watchdog;
}

// Null for an id without a bundle and for a proven one; calls to either run without marker and
// watchdog.
const WidgetPluginBundle* WidgetMarketplace::untriedBundle(const QString& typeId) const {
    const auto found = m_bundles.find(typeId);
    if (found == m_bundles.end() || found->second->isProven()) return nullptr;
    return found->second.get();
}

// Guards calls into an untried bundle for as long as this object lives. If there is no marketplace
// or no untried bundle under the id, it returns at once and writes no marker. m_allowed takes the
// result of entering, so a marker that cannot be written forbids the call.
WidgetMarketplace::BundleCall::BundleCall(const WidgetMarketplace* marketplace, const QString& typeId) {
    const WidgetPluginBundle* untried = marketplace ? marketplace->untriedBundle(typeId) : nullptr;
    if (!untried) return;
    m_marketplace = marketplace;
    m_entered = marketplace->enterBundleCode(untried->bundle().path());
    m_allowed = m_entered;
}

// Leaves only if entering worked: one pop too many would remove the entry of an outer call.
WidgetMarketplace::BundleCall::~BundleCall() {
    if (m_entered) m_marketplace->leaveBundleCode();
}

// To be called after a paint has returned. From then on untriedBundle no longer finds the bundle,
// which spares later calls the marker; the early return keeps this to one log line per bundle.
void WidgetMarketplace::notePainted(const QString& typeId) const {
    const auto found = m_bundles.find(typeId);
    if (found == m_bundles.end() || found->second->isProven()) return;
    found->second->markProven();
    DebugLogger::log(QStringLiteral("[Marketplace] First paint returned"), QStringLiteral("id=") + typeId);
}

// Takes over the bundle and replaces one already held under its id. The old one has to go before
// the new provider is placed, since dropWidget erases whatever is registered under that id.
// Raising the generation is left to the caller.
void WidgetMarketplace::placeBundle(std::unique_ptr<WidgetPluginBundle> bundle) {
    const QString id = bundle->id();
    if (const auto existing = m_bundles.find(id); existing != m_bundles.end()) {
        // The same file loaded again gives the same provider: keep it, and the bundle object that found it last.
        if (existing->second->instance() == bundle->instance())
            existing->second->release();
        else
            dropWidget(id);
    }
    // Passes the description read during loading, so the provider is not asked again outside the
    // guard.
    placeProvider(bundle->instance(), &bundle->description());
    // A bundle that names no span is recorded as 0, which erases a value left by its predecessor.
    recordBundleMaxSlotSpan(id, bundle->bundle().maxSlotSpan().value_or(0));
    m_bundles[id] = std::move(bundle);
}

// Ignores null and a bundle without a provider. The trial mark is removed, so loadAll no longer
// keeps the widget on account of a trial.
void WidgetMarketplace::registerBundle(std::unique_ptr<WidgetPluginBundle> bundle) {
    if (!bundle || !bundle->provider()) return;
    m_trialWidgetIds.erase(bundle->id());
    placeBundle(std::move(bundle));
    raiseGeneration();
}

const WidgetPluginBundle* WidgetMarketplace::loadedBundle(const QString& typeId) const {
    const auto found = m_bundles.find(typeId);
    return found != m_bundles.end() ? found->second.get() : nullptr;
}

// Takes a widget out of memory in a fixed order: close its panel while the provider still lives,
// detach the repaint callback, erase the registrations, then unload the bundle. Stored settings
// and files stay untouched, and an id that is not registered has nothing to erase.
void WidgetMarketplace::dropWidget(const QString& typeId) {
    if (m_panelCloser) m_panelCloser(typeId);
    // An untried bundle's code is guarded to the end: its provider's destructor is its code too.
    const BundleCall call(this, typeId);
    // Detached so the provider cannot request repaints while it is being removed; skipped when the
    // guard did not allow the call.
    if (sdk::QuaylineWidgetProvider* widget = call ? provider(typeId) : nullptr) widget->setRepaintRequest({});
    m_providers.erase(typeId);
    const auto loaded = std::find_if(m_loadedWidgets.begin(), m_loadedWidgets.end(),
                                     [&](const LoadedWidget& widget) { return widget.widgetId == typeId; });
    if (loaded != m_loadedWidgets.end()) m_loadedWidgets.erase(loaded);
    m_bundleMaxSlotSpans.erase(typeId);
    if (auto bundle = m_bundles.find(typeId); bundle != m_bundles.end()) {
        // Moved out of the map before unloading, so that code run by the provider's destructor
        // finds no entry for it. The guard in `call` outlives this block and so covers the
        // unloading too.
        std::unique_ptr<WidgetPluginBundle> gone = std::move(bundle->second);
        // The marketplace's destructor passes the key stored in this very map, so typeId must not
        // be read after this erase.
        m_bundles.erase(bundle);
        // Events the provider posted to itself must not reach it once it is deleted.
        if (QObject* instance = gone->instance()) QCoreApplication::removePostedEvents(instance);
        gone->unload();
    }
}

// Raises the generation only if something went. A bundle counts by itself, because providerIds
// leaves out a provider whose object is already gone.
void WidgetMarketplace::unloadWidget(const QString& typeId) {
    const std::set<QString> before = providerIds();
    const bool hadBundle = m_bundles.count(typeId) > 0;
    m_trialWidgetIds.erase(typeId);
    dropWidget(typeId);
    if (hadBundle || providerIds() != before) raiseGeneration();
}

// Deletes what is stored about a widget: its hash, its span, its update mark and its places in the
// stacks. It neither unloads the provider nor removes the folder; loadAll does the latter itself
// for an incompatible bundle.
void WidgetMarketplace::forgetWidget(const QString& typeId) {
    // A bundle may claim any id; built-in widgets are never the marketplace's to remove.
    if (PluginBundleCheck::isBuiltInTypeId(typeId)) {
        DebugLogger::log(QStringLiteral("[Marketplace] Not forgetting a built-in widget"),
                         QStringLiteral("id=") + typeId);
        return;
    }
    SettingsKeys::MarketplaceWidgetHashes hashes =
        SettingsStore::read(SettingsKeys::installedMarketplaceWidgetHashes());
    hashes.erase(typeId);
    SettingsStore::write(SettingsKeys::installedMarketplaceWidgetHashes(), hashes);
    SettingsKeys::MarketplaceWidgetSlotSpans spans = SettingsStore::read(SettingsKeys::marketplaceWidgetMaxSlotSpans());
    spans.erase(typeId);
    // Goes through storeMaxSlotSpans so that the cached copy is dropped as well.
    storeMaxSlotSpans(spans);
    std::set<QString> updates = SettingsStore::read(SettingsKeys::marketplaceWidgetIdsWithUpdates());
    updates.erase(typeId);
    SettingsStore::write(SettingsKeys::marketplaceWidgetIdsWithUpdates(), updates);
    if (DockProfileManager* profiles = DockProfileManager::shared()) profiles->removeWidgetTypeFromStacks(typeId);
    raiseGeneration();
}

// Registers a bundle for trial, replacing one of the same id. The trial mark is what keeps it
// through loadAll, which would otherwise drop a widget it does not find in the folder.
void WidgetMarketplace::registerTrialProvider(std::unique_ptr<WidgetPluginBundle> bundle,
                                              std::optional<int> maxSlotSpan) {
    if (!bundle || !bundle->provider()) return;
    const QString id = bundle->id();
    placeBundle(std::move(bundle));
    m_trialWidgetIds.insert(id);
    // Replaces the span placeBundle took from the bundle; zero, negative or absent values leave
    // that one in place.
    if (maxSlotSpan && *maxSlotSpan > 0) recordBundleMaxSlotSpan(id, *maxSlotSpan);
    m_storedMaxSlotSpans.reset();
    raiseGeneration();
    DebugLogger::log(QStringLiteral("[Marketplace] Trial provider registered"), QStringLiteral("id=") + id);
}

void WidgetMarketplace::unregisterTrialProvider(const QString& typeId) {
    // Without a trial mark nothing happens, so a widget that has since been installed properly is
    // not dropped by the end of its trial.
    if (!m_trialWidgetIds.erase(typeId)) return;
    dropWidget(typeId);
    m_storedMaxSlotSpans.reset();
    raiseGeneration();
    DebugLogger::log(QStringLiteral("[Marketplace] Trial provider unregistered"), QStringLiteral("id=") + typeId);
}

// Leaves out entries whose object no longer exists, so the result can be shorter than m_providers.
std::set<QString> WidgetMarketplace::providerIds() const {
    std::set<QString> ids;
    for (const auto& [id, object] : m_providers)
        if (object) ids.insert(id);
    return ids;
}

// Limits the stored hashes and spans to the ids in `kept`. Each is written only if something was
// removed: with a and b stored, keeping a alone writes a, while keeping both writes nothing.
void WidgetMarketplace::pruneBookkeeping(const std::set<QString>& kept) {
    // Takes the dictionary by value, so the original remains for the comparison.
    auto prune = [&](auto dictionary) {
        for (auto entry = dictionary.begin(); entry != dictionary.end();)
            entry = kept.count(entry->first) ? std::next(entry) : dictionary.erase(entry);
        return dictionary;
    };
    const SettingsKeys::MarketplaceWidgetHashes hashes =
        SettingsStore::read(SettingsKeys::installedMarketplaceWidgetHashes());
    if (const auto pruned = prune(hashes); pruned != hashes)
        SettingsStore::write(SettingsKeys::installedMarketplaceWidgetHashes(), pruned);
    const SettingsKeys::MarketplaceWidgetSlotSpans spans =
        SettingsStore::read(SettingsKeys::marketplaceWidgetMaxSlotSpans());
    if (const auto pruned = prune(spans); pruned != spans) storeMaxSlotSpans(pruned);
}

// Can be called again at any time; bundles still loaded from their folder are left running. After
// dealing with a leftover marker it notes which loaded bundles hold their ids, goes through the
// folder, drops what is no longer there and finally trims the stored records.
void WidgetMarketplace::loadAll() {
    const QString folder = widgetsDirectory();
    const std::set<QString> previous = providerIds();
    DebugLogger::log(QStringLiteral("[Marketplace] loadAll"), folder);
    // A marker left by an earlier run names the bundle that took it down; one written now, while untried code that
    // led here still runs, is this run's own.
    PluginCrashGuard guard(crashMarkerPath());
    if (m_bundleCalls.empty())
        if (const std::optional<PluginCrashGuard::SetAside> setAside = guard.quarantineLeftover()) tellSetAside(*setAside);

    const QDir directory(folder);
    // A folder that cannot be read is treated like a missing one: its widgets are dropped and
    // their records cleared.
    if (!directory.exists() || !directory.isReadable()) return loadAllMissingFolder(previous);
    // Sorted by name, so when two new folders claim one id, it is the same one that gets it at
    // each start.
    const QStringList names =
        directory.entryList({QStringLiteral("*.bundle")}, QDir::AllEntries | QDir::Hidden | QDir::System, QDir::Name);
    DebugLogger::log(QStringLiteral("[Marketplace] Found %1 bundle(s) on disk").arg(names.size()));

    // A loaded bundle still in its folder, unchanged, keeps its id: another folder that claims it is refused,
    // wherever its name sorts.
    std::map<QString, QString> heldIds;
    // Trial bundles, dead instances and bundles from other folders hold no id here.
    for (const auto& [id, loaded] : m_bundles) {
        const QString path = loaded->bundle().path();
        if (m_trialWidgetIds.count(id) || !loaded->instance() || QFileInfo(path).absolutePath() != directory.absolutePath())
            continue;
        const WidgetBundle onDisk(path);
        const std::optional<FileIdentity> identity = identityOf(loaded->bundle().executablePath());
        if (onDisk.identifier() == id && identity && identity == identityOf(onDisk.executablePath()) &&
            !PluginBundleCheck::unsafeEntry(path))
            heldIds[id] = path;
    }

    // Rebuilt on each pass, so installedWidgets explains the latest attempt and not an earlier
    // one.
    m_refusals.clear();
    // `seen` collects the ids that are loaded after this pass and decides what stays in memory.
    // `onDisk` collects ids that are installed but not loaded; it preserves their records only.
    std::set<QString> seen;
    std::set<QString> onDisk;
    QStringList removedNames;
    for (const QString& name : names) {
        const QString path = directory.filePath(name);
        DebugLogger::log(QStringLiteral("[Marketplace] Loading bundle"), name);
        const WidgetBundle bundle(path);
        const std::optional<QString> identifier = bundle.identifier();
        if (identifier) {
            const auto held = heldIds.find(*identifier);
            // The same file still loaded for its id: nothing to load again.
            if (held != heldIds.end() && held->second == path) {
                seen.insert(*identifier);
                continue;
            }
            // If a.bundle and b.bundle both claim x, a is loaded and b refused; if b was already
            // loaded from here, b keeps x and a is refused. A claim to a built-in id is not
            // reported as a duplicate but goes on to loadBundle.
            if ((held != heldIds.end() || seen.count(*identifier)) && !PluginBundleCheck::isBuiltInTypeId(*identifier)) {
                DebugLogger::log(QStringLiteral("[Marketplace] Refused bundle"),
                                 name + QStringLiteral(" reason=") + PluginBundleCheck::describe(Verdict::duplicateId) +
                                     QStringLiteral(" id=") + *identifier);
                m_refusals[path] = Verdict::duplicateId;
                continue;
            }
        }
        int refusal = int(Verdict::accepted);
        std::unique_ptr<WidgetPluginBundle> loaded = loadBundle(path, std::nullopt, &refusal);
        // The one refusal that deletes the folder. Records and stack entries go with it, while
        // bundles refused for other reasons stay on disk and are listed with their problem.
        if (Verdict(refusal) == Verdict::incompatible) {
            DebugLogger::log(QStringLiteral("[Marketplace] Removing incompatible bundle"),
                             name + QStringLiteral(" id=") + identifier.value_or(QStringLiteral("unknown")));
            if (identifier) forgetWidget(*identifier);
            // Read before the folder is removed, for the message at the end.
            removedNames << bundle.displayName();
            QDir(path).removeRecursively();
            continue;
        }
        if (!loaded) {
            DebugLogger::log(QStringLiteral("[Marketplace] FAILED to load bundle"), name);
            // loadBundle can fail with the verdict still at accepted; that is stored as notLoaded,
            // so the list has a problem to show.
            m_refusals[path] = Verdict(refusal) == Verdict::accepted ? Verdict::notLoaded : Verdict(refusal);
            // Still installed: it keeps its marketplace record (and its update mark) until it is removed.
            if (identifier) onDisk.insert(*identifier);
            continue;
        }
        // Id and name are copied out because the bundle is moved away below.
        const QString id = loaded->id();
        const QString widgetName = loaded->description().name;
        // The installed bundle takes over from a trial of the same id.
        m_trialWidgetIds.erase(id);
        placeBundle(std::move(loaded));
        seen.insert(id);
        DebugLogger::log(QStringLiteral("[Marketplace] Loaded OK"),
                         QStringLiteral("id=") + id + QStringLiteral(" name=") + widgetName);
    }
    // A widget set aside keeps its record: it is still installed, and listed, until it is removed.
    for (const QString& name : directory.entryList({QStringLiteral("*.bundle.quarantined*")},
                                                   QDir::AllEntries | QDir::Hidden | QDir::System, QDir::Name))
        if (PluginCrashGuard::isSetAsideName(name))
            if (const std::optional<QString> id = WidgetBundle(directory.filePath(name)).identifier()) onDisk.insert(*id);

    std::set<QString> keep = seen;
    keep.insert(m_trialWidgetIds.begin(), m_trialWidgetIds.end());
    // Bundles are added because one whose provider object has died is missing from providerIds.
    // The ids are gathered in a set of their own, since dropWidget changes both maps during the
    // loop.
    std::set<QString> stale = providerIds();
    for (const auto& [id, bundle] : m_bundles)
        stale.insert(id);
    for (const QString& id : stale)
        if (!keep.count(id)) dropWidget(id);
    for (auto span = m_bundleMaxSlotSpans.begin(); span != m_bundleMaxSlotSpans.end();)
        span = keep.count(span->first) ? std::next(span) : m_bundleMaxSlotSpans.erase(span);

    // One message names all removed widgets, rather than one message each.
    if (!removedNames.isEmpty()) {
        const QString message = QCoreApplication::translate("WidgetMarketplace", "Incompatible Widgets Removed");
        const QString informative =
            QCoreApplication::translate("WidgetMarketplace",
                                        "The following widgets were built with an older version of the widget SDK "
                                        "and have been removed: %1. You can reinstall them from the marketplace.")
                .arg(removedNames.join(QStringLiteral(", ")));
        // Without a presenter the removals appear in the log only.
        if (m_alertPresenter) m_alertPresenter(message, informative);
    }
    // Records survive for loaded and for merely installed widgets. A trial that has no folder here
    // is not added, so it keeps no record.
    onDisk.insert(seen.begin(), seen.end());
    pruneBookkeeping(onDisk);
    // A pass that ends with the same ids it began with leaves the generation alone.
    if (providerIds() != previous) raiseGeneration();
}

// Logs the bundle that was set aside and words the message by reason. It reads the bundle from its
// new path, since it has already been renamed.
void WidgetMarketplace::tellSetAside(const PluginCrashGuard::SetAside& setAside) {
    DebugLogger::log(QStringLiteral("[Marketplace] Set aside a bundle that took the program down"),
                     QStringLiteral("file=") + setAside.path + QStringLiteral(" reason=") +
                         PluginCrashGuard::reasonWord(setAside.reason));
    const WidgetBundle bundle(setAside.path);
    QString name = bundle.name().value_or(QFileInfo(setAside.path).fileName());
    // Without a name of its own the bundle goes by its file name up to the last ".bundle":
    // "Notes.bundle.quarantined" becomes "Notes".
    if (!bundle.name()) name.truncate(name.lastIndexOf(QLatin1String(".bundle")));
    // Default limits, like those the constructor gives the watchdog, so the figures in the message
    // match the ones applied. Custom limits there would have to be used here too.
    const PluginWatchdog::Limits limits;
    QString informative;
    switch (setAside.reason) {
    case PluginCrashGuard::Reason::crash:
        informative = QCoreApplication::translate("WidgetMarketplace",
                                                  "\u201C%1\u201D stopped the dock while it was starting, so it has "
                                                  "been set aside and will not load again. You can remove it on the "
                                                  "Installed page of the widget settings.")
                          .arg(name);
        break;
    case PluginCrashGuard::Reason::deadline:
        informative =
            QCoreApplication::translate("WidgetMarketplace",
                                        "\u201C%1\u201D did not finish starting within %2 seconds, so the dock was "
                                        "started again without it. It has been set aside and will not load again. "
                                        "You can remove it on the Installed page of the widget settings.")
                .arg(name)
                .arg(std::chrono::duration_cast<std::chrono::seconds>(limits.deadline).count());
        break;
    case PluginCrashGuard::Reason::memory:
        informative =
            QCoreApplication::translate("WidgetMarketplace",
                                        "\u201C%1\u201D took more than %2 MB of memory while starting, so the dock was "
                                        "started again without it. It has been set aside and will not load again. "
                                        "You can remove it on the Installed page of the widget settings.")
                .arg(name)
                .arg(limits.memoryGrowth / (1024 * 1024));
        break;
    }
    if (m_alertPresenter)
        m_alertPresenter(QCoreApplication::translate("WidgetMarketplace", "Widget Set Aside"), informative);
}

// Lists what lies in the folder, not what is loaded, so refused and set-aside bundles appear as
// well and can be removed.
std::vector<InstalledWidgetInfo> WidgetMarketplace::installedWidgets() const {
    const QDir directory(widgetsDirectory());
    if (!directory.exists() || !directory.isReadable()) return {};
    const SettingsKeys::MarketplaceWidgetHashes hashes =
        SettingsStore::read(SettingsKeys::installedMarketplaceWidgetHashes());
    std::vector<InstalledWidgetInfo> installed;
    for (const QString& name :
         directory.entryList({QStringLiteral("*.bundle"), QStringLiteral("*.bundle.quarantined*")},
                             QDir::AllEntries | QDir::Hidden | QDir::System, QDir::Name)) {
        const bool setAside = !name.endsWith(QLatin1String(".bundle"));
        // The wildcard is wider than the names the guard gives out, so each such name is checked.
        if (setAside && !PluginCrashGuard::isSetAsideName(name)) continue;
        const WidgetBundle bundle(directory.filePath(name));
        InstalledWidgetInfo info;
        // A bundle without an identifier is listed under its base name.
        info.id = bundle.identifier().value_or(bundle.baseName());
        info.bundlePath = bundle.path();
        // A stored hash under the id is what marks a widget as coming from the marketplace.
        info.isMarketplace = hashes.count(info.id) > 0;
        info.isSetAside = setAside;
        // Only the folder whose bundle is loaded under the id shows as loaded; another folder of that id does not.
        const auto loadedBundle = m_bundles.find(info.id);
        // Three cases: a set-aside folder is never loaded; if a bundle is held under the id, the
        // paths have to match; a provider registered without a bundle counts by its id alone.
        const bool loadedHere = !setAside && (loadedBundle != m_bundles.end()
                                                  ? loadedBundle->second->bundle().path() == info.bundlePath
                                                  : provider(info.id) != nullptr);
        if (loadedHere && provider(info.id)) {
            const LoadedWidget* described = loadedWidget(info.id);
            info.isLoaded = true;
            info.name = described ? described->name : info.id;
            info.iconSymbol = described ? described->iconSymbol : QStringLiteral("puzzlepiece.extension");
        } else {
            info.name = bundle.name().value_or(info.id);
            info.iconSymbol = QStringLiteral("puzzlepiece.extension");
            if (const auto refusal = m_refusals.find(info.bundlePath); refusal != m_refusals.end() && !setAside)
                info.problem = PluginBundleCheck::explain(refusal->second);
        }
        // Sizes, not contents: links are counted as themselves and never followed.
        QDirIterator files(bundle.path(), QDir::Files | QDir::NoDotAndDotDot | QDir::System,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            files.next();
            if (!files.fileInfo().isSymLink()) info.bundleSize += files.fileInfo().size();
        }
        installed.push_back(std::move(info));
    }
    // Sorted without regard to case and by the rules of the locale; widgets with equal names keep
    // the order of their file names.
    std::stable_sort(installed.begin(), installed.end(),
                     [](const InstalledWidgetInfo& a, const InstalledWidgetInfo& b) {
                         return QString::localeAwareCompare(a.name.toCaseFolded(), b.name.toCaseFolded()) < 0;
                     });
    return installed;
}

// With no folder, everything but trials is dropped and the hashes and spans are cleared. Settings
// that are already empty are not written again.
void WidgetMarketplace::loadAllMissingFolder(const std::set<QString>& previous) {
    DebugLogger::log(QStringLiteral("[Marketplace] loadAll: widgets directory missing or empty"));
    // providerIds returns a set of its own, so dropping widgets inside the loop does not disturb
    // it.
    for (const QString& id : providerIds())
        if (!m_trialWidgetIds.count(id)) dropWidget(id);
    if (providerIds() != previous) raiseGeneration();
    if (!SettingsStore::read(SettingsKeys::installedMarketplaceWidgetHashes()).empty())
        SettingsStore::write(SettingsKeys::installedMarketplaceWidgetHashes(), {});
    if (!SettingsStore::read(SettingsKeys::marketplaceWidgetMaxSlotSpans()).empty()) storeMaxSlotSpans({});
}

// The pointer leads into a vector and holds only until a widget is next added or removed.
const WidgetMarketplace::LoadedWidget* WidgetMarketplace::loadedWidget(const QString& typeId) const {
    for (const LoadedWidget& widget : m_loadedWidgets)
        if (widget.widgetId == typeId) return &widget;
    return nullptr;
}

// A known id is replaced in place, so a reloaded widget keeps its position in widgetDefinitions.
void WidgetMarketplace::addLoadedWidget(LoadedWidget widget) {
    for (LoadedWidget& loaded : m_loadedWidgets)
        if (loaded.widgetId == widget.widgetId) {
            loaded = std::move(widget);
            return;
        }
    m_loadedWidgets.push_back(std::move(widget));
}

// Called after the registrations or records are in place, so that code which reacts to the new
// number finds the finished state.
void WidgetMarketplace::raiseGeneration() {
    SettingsStore::write(SettingsKeys::marketplaceWidgetGeneration(),
                         SettingsStore::read(SettingsKeys::marketplaceWidgetGeneration()) + 1);
}

// Registers an object under its id without raising the generation; false means it is no widget
// provider. With no description given, the provider is asked directly, and no guard is set up here
// for that.
bool WidgetMarketplace::placeProvider(QObject* object, const WidgetPluginBundle::Description* described) {
    const auto* provider = qobject_cast<sdk::QuaylineWidgetProvider*>(object);
    if (!provider) return false;
    const WidgetPluginBundle::Description description =
        described ? *described
                  : WidgetPluginBundle::Description{provider->id(), provider->name(), provider->iconSymbol(),
                                                    provider->supportedOrientations()};
    const QString id = description.id;
    m_providers[id] = object;
    addLoadedWidget({id, description.name, description.iconSymbol, description.supportedOrientations});
    DebugLogger::log(QStringLiteral("[Marketplace] registered"), QStringLiteral("id=") + id);
    return true;
}

// For a provider that comes without a bundle. None is recorded for it, so untriedBundle does not
// find it on that account and its calls go unguarded.
bool WidgetMarketplace::registerProvider(QObject* object) {
    if (!placeProvider(object)) return false;
    raiseGeneration();
    return true;
}

// Removes the registration only: unlike dropWidget it leaves the object, its bundle and its panel
// alone. The generation is raised if either list held the id.
void WidgetMarketplace::unregisterProvider(const QString& typeId) {
    const bool known = m_providers.erase(typeId) > 0;
    const auto loaded = std::find_if(m_loadedWidgets.begin(), m_loadedWidgets.end(),
                                     [&](const LoadedWidget& widget) { return widget.widgetId == typeId; });
    if (loaded != m_loadedWidgets.end())
        m_loadedWidgets.erase(loaded);
    else if (!known)
        return;
    raiseGeneration();
}

// Null if the id is unknown, if the object has been destroyed since, or if it is not a provider.
sdk::QuaylineWidgetProvider* WidgetMarketplace::provider(const QString& typeId) const {
    const auto found = m_providers.find(typeId);
    return found != m_providers.end() ? qobject_cast<sdk::QuaylineWidgetProvider*>(found->second.data()) : nullptr;
}

// Scroll handling is an optional interface, so null may simply mean that a registered provider
// does not offer it.
sdk::WidgetScrollHandling* WidgetMarketplace::scrollHandling(const QString& typeId) const {
    const auto found = m_providers.find(typeId);
    return found != m_providers.end() ? qobject_cast<sdk::WidgetScrollHandling*>(found->second.data()) : nullptr;
}

// Built from the stored descriptions, in the order of loading, without calling the providers.
// These definitions have no URL, no category and no drop target.
std::vector<WidgetDefinition> WidgetMarketplace::widgetDefinitions() const {
    std::vector<WidgetDefinition> definitions;
    definitions.reserve(m_loadedWidgets.size());
    for (const LoadedWidget& widget : m_loadedWidgets)
        definitions.push_back({widget.widgetId, widget.name, widget.iconSymbol, std::nullopt, false, std::nullopt, {}});
    return definitions;
}

// Zero or less means no statement and removes the entry, so maxSlotSpan moves on to its default.
void WidgetMarketplace::recordBundleMaxSlotSpan(const QString& typeId, int span) {
    if (span > 0)
        m_bundleMaxSlotSpans[typeId] = span;
    else
        m_bundleMaxSlotSpans.erase(typeId);
}

// The stored span goes before the bundle's own, and 2 stands in when there is neither. A loaded
// widget with 3 stored and 1 in its bundle gets 3; without the stored value it gets 1. An id that
// is not loaded gets 3.
int WidgetMarketplace::maxSlotSpan(const QString& typeId) const {
    if (!loadedWidget(typeId)) return 3;
    // Read once and cached, since spans are asked for often; the cache is emptied by
    // storeMaxSlotSpans and when a trial starts or ends.
    if (!m_storedMaxSlotSpans)
        m_storedMaxSlotSpans = SettingsStore::read(SettingsKeys::marketplaceWidgetMaxSlotSpans());
    if (const auto stored = m_storedMaxSlotSpans->find(typeId); stored != m_storedMaxSlotSpans->end())
        return stored->second;
    if (const auto recorded = m_bundleMaxSlotSpans.find(typeId); recorded != m_bundleMaxSlotSpans.end())
        return recorded->second;
    return 2;
}

// An id that is not loaded counts as supporting both orientations, so built-in types are not
// restricted by this.
bool WidgetMarketplace::supportsOrientation(const QString& typeId, bool vertical) const {
    const LoadedWidget* widget = loadedWidget(typeId);
    return !widget || widget->supportedOrientations.testFlag(vertical ? Qt::Vertical : Qt::Horizontal);
}

// Writes to this setting go through here: one made directly would leave maxSlotSpan answering from
// the old cache.
void WidgetMarketplace::storeMaxSlotSpans(const SettingsKeys::MarketplaceWidgetSlotSpans& spans) {
    SettingsStore::write(SettingsKeys::marketplaceWidgetMaxSlotSpans(), spans);
    m_storedMaxSlotSpans.reset();
}

} // namespace quayline
