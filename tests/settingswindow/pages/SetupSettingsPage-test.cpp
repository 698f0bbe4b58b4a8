/*
 * Drives the setup page on a simulated desktop and a temporary settings store: when its permission
 * sheet opens and at which step, how steps are stored, how a grant is polled for, and where the
 * directory rows lead. The fixture builds the page with callbacks that count completions and
 * restarts, and tests then click buttons, change simulated grants and advance simulated time.
 * Stored settings and simulated grants must be in place before show(), because the page decides on
 * appearing whether to present the sheet. A last test turns app picker contexts into identity
 * strings and back.
 */
#include "settingswindow/pages/SetupSettingsPage.h"

#include "core/QuitRequested.h"
#include "model/ProfileKeys.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimPermissions.h"
#include "settings/store/ApplicationKeys.h"
#include "settings/store/SettingsStore.h"
#include "settingswindow/pages/AppPickerContext.h"
#include "settingswindow/pages/SetupDirectoryStepRow.h"
#include "settingswindow/pages/SetupHeroView.h"
#include "settingswindow/pages/SetupPermissionPreflightSheet.h"
#include "settingswindow/pages/SetupPermissionsOverviewSection.h"
#include "settingswindow/window/SettingsNavigationState.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"
#include "tunewell/SettingsNavigate.h"
#include "tunewell/SettingsPrimaryButton.h"
#include "tunewell/SettingsSecondaryButton.h"
#include "tunewell/SettingsSheet.h"
#include "tunewell/SettingsViewMarks.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>

#include <gtest/gtest.h>

#include <memory>

namespace quayline {
namespace {

class SetupPage : public testing::Test {
protected:
    void SetUp() override {
        // The navigation state and the set of requested permissions are shared by the whole
        // process, so what one test dismissed or asked for would otherwise change how the next
        // one's sheet behaves.
        SettingsNavigationState::shared().setDidDismissSetupIntro(false);
        requestedSetupPermissions().clear();
    }
    void TearDown() override {
        // The page goes first, while the flags are still as the test left them, so nothing it does
        // on the way out can undo the resets below.
        m_page.reset();
        SettingsNavigationState::shared().setDidDismissSetupIntro(false);
        // Left set, this would make a later test's closing of the sheet count as a quit, which
        // completes nothing.
        quitRequested = false;
    }

    // The page as the window's switch makes it, on screen, once its on-appear step has run.
    SetupSettingsPage& show(bool presentsOnAppear, std::function<void()> clone = {}) {
        // The new page is built before the assignment destroys the one from an earlier call, so
        // references into that earlier page are dead once show() returns. An empty clone function
        // stands for a desktop without a system dock.
        m_page = std::make_unique<SetupSettingsPage>(SetupSettingsPage::Inputs{
            .navigationState = {
                .didDismiss = [] { return SettingsNavigationState::shared().didDismissSetupIntro(); },
                .setDismissed = [] { SettingsNavigationState::shared().setDidDismissSetupIntro(true); }},
            .presentsPermissionPreflightOnAppear = presentsOnAppear,
            .onPermissionPreflightCompleted = [this] { ++m_completions; },
            .permissions = &m_desktop.platform().permissions(),
            .scheduler = &m_desktop.platform().scheduler(),
            .restart = [this] { ++m_restarts; },
            .cloneNativeDock = std::move(clone)});
        m_page->resize(700, 500);
        m_page->show();
        // Several turns, so that work posted while one turn runs gets its own turn before the test
        // looks at the page.
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
        return *m_page;
    }
    // Reads the store itself, so the checks see what a later launch would resume from and not what
    // the page holds in memory.
    static int storedStep() { return SettingsStore::read(SettingsKeys::setupIntroStep()); }
    static bool onboarded() { return SettingsStore::read(SettingsKeys::hasCompletedOnboarding()); }

