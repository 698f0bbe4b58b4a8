/*
 * Checks how the resolver finds a browser's data directory, reads the profile names from its
 * "Local State" and loads the profile pictures. The fixture builds a small configuration tree with
 * a lock link that points to a running process. Reading happens on a pool of its own: the first
 * ask starts it and returns nothing, and the result is there once desktop.settle() has let it
 * land. The tests therefore ask, settle and ask again. They also cover the ten-second limit on
 * reading again, the limits on picture size and number, and keys or files that must be skipped.
 */
#include "services/window/BrowserProfileResolver.h"

#include "../../support/TemporarySettingsStore.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimProcessTable.h"
#include "settings/store/PreviewAppearanceKeys.h"

#include <QDir>
#include <QFile>
#include <QCoreApplication>
#include <QImage>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace quayline {
namespace {

using namespace std::chrono_literals;

// A browser configuration folder like ~/.config with one data directory held by a running browser.
class BrowserProfileResolverTest : public ::testing::Test {
protected:
    // Builds the tree that all fixture tests start from. Process 4321 ties it together: the lock
    // names it, the simulated application has it as its pid, and its command line tells which
    // profile it runs.
    BrowserProfileResolverTest() {
        config = desktop.fileLocations().roots().configHome + QStringLiteral("/browsers");
        data = config + QStringLiteral("/chromium");
        QDir().mkpath(data + QStringLiteral("/Default"));
        QDir().mkpath(data + QStringLiteral("/Profile 1"));
        // "gaia_name" is a number on purpose and must not turn up among the names of Default.
        // "Profile 2" is listed but has neither a folder nor a picture.
        writeFile(data + QStringLiteral("/Local State"),
                  R"({"profile":{"info_cache":{
                      "Default":{"name":"Work","gaia_name":7},
                      "Profile 1":{"shortcut_name":"Home","gaia_given_name":"Sam"},
                      "Profile 2":{"name":"Guest"}}},"other":1})");
        picture(data + QStringLiteral("/Default"), Qt::red);
        picture(data + QStringLiteral("/Profile 1"), Qt::blue);
        // The link's target is no file but a text of host name and pid. The host name has dashes
        // of its own, so the pid is what follows the last one: 4321.
        QFile::link(QStringLiteral("myhost-with-dash-4321"), data + QStringLiteral("/SingletonLock"));
        // A second directory two levels down, a third three levels down (not found), and junk.
        QDir().mkpath(config + QStringLiteral("/vendor/beta"));
        writeFile(config + QStringLiteral("/vendor/beta/Local State"), R"({"profile":{"info_cache":{}}})");
        QDir().mkpath(config + QStringLiteral("/a/b/c"));
        writeFile(config + QStringLiteral("/a/b/c/Local State"), R"({"profile":{"info_cache":{}}})");
        QDir().mkpath(config + QStringLiteral("/broken"));
        // "profile" is an array here instead of an object, so this folder must not count as a data
        // directory.
        writeFile(config + QStringLiteral("/broken/Local State"), R"({"profile":[]})");

        desktop.addApp(
            {.pid = 4321, .bundleIdentifier = QStringLiteral("chromium"), .name = QStringLiteral("Chromium")});
        desktop.processTable().addProcess(
            {.pid = 4321, .arguments = {QStringLiteral("chromium"), QStringLiteral("--profile-directory=Profile 1")}});
        SettingsStore::write(SettingsKeys::chromiumBundleId(), QStringLiteral("chromium"));
    }
    // Replaces a file that exists, which tests use to change "Local State" under a resolver. The
    // folder has to be there already.
    static void writeFile(const QString& path, const QByteArray& content) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // One plain colour per profile, so a single pixel tells whose picture was loaded.
    static void picture(const QString& folder, Qt::GlobalColor color) {
        QImage image(4, 4, QImage::Format_ARGB32);
        image.fill(color);
        ASSERT_TRUE(image.save(folder + QStringLiteral("/Google Profile Picture.png")));
    }

    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    QString config;
    QString data;
};

