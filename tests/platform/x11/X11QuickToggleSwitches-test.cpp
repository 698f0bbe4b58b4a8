// The quick toggles' switches on this desktop: NetworkManager, BlueZ, the screen saver and the settings portal
// stand-ins on a private bus (standing for the system bus too), GSettings on the keyfile backend in a folder of the
// test's own. Each switch is read, set and followed when another program changes it; a missing service or schema is not
// available; keep awake takes one inhibition and gives it back, at quit too.

#include "platform/x11/X11QuickToggleSwitches.h"

#include "BusConnections.h"
#include "platform/GioDesktopSettings.h"
#include "platform/sim/SimDesktopSettings.h"
#include "platform/x11/X11Appearance.h"
#include "support/FakeQuickToggleServices.h"
#include "support/PrivateSessionBus.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDBusVirtualObject>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <atomic>

namespace platform::x11 {
namespace {

using quayline::test::waitUntil;
using Switch = QuickToggleSwitch;
using Outcome = QuickToggleChangeOutcome;

// GIO picks its backend once per process, at the first settings object: the keyfile backend, in a folder of ours.
QTemporaryDir& toggleConfigHome() {
    // A function-local static is built on the first call, so the initialiser below can use it
    // before main runs. The folder is removed when the process ends.
    static QTemporaryDir folder;
    return folder;
}
// Initialised at namespace scope so that the variables are in place before a fixture builds its
// GioDesktopSettings; set in SetUp they would come too late, as members are constructed first. The
// value itself only gives SetUp something to assert.
const bool toggleSettingsConfigured = [] {
    qputenv("GSETTINGS_BACKEND", "keyfile");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(toggleConfigHome().path()));
    return true;
}();

const QString interfaceSchema = QStringLiteral("org.gnome.desktop.interface");
// GTK 3 and GTK 4 keep their file chooser settings in separate schemas, so switching hidden files
// has to write show-hidden in both.
const QString gtk3Chooser = QStringLiteral("org.gtk.Settings.FileChooser");
const QString gtk4Chooser = QStringLiteral("org.gtk.gtk4.Settings.FileChooser");
const QString nightLight = QStringLiteral("org.gnome.settings-daemon.plugins.color");

// Puts the fake services, the real settings and the switches on one private bus. A test publishes
// the services it wants, calls make, and then drives the switches. The accessors are public
// because the SetCase predicates are lambdas outside the class and reach the fakes through a
// fixture reference.
class X11QuickToggleSwitchesTest : public ::testing::Test {
public:
    quayline::test::FakeNetworkManager& networkManager() { return m_networkManager; }
    quayline::test::FakeBluez& bluez() { return m_bluez; }
    GioDesktopSettings& settings() { return m_settings; }

protected:
    void SetUp() override {
        ASSERT_TRUE(toggleSettingsConfigured && toggleConfigHome().isValid());
        ASSERT_TRUE(m_bus.isRunning()) << m_bus.errorMessage().toStdString();
        // The application palette belongs to the whole process. It is set to a light one here,
        // before make builds the X11Appearance.
        QApplication::setPalette(QPalette(QColor(0xf0, 0xf0, 0xf0)));
        // Each test starts from the schemas' defaults.
        for (const QString& schema : {gtk3Chooser, gtk4Chooser})
            ASSERT_TRUE(m_settings.writeBool(schema, QStringLiteral("show-hidden"), false));
        // The keyfile outlives a single test, so a value such as the true left by the NightShiftOn
        // case would otherwise still be there for the next one, whose starting state must be off.
        ASSERT_TRUE(m_settings.writeBool(nightLight, QStringLiteral("night-light-enabled"), false));
        ASSERT_TRUE(m_settings.writeString(interfaceSchema, QStringLiteral("color-scheme"), QStringLiteral("default")));
        // The screen saver answers from a thread of its own because release() and the destructor
        // block the main thread while they give an inhibition back. On the main thread the fake
        // could not reply during that wait.
        m_screenSaverThread.start();
        m_screenSaver.moveToThread(&m_screenSaverThread);
    }
    // The thread has to be finished before the members go: destroying a QThread that still runs
    // aborts the program. The fake is declared before its thread and is therefore destroyed after
    // it.
    void TearDown() override {
        m_screenSaverThread.quit();
        m_screenSaverThread.wait();
    }

