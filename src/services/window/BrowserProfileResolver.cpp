/*
 * Finds the profile names and pictures of a Chromium browser and matches them to the text of its
 * avatar button. Lookups answer at once from the maps in memory and may start a refresh, whose
 * result serves later calls. refreshIfStale gathers settings and process ids on the calling
 * thread, readProfiles reads the files on a pool thread using only copies, and land installs the
 * result back on the application's thread. m_reading allows one read at a time, and whenLoaded
 * lets a caller wait for it. The data directory comes from the stored path, an earlier detection
 * or the browser's SingletonLock.
 */
#include "services/window/BrowserProfileResolver.h"

#include "core/DebugLogger.h"
#include "platform/BlockingCallPool.h"
#include "platform/Platform.h"
#include "platform/RegularFile.h"
#include "settings/store/PreviewAppearanceKeys.h"
#include "settings/store/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaObject>
#include <QThreadPool>

#include <algorithm>
#include <utility>

namespace quayline {

using namespace std::chrono_literals;

namespace {

const QString kLocalState = QStringLiteral("Local State");

void log(const QString& details) {
    DebugLogger::log(QStringLiteral("ChromiumProfile"), details);
}

QString quoted(const QString& text) {
    return u'"' + text + u'"';
}

QString listText(const QStringList& list) {
    QStringList parts;
    for (const QString& item : list)
        parts.append(quoted(item));
    return u'[' + parts.join(QStringLiteral(", ")) + u']';
}

// The "info_cache" object of a valid "Local State", or none.
std::optional<QJsonObject> infoCache(const QString& localStatePath) {
    // 32 MiB, or 33554432 bytes, is the limit handed to the reader, so that an oversized file is
    // not parsed.
    constexpr qint64 largestLocalState = 32 * 1024 * 1024;
    const std::optional<QByteArray> bytes = platform::readRegularFile(localStatePath, largestLocalState);
    if (!bytes) return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(*bytes, &error);
    // Each level is checked before it is entered, so a damaged file or an unexpected shape gives
    // none instead of an empty profile list.
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    const QJsonValue profile = document.object().value(QStringLiteral("profile"));
    if (!profile.isObject()) return std::nullopt;
    const QJsonValue cache = profile.toObject().value(QStringLiteral("info_cache"));
    if (!cache.isObject()) return std::nullopt;
    return cache.toObject();
}

// Returns the names in this fixed order. A key that is missing or holds something other than text
// reads as an empty string and is left out; equal names are not merged.
QStringList namesOf(const QJsonObject& entry) {
    QStringList names;
    for (const char* key : {"shortcut_name", "name", "gaia_given_name", "gaia_name"}) {
        const QString name = entry.value(QLatin1String(key)).toString();
        if (!name.isEmpty()) names.append(name);
    }
    return names;
}

// Hidden folders are included and the order is whatever the file system gives, so callers that
// need an order must sort.
QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::NoSort);
}

// The data directory, when its SingletonLock names one of the processes.
std::optional<QString> lockedByProcess(const QString& directory, const QSet<std::int32_t>& pids) {
    // Empty when the lock is absent or is not a symbolic link.
    const QString target = QFile::symLinkTarget(directory + QStringLiteral("/SingletonLock"));
    if (target.isEmpty()) return std::nullopt;
    // symLinkTarget gives an absolute path; the lock's own text is its last component.
    const QStringList pieces = QFileInfo(target).fileName().split(u'-', Qt::SkipEmptyParts);
    if (pieces.isEmpty()) return std::nullopt;
    bool ok = false;
    // The number after the last dash is the process id, so dashes in the host name do no harm:
    // "my-host-1234" splits into "my", "host" and "1234", giving 1234.
    const int pid = pieces.last().toInt(&ok, 10);
    if (!ok || !pids.contains(pid)) return std::nullopt;
    // A matching lock is not enough: the folder must also hold a readable "Local State", or the
    // result is still none.
    return BrowserProfileResolver::localStateDataDirectory(directory + u'/' + kLocalState);
}

} // namespace

