#pragma once

#include "widgets/framework/marketplace/MarketplaceError.h"
#include "widgets/framework/marketplace/MarketplaceWidgetEntry.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace quayline {

class HttpsFetcher;
class WidgetMarketplace;

// The marketplace's side that talks to the server: the catalogue, the update marks, downloading, installing,
// updating and removing widget bundles. A new copy is loaded before the old one is removed, so a failed update
// leaves the widget as it was. Main thread; only the transfers leave it.
class MarketplaceInstaller : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 maxArchiveSize = qint64(64) * 1024 * 1024;
    // A download that brings less than this within a window of `progressWindowMs` fails.
    static constexpr qint64 progressMinimumBytes = 2 * 1024;

    // What installation needs of the plug-in engine.
    struct BundleHost {
        // Checks the bundle folder (its files, its identifier against `expectedId`, its metadata) and loads it;
        // on success its provider is registered under `expectedId` in place of an earlier one (a try-out's too),
        // whose bundle is unloaded. False leaves the registry as it was.
        std::function<bool(const QString& bundlePath, const QString& expectedId)> loadAndRegister;
        // Drops the widget's provider and unloads its bundle.
        std::function<void(const QString& widgetId)> unload;
        // The bundle folder's "CFBundleIdentifier", empty when it has none; unset: read from its Info.plist.
        std::function<QString(const QString& bundlePath)> bundleIdentifier;

        // Loads and unloads through the plug-in engine, which must outlive the installer.
        static BundleHost over(WidgetMarketplace& marketplace);
    };

    struct Configuration {
        // The server's https base address; empty: every fetch fails at once and sends nothing.
        QUrl baseUrl;
        QString widgetsDirectory;
        // Where a download for a try-out is unpacked.
        QString temporaryDirectory;
        BundleHost host;
        int progressWindowMs = 15'000;
    };

    struct ManifestResult {
        std::vector<MarketplaceWidgetEntry> widgets;
        std::optional<MarketplaceError> error;
    };

    // An unpacked archive: the bundle folder inside the work folder, which the caller deletes when done.
    struct DownloadResult {
        QString bundlePath;
        QString workFolder;
        QString sha256;
        std::optional<MarketplaceError> error;
    };

    MarketplaceInstaller(WidgetMarketplace& marketplace, Configuration configuration, QObject* parent = nullptr);
    ~MarketplaceInstaller() override;

    // QUAYLINE_MARKETPLACE_URL from the environment when set, else the build's base address, or nothing.
    static QUrl configuredBaseUrl();
    // False when there is no server to ask: every fetch fails at once, and asking again cannot help.
    bool hasServer() const { return !m_configuration.baseUrl.isEmpty(); }
    // `relativePath` ("bundles/Clock.bundle.zip") below `base`, without its query or fragment; nothing when
    // there is no base.
    static QUrl serverUrl(const QUrl& base, const QString& relativePath);

    void fetchManifest(std::function<void(ManifestResult)> done);
    // Marks the installed widgets whose catalogue entry holds another build; a failed fetch changes nothing.
    void refreshUpdates(std::function<void()> done = {});
    static bool hasUpdate(const MarketplaceWidgetEntry& entry);

    void downloadBundle(const MarketplaceWidgetEntry& entry, std::function<void(DownloadResult)> done);
    // Installs or updates the entry's widget; `done` gets nothing on success.
    void install(const MarketplaceWidgetEntry& entry, std::function<void(std::optional<MarketplaceError>)> done);
    // Whether an installation of that widget is downloading now (whichever page started it).
    bool isInstalling(const QString& widgetId) const { return m_installFetches.count(widgetId) > 0; }
    // Stops that widget's download: its installation ends with `cancelled`, and nothing is changed.
    void cancelInstall(const QString& widgetId);
    // Removes what downloads and installations stopped by a kill left in the widgets and temporary folders (only
    // names this installer makes, never what a link leads to). For the start of the program, before any download.
    void removeLeftovers();
    // Removes the widget, its bookkeeping and its instances from every widget stack.
    void remove(const QString& widgetId);
    // Removes one bundle folder of the widgets folder, as its Installed row does: when it is the folder whose bundle
    // is loaded, or no other folder's is, its widget goes as remove() takes it; a folder that names no identifier,
    // or one refused because another folder has its id, goes alone. A link is removed, never what it points to.
    // Why it could not be removed, or nothing.
    std::optional<QString> removeBundle(const QString& bundlePath);

    // "Clock.bundle" with an archive hash beginning 0a1b2c3d installs as "Clock-0a1b2c3d.bundle".
    static QString installedFolderName(const QString& bundleFolderName, const QString& sha256);
    // The folder the entry's archive must hold, or nothing when its file name gives no plain bundle name.
    static std::optional<QString> bundleFolderName(const MarketplaceWidgetEntry& entry);

Q_SIGNALS:
    // An installation's download started or ended.
    void installsChanged();

private:
    // Decodes the catalogue on a thread of its own and hands it over on the main thread.
    void decodeManifest(QByteArray document, std::function<void(ManifestResult)> done);
    // The download's fetch number, 0 when it failed before fetching.
    quint64 download(const MarketplaceWidgetEntry& entry, const QString& workParent,
                     std::function<void(DownloadResult)> done);
    void finishInstall(const MarketplaceWidgetEntry& entry, const DownloadResult& download,
                       const std::function<void(std::optional<MarketplaceError>)>& done);
    QString identifierOf(const QString& bundlePath) const;
    QStringList bundleFolders() const;
    QUrl serverUrl(const QString& relativePath) const;

    WidgetMarketplace& m_marketplace;
    Configuration m_configuration;
    HttpsFetcher* m_fetcher;
    // The running installations' downloads, by widget id.
    std::map<QString, quint64> m_installFetches;
};

} // namespace quayline
