/*
 * Checks how AppRuntimeIdentity turns a running application into a key, a display name, profile
 * values, an item to pin and the launcher that owns its icon, and how it finds desktop entries by
 * id. Each test builds a World, fills in processes and running applications, then compares the
 * answers with the copied .desktop fixtures. The two tables run one scenario per row; the single
 * tests cover what depends on order, such as an answer that is remembered, dropped or found again.
 * Answers live in process-wide caches which World clears at both ends, so within a test the order
 * of questions and changes to the process table is part of what is checked.
 */
#include "core/AppRuntimeIdentity.h"

#include "core/AppIdentityWorld.h"
#include "platform/DesktopEntries.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

using namespace quayline;
using platform::ActivationPolicy;
using platform::RunningApp;
using World = test::AppIdentityWorld<&AppRuntimeIdentity::clearCaches>;

// --- Keys, names, profile values and the item to pin -------------------------------------------------

struct ExpectedPin {
    // Also gives the expected path: the test builds it with entryPath from this id, so a row
    // doesn't spell it out.
    QString bundleIdentifier;
    // The name of the copy's own entry, not that of the application that is running.
    QString name;
};

// One running application together with the answers expected for it. Fields are filled by
// position, so a new one in the middle shifts each row of the table.
struct IdentityCase {
    // Becomes the suffix of the test's name, so it has to be unique in the table and made of
    // letters, digits and underscores only.
    const char* name;
    QString bundleIdentifier; // as the workspace matched it; empty: no entry matched
    QString windowClass;      // when set, the entry is found from the window class instead
    QString localizedName;
    // What follows the executable on the command line; the test puts the executable itself in
    // front.
    QStringList arguments;
    // The entry's id when there is one, otherwise the application's name without the white space
    // and invisible marks around it.
    QString expectedKey;
    // Comes from the desktop entry when one is matched, even if that entry's name is empty; the
    // name the workspace reports serves an application without an id.
    QString expectedDisplayName;
    // Each value once, however many flags repeat it; empty when no argument holds an acceptable
    // value.
    QStringList expectedProfileValues;
    // What to pin instead of the application itself: a per-profile copy. None: the app itself.
    std::optional<ExpectedPin> expectedPinTarget;
};

// Holds no state of its own: each row builds a fresh World in the test body, so rows can run in
// any order or alone.
class AppRuntimeIdentityCases : public ::testing::TestWithParam<IdentityCase> {};

// Runs all the questions against one application, so a row also shows that they agree: the profile
// value found in the arguments is what leads from the application's id to the id of the copy to
// pin.
TEST_P(AppRuntimeIdentityCases, keys_profiles_and_pin_targets_follow_the_desktop_entries) {
    const IdentityCase& row = GetParam();
    World world;
    RunningApp app;
    app.pid = 4100;
    app.name = row.localizedName;
    app.bundleIdentifier = row.bundleIdentifier;
    if (!row.windowClass.isEmpty()) {
        // Takes the id from the index instead of the row. For the class ExampleEdit this gives
        // org.example.TextEditor, an id that cannot be guessed from the class. The assertion stops
        // the row before an empty result is dereferenced.
        const auto entry = world.platform().desktopEntries().entryForWindowClass(row.windowClass);
        ASSERT_TRUE(entry);
        app.bundleIdentifier = entry->id;
    }
    // Without an id there is no entry to point to, so the path stays empty and the answers have to
    // come from the name alone.
    if (!app.bundleIdentifier.isEmpty()) app.bundlePath = world.entryPath(app.bundleIdentifier);
    world.addRunning(app);
    const QStringList arguments = QStringList{QStringLiteral("/opt/example/browser")} + row.arguments;
    // The parent is the first process, so no launcher stands above the application and a pin
    // target can only come from its profile.
    world.addProcess(app.pid, 1, QStringLiteral("/opt/example/browser"), arguments);

    EXPECT_EQ(AppRuntimeIdentity::bundleKey(world.platform(), app), row.expectedKey);
    EXPECT_EQ(AppRuntimeIdentity::displayName(world.platform(), app), row.expectedDisplayName);
    // Passes the whole command line with the executable in first place, which must not be taken
    // for a profile value.
    EXPECT_EQ(AppRuntimeIdentity::profileValues(arguments), row.expectedProfileValues);

    // Asks with and without the folder search and expects the same answer, so an installed copy
    // has to be found by the index alone, and a missing one must not turn up by searching.
    for (const bool searchFolders : {true, false}) {
        const auto target = AppRuntimeIdentity::pinTarget(world.platform(), app, searchFolders);
        if (!row.expectedPinTarget) {
            EXPECT_EQ(target, std::nullopt);
            continue;
        }
        const QString id = row.expectedPinTarget->bundleIdentifier;
        // The inner parentheses are needed: the preprocessor doesn't treat braces as grouping, so
        // the commas of the initializer would otherwise split it into several macro arguments.
        EXPECT_EQ(target, (AppRuntimeIdentity::PinTarget{id, row.expectedPinTarget->name, world.entryPath(id)}));
    }
}

