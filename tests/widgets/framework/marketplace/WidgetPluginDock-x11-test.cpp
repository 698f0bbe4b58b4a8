// The SDK's example loaded from a private data home into a real dock on a private X server: its face is drawn in
// a widget stack's tile, again after the marketplace and the dock have been made anew, and removing the widget
// takes it out of the stack. An update from the catalogue, installed over https, replaces a face only once the new copy
// has loaded.

#include "MarketplaceBundles.h"

#include "BundleArchiveMaker.h"
#include "core/HttpsFetcher.h"
#include "dock/bar/DockExpansionController.h"
#include "dock/bar/DockView.h"
#include "model/DockProfileManager.h"
#include "panelhost/FloatingNSWindow.h"
#include "settings/store/SettingsStore.h"
#include "support/DockCellOnScreen.h"
#include "support/DockWindowFixture.h"
#include "support/LoopbackHttpsServer.h"
#include "support/ScreenGrab.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"
#include "support/X11PlatformTest.h"
#include "widgets/framework/WidgetMarketplace.h"
#include "widgets/framework/marketplace/MarketplaceInstaller.h"
#include "widgets/framework/marketplace/MarketplaceManifest.h"
#include "widgets/framework/marketplace/WidgetPluginBundle.h"

#include <QDir>
#include <QImage>
#include <QJsonDocument>
#include <QTemporaryDir>

namespace quayline {
namespace {

using test::exampleId;
using test::waitUntil;

// Exactly that colour: a tolerance of 1 lets no channel differ. The grabs are opaque.
int pixelsOf(const QImage& image, QRgb colour) {
    return test::colourCount(image, image.rect(), QColor(colour), 1);
}

// The example's face colour, exact where the face is not antialiased.
int examplePixels(const QImage& image) {
    return pixelsOf(image, qRgb(0x1e, 0x90, 0xff));
}

// The faces of the two builds of the update probe.
const QString faceId = QStringLiteral("com.vovudidazov.test.face");
const QRgb firstFace = qRgb(0, 200, 0);
const QRgb secondFace = qRgb(200, 0, 0);

class WidgetPluginDockX11Test : public test::X11PlatformTest {
protected:
    void SetUp() override {
        X11PlatformTest::SetUp();
        if (HasFatalFailure()) return;
        m_services = std::make_unique<test::TrackedDockServices>(*m_platform);
        m_expansion = std::make_unique<DockExpansionController>(m_platform->scheduler());
        DockProfileManager& profiles = m_services->profiles();
        WidgetStackConfig stack;
        stack.id = QStringLiteral("hello-stack");
        stack.widgetInstances = {WidgetInstance::make(exampleId)};
        profiles.setWidgetStackLibrary({stack});
        profiles.replacePinnedItems(profiles.activeProfileId(), {DockItem::widgetStackReference(stack.id)});
        const QString widgets = m_platform->fileLocations().productSupportDirectory() + QStringLiteral("/Widgets");
        ASSERT_FALSE(test::copyBundle(test::builtBundle(QStringLiteral("HelloWidget")), widgets).isEmpty());
    }
    void TearDown() override {
        m_window.reset();
        stopMarketplace();
        m_expansion.reset();
        m_services.reset();
        X11PlatformTest::TearDown();
    }

    void startMarketplace() {
        m_marketplace = std::make_unique<WidgetMarketplace>(*m_platform);
        WidgetMarketplace::setShared(m_marketplace.get());
        m_marketplace->loadAll();
    }
    void stopMarketplace() {
        WidgetMarketplace::setShared(nullptr);
        m_marketplace.reset();
    }
    void openDock() {
        DockContainerView::Inputs inputs;
        inputs.expansionController = m_expansion.get();
        test::DockWindowFixture dock = test::DockWindowFixture::open(*m_platform, std::move(inputs));
        m_window = std::move(dock.window);
        m_container = dock.container;
    }
    QImage tile() const {
        if (!m_container) return {};
        const std::optional<QRectF> frame = test::widgetStackOnScreen(m_container->dockView());
        if (!frame) return {};
        return test::grabRootWindow(session()).copy(frame->toAlignedRect());
    }
    bool faceShows() const {
        return waitUntil([&] { return examplePixels(tile()) > 200; }, test::helperStartTimeout);
    }
    bool onlyFaceShows(QRgb shown, QRgb gone) const {
        return waitUntil(
            [&] {
                const QImage image = tile();
                return pixelsOf(image, shown) > 200 && pixelsOf(image, gone) == 0;
            },
            test::helperStartTimeout);
    }
    void showOnlyStackOf(const QString& typeId) {
        DockProfileManager& profiles = m_services->profiles();
        WidgetStackConfig stack;
        stack.id = typeId + QStringLiteral("-stack");
        stack.widgetInstances = {WidgetInstance::make(typeId)};
        profiles.setWidgetStackLibrary({stack});
        profiles.replacePinnedItems(profiles.activeProfileId(), {DockItem::widgetStackReference(stack.id)});
    }

