// The SDK's example loaded from a private data home into a real dock on a private X server: its face is drawn in
// a widget stack's tile, again after the marketplace and the dock have been made anew, and removing the widget
// takes it out of the stack.

#include "MarketplaceBundles.h"

#include "dock/bar/DockExpansionController.h"
#include "dock/bar/DockView.h"
#include "model/DockProfileManager.h"
#include "panels/host/FloatingNSWindow.h"
#include "support/DockWindowFixture.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"
#include "support/X11PlatformTest.h"
#include "widgets/framework/WidgetMarketplace.h"

#include <QImage>

namespace quayline {
namespace {

using test::exampleId;
using test::waitUntil;

// The example's face colour, exact where the face is not antialiased.
int examplePixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == qRgb(0x1e, 0x90, 0xff)) ++count;
    return count;
}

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
    std::optional<QRect> tileOnScreen() const {
        DockView& bar = m_container->dockView();
        for (const DockView::CellSnapshot& cell : bar.cellSnapshots())
            if (cell.kind == QLatin1String("widgetStack"))
                return cell.frame.translated(QPointF(bar.mapToGlobal(QPoint(0, 0)))).toAlignedRect();
        return std::nullopt;
    }
    QImage tile() const {
        const std::optional<QRect> frame = tileOnScreen();
        if (!frame) return {};
        const auto png = session().run(QStringLiteral("import"),
                                       {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("png:-")});
        return png ? QImage::fromData(*png, "PNG").convertToFormat(QImage::Format_RGB32).copy(*frame) : QImage();
    }
    bool faceShows() const {
        return waitUntil([&] { return examplePixels(tile()) > 200; }, test::helperStartTimeout);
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

} // namespace
} // namespace quayline
