// A settings backup of 20 dock profiles of 60 pinned items each, exported to a file and imported back over a saved
// preferences file, as the About page's Export and Import do (the safety backup and the save included); and the
// same profiles through the profiles' own export file. Counter: milliseconds for one export plus one import.
//
//     build/release/bench/settings-backup-round-trip

#include "model/DockProfileManager.h"
#include "model/ProfileKeys.h"
#include "platform/PropertyListPreferencesDomain.h"
#include "platform/sim/SimDesktop.h"
#include "settings/store/SettingsStore.h"
#include "settings/store/TransferFile.h"
#include "settingswindow/SettingsBackupManager.h"
#include "support/PrivatePreferencesFolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace quayline;

// Times two ways of sending the same profiles through a file: the whole settings backup, and the
// profile manager's own export. Both build a Stored, which puts a property list file in a
// temporary folder behind SettingsStore and fills it from manyProfiles. Each round then writes a
// file, reads it back and checks the number of profiles that arrived. The ms counter is
// overwritten every round, so it shows the last one.
std::vector<DockProfile> manyProfiles(const DockProfile& base) {
    std::vector<DockProfile> profiles;
    for (int p = 0; p < 20; ++p) {
        DockProfile profile = base;
        // Profile 0 keeps the id and name of the base, so the active profile is still in the list;
        // the other 19 get their own.
        if (p > 0) {
            profile.id = QStringLiteral("PROFILE-%1").arg(p);
            profile.name = QStringLiteral("Profile %1").arg(p);
        }
        profile.configuration.pinnedItems.clear();
        for (int i = 0; i < 60; ++i) {
            // Sixty items fit within a step of 100, so no number occurs twice: profile 2 uses 200
            // to 259. The remainder by 3 then gives each profile 20 apps, 20 folders and 20 links.
            const QString n = QString::number(p * 100 + i);
            profile.configuration.pinnedItems.push_back(
                i % 3 == 0   ? DockItem::app(QStringLiteral("org.example.app") + n, QStringLiteral("App ") + n)
                : i % 3 == 1 ? DockItem::folder(QStringLiteral("/home/someone/folder") + n, QStringLiteral("Folder ") + n)
                             : DockItem::url(QStringLiteral("https://example.com/") + n, QStringLiteral("Link ") + n));
        }
        profiles.push_back(std::move(profile));
    }
    return profiles;
}

// Member order matters here: the domain uses the desktop's scheduler and a path in the folder, so
// it is declared after both and destroyed before them.
struct Stored {
    Stored() {
        domain = std::make_unique<platform::PropertyListPreferencesDomain>(
            QStringLiteral("com.vovudidazov.quayline.bench"), folder.filePath(QStringLiteral("preferences.plist")),
            desktop.platform().scheduler());
        SettingsStore::install(domain.get());
        profiles = std::make_unique<DockProfileManager>(desktop.platform());
        DockProfileManager::setShared(profiles.get());
        // Stored as the profile manager stores them, and taken in by it.
        SettingsStore::write(SettingsKeys::dockProfiles(), manyProfiles(profiles->activeProfile()));
        profiles->reloadStoredRecords();
        // Saves now, so that the set-up's own write does not fall into a timed round.
        domain->flush();
    }
    ~Stored() {
        // The shared pointer is cleared before its manager goes, and the store lets go of the
        // domain before the members are destroyed.
        DockProfileManager::setShared(nullptr);
        profiles.reset();
        SettingsStore::install(nullptr);
    }
    QString path(const char* name) const { return folder.filePath(QLatin1String(name)); }

    QTemporaryDir folder;
    platform::sim::SimDesktop desktop;
    std::unique_ptr<platform::PropertyListPreferencesDomain> domain;
    std::unique_ptr<DockProfileManager> profiles;
};

void settingsBackupExportAndImport(benchmark::State& state) {
    Stored stored;
    int safety = 0;
    // Each safety backup gets a new name, safety-0, safety-1 and so on, so no round overwrites an
    // earlier one. The write happens inside the import and counts towards its time.
    const SettingsBackupHooks hooks{.writeBackup = [&](const QByteArray& data) {
        TransferFile::write(stored.folder.filePath(QStringLiteral("safety-%1").arg(safety++)), data);
    }};
    const QDateTime now = QDateTime::currentDateTimeUtc();
    double ms = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // The result of write is an error when it tests true, so this branch is the failed export.
        if (TransferFile::write(stored.path("all.quaylinebackup"), SettingsBackupManager::exportData(now),
                                QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            state.SkipWithError("export failed");
        const auto read = TransferFile::read(stored.path("all.quaylinebackup"));
        const auto result = SettingsBackupManager::importBackup(std::get<QByteArray>(read), hooks, now);
        ms = double(timer.nsecsElapsed()) / 1e6;
        if (result.profileCount != 20)
            state.SkipWithError(("profiles lost: " + std::to_string(result.profileCount)).c_str());
    }
    state.counters["ms"] = ms;
}

void profilesExportAndImport(benchmark::State& state) {
    Stored stored;
    double ms = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The import adds only names it does not hold: a fresh manager with the default profile alone.
        stored.profiles->setProfiles({stored.profiles->profiles().front()});
        stored.profiles->setProfiles(manyProfiles(stored.profiles->activeProfile()));
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        stored.profiles->exportProfilesToFile(stored.path("profiles.json"));
        // Cuts the list back to its first profile so that the import has something to add. This
        // small step is part of the measured time.
        stored.profiles->setProfiles({stored.profiles->profiles().front()});
        const auto result = stored.profiles->importProfilesFromFile(stored.path("profiles.json"));
        ms = double(timer.nsecsElapsed()) / 1e6;
        // The file holds 20 profiles, but the first one's name is still in the manager, so 19 are
        // added.
        if (result.count != 19) state.SkipWithError("profiles lost");
    }
    state.counters["ms"] = ms;
}

} // namespace

BENCHMARK(settingsBackupExportAndImport)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(profilesExportAndImport)->Iterations(10)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Declared before the application, so the private folder is in place when the application is
    // made and outlives it.
    quayline::test::PrivatePreferencesFolder preferences; // the files of this run only
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