    test::TemporarySettingsStore m_store;
    platform::sim::SimDesktop m_desktop;
    std::unique_ptr<SetupSettingsPage> m_page;
    // Counts calls instead of noting that one happened, so a completion that runs twice is caught.
    int m_completions = 0;
    int m_restarts = 0;
};

// What is stored and flagged before the page appears, and what it should then show. The sheet
// comes up when onboarding is not completed or the page is told to present it, unless it was
// already dismissed in this run. shownStep is checked only where presented is true.
struct AppearCase {
    const char* name;
    bool onboarded;
    bool presentsOnAppear;
    bool dismissedThisRun;
    int storedStep;
    bool presented;
    int shownStep;
};

class SetupPageOnAppear : public SetupPage, public testing::WithParamInterface<AppearCase> {};

TEST_P(SetupPageOnAppear, presents_the_preflight_at_the_step_to_resume) {
    const AppearCase& c = GetParam();
    SettingsStore::write(SettingsKeys::hasCompletedOnboarding(), c.onboarded);
    SettingsStore::write(SettingsKeys::setupIntroStep(), c.storedStep);
    // Has to come after SetUp cleared the flag and before show(), which runs the step that reads
    // it.
    SettingsNavigationState::shared().setDidDismissSetupIntro(c.dismissedThisRun);
    SetupSettingsPage& page = show(c.presentsOnAppear);
    EXPECT_EQ(page.isPermissionPreflightPresented(), c.presented);
    if (!c.presented) return;
    EXPECT_EQ(page.permissionPreflightStep(), c.shownStep);
    EXPECT_EQ(page.preflight()->stepIndex(), c.shownStep);
    EXPECT_EQ(page.preflightSheet()->title(), QLatin1String("Permissions"));
    EXPECT_EQ(m_completions, 0);
    // A stored step outside the steps is written back as the one shown.
    if (!c.onboarded) EXPECT_EQ(storedStep(), c.shownStep);
}

// Before onboarding the stored step is clamped to 0..2: 5 and 99 show step 2, -1 and -3 show step
// 0. Once onboarded, a stored 2 is ignored and the sheet starts at 0.
INSTANTIATE_TEST_SUITE_P(Cases, SetupPageOnAppear,
                         testing::Values(AppearCase{"FirstLaunchResumes", false, true, false, 2, true, 2},
                                         AppearCase{"NotOnboardedFromTheSidebar", false, false, false, 1, true, 1},
                                         AppearCase{"OnboardedFromTheSidebar", true, false, false, 0, false, 0},
                                         AppearCase{"OnboardedWithTheIntroFlagStartsAtZero", true, true, false, 2, true,
                                                    0},
                                         AppearCase{"ClosedOnceThisRun", false, true, true, 2, false, 0},
                                         AppearCase{"StoredStepFive", false, true, false, 5, true, 2},
                                         AppearCase{"StoredStepPastTheEnd", false, true, false, 99, true, 2},
                                         AppearCase{"StoredStepMinusOne", false, true, false, -1, true, 0},
                                         AppearCase{"StoredStepBelowZero", false, true, false, -3, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SetupPage, steps_are_stored_until_done_completes_onboarding_once) {
    SettingsStore::write(SettingsKeys::hasCompletedOnboarding(), false);
    SetupSettingsPage& page = show(true);
    ASSERT_TRUE(page.isPermissionPreflightPresented());
    SetupPermissionPreflightSheet& sheet = *page.preflight();
    // isVisibleTo asks whether the button would show if the sheet did, so the check is about the
    // button's own hiding and not about whether the window is on screen.
    EXPECT_FALSE(sheet.backButton()->isVisibleTo(&sheet));
    EXPECT_TRUE(sheet.nextButton()->isVisibleTo(&sheet));
    EXPECT_FALSE(sheet.doneButton()->isVisibleTo(&sheet));

    sheet.nextButton()->click();
    EXPECT_EQ(storedStep(), 1);
    sheet.nextButton()->click();
    EXPECT_EQ(storedStep(), 2);
    EXPECT_FALSE(sheet.nextButton()->isVisibleTo(&sheet));
    EXPECT_TRUE(sheet.doneButton()->isVisibleTo(&sheet));
    sheet.backButton()->click();
    EXPECT_EQ(storedStep(), 1);
    sheet.nextButton()->click();
    // Reaching the last step, here for the second time, completes nothing; that waits for Done.
    EXPECT_FALSE(onboarded());
    EXPECT_EQ(m_completions, 0);

    sheet.doneButton()->click();
    EXPECT_TRUE(onboarded());
    // Done puts the stored step back to 0 from 2, so no half-finished position is left behind.
    EXPECT_EQ(storedStep(), 0);
    EXPECT_EQ(m_completions, 1);
    EXPECT_FALSE(page.isPermissionPreflightPresented());
    EXPECT_TRUE(SettingsNavigationState::shared().didDismissSetupIntro());

    // Closed once in this run: coming back to the page shows nothing by itself.
    SetupSettingsPage& again = show(true);
    EXPECT_FALSE(again.isPermissionPreflightPresented());
}

struct CloseCase {
    const char* name;
    bool byQuit;
};

class SetupSheetClosed : public SetupPage, public testing::WithParamInterface<CloseCase> {};

// Closed without Done: the user's close completes onboarding; a quit's ends the sheet and keeps the step to resume.
TEST_P(SetupSheetClosed, completes_onboarding_unless_a_quit_closed_it) {
    SettingsStore::write(SettingsKeys::hasCompletedOnboarding(), false);
    SetupSettingsPage& page = show(true);
    ASSERT_TRUE(page.isPermissionPreflightPresented());
    // Setting the index directly stores the step just as the Next button does, so the close below
    // has a position to keep or to reset.
    page.preflight()->setStepIndex(2);
    ASSERT_EQ(storedStep(), 2);
    // Set before the click, since the closing itself decides between completing and keeping the
    // step. The click is the same in both cases, and this flag is the one difference.
    if (GetParam().byQuit) quitRequested = true;
    page.preflightSheet()->closeButton()->click();
    EXPECT_FALSE(page.isPermissionPreflightPresented());
    EXPECT_EQ(onboarded(), !GetParam().byQuit);
    EXPECT_EQ(storedStep(), GetParam().byQuit ? 2 : 0);
    EXPECT_EQ(m_completions, GetParam().byQuit ? 0 : 1);
    // After a quit the intro does not count as dismissed, in line with the stored step 2 being
    // kept to resume from.
    EXPECT_EQ(SettingsNavigationState::shared().didDismissSetupIntro(), !GetParam().byQuit);
}

INSTANTIATE_TEST_SUITE_P(Ways, SetupSheetClosed,
                         testing::Values(CloseCase{"ByTheUser", false}, CloseCase{"ByAQuit", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SetupPage, after_onboarding_review_permissions_starts_at_zero_and_stores_no_step) {
    SettingsStore::write(SettingsKeys::hasCompletedOnboarding(), true);
    SetupSettingsPage& page = show(false);
    ASSERT_FALSE(page.isPermissionPreflightPresented());
    // Found by type, as the first secondary button under the hero, so another one placed ahead of
    // it would be clicked instead.
    page.hero()->findChild<tunewell::SettingsSecondaryButton*>()->click();
    ASSERT_TRUE(page.isPermissionPreflightPresented());
    EXPECT_EQ(page.preflight()->stepIndex(), 0);
    page.preflight()->nextButton()->click();
    page.preflight()->nextButton()->click();
    // Two clicks on Next moved the sheet on, but the store still gives its starting value of 0:
    // once onboarded, steps are not written.
    EXPECT_EQ(storedStep(), 0);
    // Done again runs the completion again; the application starts only once on its side.
    page.preflight()->doneButton()->click();
    EXPECT_EQ(m_completions, 1);
    EXPECT_TRUE(onboarded());
    EXPECT_EQ(storedStep(), 0);
}

TEST_F(SetupPage, the_preflight_and_the_overview_show_each_permissions_state) {
    platform::sim::SimPermissions& permissions = m_desktop.permissions();
    permissions.setAccessibilityTrusted(true);
    permissions.setScreenCaptureAllowed(false);
    SettingsStore::write(SettingsKeys::hasCompletedOnboarding(), true);
    SetupSettingsPage& page = show(true);
    ASSERT_TRUE(page.isPermissionPreflightPresented());
    SetupPermissionPreflightSheet& sheet = *page.preflight();
    // Granted when the sheet opened: "Allowed" and Next, no instruction, and no advance by itself.
    EXPECT_EQ(sheet.stepLine(), QLatin1String("Step 1 of 3"));
    EXPECT_EQ(sheet.status(), QLatin1String("Allowed"));
    EXPECT_EQ(sheet.instruction(), QString());
    EXPECT_TRUE(sheet.nextButton()->isVisibleTo(&sheet));
    EXPECT_FALSE(sheet.allowButton()->isVisibleTo(&sheet));
    // Longer than the 0.8 s pause that follows a grant found by polling, so an advance wrongly
    // started by the existing grant would show here.
    m_desktop.advance(std::chrono::seconds(2));
    EXPECT_EQ(sheet.stepIndex(), 0);
    EXPECT_EQ(page.permissionsOverview()->summary(), QLatin1String("1 of 2 granted"));

    // Not granted and not asked for: the notice without its button, Back, Not Now and Allow.
    sheet.nextButton()->click();
    EXPECT_EQ(sheet.stepLine(), QLatin1String("Step 2 of 3"));
    EXPECT_EQ(sheet.status(), QLatin1String("Restart Quayline Pro after turning it on."));
    // The notice is there from the start, but the restart button waits until the permission has
    // been asked for.
    EXPECT_FALSE(sheet.restartButton()->isVisibleTo(&sheet));
    EXPECT_TRUE(sheet.backButton()->isVisibleTo(&sheet));
    EXPECT_TRUE(sheet.notNowButton()->isVisibleTo(&sheet));
    EXPECT_EQ(sheet.allowButton()->text(), QLatin1String("Allow"));
    EXPECT_FALSE(sheet.isPolling());
    // The first click asks through the system prompt and starts the polling. From then on the
    // button offers the settings instead, because the request has been made.
    sheet.allowButton()->click();
    EXPECT_EQ(permissions.screenCapturePrompts(), 1);
    EXPECT_EQ(sheet.allowButton()->text(), QLatin1String("Open Settings"));
    ASSERT_TRUE(sheet.restartButton()->isVisibleTo(&sheet));
    EXPECT_TRUE(sheet.isPolling());
    // The callback just counts, so the sheet stays open and the polling goes on after this click.
    sheet.restartButton()->click();
    EXPECT_EQ(m_restarts, 1);

    permissions.setScreenCaptureAllowed(true);
    // Enough for both waits: a poll one second after Allow finds the grant, and the 0.8 s pause
    // ends at 1.8 s.
    m_desktop.advance(std::chrono::seconds(2));
    EXPECT_EQ(sheet.stepIndex(), 2) << "the grant moved on by itself";
    EXPECT_EQ(sheet.stepLine(), QLatin1String("Step 3 of 3"));
    EXPECT_EQ(sheet.laterRows().size(), 3);
    EXPECT_TRUE(sheet.backButton()->isVisibleTo(&sheet));
    EXPECT_TRUE(sheet.doneButton()->isVisibleTo(&sheet));
    EXPECT_FALSE(sheet.nextButton()->isVisibleTo(&sheet));
    EXPECT_FALSE(sheet.allowButton()->isVisibleTo(&sheet));
    // The last step has no single grant to wait for, so the polling has to end on arriving there.
    EXPECT_FALSE(sheet.isPolling());
    // The overview reads the grants when it comes on screen or the program becomes active, on no timer.
    SetupPermissionsOverviewSection& overview = *page.permissionsOverview();
    for (int turn = 0; turn < 3; ++turn)
        QCoreApplication::processEvents();
    EXPECT_EQ(overview.summary(), QLatin1String("1 of 2 granted"));
    Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(overview.summary(), QLatin1String("2 of 2 granted"));
    permissions.setAccessibilityTrusted(false);
    page.hide();
    QCoreApplication::processEvents();
    // Hiding the page and running events reads nothing: the overview still counts the grant that
    // was just taken away.
    EXPECT_EQ(overview.summary(), QLatin1String("2 of 2 granted"));
    page.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(overview.summary(), QLatin1String("1 of 2 granted")) << "read again on coming on screen";
}

// Allow at 0 s, the grant at 2.3 s: the poll at 3 s finds it and the step moves on 0.8 s later.
TEST_F(SetupPage, a_grant_after_allow_is_found_by_the_poll_and_moves_on_after_a_pause) {
    platform::sim::SimPermissions& permissions = m_desktop.permissions();
    permissions.setAccessibilityTrusted(false);
    SettingsStore::write(SettingsKeys::hasCompletedOnboarding(), false);
    SettingsStore::write(SettingsKeys::setupIntroStep(), 0);
    SetupSettingsPage& page = show(true);
    ASSERT_TRUE(page.isPermissionPreflightPresented());
    SetupPermissionPreflightSheet& sheet = *page.preflight();
    EXPECT_EQ(sheet.status(), QString());
    EXPECT_FALSE(sheet.instruction().isEmpty());
    EXPECT_TRUE(sheet.notNowButton()->isVisibleTo(&sheet));
    sheet.allowButton()->click();
    EXPECT_EQ(permissions.accessibilityPrompts(), 1);
    EXPECT_EQ(sheet.status(),
              QLatin1String("Turn on Quayline Pro in the desktop's settings. This updates automatically."));
    // Places the grant between two polls, so the sheet cannot know of it until the next one, at 3
    // s.
    m_desktop.advance(std::chrono::milliseconds(2300));
    permissions.setAccessibilityTrusted(true);
    // The move is due at 3.0 + 0.8 = 3.8 s. The checks at 3.75 s and 3.85 s close in on it from
    // both sides, so a pause that is 0.1 s shorter or longer fails.
    m_desktop.advance(std::chrono::milliseconds(1450)); // 3.75 s
    EXPECT_EQ(sheet.stepIndex(), 0);
    EXPECT_EQ(sheet.status(), QLatin1String("Allowed"));
    m_desktop.advance(std::chrono::milliseconds(100)); // 3.85 s
    EXPECT_EQ(sheet.stepIndex(), 1);
    EXPECT_EQ(storedStep(), 1);

    // Asked again in this run, on this sheet or a new one: the settings pane opens, no second prompt.
    sheet.backButton()->click();
    EXPECT_EQ(sheet.stepIndex(), 0);
    // Taken away again so that the step has something to ask for when the sheet is reopened.
    permissions.setAccessibilityTrusted(false);
    m_desktop.advance(std::chrono::seconds(1));
    page.preflightSheet()->closeButton()->click();
    // The close above was the user's, so it marked the intro as dismissed for this run; the mark
    // is cleared before the sheet is opened again.
    SettingsNavigationState::shared().setDidDismissSetupIntro(false);
    page.reviewPermissions();
    // Fetched anew, because the earlier reference belongs to the sheet that was closed.
    SetupPermissionPreflightSheet& again = *page.preflight();
    QCoreApplication::processEvents();
    EXPECT_EQ(again.allowButton()->text(), QLatin1String("Open Settings"));
    // The request made on the first sheet is remembered outside it, so the new sheet polls without
    // another click on Allow.
    EXPECT_TRUE(again.isPolling());
    again.allowButton()->click();
    EXPECT_EQ(permissions.accessibilityPrompts(), 1);
    // One pane over the whole test: the first Allow showed the prompt and opened none, and this
    // last click opened this one.
    EXPECT_EQ(permissions.openedPanes(),
              QStringList{QStringLiteral("com.apple.preference.security?Privacy_Accessibility")});
}

// Not Now moves on without asking; a grant of the step left behind moves nothing.
TEST_F(SetupPage, a_grant_of_another_steps_permission_moves_nothing) {
    platform::sim::SimPermissions& permissions = m_desktop.permissions();
    permissions.setAccessibilityTrusted(false);
    permissions.setScreenCaptureAllowed(false);
    SettingsStore::write(SettingsKeys::hasCompletedOnboarding(), false);
    SettingsStore::write(SettingsKeys::setupIntroStep(), 0);
    SetupSettingsPage& page = show(true);
    SetupPermissionPreflightSheet& sheet = *page.preflight();
    sheet.notNowButton()->click();
    EXPECT_EQ(sheet.stepIndex(), 1);
    EXPECT_EQ(permissions.accessibilityPrompts(), 0);
    // Starts the polling for screen recording. Without it no poll would run, and the check below
    // would hold whatever the sheet does with the accessibility grant.
    sheet.allowButton()->click();
    permissions.setAccessibilityTrusted(true);
    // Time for several polls and the 0.8 s pause, so a grant credited to the wrong step would have
    // moved the sheet by now.
    m_desktop.advance(std::chrono::seconds(3));
    EXPECT_EQ(sheet.stepIndex(), 1);
}

TEST_F(SetupPage, the_directory_numbers_its_ten_rows_and_leads_to_their_settings) {
    SettingsStore::write(SettingsKeys::hasCompletedOnboarding(), true);
    int clones = 0;
    // Passing a clone function is what brings in the rows "cloneNativeDock" and "replaceDock";
    // without one the directory has eight rows.
    SetupSettingsPage& page = show(false, [&] { ++clones; });
    std::vector<std::pair<qint64, std::optional<QString>>> navigated;
    // Installed after the page and its rows exist, so a row has to find the handler when it is
    // clicked and not when it is built.
    tunewell::setSettingsNavigate(
        &page, [&](qint64 to, const std::optional<QString>& target) { navigated.emplace_back(to, target); });
    const std::vector<SetupDirectoryStepRow*>& rows = page.directoryRows();
    // Must stop the test on a mismatch: the loop below runs over the rows and indexes ids, which
    // has exactly ten entries.
    ASSERT_EQ(rows.size(), 10u);
    const char* const ids[] = {"cloneNativeDock", "replaceDock", "displays", "apps",           "fileTray",
                               "widgets",         "appearance",  "previews", "windowSwitcher", "externalDrop"};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i]->index(), int(i));
        EXPECT_EQ(rows[i]->step().id, QLatin1String(ids[i]));
        // The search target and the new badge carry the same key, built from the step's id: row 3
        // gives "setup.apps" for both.
        EXPECT_EQ(tunewell::settingsSearchTargetOf(rows[i]), QStringLiteral("setup.") + QLatin1String(ids[i]));
        EXPECT_EQ(tunewell::settingsNewBadgeOf(rows[i]), QStringLiteral("setup.") + QLatin1String(ids[i]));
    }
    // Row 3 is "apps", and its button hands the navigation both a destination and the target to
    // scroll to there.
    rows[3]->button()->click();
    ASSERT_EQ(navigated.size(), 1u);
    EXPECT_EQ(navigated[0].first, 0);
    EXPECT_EQ(navigated[0].second, QStringLiteral("dock.pinnedItems"));
    // The clone row acts through its own callback, so the list of navigations stays at the one
    // entry made by "apps".
    rows[0]->button()->click();
    EXPECT_EQ(clones, 1);
    EXPECT_EQ(navigated.size(), 1u) << "Clone navigated";
}

// The step's number in the middle of its badge, in the accent the number is drawn in.
QColor numberColour(const SetupDirectoryStepRow& row) {
    const QImage badge = row.numberLabel()->pixmap().toImage();
    // Starts at alpha 0, so the first pixel with any opacity replaces it; a badge without one
    // returns transparent.
    QColor strongest(Qt::transparent);
    for (int y = 0; y < badge.height(); ++y)
        for (int x = 0; x < badge.width(); ++x) {
            const QColor pixel = badge.pixelColor(x, y);
            // The number is taken to be the most opaque part of the badge, so fainter background
            // and edge pixels lose. Strictly greater keeps the first of equally opaque pixels.
            if (pixel.alphaF() > strongest.alphaF()) strongest = pixel;
        }
    return strongest;
}

TEST_F(SetupPage, the_step_numbers_follow_the_custom_accent_and_fall_back_when_it_goes) {
    SettingsStore::write(SettingsKeys::hasCompletedOnboarding(), true);
    // Pure red, so the drawn colour can be told from the fallback by a high red and a low green
    // and blue.
    SettingsStore::write(SettingsKeys::customAccentColor(), CodableColor{1, 0, 0});
    SetupSettingsPage& page = show(false);
    const SetupDirectoryStepRow& row = *page.directoryRows().at(4);
    QColor drawn = numberColour(row);
    EXPECT_GT(drawn.red(), 200);
    EXPECT_LT(drawn.green(), 40);
    EXPECT_LT(drawn.blue(), 40);

    SettingsStore::remove(SettingsKeys::customAccentColor());
    // The change may reach the label some event turns after the key is removed, so events are run
    // and the badge is read again until the red is gone. The last reading stays in drawn for the
    // checks below.
    ASSERT_TRUE(test::waitUntil([&] {
        QCoreApplication::processEvents();
        drawn = numberColour(row);
        // Turns true as soon as the colour stops passing the red test above, which needs a system
        // highlight that is not itself a strong red.
        return drawn.red() < 200 || drawn.blue() > 40;
    })) << "still the custom accent";
    const QColor system = page.palette().color(QPalette::Highlight);
    // A tolerance of 40 on each channel leaves room for rounding and blending in the drawn badge.
    EXPECT_NEAR(drawn.red(), system.red(), 40);
    EXPECT_NEAR(drawn.blue(), system.blue(), 40);
}

TEST_F(SetupPage, without_a_system_dock_the_steps_that_copy_and_hide_it_are_left_out) {
    SettingsStore::write(SettingsKeys::hasCompletedOnboarding(), true);
    // No clone function is passed, which is how the page learns that there is no system dock to
    // copy or hide.
    SetupSettingsPage& page = show(false);
    const std::vector<SetupDirectoryStepRow*>& rows = page.directoryRows();
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows.front()->step().id, QStringLiteral("displays"));
    // The index counts the rows that are shown, so "displays", index 2 in the full directory,
    // becomes 0 here.
    EXPECT_EQ(rows.front()->index(), 0) << "the steps are numbered from one again";
    for (const SetupDirectoryStepRow* row : rows)
        EXPECT_TRUE(row->button()->isEnabled()) << row->step().id.toStdString();
}

TEST(AppPickerContextTest, identities_name_the_purpose_and_read_back) {
    // An identity is the purpose, followed by a colon and the argument where there is one. The
    // argument "p:2" holds a colon itself, so reading "rovOzuvi:p:2" back must keep everything
    // after the first colon together.
    const std::pair<AppPickerContext, const char*> cases[] = {
        {AppPickerContext::addToGroup(QStringLiteral("g1")), "addToGroup:g1"},
        {AppPickerContext::rovOzuvi(QStringLiteral("p:2")), "rovOzuvi:p:2"},
        {AppPickerContext::addTopLevel(), "addTopLevel"},
        {AppPickerContext::newGroup(), "newGroup"},
    };
    for (const auto& [context, identity] : cases) {
        EXPECT_EQ(context.identity(), QLatin1String(identity));
        EXPECT_EQ(AppPickerContext::fromIdentity(QLatin1String(identity)), context) << identity;
    }
    // The purpose is matched with case: "addtoGroup" differs from "addToGroup" in one letter and
    // gives no context.
    EXPECT_FALSE(AppPickerContext::fromIdentity(QStringLiteral("addtoGroup:g1")));
}

} // namespace
} // namespace quayline
