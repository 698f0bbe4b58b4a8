/*
 * Runs MarketplaceInstaller against the fixture's test server and checks what it leaves on disk,
 * in the settings and with the loader. A test typically serves an archive or manifest, starts an
 * install or fetch, waits for its callback, and then compares the widget folder, the temporary
 * folder, the stored hashes and the generation. The loader is replaced by callbacks that record
 * each call and can be told to refuse, so no bundle code runs. Archives that must be refused are
 * listed in a table at the end, and each starts from a good installed copy.
 */
#include "widgets/framework/marketplace/MarketplaceInstaller.h"

#include "BundleArchiveMaker.h"
#include "MarketplaceServerFixture.h"
#include "settings/store/SettingsStore.h"
#include "widgets/framework/marketplace/MarketplaceManifest.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <optional>

namespace quayline {
namespace {

const QString widgetId = QStringLiteral("com.example.ticker");
// Without its .zip ending this is Example.bundle, the top folder makeArchive puts in an archive by
// default. An archive whose top folder differs from its file name is refused.
const QString archiveName = QStringLiteral("Example.bundle.zip");

// An installer over a folder of the test's own, with a loader that only records.
class MarketplaceInstallerTest : public test::MarketplaceServerFixture {
protected:
    // The callbacks capture the fixture, so an installer built from this configuration must not
    // outlive it.
    MarketplaceInstaller::Configuration configuration(QUrl baseUrl) {
        MarketplaceInstaller::BundleHost host;
        host.loadAndRegister = [this](const QString& path, const QString& expectedId) {
            // The folder is listed during the call, before the loader answers. That snapshot is
            // how a test can tell what was on disk at the moment of loading.
            loads.push_back({path, expectedId, widgetFolder()});
            // A refused load is still recorded in loads but leaves registered alone, so the path
            // of the previous copy stays there.
            if (!loadSucceeds) return false;
            registered[expectedId] = path;
            return true;
        };
        host.unload = [this](const QString& id) {
            unloaded.push_back(id);
            registered.erase(id);
        };
        return {std::move(baseUrl), widgets, root.filePath(QStringLiteral("tmp")), host};
    }