// Shared by the rows below. The fixtures must hold an entry with this id, since the display name
// is read from it.
const QString browser = QStringLiteral("org.example.Browser");
const QString browserName = QStringLiteral("Example Browser");
// The id of a per-profile copy is the application's id, a dot and the profile value:
// org.example.Browser with work-2024 gives org.example.Browser.work-2024. Only an installed copy
// with that id can be pinned.
const ExpectedPin workCopy{QStringLiteral("org.example.Browser.work-2024"), QStringLiteral("Browser (Work)")};

// The rows cover a value after its flag, a value attached with an equals sign, and values that are
// refused. In the row that is read again, the word after -P is itself a flag, so it is not taken
// whole: --profile=workdesk9 yields workdesk9. In the row of refused values the last -P has
// nothing after it and must not read past the end. A refused value also yields no pin target, even
// where a copy of that name is installed.
INSTANTIATE_TEST_SUITE_P(
    Identity, AppRuntimeIdentityCases,
    ::testing::Values(
        // No copy named org.example.Browser.workdesk9 is installed.
        IdentityCase{"short_flag_value",
                     browser,
                     {},
                     {},
                     {QStringLiteral("-P"), QStringLiteral("workdesk9")},
                     browser,
                     browserName,
                     {QStringLiteral("workdesk9")},
                     std::nullopt},
        IdentityCase{
            "profile_flag_and_attached_value_give_one_value",
            browser,
            {},
            {},
            {QStringLiteral("--profile"), QStringLiteral("team_alpha.01"), QStringLiteral("--profile=team_alpha.01")},
            browser,
            browserName,
            {QStringLiteral("team_alpha.01")},
            ExpectedPin{QStringLiteral("org.example.Browser.team_alpha.01"), QStringLiteral("Browser Team Alpha")}},
        IdentityCase{"profile_directory_flag_finds_the_installed_copy",
                     browser,
                     {},
                     {},
                     {QStringLiteral("--profile-directory"), QStringLiteral("work-2024")},
                     browser,
                     browserName,
                     {QStringLiteral("work-2024")},
                     workCopy},
        IdentityCase{"flag_value_with_an_equals_sign_is_read_again",
                     browser,
                     {},
                     {},
                     {QStringLiteral("-P"), QStringLiteral("--profile=workdesk9")},
                     browser,
                     browserName,
                     {QStringLiteral("workdesk9")},
                     std::nullopt},
        IdentityCase{"attached_profile_directory_finds_the_installed_copy",
                     browser,
                     {},
                     {},
                     {QStringLiteral("--new-window"), QStringLiteral("--profile-directory=work-2024")},
                     browser,
                     browserName,
                     {QStringLiteral("work-2024")},
                     workCopy},
        // org.example.Browser.short is installed, but "short" is no profile value.
        IdentityCase{"short_empty_blank_and_trailing_values_are_no_profiles",
                     browser,
                     {},
                     {},
                     {QStringLiteral("--profile="), QStringLiteral("--profile-directory=short"),
                      QStringLiteral("--profile-directory=Default"), QStringLiteral("--profile-directory=Profile 1"),
                      QStringLiteral("--profile=short"), QStringLiteral("-P")},
                     browser,
                     browserName,
                     {},
                     std::nullopt},
        // The copy's entry has no Name: its file name without ".desktop" names it, dots and all.
        IdentityCase{"reverse_dns_copy_without_a_name",
                     QStringLiteral("com.example.Mail"),
                     {},
                     {},
                     {QStringLiteral("--profile=personal-box")},
                     QStringLiteral("com.example.Mail"),
                     QStringLiteral("Example Mail"),
                     {QStringLiteral("personal-box")},
                     ExpectedPin{QStringLiteral("com.example.Mail.personal-box"),
                                 QStringLiteral("com.example.Mail.personal-box")}},
        IdentityCase{"window_class_that_differs_from_the_file_name",
                     {},
                     QStringLiteral("ExampleEdit"),
                     QStringLiteral("example-edit"),
                     {},
                     QStringLiteral("org.example.TextEditor"),
                     QStringLiteral("Text Editor"),
                     {},
                     std::nullopt},
        IdentityCase{"app_without_an_id_is_keyed_by_its_trimmed_name",
                     {},
                     {},
                     QStringLiteral("\u200E Scratch Tool \u2060"),
                     {QStringLiteral("--profile=scratchpad")},
                     QStringLiteral("Scratch Tool"),
                     QStringLiteral("Scratch Tool"),
                     {QStringLiteral("scratchpad")},
                     std::nullopt},
        IdentityCase{"entry_with_an_empty_name_keeps_it_empty",
                     QStringLiteral("org.example.Blank"),
                     {},
                     QStringLiteral("Blank"),
                     {},
                     QStringLiteral("org.example.Blank"),
                     QString(),
                     {},
                     std::nullopt}),
    [](const ::testing::TestParamInfo<IdentityCase>& info) { return std::string(info.param.name); });

