// The script commands on a simulated desktop, called through the sim endpoint as a bus client would call them:
// argument reading, the resolution tables of profiles, displays, applications, windows and spaces, number lists,
// the state before initialization, and the answers' JSON.

#include "core/FreedMemoryRelease.h"
#include "scripting/AutomationCommandError.h"
#include "scripting/ScriptCommands.h"
#include "scripting/ScriptingInterface.h"

#include "model/DockProfileManager.h"
#include "paneforge/facade/Paneforge.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimScriptingEndpoint.h"
#include "platform/sim/SimSpaces.h"
#include "platform/sim/SimWindowServer.h"
#include "platform/sim/SimWorkspace.h"
#include "services/window/QuaylineService.h"
#include "settings/store/DockPlacementKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>

namespace quayline {
namespace {

using namespace std::chrono_literals;
using platform::ScriptArgument;
using platform::ScriptArguments;
using platform::ScriptErrorKind;
using platform::ScriptValue;

// QString::fromUtf8 copies the bytes up to the terminating zero, so callers may pass constData()
// of a temporary such as id.toUtf8(). Reading as UTF-8 also keeps accented test input like "cafè"
// and "Tó" intact.
ScriptValue text(const char* value) {
    return {ScriptValue::Kind::text, QString::fromUtf8(value)};
}
// A number travels as its decimal text, not as a double, so "12.5" reaches the command digit for
// digit.
ScriptValue number(const char* value) {
    return {ScriptValue::Kind::number, QString::fromUtf8(value)};
}
// Builds a one-entry argument list whose key is the literal "direct", the name under which a
// command finds its unnamed main parameter. Tests that need more arguments write the list out
// themselves.
ScriptArguments direct(const char* value) {
    return {{QStringLiteral("direct"), text(value)}};
}

// Holds a whole simulated desktop with the profile manager, the facade and the scripting interface
// on top. No services are set here, so a plain ScriptWorld test runs in the state before
// initialization unless it calls setServices itself.
class ScriptWorld : public ::testing::Test {
public:
    // The order matters: displays and spaces exist before anything looks at the desktop, and each
    // shared pointer is set before later objects are built. Tracking starts with the facade
    // already shared, and the second of simulated time lets it take in the desktop before the
    // first command.
    ScriptWorld() {
        // The visible frame is 25 points shorter than the full one, so a test can tell which of
        // them a command used: the visible centre is at y 437.5, the full one at 450.
        desktop.addDisplay({.name = QStringLiteral("Built-in"),
                            .frame = {0, 0, 1440, 900},
                            .visibleFrame = {0, 0, 1440, 875},
                            .uuid = {},
                            .isMain = true,
                            .displayID = 1});
        // Starts at x 1440, exactly where the main display ends. Its name has a blank and mixed
        // case on purpose, since the display lookup is tested with " side panel ".
        desktop.addDisplay({.name = QStringLiteral("Side Panel"),
                            .frame = {1440, 0, 1280, 1024},
                            .visibleFrame = {},
                            .uuid = {},
                            .displayID = 2});
        // Spaces 10 and 11 belong to the first display and 20 to the second. Only space 10 gets a
        // uuid, so the listing test sees both a filled and a null uuid side by side.
        desktop.addSpace(QStringLiteral("1"), {.id = 10, .uuid = QStringLiteral("space-ten")});
        desktop.addSpace(QStringLiteral("1"), {.id = 11});
        desktop.addSpace(QStringLiteral("2"), {.id = 20});
        profiles = std::make_unique<DockProfileManager>(desktop.platform());
        DockProfileManager::setShared(profiles.get());
        facade = std::make_unique<paneforge::Paneforge>(desktop.platform());
        paneforge::Paneforge::setShared(facade.get());
        facade->startTracking();
        desktop.advance(1s);
        // The interface takes ownership of the simulated endpoint. The tests reach it again
        // through endpoint() and cast it back to SimScriptingEndpoint, which holds only because
        // this exact type is passed here.
        scripting = std::make_unique<ScriptingInterface>(desktop.platform(),
                                                         std::make_unique<platform::sim::SimScriptingEndpoint>());
        scripting->publish();
    }
    // Takes things down in the reverse order of the constructor. Scripting goes first because its
    // commands use the other two, and each shared pointer is cleared before its object is
    // destroyed so that no global points at freed memory. The settle calls let queued work run
    // while the desktop still exists.
    ~ScriptWorld() override {
        scripting.reset();
        facade->stopTracking();
        desktop.settle();
        paneforge::Paneforge::setShared(nullptr);
        facade.reset();
        DockProfileManager::setShared(nullptr);
        profiles.reset();
        desktop.settle();
    }

    // Adds an app with the given number of windows, all on space 10, and returns their ids in
    // creation order. Zero windows is valid and gives an app that can be resolved but has an empty
    // id list, so front() must not be called on that result.
    QList<platform::WindowId> addApp(pid_t pid, const QString& bundle, const QString& name, int windows,
                                     platform::ActivationPolicy policy = platform::ActivationPolicy::regular) {
        desktop.addApp({.pid = pid, .bundleIdentifier = bundle, .name = name, .activationPolicy = policy});
        QList<platform::WindowId> ids;
        // Windows are numbered from 0 and step 10 points to the right: for "Mail" with two windows
        // they are "Mail0" at x 100 and "Mail1" at x 110.
        for (int i = 0; i < windows; ++i)
            ids << desktop.addWindow({.ownerPid = pid,
                                      .title = name + QString::number(i),
                                      .frame = {100.0 + 10 * i, 100, 600, 400},
                                      .isOnScreen = true,
                                      .space = 10});
        // Simulated time has to pass before the new app and its windows are used, so that the
        // trackers can notice them.
        desktop.advance(1s);
        return ids;
    }

    // For commands that answer within the call. One that answers later gives no value here, which
    // fails the test but still returns a default answer, so the caller never reads an empty
    // optional. Moves between spaces that wait for confirmation go through the endpoint's call()
    // with a callback instead.
    platform::ScriptAnswer call(const char* method, const ScriptArguments& arguments = {}) {
        auto& endpoint = static_cast<platform::sim::SimScriptingEndpoint&>(scripting->endpoint());
        const std::optional<platform::ScriptAnswer> answer = endpoint.callNow(QString::fromLatin1(method), arguments);
        EXPECT_TRUE(answer.has_value()) << method << " did not answer at once";
        return answer.value_or(platform::ScriptAnswer{});
    }
    // Expects success and parses the answer as a JSON object. The check does not stop the test:
    // text that is not JSON gives an empty object, and the lookups that follow then fail on their
    // own, after the command's message has been printed.
    QJsonObject json(const char* method, const ScriptArguments& arguments = {}) {
        const platform::ScriptAnswer answer = call(method, arguments);
        EXPECT_FALSE(answer.error) << method << ": " << answer.text.toStdString();
        return QJsonDocument::fromJson(answer.text.toUtf8()).object();
    }
    // Appends to a copy of the current list and stores the whole list again, so the profiles
    // already there stay. The new profile comes last, which the tests that read all.last() depend
    // on.
    void addProfile(const QString& id, const QString& name, bool enabled = true) {
        std::vector<DockProfile> list = profiles->profiles();
        DockProfile profile;
        profile.id = id;
        profile.name = name;
        profile.isEnabled = enabled;
        list.push_back(profile);
        profiles->setProfiles(list);
    }