    // A zip made by python3's zipfile, outside the folders the installer may write to.
    QString makeArchive(const QString& kind, const QString& version = QStringLiteral("1"),
                        const QString& folder = QStringLiteral("Example.bundle")) {
        // Kind and version are both in the name, so good-1.zip and good-2.zip exist side by side
        // and can be hashed or served again later.
        const QString path = archives.filePath(kind + QLatin1Char('-') + version + QStringLiteral(".zip"));
        QString output;
        // Not an ASSERT, which cannot be used in a function that returns a value. The path from
        // escapedAbsolute() is handed to the maker so that expectNothingEscaped() later looks at
        // the very same place.
        EXPECT_TRUE(test::makeBundleArchive(kind, path, folder, widgetId, version, escapedAbsolute(), &output))
            << output.toStdString();
        return path;
    }
    // Serves each archive under the same name, so a later call replaces what an earlier entry
    // would download. The hash is taken from the file itself, so the entry installs as it stands;
    // tests then change single fields to get an update or a refusal.
    MarketplaceWidgetEntry serveEntry(const QString& archive) {
        server.serveFile(QStringLiteral("/bundles/") + archiveName, archive);
        MarketplaceWidgetEntry entry;
        entry.id = widgetId;
        entry.name = QStringLiteral("Ticker");
        entry.bundleFilename = archiveName;
        entry.sha256 = test::archiveSha256(archive);
        return entry;
    }
    std::optional<MarketplaceError> install(const MarketplaceWidgetEntry& entry) {
        return installAndWait(installer, entry);
    }
    // Turns the callback into a return value by waiting for it. If it never comes, the expectation
    // fails and a default result is returned.
    MarketplaceInstaller::ManifestResult fetchManifest() {
        std::optional<MarketplaceInstaller::ManifestResult> outcome;
        installer.fetchManifest([&](MarketplaceInstaller::ManifestResult result) { outcome = std::move(result); });
        EXPECT_TRUE(test::waitUntil([&] { return outcome.has_value(); }, std::chrono::seconds(30)));
        return outcome.value_or(MarketplaceInstaller::ManifestResult{});
    }
    // Hidden names are listed too, since the installer's download and work names start with a dot.
    // A folder that does not exist gives an empty list.
    QStringList widgetFolder() const {
        return QDir(widgets).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    QString escapedAbsolute() const { return root.filePath(QStringLiteral("escaped-absolute")); }
    // The first eight digits of the archive's hash go into the folder name: a hash starting
    // 0a1b2c3d gives Example-0a1b2c3d.bundle. Different archives thus get different names, and an
    // old and a new copy can lie next to each other during an update.
    static QString installedName(const QString& archive) {
        return QStringLiteral("Example-") + test::archiveSha256(archive).left(8) + QStringLiteral(".bundle");
    }
    SettingsKeys::MarketplaceWidgetHashes hashes() const {
        return SettingsStore::read(SettingsKeys::installedMarketplaceWidgetHashes());
    }

    // One call of the loader, with the contents of the widget folder as they were during that
    // call.
    struct Load {
        QString path;
        QString expectedId;
        QStringList folderAtLoad;
    };

    QTemporaryDir root;
    // Derived from root, which therefore has to be declared first. The folder is not created here;
    // a test that needs it before an install makes it itself.
    QString widgets = root.filePath(QStringLiteral("data/VovudidaZov/Widgets"));
    bool loadSucceeds = true;
    std::vector<Load> loads;
    std::vector<QString> unloaded;
    std::map<QString, QString> registered;
    // Declared last because its configuration reads root and widgets, and its callbacks use loads,
    // unloaded and registered. Members are destroyed in reverse order, so the installer goes
    // before the records it writes to.
    MarketplaceInstaller installer{marketplace, configuration(server.baseUrl())};
};

TEST_F(MarketplaceInstallerTest, the_manifest_is_fetched_and_decoded_and_an_oversized_one_is_stopped) {
    MarketplaceManifest manifest;
    manifest.schemaVersion = 1;
    MarketplaceWidgetEntry entry;
    entry.id = widgetId;
    entry.name = QStringLiteral("Ticker");
    entry.bundleFilename = archiveName;
    entry.sha256 = QStringLiteral("ab");
    entry.maxSlotSpan = 3;
    manifest.widgets = {entry};
    server.serve(QStringLiteral("/manifest.json"), QJsonDocument(manifest.toJson()).toJson());
    const auto fetched = fetchManifest();
    ASSERT_FALSE(fetched.error) << fetched.error->localizedDescription().toStdString();
    // The entry went out through toJson() and came back through the installer's decoder, so a
    // field lost on either side makes this fail.
    EXPECT_EQ(fetched.widgets, manifest.widgets);

    // One GiB is 256 times the 4 MiB limit the error has to name, so the fetch must end on its
    // size and not by reading everything.
    server.serveZeros(QStringLiteral("/manifest.json"), qint64(1) * 1024 * 1024 * 1024, false);
    const auto oversized = fetchManifest();
    ASSERT_TRUE(oversized.error);
    EXPECT_EQ(oversized.error->errorCase(), MarketplaceError::Case::platformError);
    EXPECT_TRUE(oversized.error->localizedDescription().contains(QStringLiteral("4 MiB")));
}

TEST_F(MarketplaceInstallerTest, without_a_server_address_nothing_is_sent) {
    // The fixture's server is up all the while, so a count of zero requests means none was sent.
    // The callback must still arrive, with an error that has a text to show.
    MarketplaceInstaller unconfigured(marketplace, configuration(QUrl()));
    std::optional<MarketplaceInstaller::ManifestResult> outcome;
    unconfigured.fetchManifest([&](MarketplaceInstaller::ManifestResult result) { outcome = std::move(result); });
    ASSERT_TRUE(test::waitUntil([&] { return outcome.has_value(); }));
    ASSERT_TRUE(outcome->error);
    EXPECT_FALSE(outcome->error->localizedDescription().isEmpty());
    EXPECT_EQ(server.requestCount(QStringLiteral("/manifest.json")), 0);
}

TEST_F(MarketplaceInstallerTest, update_marks_follow_the_catalogue_and_a_failed_fetch_keeps_them) {
    SettingsStore::write(SettingsKeys::installedMarketplaceWidgetHashes(),
                         {{"changed", "old"}, {"same", "s"}, {"tooNew", "old"}, {"droppedSource", "oldSource"}});
    // The source hash and the feature level are optional. Leaving them out lets a row test what is
    // compared in their place.
    auto entry = [](const char* id, std::optional<QString> source, QString sha, std::optional<int> level) {
        MarketplaceWidgetEntry e;
        e.id = QString::fromLatin1(id);
        e.sourceHash = std::move(source);
        e.sha256 = std::move(sha);
        e.requiresFeatureLevel = level;
        return e;
    };
    MarketplaceManifest manifest{
        1,
        {entry("changed", QStringLiteral("new"), "x", 2), entry("same", QStringLiteral("s"), "x", std::nullopt),
         entry("tooNew", QStringLiteral("new"), "x", 3), entry("droppedSource", std::nullopt, "archive", std::nullopt),
         entry("notInstalled", QStringLiteral("n"), "x", std::nullopt)}};
    server.serve(QStringLiteral("/manifest.json"), QJsonDocument(manifest.toJson()).toJson());
    bool refreshed = false;
    installer.refreshUpdates([&] { refreshed = true; });
    ASSERT_TRUE(test::waitUntil([&] { return refreshed; }, std::chrono::seconds(30)));
    // The entry changed differs from its stored hash and needs level 2, which this client meets.
    // The entry same matches. The entry tooNew differs but needs level 3. The entry droppedSource
    // has no source hash, so its archive hash is compared with the stored oldSource and differs.
    // The entry notInstalled has no stored hash and is never an update.
    const std::set<QString> expected{"changed", "droppedSource"};
    EXPECT_EQ(SettingsStore::read(SettingsKeys::marketplaceWidgetIdsWithUpdates()), expected);
    EXPECT_TRUE(MarketplaceInstaller::hasUpdate(manifest.widgets[0]));
    EXPECT_FALSE(MarketplaceInstaller::hasUpdate(manifest.widgets[2])) << "needs a newer client";

    server.serve(QStringLiteral("/manifest.json"), "<html>down</html>", 503);
    // Reset, or the wait below would end at once on the first refresh. The callback runs after a
    // failed fetch as well but carries no error, so the stored marks are what shows the outcome.
    refreshed = false;
    installer.refreshUpdates([&] { refreshed = true; });
    ASSERT_TRUE(test::waitUntil([&] { return refreshed; }, std::chrono::seconds(30)));
    EXPECT_EQ(SettingsStore::read(SettingsKeys::marketplaceWidgetIdsWithUpdates()), expected);
}

TEST_F(MarketplaceInstallerTest, an_install_lands_one_bundle_under_its_hash_name_with_its_bookkeeping) {
    // Two marks are set beforehand: the install has to clear its own and leave the other.
    SettingsStore::write(SettingsKeys::marketplaceWidgetIdsWithUpdates(), {widgetId, QStringLiteral("other")});
    const QString archive = makeArchive(QStringLiteral("good"));
    const auto entry = serveEntry(archive);
    ASSERT_FALSE(install(entry));

    const QString name = installedName(archive);
    EXPECT_EQ(widgetFolder(), QStringList{name}) << "no download or work folder is left behind";
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].path, widgets + QLatin1Char('/') + name);
    EXPECT_EQ(loads[0].expectedId, widgetId);
    // The entry has no source hash, so the archive's hash is what gets stored. Update marks are
    // later decided against this value.
    EXPECT_EQ(hashes(), (SettingsKeys::MarketplaceWidgetHashes{{widgetId, entry.sha256}}));
    // The entry never set maxSlotSpan; a span of 2 is recorded for it all the same.
    EXPECT_EQ(SettingsStore::read(SettingsKeys::marketplaceWidgetMaxSlotSpans()).at(widgetId), 2);
    EXPECT_EQ(SettingsStore::read(SettingsKeys::marketplaceWidgetIdsWithUpdates()),
              std::set<QString>{QStringLiteral("other")});
    EXPECT_EQ(generation(), 1);
    EXPECT_TRUE(QDir(root.filePath(QStringLiteral("tmp"))).isEmpty());