// The length of a profile value is measured in characters as a reader sees them, not in QChar
// units. Counting units would accept both of the first two values.
TEST(AppRuntimeIdentity, profile_values_count_user_perceived_characters_and_accept_any_script) {
    // Four letters of two code units each are four characters; a combining mark joins its letter.
    EXPECT_EQ(AppRuntimeIdentity::profileValues({QStringLiteral("--profile=\U0001D400\U0001D401\U0001D402\U0001D403")}),
              QStringList());
    // Eight code units but seven characters, since the last two form one letter; seven is too
    // short.
    EXPECT_EQ(AppRuntimeIdentity::profileValues({QStringLiteral("--profile=arbeita\u0308")}), QStringList());
    // Six Cyrillic letters, a hyphen and two digits make nine characters, so the value is long
    // enough, and letters outside ASCII are allowed.
    const QString cyrillic = QStringLiteral("\u0440\u0430\u0431\u043E\u0442\u0430-01");
    EXPECT_EQ(AppRuntimeIdentity::profileValues({QStringLiteral("--profile-directory=") + cyrillic}),
              QStringList{cyrillic});
    // Ten characters long, so the slash alone is what makes it invalid.
    EXPECT_TRUE(AppRuntimeIdentity::hasInvalidProfileCharacters(QStringLiteral("work/2024x")));
    // An empty string holds no wrong character. This check doesn't look at the length, so a caller
    // must refuse empty or short values separately.
    EXPECT_FALSE(AppRuntimeIdentity::hasInvalidProfileCharacters(QString()));
}

// An application without an id has no entry of its own to pin, so the answer is either its
// launcher or nothing.
TEST(AppRuntimeIdentity, pinned_item_of_an_application_without_an_id_needs_a_pin_target) {
    World world;
    RunningApp app;
    app.pid = 4200;
    app.name = QStringLiteral("Scratch Tool");
    // Process 4201 is not added, so the parent chain breaks off after one step. That has to end
    // the search quietly with no target.
    world.addProcess(app.pid, 4201, QStringLiteral("/opt/example/scratch"));
    EXPECT_EQ(AppRuntimeIdentity::pinTarget(world.platform(), app, true), std::nullopt);

    // Started by a launcher, it pins the launcher.
    RunningApp launched = app;
    // A new pid makes this another instance, so nothing remembered for 4200 can decide the second
    // half.
    launched.pid = 4300;
    world.addProcess(launched.pid, 4301, QStringLiteral("/opt/example/scratch"));
    world.addProcess(4301, 1, QStringLiteral("/opt/example launcher/bin/launcher"));
    // The folder search is off: the launcher is known from the parent chain, and its entry from
    // its executable, without walking the folders.
    EXPECT_EQ(AppRuntimeIdentity::pinTarget(world.platform(), launched, false),
              (AppRuntimeIdentity::PinTarget{QStringLiteral("com.example.Launcher"), QStringLiteral("Example Launcher"),
                                             world.entryPath(QStringLiteral("com.example.Launcher"))}));
}

