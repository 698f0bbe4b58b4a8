#include "widgets/framework/marketplace/InstalledWidgetsSection.h"

#include "MarketplaceBundles.h"
#include "platform/sim/SimFileViewer.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/WaitUntil.h"
#include "tunewell/SettingsEmptyState.h"
#include "tunewell/SettingsRow.h"
#include "widgets/framework/marketplace/FileSizeText.h"
#include "widgets/framework/marketplace/MarketplaceInstaller.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace quayline {
namespace {

using platform::sim::SimFileViewer;

const QString wrongInterfaceId = QStringLiteral("com.vovudidazov.test.wronginterface");

class InstalledWidgetsSectionTest : public test::MarketplaceFixture {
protected:
    MarketplaceInstaller::Configuration configuration() {
        MarketplaceInstaller::BundleHost host;
        host.unload = [this](const QString& id) { marketplace.unloadWidget(id); };
        return {QUrl(), marketplace.widgetsDirectory(), temporary.path(), host};
    }
    // The row's description without its size, which depends on the build.
    static QString sourceAndStatus(const tunewell::SettingsRow* row) {
        const QStringList parts = row->description().value_or(QString()).split(QStringLiteral(" \u00B7 "));
        return parts.size() == 3 ? parts[0] + QLatin1Char('|') + parts[1] : QString();
    }

    QTemporaryDir temporary;
    MarketplaceInstaller installer{marketplace, configuration()};
    InstalledWidgetsSection section{marketplace, installer, desktop.fileViewer()};
};

TEST_F(InstalledWidgetsSectionTest, a_bundle_placed_by_hand_is_listed_as_local_and_loaded_once_the_page_shows) {
    ASSERT_FALSE(install(QStringLiteral("HelloWidget")).isEmpty());
    EXPECT_TRUE(section.rows().empty());
    EXPECT_FALSE(section.emptyState()->isHidden()) << "empty until the page is shown";

    section.show();

    ASSERT_EQ(section.rows().size(), 1u);
    const tunewell::SettingsRow* row = section.rows()[0];
    EXPECT_EQ(row->title(), QStringLiteral("Hello Widget"));
    EXPECT_EQ(sourceAndStatus(row), QStringLiteral("Local|Loaded"));
    ASSERT_EQ(section.installedWidgets().size(), 1u);
    EXPECT_TRUE(row->description()->endsWith(fileSizeText(section.installedWidgets()[0].bundleSize)));
    EXPECT_GT(section.installedWidgets()[0].bundleSize, 0);
    EXPECT_NE(marketplace.provider(test::exampleId), nullptr) << "showing the page ran the loading pass";
    EXPECT_TRUE(section.emptyState()->isHidden());
}

TEST_F(InstalledWidgetsSectionTest, sizes_read_in_decimal_units_as_in_the_detail_sheet) {
    const QString bundle = QDir(marketplace.widgetsDirectory()).filePath(QStringLiteral("Sized.bundle"));
    ASSERT_TRUE(QDir().mkpath(bundle));
    QFile payload(bundle + QStringLiteral("/payload"));
    ASSERT_TRUE(payload.open(QIODevice::WriteOnly));
    ASSERT_TRUE(payload.resize(1234567));
    payload.close();

    section.show();
    ASSERT_EQ(section.rows().size(), 1u);
    EXPECT_TRUE(section.rows()[0]->description()->endsWith(QStringLiteral(" \u00B7 1.2 MB")))
        << section.rows()[0]->description()->toStdString();
}

TEST_F(InstalledWidgetsSectionTest, a_marketplace_bundle_that_fails_to_load_is_listed_as_marketplace_and_not_loaded) {
    ASSERT_FALSE(install(QStringLiteral("WrongInterfaceProbe")).isEmpty());
    SettingsStore::write(SettingsKeys::installedMarketplaceWidgetHashes(), {{wrongInterfaceId, QStringLiteral("h1")}});

    section.show();

    ASSERT_EQ(section.rows().size(), 1u);
    EXPECT_EQ(section.rows()[0]->title(), QStringLiteral("WrongInterfaceProbe")) << "its bundle name";
    EXPECT_EQ(sourceAndStatus(section.rows()[0]), QStringLiteral("Marketplace|Not Loaded"));
    section.reload();
    EXPECT_EQ(sourceAndStatus(section.rows()[0]), QStringLiteral("Marketplace|Not Loaded"))
        << "a later pass keeps the record of a bundle still installed";
}

TEST_F(InstalledWidgetsSectionTest, later_changes_of_the_marketplace_list_the_folder_again) {
    section.show();
    EXPECT_TRUE(section.rows().empty());
    ASSERT_FALSE(install(QStringLiteral("HelloWidget")).isEmpty());

    marketplace.raiseGeneration();

    EXPECT_TRUE(test::waitUntil([&] { return section.rows().size() == 1; }));
    EXPECT_EQ(sourceAndStatus(section.rows()[0]), QStringLiteral("Local|Loaded"));
}

class InstalledWidgetsRemoval : public InstalledWidgetsSectionTest, public ::testing::WithParamInterface<double> {};

TEST_P(InstalledWidgetsRemoval, removing_the_last_widget_unloads_deletes_it_and_shows_the_empty_state) {
    SettingsStore::write(SettingsKeys::globalAnimationSpeed(), GetParam());
    const QString bundle = install(QStringLiteral("HelloWidget"));
    ASSERT_FALSE(bundle.isEmpty());
    section.show();
    ASSERT_EQ(section.rows().size(), 1u);
    EXPECT_TRUE(section.emptyState()->isHidden());

    section.removeButton(0)->click();

    EXPECT_TRUE(test::waitUntil([&] { return section.rows().empty(); }));
    EXPECT_FALSE(QFileInfo::exists(bundle));
    EXPECT_EQ(marketplace.provider(test::exampleId), nullptr);
    EXPECT_FALSE(section.emptyState()->isHidden());
    EXPECT_EQ(section.emptyState()->title(), QStringLiteral("No Widgets Installed"));
    EXPECT_EQ(section.isAnimatingRemoval(), GetParam() < 3.99) << "the row slides out unless animations are off";
    EXPECT_TRUE(test::waitUntil([&] { return !section.isAnimatingRemoval(); }));
}

INSTANTIATE_TEST_SUITE_P(AnimationSpeeds, InstalledWidgetsRemoval, ::testing::Values(1.0, 2.0, 4.0));

TEST_F(InstalledWidgetsSectionTest, open_folder_creates_a_missing_widgets_folder_and_reveal_selects_the_bundle) {
    const QString folder = marketplace.widgetsDirectory();
    ASSERT_FALSE(QFileInfo::exists(folder));

    section.openFolderButton()->click();

    EXPECT_TRUE(QFileInfo(folder).isDir());
    const QList<QUrl> folderUrl{QUrl::fromLocalFile(folder)};
    ASSERT_EQ(desktop.fileViewer().calls().size(), 1u);
    EXPECT_EQ(desktop.fileViewer().calls()[0],
              (SimFileViewer::Call{SimFileViewer::Request::showFoldersInFileViewer, folderUrl, {}}));

    const QString bundle = install(QStringLiteral("HelloWidget"));
    section.show();
    ASSERT_EQ(section.rows().size(), 1u);
    section.revealButton(0)->click();
    ASSERT_EQ(desktop.fileViewer().calls().size(), 2u);
    EXPECT_EQ(desktop.fileViewer().calls()[1],
              (SimFileViewer::Call{SimFileViewer::Request::selectInFileViewer, {QUrl::fromLocalFile(bundle)}, {}}));
}

} // namespace
} // namespace quayline