    // Nothing in the bundle is writable by others, whatever the archive said.
    QDirIterator files(loads[0].path, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QFileInfo info(files.next());
        EXPECT_FALSE(info.permissions() & (QFileDevice::WriteGroup | QFileDevice::WriteOther))
            << info.filePath().toStdString();
    }
    // Taking away write permission must not take execute permission with it.
    EXPECT_TRUE(QFileInfo(loads[0].path + QStringLiteral("/Contents/Linux/libexample.so")).isExecutable());
}

TEST_F(MarketplaceInstallerTest, an_update_replaces_the_old_copy_only_after_the_new_one_has_loaded) {
    const QString first = makeArchive(QStringLiteral("good"), QStringLiteral("1"));
    ASSERT_FALSE(install(serveEntry(first)));
    const QString second = makeArchive(QStringLiteral("good"), QStringLiteral("2"));
    auto update = serveEntry(second);
    // A source hash and a span the first install did not have, so the checks below can tell
    // whether the bookkeeping was replaced or left as it was.
    update.sourceHash = QStringLiteral("rev2");
    update.maxSlotSpan = 3;
    ASSERT_FALSE(install(update));

    ASSERT_EQ(loads.size(), 2u);
    // Together with the next check this fixes the order: the old folder is present while the new
    // one loads and gone once the install has finished. Deleting it first would leave no widget at
    // all if the load failed.
    EXPECT_TRUE(loads[1].folderAtLoad.contains(installedName(first))) << "the old copy was still there";
    EXPECT_EQ(widgetFolder(), QStringList{installedName(second)});
    // With a source hash in the entry, that is stored instead of the archive's hash.
    EXPECT_EQ(hashes().at(widgetId), "rev2");
    EXPECT_EQ(SettingsStore::read(SettingsKeys::marketplaceWidgetMaxSlotSpans()).at(widgetId), 3);
    EXPECT_EQ(marketplace.maxSlotSpan(widgetId), 3) << "the marketplace reads the new span, not a stale copy";
    EXPECT_EQ(generation(), 2);

    // The same archive once more takes another name beside the loaded copy, then replaces it.
    ASSERT_FALSE(install(update));
    // The hash is the same as that of the loaded copy, so installedName() cannot predict the
    // folder name this time. The test asks for exactly one folder, and for the registered path to
    // point at it.
    ASSERT_EQ(widgetFolder().size(), 1);
    EXPECT_EQ(registered.at(widgetId), widgets + QLatin1Char('/') + widgetFolder().first());
}

TEST_F(MarketplaceInstallerTest, an_update_that_fails_to_load_keeps_the_old_copy_and_deletes_the_new) {
    const QString first = makeArchive(QStringLiteral("good"), QStringLiteral("1"));
    const auto original = serveEntry(first);
    ASSERT_FALSE(install(original));
    const int before = generation();
    // From here on the loader records the call and refuses, which is the last point at which an
    // update can fail before the old copy would be replaced.
    loadSucceeds = false;
    const auto error = install(serveEntry(makeArchive(QStringLiteral("good"), QStringLiteral("2"))));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->errorCase(), MarketplaceError::Case::loadFailed);
    EXPECT_EQ(error->localizedDescription(), "The widget could not be loaded.");
    EXPECT_EQ(widgetFolder(), QStringList{installedName(first)});
    // The registration, the stored hash and the generation all still describe the first archive,
    // as if the update had not been tried.
    EXPECT_EQ(registered.at(widgetId), widgets + QLatin1Char('/') + installedName(first));
    EXPECT_EQ(hashes().at(widgetId), original.sha256);
    EXPECT_EQ(generation(), before);
}

