// The Marketplace page over a catalogue at the manifest's size cap (some 21,000 short entries in just under 4 MiB)
// served from an https server on loopback (simulated desktop, offscreen): shown in a settings scroll page of the
// window's size until its grid stands, then scrolled to the end and back in steps of a screen. `mainThreadGapMs`
// is the longest the main thread went without turning its event loop (goal: within 100 ms throughout);
// `residentGrowthMiB` what the process holds afterwards beyond what it held after showing an empty catalogue once,
// and `growthPerCatalogue` that as a multiple of the catalogue's size (goal: at most 10).
//
//     build/release/bench/marketplace-catalogue

#include "OffscreenBenchmarks.h"
#include "ProcessFigures.h"
#include "core/HttpsFetcher.h"
#include "model/DockProfileManager.h"
#include "platform/sim/SimDesktop.h"
#include "support/LoopbackHttpsServer.h"
#include "tunewell/SettingsScrollablePage.h"
#include "widgets/framework/MarketplaceWidgetTrial.h"
#include "widgets/framework/WidgetMarketplace.h"
#include "widgets/framework/marketplace/MarketplaceCardGrid.h"
#include "widgets/framework/marketplace/MarketplaceInstaller.h"
#include "widgets/framework/marketplace/MarketplaceManifest.h"
#include "widgets/framework/marketplace/MarketplaceSettingsSection.h"
#include "widgets/framework/marketplace/MarketplaceWidgetDetailSheet.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QScrollBar>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

using namespace quayline;

// Entries of a plausible size, as many as fit under the cap.
QByteArray catalogueAtTheCap(int* entryCount) {
    MarketplaceManifest manifest;
    manifest.schemaVersion = 1;
    QByteArray document;
    for (int batch = 1000;;) {
        const std::size_t before = manifest.widgets.size();
        for (int i = 0; i < batch; ++i) {
            const int n = int(manifest.widgets.size());
            MarketplaceWidgetEntry entry;
            entry.id = QStringLiteral("com.example.w%1").arg(n);
            entry.name = QStringLiteral("Widget %1").arg(n);
            entry.author = QStringLiteral("Author %1").arg(n % 97);
            entry.description = QStringLiteral("Figures of thing %1.").arg(n);
            entry.iconSymbol = QStringLiteral("star");
            entry.bundleFilename = QStringLiteral("W%1.zip").arg(n);
            entry.sha256 = QString::number(n, 16).rightJustified(64, u'0');
            manifest.widgets.push_back(entry);
        }
        document = QJsonDocument(manifest.toJson()).toJson(QJsonDocument::Compact);
        if (document.size() > MarketplaceManifest::maxSize) {
            // Too far: back, and on in smaller steps.
            manifest.widgets.resize(before);
            if (batch == 1) break;
            batch = std::max(1, batch / 4);
        }
    }
    document = QJsonDocument(manifest.toJson()).toJson(QJsonDocument::Compact);
    *entryCount = int(manifest.widgets.size());
    return document;
}

// Runs the event loop until `done` holds, noting the longest stretch between two turns of a 5 ms timer.
bool runUntil(const std::function<bool()>& done, qint64* longestGapMs, int timeoutMs = 60'000) {
    QElapsedTimer sinceTick;
    QElapsedTimer total;
    sinceTick.start();
    total.start();
    QEventLoop loop;
    QTimer tick;
    tick.setInterval(5);
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        *longestGapMs = std::max(*longestGapMs, sinceTick.elapsed());
        sinceTick.restart();
        if (done() || total.elapsed() > timeoutMs) loop.quit();
    });
    tick.start();
    loop.exec();
    return done();
}

void catalogueAtCap(benchmark::State& state) {
    test::LoopbackHttpsServer server;
    if (!server.isRunning()) {
        state.SkipWithError(server.errorText().toUtf8().constData());
        return;
    }
    HttpsFetcher::addTrustedCertificateForTesting(server.caCertificate());
    int entries = 0;
    const QByteArray document = catalogueAtTheCap(&entries);
    server.serve(QStringLiteral("/manifest.json"), document);

    platform::sim::SimDesktop desktop;
    WidgetMarketplace marketplace(desktop.platform());
    DockProfileManager profiles(desktop.platform());
    QTemporaryDir root;
    MarketplaceInstaller installer(marketplace, {server.baseUrl(), root.filePath(QStringLiteral("Widgets")),
                                                 root.filePath(QStringLiteral("tmp")),
                                                 MarketplaceInstaller::BundleHost::over(marketplace)});
    MarketplaceWidgetTrial trial(desktop.platform(), marketplace, installer, profiles);

    // What any first fetch costs, whatever the catalogue (the TLS library, the network thread, the page's own
    // widgets and fonts), before the catalogue at the cap is measured.
    {
        server.serve(QStringLiteral("/manifest.json"), R"({"schemaVersion": 1, "widgets": []})");
        auto* section = new MarketplaceSettingsSection(marketplace, installer, trial, {});
        tunewell::SettingsScrollablePage page(10, 8);
        page.addRow(section);
        page.resize(760, 620);
        page.show();
        qint64 ignored = 0;
        runUntil([&] { return section->shown() == MarketplaceSettingsSection::Shown::empty; }, &ignored);
        server.serve(QStringLiteral("/manifest.json"), document);
    }
    qint64 longestGap = 0;
    double growth = 0;
    for (auto _ : state) {
        const double before = processResidentMiB();
        auto* section = new MarketplaceSettingsSection(marketplace, installer, trial, {});
        tunewell::SettingsScrollablePage page(10, 8);
        page.addRow(section);
        page.resize(760, 620);
        page.show();
        if (!runUntil([&] { return section->shown() == MarketplaceSettingsSection::Shown::grid; }, &longestGap)) {
            state.SkipWithError("the grid did not show");
            break;
        }
        QScrollBar* bar = page.verticalScrollBar();
        runUntil([&] { return bar->maximum() > 0; }, &longestGap);
        // Scrolls as the user's wheel does, from within the event loop, and lets the loop turn a few times after.
        auto scrollTo = [&](int value) {
            int turns = 0;
            QTimer::singleShot(0, bar, [bar, value] { bar->setValue(value); });
            runUntil([&] { return ++turns > 3; }, &longestGap);
        };
        // Forty screens at a time to the end, and back to the top in one go.
        for (int value = 0; value <= bar->maximum(); value += bar->pageStep() * 40)
            scrollTo(value);
        scrollTo(bar->maximum());
        scrollTo(0);
        growth = std::max(growth, processResidentMiB() - before);
        state.counters["cardsMade"] = double(section->cardGrid()->madeCount());
        page.hide();
    }
    const double catalogueMiB = double(document.size()) / (1024 * 1024);
    state.counters["entries"] = entries;
    state.counters["catalogueMiB"] = catalogueMiB;
    state.counters["mainThreadGapMs"] = double(longestGap);
    state.counters["residentGrowthMiB"] = growth;
    state.counters["growthPerCatalogue"] = growth / catalogueMiB;
    HttpsFetcher::clearTrustedCertificatesForTesting();
}
BENCHMARK(catalogueAtCap)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    return runOffscreenBenchmarks(argc, argv);
}
