/*
 * Drives the settings section that lists installed widget bundles, with its Remove and Reveal
 * buttons and its empty state. The fixture joins the section to a marketplace, an installer and a
 * simulated file viewer. Tests put bundles in the widgets folder, show the section, which loads
 * and lists them, then press buttons and compare rows, folders and loaded providers. Bundles are
 * normally in place before section.show(); later ones are listed when the marketplace changes.
 * Remove only queues its work, so events must run before the result can be checked.
 */
#include "widgets/framework/marketplace/InstalledWidgetsSection.h"

#include "MarketplaceBundles.h"
#include "platform/sim/SimFileViewer.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/ScopedFilePermissionsObeyed.h"
#include "support/WaitUntil.h"
#include "tunewell/SettingsEmptyState.h"
#include "tunewell/SettingsRow.h"
#include "widgets/framework/marketplace/FileSizeText.h"
#include "widgets/framework/marketplace/MarketplaceInstaller.h"
#include "widgets/framework/marketplace/WidgetBundle.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <optional>

namespace quayline {
namespace {

using platform::sim::SimFileViewer;

// Must be the identifier that WrongInterfaceProbe declares: the marketplace record is written
// under it, and the row reads "Marketplace" only when the two match.
const QString wrongInterfaceId = QStringLiteral("com.vovudidazov.test.wronginterface");

class InstalledWidgetsSectionTest : public test::MarketplaceFixture {
protected:
    // The unload callback leads back to the fixture's own marketplace and captures the fixture, so
    // the installer that holds it must not outlive the fixture. Being a member, it doesn't.
    MarketplaceInstaller::Configuration configuration() {
        MarketplaceInstaller::BundleHost host;
        host.unload = [this](const QString& id) { marketplace.unloadWidget(id); };
        return {QUrl(), marketplace.widgetsDirectory(), temporary.path(), host};
    }
    // The second line of the row's description: why it is not loaded, or why it could not be removed.
    static QString why(const tunewell::SettingsRow* row) {
        // Takes everything after the first line break, and gives an empty string when the
        // description is absent or has one line.
        return row->description().value_or(QString()).section(QLatin1Char('\n'), 1);
    }
    // Finds a row by the bundle path it carries as a property, or gives -1. The index also selects
    // the row's buttons, and it holds only until the list changes.
    int rowOf(const QString& bundlePath) const {
        const std::vector<tunewell::SettingsRow*> rows = section.rows();
        for (std::size_t index = 0; index < rows.size(); ++index)
            if (rows[index]->property("bundlePath").toString() == bundlePath) return int(index);
        return -1;
    }
    // Presses the row's Remove; the removal, queued behind the press, is run.
    void removeRow(const QString& bundlePath) {
        const int row = rowOf(bundlePath);
        // With no such row this leaves the helper only; the calling test goes on with the failure
        // recorded.
        ASSERT_GE(row, 0) << bundlePath.toStdString();
        section.removeButton(row)->click();
        QCoreApplication::sendPostedEvents();
    }
    // The row's description without its size, which depends on the build.
    static QString sourceAndStatus(const tunewell::SettingsRow* row) {
        // The first line reads source, status and size, parted by middle dots: "Local · Loaded ·
        // 1.2 MB" becomes "Local|Loaded". A second line stays attached to the size and is dropped
        // with it. Any other number of parts gives an empty string, which fails the comparison in
        // the test.
        const QStringList parts = row->description().value_or(QString()).split(QStringLiteral(" \u00B7 "));
        return parts.size() == 3 ? parts[0] + QLatin1Char('|') + parts[1] : QString();
    }