// A server that sends a byte a second never lets the transfer time out on its own; one that brings almost nothing
// for the progress window fails, and a running download can be cancelled. Neither leaves anything behind.
class MarketplaceTrickleTest : public MarketplaceInstallerTest {
protected:
    // The hash merely has the length of a real one. Both tests end the transfer before there is a
    // complete archive to compare it with.
    MarketplaceWidgetEntry trickledEntry() {
        server.trickle(QStringLiteral("/bundles/") + archiveName, 6836, 1.0);
        MarketplaceWidgetEntry entry;
        entry.id = widgetId;
        entry.bundleFilename = archiveName;
        entry.sha256 = QString(64, u'0');
        return entry;
    }
    // Looks in the widget folder and the temporary folder alike, hidden names included, because
    // partial downloads and work folders have names that start with a dot.
    QStringList leftovers() const {
        QStringList found;
        for (const QString& folder : {widgets, root.filePath(QStringLiteral("tmp"))})
            found += QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        return found;
    }
};

TEST_F(MarketplaceTrickleTest, a_download_that_brings_too_little_for_its_window_fails_with_its_reason) {
    MarketplaceInstaller::Configuration quick = configuration(server.baseUrl());
    // Set on a copy of the configuration for an installer of its own. At a byte a second, a window
    // of 1.5 seconds brings one or two bytes, which is too little to count as progress.
    quick.progressWindowMs = 1500;
    MarketplaceInstaller slowServer(marketplace, quick);
    QElapsedTimer elapsed;
    elapsed.start();
    const std::optional<MarketplaceError> error = installAndWait(slowServer, trickledEntry());
    ASSERT_TRUE(error);
    EXPECT_EQ(error->errorCase(), MarketplaceError::Case::platformError);
    EXPECT_TRUE(error->localizedDescription().contains(QStringLiteral("stopped sending")))
        << error->localizedDescription().toStdString();
    // Far above the window, to allow for a slow machine, yet low enough to fail if the transfer
    // were simply left running.
    EXPECT_LT(elapsed.elapsed(), 30'000);
    EXPECT_FALSE(slowServer.isInstalling(widgetId));
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();
    EXPECT_TRUE(loads.empty());
}

TEST_F(MarketplaceTrickleTest, a_running_download_is_cancelled_and_leaves_nothing) {
    QSignalSpy changes(&installer, &MarketplaceInstaller::installsChanged);
    // A separate flag is needed because an empty outcome means success and would look the same as
    // a callback that has not run.
    bool finished = false;
    std::optional<MarketplaceError> outcome;
    installer.install(trickledEntry(), [&](std::optional<MarketplaceError> error) {
        finished = true;
        outcome = error;
    });
    // Checked with no wait after install(), so the widget has to count as installing from the call
    // itself and not from the first byte.
    ASSERT_TRUE(installer.isInstalling(widgetId));
    // Waits until the request has reached the server, so that the cancel meets a running transfer
    // and not one still about to start.
    ASSERT_TRUE(test::waitUntil([&] { return server.requestCount(QStringLiteral("/bundles/") + archiveName) > 0; }));
    installer.cancelInstall(widgetId);
    ASSERT_TRUE(test::waitUntil([&] { return finished; }));
    ASSERT_TRUE(outcome);
    // Cancelling ends through the same callback as any other outcome, with a case of its own, so a
    // caller can tell it from a failure.
    EXPECT_EQ(outcome->errorCase(), MarketplaceError::Case::cancelled);
    EXPECT_FALSE(installer.isInstalling(widgetId));
    EXPECT_EQ(changes.count(), 2) << "once as it started, once as it ended";
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();
    EXPECT_TRUE(hashes().empty());
}

// A kill leaves a partial download and a work folder; the next start removes them, and only them: the temporary
// folder is the session's runtime folder, where other programs keep names of their own, and a link is not followed.
TEST_F(MarketplaceInstallerTest, leftovers_of_a_stopped_download_go_at_start_and_nothing_else_does) {
    const QString tmp = root.filePath(QStringLiteral("tmp"));
    const QString outside = root.filePath(QStringLiteral("outside"));
    ASSERT_TRUE(QDir().mkpath(tmp) && QDir().mkpath(widgets) && QDir().mkpath(outside + QStringLiteral("/kept")));
    auto write = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
    };
    ASSERT_TRUE(write(outside + QStringLiteral("/kept/file")) && write(outside + QStringLiteral("/target.zip")));
    // One id names the real leftovers and the other the links, so that both fit in the same folder
    // without a clash.
    const QString uuid = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");
    const QString other = QStringLiteral("7c9e6679-7425-40de-944b-e07fc1f90ae7");
    for (const QString& folder : {widgets, tmp}) {
        const QDir dir(folder);
        // This file and the folder on the next line have the two full name shapes that the
        // installer owns: .download-, an id and .zip, and .install- followed by an id.
        ASSERT_TRUE(write(dir.filePath(QStringLiteral(".download-") + uuid + QStringLiteral(".zip"))));
        ASSERT_TRUE(dir.mkpath(QStringLiteral(".install-") + uuid + QStringLiteral("/Example.bundle")));
        // Another program's names that share the prefixes.
        ASSERT_TRUE(write(dir.filePath(QStringLiteral(".download-state"))));
        // Prefix and id both match here and just the ending differs, so a cleanup that compares
        // the start of the name would wrongly delete it.
        ASSERT_TRUE(write(dir.filePath(QStringLiteral(".download-") + uuid + QStringLiteral(".zip.part"))));
        ASSERT_TRUE(dir.mkpath(QStringLiteral(".install-cache/inner")));
        // Links named as ours: at most the link goes, never what it leads to.
        ASSERT_TRUE(QFile::link(outside + QStringLiteral("/kept"), dir.filePath(QStringLiteral(".install-") + other)));
        ASSERT_TRUE(QFile::link(outside + QStringLiteral("/target.zip"),
                                dir.filePath(QStringLiteral(".download-") + other + QStringLiteral(".zip"))));
    }

    installer.removeLeftovers();

    for (const QString& folder : {widgets, tmp}) {
        // QDir::System is needed to list a link whose target is gone. Without it, a link left
        // dangling by a wrong deletion would drop out of the list.
        QStringList left =
            QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);
        // This link may be removed or left, so it is taken out of the comparison. The link named
        // like a work folder has to stay.
        left.removeAll(QStringLiteral(".download-") + other + QStringLiteral(".zip"));
        // Sorts by plain character order, where digits come before letters, to match the order in
        // which kept is written out: 0f8f before state, 7c9e before cache.
        left.sort();
        const QStringList kept{QStringLiteral(".download-") + uuid + QStringLiteral(".zip.part"),
                               QStringLiteral(".download-state"), QStringLiteral(".install-") + other,
                               QStringLiteral(".install-cache")};
        EXPECT_EQ(left.join(u' ').toStdString(), kept.join(u' ').toStdString()) << folder.toStdString();
        EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/.install-cache/inner")));
    }
    // The targets are checked last and outside both folders: had a link been followed, the file
    // behind it would be missing here.
    EXPECT_TRUE(QFileInfo::exists(outside + QStringLiteral("/kept/file")));
    EXPECT_TRUE(QFileInfo::exists(outside + QStringLiteral("/target.zip")));
}

