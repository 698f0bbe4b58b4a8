// The widget marketplace's catalogue, "manifest.json", as its server (or whoever stands between us and it)
// sends it.
#include "widgets/framework/marketplace/MarketplaceInstaller.h"
#include "widgets/framework/marketplace/MarketplaceManifest.h"

#include <QByteArray>
#include <QUrl>

#include <cstdint>
#include <cstdlib>

using quayline::MarketplaceInstaller;
using quayline::MarketplaceManifest;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray document(reinterpret_cast<const char*>(data), qsizetype(size));
    QString error;
    const auto manifest = MarketplaceManifest::decode(document, &error);
    if (!manifest) return 0;
    // What the installer makes of each entry before anything is downloaded.
    static const QUrl server(QStringLiteral("https://widgets.example.org/catalogue/"));
    for (const auto& entry : manifest->widgets) {
        entry.isInstallable();
        entry.catalogueHash();
        MarketplaceInstaller::serverUrl(server, QStringLiteral("bundles/") + entry.bundleFilename);
        if (const auto folder = MarketplaceInstaller::bundleFolderName(entry))
            MarketplaceInstaller::installedFolderName(*folder, entry.sha256);
    }
    // A catalogue kept is written as it was read.
    if (MarketplaceManifest::fromJson(manifest->toJson()) != manifest) std::abort();
    return 0;
}