    void publishAll() {
        // Each service gets its own connection, apart from those the switches use. A failed
        // assertion leaves only this helper; the calling test goes on with the failure recorded.
        ASSERT_TRUE(m_networkManager.publish(m_connections.open()));
        ASSERT_TRUE(m_bluez.publish(m_connections.open()));
        ASSERT_TRUE(m_screenSaver.publish(m_connections.open()));
        ASSERT_TRUE(m_portal.publish(m_connections.open()));
        // GNOME's portal tells the interface settings' scheme.
        m_settings.watch(interfaceSchema);
        // Joins the two halves of dark mode: the switch writes color-scheme, while its state
        // follows the portal. "prefer-dark" makes the portal tell 1, "default" makes it tell 0.
        // Other schemas and keys are ignored, and the connection ends with m_settings.
        QObject::connect(&m_settings, &DesktopSettings::changed, &m_settings,
                         [this](const QString& schema, const QString& key) {
                             if (schema != interfaceSchema || key != QLatin1String("color-scheme")) return;
                             m_portal.setColorScheme(
                                 m_settings.read(schema, key) == QVariant(QStringLiteral("prefer-dark")) ? 1 : 0);
                         });
    }
    std::unique_ptr<X11QuickToggleSwitches> make(DesktopSettings& settings, bool isGnome = true) {
        // Built on the first call and shared by every later one, so two sets of switches in a test
        // see the same appearance. It has to outlive them, which holds as long as they are locals
        // of the test body.
        if (!m_appearance) m_appearance = std::make_unique<X11Appearance>(m_connections.open());
        auto made = std::make_unique<X11QuickToggleSwitches>(
            m_connections.open(), m_connections.open(), settings, *m_appearance, isGnome,
            [this](bool suspend, std::function<void(bool)> done) {
                // Recorded even when no answer is wanted, so m_suspends shows the full sequence of
                // requests to suspend (true) and to lift (false).
                m_suspends.append(suspend);
                // The server's answer comes on a later turn, or when the test gives it.
                if (!done) return;
                // Copies m_suspenderWorks at the time of the request: changing the flag later does
                // not alter an answer already on its way.
                const auto answer = [done, works = m_suspenderWorks] { done(works); };
                // With the hold on, the answer waits in m_heldSuspension until the test calls it,
                // which lets a test act between request and answer.
                if (m_holdSuspension)
                    m_heldSuspension = answer;
                else
                    QTimer::singleShot(0, answer);
            });
        // Watching starts only once the object is complete; the tests receive switches that are
        // already following the bus and the settings.
        made->startWatching();
        return made;
    }
    // Waits for a change to be answered.
    std::optional<Outcome> changed(X11QuickToggleSwitches& switches, Switch which, bool on) {
        // Empty means that no answer came in time. It compares unequal to both done and failed, so
        // a change that is never answered fails the caller's expectation instead of hanging the
        // test.
        std::optional<Outcome> outcome;
        switches.change(which, on, [&](Outcome answered) { outcome = answered; });
        if (!waitUntil([&] { return outcome.has_value(); })) return std::nullopt;
        return outcome;
    }