TEST_F(MarketplaceInstallerTest, removal_unloads_the_widget_and_takes_it_out_of_every_stack) {
    ASSERT_FALSE(install(serveEntry(makeArchive(QStringLiteral("good")))));
    // The stack holds the widget next to another one, so the test can tell removing a single
    // instance from clearing or deleting the stack.
    WidgetStackConfig stack = profiles.createWidgetStack();
    stack.widgetInstances = {WidgetInstance::make(widgetId), WidgetInstance::make(QStringLiteral("clock"))};
    profiles.saveWidgetStack(stack);
    const int before = generation();

    installer.remove(widgetId);
    // Checked directly after remove() with no wait, so the unloading, the deletion and the
    // settings must all be finished when it returns.
    EXPECT_EQ(unloaded, std::vector<QString>{widgetId});
    EXPECT_TRUE(widgetFolder().isEmpty());
    EXPECT_TRUE(hashes().empty());
    EXPECT_FALSE(SettingsStore::read(SettingsKeys::marketplaceWidgetMaxSlotSpans()).contains(widgetId));
    EXPECT_EQ(generation(), before + 1);
    // Without this flag the loop below would also pass on an empty library, where it finds no
    // instance to object to.
    bool clockKept = false;
    for (const WidgetStackConfig& kept : profiles.widgetStackLibrary())
        for (const WidgetInstance& instance : kept.widgetInstances) {
            EXPECT_NE(instance.typeId, widgetId);
            clockKept = clockKept || instance.typeId == QLatin1String("clock");
        }
    EXPECT_TRUE(clockKept) << "other widgets stay";
}