    // The order of these members matters: configuration() reads this folder's path while the
    // installer is being built, and the section takes the finished installer.
    QTemporaryDir temporary;
    MarketplaceInstaller installer{marketplace, configuration()};
    InstalledWidgetsSection section{marketplace, installer, desktop.fileViewer()};
};

TEST_F(InstalledWidgetsSectionTest, a_bundle_placed_by_hand_is_listed_as_local_and_loaded_once_the_page_shows) {
    ASSERT_FALSE(install(QStringLiteral("HelloWidget")).isEmpty());
    EXPECT_TRUE(section.rows().empty());
    // isHidden() asks about the widget's own state. isVisible() would be false here in either
    // case, because the section around it is not shown yet.
    EXPECT_FALSE(section.emptyState()->isHidden()) << "empty until the page is shown";

    section.show();

    ASSERT_EQ(section.rows().size(), 1u);
    const tunewell::SettingsRow* row = section.rows()[0];
    EXPECT_EQ(row->title(), QStringLiteral("Hello Widget"));
    EXPECT_EQ(sourceAndStatus(row), QStringLiteral("Local|Loaded"));
    ASSERT_EQ(section.installedWidgets().size(), 1u);
    EXPECT_TRUE(row->description()->endsWith(fileSizeText(section.installedWidgets()[0].bundleSize)));
    // Rules out that the size text above matched only because nothing had been measured.
    EXPECT_GT(section.installedWidgets()[0].bundleSize, 0);
    EXPECT_NE(marketplace.provider(test::exampleId), nullptr) << "showing the page ran the loading pass";
    EXPECT_TRUE(section.emptyState()->isHidden());
}

TEST_F(InstalledWidgetsSectionTest, sizes_read_in_decimal_units_as_in_the_detail_sheet) {
    const QString bundle = QDir(marketplace.widgetsDirectory()).filePath(QStringLiteral("Sized.bundle"));
    ASSERT_TRUE(QDir().mkpath(bundle));
    QFile payload(bundle + QStringLiteral("/payload"));
    ASSERT_TRUE(payload.open(QIODevice::WriteOnly));
    // Sets the length without writing the bytes. In decimal units 1234567 / 1000000 is 1.23, which
    // the row shows as 1.2 MB.
    ASSERT_TRUE(payload.resize(1234567));
    payload.close();

    section.show();
    ASSERT_EQ(section.rows().size(), 1u);
    // Its first line: the next one says why the folder, which has no description, is not loaded.
    EXPECT_TRUE(section.rows()[0]->description()->section(QLatin1Char('\n'), 0, 0).endsWith(QStringLiteral(" \u00B7 1.2 MB")))
        << section.rows()[0]->description()->toStdString();
}

TEST_F(InstalledWidgetsSectionTest, a_marketplace_bundle_that_fails_to_load_is_listed_as_marketplace_and_not_loaded) {
    ASSERT_FALSE(install(QStringLiteral("WrongInterfaceProbe")).isEmpty());
    // Stands for an earlier marketplace install: a record of identifier and hash. It must be
    // written before show(), whose listing decides between "Marketplace" and "Local". The hash
    // itself plays no part in these checks.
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

    // The section is already on show, so this change of generation is what prompts the new
    // listing. The wait below allows for it to happen later, in the event loop.
    marketplace.raiseGeneration();

    EXPECT_TRUE(test::waitUntil([&] { return section.rows().size() == 1; }));
    EXPECT_EQ(sourceAndStatus(section.rows()[0]), QStringLiteral("Local|Loaded"));
}

// The parameter is the global animation speed, which decides whether the removed row slides out.
class InstalledWidgetsRemoval : public InstalledWidgetsSectionTest, public ::testing::WithParamInterface<double> {};

TEST_P(InstalledWidgetsRemoval, removing_the_last_widget_unloads_deletes_it_and_shows_the_empty_state) {
    SettingsStore::write(SettingsKeys::globalAnimationSpeed(), GetParam());
    const QString bundle = install(QStringLiteral("HelloWidget"));
    ASSERT_FALSE(bundle.isEmpty());
    section.show();
    ASSERT_EQ(section.rows().size(), 1u);
    EXPECT_TRUE(section.emptyState()->isHidden());

    section.removeButton(0)->click();

    // The click has only queued the removal, so the test lets the event loop run until the row is
    // gone.
    EXPECT_TRUE(test::waitUntil([&] { return section.rows().empty(); }));
    EXPECT_FALSE(QFileInfo::exists(bundle));
    EXPECT_EQ(marketplace.provider(test::exampleId), nullptr);
    EXPECT_FALSE(section.emptyState()->isHidden());
    EXPECT_EQ(section.emptyState()->title(), QStringLiteral("No Widgets Installed"));
    // The row leaves rows() before its slide ends, so the list can be empty while the animation
    // still runs. The next wait sees it through.
    EXPECT_EQ(section.isAnimatingRemoval(), GetParam() < 3.99) << "the row slides out unless animations are off";
    EXPECT_TRUE(test::waitUntil([&] { return !section.isAnimatingRemoval(); }));
}

// 1.0 and 2.0 animate the removal. 4.0 is past the limit of 3.99, so no animation may be running
// once the list is empty.
INSTANTIATE_TEST_SUITE_P(AnimationSpeeds, InstalledWidgetsRemoval, ::testing::Values(1.0, 2.0, 4.0));

// A second folder of the example's id: its row is its own, says why it is not loaded, and its Remove takes that folder
// alone; the example stays loaded in its stack.
TEST_F(InstalledWidgetsSectionTest, an_impostor_of_a_loaded_id_has_its_own_row_and_its_remove_takes_only_its_folder) {
    const QString hello = install(QStringLiteral("HelloWidget"));
    const QString impostor = install(QStringLiteral("Impostor"));
    section.show();
    ASSERT_EQ(section.rows().size(), 2u);
    // Rows are looked up by path, so the test doesn't depend on the order in which the two bundles
    // are listed.
    const tunewell::SettingsRow* helloRow = section.rows()[std::size_t(rowOf(hello))];
    const tunewell::SettingsRow* impostorRow = section.rows()[std::size_t(rowOf(impostor))];
    EXPECT_EQ(helloRow->title(), QStringLiteral("Hello Widget"));
    EXPECT_EQ(sourceAndStatus(helloRow), QStringLiteral("Local|Loaded"));
    EXPECT_EQ(impostorRow->title(), QStringLiteral("Impostor"));
    EXPECT_EQ(sourceAndStatus(impostorRow), QStringLiteral("Local|Not Loaded"));
    EXPECT_EQ(why(impostorRow), QStringLiteral("Another installed widget already uses its identifier."));
    // The message describes the failure: an entry in this list would mean that the second bundle's
    // code had run before it was turned away.
    EXPECT_EQ(witnesses(), QStringList()) << "the impostor's code ran";

    removeRow(impostor);

    EXPECT_FALSE(QFileInfo::exists(impostor));
    EXPECT_TRUE(QFileInfo(hello).isDir());
    EXPECT_NE(marketplace.provider(test::exampleId), nullptr);
    ASSERT_EQ(section.rows().size(), 1u);
    // Fetches the row again and leaves helloRow alone, since the removal may have replaced the row
    // objects.
    EXPECT_EQ(sourceAndStatus(section.rows()[0]), QStringLiteral("Local|Loaded"));
}

// A folder whose identifier cannot be read: its Remove takes that folder.
class UnreadableBundleRemoval : public InstalledWidgetsSectionTest,
                                public ::testing::WithParamInterface<std::optional<QByteArray>> {};

TEST_P(UnreadableBundleRemoval, removes_the_rows_own_folder) {
    const QString bundle = install(QStringLiteral("HelloWidget"), QStringLiteral("Nameless.bundle"));
    ASSERT_FALSE(bundle.isEmpty());
    const QString info = bundle + QStringLiteral("/Contents/Info.plist");
    ASSERT_TRUE(QFile::remove(info));
    // Without a parameter the description stays missing; otherwise the given bytes take its place.
    if (GetParam()) {
        // Closed at the end of this block, so the bytes are on disk before the section reads the
        // folder.
        QFile file(info);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(*GetParam()), GetParam()->size());
    }
    section.show();
    ASSERT_EQ(section.rows().size(), 1u);
    EXPECT_EQ(why(section.rows()[0]), QStringLiteral("Its description is missing, unreadable or names no identifier."));