// --- Passthrough roots ----------------------------------------------------------------------------------

struct Ancestor {
    // Path of the ancestor's program. When the workspace doesn't know the process, this is the
    // only clue to its desktop entry.
    const char* executable;
    QString runningId; // non-empty: the workspace knows the process as this application
    // Counts only together with runningId. The default matters: a regular application in the
    // chain, such as a terminal, is passed over, while an accessory one can be the root.
    ActivationPolicy policy = ActivationPolicy::regular;
};

// One chain of processes above a mail application, and the root expected from walking up it.
struct RootCase {
    const char* name;
    // May be empty, in which case the application itself hangs directly below the first process or
    // the dock.
    std::vector<Ancestor> ancestors; // parent first; the last one's parent is the first process
    bool startedByTheDock;           // the last one's parent is this very process instead
    QString expectedRoot;            // empty: none
};

// Stateless like the fixture above; the chain is built anew for each row.
class PassthroughRootCases : public ::testing::TestWithParam<RootCase> {};

// Builds the chain upwards from pid 5000, one pid per ancestor. For a terminal below a launcher,
// 5000 is the mail application with parent 5001, 5001 the terminal with parent 5002, and 5002 the
// launcher with parent 1.
TEST_P(PassthroughRootCases, the_parent_chain_names_the_launcher_that_owns_the_icon) {
    const RootCase& row = GetParam();
    World world;
    const RunningApp child = world.app(5000, QStringLiteral("com.example.Mail"));
    world.addRunning(child);
    pid_t pid = child.pid;
    QString executable = QStringLiteral("/opt/example/mail");
    for (const Ancestor& ancestor : row.ancestors) {
        // Adds the process reached so far, whose parent is the ancestor about to be handled. The
        // executable is replaced only afterwards, so each pid is stored with its own program.
        world.addProcess(pid, pid + 1, executable);
        ++pid;
        executable = QString::fromUtf8(ancestor.executable);
        // An ancestor without an id stays a bare process, so it can only be recognized by its
        // executable.
        if (!ancestor.runningId.isEmpty()) world.addRunning(world.app(pid, ancestor.runningId, ancestor.policy));
    }
    // The dock is recognized by being this very process, so the simulated table must hold the real
    // pid of the test.
    const pid_t dock = pid_t(QCoreApplication::applicationPid());
    // The topmost process is added after the loop because its parent is not the next pid. With no
    // ancestors this is the application itself.
    world.addProcess(pid, row.startedByTheDock ? dock : 1, executable);
    // The dock is itself an application with a desktop entry of its own.
    if (row.startedByTheDock) world.addProcess(dock, 1, QStringLiteral("/opt/example/helper"));

    const auto root = AppRuntimeIdentity::passthroughRoot(world.platform(), child);
    if (row.expectedRoot.isEmpty()) {
        EXPECT_EQ(root, std::nullopt);
    } else {
        // The path must be that of the root's entry, not of the application that was asked about.
        EXPECT_EQ(root, (AppRuntimeIdentity::PassthroughRoot{row.expectedRoot, world.entryPath(row.expectedRoot)}));
    }
}

// A root needs one clear desktop entry that differs from the application's own. An interpreter, or
// a program that two entries name, gives no clear answer. The search goes on past a regular
// application, so a launcher above a terminal is still found, and it ends at the dock: the dock's
// own entry never becomes the root, though a launcher below it does.
INSTANTIATE_TEST_SUITE_P(
    ParentChain, PassthroughRootCases,
    ::testing::Values(RootCase{"parent_is_the_first_process", {}, false, {}},
                      RootCase{
                          "accessory_launcher",
                          {{"/opt/example/helper", QStringLiteral("com.example.Helper"), ActivationPolicy::accessory}},
                          false,
                          QStringLiteral("com.example.Helper")},
                      RootCase{"unregistered_launcher_found_by_its_executable",
                               {{"/opt/example launcher/bin/launcher", {}}},
                               false,
                               QStringLiteral("com.example.Launcher")},
                      RootCase{"regular_terminal_is_passed_over",
                               {{"/opt/example/terminal", QStringLiteral("org.example.Terminal")},
                                {"/opt/example launcher/bin/launcher", {}}},
                               false,
                               QStringLiteral("com.example.Launcher")},
                      RootCase{"regular_terminal_alone_is_no_root",
                               {{"/opt/example/terminal", QStringLiteral("org.example.Terminal")}},
                               false,
                               {}},
                      RootCase{"launcher_with_the_same_identifier_is_passed_over",
                               {{"/opt/example/mail", QStringLiteral("com.example.Mail"), ActivationPolicy::accessory}},
                               false,
                               {}},
                      RootCase{"interpreter_says_nothing_of_its_script", {{"/usr/bin/python3", {}}}, false, {}},
                      RootCase{"executable_named_by_two_entries_is_no_root", {{"/opt/example/viewer", {}}}, false, {}},
                      // An application the dock launched is the user's own choice.
                      RootCase{"launched_by_the_dock_itself", {}, true, {}},
                      RootCase{"launcher_started_by_the_dock_still_counts",
                               {{"/opt/example launcher/bin/launcher", {}}},
                               true,
                               QStringLiteral("com.example.Launcher")}),
    [](const ::testing::TestParamInfo<RootCase>& info) { return std::string(info.param.name); });