BrowserProfileResolver::BrowserProfileResolver(platform::Platform& platform, QString configurationFolder)
    : m_platform(platform)
    , m_configurationFolder(std::move(configurationFolder)) {}

// Searches depth first and returns the description of the first avatar button that has one.
std::optional<QString> BrowserProfileResolver::findAvatarToolbarButton(platform::Platform& platform,
                                                                       const platform::AccessibilityElement& element,
                                                                       int depth) {
    // Bounds the recursion, and with it the number of accessibility calls: started at depth 0, the
    // search looks at levels 0 to 8.
    if (depth > 8) return std::nullopt;
    platform::Accessibility& ax = platform.accessibility();
    platform::AccessibilityValue value;
    if (ax.copyAttribute(element, QStringLiteral("AXDOMClassList"), &value) == platform::AccessibilityResult::success) {
        // The class list arrives as one text of blank-separated class names.
        if (const QString* classes = std::get_if<QString>(&value);
            classes && classes->split(u' ', Qt::SkipEmptyParts).contains(QStringLiteral("AvatarToolbarButton"))) {
            platform::AccessibilityValue description;
            if (ax.copyAttribute(element, QStringLiteral("AXDescription"), &description) ==
                platform::AccessibilityResult::success)
                if (const QString* text = std::get_if<QString>(&description)) return *text;
            // A button without a description text ends only its own branch; the caller's loop
            // takes this as not found and goes on with the siblings.
            return std::nullopt;
        }
    }
    platform::AccessibilityValue children;
    if (ax.copyAttribute(element, QStringLiteral("AXChildren"), &children) != platform::AccessibilityResult::success)
        return std::nullopt;
    if (const auto* list = std::get_if<QList<platform::AccessibilityElement>>(&children))
        for (const platform::AccessibilityElement& child : *list)
            if (auto found = findAvatarToolbarButton(platform, child, depth + 1)) return found;
    return std::nullopt;
}

// Splits at the last pair of parentheses and also strips a leading greeting. "Ann (Work)" gives
// "Ann" and "Work"; "Hi, Ann" gives "Ann"; "Hi, Ann (Work)" gives "Hi, Ann", "Work" and "Ann
// (Work)". Text with neither form gives an empty list, so the caller must try the whole
// description itself.
QStringList BrowserProfileResolver::parseAvatarDescriptionNames(const QString& description) {
    QStringList names;
    const qsizetype open = description.lastIndexOf(u'(');
    const qsizetype close = description.lastIndexOf(u')');
    if (open >= 0 && close >= 0 && open < close) {
        const auto trim = [](QString text) {
            qsizetype start = 0, end = text.size();
            // Line breaks do not count as blank, so they stay part of a name.
            const auto blank = [](QChar c) { return c.isSpace() && c != u'\n' && c != u'\r'; };
            while (start < end && blank(text.at(start)))
                ++start;
            while (end > start && blank(text.at(end - 1)))
                --end;
            return text.mid(start, end - start);
        };
        const QString before = trim(description.left(open));
        const QString inside = trim(description.mid(open + 1, close - open - 1));
        if (!before.isEmpty()) names.append(before);
        if (!inside.isEmpty()) names.append(inside);
    }
    // Independent of the parentheses above, so both forms can add names. The greeting is four
    // characters long, counting its space.
    if (description.startsWith(QStringLiteral("Hi, "))) names.append(description.mid(4));
    return names;
}

// Uses the first argument that carries a value: "--profile-directory=Profile 1" gives "Profile 1",
// while the bare prefix is passed over. Without one the result is "Default", the folder Chromium
// uses for its first profile.
QString BrowserProfileResolver::profileDirectoryOfProcess(std::int32_t pid) const {
    const QString prefix = QStringLiteral("--profile-directory=");
    for (const QString& argument : m_platform.processTable().arguments(pid))
        if (argument.startsWith(prefix) && argument.size() > prefix.size()) return argument.mid(prefix.size());
    return QStringLiteral("Default");
}