    test::TemporarySettingsStore m_store;
    std::unique_ptr<test::TrackedDockServices> m_services;
    std::unique_ptr<DockExpansionController> m_expansion;
    std::unique_ptr<WidgetMarketplace> m_marketplace;
    std::unique_ptr<FloatingNSWindow> m_window;
    DockContainerView* m_container = nullptr;
};

TEST_F(WidgetPluginDockX11Test, the_installed_example_shows_in_its_stack_again_after_a_restart_and_removal_clears_it) {
    startMarketplace();
    ASSERT_NE(m_marketplace->provider(exampleId), nullptr);
    openDock();
    EXPECT_TRUE(faceShows()) << "the example's face is not drawn in its tile";

    // A restart: the dock and the marketplace go, the provider with them, and come back from what is on disk.
    m_window.reset();
    stopMarketplace();
    startMarketplace();
    openDock();
    EXPECT_TRUE(faceShows()) << "not drawn after the restart";

    m_marketplace->unloadWidget(exampleId);
    m_marketplace->forgetWidget(exampleId);
    for (const WidgetStackConfig& stack : m_services->profiles().widgetStackLibrary())
        for (const WidgetInstance& instance : stack.widgetInstances)
            EXPECT_NE(instance.typeId, exampleId) << "removal takes the widget out of every stack";
    EXPECT_TRUE(waitUntil([&] { return examplePixels(tile()) == 0; }, test::helperStartTimeout));
}

// A stack entry whose widget is not loaded (set aside after a crash, refused, or gone) shows the unavailable face,
// not a blank card: the tile holds more than the card's own colour.
TEST_F(WidgetPluginDockX11Test, a_stack_of_a_widget_that_is_not_loaded_shows_it_unavailable_not_blank) {
    showOnlyStackOf(QStringLiteral("com.vovudidazov.test.setaside"));
    startMarketplace();
    openDock();
    int drawn = 0;
    EXPECT_TRUE(waitUntil(
        [&] {
            const QImage image = tile();
            if (image.isNull()) return false;
            // The card's colour, read at a corner of the content inside its rounding.
            const QRect inside = image.rect().adjusted(image.width() / 5, image.height() / 5, -image.width() / 5,
                                                       -image.height() / 5);
            const QColor card = image.pixelColor(inside.topLeft());
            drawn = inside.width() * inside.height() - test::colourCount(image, inside, card, 40);
            return drawn > 20;
        },
        test::helperStartTimeout))
        << drawn << " pixels of anything but the card";
}

} // namespace
} // namespace quayline

namespace quayline {
namespace {

class WidgetPluginUpdateX11Test : public WidgetPluginDockX11Test {
protected:
    void SetUp() override {
        WidgetPluginDockX11Test::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(m_server.isRunning()) << m_server.errorText().toStdString();
        HttpsFetcher::addTrustedCertificateForTesting(m_server.caCertificate());
        showOnlyStackOf(faceId);
        startMarketplace();
        MarketplaceInstaller::BundleHost host;
        host.loadAndRegister = [this](const QString& path, const QString& expectedId) {
            m_loadsSeen.push_back(tile());
            std::unique_ptr<WidgetPluginBundle> bundle = m_marketplace->loadBundle(path, expectedId);
            if (!bundle) return false;
            m_marketplace->registerBundle(std::move(bundle));
            return true;
        };
        host.unload = [this](const QString& id) { m_marketplace->unloadWidget(id); };
        m_installer = std::make_unique<MarketplaceInstaller>(
            *m_marketplace,
            MarketplaceInstaller::Configuration{m_server.baseUrl(), m_marketplace->widgetsDirectory(),
                                                m_platform->fileLocations().temporaryDirectory().value(), host});
    }
    void TearDown() override {
        m_installer.reset();
        HttpsFetcher::clearTrustedCertificatesForTesting();
        WidgetPluginDockX11Test::TearDown();
    }