    // The order of the members matters: the bus is built first and destroyed last, since the
    // connections refer to it and the fakes are published through those connections.
    quayline::test::PrivateSessionBus m_bus;
    quayline::test::BusConnections m_connections{m_bus};
    GioDesktopSettings m_settings;
    quayline::test::FakeNetworkManager m_networkManager;
    quayline::test::FakeBluez m_bluez;
    quayline::test::FakeScreenSaverInhibitor m_screenSaver;
    QThread m_screenSaverThread;
    quayline::test::FakeSettingsPortal m_portal;
    std::unique_ptr<X11Appearance> m_appearance;
    QList<bool> m_suspends;
    bool m_suspenderWorks = true;
    bool m_holdSuspension = false;
    std::function<void()> m_heldSuspension;
};

TEST_F(X11QuickToggleSwitchesTest, reads_every_switch_and_follows_what_other_programs_change) {
    publishAll();
    auto switches = make(m_settings);
    // Whoever waits for the first reading finds the services' answers in.
    bool read = false;
    // Stores whether both services were known at the moment of the callback, not merely that it
    // ran. A callback that comes too early leaves read false and the wait below fails.
    switches->whenRead([&] { read = switches->state(Switch::wifi) && switches->state(Switch::bluetooth); });
    ASSERT_TRUE(waitUntil([&] { return read; }));
    EXPECT_EQ(switches->state(Switch::wifi), true);
    EXPECT_EQ(switches->state(Switch::bluetooth), true);
    EXPECT_EQ(switches->state(Switch::darkMode), false);
    EXPECT_EQ(switches->state(Switch::keepAwake), false);
    EXPECT_EQ(switches->state(Switch::hiddenFiles), false);
    EXPECT_EQ(switches->state(Switch::nightShift), false);
    EXPECT_EQ(switches->state(Switch::desktopIcons), std::nullopt) << "this desktop has no desktop icons to switch";

    // Created after the first reading, so it counts only the changes made from here on.
    QSignalSpy told(switches.get(), &QuickToggleSwitches::statesChanged);
    m_networkManager.setWirelessEnabled(false);
    EXPECT_TRUE(waitUntil([&] { return switches->state(Switch::wifi) == false; })) << "Wi-Fi's signal";
    m_bluez.setPowered(false);
    EXPECT_TRUE(waitUntil([&] { return switches->state(Switch::bluetooth) == false; })) << "the adapter's signal";
    m_portal.setColorScheme(1);
    EXPECT_TRUE(waitUntil([&] { return switches->state(Switch::darkMode) == true; })) << "the portal's signal";

    // Another program writes the settings: gsettings, on the same keyfile.
    QProcess gsettings;
    // The child process inherits the backend and the config folder set with qputenv, which is why
    // it writes to the file this process is watching.
    gsettings.start(QStringLiteral("gsettings"),
                    {QStringLiteral("set"), nightLight, QStringLiteral("night-light-enabled"), QStringLiteral("true")});
    ASSERT_TRUE(gsettings.waitForFinished(10000) && gsettings.exitCode() == 0)
        << gsettings.readAllStandardError().toStdString();
    gsettings.start(QStringLiteral("gsettings"),
                    {QStringLiteral("set"), gtk3Chooser, QStringLiteral("show-hidden"), QStringLiteral("true")});
    ASSERT_TRUE(gsettings.waitForFinished(10000) && gsettings.exitCode() == 0);
    // Only GTK 3's key was written by the other program; GTK 4's is still false. One of the two is
    // enough for hidden files to read as on.
    EXPECT_TRUE(waitUntil([&] {
        return switches->state(Switch::nightShift) == true && switches->state(Switch::hiddenFiles) == true;
    })) << "the settings' changes";
    // One signal at least for each of the five changes: Wi-Fi, Bluetooth, dark mode, Night Shift
    // and hidden files. More are accepted, as a change may be told more than once.
    EXPECT_GE(told.count(), 5);
}

// One row of the set test: the switch to change, the value to give it, and a check that looks past
// the switches at the fake service or the stored setting.
struct SetCase {
    const char* name;
    Switch which;
    bool on;
    // What the desktop holds afterwards, read from the service or the settings.
    std::function<bool(X11QuickToggleSwitchesTest&)> holds;
};

// GoogleTest finds this overload through the argument's namespace and prints the row's name in
// messages; without it the row would appear as raw bytes.
void PrintTo(const SetCase& row, std::ostream* out) {
    *out << row.name;
}

class X11QuickToggleSwitchSet : public X11QuickToggleSwitchesTest, public ::testing::WithParamInterface<SetCase> {};

TEST_P(X11QuickToggleSwitchSet, a_change_reaches_the_desktop_and_reads_back) {
    publishAll();
    auto switches = make(m_settings);
    // The first readings have to be in before the next check, because an empty state differs from
    // both true and false and would pass it without proving anything.
    ASSERT_TRUE(waitUntil([&] { return switches->state(Switch::wifi) && switches->state(Switch::bluetooth); }));
    // Makes sure the case really flips the switch: asking for the value already held could succeed
    // without a write.
    ASSERT_NE(switches->state(GetParam().which), GetParam().on);
    EXPECT_EQ(changed(*switches, GetParam().which, GetParam().on), Outcome::done);
    // Checked with no wait, so done has to mean that the desktop already holds the value. The
    // switch's own state may follow later through a signal and is therefore waited for.
    EXPECT_TRUE(GetParam().holds(*this));
    EXPECT_TRUE(waitUntil([&] { return switches->state(GetParam().which) == GetParam().on; })) << "not read back";
}

// Compares as QVariant, so one helper serves both the string key and the boolean ones.
bool settingIs(GioDesktopSettings& settings, const QString& schema, const QString& key, const QVariant& value) {
    return settings.read(schema, key) == value;
}

// Each row moves away from its starting value: the fake services begin switched on and are turned
// off, while SetUp leaves the settings off and they are turned on. The names become part of the
// test names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Switches, X11QuickToggleSwitchSet,
    ::testing::Values(SetCase{"WiFiOff", Switch::wifi, false,
                              [](X11QuickToggleSwitchesTest& t) { return !t.networkManager().wirelessEnabled(); }},
                      SetCase{"BluetoothOff", Switch::bluetooth, false,
                              [](X11QuickToggleSwitchesTest& t) { return !t.bluez().powered(); }},
                      SetCase{"DarkModeOn", Switch::darkMode, true,
                              [](X11QuickToggleSwitchesTest& t) {
                                  return settingIs(t.settings(), interfaceSchema, QStringLiteral("color-scheme"),
                                                   QStringLiteral("prefer-dark"));
                              }},
                      SetCase{"HiddenFilesOn", Switch::hiddenFiles, true,
                              [](X11QuickToggleSwitchesTest& t) {
                                  return settingIs(t.settings(), gtk3Chooser, QStringLiteral("show-hidden"), true) &&
                                         settingIs(t.settings(), gtk4Chooser, QStringLiteral("show-hidden"), true);
                              }},
                      SetCase{"NightShiftOn", Switch::nightShift, true,
                              [](X11QuickToggleSwitchesTest& t) {
                                  return settingIs(t.settings(), nightLight, QStringLiteral("night-light-enabled"),
                                                   true);
                              }}),
    [](const ::testing::TestParamInfo<SetCase>& info) { return std::string(info.param.name); });