// Answers from what is loaded now, even if this call has just started a refresh. The list is empty
// before the first read has landed and for an unknown directory.
QStringList BrowserProfileResolver::profileNames(const QString& profileDirectory) {
    refreshIfStale();
    return m_namesByDirectory.value(profileDirectory);
}

// Tries the full description before its parsed parts, so a profile whose own name contains
// parentheses is found under that name. Matching is exact and case-sensitive.
std::optional<QImage> BrowserProfileResolver::browserProfileIcon(const QString& description) {
    const QHash<QString, QImage> icons = loadBrowserProfileIcons();
    if (auto it = icons.constFind(description); it != icons.constEnd()) {
        log(QStringLiteral("profileIcon exact match name=") + quoted(description));
        return it.value();
    }
    const QStringList candidates = parseAvatarDescriptionNames(description);
    for (const QString& candidate : candidates) {
        if (auto it = icons.constFind(candidate); it != icons.constEnd()) {
            log(QStringLiteral("profileIcon parsed match name=") + quoted(description) +
                QStringLiteral(" matchedPart=") + quoted(candidate));
            return it.value();
        }
    }
    log(QStringLiteral("profileIcon NO match name=") + quoted(description) + QStringLiteral(" parsedParts=") +
        listText(candidates) + QStringLiteral(" cacheKeys=") + listText(icons.keys()));
    return std::nullopt;
}

// Carries one read's result from the pool thread to the application's thread, so the resolver's
// own members are not touched while files are being read.
struct BrowserProfileResolver::Read {
    QHash<QString, QImage> icons;
    QHash<QString, QStringList> namesByDirectory;
    std::optional<QString> detected; // the data directory found by its lock, when it was looked for
};

// Created on first use and shared by all resolvers, which keeps slow file access off the calling
// thread.
QThreadPool& BrowserProfileResolver::readingPool() {
    static QThreadPool& pool = platform::BlockingCallPool::create(1);
    return pool;
}

QSet<std::int32_t> BrowserProfileResolver::browserPids(const QString& bundleIdentifier) const {
    QSet<std::int32_t> pids;
    for (const platform::RunningApp& app : m_platform.workspace().runningApplications())
        if (app.bundleIdentifier == bundleIdentifier && app.pid > 0) pids.insert(app.pid);
    return pids;
}

QHash<QString, QImage> BrowserProfileResolver::loadBrowserProfileIcons() {
    refreshIfStale();
    return m_icons;
}

// Returns whether a read is running after the call. The ten seconds count from the start of the
// last read: after one begun at 100 s, a call at 105 s starts nothing and a call at 110 s starts a
// new one.
bool BrowserProfileResolver::refreshIfStale() {
    const auto now = m_platform.clock().monotonicNow();
    if (m_reading || (m_lastLoad && now - *m_lastLoad < 10s)) return m_reading;
    // Stamped before the outcome is known, so a read that finds nothing is not repeated any sooner
    // than a successful one.
    m_lastLoad = now;
    m_reading = true;
    // What only this thread may ask (the settings, the running applications) is asked here; the files are read there.
    const QString stored = SettingsStore::read(SettingsKeys::chromiumDataPath());
    const QString bundle = SettingsStore::read(SettingsKeys::chromiumBundleId());
    std::optional<QString> detected;
    // A directory detected earlier is reused only for the same browser; changing the bundle
    // setting leads to a new search.
    if (m_detected && m_detected->first == bundle) detected = m_detected->second;
    // Process ids serve only to match locks, so they are not collected when the directory is
    // already known.
    const QSet<std::int32_t> pids = detected ? QSet<std::int32_t>() : browserPids(bundle);
    // The task holds `this` as a plain pointer and must not use it on the pool thread, where the
    // resolver may already be gone. Hence the copied inputs, the static readProfiles and the weak
    // m_alive.
    readingPool().start([alive = std::weak_ptr<int>(m_alive), this, stored, bundle, pids,
                         folder = m_configurationFolder, detected] {
        auto read = std::make_shared<Read>(readProfiles(stored, bundle, pids, folder, detected));
        // Posted to the application object because the resolver may not exist by then. The weak
        // pointer is tested there before any member is touched.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [alive, this, read, bundle] {
                if (!alive.lock()) return;
                // Stored under the bundle this read was started for, since the setting may have
                // changed in the meantime.
                if (read->detected) m_detected = {bundle, *read->detected};
                land(std::move(*read));
            },
            Qt::QueuedConnection);
    });
    return true;
}

