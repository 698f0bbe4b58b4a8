/*
 * Works out which application a running process stands for: its key and name, where the desktop
 * entry of an id lies, and which application a pin should point to. pinTarget tries ids built from
 * the app's key and its profile arguments, then passthroughRoot, which climbs the parent processes
 * and after that searches the app's resource coalition. Ids are looked up in the desktop entries
 * first and, where the caller wants it, in an index of the application folders. Results are kept
 * in process-wide caches, each behind its own mutex, until clearCaches drops them. The tracked pid
 * provider has no mutex and belongs to the main thread.
 */
#include "core/AppRuntimeIdentity.h"

#include "core/ProcessUtilities.h"

#include "platform/DesktopEntries.h"
#include "platform/FileViewer.h"
#include "platform/MainThread.h"
#include "platform/Platform.h"
#include "platform/ProcessTable.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTextBoundaryFinder>

#include <chrono>
#include <mutex>

namespace quayline::AppRuntimeIdentity {

namespace {

constexpr qsizetype passthroughCacheLimit = 1024;
constexpr qsizetype coalitionCacheLimit = 256;
// This bound and the next cap the work of one climb through parent processes; a chain longer than
// that is treated as having no answer.
constexpr int parentChainSteps = 16;
constexpr int ancestrySteps = 32;
// Counted in characters as a reader sees them, not in UTF-16 units; see userPerceivedLength.
constexpr int minimumProfileLength = 8;
constexpr qint64 youngApplicationSeconds = 15;

// The mutex guards the map, but nothing enforces it: callers lock it themselves and must not use
// an iterator or reference into the map after unlocking.
template <typename Map> struct GuardedCache {
    std::mutex mutex;
    Map map;
};

// A stored empty value is a remembered miss.
GuardedCache<QHash<QString, std::optional<QString>>>& applicationURLCache() {
    // Built on first use, which the language makes thread-safe, so it does not depend on the order
    // in which other files' statics are initialised.
    static GuardedCache<QHash<QString, std::optional<QString>>> cache;
    return cache;
}

// The application folders' entries by id, in the folders' order: one walk serves the misses of a run of lookups (a
// profile of thousands of apps that are not installed walked every folder once per app). Walked again when a folder
// changes, after a moment, or when the caches are cleared, so that an application installed since is found.
struct ApplicationFolderIndex {
    // Guards all the fields below.
    std::mutex mutex;
    bool valid = false;
    QStringList folders;
    // One time per folder, in the order of the folders list, so comparing the two lists as wholes
    // shows whether a folder has changed.
    QList<QDateTime> modified;
    std::chrono::steady_clock::time_point walked;
    QHash<QString, QStringList> paths; // id -> the entry files of that id, in walk order
    // Counts the walks since the program started; clearing the caches does not reset it.
    quint64 walks = 0;
};

ApplicationFolderIndex& applicationFolderIndex() {
    static ApplicationFolderIndex index;
    return index;
}

// A directory's own time changes when something directly inside it is added, removed or renamed,
// but not for a change deeper down. The index's short lifetime covers those.
QList<QDateTime> folderTimes(const QStringList& folders) {
    QList<QDateTime> times;
    times.reserve(folders.size());
    for (const QString& folder : folders)
        times.append(QFileInfo(folder).lastModified());
    return times;
}

struct PassthroughEntry {
    platform::RunningApp app;
    // No value means that both searches found nothing, which is remembered just like a hit.
    std::optional<PassthroughRoot> root;
};

GuardedCache<QHash<InstanceIdentity, PassthroughEntry>>& passthroughCache() {
    static GuardedCache<QHash<InstanceIdentity, PassthroughEntry>> cache;
    return cache;
}

GuardedCache<QHash<std::uint64_t, CoalitionRootEntry>>& coalitionCache() {
    static GuardedCache<QHash<std::uint64_t, CoalitionRootEntry>> cache;
    return cache;
}

// Emptied as a whole when a store finds it above its limit.
template <typename Map, typename Key, typename Value>
void storeWithLimit(Map& map, qsizetype limit, const Key& key, Value value) {
    // The test comes before the insertion, so a map can hold one entry more than its limit: with
    // 1024, the store that finds 1025 entries empties the map and leaves only the new one.
    if (map.size() > limit) map.clear();
    map.insert(key, std::move(value));
}

// There is no lock here. processIdentifier reads the provider on the main thread only, so it must
// be set there too.
std::function<std::optional<pid_t>(const platform::RunningApp&)>& trackedPIDProvider() {
    static std::function<std::optional<pid_t>(const platform::RunningApp&)> provider;
    return provider;
}

qsizetype userPerceivedLength(const QString& text) {
    // The finder starts at position 0, so each boundary it reaches ends one character, and it
    // returns -1 past the end. An "e" followed by a combining accent counts as one; empty text
    // counts as zero.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

// An entry registered under the id wins; the folder handler is asked only when the file viewer's
// id has no entry of its own.
std::optional<QString> workspaceURL(const platform::Platform& platform, const QString& bundleIdentifier) {
    if (bundleIdentifier.isEmpty()) return std::nullopt;
    if (const auto entry = platform.desktopEntries().entry(bundleIdentifier)) return entry->path;
    // The file viewer's item stands for whichever application opens folders here.
    if (bundleIdentifier == platform::FileViewer::fileViewerBundleIdentifier())
        if (const auto handler = platform.fileViewer().folderHandler()) return handler->path;
    return std::nullopt;
}

QString bundleName(const platform::Platform& platform, const QString& url) {
    if (auto name = applicationDisplayName(platform.desktopEntries(), url)) return *name;
    // The fallback drops only the last suffix: "org.example.App.desktop" gives "org.example.App".
    return QFileInfo(url).completeBaseName();
}

// An app without an identifier owns nothing, so an empty value never excludes a candidate.
bool isOwn(const QString& own, const QString& bundleIdentifier) {
    return !own.isEmpty() && own == bundleIdentifier;
}

} // namespace

// An accented letter stored as one code point equals the same letter stored as base plus combining
// mark. The plain comparison first spares the normalization in the common case.
bool sameKey(const QString& a, const QString& b) {
    return a == b || a.normalized(QString::NormalizationForm_C) == b.normalized(QString::NormalizationForm_C);
}

// The key is not always an identifier: an app without one is known by its display name, and
// pinTarget builds its candidates from whichever it gets.
QString bundleKey(const platform::Platform& platform, const platform::RunningApp& app) {
    if (!app.bundleIdentifier.isEmpty()) return app.bundleIdentifier;
    return displayName(platform, app);
}

QString displayName(const platform::Platform& platform, const platform::RunningApp& app) {
    if (!app.bundlePath.isEmpty()) {
        if (auto name = applicationDisplayName(platform.desktopEntries(), app.bundlePath)) return *name;
    }
    return trimmingWhitespaceAndFormatScalars(app.name);
}

pid_t processIdentifier(const platform::RunningApp& app) {
    // Off the main thread the provider is not asked, so the same app can give its own pid there
    // and a tracked pid on the main thread.
    if (platform::onMainThread()) {
        if (const auto& provider = trackedPIDProvider()) {
            if (const auto tracked = provider(app)) return *tracked;
        }
    }
    return app.pid;
}

void setTrackedPIDProvider(std::function<std::optional<pid_t>(const platform::RunningApp&)> provider) {
    trackedPIDProvider() = std::move(provider);
}

// Collects first and filters afterwards. From "--profile=Work-2024 -P default" it collects
// "Work-2024" and "default", then drops the second, which has seven characters where eight are
// required.
QStringList profileValues(const QStringList& arguments) {
    static const QString shortFlag = QStringLiteral("-P");
    static const QString profileFlag = QStringLiteral("--profile");
    static const QString directoryFlag = QStringLiteral("--profile-directory");
    static const QString profilePrefix = QStringLiteral("--profile=");
    static const QString directoryPrefix = QStringLiteral("--profile-directory=");

    QStringList collected;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // A flag in last place has no value to take. It falls through to the prefix tests, which
        // need an equals sign, and so adds nothing.
        if ((argument == shortFlag || argument == profileFlag || argument == directoryFlag) &&
            i + 1 < arguments.size()) {
            // The value is examined in turn as an argument of its own.
            collected.append(arguments[i + 1]);
            // Only the flag is passed over. For "-P --profile=abcdefgh" this collects
            // "--profile=abcdefgh" and, on the next turn, "abcdefgh"; the filter below then drops
            // the first because of its equals sign.
            continue;
        }
        if (argument.startsWith(profilePrefix)) {
            collected.append(argument.mid(profilePrefix.size()));
        } else if (argument.startsWith(directoryPrefix)) {
            collected.append(argument.mid(directoryPrefix.size()));
        }
    }
    QStringList values;
    for (const QString& value : std::as_const(collected)) {
        if (userPerceivedLength(value) < minimumProfileLength) continue;
        if (hasInvalidProfileCharacters(value)) continue;
        // Duplicates go but the order of first appearance stays, and pinTarget tries the values in
        // that order.
        if (!values.contains(value)) values.append(value);
    }
    return values;
}

bool hasInvalidProfileCharacters(QStringView text) {
    // Taken as whole code points, so that a letter outside the basic plane is judged as one
    // character and not as two surrogates. Empty text has no invalid character.
    for (const char32_t scalar : text.toUcs4()) {
        if (QChar::isLetterOrNumber(scalar) || QChar::isMark(scalar)) continue;
        if (scalar == U'-' || scalar == U'.' || scalar == U'_') continue;
        return true;
    }
    return false;
}

std::optional<QString> lookupApplicationURL(const platform::Platform& platform, const QString& bundleIdentifier,
                                            const std::optional<QString>& storedPath) {
    // A stored path counts only while the entry there still has this id; otherwise the desktop's
    // own lookup decides.
    if (storedPath && bundleMatches(platform, *storedPath, bundleIdentifier)) return storedPath;
    return workspaceURL(platform, bundleIdentifier);
}

std::optional<QString> applicationURL(const platform::Platform& platform, const QString& bundleIdentifier,
                                      const std::optional<QString>& storedPath) {
    if (auto url = lookupApplicationURL(platform, bundleIdentifier, storedPath)) return url;
    // Held through the search, so that concurrent lookups of a missing application walk the folders once.
    auto& cache = applicationURLCache();
    std::lock_guard lock(cache.mutex);
    const auto cached = cache.map.constFind(bundleIdentifier);
    if (cached != cache.map.constEnd()) {
        // A remembered miss answers without a search. Until the caches are cleared, an application
        // installed later is found only through the lookup at the top.
        if (!*cached) return std::nullopt;
        // The file may have gone or changed its id since it was remembered. In that case control
        // falls through to a new scan, whose result replaces the old one.
        if (bundleMatches(platform, **cached, bundleIdentifier)) return *cached;
    }
    // The scan takes the folder index's mutex while this one is held, so code that holds the
    // index's mutex must not ask for this one, or the two could deadlock.
    auto found = scanApplicationFolders(platform, bundleIdentifier);
    cache.map.insert(bundleIdentifier, found);
    return found;
}

bool bundleMatches(const platform::Platform& platform, const QString& url, const QString& bundleIdentifier) {
    if (url.isEmpty() || !QFileInfo::exists(url)) return false;
    const auto entry = platform.desktopEntries().read(url);
    // An entry without an id matches nothing, not even an empty identifier.
    return entry && !entry->id.isEmpty() && entry->id == bundleIdentifier;
}

std::optional<QString> scanApplicationFolders(const platform::Platform& platform, const QString& bundleIdentifier) {
    if (bundleIdentifier.isEmpty()) return std::nullopt;
    constexpr std::chrono::seconds indexLifetime{2};
    ApplicationFolderIndex& index = applicationFolderIndex();
    std::lock_guard lock(index.mutex);
    // The user's own folder comes first in the list, then the computer-wide ones.
    const QStringList& folders = platform.desktopEntries().applicationFolders();
    const auto now = std::chrono::steady_clock::now();
    // Read before the walk and stored after it: a folder that changes during the walk then differs
    // from the stored time, and the next lookup walks again.
    QList<QDateTime> modified = folderTimes(folders);
    // With unchanged folders, a walk made at 10.0 seconds still serves a lookup at 11.9, while one
    // at 12.1 walks again.
    if (!index.valid || index.folders != folders || index.modified != modified || now - index.walked > indexLifetime) {
        index.paths.clear();
        ++index.walks;
        for (const QString& folder : folders) {
            if (!QFileInfo(folder).isDir()) continue;
            QDirIterator it(folder, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                // Appending keeps the order of the folders, so for an id present in several of
                // them the file from the earliest folder is tried first.
                index.paths[platform::DesktopEntries::idForFile(folder, path)].append(path);
            }
        }
        index.valid = true;
        index.folders = folders;
        index.modified = std::move(modified);
        index.walked = now;
    }
    const auto found = index.paths.constFind(bundleIdentifier);
    if (found == index.paths.constEnd()) return std::nullopt;
    // The index holds only ids and paths; the file itself is read now. A file that no longer reads
    // as an entry is passed over for the next one with the same id.
    for (const QString& path : *found)
        if (platform::DesktopEntry::read(path, bundleIdentifier, {})) return path;
    return std::nullopt;
}

quint64 applicationFolderWalks() {
    ApplicationFolderIndex& index = applicationFolderIndex();
    std::lock_guard lock(index.mutex);
    return index.walks;
}

// Searches a single folder and uses neither the index nor a cache, so each call walks the folder
// until it finds a match.
std::optional<QString> findApplication(const QString& folder, const QString& bundleIdentifier) {
    if (bundleIdentifier.isEmpty() || !QFileInfo(folder).isDir()) return std::nullopt;
    QDirIterator it(folder, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString id = platform::DesktopEntries::idForFile(folder, path);
        // The id comes from the path alone, so comparing it first avoids reading the other
        // entries.
        if (id == bundleIdentifier && platform::DesktopEntry::read(path, id, {})) return path;
    }
    return std::nullopt;
}

std::optional<PinTarget> pinTarget(const platform::Platform& platform, const platform::RunningApp& app,
                                   bool searchFolders, std::optional<pid_t> pid) {
    const QString key = bundleKey(platform, app);
    const pid_t process = pid.value_or(processIdentifier(app));
    for (const QString& value : profileValues(processArguments(platform.processTable(), process))) {
        // The key "org.example.Browser" with the profile value "Work-2024" asks for an entry named
        // "org.example.Browser.Work-2024".
        const QString candidate = key + u'.' + value;
        // Without searchFolders only the desktop's own lookup is used: no folder is walked and no
        // miss is remembered.
        const auto url =
            searchFolders ? applicationURL(platform, candidate, std::nullopt) : workspaceURL(platform, candidate);
        if (url) return PinTarget{candidate, bundleName(platform, *url), *url};
    }
    // Reached only when no profile value led to an installed entry.
    if (const auto root = passthroughRoot(platform, app))
        return PinTarget{root->bundleIdentifier, bundleName(platform, root->bundleURL), root->bundleURL};
    return std::nullopt;
}

std::optional<PassthroughRoot> passthroughRoot(const platform::Platform& platform, const platform::RunningApp& app) {
    const InstanceIdentity identity = InstanceIdentity::of(app);
    auto& cache = passthroughCache();
    {
        // Held only for the lookup, not during the searches below, which go through processes. Two
        // threads may therefore search for the same app at once; the later store replaces the
        // earlier.
        std::lock_guard lock(cache.mutex);
        const auto found = cache.map.constFind(identity);
        if (found != cache.map.constEnd()) return found->root;
    }
    auto root = parentChainRoot(platform, app);
    // The coalition is searched only when the chain of parents gave nothing.
    if (!root) root = coalitionRoot(platform, app);
    std::lock_guard lock(cache.mutex);
    storeWithLimit(cache.map, passthroughCacheLimit, identity, PassthroughEntry{app, root});
    return root;
}

std::optional<PassthroughRoot> parentChainRoot(const platform::Platform& platform, const platform::RunningApp& app) {
    const platform::ProcessTable& processes = platform.processTable();
    const QString& own = app.bundleIdentifier;
    // Applications the dock itself launched are the user's own choice, not a launcher's.
    const qint64 dock = QCoreApplication::applicationPid();
    pid_t pid = processIdentifier(app);
    // Starts with the process itself, so that a chain leading back to any pid already seen ends
    // the climb instead of going round until the step limit.
    QSet<pid_t> visited{pid};
    for (int step = 0; step < parentChainSteps; ++step) {
        const auto parent = parentProcessID(processes, pid);
        if (!parent || *parent <= 1 || *parent == dock) return std::nullopt;
        if (visited.contains(*parent)) return std::nullopt;
        visited.insert(*parent);
        pid = *parent;
        const auto running = runningApplication(platform, pid);
        // A process that is not a listed application is judged by its executable. If that belongs
        // to no application, or to the app itself, the climb goes on: a helper script between an
        // app and its launcher does not hide the launcher.
        if (!running) {
            const auto root = executableBundleRoot(platform, pid);
            if (root && !isOwn(own, root->bundleIdentifier)) return root;
            continue;
        }
        // A regular application in the chain (a terminal, say) is passed over.
        if (running->activationPolicy != platform::ActivationPolicy::regular && !running->bundleIdentifier.isEmpty() &&
            !isOwn(own, running->bundleIdentifier) && running->bundlePath.endsWith(QLatin1String(".desktop")))
            return PassthroughRoot{running->bundleIdentifier, running->bundlePath};
    }
    return std::nullopt;
}

// Goes from pid to executable, from there to the application's entry file and then to its id; a
// gap at any of these steps gives none.
std::optional<PassthroughRoot> executableBundleRoot(const platform::Platform& platform, pid_t pid) {
    const auto path = executablePath(platform.processTable(), pid);
    if (!path) return std::nullopt;
    const auto url = appBundleURL(platform.desktopEntries(), *path);
    if (!url) return std::nullopt;
    const auto entry = platform.desktopEntries().read(*url);
    if (!entry || entry->id.isEmpty()) return std::nullopt;
    return PassthroughRoot{entry->id, *url};
}

std::optional<PassthroughRoot> coalitionRoot(const platform::Platform& platform, const platform::RunningApp& app) {
    const platform::ProcessTable& processes = platform.processTable();
    const pid_t pid = app.pid;
    const auto coalition = processes.resourceCoalition(pid);
    // Zero is treated as belonging to no coalition, so unrelated processes that report it are not
    // grouped together.
    if (!coalition || *coalition == 0) return std::nullopt;
    auto& cache = coalitionCache();
    {
        std::lock_guard lock(cache.mutex);
        const auto found = cache.map.find(*coalition);
        if (found != cache.map.end()) {
            // Checked on each hit because the launcher may have ended since. A stale entry is
            // erased under the same lock, and the search then runs without it.
            if (found->isStillValid(processes)) return found->root;
            cache.map.erase(found);
        }
    }
    const auto found = findCoalitionRoot(platform, *coalition, app);
    const auto startTime = processStartTime(processes, pid);
    // For an app started at 12:00:00, a miss at 12:00:10 is not stored in this cache, while one at
    // 12:00:15 is. An unknown start time counts as young, so that miss is not stored either.
    const bool old = startTime && startTime->secsTo(platform.clock().wallNow()) >= youngApplicationSeconds;
    // A young application's launcher may not have joined yet: look again next time.
    if (found || old) {
        // Left without a root, the entry records that this coalition has no launcher.
        CoalitionRootEntry entry;
        if (found) {
            entry.root = std::get<0>(*found);
            entry.rootPID = std::get<1>(*found);
            entry.rootStartTime = std::get<2>(*found);
        }
        std::lock_guard lock(cache.mutex);
        storeWithLimit(cache.map, coalitionCacheLimit, *coalition, std::move(entry));
    }
    if (!found) return std::nullopt;
    return std::get<0>(*found);
}

std::optional<std::tuple<PassthroughRoot, pid_t, std::optional<QDateTime>>>
findCoalitionRoot(const platform::Platform& platform, std::uint64_t coalition, const platform::RunningApp& app) {
    const platform::ProcessTable& processes = platform.processTable();
    const pid_t self = app.pid;
    const QString ownPath = app.bundlePath.isEmpty() ? QString() : QDir::cleanPath(app.bundlePath);
    std::optional<std::tuple<PassthroughRoot, pid_t, std::optional<QDateTime>>> chosen;
    for (const pid_t pid : allProcessIDs(processes)) {
        if (pid == self) continue;
        const auto memberOf = processes.resourceCoalition(pid);
        if (!memberOf || *memberOf == 0 || *memberOf != coalition) continue;
        const auto path = executablePath(processes, pid);
        if (!path) continue;
        // Processes the application started itself are not its launcher.
        if (isDescendant(processes, pid, self)) continue;
        const auto url = appBundleURL(platform.desktopEntries(), *path);
        if (!url) continue;
        const QString candidatePath = QDir::cleanPath(*url);
        // Leaves out the app's own entry and anything nested in it or around it. The added slash
        // keeps "/apps/x" from matching "/apps/x2".
        if (!ownPath.isEmpty() && (candidatePath == ownPath || candidatePath.startsWith(ownPath + u'/') ||
                                   ownPath.startsWith(candidatePath + u'/')))
            continue;
        std::optional<PassthroughRoot> root;
        if (const auto running = runningApplication(platform, pid)) {
            // A regular application that happens to share the coalition is not taken for the
            // launcher, and one without an id or path could not be pinned.
            if (running->activationPolicy == platform::ActivationPolicy::regular ||
                running->bundleIdentifier.isEmpty() || running->bundlePath.isEmpty())
                continue;
            root = PassthroughRoot{running->bundleIdentifier, running->bundlePath};
        } else {
            root = executableBundleRoot(platform, pid);
            if (!root) continue;
        }
        // Candidates started at 10:05, at an unknown time and at 10:01 leave the last one chosen.
        // Of two with equal times, the one met first stays.
        const auto startTime = processStartTime(processes, pid);
        // The member that started first; one without a start time never wins over one with it.
        if (!chosen || (startTime && (!std::get<2>(*chosen) || *startTime < *std::get<2>(*chosen))))
            chosen.emplace(*root, pid, startTime);
    }
    return chosen;
}

bool CoalitionRootEntry::isStillValid(const platform::ProcessTable& processes) const {
    // A remembered miss names no process that could end, so it stays valid until its cache is
    // emptied.
    if (!root) return true;
    if (!rootPID) return false;
    // A reused pid has another start time.
    return processes.isAlive(*rootPID) && processStartTime(processes, *rootPID) == rootStartTime;
}

// A process is not its own descendant: the comparison starts with its parent. An ancestor below 2
// is never reported, because the climb ends before comparing it.
bool isDescendant(const platform::ProcessTable& processes, pid_t pid, pid_t ancestor) {
    QSet<pid_t> visited{pid};
    for (int step = 0; step < ancestrySteps; ++step) {
        const auto parent = parentProcessID(processes, pid);
        if (!parent || *parent < 2) return false;
        if (*parent == ancestor) return true;
        if (visited.contains(*parent)) return false;
        visited.insert(*parent);
        pid = *parent;
    }
    return false;
}

std::optional<platform::RunningApp> runningApplication(const platform::Platform& platform, pid_t pid) {
    for (const platform::RunningApp& app : platform.workspace().runningApplications())
        if (app.pid == pid) return app;
    return std::nullopt;
}

// Takes the mutexes one after another and never two at once, so it cannot deadlock with
// applicationURL, which holds two. A search already under way may still store its result after its
// cache has been emptied.
void clearCaches() {
    {
        std::lock_guard lock(applicationFolderIndex().mutex);
        // Marking the index invalid is enough; the next scan clears the old paths before it walks.
        applicationFolderIndex().valid = false;
    }
    {
        std::lock_guard lock(applicationURLCache().mutex);
        applicationURLCache().map.clear();
    }
    {
        std::lock_guard lock(passthroughCache().mutex);
        passthroughCache().map.clear();
    }
    std::lock_guard lock(coalitionCache().mutex);
    coalitionCache().map.clear();
}

} // namespace quayline::AppRuntimeIdentity