    // Publishes a build of the face probe (or, without one, a bundle whose code is no library) as the one
    // archive of the catalogue's one entry.
    void publish(const QString& builtName) {
        const QString archive = m_archives.filePath(QStringLiteral("%1.zip").arg(++m_archiveCount));
        QString output;
        EXPECT_TRUE(builtName.isEmpty()
                        ? test::makeBundleArchive(QStringLiteral("good"), archive, QStringLiteral("Face.bundle"),
                                                  faceId, {}, {}, &output)
                        : test::makeBundleArchive(QStringLiteral("folder"), archive, QStringLiteral("Face.bundle"),
                                                  faceId, QStringLiteral("1"), test::builtBundle(builtName), &output))
            << output.toStdString();
        m_server.serveFile(QStringLiteral("/bundles/Face.bundle.zip"), archive);
        MarketplaceWidgetEntry entry;
        entry.id = faceId;
        entry.name = QStringLiteral("Face");
        entry.bundleFilename = QStringLiteral("Face.bundle.zip");
        entry.maxSlotSpan = 1;
        entry.sha256 = test::archiveSha256(archive);
        EXPECT_FALSE(entry.sha256.isEmpty());
        MarketplaceManifest manifest;
        manifest.schemaVersion = 1;
        manifest.widgets = {entry};
        m_server.serve(QStringLiteral("/manifest.json"), QJsonDocument(manifest.toJson()).toJson());
    }
    // The catalogue's entry as the server lists it.
    MarketplaceWidgetEntry listed() {
        std::optional<MarketplaceInstaller::ManifestResult> outcome;
        m_installer->fetchManifest([&](MarketplaceInstaller::ManifestResult result) { outcome = std::move(result); });
        EXPECT_TRUE(waitUntil([&] { return outcome.has_value(); }, std::chrono::seconds(30)));
        EXPECT_TRUE(outcome && !outcome->error && outcome->widgets.size() == 1);
        return outcome && !outcome->widgets.empty() ? outcome->widgets[0] : MarketplaceWidgetEntry{};
    }
    bool markedForUpdate() {
        bool refreshed = false;
        m_installer->refreshUpdates([&] { refreshed = true; });
        EXPECT_TRUE(waitUntil([&] { return refreshed; }, std::chrono::seconds(30)));
        return SettingsStore::read(SettingsKeys::marketplaceWidgetIdsWithUpdates()).count(faceId) > 0;
    }
    std::optional<MarketplaceError> install(const MarketplaceWidgetEntry& entry) {
        bool finished = false;
        std::optional<MarketplaceError> outcome;
        m_installer->install(entry, [&](std::optional<MarketplaceError> error) {
            finished = true;
            outcome = error;
        });
        EXPECT_TRUE(waitUntil([&] { return finished; }, std::chrono::seconds(60)));
        return outcome;
    }
    QStringList faceFolders() const {
        return QDir(m_marketplace->widgetsDirectory()).entryList({QStringLiteral("Face-*")}, QDir::Dirs);
    }

    test::LoopbackHttpsServer m_server;
    QTemporaryDir m_archives;
    int m_archiveCount = 0;
    std::unique_ptr<MarketplaceInstaller> m_installer;
    // The tile as it was each time a new copy was about to load.
    std::vector<QImage> m_loadsSeen;
};

TEST_F(WidgetPluginUpdateX11Test, an_update_over_https_replaces_the_face_only_once_the_new_copy_has_loaded) {
    publish(QStringLiteral("FaceProbe"));
    ASSERT_FALSE(install(listed()));
    openDock();
    ASSERT_TRUE(onlyFaceShows(firstFace, secondFace)) << "the first build's face is not drawn";
    const QStringList firstFolders = faceFolders();
    ASSERT_EQ(firstFolders.size(), 1);

    // A new copy that cannot load: the widget stays as it was, on screen and on disk.
    publish({});
    ASSERT_TRUE(markedForUpdate());
    const std::optional<MarketplaceError> broken = install(listed());
    ASSERT_TRUE(broken);
    EXPECT_EQ(broken->errorCase(), MarketplaceError::Case::loadFailed);
    EXPECT_EQ(faceFolders(), firstFolders);
    EXPECT_NE(m_marketplace->provider(faceId), nullptr);
    EXPECT_TRUE(onlyFaceShows(firstFace, secondFace)) << "a failed update took the old face away";

    m_loadsSeen.clear();
    publish(QStringLiteral("RedFaceProbe"));
    ASSERT_TRUE(markedForUpdate());
    ASSERT_FALSE(install(listed()));
    ASSERT_EQ(m_loadsSeen.size(), 1u);
    EXPECT_GT(pixelsOf(m_loadsSeen[0], firstFace), 200) << "the old face was gone before the new copy loaded";
    EXPECT_TRUE(onlyFaceShows(secondFace, firstFace)) << "the second build's face does not replace the first";
    ASSERT_EQ(faceFolders().size(), 1);
    EXPECT_NE(faceFolders(), firstFolders) << "the old copy is removed once the new one runs";
    EXPECT_FALSE(markedForUpdate());
}

} // namespace
} // namespace quayline