// Replaces both maps completely, so profiles that have disappeared go too, and a read without a
// result empties them.
void BrowserProfileResolver::land(Read read) {
    m_icons = std::move(read.icons);
    m_namesByDirectory = std::move(read.namesByDirectory);
    // Cleared before the callbacks run, so that one calling whenLoaded again is answered at once
    // instead of waiting for another read.
    m_reading = false;
    // The waiting list is moved out first: a callback may add to m_whenLoaded, which must not
    // change the list being walked.
    for (std::function<void()>& done : std::exchange(m_whenLoaded, {}))
        done();
}

// Starts no read of its own. With none running, `done` is called before this returns, so callers
// must be ready for that.
void BrowserProfileResolver::whenLoaded(std::function<void()> done) {
    if (m_reading)
        m_whenLoaded.push_back(std::move(done));
    else
        done();
}

BrowserProfileResolver::Read BrowserProfileResolver::readProfiles(const QString& storedPath,
                                                                  const QString& bundleIdentifier,
                                                                  const QSet<std::int32_t>& pids,
                                                                  const QString& configurationFolder,
                                                                  std::optional<QString> detected) {
    Read read;
    std::optional<QString> base;
    // The stored path wins only while it holds a "Local State" file; otherwise the detected
    // directory or a new search is used.
    if (!storedPath.isEmpty() && QFileInfo(storedPath + u'/' + kLocalState).isFile()) {
        base = storedPath;
    } else if (detected) {
        base = detected;
    } else if (!bundleIdentifier.isEmpty()) {
        // Only a new search fills read.detected, which tells the landing code that there is
        // something to remember.
        base = read.detected = detectIn(configurationFolder, pids);
    }
    log(QStringLiteral("loadProfileIcons storedPath=") + quoted(storedPath) + QStringLiteral(" resolvedBasePath=") +
        base.value_or(QStringLiteral("nil")));
    if (!base) {
        log(QStringLiteral("No basePath found, returning empty icons"));
        return read;
    }
    const std::optional<QJsonObject> cache = infoCache(*base + u'/' + kLocalState);
    // The detected directory still travels back in `read`, so the next refresh need not search for
    // it again.
    if (!cache) return read;
    // The browser's file may list any number of profiles: the pictures kept are bounded by count, each decoded at
    // the size a card draws it.
    constexpr int largestProfileCount = 64;
    constexpr int pictureSide = 64;
    int profiles = 0;
    for (auto it = cache->constBegin(); it != cache->constEnd() && profiles < largestProfileCount; ++it) {
        if (!it.value().isObject()) continue;
        // The key names a folder under the browser's own: one that would lead out of it is not one.
        if (it.key().isEmpty() || it.key().contains(u'/') || it.key().contains(QLatin1String(".."))) {
            log(QStringLiteral("Skipping profile key outside the data folder: ") + it.key());
            continue;
        }
        // Counted after the checks, so skipped entries do not use up the limit of 64.
        ++profiles;
        const QStringList names = namesOf(it.value().toObject());
        // Stored whether or not there is a picture, so profileNames also knows profiles without
        // one.
        read.namesByDirectory.insert(it.key(), names);
        const QString picture = *base + u'/' + it.key() + QStringLiteral("/Google Profile Picture.png");
        const QImage image = platform::readPictureFile(picture, pictureSide);
        if (!image.isNull()) {
            log(u'[' + it.key() +
                QStringLiteral("] picture LOADED (%1, %2) names=").arg(image.width()).arg(image.height()) +
                listText(names));
            // The picture is filed under each of the profile's names, as the button may show any
            // of them. If two profiles share a name, the one read later replaces the earlier.
            for (const QString& name : names)
                read.icons.insert(name, image);
        } else {
            log(u'[' + it.key() + QStringLiteral("] picture MISSING at ") + picture + QStringLiteral(" names=") +
                listText(names));
        }
    }
    return read;
}