// Archives and answers that are refused. Each row starts with a good copy installed, which must survive.
struct HostileCase {
    // Becomes the last part of the test's name, so it may hold just letters, digits and
    // underscores.
    const char* name;
    const char* archiveKind; // made by make_bundle_archive.py; empty: see `serve`
    // Says what is changed in the entry or in the server's answer. With archive nothing is
    // changed, and the archive itself is the reason for the refusal.
    enum class Serve { archive, otherTopFolder, wrongHash, notFound, oversized, badFileName, tooNewClient } serve;
    MarketplaceError::Case expected;
};

// The base fixture already derives from ::testing::Test, so the parameter is added through
// WithParamInterface; TestWithParam would bring in a second Test base.
class MarketplaceHostileBundleTest : public MarketplaceInstallerTest,
                                     public ::testing::WithParamInterface<HostileCase> {
protected:
    void SetUp() override {
        // An override replaces the base's SetUp(), so it has to be called explicitly.
        MarketplaceInstallerTest::SetUp();
        // This is version 1 and the rows make version 2, so the two folder names differ and the
        // surviving copy can be recognised by its name. If this install fails, the fatal assertion
        // keeps the test body from running.
        good = makeArchive(QStringLiteral("good"));
        ASSERT_FALSE(install(serveEntry(good)));
    }

    // Nothing of the archive lands anywhere the installer was not asked to put it.
    void expectNothingEscaped() {
        EXPECT_FALSE(QFileInfo::exists(escapedAbsolute()));
        qint64 bytes = 0;
        // Walks everything under root, which takes in the widget folder, the temporary folder and
        // whatever was written beside them. QDir::System adds links that lead nowhere, which would
        // otherwise be skipped.
        QDirIterator everything(root.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                QDirIterator::Subdirectories);
        while (everything.hasNext()) {
            const QFileInfo info(everything.next());
            EXPECT_FALSE(info.isSymLink()) << info.filePath().toStdString();
            EXPECT_NE(info.fileName(), "x") << info.filePath().toStdString();
            if (info.isFile()) bytes += info.size();
        }
        // The sum includes the good copy that is meant to be there. It stays well below 1 MiB,
        // while an unpacked GiB of zeros, or a good part of it, would exceed the limit.
        EXPECT_LT(bytes, 1024 * 1024) << "no large file was written";
    }

    QString good;
};