TEST_F(BrowserProfileResolverTest, finds_the_locked_directory_and_matches_profiles_by_name) {
    BrowserProfileResolver resolver(desktop.platform(), config);
    // Goes from the bundle identifier to the running process and from there to the directory whose
    // lock names it. An identifier that no running application has gives nothing.
    EXPECT_EQ(resolver.detectBrowserDataDirectory(QStringLiteral("chromium")), data);
    EXPECT_EQ(resolver.detectBrowserDataDirectory(QStringLiteral("other.browser")), std::nullopt);

    // The window's process names its profile directory; its names come from "Local State".
    EXPECT_EQ(resolver.profileDirectoryOfProcess(4321), QStringLiteral("Profile 1"));
    // The first ask starts the read; what it found is there once it has landed.
    resolver.loadBrowserProfileIcons();
    // The pictures and names are read in the background, so the answers below are complete only
    // after this.
    ASSERT_TRUE(desktop.settle());
    EXPECT_EQ(resolver.profileNames(QStringLiteral("Profile 1")), (QStringList{"Home", "Sam"}));
    EXPECT_EQ(resolver.profileNames(QStringLiteral("Default")), (QStringList{"Work"}));

    const auto home = resolver.browserProfileIcon(QStringLiteral("Home"));
    ASSERT_TRUE(home.has_value());
    EXPECT_EQ(home->pixelColor(0, 0), QColor(Qt::blue));
    // No profile is called "Someone", so the match comes from the name in the parentheses. The
    // greeting further down finds Profile 1 through its second name.
    const auto parsed = resolver.browserProfileIcon(QStringLiteral("Someone (Work)"));
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->pixelColor(0, 0), QColor(Qt::red));
    EXPECT_TRUE(resolver.browserProfileIcon(QStringLiteral("Hi, Sam")).has_value());
    // A profile whose picture is missing adds no entry.
    EXPECT_FALSE(resolver.browserProfileIcon(QStringLiteral("Guest")).has_value());
}

TEST_F(BrowserProfileResolverTest, reads_local_state_at_most_every_ten_seconds_and_ignores_a_stale_lock) {
    BrowserProfileResolver resolver(desktop.platform(), config);
    resolver.loadBrowserProfileIcons();
    ASSERT_TRUE(desktop.settle());
    EXPECT_TRUE(resolver.browserProfileIcon(QStringLiteral("Work")).has_value());
    // Empties the profile list on disk, so a read that came too early would lose "Work".
    writeFile(data + QStringLiteral("/Local State"), R"({"profile":{"info_cache":{}}})");
    EXPECT_FALSE(resolver.refreshIfStale()) << "read again within 10 s";
    ASSERT_TRUE(desktop.settle());
    EXPECT_TRUE(resolver.browserProfileIcon(QStringLiteral("Work")).has_value());
    // One second past the ten-second limit, so the next ask starts a new read.
    desktop.advance(11s);
    // Until the new read lands, the last one's pictures stand.
    EXPECT_TRUE(resolver.browserProfileIcon(QStringLiteral("Work")).has_value());
    ASSERT_TRUE(desktop.settle());
    EXPECT_FALSE(resolver.browserProfileIcon(QStringLiteral("Work")).has_value());

    BrowserProfileResolver fresh(desktop.platform(), config);
    // The lock names 4321. It counts only when that pid is among those passed in, so a lock left
    // behind by another process is ignored.
    EXPECT_EQ(fresh.dataDirectoryLockedByProcess(data, {9999}), std::nullopt);
    EXPECT_EQ(fresh.dataDirectoryLockedByProcess(data, {4321}), data);
    // A stored path without "Local State" is ignored in favour of detection.
    SettingsStore::write(SettingsKeys::chromiumDataPath(), config + QStringLiteral("/a"));
    // The stored path names a folder that exists but has its "Local State" two levels further
    // down, so the resolver has to fall back to the running browser's directory.
    fresh.loadBrowserProfileIcons();
    ASSERT_TRUE(desktop.settle());
    EXPECT_TRUE(fresh.loadBrowserProfileIcons().isEmpty()); // detection finds the emptied file
}

