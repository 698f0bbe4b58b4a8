/*
 * Checks how the application behind a media record is found and how a dock item and an icon are
 * obtained for it. The fixture fills a simulated desktop with running apps, and install() adds
 * applications that are installed but not running. One table walks the order of the match; the
 * other tests cover the fallback to an installed bundle and the cached dock item. That cache is
 * static, so the fixture clears it before and after each test.
 */
#include "widgets/media/MediaSourceLookup.h"

#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimFileViewer.h"
#include "platform/sim/SimWorkspace.h"
#include "support/TemporarySettingsStore.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quayline {
namespace {

// Fills the three fields that can identify a source; std::nullopt stands for a field that was not
// reported.
MediaInfo playing(std::optional<QString> bundle, std::optional<qint32> pid, std::optional<QString> name) {
    MediaInfo media;
    media.title = QStringLiteral("Song");
    media.appBundleIdentifier = std::move(bundle);
    media.appPID = pid;
    media.appName = std::move(name);
    return media;
}

// A desktop with a second copy of one player, a player known only by its entry's name, and one whose
// localized name carries white space and a direction mark.
class MediaSourceLookupTest : public ::testing::Test {
protected:
    MediaSourceLookupTest() {
        MediaSourceLookup::clearCache();
        const QString entry = folder.filePath(QStringLiteral("org.example.radio.desktop"));
        QFile file(entry);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The entry's Name differs from the running app's name, radio-bin, so a match on Radio
        // Deluxe has to come from this file.
        file.write("[Desktop Entry]\nType=Application\nName=Radio Deluxe\nExec=radio\n");
        file.close();
        // Two running copies share one bundle identifier; the one added first, pid 200, is the
        // expected answer to a lookup by bundle or by name.
        desktop.addApp(
            {.pid = 200, .bundleIdentifier = QStringLiteral("org.example.player"), .name = QStringLiteral("Player")});
        desktop.addApp(
            {.pid = 201, .bundleIdentifier = QStringLiteral("org.example.player"), .name = QStringLiteral("Player")});
        desktop.addApp({.pid = 300,
                        .bundleIdentifier = QStringLiteral("org.example.radio"),
                        .name = QStringLiteral("radio-bin"),
                        .bundlePath = entry});
        // Trimming white space alone would leave the mark U+200E in front of Tunes, because it is
        // a format character and not a space.
        desktop.addApp({.pid = 400,
                        .bundleIdentifier = QStringLiteral("org.example.tunes"),
                        .name = QString::fromUtf8(" \u200ETunes ")});
    }
    ~MediaSourceLookupTest() override { MediaSourceLookup::clearCache(); }