TEST_F(X11QuickToggleSwitchesTest, a_refused_change_fails_and_the_state_stays) {
    publishAll();
    m_networkManager.setRefusing(true);
    auto switches = make(m_settings);
    ASSERT_TRUE(waitUntil([&] { return switches->state(Switch::wifi).has_value(); }));
    EXPECT_EQ(changed(*switches, Switch::wifi, false), Outcome::failed);
    // Exactly one call shows that the request did reach the service and that the refusal was not
    // followed by another try.
    EXPECT_EQ(m_networkManager.setCalls(), 1);
    EXPECT_EQ(switches->state(Switch::wifi), true);
    // A switch this desktop lacks also answers with failed, so a caller always gets an outcome
    // here and is not left waiting.
    EXPECT_EQ(changed(*switches, Switch::desktopIcons, false), Outcome::failed);
}

TEST_F(X11QuickToggleSwitchesTest, without_services_or_schemas_the_switches_are_not_available_until_they_come) {
    // Settings without any installed schema. No service is published yet either, so each switch
    // that depends on one or the other has to read as empty.
    sim::SimDesktopSettings noSchemas;
    auto switches = make(noSchemas);
    QSignalSpy told(switches.get(), &QuickToggleSwitches::statesChanged);
    bool read = false;
    // The first reading has to end even when nobody answers on the bus; otherwise those who wait
    // for it would never be called.
    switches->whenRead([&] { read = true; });
    ASSERT_TRUE(waitUntil([&] { return read; }));
    for (const Switch which : {Switch::wifi, Switch::bluetooth, Switch::darkMode, Switch::hiddenFiles,
                               Switch::nightShift, Switch::desktopIcons})
        EXPECT_EQ(switches->state(which), std::nullopt) << int(which);
    EXPECT_EQ(switches->state(Switch::keepAwake), false) << "keep awake needs no service";
    // The refused change goes to the bus after every first reading: whatever they told has come by its answer.
    EXPECT_EQ(changed(*switches, Switch::wifi, false), Outcome::failed);
    EXPECT_EQ(changed(*switches, Switch::darkMode, true), Outcome::failed);
    EXPECT_EQ(told.count(), 0) << "nothing to tell without services";

    // Off GNOME the interface settings change nothing: dark mode is not offered even with the schema.
    auto offGnome = make(m_settings, false);
    EXPECT_EQ(offGnome->state(Switch::darkMode), std::nullopt);
    EXPECT_EQ(offGnome->state(Switch::hiddenFiles), false);

    // The services appear after the switches have been made and read. Nothing asks for a new
    // reading here, so the switches must notice the names arriving on the bus by themselves.
    ASSERT_TRUE(m_networkManager.publish(m_connections.open()));
    ASSERT_TRUE(m_bluez.publish(m_connections.open()));
    EXPECT_TRUE(waitUntil([&] { return switches->state(Switch::wifi) && switches->state(Switch::bluetooth); }))
        << "not read when the services appeared";
}