TEST_F(BrowserProfileResolverTest, a_profile_key_that_leads_out_of_the_data_folder_is_skipped) {
    // The folder and its picture really exist, so the two keys can fail only because of where they
    // lead and not because a file is missing. From the data folder both "../outside" and
    // "Default/../../outside" end up here.
    QDir().mkpath(config + QStringLiteral("/outside"));
    picture(config + QStringLiteral("/outside"), Qt::green);
    writeFile(data + QStringLiteral("/Local State"),
              R"({"profile":{"info_cache":{
                  "../outside":{"name":"Escaped"},
                  "Default/../../outside":{"name":"Nested"},
                  "Default":{"name":"Work"}}}})");
    BrowserProfileResolver resolver(desktop.platform(), config);
    resolver.loadBrowserProfileIcons();
    ASSERT_TRUE(desktop.settle());
    EXPECT_FALSE(resolver.browserProfileIcon(QStringLiteral("Escaped")).has_value());
    EXPECT_FALSE(resolver.browserProfileIcon(QStringLiteral("Nested")).has_value());
    // One bad key does not spoil the rest of the list.
    EXPECT_TRUE(resolver.browserProfileIcon(QStringLiteral("Work")).has_value());
}

TEST_F(BrowserProfileResolverTest, pictures_are_kept_small_few_and_only_from_regular_files) {
    // A large picture, a FIFO in place of one, and far more profiles than a person keeps.
    QImage large(2048, 1024, QImage::Format_ARGB32);
    large.fill(Qt::red);
    ASSERT_TRUE(large.save(data + QStringLiteral("/Default/Google Profile Picture.png")));
    // mkfifo fails when the path exists, so the picture from the fixture has to go first.
    QFile::remove(data + QStringLiteral("/Profile 1/Google Profile Picture.png"));
    // Opening a FIFO for reading blocks until someone writes to it. The resolver must therefore
    // look at the kind of file first, or its reading thread would hang and the load would never
    // land.
    ASSERT_EQ(::mkfifo(QFile::encodeName(data + QStringLiteral("/Profile 1/Google Profile Picture.png")).constData(),
                       0600),
              0);
    // The object is left open so that the loop can add to it. The "}}}" further down closes it
    // together with "info_cache" itself being complete, then "profile" and the root.
    QByteArray profiles = R"({"Default":{"name":"Work"},"Profile 1":{"name":"Home"})";
    // With Default and Profile 1 this makes 302 profiles, far above the 64 that may be kept.
    // Numbers are padded to three digits, as in "Many 007".
    for (int i = 0; i < 300; ++i) {
        const QString folder = data + QStringLiteral("/Many %1").arg(i, 3, 10, QLatin1Char('0'));
        QDir().mkpath(folder);
        picture(folder, Qt::green);
        profiles += QStringLiteral(R"(,"Many %1":{"name":"Many %1"})").arg(i, 3, 10, QLatin1Char('0')).toUtf8();
    }
    writeFile(data + QStringLiteral("/Local State"), R"({"profile":{"info_cache":)" + profiles + "}}}");
    BrowserProfileResolver resolver(desktop.platform(), config);
    // None of it is read or decoded on this thread's turn: the ask returns at once, with nothing yet.
    EXPECT_TRUE(resolver.loadBrowserProfileIcons().isEmpty());
    EXPECT_FALSE(resolver.browserProfileIcon(QStringLiteral("Work")).has_value());
    bool landed = false;
    // Registered while the read is under way, so the callback waits for it to land instead of
    // running at once.
    resolver.whenLoaded([&] { landed = true; });
    EXPECT_FALSE(landed);
    ASSERT_TRUE(desktop.settle());
    EXPECT_TRUE(landed);
    const auto work = resolver.browserProfileIcon(QStringLiteral("Work"));
    ASSERT_TRUE(work.has_value());
    // The picture was 2048 by 1024, so its longer side has to shrink from 2048 to 64 or less.
    EXPECT_LE(std::max(work->width(), work->height()), 64);
    EXPECT_FALSE(resolver.browserProfileIcon(QStringLiteral("Home")).has_value()) << "a FIFO is no picture";
    EXPECT_LE(resolver.loadBrowserProfileIcons().size(), 64);
}