    // Writes the desktop entry and registers it with the simulated file viewer under the same
    // name. No running app is added, so such an application can be found only as an installed one.
    void install(const QString& bundle, const QString& name) {
        const QString path = folder.filePath(bundle + QStringLiteral(".desktop"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=x\n").arg(name).toUtf8());
        file.close();
        desktop.fileViewer().installApplication({bundle, path, name});
    }

    test::TemporarySettingsStore settings;
    QTemporaryDir folder;
    platform::sim::SimDesktop desktop;
};

// One row of the lookup table. The row's name becomes part of the test's name, so it has to be
// unique and made of letters, digits and underscores.
struct SourceCase {
    const char* name;
    std::optional<QString> bundle;
    std::optional<qint32> pid;
    std::optional<QString> appName;
    pid_t expected; // 0: none
};

class MediaSourceApplication : public MediaSourceLookupTest, public ::testing::WithParamInterface<SourceCase> {};

TEST_P(MediaSourceApplication, finds_the_player_by_bundle_then_pid_then_name) {
    const SourceCase& row = GetParam();
    const auto app =
        MediaSourceLookup::sourceApplication(desktop.platform(), playing(row.bundle, row.pid, row.appName));
    EXPECT_EQ(app ? app->pid : 0, row.expected);
}

// Rows with two usable fields show which one wins: org.example.player with pid 300 gives 200,
// though 300 is a running app. The unknown bundle with pid 201 gives 201, the second copy, which a
// lookup by name would not return first.
INSTANTIATE_TEST_SUITE_P(
    Cases, MediaSourceApplication,
    ::testing::Values(SourceCase{"first_of_two_instances", "org.example.player", std::nullopt, std::nullopt, 200},
                      SourceCase{"bundle_before_pid", "org.example.player", 300, std::nullopt, 200},
                      SourceCase{"unknown_bundle_then_pid", "org.example.gone", 201, std::nullopt, 201},
                      SourceCase{"by_localized_name", std::nullopt, std::nullopt, "Player", 200},
                      SourceCase{"by_entry_display_name", std::nullopt, std::nullopt, "Radio Deluxe", 300},
                      SourceCase{"by_trimmed_localized_name", std::nullopt, std::nullopt, "Tunes", 400},
                      SourceCase{"pid_of_no_app_then_name", std::nullopt, 999, "Player", 200},
                      SourceCase{"nothing_matches", "org.example.gone", 999, "Nobody", 0},
                      SourceCase{"no_source_fields", std::nullopt, std::nullopt, std::nullopt, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MediaSourceLookupTest, a_pid_no_app_has_falls_back_to_the_installed_bundle_for_icon_and_item) {
    install(QStringLiteral("org.example.music"), QStringLiteral("Music Box"));
    // The bundle is installed but not running and pid 999 belongs to no app, so the installed
    // application has to answer. The reported name Music differs from Music Box to show which of
    // the two is used.
    const MediaInfo media = playing(QStringLiteral("org.example.music"), 999, QStringLiteral("Music"));

    const std::optional<DockItem> item = MediaSourceLookup::sourceDockItem(desktop.platform(), media);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->bundleIdentifier, "org.example.music");
    EXPECT_EQ(item->name, "Music Box") << "the bundle's display name before the reported one";
    EXPECT_TRUE(MediaSourceLookup::sourceAppIcon(desktop.platform(), media));

    const std::optional<DockItem> running =
        MediaSourceLookup::sourceDockItem(desktop.platform(), playing(std::nullopt, 200, QStringLiteral("Player")));
    ASSERT_TRUE(running);
    EXPECT_EQ(running->bundleIdentifier, "org.example.player");
    EXPECT_TRUE(MediaSourceLookup::sourceAppIcon(desktop.platform(), playing(std::nullopt, 200, std::nullopt)));
    EXPECT_FALSE(MediaSourceLookup::sourceAppIcon(desktop.platform(), playing(QStringLiteral("org.none"), 999, {})));
}

TEST_F(MediaSourceLookupTest, the_dock_item_is_kept_for_the_same_source_a_missing_one_included) {
    const MediaInfo player = playing(std::nullopt, 200, QStringLiteral("Player"));
    ASSERT_TRUE(MediaSourceLookup::sourceDockItem(desktop.platform(), player));
    desktop.workspace().terminateApp(200);
    EXPECT_TRUE(MediaSourceLookup::sourceDockItem(desktop.platform(), player)) << "the same key is not looked up again";

    const MediaInfo absent = playing(QStringLiteral("org.example.later"), std::nullopt, QStringLiteral("Later"));
    EXPECT_FALSE(MediaSourceLookup::sourceDockItem(desktop.platform(), absent));
    install(QStringLiteral("org.example.later"), QStringLiteral("Later"));
    EXPECT_FALSE(MediaSourceLookup::sourceDockItem(desktop.platform(), absent)) << "a missing answer is kept too";

    // This call also prepares the last check: the cache holds one entry, so asking for player
    // drops the miss kept for absent, and the next lookup finds the application installed above.
    EXPECT_FALSE(MediaSourceLookup::sourceDockItem(desktop.platform(), player)) << "another key replaced the entry";
    EXPECT_TRUE(MediaSourceLookup::sourceDockItem(desktop.platform(), absent));
}

} // namespace
} // namespace quayline
