// One widget installed from an https server on loopback: manifest-free install of a small bundle (download
// streamed to a file and hashed, both archive passes, the move, the bookkeeping). Every round replaces the
// copy of the round before, as an update does.

#include "core/HttpsFetcher.h"
#include "platform/sim/SimDesktop.h"
#include "support/LoopbackHttpsServer.h"
#include "support/TemporarySettingsStore.h"
#include "widgets/framework/WidgetMarketplace.h"
#include "widgets/framework/marketplace/BundleArchiveMaker.h"
#include "widgets/framework/marketplace/MarketplaceInstaller.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using namespace quayline;

// Sets up the server, the archive and the installer once, outside the timed loop, so a round
// covers only the call to install() and the wait for its callback.
void installFromLoopback(benchmark::State& state) {
    test::TemporarySettingsStore settings;
    test::LoopbackHttpsServer server;
    if (!server.isRunning()) {
        state.SkipWithError(server.errorText().toUtf8().constData());
        return;
    }
    // Has to come before the first install, whose https request goes to this loopback server.
    HttpsFetcher::addTrustedCertificateForTesting(server.caCertificate());
    QTemporaryDir root;
    const QString archive = root.filePath(QStringLiteral("Example.bundle.zip"));
    if (!test::makeBundleArchive(QStringLiteral("good"), archive, QStringLiteral("Example.bundle"),
                                 QStringLiteral("com.example.ticker"))) {
        state.SkipWithError("python3 could not make the archive");
        return;
    }
    server.serveFile(QStringLiteral("/bundles/Example.bundle.zip"), archive);
    MarketplaceWidgetEntry entry;
    entry.id = QStringLiteral("com.example.ticker");
    entry.bundleFilename = QStringLiteral("Example.bundle.zip");
    // Hashed from the same file the server hands out, so the entry's digest and the downloaded
    // bytes agree.
    entry.sha256 = test::archiveSha256(archive);

    platform::sim::SimDesktop desktop;
    WidgetMarketplace marketplace(desktop.platform());
    MarketplaceInstaller::BundleHost host;
    // Stands in for loading the bundle and reports success at once, so the figure holds no plugin
    // loading time.
    host.loadAndRegister = [](const QString&, const QString&) { return true; };
    MarketplaceInstaller installer(marketplace, {server.baseUrl(), root.filePath(QStringLiteral("Widgets")),
                                                 root.filePath(QStringLiteral("tmp")), host});
    for (auto _ : state) {
        QEventLoop loop;
        bool failed = false;
        // The callback writes to this round's locals by reference, which stay alive because exec()
        // blocks until quit(). It must arrive from within the loop: a quit() made before exec()
        // starts has no effect, and the round would hang.
        installer.install(entry, [&](std::optional<MarketplaceError> error) {
            failed = error.has_value();
            loop.quit();
        });
        loop.exec();
        if (failed) {
            // SkipWithError does not leave the loop by itself, hence the break.
            state.SkipWithError("the install failed");
            break;
        }
    }
    state.counters["archiveBytes"] = double(QFileInfo(archive).size());
    HttpsFetcher::clearTrustedCertificatesForTesting();
}
// Wall time is what counts here, since the main thread spends part of a round waiting in its event
// loop, which CPU time would miss.
BENCHMARK(installFromLoopback)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    // Must exist before the benchmarks run, as their event loops need an application object.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
