/*
 * Fetches the catalogue and widget bundles, checks and unpacks them, and keeps the widgets folder
 * and the settings in step. install() runs download() inside the widgets folder, and
 * finishInstall() then renames the bundle into place, loads it, removes older copies and writes
 * the records. downloadBundle() stops at the unpacked folder, which its receiver must clear away.
 * The catalogue hash recorded on installing is what refreshUpdates() and hasUpdate() compare with.
 * Results come through callbacks, and m_installFetches holds the installs whose download can still
 * be cancelled.
 */
#include "widgets/framework/marketplace/MarketplaceInstaller.h"

#include "BuildInfo.h"
#include "core/DebugLogger.h"
#include "core/FreedMemoryRelease.h"
#include "core/HttpsFetcher.h"
#include "model/DockProfileManager.h"
#include "platform/BlockingCallPool.h"
#include "settings/store/SettingsStore.h"
#include "widgets/framework/WidgetMarketplace.h"
#include "widgets/framework/marketplace/BundleArchive.h"
#include "widgets/framework/marketplace/MarketplaceManifest.h"
#include "widgets/framework/marketplace/WidgetBundle.h"
#include "widgets/framework/marketplace/WidgetPluginBundle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoreApplication>

#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace quayline {
namespace {

// What a download and its unpacking are named while they run, beside the bundles.
const QString downloadPrefix = QStringLiteral(".download-");
// Neither a download nor a work folder ends in ".bundle", so bundleFolders(), which lists hidden
// entries too, passes them over.
const QString workPrefix = QStringLiteral(".install-");

// isOwnLeftover() expects exactly this spelling, without braces; a change here alone would leave
// later leftovers unrecognised.
QString uuidText() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Whether `name` is one this installer gives a download (`.download-<uuid>.zip`) or a work folder
// (`.install-<uuid>`): the temporary folder is the session's runtime folder, which other programs share.
bool isOwnLeftover(const QString& name, const QString& prefix, QLatin1String suffix) {
    if (!name.startsWith(prefix) || !name.endsWith(suffix)) return false;
    const QString middle = name.mid(prefix.size(), name.size() - prefix.size() - suffix.size());
    // fromString() also accepts other spellings and turns nonsense into a null id, so the text
    // must come back unchanged: "abc", or an id in capitals, does not.
    return QUuid::fromString(middle).toString(QUuid::WithoutBraces) == middle;
}

void removeFolder(const QString& path) {
    // An empty path means the current directory to QDir, which would then be the folder deleted.
    if (!path.isEmpty()) QDir(path).removeRecursively();
}

// `limit` must be the cap the fetch was given, since the message quotes it: 52428800 bytes read as
// 50 MiB. Failures without a case of their own pass on the fetcher's text.
MarketplaceError fetchError(const HttpsFetcher::Result& result, qint64 limit) {
    if (result.failure == HttpsFetcher::Failure::cancelled)
        return MarketplaceError::of(MarketplaceError::Case::cancelled);
    if (result.failure == HttpsFetcher::Failure::tooLarge)
        return MarketplaceError::platform(
            QStringLiteral("The marketplace sent more than %1 MiB, so the transfer was stopped.")
                .arg(limit / (1024 * 1024)));
    if (result.failure == HttpsFetcher::Failure::notConfigured)
        return MarketplaceError::platform(QStringLiteral("No marketplace server is configured."));
    return MarketplaceError::platform(result.errorText);
}

} // namespace

// The functions hold the marketplace by reference, so it must outlive the host. bundleIdentifier
// is not set here; while it is empty, identifierOf() reads the bundle folder itself.
MarketplaceInstaller::BundleHost MarketplaceInstaller::BundleHost::over(WidgetMarketplace& marketplace) {
    BundleHost host;
    host.loadAndRegister = [&marketplace](const QString& bundlePath, const QString& expectedId) {
        std::unique_ptr<WidgetPluginBundle> bundle = marketplace.loadBundle(bundlePath, expectedId);
        // False makes finishInstall() take the new copy away again and keep the old one.
        if (!bundle) return false;
        marketplace.registerBundle(std::move(bundle));
        return true;
    };
    host.unload = [&marketplace](const QString& widgetId) { marketplace.unloadWidget(widgetId); };
    return host;
}