    removeRow(bundle);

    EXPECT_FALSE(QFileInfo::exists(bundle));
    EXPECT_TRUE(section.rows().empty());
}

// Three ways to leave a bundle without a readable identifier: no file, XML that breaks off in the
// middle, and a file one byte over the size limit.
INSTANTIATE_TEST_SUITE_P(Descriptions, UnreadableBundleRemoval,
                         ::testing::Values(std::nullopt, QByteArray("<plist><dict><key>CFBundle"),
                                           QByteArray(WidgetBundle::maximumInfoBytes + 1, ' ')),
                         [](const ::testing::TestParamInfo<std::optional<QByteArray>>& info) {
                             // The 100 only tells the short broken text from the oversized one
                             // when naming the cases; it is no limit of the section's.
                             return !info.param ? "missing" : info.param->size() > 100 ? "oversized" : "malformed";
                         });

TEST_F(InstalledWidgetsSectionTest, removing_a_bundle_that_is_a_link_removes_the_link_and_nothing_it_points_to) {
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    // The target is a complete copy of a bundle that loads in other tests, so being reached
    // through a link is what keeps it from loading here.
    const QString target = test::copyBundle(test::builtBundle(QStringLiteral("HelloWidget")), elsewhere.path());
    // The folder must exist first, or the link cannot be made in it.
    ASSERT_TRUE(QDir().mkpath(marketplace.widgetsDirectory()));
    const QString link = QDir(marketplace.widgetsDirectory()).filePath(QStringLiteral("Linked.bundle"));
    ASSERT_TRUE(QFile::link(target, link));
    section.show();
    ASSERT_EQ(section.rows().size(), 1u);
    EXPECT_EQ(sourceAndStatus(section.rows()[0]), QStringLiteral("Local|Not Loaded"));

    removeRow(link);

    // isSymLink() looks at the link itself, whereas exists() would follow it. The next line then
    // checks a file inside the target, to show that removal did not reach through the link.
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(target + QStringLiteral("/Contents/Info.plist")));
    EXPECT_TRUE(section.rows().empty());
}

