/*
 * Checks that settings pane identifiers such as com.apple.Sound-Settings.extension become
 * gnome-control-center launches on a GNOME desktop and nothing elsewhere. The fixture hands
 * X11Permissions a launcher that records each program and its arguments in m_started instead of
 * starting a process, so a test opens panes and then compares the record. XDG_CURRENT_DESKTOP
 * selects the desktop and has to be set before the call under test; hasSettingsPane is checked
 * against the same variable.
 */
#include "platform/x11/X11Permissions.h"

#include "support/ScopedEnvironmentVariable.h"

#include <gtest/gtest.h>

using platform::x11::X11Permissions;
using quayline::test::ScopedEnvironmentVariable;

namespace {

struct Started {
    QString program;
    QStringList arguments;
    // Lets a test compare the whole list of launches at once, so a wrong order or one launch too
    // many fails as surely as a wrong argument.
    bool operator==(const Started&) const = default;
};

class X11PermissionsTest : public ::testing::Test {
protected:
    // Returning true reports a successful start. The lambda writes to m_started, which is declared
    // below and so constructed later: it may run only once the fixture is complete.
    X11Permissions permissions{[this](const QString& program, const QStringList& arguments) {
        m_started.append({program, arguments});
        return true;
    }};
    QList<Started> m_started;
};

TEST_F(X11PermissionsTest, opens_the_matching_gnome_settings_panel) {
    ScopedEnvironmentVariable desktop("XDG_CURRENT_DESKTOP", "ubuntu:GNOME");
    permissions.openSettingsPane(QStringLiteral("com.apple.preference.security?Privacy_Microphone"));
    permissions.openSettingsPane(QStringLiteral("com.apple.Desktop-Settings.extension"));
    permissions.openSettingsPane(QStringLiteral("com.apple.Battery-Settings.extension"));
    permissions.openSettingsPane(QStringLiteral("com.apple.Sound-Settings.extension"));
    permissions.openSettingsPane(QStringLiteral("com.apple.Network-Settings.extension"));
    permissions.openSettingsPane(QStringLiteral("com.apple.BluetoothSettings"));
    // Panes without a counterpart open nothing.
    permissions.openSettingsPane(QStringLiteral("com.apple.preference.security?Privacy_Calendars"));
    permissions.openSettingsPane(QStringLiteral("com.apple.preference.security?Privacy_Accessibility"));
    permissions.openSettingsPane(QString());
    // Nine requests leave six records, in the order asked: calendars, accessibility and the null
    // string add none.
    EXPECT_EQ(m_started, (QList<Started>{{QStringLiteral("gnome-control-center"), {QStringLiteral("microphone")}},
                                         {QStringLiteral("gnome-control-center"), {QStringLiteral("background")}},
                                         {QStringLiteral("gnome-control-center"), {QStringLiteral("power")}},
                                         {QStringLiteral("gnome-control-center"), {QStringLiteral("sound")}},
                                         {QStringLiteral("gnome-control-center"), {QStringLiteral("network")}},
                                         {QStringLiteral("gnome-control-center"), {QStringLiteral("bluetooth")}}}));
}

TEST_F(X11PermissionsTest, opens_nothing_outside_gnome) {
    ScopedEnvironmentVariable desktop("XDG_CURRENT_DESKTOP", "XFCE");
    permissions.openSettingsPane(QStringLiteral("com.apple.preference.security?Privacy_Microphone"));
    // Covers a desktop variable that is absent, after one that names another desktop.
    ScopedEnvironmentVariable none("XDG_CURRENT_DESKTOP", std::nullopt);
    permissions.openSettingsPane(QStringLiteral("com.apple.preference.security?Privacy_Microphone"));
    EXPECT_TRUE(m_started.isEmpty());
}

} // namespace

TEST_F(X11PermissionsTest, offers_only_the_panes_it_can_open) {
    const QString microphone = QStringLiteral("com.apple.preference.security?Privacy_Microphone");
    const QString contacts = QStringLiteral("com.apple.preference.security?Privacy_Contacts");
    {
        // The block ends GNOME's scope before XFCE is set, so the same microphone pane is seen
        // offered first and then not.
        ScopedEnvironmentVariable desktop("XDG_CURRENT_DESKTOP", "ubuntu:GNOME");
        EXPECT_TRUE(permissions.hasSettingsPane(microphone));
        EXPECT_FALSE(permissions.hasSettingsPane(contacts));
        EXPECT_TRUE(permissions.hasSettingsPane(QStringLiteral("com.apple.Network-Settings.extension")));
        EXPECT_FALSE(permissions.hasSettingsPane(QStringLiteral("com.apple.preference.security?Privacy_Automation")));
    }
    ScopedEnvironmentVariable desktop("XDG_CURRENT_DESKTOP", "XFCE");
    EXPECT_FALSE(permissions.hasSettingsPane(microphone));
    EXPECT_FALSE(permissions.hasSettingsPane(QStringLiteral("com.apple.BluetoothSettings")));
}