// A missing root is remembered as well as a found one, so an icon doesn't change owner while its
// application runs.
TEST(AppRuntimeIdentity, an_instance_asked_once_without_a_root_keeps_none) {
    World world;
    const RunningApp child = world.app(5000, QStringLiteral("com.example.Mail"));
    world.addProcess(child.pid, 1, QStringLiteral("/opt/example/mail"));
    EXPECT_EQ(AppRuntimeIdentity::passthroughRoot(world.platform(), child), std::nullopt);

    // The same pid now has a launcher above it. A fresh walk would find com.example.Launcher, so
    // an empty answer here can only be the remembered one.
    world.addProcess(child.pid, 5001, QStringLiteral("/opt/example/mail"));
    world.addProcess(5001, 1, QStringLiteral("/opt/example launcher/bin/launcher"));
    EXPECT_EQ(AppRuntimeIdentity::passthroughRoot(world.platform(), child), std::nullopt);
    // Another instance is judged afresh.
    RunningApp relaunched = child;
    // Only the pid differs from the first instance, which shows that the answer is kept per
    // instance and not per bundle identifier.
    relaunched.pid = 5002;
    world.addProcess(relaunched.pid, 5001, QStringLiteral("/opt/example/mail"));
    EXPECT_NE(AppRuntimeIdentity::passthroughRoot(world.platform(), relaunched), std::nullopt);
}

// Members of a coalition are compared by start time, not by parent: the launchers and helpers here
// hang below the first process, beside the application.
TEST(AppRuntimeIdentity, the_coalition_root_is_the_member_that_started_first_until_it_exits) {
    World world;
    constexpr std::uint64_t coalition = 77;
    const QDateTime now = world.now();
    const RunningApp child = world.app(6000, QStringLiteral("com.example.Mail"));
    // The empty list lets addProcess use the executable as the sole argument. The application
    // started 60 seconds ago, later than the candidates that have a start time.
    world.addProcess(child.pid, 1, QStringLiteral("/opt/example/mail"), {}, coalition, now.addSecs(-60));
    // Listed first but without a start time: never chosen over a member with one.
    world.addProcess(6001, 1, QStringLiteral("/opt/example/helper"), {}, coalition);
    // The second choice: it started 300 seconds ago and loses to the helper's 600, but takes over
    // once the helper is gone.
    world.addProcess(6002, 1, QStringLiteral("/opt/example launcher/bin/launcher"), {}, coalition, now.addSecs(-300));
    // The expected root: the earliest start among the members that qualify. It is registered as an
    // accessory application, since a regular one would be left out.
    world.addProcess(6003, 1, QStringLiteral("/opt/example/helper"), {}, coalition, now.addSecs(-600));
    world.addRunning(world.app(6003, QStringLiteral("com.example.Helper"), ActivationPolicy::accessory));
    // Started earlier still: a process the application started itself, a regular application, a
    // member of another coalition and one whose bundle is the application's own.
    world.addProcess(6004, child.pid, QStringLiteral("/opt/example launcher/bin/launcher"), {}, coalition,
                     now.addSecs(-900));
    world.addProcess(6005, 1, QStringLiteral("/opt/example/terminal"), {}, coalition, now.addSecs(-900));
    world.addRunning(world.app(6005, QStringLiteral("org.example.Terminal")));
    // Coalition 78 instead of 77 is the only thing that rules this launcher out.
    world.addProcess(6006, 1, QStringLiteral("/opt/example launcher/bin/launcher"), {}, 78, now.addSecs(-900));
    world.addProcess(6007, 1, QStringLiteral("/opt/example/mail"), {}, coalition, now.addSecs(-900));

    const auto helper = AppRuntimeIdentity::PassthroughRoot{QStringLiteral("com.example.Helper"),
                                                            world.entryPath(QStringLiteral("com.example.Helper"))};
    // The four processes from 900 seconds ago would each win on time alone, so this fails if any
    // one of the exclusions is lost.
    EXPECT_EQ(AppRuntimeIdentity::coalitionRoot(world.platform(), child), helper);

    // The helper exits and its pid comes back as another process: the cached answer no longer holds.
    world.processes().removeProcess(6003);
    // The pid exists again, but with another program, coalition and start time. Checking only that
    // the pid is alive would wrongly keep the helper as the root.
    world.addProcess(6003, 1, QStringLiteral("/opt/example/other"), {}, 79, now);
    // With the helper gone, the launcher from 300 seconds ago is the earliest member left that
    // qualifies.
    EXPECT_EQ(AppRuntimeIdentity::coalitionRoot(world.platform(), child),
              (AppRuntimeIdentity::PassthroughRoot{QStringLiteral("com.example.Launcher"),
                                                   world.entryPath(QStringLiteral("com.example.Launcher"))}));
}

