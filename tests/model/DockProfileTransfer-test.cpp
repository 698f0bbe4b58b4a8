/*
 * Runs a DockProfileManager over a simulated desktop and a temporary settings store, and checks
 * how profiles leave as JSON and come back. Exports are read by python3 as well as by Qt, so
 * format errors that both ends of our own code would share still show. Imports are fed from
 * fixture files, from JSON built in place and from earlier exports, then compared with the
 * manager's list, the stored settings and the change signal. Refused transfers must raise a
 * DockProfileTransferError and leave that state as it was. Each test gets its own manager, built
 * after the static icon state is reset and destroyed before it is reset again.
 */
#include "model/CustomIconManager.h"
#include "model/DockProfileManager.h"
#include "model/DockProfileTransferError.h"
#include "model/ProfileKeys.h"
#include "platform/sim/SimDesktop.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace quayline {
namespace {

// A fixture that cannot be opened is recorded as a failure but does not stop the test, which goes
// on with empty bytes. The directory macro has to be a string literal, because it is joined to the
// subfolder at compile time.
QByteArray fixture(const char* name) {
    QFile file(QStringLiteral(QUAYLINE_MODEL_FIXTURES "/profile-imports/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// Member order matters: the manager is built from the desktop and declared last, so the settings
// store, desktop and temporary folder exist before it and outlive it.
class DockProfileTransferTest : public testing::Test {
protected:
    DockProfileTransferTest() {
        // Icon state is static and shared by all tests in the process, so it is cleared on the way
        // in as well as on the way out.
        CustomIconManager::reset();
        desktop.addDisplay({.name = QStringLiteral("Built-in"), .frame = {0, 0, 1440, 900}});
        manager = std::make_unique<DockProfileManager>(desktop.platform());
    }
    ~DockProfileTransferTest() override {
        // The manager goes first, so it is already gone when the icon state is cleared, while the
        // desktop and store members are still alive.
        manager.reset();
        CustomIconManager::reset();
    }

    // Returns the new id by value, so a test can go on using it after the profile list has
    // changed.
    QString addProfile(const QString& name, std::vector<DockItem> items = {}) {
        return manager->createProfile(name, DockConfiguration{std::move(items)}).id;
    }
    QStringList names() const {
        QStringList list;
        for (const DockProfile& profile : manager->profiles())
            list << profile.name;
        return list;
    }
    // Runs python3's JSON tool over the bytes; its output, or nothing when it refused them.
    std::optional<QByteArray> jsonTool(const QByteArray& bytes, const QStringList& options = {}) {
        // All calls share one path; Truncate drops what the previous call wrote, so a shorter text
        // leaves no tail behind.
        const QString path = files.filePath(QStringLiteral("export.json"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        // Closing flushes the buffered bytes, so the tool sees the complete file.
        file.close();
        QProcess tool;
        tool.start(QStringLiteral("python3"),
                   QStringList{QStringLiteral("-m"), QStringLiteral("json.tool")} + options + QStringList{path});
        // waitForFinished also returns false when python3 could not be started, so a machine
        // without it looks the same as refused bytes.
        if (!tool.waitForFinished(30000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
            return std::nullopt;
        return tool.readAllStandardOutput();
    }

    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    QTemporaryDir files;
    std::unique_ptr<DockProfileManager> manager;
};

TEST_F(DockProfileTransferTest, export_is_sorted_pretty_json_of_every_profile_that_a_standard_tool_reads) {
    addProfile(QStringLiteral("Work"),
               {DockItem::app(QStringLiteral("org.example.mail"), QStringLiteral("Mail/Post"))});
    const QString home = addProfile(QStringLiteral("Home"));
    // A new profile starts enabled, so one toggle gives the false expected at index 2 below.
    manager->toggleProfileEnabled(home);

    const QByteArray bytes = manager->exportProfiles();
    EXPECT_TRUE(bytes.contains("\n  \"formatVersion\": 1,\n")) << bytes.constData();

    const auto plain = jsonTool(bytes);
    // Has to be an ASSERT, since the optional is dereferenced further down.
    ASSERT_TRUE(plain) << "python3 -m json.tool refused the export";
    // The tool keeps the file's key order unless told to sort: equal outputs mean every object's
    // keys were sorted already.
    EXPECT_EQ(plain, jsonTool(bytes, {QStringLiteral("--sort-keys")}));

    const QJsonObject top = QJsonDocument::fromJson(*plain).object();
    // QJsonObject::keys() returns sorted keys whatever the file's order, so this checks which keys
    // exist; the order was settled by the comparison above.
    EXPECT_EQ(top.keys(), (QStringList{"appVersion", "formatVersion", "profiles"}));
    EXPECT_FALSE(top.value(QLatin1String("appVersion")).toString().isEmpty());
    const QJsonArray profiles = top.value(QLatin1String("profiles")).toArray();
    // Default comes first, then Work and Home in the order they were created.
    ASSERT_EQ(profiles.size(), 3);
    EXPECT_EQ(profiles[0].toObject().value(QLatin1String("id")).toString(), QStringLiteral("default"));
    EXPECT_EQ(profiles[2].toObject().value(QLatin1String("isEnabled")), QJsonValue(false));
    EXPECT_EQ(profiles[1].toObject(), manager->profiles()[1].toJson());
}

TEST_F(DockProfileTransferTest, reimporting_an_export_skips_every_existing_name_and_never_counts_default) {
    addProfile(QStringLiteral("Work"));
    addProfile(QStringLiteral("Home"));
    // A copy, not a reference, so the comparison at the end is against the state before the
    // import.
    const auto before = manager->profiles();

    const auto result = manager->importProfiles(manager->exportProfiles());

    EXPECT_EQ(result.count, 0);
    // The export holds three profiles, but Default counts neither as added nor as skipped, which
    // leaves Work and Home.
    EXPECT_EQ(result.skipped, 2);
    EXPECT_FALSE(result.versionMismatch);
    EXPECT_TRUE(result.exportedAppVersion);
    EXPECT_EQ(manager->profiles(), before);
}

TEST_F(DockProfileTransferTest, import_adds_new_names_under_new_ids_once_and_reports_a_newer_format) {
    addProfile(QStringLiteral("Work"));
    // Created after Work was added, so the count covers the import alone.
    QSignalSpy announced(manager.get(), &DockProfileManager::profilesChanged);

    const auto result = manager->importProfiles(fixture("valid-two-profiles.json"));

    // Both "Travel" profiles are added: the name set is the one from before the import.
    EXPECT_EQ(result, (DockProfileManager::ImportResult{2, 0, true, QStringLiteral("0.9")}));
    EXPECT_EQ(names(), (QStringList{"Default", "Work", "Travel", "Travel"}));
    // One signal for the whole import, not one for each of the two added profiles.
    EXPECT_EQ(announced.count(), 1);
    // These references point into the manager's list, so they are used only before the next
    // import.
    const DockProfile& first = manager->profiles()[2];
    const DockProfile& second = manager->profiles()[3];
    EXPECT_NE(first.id, QStringLiteral("x1"));
    EXPECT_NE(second.id, QStringLiteral("x2"));
    EXPECT_NE(first.id, second.id);
    EXPECT_FALSE(second.isEnabled);
    EXPECT_EQ(second.linkedAppBundleIds, QStringList{"org.example.maps"});
    EXPECT_EQ(first.icon, QStringLiteral("square.grid.2x2"));
    // The import must already have been written to the settings, not just held in memory.
    EXPECT_EQ(SettingsStore::read(SettingsKeys::dockProfiles()), manager->profiles());

    // A second import finds the names and adds nothing.
    const auto again = manager->importProfiles(fixture("valid-two-profiles.json"));
    EXPECT_EQ(again.count, 0);
    // Skips are counted per profile in the file, so two profiles that share one name give 2.
    EXPECT_EQ(again.skipped, 2);
    EXPECT_EQ(manager->profiles().size(), 4u);
}

TEST_F(DockProfileTransferTest, imported_icon_paths_outside_our_icons_folder_are_dropped_and_ours_are_kept) {
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    // Named as our icons are, but in someone else's folder.
    const QString elsewhere = files.filePath(QStringLiteral("1B4E28BA-2FA1-11D2-883F-0016D3CCA427.png"));
    ASSERT_TRUE(image.save(elsewhere, "PNG"));
    // Importing gives a path in our own folder; the test needs one such path and one foreign path
    // to the same picture.
    const auto ours = CustomIconManager::importIcon(desktop.fileLocations(), elsewhere);
    ASSERT_TRUE(ours);

    // The foreign path is planted at three depths: on the profile, on a group in its pinned items
    // and on an app inside that group. Clearing just the outer one would fail the checks below.
    QJsonObject foreign{{QStringLiteral("id"), QStringLiteral("x1")},
                        {QStringLiteral("name"), QStringLiteral("Travel")}};
    foreign.insert(QLatin1String("customIconPath"), elsewhere);
    QJsonObject group = QJsonDocument::fromJson(R"({"appGroup": {"id": "g", "name": "Maps", "items": []}})").object();
    QJsonObject member{{QStringLiteral("app"), QJsonObject{{QStringLiteral("bundleIdentifier"), QStringLiteral("m")},
                                                           {QStringLiteral("name"), QStringLiteral("M")},
                                                           {QStringLiteral("customIconPath"), elsewhere}}}};
    // QJsonObject hands out copies, so the inner object is taken out, changed and then inserted
    // again to replace the old one.
    QJsonObject payload = group.value(QLatin1String("appGroup")).toObject();
    payload.insert(QLatin1String("items"), QJsonArray{member});
    payload.insert(QLatin1String("customIconPath"), elsewhere);
    group.insert(QLatin1String("appGroup"), payload);
    foreign.insert(QLatin1String("configuration"), QJsonObject{{QStringLiteral("pinnedItems"), QJsonArray{group}}});
    const QJsonObject own{{QStringLiteral("id"), QStringLiteral("x2")},
                          {QStringLiteral("name"), QStringLiteral("Studio")},
                          {QStringLiteral("configuration"), QJsonObject{{QStringLiteral("pinnedItems"), QJsonArray{}}}},
                          {QStringLiteral("customIconPath"), *ours}};
    const QJsonObject file{{QStringLiteral("formatVersion"), 1},
                           {QStringLiteral("appVersion"), QStringLiteral("1.0")},
                           {QStringLiteral("profiles"), QJsonArray{foreign, own}}};

    // Stops here on any other count, because indexes 1 and 2 are read next; index 0 is Default.
    ASSERT_EQ(manager->importProfiles(QJsonDocument(file).toJson()).count, 2);

    const DockProfile& travel = manager->profiles()[1];
    EXPECT_FALSE(travel.customIconPath);
    const DockItem& imported = travel.configuration.pinnedItems.at(0);
    EXPECT_FALSE(imported.customIconPath);
    EXPECT_FALSE(imported.items.at(0).customIconPath);
    EXPECT_EQ(manager->profiles()[2].customIconPath, ours);

    // Removing the imported profiles deletes our own unused icon and nothing outside our folder.
    manager->deleteProfile(manager->profiles()[2].id);
    // The later profile was deleted first, so index 1 still means Travel.
    manager->deleteProfile(manager->profiles()[1].id);
    EXPECT_FALSE(QFile::exists(*ours));
    EXPECT_TRUE(QFile::exists(elsewhere));
}

// One refused fixture: its file name, the expected error case and a piece of the message, so the
// rest of the wording can change freely.
struct DamagedFile {
    const char* name;
    DockProfileTransferError::Case kind;
    const char* messagePart;
};

// GoogleTest finds this by argument-dependent lookup and shows the file name instead of the
// struct's raw bytes.
void PrintTo(const DamagedFile& row, std::ostream* out) {
    *out << row.name;
}

class DamagedProfileFileTest : public DockProfileTransferTest, public testing::WithParamInterface<DamagedFile> {};

TEST_P(DamagedProfileFileTest, is_refused_with_a_clear_error_and_changes_nothing) {
    addProfile(QStringLiteral("Work"));
    const auto profiles = manager->profiles();
    // Memory and settings are captured separately, since a failed import could leave a change in
    // either one.
    const auto stored = SettingsStore::read(SettingsKeys::dockProfiles());
    QSignalSpy announced(manager.get(), &DockProfileManager::profilesChanged);

    try {
        manager->importProfiles(fixture(GetParam().name));
        // Reached only when nothing was thrown; without it, an accepted file would pass the test
        // if it changed nothing.
        ADD_FAILURE() << "the import did not fail";
    } catch (const DockProfileTransferError& error) {
        EXPECT_EQ(error.kind, GetParam().kind);
        EXPECT_TRUE(error.message.contains(QLatin1String(GetParam().messagePart))) << qPrintable(error.message);
    }
    EXPECT_EQ(manager->profiles(), profiles);
    EXPECT_EQ(SettingsStore::read(SettingsKeys::dockProfiles()), stored);
    EXPECT_EQ(announced.count(), 0);
}

using Case = DockProfileTransferError::Case;

// The rows follow the stages at which a file can fail: the first three are not JSON, the next five
// parse but lack the expected top-level shape, and the last two break inside a single profile.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, DamagedProfileFileTest,
    testing::Values(DamagedFile{"empty.json", Case::malformedFile, "not valid JSON"},
                    DamagedFile{"truncated.json", Case::malformedFile, "not valid JSON"},
                    DamagedFile{"settings-backup.plist", Case::malformedFile, "not valid JSON"},
                    DamagedFile{"top-level-list.json", Case::foreignFile, "holds no object"},
                    DamagedFile{"widget-stacks-export.json", Case::foreignFile, "\"profiles\" is missing"},
                    DamagedFile{"missing-app-version.json", Case::foreignFile, "\"appVersion\" is missing"},
                    DamagedFile{"format-version-text.json", Case::foreignFile, "\"formatVersion\" is not a whole"},
                    DamagedFile{"profiles-not-list.json", Case::foreignFile, "\"profiles\" is not a list"},
                    DamagedFile{"profile-missing-configuration.json", Case::unreadableProfile,
                                "Profile 2 in the file cannot be read (Key not found: configuration)"},
                    DamagedFile{"profile-name-not-text.json", Case::unreadableProfile, "Profile 2"}),
    [](const testing::TestParamInfo<DamagedFile>& info) {
        // GoogleTest allows only letters, digits and underscores in these names, so
        // "top-level-list.json" becomes "top_level_list_json". File names that differ only in
        // punctuation would collide.
        std::string name = info.param.name;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST_F(DockProfileTransferTest, a_file_export_that_python_reads_imports_back) {
    const QString work = addProfile(QStringLiteral("Work"),
                                    {DockItem::app(QStringLiteral("org.example.mail"), QStringLiteral("Mail"))});
    const QString path = files.filePath(QStringLiteral("VovudidaZov-DockProfiles.json"));
    manager->exportProfilesToFile(path);
    QProcess python;
    // With -c, the first argument after the script is sys.argv[1]; the path is passed as its own
    // argument, so no shell quoting is involved.
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import json, sys\nprint(sorted(p['name'] for p in json.load(open(sys.argv[1]))['profiles']))"),
                  path});
    ASSERT_TRUE(python.waitForFinished(30000));
    // Python sorts the names, so the profiles' order in the file does not matter here; trimmed()
    // drops the newline that print adds.
    EXPECT_EQ(python.readAllStandardOutput().trimmed(), QByteArray("['Default', 'Work']"));

    // Frees the name, or the import would skip Work. Default is not counted, so exactly one
    // profile comes back.
    manager->deleteProfile(work);
    const auto result = manager->importProfilesFromFile(path);
    EXPECT_EQ(result.count, 1);
    EXPECT_TRUE(names().contains(QStringLiteral("Work")));
}

TEST_F(DockProfileTransferTest, file_transfers_that_cannot_finish_change_nothing_and_say_why) {
    // A "folder" that is a regular file: the export fails, nothing is written.
    QFile plain(files.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    try {
        manager->exportProfilesToFile(plain.fileName() + QStringLiteral("/profiles.json"));
        ADD_FAILURE() << "exported";
    } catch (const DockProfileTransferError& error) {
        EXPECT_EQ(error.kind, DockProfileTransferError::Case::fileNotWritten);
        EXPECT_FALSE(error.message.isEmpty());
    }
    // A file over the limit is refused before it is read.
    QFile big(files.filePath(QStringLiteral("big.json")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // Sets the length to 67108865 bytes, one more than 64 MB, without writing that much data from
    // the test.
    ASSERT_TRUE(big.resize(64 * 1024 * 1024 + 1));
    big.close();
    const QStringList before = names();
    try {
        manager->importProfilesFromFile(big.fileName());
        ADD_FAILURE() << "imported";
    } catch (const DockProfileTransferError& error) {
        EXPECT_EQ(error.kind, DockProfileTransferError::Case::fileNotRead);
        EXPECT_EQ(error.message, QStringLiteral("The file is larger than 64 MB."));
    }
    EXPECT_EQ(names(), before);
}

} // namespace
} // namespace quayline