// Searches on the calling thread, unlike the refresh, but shares m_detected with it. Only a hit is
// remembered, so a browser that starts later can still be found.
std::optional<QString> BrowserProfileResolver::detectBrowserDataDirectory(const QString& bundleIdentifier) {
    if (m_detected && m_detected->first == bundleIdentifier) return m_detected->second;
    const std::optional<QString> found = detectIn(m_configurationFolder, browserPids(bundleIdentifier));
    if (found) m_detected = {bundleIdentifier, *found};
    return found;
}

// Looks at two levels, for browsers that keep their data in a vendor's folder: with "/c" as the
// folder it tries "/c/a", then "/c/a/b", and goes no deeper. The first match wins.
std::optional<QString> BrowserProfileResolver::detectIn(const QString& configurationFolder,
                                                        const QSet<std::int32_t>& pids) {
    if (pids.isEmpty() || configurationFolder.isEmpty()) return std::nullopt;
    for (const QString& entry : entriesOf(configurationFolder)) {
        const QString path = configurationFolder + u'/' + entry;
        if (auto found = lockedByProcess(path, pids)) return found;
        for (const QString& inner : entriesOf(path))
            if (auto found = lockedByProcess(path + u'/' + inner, pids)) return found;
    }
    return std::nullopt;
}

std::optional<QString> BrowserProfileResolver::dataDirectoryLockedByProcess(const QString& directory,
                                                                            const QSet<std::int32_t>& pids) const {
    return lockedByProcess(directory, pids);
}

// Parses the whole file to make sure it lists profiles, so the mere presence of a "Local State"
// does not qualify a folder.
std::optional<QString> BrowserProfileResolver::localStateDataDirectory(const QString& localStatePath) {
    if (!infoCache(localStatePath)) return std::nullopt;
    return QFileInfo(localStatePath).absolutePath();
}

// Needs no running browser, since it goes by "Local State" instead of the lock. A folder and one
// inside it can both be listed, the inner one under a name such as "vendor/browser".
QList<BrowserProfileResolver::DataDirectory> BrowserProfileResolver::discoverBrowserDataDirectories() const {
    QList<DataDirectory> found;
    if (m_configurationFolder.isEmpty()) return found;
    for (const QString& entry : entriesOf(m_configurationFolder)) {
        const QString path = m_configurationFolder + u'/' + entry;
        if (localStateDataDirectory(path + u'/' + kLocalState)) found.append({entry, path});
        for (const QString& inner : entriesOf(path))
            if (localStateDataDirectory(path + u'/' + inner + u'/' + kLocalState))
                found.append({entry + u'/' + inner, path + u'/' + inner});
    }
    // Folding the case first puts names that differ only in case side by side; the stable sort
    // keeps equal ones in the order they were found.
    std::stable_sort(found.begin(), found.end(), [](const DataDirectory& a, const DataDirectory& b) {
        return QString::localeAwareCompare(a.name.toCaseFolded(), b.name.toCaseFolded()) < 0;
    });
    return found;
}

} // namespace quayline