TEST_F(InstalledWidgetsSectionTest, a_folder_that_cannot_be_removed_stays_listed_and_its_row_says_why) {
    const QString bundle = install(QStringLiteral("WrongInterfaceProbe"));
    section.show();
    ASSERT_EQ(section.rows().size(), 1u);
    // Removing an entry needs write permission on the folder that holds it. Without that the
    // removal fails, while reading and entering the folder, which listing needs, still work.
    ASSERT_TRUE(QFile::setPermissions(marketplace.widgetsDirectory(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    {
        test::ScopedFilePermissionsObeyed obeyed;
        removeRow(bundle);
    }
    // Given back before the checks, because a failed ASSERT ends the test and would leave the
    // folder read-only.
    ASSERT_TRUE(QFile::setPermissions(marketplace.widgetsDirectory(),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    ASSERT_EQ(section.rows().size(), 1u);
    // The line starts with the reason the bundle is not loaded, and the failed removal is added
    // after it, hence endsWith().
    EXPECT_TRUE(why(section.rows()[0]).endsWith(QStringLiteral("It could not be removed: Permission denied.")))
        << why(section.rows()[0]).toStdString();
    EXPECT_TRUE(QFileInfo(bundle).isDir());
}

// A bundle the crash guard set aside is listed as set aside, with Remove.
TEST_F(InstalledWidgetsSectionTest, a_bundle_set_aside_is_listed_as_set_aside_and_can_be_removed) {
    // The same bundle that loads in other tests, under another folder name. The ".quarantined"
    // ending alone turns "Loaded" into "Set Aside", while the title is still read from its
    // description.
    const QString bundle = install(QStringLiteral("HelloWidget"), QStringLiteral("HelloWidget.bundle.quarantined"));
    section.show();
    ASSERT_EQ(section.rows().size(), 1u);
    EXPECT_EQ(section.rows()[0]->title(), QStringLiteral("Hello Widget"));
    EXPECT_EQ(sourceAndStatus(section.rows()[0]), QStringLiteral("Local|Set Aside"));
    EXPECT_EQ(marketplace.provider(test::exampleId), nullptr) << "nothing loads it";

    removeRow(bundle);

    EXPECT_FALSE(QFileInfo::exists(bundle));
    EXPECT_TRUE(section.rows().empty());
}

TEST_F(InstalledWidgetsSectionTest, open_folder_creates_a_missing_widgets_folder_and_reveal_selects_the_bundle) {
    const QString folder = marketplace.widgetsDirectory();
    // The folder has to be missing at this point, or the check after the click would not show that
    // the button creates it.
    ASSERT_FALSE(QFileInfo::exists(folder));

    section.openFolderButton()->click();

    EXPECT_TRUE(QFileInfo(folder).isDir());
    const QList<QUrl> folderUrl{QUrl::fromLocalFile(folder)};
    ASSERT_EQ(desktop.fileViewer().calls().size(), 1u);
    // Opening asks the viewer to show the folder itself. Reveal, further down, makes a different
    // request, which selects the bundle inside its folder.
    EXPECT_EQ(desktop.fileViewer().calls()[0],
              (SimFileViewer::Call{SimFileViewer::Request::showFoldersInFileViewer, folderUrl, {}}));

    const QString bundle = install(QStringLiteral("HelloWidget"));
    section.show();
    ASSERT_EQ(section.rows().size(), 1u);
    section.revealButton(0)->click();
    // The viewer keeps its calls in order, so the one from Open Folder is still first and Reveal's
    // is second.
    ASSERT_EQ(desktop.fileViewer().calls().size(), 2u);
    EXPECT_EQ(desktop.fileViewer().calls()[1],
              (SimFileViewer::Call{SimFileViewer::Request::selectInFileViewer, {QUrl::fromLocalFile(bundle)}, {}}));
}

} // namespace
} // namespace quayline