// A launcher may join the coalition shortly after its application, so an early miss is not final.
// For an older application the miss is kept, which spares repeated searches.
TEST(AppRuntimeIdentity, a_coalition_without_a_root_is_remembered_only_for_an_application_older_than_15_seconds) {
    World world;
    const QDateTime now = world.now();
    const RunningApp young = world.app(7000, QStringLiteral("com.example.Mail"));
    const RunningApp old = world.app(7100, QStringLiteral("com.example.Mail"));
    // Two seconds old and 20 seconds old lie on either side of the limit. Separate coalitions, 70
    // and 71, keep each application from finding the other's launcher.
    world.addProcess(young.pid, 1, QStringLiteral("/opt/example/mail"), {}, 70, now.addSecs(-2));
    world.addProcess(old.pid, 1, QStringLiteral("/opt/example/mail"), {}, 71, now.addSecs(-20));
    // Both must be asked before the launchers are added, or there would be no miss to remember.
    EXPECT_EQ(AppRuntimeIdentity::coalitionRoot(world.platform(), young), std::nullopt);
    EXPECT_EQ(AppRuntimeIdentity::coalitionRoot(world.platform(), old), std::nullopt);

    // The launcher shows up in both coalitions only now.
    world.addProcess(7001, 1, QStringLiteral("/opt/example launcher/bin/launcher"), {}, 70, now.addSecs(-30));
    world.addProcess(7101, 1, QStringLiteral("/opt/example launcher/bin/launcher"), {}, 71, now.addSecs(-30));
    // The young application is searched again and finds its launcher; the old one keeps its miss
    // although its coalition has changed in the same way.
    EXPECT_NE(AppRuntimeIdentity::coalitionRoot(world.platform(), young), std::nullopt);
    EXPECT_EQ(AppRuntimeIdentity::coalitionRoot(world.platform(), old), std::nullopt);
}

// --- Application lookups ----------------------------------------------------------------------------------

TEST(AppRuntimeIdentity, a_stored_path_that_now_holds_another_application_is_ignored) {
    // A stored path is only a hint: it is used when the entry there has the id that was asked for,
    // and otherwise the id is looked up anew.
    World world;
    const QString mail = world.entryPath(QStringLiteral("com.example.Mail"));
    EXPECT_EQ(AppRuntimeIdentity::lookupApplicationURL(world.platform(), QStringLiteral("com.example.Mail"), mail),
              mail);
    // The file at the stored path exists but belongs to the mail application, so existence alone
    // must not be enough.
    EXPECT_EQ(AppRuntimeIdentity::lookupApplicationURL(world.platform(), browser, mail), world.entryPath(browser));
    // A Hidden entry is a deleted one, and a link is no application.
    for (const QString& id : {QStringLiteral("org.example.Gone"), QStringLiteral("org.example.Link")}) {
        // Both ways in are closed: the path given is the entry's own, and the id would lead to the
        // same file, yet neither may yield an application.
        EXPECT_EQ(AppRuntimeIdentity::applicationURL(world.platform(), id, world.entryPath(id)), std::nullopt)
            << qPrintable(id);
    }
}