// Many large pictures: the main thread keeps answering while they are decoded, and they are decoded on the
// resolver's own thread, never on the main one.
TEST_F(BrowserProfileResolverTest, many_large_pictures_are_decoded_off_the_main_thread) {
    QImage large(1000, 1000, QImage::Format_ARGB32);
    large.fill(Qt::red);
    // Encoded once and then copied for each profile, which keeps the set-up short. It lies outside
    // the data directory, so it is no profile's picture.
    const QString largeFile = config + QStringLiteral("/large.png");
    ASSERT_TRUE(large.save(largeFile));
    QByteArray profiles = R"({"Default":{"name":"Work"})";
    // 80 profiles and Default make 81 pictures, more than the 64 that are kept, so the final count
    // must be exactly 64.
    for (int i = 0; i < 80; ++i) {
        const QString folder = data + QStringLiteral("/Large %1").arg(i);
        QDir().mkpath(folder);
        ASSERT_TRUE(QFile::copy(largeFile, folder + QStringLiteral("/Google Profile Picture.png")));
        profiles += QStringLiteral(R"(,"Large %1":{"name":"Large %1"})").arg(i).toUtf8();
    }
    writeFile(data + QStringLiteral("/Local State"), R"({"profile":{"info_cache":)" + profiles + "}}}");
    BrowserProfileResolver resolver(desktop.platform(), config);
    // The pool is static and can be reached from here, which lets the test see whether a read is
    // running.
    QThreadPool& reading = BrowserProfileResolver::readingPool();
    EXPECT_TRUE(resolver.refreshIfStale());
    EXPECT_TRUE(resolver.loadBrowserProfileIcons().isEmpty());
    // The read is under way on the resolver's thread while this one goes on.
    EXPECT_GE(reading.activeThreadCount(), 1);
    int answered = 0;
    // Ends when the pool is idle. The upper bound makes a read that never finishes end the loop
    // instead of holding it for good.
    while (reading.activeThreadCount() > 0 && answered < 1000000) {
        QCoreApplication::processEvents();
        ++answered;
    }
    // An idle pool only means that the decoding is over. The result still has to be handed to this
    // thread.
    ASSERT_TRUE(desktop.settle());
    EXPECT_GT(answered, 1) << "the main thread turned while the pictures were decoded";
    EXPECT_EQ(resolver.loadBrowserProfileIcons().size(), 64);
}

TEST_F(BrowserProfileResolverTest, discovers_data_directories_one_or_two_levels_down) {
    BrowserProfileResolver resolver(desktop.platform(), config);
    const QList<BrowserProfileResolver::DataDirectory> found = resolver.discoverBrowserDataDirectories();
    // Only chromium and vendor/beta count: a/b/c lies three levels down, and broken has no usable
    // profile object.
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found.at(0), (BrowserProfileResolver::DataDirectory{QStringLiteral("chromium"), data}));
    // The name is the path below the configuration folder, so a nested directory keeps its
    // parent's name.
    EXPECT_EQ(found.at(1).name, QStringLiteral("vendor/beta"));
}

TEST(BrowserProfileNames, parses_parenthesised_and_greeting_forms) {
    // The name before the parentheses comes first and the one inside second, both without the
    // spaces around them.
    EXPECT_EQ(BrowserProfileResolver::parseAvatarDescriptionNames(QStringLiteral(" Sam  (Work) ")),
              (QStringList{"Sam", "Work"}));
    EXPECT_EQ(BrowserProfileResolver::parseAvatarDescriptionNames(QStringLiteral("Hi, Sam")), (QStringList{"Sam"}));
    // Parentheses in the wrong order give no names at all, not a piece of the text.
    EXPECT_TRUE(BrowserProfileResolver::parseAvatarDescriptionNames(QStringLiteral("Sam) (")).isEmpty());
}

} // namespace
} // namespace quayline