// One row of the desktop rule: the desktop list, whether the schemas exist, and whether both
// switches should be offered. Being offered takes GNOME and the schemas together.
struct DesktopCase {
    const char* name;
    const char* currentDesktops; // XDG_CURRENT_DESKTOP
    bool schemasInstalled;
    bool offered; // dark mode and Night Shift
};

void PrintTo(const DesktopCase& row, std::ostream* out) {
    *out << row.name;
}

class X11QuickToggleDesktopRule : public X11QuickToggleSwitchesTest,
                                  public ::testing::WithParamInterface<DesktopCase> {};

// Both settings act only through GNOME's own daemons: elsewhere an installed schema is written to no effect.
TEST_P(X11QuickToggleDesktopRule, dark_mode_and_night_shift_are_offered_only_where_gnome_acts_on_them) {
    const DesktopCase& row = GetParam();
    sim::SimDesktopSettings noSchemas;
    // The two settings classes differ, so one side is cast to the base for the conditional to have
    // a common type. Both are bound by reference and outlive the switches.
    DesktopSettings& settings = row.schemasInstalled ? static_cast<DesktopSettings&>(m_settings) : noSchemas;
    auto switches = make(settings, X11QuickToggleSwitches::isGnomeDesktop(QString::fromLatin1(row.currentDesktops)));
    EXPECT_EQ(switches->state(Switch::darkMode).has_value(), row.offered);
    EXPECT_EQ(switches->state(Switch::nightShift).has_value(), row.offered);
    // The outcome must agree with the state above: a switch that is not offered refuses the change
    // instead of writing a value without effect.
    EXPECT_EQ(changed(*switches, Switch::nightShift, true), row.offered ? Outcome::done : Outcome::failed);
    if (row.schemasInstalled)
        EXPECT_EQ(m_settings.read(nightLight, QStringLiteral("night-light-enabled")), QVariant(row.offered))
            << "written only where it is offered";
}

// The list is split at colons and a whole entry has to be GNOME, in either case.
// "GNOME-Flashback:GNOME" has such an entry and is offered; "GNOME-Flashback" alone and
// "X-Cinnamon" have none, so matching a part of the text would be wrong.
INSTANTIATE_TEST_SUITE_P(
    Desktops, X11QuickToggleDesktopRule,
    ::testing::Values(DesktopCase{"Gnome", "GNOME", true, true}, DesktopCase{"UbuntuGnome", "ubuntu:GNOME", true, true},
                      DesktopCase{"FlashbackGnome", "GNOME-Flashback:GNOME", true, true},
                      DesktopCase{"LowerCase", "gnome", true, true},
                      DesktopCase{"GnomeWithoutSchemas", "GNOME", false, false},
                      DesktopCase{"Xfce", "XFCE", true, false}, DesktopCase{"Cinnamon", "X-Cinnamon", true, false},
                      DesktopCase{"FlashbackAlone", "GNOME-Flashback", true, false},
                      DesktopCase{"Unset", "", true, false}),
    [](const ::testing::TestParamInfo<DesktopCase>& info) { return std::string(info.param.name); });

TEST_F(X11QuickToggleSwitchesTest, without_a_wifi_device_there_is_no_wifi_to_switch) {
    // Published in place of the fixture's own fake, which stays off the bus in this test. The
    // service therefore answers, but has no Wi-Fi device to show.
    quayline::test::FakeNetworkManager wired(true, {1});
    ASSERT_TRUE(wired.publish(m_connections.open()));
    auto switches = make(m_settings);
    bool read = false;
    switches->whenRead([&] { read = true; });
    ASSERT_TRUE(waitUntil([&] { return read; }));
    EXPECT_EQ(switches->state(Switch::wifi), std::nullopt);
    EXPECT_EQ(changed(*switches, Switch::wifi, false), Outcome::failed);
    // The change is turned down before it reaches the service, unlike a refusal, which costs one
    // call.
    EXPECT_EQ(wired.setCalls(), 0);
}