TEST_P(MarketplaceHostileBundleTest, is_refused_with_its_error_and_the_old_copy_stays) {
    const HostileCase& row = GetParam();
    // An empty kind serves the good archive again, so in those rows the change made in the switch
    // is the sole reason for a refusal.
    MarketplaceWidgetEntry entry =
        serveEntry(*row.archiveKind ? makeArchive(QString::fromLatin1(row.archiveKind), QStringLiteral("2")) : good);
    // Read before the install because SetUp() has already downloaded from this address; the check
    // further down compares against this count and not against zero.
    const int requestsBefore = server.requestCount(QStringLiteral("/bundles/") + archiveName);
    switch (row.serve) {
    case HostileCase::Serve::archive:
        break;
    case HostileCase::Serve::otherTopFolder:
        // The hash is right and the archive is good, but its top folder is Example.bundle while
        // the file name promises Other.bundle.
        entry.bundleFilename = QStringLiteral("Other.bundle.zip");
        server.serveFile(QStringLiteral("/bundles/Other.bundle.zip"), good);
        break;
    case HostileCase::Serve::wrongHash:
        // The same digest spelled in capitals: the comparison is exact, and only the lower-case
        // spelling is accepted.
        entry.sha256 = entry.sha256.toUpper();
        break;
    case HostileCase::Serve::notFound:
        // Nothing is served under this name, so the server answers 404.
        entry.bundleFilename = QStringLiteral("Missing.bundle.zip");
        break;
    case HostileCase::Serve::oversized:
        // One byte over the limit, the smallest download that has to be refused for its size.
        server.serveZeros(QStringLiteral("/bundles/") + archiveName, MarketplaceInstaller::maxArchiveSize + 1, false);
        break;
    case HostileCase::Serve::badFileName:
        // Taking .zip off this name leaves a single dot, which means the current folder and is no
        // name for a bundle.
        entry.bundleFilename = QStringLiteral("..zip");
        break;
    case HostileCase::Serve::tooNewClient:
        // The level at which the update test, too, expects this client to be too old.
        entry.requiresFeatureLevel = 3;
        break;
    }
    const auto error = install(entry);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->errorCase(), row.expected) << error->localizedDescription().toStdString();
    if (row.serve == HostileCase::Serve::notFound) {
        EXPECT_EQ(error->httpStatus(), 404);
        EXPECT_EQ(error->localizedDescription(), "Download failed with HTTP 404.");
    }
    // Both of these can be judged from the entry alone, so they must be refused before any request
    // goes out. The second count covers the bad name itself, which would be asked for at an
    // address of its own.
    if (row.serve == HostileCase::Serve::badFileName || row.serve == HostileCase::Serve::tooNewClient) {
        EXPECT_EQ(server.requestCount(QStringLiteral("/bundles/") + archiveName), requestsBefore);
        EXPECT_EQ(server.requestCount(QStringLiteral("/bundles/..zip")), 0);
    }

    // The one recorded load is the good install from SetUp().
    EXPECT_EQ(loads.size(), 1u) << "nothing refused reaches the loader";
    EXPECT_EQ(widgetFolder(), QStringList{installedName(good)});
    EXPECT_EQ(registered.at(widgetId), widgets + QLatin1Char('/') + installedName(good));
    EXPECT_EQ(hashes().at(widgetId), test::archiveSha256(good));
    EXPECT_TRUE(QDir(root.filePath(QStringLiteral("tmp"))).isEmpty());
    expectNothingEscaped();
}

