/*
 * Checks the permissions overview against a simulated desktop: the texts its badge and rows show
 * for given grants, the order of its groups, the folding, and the settings pane a click opens. The
 * tests set grants on the simulation, build the section on that desktop's permissions, then read
 * texts or click. A grant changed after that is expected to show once the application-active
 * signal is sent. The fold tests also hand the settings kit the simulated clock and scheduler, so
 * animation time passes through calls to advance.
 */
#include "settingswindow/pages/SetupPermissionsOverviewSection.h"

#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimPermissions.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"
#include "tunewell/SettingsKit.h"
#include "tunewell/SettingsMotion.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>

namespace quayline {
namespace {

using Section = SetupPermissionsOverviewSection;

// The two grants to simulate and the texts expected for them. One grant of the two gives "1 of 2
// granted", with "Not granted" on the row that lacks it.
struct GrantCase {
    const char* name;
    bool accessibility;
    bool screenRecording;
    QString badge;
    QString accessibilityRow;
    QString screenRecordingRow;
};

class PermissionsOverviewGrantTest : public ::testing::TestWithParam<GrantCase> {
protected:
    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
};

TEST_P(PermissionsOverviewGrantTest, the_badge_counts_the_two_essential_grants_and_every_other_row_is_in_context) {
    // The grants are set before the section is built, and the section is not shown here, so its
    // texts have to be right from construction on.
    desktop.permissions().setAccessibilityTrusted(GetParam().accessibility);
    desktop.permissions().setScreenCaptureAllowed(GetParam().screenRecording);
    Section section(&desktop.platform().permissions(), true);
    EXPECT_EQ(section.summary(), GetParam().badge);
    EXPECT_EQ(section.rowStatusText(QStringLiteral("accessibility")), GetParam().accessibilityRow);
    EXPECT_EQ(section.rowStatusText(QStringLiteral("screenRecording")), GetParam().screenRecordingRow);
    // Rows outside the core group read the same whatever the two grants are, and the badge's total
    // of 2 leaves them out.
    for (const Section::Group group : {Section::Group::context, Section::Group::widget})
        for (const Section::Entry& entry : section.entries(group))
            EXPECT_EQ(section.rowStatusText(entry.id), QStringLiteral("In context")) << entry.id.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Grants, PermissionsOverviewGrantTest,
    ::testing::Values(GrantCase{"both", true, true, "2 of 2 granted", "Granted", "Granted"},
                      GrantCase{"accessibility_only", true, false, "1 of 2 granted", "Granted", "Not granted"},
                      GrantCase{"screen_recording_only", false, true, "1 of 2 granted", "Not granted", "Granted"},
                      GrantCase{"none", false, false, "0 of 2 granted", "Not granted", "Not granted"}),
    [](const auto& info) { return std::string(info.param.name); });

class PermissionsOverviewTest : public ::testing::Test {
protected:
    // Keeps the order of the entries, so comparing the result checks both membership and sequence.
    static QStringList ids(const std::vector<Section::Entry>& entries) {
        QStringList found;
        for (const Section::Entry& entry : entries) found << entry.id;
        return found;
    }

    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
};

TEST_F(PermissionsOverviewTest, lists_every_permission_in_its_group_and_in_order) {
    Section section(&desktop.platform().permissions(), false);
    EXPECT_EQ(ids(section.entries(Section::Group::core)), (QStringList{"accessibility", "screenRecording"}));
    EXPECT_EQ(ids(section.entries(Section::Group::context)),
              (QStringList{"automation", "calendars", "filesAndFolders", "systemChanges"}));
    EXPECT_EQ(ids(section.entries(Section::Group::widget)),
              (QStringList{"reminders", "contacts", "photos", "location", "microphone", "audioCapture", "bluetooth"}));
}

TEST_F(PermissionsOverviewTest, starts_collapsed_and_the_header_folds_the_rows_open_and_shut) {
    Section section(&desktop.platform().permissions(), false);
    // A child of a hidden window is never visible, so without this the first check would pass for
    // the wrong reason and the one after the click would fail.
    section.show();
    QAbstractButton* calendars = section.row(QStringLiteral("calendars"));
    ASSERT_NE(calendars, nullptr);
    EXPECT_FALSE(calendars->isVisible());
    section.header().click();
    EXPECT_TRUE(section.isExpanded());
    EXPECT_TRUE(calendars->isVisible());
    // No time is advanced after this click, so the rows have to be hidden by the time it returns.
    section.header().click();
    EXPECT_FALSE(calendars->isVisible());
}

struct OpenCase {
    const char* id;
    QString pane;
};

class PermissionsOverviewOpenTest : public ::testing::TestWithParam<OpenCase> {
protected:
    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
};

TEST_P(PermissionsOverviewOpenTest, a_click_on_a_row_opens_its_settings_pane_only) {
    Section section(&desktop.platform().permissions(), true);
    section.show();
    const bool granted = desktop.permissions().isAccessibilityTrusted();
    section.row(QLatin1String(GetParam().id))->click();
    // Compares with a list of one, so a second pane, or the same one opened twice, fails too.
    EXPECT_EQ(desktop.permissions().openedPanes(), QStringList{GetParam().pane});
    EXPECT_EQ(desktop.permissions().isAccessibilityTrusted(), granted) << "a click requests nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PermissionsOverviewOpenTest,
    ::testing::Values(OpenCase{"accessibility", "com.apple.preference.security?Privacy_Accessibility"},
                      OpenCase{"screenRecording", "com.apple.preference.security?Privacy_ScreenCapture"},
                      OpenCase{"calendars", "com.apple.preference.security?Privacy_Calendars"},
                      OpenCase{"systemChanges", "com.apple.LoginItems-Settings.extension"},
                      OpenCase{"location", "com.apple.preference.security?Privacy_LocationServices"},
                      OpenCase{"bluetooth", "com.apple.preference.security?Privacy_Bluetooth"}),
    [](const auto& info) { return std::string(info.param.id); });

TEST_F(PermissionsOverviewTest, a_grant_given_while_away_shows_once_the_program_is_active_again) {
    // The other grant is left as the simulation starts it; the "1 of 2" below relies on
    // accessibility being trusted by default.
    desktop.permissions().setScreenCaptureAllowed(false);
    Section section(&desktop.platform().permissions(), true);
    section.show();
    ASSERT_EQ(section.summary(), QStringLiteral("1 of 2 granted"));
    // Shown and still, it waits on nothing: no timer of its own wakes the program.
    QCoreApplication::processEvents();
    // findChildren searches the whole tree under the section, so timers owned by nested widgets
    // are checked too.
    for (const QTimer* timer : section.findChildren<QTimer*>())
        EXPECT_FALSE(timer->isActive()) << timer->objectName().toStdString();
    desktop.permissions().setScreenCaptureAllowed(true);
    // What the platform tells when the program's window comes to the front again.
    Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
    // Read straight after the signal without running events, so the refresh has to happen inside
    // the emit.
    EXPECT_EQ(section.summary(), QStringLiteral("2 of 2 granted"));
    EXPECT_EQ(section.rowStatusText(QStringLiteral("screenRecording")), QStringLiteral("Granted"));
}

// Folding open and shut on the kit's clock: 0.2 s at speed 1, half that at 2, at once from 3.99 on.
struct FoldCase {
    double speed;
    // Both times count from the click. At speed 1 the 200 ms fold is checked at 150 ms and 260 ms;
    // at speed 2 the 100 ms fold is checked at 70 ms and 130 ms.
    std::chrono::milliseconds stillMoving; // zero: it does not move at all
    std::chrono::milliseconds settled;
};

class PermissionsOverviewFoldTest : public ::testing::TestWithParam<FoldCase> {
protected:
    // The kit gets pointers into desktop, a member that exists before this body runs and is still
    // alive in the destructor's body, where uninstall runs.
    PermissionsOverviewFoldTest() {
        tunewell::SettingsKit::install(
            {.scheduler = &desktop.platform().scheduler(), .clock = &desktop.platform().clock()});
    }
    ~PermissionsOverviewFoldTest() override { tunewell::SettingsKit::uninstall(); }

    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
};

TEST_P(PermissionsOverviewFoldTest, takes_the_animation_speed) {
    SettingsStore::write(SettingsKeys::globalAnimationSpeed(), GetParam().speed);
    Section section(&desktop.platform().permissions(), false);
    section.show();
    // Opens and then shuts the same section, so the second pass starts from a settled, open state.
    for (const bool open : {true, false}) {
        section.header().click();
        if (GetParam().stillMoving.count() == 0) {
            EXPECT_FALSE(section.fold().isMoving());
        } else {
            desktop.advance(GetParam().stillMoving);
            EXPECT_TRUE(section.fold().isMoving()) << open;
            // Partway in either direction the height limit lies below the full height of the
            // details.
            EXPECT_LT(section.details().maximumHeight(), section.details().sizeHint().height());
        }
        // Advances by the rest only: 260 - 150 = 110 ms at speed 1, and nothing at speed 4.
        desktop.advance(GetParam().settled - GetParam().stillMoving);
        EXPECT_FALSE(section.fold().isMoving()) << open;
        // QWIDGETSIZE_MAX is Qt's "no limit". It is expected after shutting too, so the folded
        // details are kept away by being hidden, not by a height limit.
        EXPECT_EQ(section.details().maximumHeight(), QWIDGETSIZE_MAX);
        EXPECT_EQ(section.details().isVisible(), open);
    }
}

using namespace std::chrono_literals;
INSTANTIATE_TEST_SUITE_P(Speeds, PermissionsOverviewFoldTest,
                         ::testing::Values(FoldCase{1.0, 150ms, 260ms}, FoldCase{2.0, 70ms, 130ms},
                                           FoldCase{4.0, 0ms, 0ms}));

} // namespace
} // namespace quayline