// Remembering a miss must not hide an application installed later. The index is asked again, and
// its answer goes before the remembered miss.
TEST(AppRuntimeIdentity, a_remembered_miss_is_passed_by_the_index_once_the_application_is_installed) {
    World world;
    const QString id = QStringLiteral("vendor-org.example.Tool");
    // Asked first on purpose, so that the miss is already in the cache when the entry appears.
    EXPECT_EQ(AppRuntimeIdentity::applicationURL(world.platform(), id, std::nullopt), std::nullopt);

    // An entry in a subfolder has the subfolder's name in its id.
    QDir().mkpath(world.applicationsFolder() + QStringLiteral("/vendor"));
    // The id is made from the path below the applications folder, with a hyphen for the slash:
    // vendor/org.example.Tool.desktop becomes vendor-org.example.Tool.
    const QString path = world.applicationsFolder() + QStringLiteral("/vendor/org.example.Tool.desktop");
    // The contents are those of the mail entry, so the id can only come from where the file lies.
    ASSERT_TRUE(QFile::copy(world.entryPath(QStringLiteral("com.example.Mail")), path));
    EXPECT_EQ(AppRuntimeIdentity::findApplication(world.applicationsFolder(), id), path);
    EXPECT_EQ(AppRuntimeIdentity::applicationURL(world.platform(), id, std::nullopt), path);
}

// Counts walks instead of measuring time. A walk's result serves later lookups, hits and misses
// alike, for as long as the folder's modification time stays the same.
TEST(AppRuntimeIdentity, lookups_of_missing_applications_share_one_walk_until_a_folder_changes) {
    World world;
    const QString folder = world.applicationsFolder();
    // An hour back, so that an entry added now surely moves the folder's time.
    const timespec hourAgo{::time(nullptr) - 3600, 0};
    // The first is the access time, the second the modification time; utimensat takes them in this
    // order.
    const timespec times[2] = {hourAgo, hourAgo};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(folder).constData(), times, 0), 0);

    // The counter belongs to the whole process and other tests may have raised it, so only
    // differences from this value mean anything.
    const quint64 before = AppRuntimeIdentity::applicationFolderWalks();
    // Fifty different ids, so remembering misses one id at a time would not be enough to pass.
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(AppRuntimeIdentity::scanApplicationFolders(world.platform(),
                                                             QStringLiteral("org.example.Missing%1").arg(i)),
                  std::nullopt);
    EXPECT_EQ(AppRuntimeIdentity::applicationFolderWalks(), before + 1) << "one walk for the whole run of lookups";
    EXPECT_EQ(AppRuntimeIdentity::scanApplicationFolders(world.platform(), QStringLiteral("com.example.Mail")),
              world.entryPath(QStringLiteral("com.example.Mail")));
    // An installed application is found in the result of the same walk, so the walk gathers all
    // entries and not just the one first asked for.
    EXPECT_EQ(AppRuntimeIdentity::applicationFolderWalks(), before + 1);

    // Missing7 was among the fifty misses above, so finding it now shows that the change drops old
    // misses too.
    const QString added = world.entryPath(QStringLiteral("org.example.Missing7"));
    ASSERT_TRUE(QFile::copy(world.entryPath(QStringLiteral("com.example.Mail")), added));
    EXPECT_EQ(AppRuntimeIdentity::scanApplicationFolders(world.platform(), QStringLiteral("org.example.Missing7")),
              added);
    EXPECT_EQ(AppRuntimeIdentity::applicationFolderWalks(), before + 2) << "the folder changed: walked again";

    // Clearing the caches forgets the walk's result but doesn't reset the counter: the next lookup
    // walks a third time although the folder is unchanged.
    AppRuntimeIdentity::clearCaches();
    EXPECT_EQ(AppRuntimeIdentity::scanApplicationFolders(world.platform(), QStringLiteral("org.example.Missing7")),
              added);
    EXPECT_EQ(AppRuntimeIdentity::applicationFolderWalks(), before + 3);
}

} // namespace