MarketplaceInstaller::MarketplaceInstaller(WidgetMarketplace& marketplace, Configuration configuration, QObject* parent)
    : QObject(parent)
    , m_marketplace(marketplace)
    , m_configuration(std::move(configuration))
    , m_fetcher(new HttpsFetcher(this)) {}

MarketplaceInstaller::~MarketplaceInstaller() = default;

QUrl MarketplaceInstaller::configuredBaseUrl() {
    // An empty variable counts as unset, so it cannot blank out the build's address. StrictMode
    // refuses a malformed address instead of mending it.
    const QString overridden = qEnvironmentVariable("QUAYLINE_MARKETPLACE_URL");
    return QUrl(overridden.isEmpty() ? QString::fromUtf8(BuildInfo::marketplaceUrl) : overridden, QUrl::StrictMode);
}

QUrl MarketplaceInstaller::serverUrl(const QString& relativePath) const {
    return serverUrl(m_configuration.baseUrl, relativePath);
}

// The slash keeps the base's last step: "/market" with "manifest.json" gives
// "/market/manifest.json", not "/marketmanifest.json". DecodedMode takes a percent sign in the
// relative path literally, so "%2F" in a name does not turn into a separator. The base's own query
// and fragment are dropped.
QUrl MarketplaceInstaller::serverUrl(const QUrl& base, const QString& relativePath) {
    if (base.isEmpty()) return {};
    QUrl url = base;
    QString path = url.path();
    if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
    url.setPath(path + relativePath, QUrl::DecodedMode);
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

// ---- The catalogue

void MarketplaceInstaller::fetchManifest(std::function<void(ManifestResult)> done) {
    const QUrl url = serverUrl(QStringLiteral("manifest.json"));
    DebugLogger::log(QStringLiteral("[Marketplace] Fetching manifest"), url.toString());
    const QPointer<MarketplaceInstaller> self(this);
    m_fetcher->fetch({url, MarketplaceManifest::maxSize, {}, 60'000},
                     [self, done = std::move(done)](HttpsFetcher::Result result) mutable {
                         // Once the installer is gone the answer is dropped and `done` is not
                         // called.
                         if (!self) return;
                         if (!result.succeeded()) {
                             ManifestResult outcome;
                             outcome.error = fetchError(result, MarketplaceManifest::maxSize);
                             if (done) done(std::move(outcome));
                             return;
                         }
                         self->decodeManifest(std::move(result.body), std::move(done));
                     });
}

void MarketplaceInstaller::decodeManifest(QByteArray document, std::function<void(ManifestResult)> done) {
    // A catalogue at the size cap takes a good part of a second to read: never on the main thread. The watcher
    // goes with the installer, and so does the answer.
    static QThreadPool& readers = platform::BlockingCallPool::create(1);
    // Connected before setFuture(), so that a decoding that ends at once is not missed.
    auto* watcher = new QFutureWatcher<ManifestResult>(this);
    connect(watcher, &QFutureWatcher<ManifestResult>::finished, this, [watcher, done = std::move(done)] {
        // Moves the list out of the future instead of copying it, which can be done once.
        ManifestResult outcome = watcher->future().takeResult();
        // Deleted later because this lambda belongs to a connection of the watcher and is still
        // running.
        watcher->deleteLater();
        if (!outcome.error)
            DebugLogger::log(QStringLiteral("[Marketplace] Manifest loaded"),
                             QStringLiteral("%1 widget(s)").arg(outcome.widgets.size()));
        if (done) done(std::move(outcome));
    });
    // The job captures the document and not the installer, so it may finish after the installer is
    // gone.
    watcher->setFuture(QtConcurrent::run(&readers, [document = std::move(document)]() mutable {
        ManifestResult outcome;
        QString reason;
        {
            // The inner scope ends the manifest's life, and the document is emptied, before the
            // release below; memory still held then could not be given back.
            std::optional<MarketplaceManifest> manifest = MarketplaceManifest::decode(document, &reason);
            document = QByteArray();
            if (manifest)
                outcome.widgets = std::move(manifest->widgets);
            else
                outcome.error = MarketplaceError::platform(reason);
        }
        // The parsed document took several times the catalogue's size, all of it free again now: the heap gives it
        // back rather than keep its high mark.
        FreedMemoryRelease::now();
        return outcome;
    }));
}

// A failed fetch leaves the stored set as it was, and `done` is called without word of the
// failure. A successful one replaces the whole set, so widgets that left the catalogue drop out.
void MarketplaceInstaller::refreshUpdates(std::function<void()> done) {
    fetchManifest([done = std::move(done)](const ManifestResult& result) {
        if (!result.error) {
            const auto hashes = SettingsStore::read(SettingsKeys::installedMarketplaceWidgetHashes());
            std::set<QString> withUpdates;
            for (const MarketplaceWidgetEntry& entry : result.widgets) {
                const auto stored = hashes.find(entry.id);
                // A widget without a recorded hash was not installed from here and has no update.
                // With "a1" recorded and "b2" in the catalogue, its id goes in.
                if (entry.isInstallable() && stored != hashes.end() && stored->second != entry.catalogueHash())
                    withUpdates.insert(entry.id);
            }
            SettingsStore::write(SettingsKeys::marketplaceWidgetIdsWithUpdates(), withUpdates);
        }
        if (done) done();
    });
}

// The same rule as in refreshUpdates(), applied to one entry against the recorded hash, without a
// fetch.
bool MarketplaceInstaller::hasUpdate(const MarketplaceWidgetEntry& entry) {
    if (!entry.isInstallable()) return false;
    const auto hashes = SettingsStore::read(SettingsKeys::installedMarketplaceWidgetHashes());
    const auto stored = hashes.find(entry.id);
    return stored != hashes.end() && stored->second != entry.catalogueHash();
}

// ---- Downloading

std::optional<QString> MarketplaceInstaller::bundleFolderName(const MarketplaceWidgetEntry& entry) {
    // The whole name becomes part of the request's path, so empty, "." and ".." steps are refused
    // wherever they stand. From "tools/Clock.bundle.zip" the last step without its final four
    // characters gives "Clock.bundle".
    const QStringList steps = entry.bundleFilename.split(QLatin1Char('/'));
    for (const QString& step : steps)
        if (step.isEmpty() || step == QLatin1String(".") || step == QLatin1String("..")) return std::nullopt;
    // chopped() must not be asked for more than the text holds; a last step of "a.b" becomes empty
    // instead.
    const QString folder = steps.last().chopped(std::min<qsizetype>(4, steps.last().size()));
    if (!BundleArchive::isPlainBundleFolderName(folder)) return std::nullopt;
    return folder;
}

// "Clock.bundle" with a hash starting 0123abcd becomes "Clock-0123abcd.bundle". Another archive
// thus normally gets another folder, and the new version can stand beside the old until it has
// loaded.
QString MarketplaceInstaller::installedFolderName(const QString& bundleFolderName, const QString& sha256) {
    QString stem = bundleFolderName;
    stem.replace(QStringLiteral(".bundle"), QStringLiteral("-"));
    return stem + sha256.left(8) + QStringLiteral(".bundle");
}

// On success the work folder stays for the receiver to remove. The fetch number is not kept, so
// cancelInstall() does not reach this download.
void MarketplaceInstaller::downloadBundle(const MarketplaceWidgetEntry& entry,
                                          std::function<void(DownloadResult)> done) {
    download(entry, m_configuration.temporaryDirectory, std::move(done));
}

quint64 MarketplaceInstaller::download(const MarketplaceWidgetEntry& entry, const QString& workParent,
                                       std::function<void(DownloadResult)> done) {
    // Queued, so that the caller has its return value before the error arrives. It moves `done`
    // away and may therefore run once per call, with a return right after it. If the installer
    // goes first, `done` is not called.
    auto failLater = [this, &done](MarketplaceError error) {
        QMetaObject::invokeMethod(
            this,
            [done = std::move(done), error] {
                done({{}, {}, {}, error});
            },
            Qt::QueuedConnection);
    };
    const std::optional<QString> folderName = bundleFolderName(entry);
    if (!folderName) {
        // Only a plain ".bundle" folder name can be looked for safely inside the work folder.
        DebugLogger::log(QStringLiteral("[Marketplace] Refusing bundle file name"), entry.bundleFilename);
        failLater(MarketplaceError::of(MarketplaceError::Case::unzipFailed));
        // 0 stands for "nothing was fetched"; install() relies on it to record no running
        // download.
        return 0;
    }
    // With an empty parent the paths below would start at the root of the file system.
    if (workParent.isEmpty()) {
        failLater(MarketplaceError::platform(QStringLiteral("There is no temporary folder to unpack the widget in.")));
        return 0;
    }
    const QUrl url = serverUrl(QStringLiteral("bundles/") + entry.bundleFilename);
    DebugLogger::log(QStringLiteral("[Marketplace] Downloading"), url.toString());
    // A fresh id for each download keeps two of the same widget from writing to one file.
    const QString archivePath = workParent + QLatin1Char('/') + downloadPrefix + uuidText() + QStringLiteral(".zip");
    HttpsFetcher::Request request{url, maxArchiveSize, archivePath, 60'000};
    request.progressWindowMs = m_configuration.progressWindowMs;
    request.progressMinimumBytes = progressMinimumBytes;
    return m_fetcher->fetch(std::move(request), [entry, workParent, archivePath, folder = *folderName,
                                                 done = std::move(done)](const HttpsFetcher::Result& result) {
        // The failing exits below go through here, so none of them leaves the archive behind.
        auto fail = [&](MarketplaceError error) {
            QFile::remove(archivePath);
            done({{}, {}, {}, error});
        };
        if (!result.succeeded()) return fail(fetchError(result, maxArchiveSize));
        DebugLogger::log(QStringLiteral("[Marketplace] Download response"),
                         QStringLiteral("status=%1 url=%2")
                             .arg(result.httpStatus)
                             .arg(entry.bundleFilename.section(QLatin1Char('/'), -1)));
        // A transfer can succeed and still carry an error page, so a status such as 404 ends here,
        // before the checksum.
        if (result.httpStatus != 200) return fail(MarketplaceError::downloadFailed(result.httpStatus));
        DebugLogger::log(QStringLiteral("[Marketplace] Downloaded"), QStringLiteral("%1 bytes").arg(result.byteCount));
        DebugLogger::log(QStringLiteral("[Marketplace] SHA-256"),
                         QStringLiteral("expected=%1 got=%2").arg(entry.sha256, result.sha256));
        // Checked before unpacking, so that an archive with other contents does not reach the
        // extractor. The two hashes are compared as text, letter case included.
        if (result.sha256 != entry.sha256) {
            DebugLogger::log(QStringLiteral("[Marketplace] Hash mismatch!"));
            return fail(MarketplaceError::of(MarketplaceError::Case::hashMismatch));
        }
        const QString workFolder = workParent + QLatin1Char('/') + workPrefix + uuidText();
        // mkdir() fails on a folder that already exists, so the work folder is new and empty, and
        // open to its owner alone.
        if (!QDir().mkdir(workFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
            return fail(MarketplaceError::platform(QStringLiteral("Cannot create the folder %1").arg(workFolder)));
        QString reason;
        if (!BundleArchive::extract(archivePath, workFolder, folder, &reason)) {
            DebugLogger::log(QStringLiteral("[Marketplace] Unzip refused"), reason);
            // A refused archive may have been unpacked in part; the reason goes to the log and the
            // user gets the general message.
            removeFolder(workFolder);
            return fail(MarketplaceError::of(MarketplaceError::Case::unzipFailed));
        }
        DebugLogger::log(QStringLiteral("[Marketplace] Unzip contents"),
                         QDir(workFolder)
                             .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                             .join(QStringLiteral(", ")));
        QFile::remove(archivePath);
        done({workFolder + QLatin1Char('/') + folder, workFolder, result.sha256, std::nullopt});
    });
}

// ---- Installing

void MarketplaceInstaller::install(const MarketplaceWidgetEntry& entry,
                                   std::function<void(std::optional<MarketplaceError>)> done) {
    // As in download(), an early refusal reaches `done` after install() has returned, and moves
    // `done` away.
    auto finishLater = [this, &done](std::optional<MarketplaceError> error) {
        QMetaObject::invokeMethod(
            this, [done = std::move(done), error] { done(error); }, Qt::QueuedConnection);
    };
    // The log line reads requiresFeatureLevel without a check, so isInstallable() may be false
    // only when that holds a value.
    if (!entry.isInstallable()) {
        DebugLogger::log(QStringLiteral("[Marketplace] Install blocked, client too old"),
                         QStringLiteral("id=%1 requires=%2 client=%3")
                             .arg(entry.id)
                             .arg(*entry.requiresFeatureLevel)
                             .arg(MarketplaceWidgetEntry::clientFeatureLevel));
        return finishLater(MarketplaceError::of(MarketplaceError::Case::clientOutdated));
    }
    DebugLogger::log(QStringLiteral("[Marketplace] Installing"),
                     QStringLiteral("id=%1 file=%2").arg(entry.id, entry.bundleFilename));
    const QString widgets = m_configuration.widgetsDirectory;
    if (!QDir().mkpath(widgets))
        return finishLater(MarketplaceError::platform(QStringLiteral("Cannot create the folder %1").arg(widgets)));
    // Unpacked next to its destination, so that moving it in is a rename on one file system.
    const QPointer<MarketplaceInstaller> self(this);
    const quint64 fetch = download(entry, widgets, [self, entry, done = std::move(done)](const DownloadResult& result) {
        // Taken out before the result is used: from here on cancelInstall() finds nothing, and the
        // move and the loading run to their end.
        if (self && self->m_installFetches.erase(entry.id)) Q_EMIT self->installsChanged();
        if (result.error) return done(result.error);
        if (self) self->finishInstall(entry, result, done);
    });
    // The download was refused and its error is already queued, so there is nothing to cancel or
    // to announce.
    if (fetch == 0) return;
    // The callback above erases this entry, so it must not run inside fetch() itself, or a
    // finished download would stay listed.
    m_installFetches[entry.id] = fetch;
    Q_EMIT installsChanged();
}

// Unknown or finished installs are ignored. The entry stays in m_installFetches until the
// download's callback takes it out and emits the signal.
void MarketplaceInstaller::cancelInstall(const QString& widgetId) {
    const auto running = m_installFetches.find(widgetId);
    if (running == m_installFetches.end()) return;
    DebugLogger::log(QStringLiteral("[Marketplace] Download cancelled"), widgetId);
    m_fetcher->cancel(running->second);
}

// Covers both places download() works in: the widgets folder for install(), the temporary one for
// downloadBundle(). Work under way has names of the same form, so this must not run beside it.
void MarketplaceInstaller::removeLeftovers() {
    for (const QString& folder : {m_configuration.widgetsDirectory, m_configuration.temporaryDirectory}) {
        if (folder.isEmpty()) continue;
        const QDir directory(folder);
        for (const QString& name :
             directory.entryList({downloadPrefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System)) {
            if (!isOwnLeftover(name, downloadPrefix, QLatin1String(".zip"))) continue;
            DebugLogger::log(QStringLiteral("[Marketplace] Removing partial download"), name);
            QFile::remove(directory.filePath(name));
        }
        // NoSymLinks leaves a link of such a name alone.
        for (const QString& name :
             directory.entryList({workPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::Hidden | QDir::NoSymLinks)) {
            if (!isOwnLeftover(name, workPrefix, QLatin1String(""))) continue;
            DebugLogger::log(QStringLiteral("[Marketplace] Removing unfinished installation"), name);
            removeFolder(directory.filePath(name));
        }
    }
}

// The order protects the installed version: until the new copy has loaded, neither the old folders
// nor the settings are touched, so a failed move or load leaves them as they were.
void MarketplaceInstaller::finishInstall(const MarketplaceWidgetEntry& entry, const DownloadResult& download,
                                         const std::function<void(std::optional<MarketplaceError>)>& done) {
    const QString widgets = m_configuration.widgetsDirectory;
    const QString unpackedName = QFileInfo(download.bundlePath).fileName();
    // If "Clock-0123abcd.bundle" exists, the loop takes off the seven characters of ".bundle" and
    // tries "Clock-0123abcd-2.bundle", then "-3", until a name is free.
    QString destinationName = installedFolderName(unpackedName, download.sha256);
    // The same archive again: the copy in place stays until the new one has loaded.
    for (int copy = 2; QFileInfo::exists(widgets + QLatin1Char('/') + destinationName); ++copy)
        destinationName =
            installedFolderName(unpackedName, download.sha256).chopped(7) + QStringLiteral("-%1.bundle").arg(copy);
    const QString destination = widgets + QLatin1Char('/') + destinationName;
    DebugLogger::log(QStringLiteral("[Marketplace] Moving bundle"),
                     unpackedName + QStringLiteral(" \u2192 ") + destinationName);
    // rename() does not cross file systems, which is why the work folder lies inside the widgets
    // folder. encodeName() gives the path in the file system's own encoding.
    if (std::rename(QFile::encodeName(download.bundlePath).constData(), QFile::encodeName(destination).constData()) !=
        0) {
        removeFolder(download.workFolder);
        return done(MarketplaceError::platform(QStringLiteral("Cannot move the widget into %1").arg(widgets)));
    }
    removeFolder(download.workFolder);

    DebugLogger::log(QStringLiteral("[Marketplace] Loading new bundle"), destinationName);
    // A host without a loader counts as a failed load.
    const bool loaded =
        m_configuration.host.loadAndRegister && m_configuration.host.loadAndRegister(destination, entry.id);
    if (!loaded) {
        // The old copy, if any, is still in place and loaded.
        DebugLogger::log(QStringLiteral("[Marketplace] FAILED to load newly installed bundle"), destination);
        removeFolder(destination);
        return done(MarketplaceError::of(MarketplaceError::Case::loadFailed));
    }
    // Older copies are known by the identifier inside them, since their folder names differ by
    // hash. The new folder has that identifier too and must be skipped.
    for (const QString& folder : bundleFolders()) {
        if (folder == destinationName) continue;
        const QString path = widgets + QLatin1Char('/') + folder;
        if (identifierOf(path) != entry.id) continue;
        DebugLogger::log(QStringLiteral("[Marketplace] Removing old bundle dir"), folder);
        removeFolder(path);
    }
    auto hashes = SettingsStore::read(SettingsKeys::installedMarketplaceWidgetHashes());
    // The catalogue's hash and not the download's, because hasUpdate() and refreshUpdates()
    // compare with catalogueHash().
    hashes[entry.id] = entry.catalogueHash();
    SettingsStore::write(SettingsKeys::installedMarketplaceWidgetHashes(), hashes);
    auto spans = SettingsStore::read(SettingsKeys::marketplaceWidgetMaxSlotSpans());
    // An entry that names no span gets 2.
    spans[entry.id] = entry.maxSlotSpan.value_or(2);
    m_marketplace.storeMaxSlotSpans(spans);
    // Clears the update mark now instead of waiting for the next refreshUpdates().
    auto withUpdates = SettingsStore::read(SettingsKeys::marketplaceWidgetIdsWithUpdates());
    withUpdates.erase(entry.id);
    SettingsStore::write(SettingsKeys::marketplaceWidgetIdsWithUpdates(), withUpdates);
    // Raised after the records are written, so that whoever reads them at the new generation finds
    // them complete.
    m_marketplace.raiseGeneration();
    DebugLogger::log(QStringLiteral("[Marketplace] Install complete"),
                     QStringLiteral("id=%1 generation=%2")
                         .arg(entry.id)
                         .arg(SettingsStore::read(SettingsKeys::marketplaceWidgetGeneration())));
    done(std::nullopt);
}

// ---- Removing

void MarketplaceInstaller::remove(const QString& widgetId) {
    DebugLogger::log(QStringLiteral("[Marketplace] Removing widget"), widgetId);
    // Unloaded and forgotten before the files go, so that the folder is not deleted under a
    // running widget.
    if (m_configuration.host.unload) m_configuration.host.unload(widgetId);
    m_marketplace.forgetWidget(widgetId);
    if (!QFileInfo(m_configuration.widgetsDirectory).isDir()) return;
    for (const QString& folder : bundleFolders()) {
        const QString path = m_configuration.widgetsDirectory + QLatin1Char('/') + folder;
        // Folders come in name order; the first with this identifier is removed and the search
        // ends there.
        if (identifierOf(path) != widgetId) continue;
        removeFolder(path);
        return;
    }
}

namespace {

// nftw() passes its callback no argument of the caller's, so the error is kept here. removeTree()
// resets it, and two walks must not run at once.
int firstRemovalError = 0;

// FTW_DP marks a folder whose contents were already visited, so rmdir() can find it empty.
// Returning 0 after a failure keeps the walk going: whatever can be removed goes, and the first
// errno is kept.
int removeEntry(const char* path, const struct stat*, int kind, struct FTW*) {
    const int removed = kind == FTW_DP ? rmdir(path) : unlink(path);
    if (removed != 0 && firstRemovalError == 0) firstRemovalError = errno;
    return 0;
}

// Removes the entry and, for a real folder, all below it without following links; the errno of the first failure.
int removeTree(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    struct stat info {};
    // An entry that is already gone counts as removed. lstat() looks at a link itself, so the next
    // line unlinks it and leaves its target alone.
    if (lstat(native.constData(), &info) != 0) return errno == ENOENT ? 0 : errno;
    if (!S_ISDIR(info.st_mode)) return unlink(native.constData()) == 0 ? 0 : errno;
    firstRemovalError = 0;
    // FTW_DEPTH visits contents before their folder, FTW_PHYS does not follow links, and 32 caps
    // the folders held open. The walk's own errno counts only when no removal failed before it.
    if (nftw(native.constData(), removeEntry, 32, FTW_DEPTH | FTW_PHYS) != 0 && firstRemovalError == 0)
        firstRemovalError = errno;
    return firstRemovalError;
}

} // namespace

// Returns nothing on success, otherwise a translated reason for the user.
std::optional<QString> MarketplaceInstaller::removeBundle(const QString& bundlePath) {
    DebugLogger::log(QStringLiteral("[Marketplace] Removing bundle folder"), bundlePath);
    const QFileInfo folder(bundlePath);
    // Only direct entries of the widgets folder may go: for "widgets/Clock.bundle" the parent
    // matches, for "widgets/a/Clock.bundle" it does not.
    if (folder.absolutePath() != QFileInfo(m_configuration.widgetsDirectory).absoluteFilePath())
        return QCoreApplication::translate("MarketplaceInstaller", "It is not in the widgets folder.");
    // For a link just the link is removed, so the bundle it points to is not asked for its
    // identifier and nothing is unloaded.
    const QString identifier = folder.isSymLink() ? QString() : identifierOf(bundlePath);
    if (!identifier.isEmpty()) {
        const WidgetPluginBundle* loaded = m_marketplace.loadedBundle(identifier);
        // With nothing loaded under this identifier this is false, and the widget's record is
        // still forgotten.
        bool otherFolderLoaded = loaded && loaded->bundle().path() != bundlePath;
        // Loaded from another folder of that id: that widget stays, with its stacks and record.
        if (!otherFolderLoaded) {
            if (m_configuration.host.unload) m_configuration.host.unload(identifier);
            m_marketplace.forgetWidget(identifier);
        }
    }
    // Reached without an identifier too, so a broken bundle can still be removed.
    if (const int error = removeTree(bundlePath)) {
        DebugLogger::log(QStringLiteral("[Marketplace] Could not remove bundle folder"),
                         bundlePath + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error)));
        return QCoreApplication::translate("MarketplaceInstaller", "It could not be removed: %1.")
            .arg(QString::fromLocal8Bit(std::strerror(error)));
    }
    return std::nullopt;
}

// The host's function, when set, takes the place of reading the bundle; a bundle without an
// identifier gives an empty string, which removeBundle() checks for.
QString MarketplaceInstaller::identifierOf(const QString& bundlePath) const {
    return m_configuration.host.bundleIdentifier ? m_configuration.host.bundleIdentifier(bundlePath)
                                                 : WidgetBundle(bundlePath).identifier().value_or(QString());
}

// Files named like a bundle are listed as well as folders. Sorting by name makes the order the
// same on each call.
QStringList MarketplaceInstaller::bundleFolders() const {
    return QDir(m_configuration.widgetsDirectory)
        .entryList({QStringLiteral("*.bundle")}, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

} // namespace quayline
