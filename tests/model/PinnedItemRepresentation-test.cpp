/*
 * Checks which running application stands for which pinned dock item when several instances share
 * one identifier. A simulated desktop is filled with applications, their processes and command
 * lines, desktop entries and shortcut bundles, and AppRuntimeIdentity matches pinned items against
 * it. Items that match indirectly, by profile, data folder or launcher, claim their instance
 * before plain items take what is left. Further tests cover the sets of represented processes, the
 * item made when a running application is pinned, and the caching of shortcut manifests, which
 * runs on the simulated clock.
 */
#include "model/PinnedItemRepresentation.h"

#include "core/AppIdentityWorld.h"
#include "platform/sim/SimPlatform.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMap>

namespace {

using namespace quayline;
using namespace std::chrono_literals;
using platform::RunningApp;
using World = test::AppIdentityWorld<&AppRuntimeIdentity::clearRepresentationCaches>;

// The process identifiers are the expected results throughout. Only the simulated process table
// gives them a meaning.
constexpr pid_t browserWithWorkProfile = 3001;
constexpr pid_t plainBrowser = 3002;
constexpr pid_t browserWithParallData = 3003;
constexpr pid_t mail = 3004;
constexpr pid_t editorFromLauncher = 3005;
constexpr pid_t scratchTool = 3006;

const QString browser = QStringLiteral("org.example.Browser");
// The browser's identifier followed by a profile suffix. It matches an instance whose
// --profile-directory argument equals that suffix, here work-2024.
const QString workCopy = QStringLiteral("org.example.Browser.work-2024");

// Shortcut bundles hold "Contents/Info.plist"; the path is relative to the world's folder.
QString writeShortcut(const World& world, const QString& name, const QString& target, const QString& dataStorage) {
    const QString bundle = world.desktop.fileLocations().roots().dataHome + QStringLiteral("/Parall/") + name;
    QDir().mkpath(bundle + QStringLiteral("/Contents"));
    QString plist = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>");
    // An empty argument leaves its key out, which lets a case describe a shortcut without a data
    // folder. Values are inserted as they are, so they have to be valid XML text.
    if (!target.isEmpty()) plist += QStringLiteral("<key>ParallAppBundleId</key><string>%1</string>").arg(target);
    if (!dataStorage.isEmpty())
        plist += QStringLiteral("<key>ParallDataStorage</key><string>%1</string>").arg(dataStorage);
    plist += QStringLiteral("</dict></plist>\n");
    // Truncating lets a second call with the same name replace the manifest, as the caching test
    // does twice.
    QFile file(bundle + QStringLiteral("/Contents/Info.plist"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) ADD_FAILURE() << "cannot write " << qPrintable(bundle);
    file.write(plist.toUtf8());
    return bundle;
}

// Three browsers (one started with a profile, one by a shortcut that gives it its own data folder),
// a mail program, an editor started by a launcher, and a tool without a desktop entry.
class RepresentationWorld : public World {
public:
    // The order of registration matters: the profile instance comes first, so it is what a plain
    // browser item gets when nothing else has claimed it, and it is apps[0] in the pinning test.
    RepresentationWorld() {
        runBrowser(browserWithWorkProfile, {QStringLiteral("--profile-directory=work-2024")});
        runBrowser(plainBrowser, {});
        // The folder contains a space but stays one argument. It equals the data storage written
        // for workShortcut below, and that equality is what links the two.
        runBrowser(browserWithParallData, {QStringLiteral("--user-data-dir=/home/u/Parall/Work Data")});
        addRunning(app(mail, QStringLiteral("com.example.Mail")));
        // The second argument is the parent process. Mail hangs directly below process 1, so no
        // launcher is found above it.
        addProcess(mail, 1, QStringLiteral("/opt/example/mail"));
        addRunning(app(editorFromLauncher, QStringLiteral("org.example.TextEditor")));
        addProcess(editorFromLauncher, 3100, QStringLiteral("/usr/bin/example-edit"));
        // This process is not registered as a running application. It is reachable only as the
        // editor's parent, which is how the launcher item comes to stand for the editor.
        addProcess(3100, 1, QStringLiteral("/opt/example launcher/bin/launcher"));
        // No identifier is set, so the name is all an item can match by.
        RunningApp scratch;
        scratch.pid = scratchTool;
        scratch.name = QStringLiteral("Scratch Tool");
        addRunning(scratch);
        addProcess(scratchTool, 1, QStringLiteral("/opt/scratch/scratch"));
        workShortcut = writeShortcut(*this, QStringLiteral("Work Browser.app"), browser,
                                     QStringLiteral("/home/u/Parall/Work Data"));
        // Here the data storage is a profile name rather than a path, so the shortcut competes
        // with workCopy for the same instance.
        profileShortcut =
            writeShortcut(*this, QStringLiteral("Work Profile.app"), browser, QStringLiteral("work-2024"));
        // The target names the running mail program, but with no data storage that is not enough
        // for a match.
        mailShortcut =
            writeShortcut(*this, QStringLiteral("Mail Shortcut.app"), QStringLiteral("com.example.Mail"), {});
    }

    // The program name goes in front because a process's argument list starts with it.
    void runBrowser(pid_t pid, const QStringList& arguments) {
        addRunning(app(pid, browser));
        addProcess(pid, 1, QStringLiteral("/opt/example/browser"), QStringList{QStringLiteral("browser")} + arguments);
    }

    // An empty list means all applications, so a case cannot ask for none. Filtering keeps the
    // registration order.
    QList<RunningApp> running(const QList<pid_t>& pids = {}) const {
        QList<RunningApp> apps = desktop.platform().workspace().runningApplications();
        if (!pids.isEmpty()) apps.removeIf([&](const RunningApp& app) { return !pids.contains(app.pid); });
        return apps;
    }

    // The identifier doubles as the display name, and the path is the desktop entry's.
    DockItem pinned(const QString& id) const { return DockItem::app(id, id, std::nullopt, entryPath(id)); }

    QString workShortcut;
    QString profileShortcut;
    QString mailShortcut;
};

// Names the items a case can pin. The cases are built outside any test, where no world exists yet,
// while real items need the world's paths; makeItem turns one into the other once the world is
// there.
enum class Pin {
    browser,
    workCopy,
    shortCopy,
    mail,
    mailRenamed,
    launcher,
    workShortcut,
    profileShortcut,
    mailShortcut,
    scratch,
    folder,
    separator,
    groupOfMail
};

// The expected map goes from item key to process identifier; items without an instance are left
// out of it.
struct RepresentationCase {
    const char* name;
    std::vector<Pin> pinned;
    QList<pid_t> running; // empty: all of them
    QMap<QString, pid_t> expected;
};

DockItem makeItem(const RepresentationWorld& world, Pin pin) {
    switch (pin) {
    case Pin::browser:
        return world.pinned(browser);
    case Pin::workCopy:
        return world.pinned(workCopy);
    case Pin::shortCopy:
        return world.pinned(QStringLiteral("org.example.Browser.short"));
    case Pin::mail:
        return world.pinned(QStringLiteral("com.example.Mail"));
    case Pin::mailRenamed:
        // Same identifier as the mail item but another name, so both share one key.
        return DockItem::app("com.example.Mail", "Post");
    case Pin::launcher:
        return world.pinned(QStringLiteral("com.example.Launcher"));
    case Pin::workShortcut:
        return DockItem::app("com.example.WorkBrowser", "Work Browser", {}, world.workShortcut);
    case Pin::profileShortcut:
        return DockItem::app("com.example.WorkProfile", "Work Profile", {}, world.profileShortcut);
    case Pin::mailShortcut:
        return DockItem::app("com.example.MailShortcut", "Mail Shortcut", {}, world.mailShortcut);
    case Pin::scratch:
        // The leading space and the trailing left-to-right mark are deliberate: matching trims
        // both away and finds "Scratch Tool", while the item's key keeps them.
        return DockItem::app("", " Scratch Tool\u200E");
    case Pin::folder:
        return DockItem::folder("/home/u", "Home");
    case Pin::separator:
        return DockItem::separator("s1");
    case Pin::groupOfMail:
        return DockItem::appGroup("g", "Group", {world.pinned(QStringLiteral("com.example.Mail"))});
    }
    // Reached only for a value outside the enumeration. Without a default label the compiler can
    // warn when a new enumerator has no case.
    return {};
}

class RepresentationCases : public ::testing::TestWithParam<RepresentationCase> {};

TEST_P(RepresentationCases, each_pinned_item_gets_the_instance_that_stands_for_it) {
    const RepresentationCase& row = GetParam();
    RepresentationWorld world;
    QList<DockItem> items;
    for (const Pin pin : row.pinned)
        items.append(makeItem(world, pin));

    // Only process identifiers are kept, so a failure prints short pairs instead of whole
    // application records.
    QMap<QString, pid_t> actual;
    const auto map = AppRuntimeIdentity::representationMap(world.platform(), items, world.running(row.running));
    for (auto it = map.begin(); it != map.end(); ++it)
        actual.insert(it.key(), it.value().pid);
    EXPECT_EQ(actual, row.expected);
}

// In the first case 3001, 3002 and 3003 all run the browser. The copy claims 3001 by its profile
// although it is pinned second, and the plain item takes 3002, the first one left. With just 3001
// running, the copy still claims it and the plain item gets no entry. Between two indirect items
// no such preference exists: whichever is pinned first wins, and the other stays unmatched.
INSTANTIATE_TEST_SUITE_P(
    Items, RepresentationCases,
    ::testing::Values(
        // The copy claims its instance before the plain item takes the first instance left.
        RepresentationCase{
            "profile_copy_claims_its_instance_first",
            {Pin::browser, Pin::workCopy},
            {},
            {{"app:org.example.Browser", plainBrowser}, {"app:org.example.Browser.work-2024", browserWithWorkProfile}}},
        RepresentationCase{"plain_item_stays_unmatched_without_another_instance",
                           {Pin::workCopy, Pin::browser},
                           {browserWithWorkProfile},
                           {{"app:org.example.Browser.work-2024", browserWithWorkProfile}}},
        RepresentationCase{"same_identifier_twice_shares_one_entry",
                           {Pin::mail, Pin::mailRenamed},
                           {},
                           {{"app:com.example.Mail", mail}}},
        RepresentationCase{"first_of_two_indirect_items_claims_the_instance",
                           {Pin::workCopy, Pin::profileShortcut},
                           {},
                           {{"app:org.example.Browser.work-2024", browserWithWorkProfile}}},
        RepresentationCase{"first_of_two_indirect_items_claims_the_instance_in_either_order",
                           {Pin::profileShortcut, Pin::workCopy},
                           {},
                           {{"app:com.example.WorkProfile", browserWithWorkProfile}}},
        RepresentationCase{"shortcut_with_a_data_folder_matches_only_its_instance",
                           {Pin::workShortcut},
                           {},
                           {{"app:com.example.WorkBrowser", browserWithParallData}}},
        RepresentationCase{"shortcut_without_a_data_folder_needs_the_launcher_root", {Pin::mailShortcut}, {}, {}},
        RepresentationCase{"launcher_stands_for_the_process_it_started",
                           {Pin::launcher},
                           {},
                           {{"app:com.example.Launcher", editorFromLauncher}}},
        RepresentationCase{"suffix_too_short_for_a_profile_is_no_copy", {Pin::shortCopy}, {}, {}},
        RepresentationCase{
            "other_kinds_and_groups_match_nothing", {Pin::folder, Pin::separator, Pin::groupOfMail}, {}, {}},
        RepresentationCase{"app_without_an_id_matches_by_its_trimmed_name",
                           {Pin::scratch},
                           {},
                           {{"app: Scratch Tool\u200E", scratchTool}}}),
    [](const ::testing::TestParamInfo<RepresentationCase>& info) { return std::string(info.param.name); });

TEST(PinnedItemRepresentation, process_sets_follow_groups_when_asked_and_may_count_several_instances) {
    RepresentationWorld world;
    const QList<DockItem> items{world.pinned(browser), makeItem(world, Pin::groupOfMail)};
    const auto apps = world.running();
    // The last argument decides whether groups are opened. Without it the browser item contributes
    // one instance; with it the mail program inside the group is added.
    EXPECT_EQ(AppRuntimeIdentity::representedProcessIDs(world.platform(), items, apps, false),
              QSet<pid_t>{browserWithWorkProfile});
    EXPECT_EQ(AppRuntimeIdentity::representedProcessIDs(world.platform(), items, apps, true),
              (QSet<pid_t>{browserWithWorkProfile, mail}));
    // Here one item may account for several instances, so all three browsers appear, and the
    // group's content is included without a flag.
    EXPECT_EQ(AppRuntimeIdentity::allRepresentedProcessIDs(world.platform(), items, apps),
              (QSet<pid_t>{browserWithWorkProfile, plainBrowser, browserWithParallData, mail}));

    // The last argument lists processes that are already taken. With 3001 and 3002 excluded, the
    // browser item falls through to 3003.
    const auto single = AppRuntimeIdentity::representingApplication(world.platform(), world.pinned(browser), apps,
                                                                    {browserWithWorkProfile, plainBrowser});
    ASSERT_TRUE(single);
    EXPECT_EQ(single->pid, browserWithParallData);
}

TEST(PinnedItemRepresentation, equal_keys_alone_do_not_make_an_indirect_match) {
    RepresentationWorld world;
    const auto apps = world.running();
    // The search result is dereferenced unchecked, so the process must be among the registered
    // applications.
    const auto byPid = [&](pid_t pid) {
        return *std::find_if(apps.begin(), apps.end(), [&](auto& a) { return a.pid == pid; });
    };
    // Item and instance share an identifier, yet this query answers false: it asks for an indirect
    // link, such as the profile or the launcher in the next two checks.
    EXPECT_FALSE(AppRuntimeIdentity::isRepresented(world.platform(), world.pinned(browser), byPid(plainBrowser)));
    EXPECT_TRUE(
        AppRuntimeIdentity::isRepresented(world.platform(), world.pinned(workCopy), byPid(browserWithWorkProfile)));
    EXPECT_TRUE(AppRuntimeIdentity::isRepresented(
        world.platform(), world.pinned(QStringLiteral("com.example.Launcher")), byPid(editorFromLauncher)));
    // No application at all is an ordinary input and represents nothing.
    EXPECT_FALSE(AppRuntimeIdentity::isRepresented(world.platform(), world.pinned(workCopy), std::nullopt));
}

TEST(PinnedItemRepresentation, pinning_a_browser_started_with_a_profile_pins_the_installed_copy) {
    RepresentationWorld world;
    const auto apps = world.running({browserWithWorkProfile, plainBrowser});
    // For an instance with a profile the passed name gives way to the installed copy's own, and
    // the item takes the copy's identifier and entry path. The plain instance below keeps the
    // passed name.
    EXPECT_EQ(AppRuntimeIdentity::pinnedAppItem(world.platform(), apps[0], QStringLiteral("ignored"), true),
              DockItem::app(workCopy, "Browser (Work)", std::nullopt, world.entryPath(workCopy)));
    EXPECT_EQ(AppRuntimeIdentity::pinnedAppItem(world.platform(), apps[1], QStringLiteral("My Browser"), true),
              DockItem::app(browser, "My Browser", std::nullopt, world.entryPath(browser)));
    // The scratch tool has neither an identifier nor a desktop entry, so there is nothing to pin.
    EXPECT_EQ(AppRuntimeIdentity::pinnedAppItem(world.platform(), world.running({scratchTool})[0], std::nullopt, true),
              std::nullopt);
}

TEST(PinnedItemRepresentation, a_shortcut_manifest_is_fresh_for_30_seconds_then_checked_by_its_date) {
    RepresentationWorld world;
    const QString bundle = writeShortcut(world, QStringLiteral("Notes.app"), QStringLiteral("one"), {});
    const QString plist = bundle + QStringLiteral("/Contents/Info.plist");
    // Asks for the manifest anew on each call, so its answer shows whether the cache or the file
    // was used.
    const auto target = [&] {
        return AppRuntimeIdentity::parallManifest(world.platform(), bundle).targetBundleIdentifier;
    };
    // Opening for reading and writing leaves the contents alone, and setFileTime needs an open
    // file. Stamp after writing, because a write moves the date. A failed ASSERT leaves just this
    // lambda, not the test.
    const auto stamp = [&](const QDateTime& time) {
        QFile file(plist);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
    };
    // File dates are real and set by hand, while the age of a cache entry follows the simulated
    // clock. Starting 100 seconds back keeps the later date in the past too.
    const QDateTime first = QDateTime::currentDateTimeUtc().addSecs(-100);
    stamp(first);
    EXPECT_EQ(target(), QStringLiteral("one"));

    writeShortcut(world, QStringLiteral("Notes.app"), QStringLiteral("two"), {});
    stamp(first.addSecs(10));
    // The file already says "two" under a newer date, but at 29 seconds the entry is fresh and the
    // file is not consulted. Two more seconds make it 31, the date is compared, and the differing
    // date leads to a new read.
    world.desktop.advance(29s);
    EXPECT_EQ(target(), QStringLiteral("one"));
    world.desktop.advance(2s);
    EXPECT_EQ(target(), QStringLiteral("two"));

    // Changed contents under the same date: the entry is only confirmed.
    writeShortcut(world, QStringLiteral("Notes.app"), QStringLiteral("three"), {});
    // Restores the date the cache already knows. After 31 seconds the check finds it equal and
    // keeps "two", though the file now says "three".
    stamp(first.addSecs(10));
    world.desktop.advance(31s);
    EXPECT_EQ(target(), QStringLiteral("two"));
}

TEST(PinnedItemRepresentation, shortcuts_count_only_on_the_simulated_desktop) {
    RepresentationWorld world;
    const RunningApp shortcutBrowser = world.running({browserWithParallData})[0];
    EXPECT_TRUE(AppRuntimeIdentity::matchesParallShortcut(world.platform(), QStringLiteral("com.example.WorkBrowser"),
                                                          world.workShortcut, shortcutBrowser));

    const platform::FileLocations& locations = world.desktop.fileLocations();
    // Built on the same file locations, so the shortcut bundle is just as readable as before. With
    // the same shortcut and application, the x11 backend makes the answer false.
    platform::Platform desktop(platform::Backend::x11, locations, platform::sim::createFacilities(locations));
    EXPECT_FALSE(AppRuntimeIdentity::matchesParallShortcut(desktop, QStringLiteral("com.example.WorkBrowser"),
                                                           world.workShortcut, shortcutBrowser));
}

} // namespace