TEST_F(X11QuickToggleSwitchesTest, keep_awake_holds_one_inhibition_and_gives_it_back_at_quit) {
    publishAll();
    auto switches = make(m_settings);
    EXPECT_EQ(changed(*switches, Switch::keepAwake, true), Outcome::done);
    EXPECT_EQ(switches->state(Switch::keepAwake), true) << "on at once";
    switches->change(Switch::keepAwake, true, {});
    // The state turns on before the screen saver has answered, so only the cookie shows that the
    // inhibition is held. Giving it back needs that cookie.
    ASSERT_TRUE(waitUntil([&] { return switches->inhibitionCookie().has_value(); }));
    EXPECT_EQ(m_screenSaver.inhibitCalls(), 1) << "asked twice, held once";
    EXPECT_EQ(changed(*switches, Switch::keepAwake, false), Outcome::done);
    EXPECT_TRUE(waitUntil([&] { return m_screenSaver.held().isEmpty(); }));

    // Switched off while the answer is on its way: given back when it comes.
    switches->change(Switch::keepAwake, true, {});
    switches->change(Switch::keepAwake, false, {});
    // Both conditions are needed: held() is also empty before the second Inhibit arrives, so the
    // count of two proves that the request was made and then undone.
    EXPECT_TRUE(waitUntil([&] { return m_screenSaver.inhibitCalls() == 2 && m_screenSaver.held().isEmpty(); }));

    // Held at quit, and still being asked for at quit: the program gives both back before it ends.
    switches->change(Switch::keepAwake, true, {});
    ASSERT_TRUE(waitUntil([&] { return switches->inhibitionCookie().has_value(); }));
    // The destructor has to give the inhibition back before it returns, as the next line looks
    // without waiting.
    switches.reset();
    EXPECT_TRUE(m_screenSaver.held().isEmpty());
    auto another = make(m_settings);
    another->change(Switch::keepAwake, true, {});
    // Called straight after the change, with no turn of the event loop between, so no cookie has
    // been received yet. release() has to wait for it and then hand it back.
    another->release();
    EXPECT_TRUE(m_screenSaver.held().isEmpty());
    // Compares the totals over all rounds, so an inhibition given back twice would show as well as
    // one that was kept.
    EXPECT_EQ(m_screenSaver.inhibitCalls(), m_screenSaver.unInhibitCalls());
    EXPECT_TRUE(m_suspends.isEmpty()) << "the screen saver answered";
}

// A screen saver that takes every call and never answers.
class HungScreenSaver : public QDBusVirtualObject {
public:
    ~HungScreenSaver() override { m_connection.unregisterObject(QStringLiteral("/org/freedesktop/ScreenSaver")); }
    bool publish(QDBusConnection connection) {
        m_connection = connection;
        // The object is registered before the name, so a caller that sees the service appear
        // already finds something at the path.
        return connection.registerVirtualObject(QStringLiteral("/org/freedesktop/ScreenSaver"), this) &&
               connection.registerService(QStringLiteral("org.freedesktop.ScreenSaver"));
    }
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection&) override {
        if (message.member() == QLatin1String("Inhibit")) ++m_inhibits;
        // True tells QtDBus that the message was handled, so it sends no error by itself. As no
        // reply is sent either, the caller is left waiting.
        return true;
    }
    // Atomic, so the test can poll the count even if QtDBus delivers the call on another thread.
    std::atomic<int> m_inhibits = 0;
    QDBusConnection m_connection{QString()};
};