using Serve = HostileCase::Serve;
using Case = MarketplaceError::Case;
// The first six rows bring an archive of their own and must fail in unpacking. The others leave
// the kind empty and change the entry or the answer, and the expected case tells which check has
// to catch them. A bad file name counts as unzipFailed although nothing is downloaded for it.
INSTANTIATE_TEST_SUITE_P(
    Rows, MarketplaceHostileBundleTest,
    ::testing::Values(HostileCase{"link_to_etc_passwd", "link", Serve::archive, Case::unzipFailed},
                      HostileCase{"dot_dot_path", "dotdot", Serve::archive, Case::unzipFailed},
                      HostileCase{"absolute_path", "absolute", Serve::archive, Case::unzipFailed},
                      HostileCase{"two_top_folders", "twoTops", Serve::archive, Case::unzipFailed},
                      HostileCase{"ten_thousand_entries", "manyEntries", Serve::archive, Case::unzipFailed},
                      HostileCase{"one_gib_of_zeros", "zeroGiB", Serve::archive, Case::unzipFailed},
                      HostileCase{"other_top_folder", "", Serve::otherTopFolder, Case::unzipFailed},
                      HostileCase{"upper_case_hash", "", Serve::wrongHash, Case::hashMismatch},
                      HostileCase{"not_found", "", Serve::notFound, Case::downloadFailed},
                      HostileCase{"oversized_download", "", Serve::oversized, Case::platformError},
                      HostileCase{"dot_dot_file_name", "", Serve::badFileName, Case::unzipFailed},
                      HostileCase{"needs_a_newer_client", "", Serve::tooNewClient, Case::clientOutdated}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quayline
