/*
 * Tests how DockBadgeStore reads badges, from Dock tiles or, where no Dock is available, from what
 * the apps push, and answers for them by process, bundle identifier or bundle path. A refresh
 * reads and stores, and tells whether the badge changed; the badgeFor calls answer from what is
 * stored. Three answers must be kept apart: nullopt is no badge, an empty string is a dot without
 * text, anything else is the label. The label rules are tested on their own first, as static
 * functions.
 */
#include "paneforge/dock/DockBadgeStore.h"

#include "DockWorld.h"
#include "platform/sim/SimBadgeSource.h"

#include <QDir>
#include <QLocale>

#include <future>

namespace paneforge {
namespace {

using namespace std::chrono_literals;

using test::DockWorld;

// One row of the label table. The label is both the result expected from raw and the input from
// which the number is read.
struct LabelCase {
    const char* name;
    QString raw;
    QString label;
    std::optional<qint64> number;
};

// GoogleTest finds this by argument lookup and prints the row's name in failures; without it the
// row would appear as raw bytes.
void PrintTo(const LabelCase& row, std::ostream* out) {
    *out << row.name;
}

class BadgeLabelRules : public ::testing::TestWithParam<LabelCase> {};

TEST_P(BadgeLabelRules, normalise_and_read_the_number) {
    const LabelCase& row = GetParam();
    EXPECT_EQ(DockBadgeStore::normalizedLabel(row.raw), row.label);
    EXPECT_EQ(DockBadgeStore::badgeNumber(row.label), row.number);
}

// Dots and generic words such as "Unread." become an empty label without a number, while "3
// unread" keeps its text and still yields 3. The row names become part of the test names, so they
// must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Labels, BadgeLabelRules,
    ::testing::Values(LabelCase{"padded_number", QStringLiteral("  5 \n"), QStringLiteral("5"), 5},
                      LabelCase{"negative", QStringLiteral("-2"), QStringLiteral("-2"), -2},
                      LabelCase{"leading_zeros", QStringLiteral("007"), QStringLiteral("007"), 7},
                      LabelCase{"full_stop", QStringLiteral(" . "), QString(), std::nullopt},
                      LabelCase{"bullet", QString(QChar(0x2022)), QString(), std::nullopt},
                      LabelCase{"black_circle", QString(QChar(0x25CF)), QString(), std::nullopt},
                      LabelCase{"middle_dot", QString(QChar(0x00B7)), QString(), std::nullopt},
                      LabelCase{"bullet_operator", QString(QChar(0x2219)), QString(), std::nullopt},
                      LabelCase{"unread_with_stop", QStringLiteral("Unread."), QString(), std::nullopt},
                      LabelCase{"capital_generic_words", QStringLiteral("HAS NOTIFICATIONS"), QString(), std::nullopt},
                      LabelCase{"number_then_word", QStringLiteral("3 unread"), QStringLiteral("3 unread"), 3},
                      LabelCase{"blank", QStringLiteral("   "), QString(), std::nullopt},
                      LabelCase{"word", QStringLiteral("New"), QStringLiteral("New"), std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BadgeNumbers, the_locale_decides_grouped_numbers) {
    // A default-constructed QLocale is the current default. It is kept because setDefault acts on
    // the whole process and would otherwise reach later tests.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // In German the full stop groups thousands, so "1.234" is 1234 and not a fraction.
    EXPECT_EQ(DockBadgeStore::badgeNumber(QStringLiteral("1.234")), 1234);
    QLocale::setDefault(previous);
    // Twenty digits exceed the qint64 maximum of about 9.2e18, so there is no number rather than a
    // wrapped or clamped one.
    EXPECT_EQ(DockBadgeStore::badgeNumber(QStringLiteral("99999999999999999999")), std::nullopt);
}

class DockBadgeStoreTest : public DockWorld {
protected:
    DockBadgeStoreTest() {
        mail = addApp(2001, QStringLiteral("com.example.mail"), QStringLiteral("Mail"));
        // The tile's url is the path of the entry file that addApp wrote, so tile and app can be
        // matched by more than their name.
        mailTile = dock().addApplicationTile({.title = QStringLiteral("Mail"),
                                              .url = QUrl::fromLocalFile(mail.bundlePath),
                                              .statusLabel = QStringLiteral("3")});
        desktop.settle();
    }

    platform::RunningApp mail;
    platform::sim::SimSystemDock::TileId mailTile = 0;
    DockBadgeStore store{desktop.platform()};
};

TEST_F(DockBadgeStoreTest, reads_a_running_apps_badge_from_its_dock_tile_and_follows_it) {
    EXPECT_TRUE(store.refreshBadgeForPID(mail.pid));
    EXPECT_EQ(store.badgeForPID(mail.pid), QStringLiteral("3"));
    // The tile still says "3", so this refresh finds no change.
    EXPECT_FALSE(store.refreshBadgeForPID(mail.pid));

    dock().setStatusLabel(mailTile, QString(QChar(0x2022)));
    EXPECT_TRUE(store.refreshBadgeForPID(mail.pid));
    EXPECT_EQ(store.badgeForPID(mail.pid), QString()); // a dot: a badge of count 0

    dock().setStatusLabel(mailTile, std::nullopt);
    EXPECT_TRUE(store.refreshBadgeForPID(mail.pid));
    EXPECT_EQ(store.badgeForPID(mail.pid), std::nullopt);

    // The tile has no label and none is stored, so there is no change to report.
    EXPECT_FALSE(store.refreshBadgeForBundleIdentifier(QStringLiteral(" com.example.mail ")));
    dock().setStatusLabel(mailTile, QStringLiteral("9"));
    EXPECT_TRUE(store.refreshBadgeForBundleIdentifier(QStringLiteral("com.example.mail")));
    EXPECT_EQ(store.badgeForBundleIdentifier(QStringLiteral("com.example.mail")), QStringLiteral("9"));
    EXPECT_EQ(store.dockTileElements(QStringLiteral("com.example.mail")).size(), 1);
}

TEST_F(DockBadgeStoreTest, a_batch_refresh_reports_the_pid_and_identifier_once_and_leaves_the_path_alone) {
    // The first batch only fills the store with "3", so that the second has a known state to
    // differ from.
    store.refresh({mail.pid}, {}, {QUrl::fromLocalFile(mail.bundlePath)});
    dock().setStatusLabel(mailTile, QStringLiteral("4"));
    const auto changes = store.refresh({mail.pid}, {}, {QUrl::fromLocalFile(mail.bundlePath)});
    EXPECT_EQ(changes.pids, QSet<int32_t>{mail.pid});
    EXPECT_EQ(changes.bundleIdentifiers, QSet<QString>{QStringLiteral("com.example.mail")});
    EXPECT_TRUE(changes.bundlePaths.isEmpty());
    // The path answers with the new badge although the batch did not report it among the changed
    // paths.
    EXPECT_EQ(store.badgeForBundleURL(QUrl::fromLocalFile(mail.bundlePath)), QStringLiteral("4"));
    EXPECT_TRUE(store.refresh({}, {}, {}).isEmpty());
    // clearAll returns the processes that lost a badge.
    EXPECT_EQ(store.clearAll(), QSet<int32_t>{mail.pid});
}

TEST_F(DockBadgeStoreTest, tiles_shared_by_name_only_give_no_badge) {
    // This app has no bundle identifier or path, so its name is the only link to a tile. Two tiles
    // bear that name, and the store gives no badge rather than choosing between "1" and "2".
    desktop.addApp({.pid = 2002, .name = QStringLiteral("Notes")});
    dock().addApplicationTile({.title = QStringLiteral("Notes"), .statusLabel = QStringLiteral("1")});
    dock().addApplicationTile({.title = QStringLiteral("Notes"), .statusLabel = QStringLiteral("2")});
    desktop.settle();
    store.invalidateDockElementCache();
    store.refreshBadgeForPID(2002);
    EXPECT_EQ(store.badgeForPID(2002), std::nullopt);
    // Mail is still found through its own tile; the ambiguity stays with the name "Notes".
    EXPECT_TRUE(store.refreshBadgeForPID(mail.pid));
}

TEST_F(DockBadgeStoreTest, a_tile_added_within_two_seconds_of_a_rebuild_waits_for_the_interval_or_an_invalidation) {
    // This first refresh builds the store's cache of tile elements and so starts the two-second
    // interval. The Notes tile is added afterwards and is not in that cache.
    store.refreshBadgeForPID(mail.pid);
    const auto notes = addApp(2003, QStringLiteral("com.example.notes"), QStringLiteral("Notes"));
    dock().addApplicationTile({.title = QStringLiteral("Notes"),
                               .url = QUrl::fromLocalFile(notes.bundlePath),
                               .statusLabel = QStringLiteral("7")});
    desktop.settle();
    EXPECT_FALSE(store.refreshBadgeForPID(notes.pid));
    // Just past the two seconds, so the next refresh may walk the tiles again and find Notes.
    desktop.advance(2100ms);
    EXPECT_TRUE(store.refreshBadgeForPID(notes.pid));
    EXPECT_EQ(store.badgeForPID(notes.pid), QStringLiteral("7"));
}

TEST_F(DockBadgeStoreTest, readers_do_not_wait_for_the_walk_of_the_dock_tiles) {
    // While the walk reads a tile, another thread asks for a badge: it must get its answer at once.
    std::atomic<int> blockedReads{0};
    std::atomic<bool> checking{false};
    desktop.accessibility().setCallObserver([&](const platform::AccessibilityElement& element) {
        // Lets through the first read of a Dock element that is not the application itself. The
        // exchange comes last in the condition, so the flag is set only by such a read, and later
        // reads return at once.
        if (element.pid != dockPID || element.isApplication() || checking.exchange(true)) return;
        auto read = std::async(std::launch::async, [&] { return store.badgeForPID(mail.pid); });
        // The callback runs inside the walk, so a reader that had to wait for the walk could not
        // be ready here. The timeout turns that into a count.
        if (read.wait_for(2s) != std::future_status::ready) ++blockedReads;
        read.wait();
    });
    store.refreshBadgeForPID(mail.pid);
    // The callback refers to locals of this test and must be gone before they are.
    desktop.accessibility().setCallObserver({});
    // Shows that a tile was really read; without that, zero blocked reads would prove nothing.
    EXPECT_TRUE(checking.load());
    EXPECT_EQ(blockedReads.load(), 0);
}

TEST_F(DockBadgeStoreTest, without_a_dock_nothing_is_found_and_the_batch_changes_nothing) {
    store.refreshBadgeForPID(mail.pid);
    dock().quit();
    desktop.settle();
    store.invalidateDockElementCache();
    // A batch without a Dock is no evidence that badges went away, so it leaves the stored "3" in
    // place.
    EXPECT_TRUE(store.refresh({mail.pid}, {}, {}).isEmpty());
    EXPECT_EQ(store.badgeForPID(mail.pid), QStringLiteral("3"));
    // The refresh of a single process does not hold back: it finds no tile, drops the "3" and
    // reports the change.
    EXPECT_TRUE(store.refreshBadgeForPID(mail.pid));
    EXPECT_EQ(store.badgeForPID(mail.pid), std::nullopt);
}

TEST_F(DockBadgeStoreTest, without_a_dock_the_badges_the_apps_push_are_read_behind_the_same_operations) {
    dock().quit();
    // Quitting alone is a Dock that may come back, as in the test above. Only with the Dock
    // unavailable does the store turn to the pushed badges.
    dock().setAvailable(false);
    auto& source = desktop.badgeSource();
    source.setPushedBadge(mail.bundleIdentifier, platform::LauncherBadge{.count = 4});
    EXPECT_TRUE(store.refreshBadgeForPID(mail.pid));
    EXPECT_EQ(store.badgeForPID(mail.pid), QStringLiteral("4"));

    // Urgent without a count gives the empty label, the same answer as a dot on a tile.
    source.setPushedBadge(mail.bundleIdentifier, platform::LauncherBadge{.urgent = true});
    const auto changes = store.refresh({mail.pid}, {}, {QUrl::fromLocalFile(mail.bundlePath)});
    EXPECT_EQ(changes.pids, QSet<int32_t>{mail.pid});
    EXPECT_EQ(changes.bundleIdentifiers, QSet<QString>{mail.bundleIdentifier});
    EXPECT_EQ(store.badgeForPID(mail.pid), QString());
    EXPECT_EQ(store.badgeForBundleURL(QUrl::fromLocalFile(mail.bundlePath)), QString());

    source.setPushedBadge(mail.bundleIdentifier, std::nullopt);
    EXPECT_TRUE(store.refreshBadgeForBundleIdentifier(mail.bundleIdentifier));
    EXPECT_EQ(store.badgeForBundleIdentifier(mail.bundleIdentifier), std::nullopt);
    // Pushed badges have no Dock tile behind them, so there are no elements to return.
    EXPECT_TRUE(store.dockTileElements(mail.bundleIdentifier).isEmpty());
}

// A change the badge source tells for some apps reads their processes, identifiers and bundle paths alone (a path
// is an app's by its entry, whether a copy runs or not); the other apps' badges stay as they were.
TEST_F(DockBadgeStoreTest, a_told_change_reads_only_what_belongs_to_the_apps_it_names) {
    dock().quit();
    dock().setAvailable(false);
    const platform::RunningApp notes = addApp(2002, QStringLiteral("com.example.notes"), QStringLiteral("Notes"));
    auto& source = desktop.badgeSource();
    source.setPushedBadge(mail.bundleIdentifier, platform::LauncherBadge{.count = 4});
    source.setPushedBadge(notes.bundleIdentifier, platform::LauncherBadge{.count = 2});
    const QUrl mailURL = QUrl::fromLocalFile(mail.bundlePath);
    const QUrl notesURL = QUrl::fromLocalFile(notes.bundlePath);

    // The first argument names the apps that changed, the others what is wanted. Only what is in
    // both is read: Mail's process is asked for but Mail is not named, and Notes is named but its
    // process is not asked for, so no process changes.
    const auto changes = store.refreshApplications(
        {notes.bundleIdentifier}, {mail.pid}, {mail.bundleIdentifier, notes.bundleIdentifier}, {mailURL, notesURL});
    EXPECT_TRUE(changes.pids.isEmpty());
    EXPECT_EQ(changes.bundleIdentifiers, QSet<QString>{notes.bundleIdentifier});
    // Paths are reported in the form QDir::cleanPath gives, so compare with that and not with the
    // raw path.
    EXPECT_EQ(changes.bundlePaths, QSet<QString>{QDir::cleanPath(notes.bundlePath)});
    EXPECT_EQ(store.badgeForBundleURL(notesURL), QStringLiteral("2"));
    // Mail has had a pushed count of 4 since the start, yet it stays unread until a refresh names
    // Mail.
    EXPECT_EQ(store.badgeForPID(mail.pid), std::nullopt);
    EXPECT_EQ(store.badgeForBundleIdentifier(mail.bundleIdentifier), std::nullopt);
    EXPECT_EQ(store.badgeForBundleURL(mailURL), std::nullopt);

    // Now Mail is named and its "4" is read, while the process of Notes, though passed, is left
    // out.
    EXPECT_EQ(store.refreshApplications({mail.bundleIdentifier}, {mail.pid, notes.pid}, {}, {}).pids,
              QSet<int32_t>{mail.pid});
    EXPECT_EQ(store.badgeForPID(mail.pid), QStringLiteral("4"));
}

} // namespace
} // namespace paneforge