    // Members are destroyed from the bottom up, so this order is a rule: the store is made first
    // and outlives everything, and the desktop outlives the three objects built on its platform.
    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    std::unique_ptr<DockProfileManager> profiles;
    std::unique_ptr<paneforge::Paneforge> facade;
    std::unique_ptr<ScriptingInterface> scripting;
};

// Matches only when both the error kind and the complete message agree, so a changed word or quote
// in a message fails the test. On a mismatch the listener prints the text that was really
// answered.
MATCHER_P2(FailsWith, kind, message, "") {
    *result_listener << "answered \"" << arg.text.toStdString() << "\"";
    return arg.error == kind && arg.text == QString::fromUtf8(message);
}

// Collecting the method names in a set drops duplicates, so two commands sharing a method would
// make the count fall short. A command added to the table needs the number here raised as well.
TEST(ScriptCommandTable, has_the_28_commands_with_distinct_methods) {
    QSet<QString> methods;
    for (const ScriptCommandEntry& entry : scriptCommandTable())
        methods.insert(entry.method());
    EXPECT_EQ(methods.size(), 28);
    EXPECT_TRUE(methods.contains(QStringLiteral("MoveWindowToCurrentSpace")));
    EXPECT_EQ(scriptCommandForMethod(QStringLiteral("SetDockPosition"))->commandLineName(),
              QStringLiteral("set-dock-position"));
}

// One row for namedArgument, which needs no desktop. An empty expected value means that the
// argument counts as not given.
struct NamedCase {
    const char* name;
    ScriptArguments arguments;
    // The order is significant: an exact match on an earlier alias beats one on a later alias.
    QStringList aliases;
    std::optional<QString> expected;
};

class NamedArguments : public ::testing::TestWithParam<NamedCase> {};

TEST_P(NamedArguments, are_found_by_alias_order_then_loosely_in_wire_order) {
    EXPECT_EQ(namedArgument(GetParam().arguments, GetParam().aliases), GetParam().expected);
}

// Three names for the same argument, with "to" ahead of the others. The first case below depends
// on that order.
const QStringList positionAliases{QStringLiteral("to"), QStringLiteral("position"), QStringLiteral("destination")};

// Exact aliases are tried first, in alias order: "to" wins although "destination" was sent before
// it. Without an exact hit, case and accents are ignored and the order of sending decides:
// "POSITION" beats "Tó", even though "to" is the earlier alias. The key "direct" is not returned
// even when an alias asks for it.
INSTANTIATE_TEST_SUITE_P(
    Cases, NamedArguments,
    ::testing::Values(NamedCase{"first_alias_wins_over_wire_order",
                                {{QStringLiteral("destination"), text("right")}, {QStringLiteral("to"), text("left")}},
                                positionAliases,
                                QStringLiteral("left")},
                      NamedCase{"capitalised_key_found_loosely",
                                {{QStringLiteral("Destination"), text("top")}},
                                positionAliases,
                                QStringLiteral("top")},
                      NamedCase{"loose_match_takes_the_first_in_wire_order",
                                {{QStringLiteral("POSITION"), text("a")}, {QStringLiteral("Tó"), text("b")}},
                                positionAliases,
                                QStringLiteral("a")},
                      NamedCase{"number_reads_as_its_decimal_text",
                                {{QStringLiteral("to"), number("12.5")}},
                                positionAliases,
                                QStringLiteral("12.5")},
                      NamedCase{"other_value_counts_as_absent",
                                {{QStringLiteral("to"), ScriptValue{}}},
                                positionAliases,
                                std::nullopt},
                      NamedCase{"the_direct_parameter_is_never_named",
                                {{QStringLiteral("direct"), text("x")}},
                                {QStringLiteral("Direct")},
                                std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// These calls fix which complaint comes first when several things are wrong or absent, because a
// script author sees only one message.
TEST_F(ScriptWorld, reads_the_direct_parameter_before_the_named_argument) {
    // A number is not taken as a profile name or id, so 42 gives the same message as no parameter
    // at all.
    EXPECT_THAT(call("SwitchProfile", {{QStringLiteral("direct"), number("42")}}),
                FailsWith(ScriptErrorKind::invalidParameter, "switch profile requires a profile name or id."));
    // The window is given but the size is not. The missing size is reported without asking whether
    // window 1 exists; with neither given, as in the next call, the window is reported first.
    EXPECT_THAT(call("SetWindowSize", direct("1")),
                FailsWith(ScriptErrorKind::invalidParameter, "set window size requires \"width,height\"."));
    EXPECT_THAT(call("SetWindowSize"),
                FailsWith(ScriptErrorKind::invalidParameter, "set window size requires a window id or \"active\"."));
    // A bad window is reported before a bad second argument.
    EXPECT_THAT(
        call("PositionWindow", {{QStringLiteral("direct"), text("12a")}, {QStringLiteral("to"), text("center")}}),
        FailsWith(ScriptErrorKind::invalidParameter, "Window specifier must be a numeric window id or \"active\"."));
}

// Commands that need the running services refuse with one common message, while those that can
// still give a useful answer do so.
TEST_F(ScriptWorld, commands_before_initialization) {
    EXPECT_THAT(call("ShowSwitcher"),
                FailsWith(ScriptErrorKind::commandFailed, "Quayline Pro is not initialized yet."));
    EXPECT_THAT(call("ShowPreview", direct("")),
                FailsWith(ScriptErrorKind::commandFailed, "Quayline Pro is not initialized yet."));
    EXPECT_THAT(call("HideActiveWindow"),
                FailsWith(ScriptErrorKind::commandFailed, "Quayline Pro is not initialized yet."));
    // Hiding a preview succeeds even now: with nothing on show there is nothing left to do, so a
    // script may call it at any time.
    EXPECT_EQ(call("HidePreview").text, QStringLiteral(R"({"command":"hide preview","status":"ok"})"));

    // The status is answered without services too. It lists both displays and says that the dock
    // is not running, instead of failing.
    const QJsonObject status = json("GetStatus");
    EXPECT_FALSE(status[QStringLiteral("dockRunning")].toBool());
    const QJsonArray screens = status[QStringLiteral("screens")].toArray();
    ASSERT_EQ(screens.size(), 2);
    EXPECT_TRUE(screens[0].toObject().contains(QStringLiteral("dockFrame")));
    // The member is kept with a null value. A QJsonObject yields an undefined value for a missing
    // key, and isNull() is false for that, so a member left out would fail here.
    EXPECT_TRUE(screens[0].toObject()[QStringLiteral("dockFrame")].isNull());
    EXPECT_EQ(status[QStringLiteral("app")].toObject()[QStringLiteral("bundleIdentifier")],
              QStringLiteral("com.vovudidazov.quayline"));
}

// Both rectangles used here have no width and no height, and QRectF::isNull() looks at nothing
// else, so it is true for both. Telling them apart needs the position as well: (300, 0, 0, 0) is
// reported as a frame and (0, 0, 0, 0) as null.
TEST_F(ScriptWorld, a_dock_frame_is_null_only_for_the_zero_rectangle) {
    QuaylineService service(desktop.platform());
    // The first status call is only there to learn the display ids, which are the keys of
    // dockScreenFrames.
    const QJsonArray listed = json("GetStatus")[QStringLiteral("screens")].toArray();
    ASSERT_EQ(listed.size(), 2);
    // A dock collapsed to nothing at the screen's edge still has its place; the zero rectangle is no frame.
    service.dockScreenFrames[listed[0].toObject()[QStringLiteral("id")].toString()] = QRectF(300, 0, 0, 0);
    service.dockScreenFrames[listed[1].toObject()[QStringLiteral("id")].toString()] = QRectF();
    // Only the service is supplied. The null first member and the function returning null are
    // enough, because the status is the only command called while these services are set.
    scripting->setServices(ScriptingServices{nullptr, &service, [] { return nullptr; }});
    const QJsonArray screens = json("GetStatus")[QStringLiteral("screens")].toArray();
    // The service is a local and dies before the fixture's scripting interface, so its pointer has
    // to be withdrawn. This stands ahead of the ASSERT, which returns from the test at once when
    // it fails.
    scripting->setServices(std::nullopt);
    ASSERT_EQ(screens.size(), 2);
    EXPECT_EQ(screens[0].toObject()[QStringLiteral("dockFrame")].toObject(),
              (QJsonObject{{"x", 300}, {"y", 0}, {"width", 0}, {"height", 0}}));
    EXPECT_TRUE(screens[1].toObject()[QStringLiteral("dockFrame")].isNull());
}

// One query to SwitchProfile. Each row sets either the id of the profile expected to become active
// or the error with its message, and the test branches on whether the error is set.
struct ProfileCase {
    const char* name;
    const char* query;
    std::optional<const char*> id;
    std::optional<ScriptErrorKind> error;
    const char* message;
};

// ScriptWorld already derives from ::testing::Test, so the parameter comes from
// WithParamInterface. TestWithParam would bring in a second Test base.
class ProfileResolution : public ScriptWorld, public ::testing::WithParamInterface<ProfileCase> {};

// Every row runs against the same six added profiles. They hold two names that differ only in case
// and accent, two that are identical, and one that is disabled.
TEST_P(ProfileResolution, resolves_by_id_exact_name_then_loose_name) {
    addProfile(QStringLiteral("work"), QStringLiteral("Work"));
    addProfile(QStringLiteral("cafe-1"), QStringLiteral("Café"));
    addProfile(QStringLiteral("cafe-2"), QStringLiteral("CAFE"));
    addProfile(QStringLiteral("twin-1"), QStringLiteral("Twin"));
    addProfile(QStringLiteral("twin-2"), QStringLiteral("Twin"));
    addProfile(QStringLiteral("off"), QStringLiteral("Off"), false);
    const ProfileCase& row = GetParam();
    const platform::ScriptAnswer answer = call("SwitchProfile", direct(row.query));
    if (row.error) {
        EXPECT_THAT(answer, FailsWith(*row.error, row.message));
        // A refused switch must leave the active profile alone; "default" is the one active in a
        // fresh fixture.
        EXPECT_EQ(profiles->activeProfileId(), QStringLiteral("default"));
        return;
    }
    ASSERT_FALSE(answer.error) << answer.text.toStdString();
    const QJsonObject object = QJsonDocument::fromJson(answer.text.toUtf8()).object();
    EXPECT_EQ(object[QStringLiteral("profile")].toObject()[QStringLiteral("id")], QString::fromUtf8(*row.id));
    // Two is the number of displays the fixture adds.
    EXPECT_EQ(object[QStringLiteral("displayCount")], 2);
    EXPECT_EQ(profiles->activeProfileId(), QString::fromUtf8(*row.id));
}

// "CAFE" equals one stored name exactly, so cafe-2 is chosen although "Café" also matches loosely.
// "cafè" equals neither but matches both loosely, so it is ambiguous. The two ambiguous messages
// differ because an exact name cannot help when both profiles are called "Twin". The disabled
// profile is found first and refused afterwards, and its message shows the stored name "Off", not
// the query "off".
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileResolution,
    ::testing::Values(
        ProfileCase{"by_id", "twin-2", "twin-2", std::nullopt, ""},
        ProfileCase{"exact_name_trimmed", "  Work\n", "work", std::nullopt, ""},
        ProfileCase{"exact_name_before_loose", "CAFE", "cafe-2", std::nullopt, ""},
        ProfileCase{"loose_single", "work", "work", std::nullopt, ""},
        ProfileCase{"exact_twins", "Twin", std::nullopt, ScriptErrorKind::ambiguous,
                    "Multiple profiles are named \"Twin\". Use a profile id from list profiles."},
        ProfileCase{"loose_twins", "cafè", std::nullopt, ScriptErrorKind::ambiguous,
                    "Multiple profiles match \"cafè\". Use the exact profile name or a profile id from list profiles."},
        ProfileCase{"none", "Home", std::nullopt, ScriptErrorKind::notFound, "No Quayline Pro profile named \"Home\"."},
        ProfileCase{"disabled", "off", std::nullopt, ScriptErrorKind::commandFailed,
                    "Profile \"Off\" exists but is disabled."},
        ProfileCase{"blank", "  ", std::nullopt, ScriptErrorKind::invalidParameter,
                    "switch profile requires a profile name or id."}),
    [](const auto& info) { return std::string(info.param.name); });

// Disabled profiles are listed too, marked by their enabled member. The added profile is the last
// entry because the list keeps the stored order.
TEST_F(ScriptWorld, list_profiles_gives_the_stored_active_id_and_every_profile) {
    addProfile(QStringLiteral("off"), QStringLiteral("Off"), false);
    const QJsonObject list = json("ListProfiles");
    EXPECT_EQ(list[QStringLiteral("activeProfileId")], QStringLiteral("default"));
    const QJsonArray all = list[QStringLiteral("profiles")].toArray();
    ASSERT_FALSE(all.isEmpty());
    EXPECT_EQ(all.last().toObject()[QStringLiteral("enabled")], false);
    // Pins the number of members in a profile record, so adding or dropping one for scripts is
    // noticed here.
    EXPECT_EQ(all.last().toObject().keys().size(), 6);
}

// A call of a megabyte or more gives the heap back a moment after it is answered; small calls cost no trim.
TEST_F(ScriptWorld, a_large_call_gives_its_memory_back_once_answered) {
    // The counter belongs to the whole process, so earlier tests may have raised it. Only the
    // difference from this value means anything.
    const unsigned before = FreedMemoryRelease::trimCount();
    json("ListProfiles");
    // Waits past the delay, since a trim would come only after it. Checking at once would pass
    // even if the small call had scheduled one.
    desktop.advance(FreedMemoryRelease::delay + 1s);
    EXPECT_EQ(FreedMemoryRelease::trimCount(), before);
    // 1 << 20 is 1048576 bytes, one megabyte exactly, so the call sits at the lower end of what
    // counts as large. QByteArray ends its data with a zero, which lets constData() serve as a C
    // string.
    const QByteArray name(1 << 20, 'n');
    // The size of the call matters, not its success: a name that matches no profile still leads to
    // the release.
    EXPECT_EQ(call("SwitchProfile", direct(name.constData())).error, ScriptErrorKind::notFound);
    desktop.advance(FreedMemoryRelease::delay + 1s);
    EXPECT_EQ(FreedMemoryRelease::trimCount(), before + 1);
}

// The count a script reads is the one the settings window shows: the stored zone markers are not items.
TEST_F(ScriptWorld, pinned_item_counts_leave_the_zone_markers_out) {
    std::vector<DockProfile> list = profiles->profiles();
    DockProfile zoned;
    zoned.id = QStringLiteral("zoned");
    zoned.name = QStringLiteral("Zoned");
    // Five stored items, two of them zone boundaries, so the expected count is 5 - 2 = 3. The
    // separator and the widget stack count like the app does.
    zoned.configuration.pinnedItems = {
        DockItem::widgetStackReference(QStringLiteral("stack")), DockItem::zoneBoundary(DockZoneEdge::leading),
        DockItem::app(QStringLiteral("org.example.Editor"), QStringLiteral("Editor")),
        DockItem::separator(QStringLiteral("line")), DockItem::zoneBoundary(DockZoneEdge::trailing)};
    list.push_back(zoned);
    profiles->setProfiles(list);
    const QJsonArray all = json("ListProfiles")[QStringLiteral("profiles")].toArray();
    ASSERT_FALSE(all.isEmpty());
    EXPECT_EQ(all.last().toObject()[QStringLiteral("id")], QStringLiteral("zoned"));
    EXPECT_EQ(all.last().toObject()[QStringLiteral("pinnedItemCount")], 3);
}

// One refused call of SetDockPosition. Every row sets an error, and the test reads it without
// checking.
struct DisplayCase {
    const char* name;
    ScriptArguments arguments;
    std::optional<ScriptErrorKind> error;
    const char* message;
};

class DockPositionCases : public ScriptWorld, public ::testing::WithParamInterface<DisplayCase> {};

// Besides the message, this checks that neither the positions per display nor the global one
// changed. A command that stored first and validated later would give the same answer but fail
// here.
TEST_P(DockPositionCases, refuse_before_writing_anything) {
    const auto before = SettingsStore::read(SettingsKeys::displayDockPositionMapping());
    EXPECT_THAT(call("SetDockPosition", GetParam().arguments), FailsWith(*GetParam().error, GetParam().message));
    EXPECT_EQ(SettingsStore::read(SettingsKeys::displayDockPositionMapping()), before);
    EXPECT_EQ(SettingsStore::read(SettingsKeys::dockPosition()), DockPosition::bottom);
}

// Case is ignored when a position is read, but an unknown one is quoted as it came, blanks
// included. A display name made of blanks counts as no display, which is why "Default" is refused
// there. In the last row the position is valid, and only the display lookup fails.
INSTANTIATE_TEST_SUITE_P(
    Cases, DockPositionCases,
    ::testing::Values(
        DisplayCase{"top", direct("Top"), ScriptErrorKind::invalidParameter,
                    "The top dock position is not supported. Use bottom, left, or right."},
        DisplayCase{"unknown_quoted_as_received", direct(" Middle "), ScriptErrorKind::invalidParameter,
                    "Unknown dock position \" Middle \". Use bottom, left, or right."},
        DisplayCase{"default_without_display",
                    {{QStringLiteral("direct"), text("Default")}, {QStringLiteral("for display"), text("  ")}},
                    ScriptErrorKind::invalidParameter,
                    "\"Default\" only applies with a for display parameter. Use bottom, left, or right for the global "
                    "position."},
        DisplayCase{"unknown_display",
                    {{QStringLiteral("direct"), text("left")}, {QStringLiteral("display"), text("Projector")}},
                    ScriptErrorKind::notFound,
                    "No connected display named \"Projector\". Use get status to list displays."}),
    [](const auto& info) { return std::string(info.param.name); });

// The steps build on each other: an override for the second display, then a new global position,
// then two ways of clearing an override, and last a third display that makes the name ambiguous.
TEST_F(ScriptWorld, dock_position_for_one_display_and_for_all) {
    QJsonObject answer = json("SetDockPosition", {{QStringLiteral("direct"), text("LEFT")},
                                                  {QStringLiteral("forDisplay"), text(" side panel ")}});
    const QString sideId = answer[QStringLiteral("display")].toObject()[QStringLiteral("id")].toString();
    EXPECT_EQ(answer[QStringLiteral("display")].toObject()[QStringLiteral("name")], QStringLiteral("Side Panel"));
    EXPECT_EQ(answer[QStringLiteral("dockPosition")], QStringLiteral("left"));
    EXPECT_EQ(answer[QStringLiteral("overrideCleared")], false);
    // at() throws when the display has no entry, so a position stored under another key fails the
    // test as well.
    EXPECT_EQ(SettingsStore::read(SettingsKeys::displayDockPositionMapping()).at(sideId), DockPosition::left);

    // Without a display this sets the global position. The first display has no override and
    // follows it to the right, while the second keeps its own left.
    answer = json("SetDockPosition", direct("right"));
    const QJsonArray screens = answer[QStringLiteral("screens")].toArray();
    EXPECT_EQ(screens[0].toObject()[QStringLiteral("dockPosition")], QStringLiteral("right"));
    EXPECT_EQ(screens[1].toObject()[QStringLiteral("dockPosition")], QStringLiteral("left"));

    // "global" works like "default", and "main" picks the main display by role. Only the other
    // display has an override at this point, yet overrideCleared is true: it tells what the call
    // did, not whether there was an entry to remove.
    answer =
        json("SetDockPosition", {{QStringLiteral("direct"), text("global")}, {QStringLiteral("for"), text("main")}});
    EXPECT_EQ(answer[QStringLiteral("display")].toObject()[QStringLiteral("name")], QStringLiteral("Built-in"));
    EXPECT_EQ(answer[QStringLiteral("overrideCleared")], true);
    // The display is addressed by the id from the first answer. With its override gone it reports
    // the global position, right, and the stored mapping is empty again.
    answer = json("SetDockPosition", {{QStringLiteral("direct"), text("default")},
                                      {QStringLiteral("display"), {ScriptValue::Kind::text, sideId}}});
    EXPECT_EQ(answer[QStringLiteral("dockPosition")], QStringLiteral("right"));
    EXPECT_TRUE(SettingsStore::read(SettingsKeys::displayDockPositionMapping()).empty());

    // Placed at x 2720, which is 1440 + 1280, the right edge of the second display. Its name
    // differs from "Side Panel" only in case, and the query "SIDE panel" equals neither exactly,
    // so no exact match settles the choice.
    desktop.addDisplay({.name = QStringLiteral("SIDE PANEL"), .frame = {2720, 0, 1280, 1024}, .displayID = 3});
    desktop.settle();
    ASSERT_EQ(desktop.platform().displays().displays().size(), 3);
    EXPECT_THAT(call("SetDockPosition",
                     {{QStringLiteral("direct"), text("left")}, {QStringLiteral("display"), text("SIDE panel")}}),
                FailsWith(ScriptErrorKind::ambiguous,
                          "Multiple displays are named \"SIDE panel\". Use a display id from get status."));
}

// One call of resolveApplication. Without a mode, the specifier is tried as a pid, a bundle id and
// a name in turn.
struct AppCase {
    const char* name;
    const char* specifier;
    std::optional<const char*> mode;
    pid_t pid; // 0: fails
    std::optional<ScriptErrorKind> error;
    const char* message;
};

class AppResolution : public ScriptWorld, public ::testing::WithParamInterface<AppCase> {};

// The apps are chosen to collide: the second is named "412", which is the pid of the first, two
// share a bundle id, and the last is an accessory app.
TEST_P(AppResolution, tries_pid_then_bundle_then_name) {
    addApp(412, QStringLiteral("org.example.Mail"), QStringLiteral("Mail"), 1);
    addApp(500, QStringLiteral("org.example.numbers"), QStringLiteral("412"), 0);
    addApp(600, QStringLiteral("org.example.twin"), QStringLiteral("Twin A"), 0);
    addApp(601, QStringLiteral("org.example.twin"), QStringLiteral("Twin B"), 0);
    addApp(700, QStringLiteral("org.example.helper"), QStringLiteral("Helper"), 0,
           platform::ActivationPolicy::accessory);
    const AppCase& row = GetParam();
    // Calls the resolver directly, so a failure arrives as an exception and not as an answer. A
    // row that should fail carries pid 0, which no added app has, so returning an app fails it; a
    // row that should succeed fails in the catch block if anything is thrown.
    try {
        const platform::RunningApp app = scripting->commands().resolveApplication(
            QString::fromUtf8(row.specifier), row.mode ? std::optional(QString::fromUtf8(*row.mode)) : std::nullopt);
        EXPECT_EQ(app.pid, row.pid);
    } catch (const AutomationCommandError& error) {
        EXPECT_EQ(row.pid, 0) << error.message().toStdString();
        EXPECT_EQ(error.message(), QString::fromUtf8(row.message));
    }
}

// "412" without a mode gives the app with that pid, not the one with that name. With the mode
// "bundle id", written with a blank, it is read as a name and gives pid 500. The mode "pid" still
// accepts a name: "mail" finds 412. An unknown number gets a different message depending on
// whether the pid mode was asked for.
INSTANTIATE_TEST_SUITE_P(
    Cases, AppResolution,
    ::testing::Values(AppCase{"pid_with_blanks_before_a_name", " 412 ", std::nullopt, 412, std::nullopt, ""},
                      AppCase{"unknown_number_fails_by_name", "999", std::nullopt, 0, std::nullopt,
                              "No running application matches \"999\"."},
                      AppCase{"unknown_number_by_pid", "999", "pid", 0, std::nullopt,
                              "No running application has pid 999."},
                      AppCase{"pid_mode_with_a_name", "mail", "PID", 412, std::nullopt, ""},
                      AppCase{"bundle_mode_any_case", "ORG.EXAMPLE.MAIL", "BundleID", 412, std::nullopt, ""},
                      AppCase{"bundle_mode_misses", "Mail", "bundle", 0, std::nullopt,
                              "No running application has bundle id \"Mail\"."},
                      AppCase{"bundle_id_with_a_blank_means_name", "412", "bundle id", 500, std::nullopt, ""},
                      AppCase{"two_instances_of_one_bundle", "org.example.twin", std::nullopt, 0, std::nullopt,
                              "Multiple running applications have bundle id \"org.example.twin\"."},
                      AppCase{"twin_by_pid", "601", std::nullopt, 601, std::nullopt, ""},
                      AppCase{"accessory_apps_are_not_candidates", "Helper", std::nullopt, 0, std::nullopt,
                              "No running application matches \"Helper\"."},
                      AppCase{"empty", " \n", std::nullopt, 0, std::nullopt, "Application specifier cannot be empty."}),
    [](const auto& info) { return std::string(info.param.name); });

// One specifier given to GetWindow; the message is compared only where found is false.
struct WindowCase {
    const char* name;
    const char* specifier;
    bool found;
    const char* message;
};

class WindowResolution : public ScriptWorld, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(WindowResolution, reads_active_or_a_whole_unsigned_id) {
    const QList<platform::WindowId> mail = addApp(412, QStringLiteral("org.example.Mail"), QStringLiteral("Mail"), 1);
    // The id is fixed at 42 so that " 0042 " and "+42" have a window to find.
    desktop.addWindow({.id = 42,
                       .ownerPid = 412,
                       .title = QStringLiteral("Draft"),
                       .frame = {10, 10, 300, 200},
                       .isOnScreen = true,
                       .space = 10});
    // "active" needs a frontmost application with a window, so Mail is brought forward and time is
    // given for the change to be seen.
    desktop.workspace().activate(412);
    desktop.advance(1s);
    const platform::ScriptAnswer answer = call("GetWindow", direct(GetParam().specifier));
    if (GetParam().found) {
        ASSERT_FALSE(answer.error) << answer.text.toStdString();
        const QJsonObject record = QJsonDocument::fromJson(answer.text.toUtf8()).object();
        EXPECT_EQ(record.size(), 18) << answer.text.toStdString(); // no preview was ever captured
        // Either value will do, but the member has to be there: a missing one is undefined, which
        // is neither null nor a string.
        EXPECT_TRUE(record[QStringLiteral("subrole")].isNull() || record[QStringLiteral("subrole")].isString());
    } else {
        EXPECT_EQ(answer.text, QString::fromUtf8(GetParam().message));
    }
}

// 4294967338 is 2^32 + 42. Cut down to 32 bits it would become 42 and find the Draft window, so it
// must be refused before any narrowing. "77" is well formed and fails only in the lookup, hence
// its own message.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowResolution,
    ::testing::Values(
        WindowCase{"active_in_capitals", "ACTIVE", true, ""}, WindowCase{"zero_padded_with_blanks", " 0042 ", true, ""},
        WindowCase{"plus_sign", "+42", true, ""},
        WindowCase{"negative", "-1", false, "Window specifier must be a numeric window id or \"active\"."},
        WindowCase{"past_32_bits", "4294967338", false, "Window specifier must be a numeric window id or \"active\"."},
        WindowCase{"trailing_letters", "12a", false, "Window specifier must be a numeric window id or \"active\"."},
        WindowCase{"untracked", "77", false, "No tracked window has id 77."},
        WindowCase{"blank", "  ", false, "Window specifier cannot be empty."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScriptWorld, list_windows_lists_each_window_once_with_null_members_kept) {
    addApp(412, QStringLiteral("org.example.Mail"), QStringLiteral("Mail"), 2);
    addApp(413, QStringLiteral("org.example.Notes"), QStringLiteral("Notes"), 1);
    const QJsonArray windows = json("ListWindows")[QStringLiteral("windows")].toArray();
    EXPECT_EQ(windows.size(), 3);
    for (const QJsonValue& window : windows) {
        // Image data is left out of the list, while members without a value, such as an unknown
        // space, stay in the record.
        EXPECT_FALSE(window.toObject().contains(QStringLiteral("previewImageBase64")));
        EXPECT_TRUE(window.toObject().contains(QStringLiteral("desktopSpace")));
    }
    // A direct parameter made only of blanks is no filter, so all three windows come back. "notes"
    // then picks one app by name regardless of case, and a name that matches nothing is an error,
    // not an empty list.
    EXPECT_EQ(json("ListWindows", direct("   "))[QStringLiteral("windows")].toArray().size(), 3);
    EXPECT_EQ(json("ListWindows", direct("notes"))[QStringLiteral("windows")].toArray().size(), 1);
    EXPECT_THAT(call("ListWindows", direct("Calendar")),
                FailsWith(ScriptErrorKind::notFound, "No running application matches \"Calendar\"."));
    const QJsonArray apps = json("ListApps")[QStringLiteral("apps")].toArray();
    ASSERT_EQ(apps.size(), 2);
    EXPECT_EQ(apps[0].toObject()[QStringLiteral("name")], QStringLiteral("Mail"));
    EXPECT_EQ(apps[0].toObject()[QStringLiteral("windowCount")], 2);
}

// One text for parseFrameList. A row without a frame expects an exception with the given message,
// which starts with the label.
struct NumberCase {
    const char* name;
    const char* text;
    const char* label;
    std::optional<QRectF> frame;
    const char* message;
};

class FrameLists : public ::testing::TestWithParam<NumberCase> {};

TEST_P(FrameLists, count_only_finite_numbers) {
    const NumberCase& row = GetParam();
    try {
        EXPECT_EQ(ScriptCommands::parseFrameList(QString::fromUtf8(row.text), QString::fromUtf8(row.label)),
                  *row.frame);
    } catch (const AutomationCommandError& error) {
        EXPECT_FALSE(row.frame.has_value()) << error.message().toStdString();
        EXPECT_EQ(error.message(), QString::fromUtf8(row.message));
    }
}

// Pieces that are not finite numbers are dropped before counting: "10,20,300,abc,400" keeps four
// and passes, while "nan,0,100,100" keeps three and fails. 1e300 fits in a double and 1e999 does
// not, so only the second is dropped. "0,0,0,100" passes the count and is then refused for its
// width.
INSTANTIATE_TEST_SUITE_P(
    Cases, FrameLists,
    ::testing::Values(
        NumberCase{"commas_and_blanks", "100, 200 800\n600", "window frame", QRectF(100, 200, 800, 600), ""},
        NumberCase{"non_number_dropped", "10,20,300,abc,400", "window frame", QRectF(10, 20, 300, 400), ""},
        NumberCase{"too_few", "10,20,300", "window frame", std::nullopt, "window frame requires 4 numeric values."},
        NumberCase{"nan_is_not_a_number", "nan,0,100,100", "window frame", std::nullopt,
                   "window frame requires 4 numeric values."},
        NumberCase{"inf_is_not_a_number", "0,0,inf,100", "window frame", std::nullopt,
                   "window frame requires 4 numeric values."},
        NumberCase{"huge_but_finite_counts", "1e300,0,100,100", "window frame", QRectF(1e300, 0, 100, 100), ""},
        NumberCase{"overflow_is_dropped", "1e999,0,100,100", "window frame", std::nullopt,
                   "window frame requires 4 numeric values."},
        NumberCase{"zero_width", "0,0,0,100", "window frame", std::nullopt,
                   "window frame width and height must be greater than zero."}),
    [](const auto& info) { return std::string(info.param.name); });

// A size must be positive, but a plain number list takes -50, since a window may lie left of or
// above the main display. Keywords are trimmed and lowered, and blanks and underscores become
// hyphens, so "Top Left" and "top_left" mean the same.
TEST(ScriptCommandLists, size_and_position_rules) {
    EXPECT_EQ(ScriptCommands::parseSizeList(QStringLiteral("800 600"), QStringLiteral("window size")),
              QSizeF(800, 600));
    EXPECT_THROW(ScriptCommands::parseSizeList(QStringLiteral("800,-1"), QStringLiteral("window size")),
                 AutomationCommandError);
    EXPECT_EQ(ScriptCommands::parseNumberList(QStringLiteral("-50, 0"), 2, QStringLiteral("window position")),
              (QList<double>{-50, 0}));
    EXPECT_EQ(ScriptCommands::normalizedKeyword(QStringLiteral(" Top Left\n")), QStringLiteral("top-left"));
    EXPECT_EQ(ScriptCommands::normalizedKeyword(QStringLiteral("bottom_right")), QStringLiteral("bottom-right"));
}

TEST_F(ScriptWorld, window_actions_answer_the_window_as_it_was_then_act) {
    const QList<platform::WindowId> ids = addApp(412, QStringLiteral("org.example.Mail"), QStringLiteral("Mail"), 1);
    const QString id = QString::number(ids.front());
    const QJsonObject positioned = json("PositionWindow", {{QStringLiteral("direct"), text(id.toUtf8().constData())},
                                                           {QStringLiteral("Destination"), text("Top Left")}});
    EXPECT_EQ(positioned[QStringLiteral("position")], QStringLiteral("top-left"));
    // QJsonValue has no constructor for unsigned 64-bit integers, so the id is compared as a
    // signed one.
    EXPECT_EQ(positioned[QStringLiteral("window")].toObject()[QStringLiteral("id")], qint64(ids.front()));
    // "center" is no position for this command; centring has CenterWindow. The message quotes the
    // word with its blanks, as it was received.
    EXPECT_THAT(call("PositionWindow", {{QStringLiteral("direct"), text(id.toUtf8().constData())},
                                        {QStringLiteral("to"), text(" center ")}}),
                FailsWith(ScriptErrorKind::invalidParameter, "Unsupported window position \" center \"."));

    const QJsonObject sized = json("SetWindowSize", {{QStringLiteral("direct"), text(id.toUtf8().constData())},
                                                     {QStringLiteral("size"), text("800 600")}});
    EXPECT_EQ(sized[QStringLiteral("targetSize")].toObject(),
              (QJsonObject{{QStringLiteral("width"), 800}, {QStringLiteral("height"), 600}}));
    // The answer only states the target size. The window server shows it after simulated time has
    // passed.
    desktop.advance(1s);
    EXPECT_EQ(desktop.windowServer().window(ids.front())->frame.size(), QSizeF(800, 600));

    // The window is 800 by 600 by now, so it is centred at 1440 / 2 - 400 = 320 and 875 / 2 - 300
    // = 137.5. The full display height of 900 would give y 150, so this proves that the visible
    // frame is used.
    const QJsonObject centred = json("CenterWindow", direct(id.toUtf8().constData()));
    const QJsonObject target = centred[QStringLiteral("targetFrame")].toObject();
    EXPECT_EQ(target[QStringLiteral("x")].toDouble(), 720 - 400);
    EXPECT_EQ(target[QStringLiteral("y")].toDouble(), 437.5 - 300);
}

TEST_F(ScriptWorld, spaces_are_listed_and_moves_answer_once_they_show) {
    const QList<platform::WindowId> ids = addApp(412, QStringLiteral("org.example.Mail"), QStringLiteral("Mail"), 1);
    const QJsonObject spaces = json("ListSpaces");
    const QJsonArray displays = spaces[QStringLiteral("displays")].toArray();
    ASSERT_EQ(displays.size(), 2);
    const QJsonArray first = displays[0].toObject()[QStringLiteral("spaces")].toArray();
    ASSERT_EQ(first.size(), 2);
    EXPECT_EQ(first[0].toObject()[QStringLiteral("uuid")], QStringLiteral("space-ten"));
    // Space 11 was added without a uuid. Its record still has all four members, with the uuid
    // null.
    EXPECT_TRUE(first[1].toObject().contains(QStringLiteral("uuid")) &&
                first[1].toObject()[QStringLiteral("uuid")].isNull());
    EXPECT_EQ(first[1].toObject().size(), 4);

    std::optional<platform::ScriptAnswer> moved;
    auto& endpoint = static_cast<platform::sim::SimScriptingEndpoint&>(scripting->endpoint());
    // MoveWindow may answer after the call has returned, so the answer is caught in a callback.
    // The callback writes to a local by reference, and that local has to live until the time below
    // has been run through. "+11" shows that a sign is accepted in a space id, as it is in a
    // window id.
    endpoint.call(QStringLiteral("MoveWindow"),
                  {{QStringLiteral("direct"), text(QString::number(ids.front()).toUtf8().constData())},
                   {QStringLiteral("to space"), text("+11")}},
                  [&](const platform::ScriptAnswer& answer) { moved = answer; });
    desktop.advance(3s);
    ASSERT_TRUE(moved.has_value());
    ASSERT_FALSE(moved->error) << moved->text.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(moved->text.toUtf8()).object()[QStringLiteral("targetSpace")], 11);
    EXPECT_EQ(facade->spaceIDs(ids.front()), (QList<std::uint64_t>{11}));

    // No time is advanced for this one: a space that does not exist is refused during the call,
    // without waiting for a confirmation.
    std::optional<platform::ScriptAnswer> refused;
    endpoint.call(QStringLiteral("MoveWindow"),
                  {{QStringLiteral("direct"), text(QString::number(ids.front()).toUtf8().constData())},
                   {QStringLiteral("space"), text("999")}},
                  [&](const platform::ScriptAnswer& answer) { refused = answer; });
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->error, ScriptErrorKind::failed);
    // Both arguments are wrong here, and the window is the one reported.
    EXPECT_THAT(call("MoveWindow", {{QStringLiteral("direct"), text("1")}, {QStringLiteral("space"), text("x")}}),
                FailsWith(ScriptErrorKind::notFound, "No tracked window has id 1."));
}

// Mail's window on space 11 of the first display, whose current space is 10; Notes in front.
class SpaceMoves : public ScriptWorld {
public:
    // The window starts on space 10 and is put on 11 through the window server, not by a command,
    // so every test begins with a real move to make. Notes is activated afterwards, so a move that
    // also focuses Mail shows up as a change of the frontmost app.
    SpaceMoves() {
        windowId = addApp(412, QStringLiteral("org.example.Mail"), QStringLiteral("Mail"), 1).front();
        addApp(413, QStringLiteral("org.example.Notes"), QStringLiteral("Notes"), 1);
        desktop.windowServer().setSpace(windowId, 11);
        desktop.workspace().activate(413);
        desktop.advance(1s);
        scripting->setServices(ScriptingServices{nullptr, &service, [] { return nullptr; }});
    }
    // The service is a member of this class and is destroyed before the base destructor resets the
    // scripting interface. Withdrawing the services here keeps the interface from holding a
    // pointer to a destroyed object in between.
    ~SpaceMoves() override { scripting->setServices(std::nullopt); }

    // Answers that come later land in `answers`, in call order.
    void send(const char* method, ScriptArguments arguments) {
        // The callback keeps an index, not a reference, because later sends append to the list and
        // may move its elements.
        const qsizetype index = answers.size();
        answers.append(std::nullopt);
        // The fixture's own window is always the direct parameter, so tests pass only the space.
        // The list is taken by value and can be changed here.
        arguments.prepend({QStringLiteral("direct"), {ScriptValue::Kind::text, QString::number(windowId)}});
        static_cast<platform::sim::SimScriptingEndpoint&>(scripting->endpoint())
            .call(QString::fromLatin1(method), arguments,
                  [this, index](const platform::ScriptAnswer& answer) { answers[index] = answer; });
    }

    QuaylineService service{desktop.platform()};
    platform::WindowId windowId = 0;
    // An empty entry is a call still waiting for its answer. Clearing the list starts the indexes
    // at 0 again, so it may be done only when no earlier call is outstanding.
    QList<std::optional<platform::ScriptAnswer>> answers;
};

// One move of Mail's window away from space 11. Without a space, no argument besides the window is
// sent, as MoveWindowToCurrentSpace expects.
struct SpaceCase {
    const char* name;
    const char* method;
    std::optional<const char*> space; // the named argument, when the command has one
    std::uint64_t target;             // 0: refused with `message`
    bool focused;
    const char* message;
};

class SpaceSpecifiers : public SpaceMoves, public ::testing::WithParamInterface<SpaceCase> {};

TEST_P(SpaceSpecifiers, move_and_focus_only_on_the_current_space) {
    const SpaceCase& row = GetParam();
    send(row.method, row.space ? ScriptArguments{{QStringLiteral("to space"), text(*row.space)}} : ScriptArguments{});
    desktop.advance(1s);
    ASSERT_TRUE(answers.front().has_value());
    const platform::ScriptAnswer& answer = *answers.front();
    if (row.target == 0) {
        EXPECT_THAT(answer, FailsWith(ScriptErrorKind::invalidParameter, row.message));
        // A refused specifier must leave the window where the fixture put it.
        EXPECT_EQ(facade->spaceIDs(windowId), (QList<std::uint64_t>{11}));
        return;
    }
    ASSERT_FALSE(answer.error) << answer.text.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(answer.text.toUtf8()).object()[QStringLiteral("targetSpace")],
              qint64(row.target));
    EXPECT_EQ(facade->spaceIDs(windowId), (QList<std::uint64_t>{row.target}));
    const std::optional<platform::RunningApp> front = desktop.platform().workspace().frontmostApplication();
    ASSERT_TRUE(front.has_value());
    // Mail, pid 412, comes to the front only when its window lands on space 10, where the user is
    // looking. After a move to another space Notes, pid 413, stays in front.
    EXPECT_EQ(front->pid, row.focused ? 412 : 413);
}

// "10" focuses like "current" does, so the space reached decides and not the way it was written.
// Space 20 is on the other display and does not take the focus.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpaceSpecifiers,
    ::testing::Values(SpaceCase{"current", "MoveWindow", "current", 10, true, ""},
                      SpaceCase{"current_in_blanks_any_case", "MoveWindow", " Current ", 10, true, ""},
                      SpaceCase{"the_current_spaces_id", "MoveWindow", "10", 10, true, ""},
                      SpaceCase{"another_displays_space", "MoveWindow", "20", 20, false, ""},
                      SpaceCase{"to_current_space", "MoveWindowToCurrentSpace", std::nullopt, 10, true, ""},
                      SpaceCase{"empty", "MoveWindow", " \n", 0, false, "Space specifier cannot be empty."},
                      SpaceCase{"neither_id_nor_current", "MoveWindow", "next", 0, false,
                                "Space specifier must be a managed space id or \"current\"."}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs in two halves on one window: a move confirmed late, then more moves than may wait, none of
// which is ever carried out.
TEST_F(SpaceMoves, a_move_answers_once_the_window_server_shows_it_and_waiting_moves_are_capped) {
    // From here on moves are accepted but not performed until released. Releasing affects only
    // those held at that moment; the moves of the second half are held again.
    desktop.spaces().setHoldsMoves(true);
    send("MoveWindow", {{QStringLiteral("space"), text("20")}});
    desktop.advance(1s);
    EXPECT_FALSE(answers[0].has_value()) << "answered before the window left its space";
    desktop.spaces().releaseHeldMoves();
    desktop.settle();
    ASSERT_TRUE(answers[0].has_value());
    EXPECT_FALSE(answers[0]->error) << answers[0]->text.toStdString();
    EXPECT_EQ(facade->spaceIDs(windowId), (QList<std::uint64_t>{20}));

    // Moves the window server never carries out: as many as may wait do, the next is refused at once, and the wait
    // of each runs out in time.
    answers.clear();
    // The loop includes the limit, so it sends one call more than may wait, and the last is the
    // one refused. Each asks for space 11 while the window is on 20, so none is already fulfilled.
    for (int i = 0; i <= ScriptCommands::maxPendingMoves; ++i)
        send("MoveWindow", {{QStringLiteral("space"), text("11")}});
    desktop.settle();
    ASSERT_TRUE(answers.back().has_value());
    EXPECT_EQ(answers.back()->error, ScriptErrorKind::limitsExceeded);
    EXPECT_EQ(answers.back()->text, QStringLiteral("Too many calls at once"));
    // Exactly the permitted number still waits, so no other call was refused early.
    EXPECT_EQ(std::count(answers.cbegin(), answers.cend(), std::nullopt), ScriptCommands::maxPendingMoves);
    // Goes just past the timeout, after which each waiting call must have been answered. An
    // expired wait has to free its caller even though the window never moved and is still on space
    // 20.
    desktop.advance(ScriptCommands::moveConfirmationTimeout + 100ms);
    EXPECT_EQ(std::count(answers.cbegin(), answers.cend(), std::nullopt), 0);
    EXPECT_EQ(facade->spaceIDs(windowId), (QList<std::uint64_t>{20}));
}

} // namespace
} // namespace quayline