TEST_F(X11QuickToggleSwitchesTest, quitting_waits_at_most_a_second_for_a_hung_screen_saver) {
    HungScreenSaver hung;
    ASSERT_TRUE(hung.publish(m_connections.open()));
    auto switches = make(m_settings);
    switches->change(Switch::keepAwake, true, {});
    // Waits until the Inhibit call has arrived, so that release() below really has an unanswered
    // call to deal with.
    ASSERT_TRUE(waitUntil([&] { return hung.m_inhibits > 0; }));
    QElapsedTimer quitting;
    quitting.start();
    switches->release();
    // The bound is one second; the margin is for a loaded machine, well short of the Inhibit call's own five.
    EXPECT_LT(quitting.elapsed(), 2500);
    EXPECT_EQ(switches->state(Switch::keepAwake), false);
    // A service that is present but silent does not count as missing: the X screen saver is not
    // asked instead.
    EXPECT_TRUE(m_suspends.isEmpty());
}

TEST_F(X11QuickToggleSwitchesTest, a_change_may_ask_the_user_to_authorise_it) {
    publishAll();
    auto switches = make(m_settings);
    ASSERT_TRUE(waitUntil([&] { return switches->state(Switch::wifi).has_value(); }));
    EXPECT_EQ(changed(*switches, Switch::wifi, false), Outcome::done);
    // The D-Bus call has to carry the flag that allows interactive authorisation; without it a
    // service that needs the user's consent refuses instead of asking.
    EXPECT_TRUE(m_networkManager.lastSetAllowedInteraction());
}

TEST_F(X11QuickToggleSwitchesTest, without_a_screen_saver_service_keep_awake_suspends_the_x_screen_saver) {
    // Nothing is published, so no screen saver service exists on the bus and the suspender given
    // by make is used.
    auto switches = make(m_settings);
    switches->change(Switch::keepAwake, true, {});
    ASSERT_TRUE(waitUntil([&] { return switches->isScreenSaverSuspended(); }));
    EXPECT_EQ(switches->state(Switch::keepAwake), true);
    switches->change(Switch::keepAwake, false, {});
    // Read directly after switching off: the request to lift the suspension is made within the
    // change itself, not on a later turn.
    EXPECT_EQ(m_suspends, (QList<bool>{true, false}));

    // Switched off before the server's answer: the suspension it brings is lifted at once.
    m_holdSuspension = true;
    switches->change(Switch::keepAwake, true, {});
    ASSERT_TRUE(waitUntil([&] { return bool(m_heldSuspension); }));
    EXPECT_FALSE(switches->isScreenSaverSuspended()) << "suspended before the server said so";
    switches->change(Switch::keepAwake, false, {});
    // The stored answer is taken out before it runs, because lifting the suspension calls the
    // suspender again while the hold is still on, and that call may store a new answer in the same
    // place.
    std::exchange(m_heldSuspension, {})();
    EXPECT_EQ(m_suspends, (QList<bool>{true, false, true, false}));
    EXPECT_FALSE(switches->isScreenSaverSuspended());
    m_holdSuspension = false;

    // Nothing can hold the display awake: the switch falls back to off.
    m_suspenderWorks = false;
    QSignalSpy told(switches.get(), &QuickToggleSwitches::statesChanged);
    switches->change(Switch::keepAwake, true, {});
    EXPECT_TRUE(waitUntil([&] { return switches->state(Switch::keepAwake) == false; }));
    // One signal for turning on at once and one for falling back to off when the suspender answers
    // false.
    EXPECT_EQ(told.count(), 2);
}

// The X server's own screen saver is asked off the main thread: without a server to reach, the request returns at
// once and the answer comes later, on the main thread.
TEST(XScreenSaverSuspenderTest, answers_later_on_the_main_thread_and_never_blocks) {
    // Points at a display where no X server is expected, so the attempt to connect has to fail.
    const quayline::test::ScopedEnvironmentVariable display("DISPLAY", QByteArray(":9753"));
    const X11QuickToggleSwitches::ScreenSaverSuspender suspender = xScreenSaverSuspender();
    std::optional<bool> answer;
    QThread* answeredOn = nullptr;
    suspender(true, [&](bool suspended) {
        answer = suspended;
        answeredOn = QThread::currentThread();
    });
    // No event has been processed since the call, so an answer present here could only have been
    // given inside it.
    EXPECT_FALSE(answer.has_value()) << "answered inside the call";
    ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }));
    // False reports that nothing was suspended, the answer that makes keep awake fall back to off.
    EXPECT_EQ(answer, false);
    EXPECT_EQ(answeredOn, QCoreApplication::instance()->thread());
}

} // namespace
} // namespace platform::x11
