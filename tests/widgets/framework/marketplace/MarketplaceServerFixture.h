#pragma once

#include "MarketplaceBundles.h"
#include "core/HttpsFetcher.h"
#include "model/DockProfileManager.h"
#include "support/LoopbackHttpsServer.h"
#include "support/WaitUntil.h"
#include "widgets/framework/marketplace/MarketplaceInstaller.h"

#include <QTemporaryDir>

#include <optional>

namespace quayline::test {

// A marketplace whose catalogue and bundles come from an https server of the test's own on loopback, with a
// profile manager; both are the shared ones while a test runs.
class MarketplaceServerFixture : public MarketplaceFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.isRunning()) << server.errorText().toStdString();
        HttpsFetcher::addTrustedCertificateForTesting(server.caCertificate());
        WidgetMarketplace::setShared(&marketplace);
        DockProfileManager::setShared(&profiles);
    }
    void TearDown() override {
        HttpsFetcher::clearTrustedCertificatesForTesting();
        DockProfileManager::setShared(nullptr);
        WidgetMarketplace::setShared(nullptr);
    }

    // An installer over the marketplace's own folders, fetching from the server.
    MarketplaceInstaller::Configuration configuration() {
        return {server.baseUrl(), marketplace.widgetsDirectory(), temporaryDirectory(),
                MarketplaceInstaller::BundleHost::over(marketplace)};
    }
    QString temporaryDirectory() const { return desktop.fileLocations().temporaryDirectory().value(); }

    // Installs `entry` and waits for the outcome.
    static std::optional<MarketplaceError> installAndWait(MarketplaceInstaller& installer,
                                                          const MarketplaceWidgetEntry& entry) {
        bool finished = false;
        std::optional<MarketplaceError> outcome;
        installer.install(entry, [&](std::optional<MarketplaceError> error) {
            finished = true;
            outcome = error;
        });
        EXPECT_TRUE(waitUntil([&] { return finished; }, std::chrono::seconds(60)));
        return outcome;
    }

    LoopbackHttpsServer server;
    QTemporaryDir archives;
    DockProfileManager profiles{desktop.platform()};
};

} // namespace quayline::test
