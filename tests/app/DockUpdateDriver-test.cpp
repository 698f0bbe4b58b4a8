/*
 * Drives the update driver through its callbacks and checks the status that appears in the updater
 * state. The plain fixture calls the driver directly, one step at a time, and reads the status
 * after settling, because the driver's status changes are applied later than the call. The session
 * fixture instead connects the simulated updater, the driver and the state, so a single check for
 * updates runs the whole course. The standard driver behind the tested one plays the user's
 * answers and records what was forwarded to it.
 */
#include "app/DockUpdateDriver.h"

#include "core/UpdaterState.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimStandardUpdateUserDriver.h"
#include "platform/sim/SimUpdater.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

namespace {

using namespace quayline;
using platform::UpdateChoice;
using platform::sim::SimStandardUpdateUserDriver;
using platform::sim::SimUpdater;

class DockUpdateDriverTest : public ::testing::Test {
protected:
    // The driver is constructed with the platform only, so the state it reports to is made
    // reachable as the shared one. This must happen before a test makes the first driver call.
    DockUpdateDriverTest() { UpdaterState::setShared(&m_state); }

    SimUpdater& updater() { return static_cast<SimUpdater&>(m_desktop.platform().updater()); }
    SimStandardUpdateUserDriver& standard() {
        return static_cast<SimStandardUpdateUserDriver&>(m_driver.standardDriver());
    }
    // Runs pending work first. Reading the state straight after a driver call would still give the
    // previous status.
    UpdateStatus settledStatus() {
        m_desktop.settle();
        return m_state.updateStatus();
    }

    // Declaration order matters: the state and the driver are built from this desktop's platform,
    // so it has to be constructed before them and destroyed after them.
    platform::sim::SimDesktop m_desktop;
    test::TemporarySettingsStore m_store;
    UpdaterState m_state{m_desktop.platform()};
    DockUpdateDriver m_driver{m_desktop.platform()};
};

TEST_F(DockUpdateDriverTest, download_progress_follows_the_received_bytes_and_stops_at_one) {
    m_driver.showDownloadInitiated([] {});
    EXPECT_EQ(settledStatus(), UpdateStatus::downloading(0));
    m_driver.showDownloadDidReceiveExpectedContentLength(1000);
    std::vector<UpdateStatus> seen;
    // Connected after the first settling, so the initial downloading(0) is not in the list. Three
    // pieces must then give exactly three entries, which means the announced length causes no
    // notification of its own.
    QObject::connect(&m_state, &UpdaterState::updateStatusChanged, [&] { seen.push_back(m_state.updateStatus()); });
    for (int piece = 0; piece < 3; ++piece)
        m_driver.showDownloadDidReceiveData(400);
    m_desktop.settle();
    // With 1000 bytes expected, the running totals 400, 800 and 1200 give 0.4, 0.8 and 1.2, and
    // the last is limited to 1.0.
    EXPECT_EQ(seen, std::vector<UpdateStatus>({UpdateStatus::downloading(0.4), UpdateStatus::downloading(0.8),
                                               UpdateStatus::downloading(1.0)}));
    // Only the fraction is limited; the counter keeps the real total of 3 × 400 bytes.
    EXPECT_EQ(m_driver.downloadReceivedLength(), 1200u);
}

TEST_F(DockUpdateDriverTest, without_a_reported_size_progress_stays_at_zero_and_a_new_download_starts_over) {
    m_driver.showDownloadInitiated([] {});
    // No length has been announced yet, so there is nothing to divide by and the progress stays at
    // 0 however much arrives.
    m_driver.showDownloadDidReceiveData(5000);
    EXPECT_EQ(settledStatus(), UpdateStatus::downloading(0));

    m_driver.showDownloadDidReceiveExpectedContentLength(100);
    m_driver.showDownloadInitiated([] {}); // a new download resets both counters
    EXPECT_EQ(m_driver.downloadExpectedLength(), 0u);
    EXPECT_EQ(m_driver.downloadReceivedLength(), 0u);
    m_driver.showDownloadDidReceiveExpectedContentLength(100);
    m_driver.showDownloadDidReceiveData(25);
    // 25 of 100 bytes gives 0.25. Had the 5000 bytes of the first download been kept, the fraction
    // would have reached the limit of 1.0 instead.
    EXPECT_EQ(settledStatus(), UpdateStatus::downloading(0.25));
    // Not forwarded: the docks show the download, no standard window does.
    EXPECT_TRUE(standard().calls().isEmpty());
}

// One row for each answer a user can give to a found update, with the effect expected on the
// standard window.
struct ChoiceCase {
    // Becomes the suffix of the generated test name, so it must be unique among the rows and
    // contain only characters that GoogleTest accepts there.
    const char* name;
    UpdateChoice choice;
    bool dismissesStandardWindow;
};

class DockUpdateDriverChoice : public DockUpdateDriverTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(DockUpdateDriverChoice, passes_the_choice_on_unchanged_and_closes_the_window_only_for_install) {
    const ChoiceCase& row = GetParam();
    platform::UpdateItem item;
    item.displayVersion = QStringLiteral("2.1");
    // Starts empty, so a reply that never arrives fails the comparison below instead of matching
    // some default choice.
    std::optional<UpdateChoice> passedOn;
    m_driver.showUpdateFound(item, {true, true}, [&](UpdateChoice choice) { passedOn = choice; });
    EXPECT_EQ(settledStatus(), UpdateStatus::available(QStringLiteral("2.1"), std::nullopt, std::nullopt));
    // Answers through the standard driver, as its window would. The choice then has to travel back
    // through the tested driver to the callback above.
    ASSERT_TRUE(standard().answerUpdateFound(row.choice));
    EXPECT_EQ(passedOn, row.choice);
    // Install expects a recorded dismissal, since the docks show the progress from then on; Skip
    // and Later expect none from the driver.
    EXPECT_EQ(standard().calls().contains(QStringLiteral("dismiss")), row.dismissesStandardWindow);
    // Without a coordinator the shelves are simply left alone; the status waits for the updater.
    EXPECT_EQ(settledStatus().kind(), UpdateStatus::Case::available);
}

INSTANTIATE_TEST_SUITE_P(Choices, DockUpdateDriverChoice,
                         ::testing::Values(ChoiceCase{"Install", UpdateChoice::install, true},
                                           ChoiceCase{"Skip", UpdateChoice::skip, false},
                                           ChoiceCase{"Later", UpdateChoice::dismiss, false}),
                         [](const ::testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

TEST_F(DockUpdateDriverTest, ready_to_install_answers_install_at_once_and_installation_ends_in_no_updates) {
    std::optional<UpdateChoice> answer;
    m_driver.showReadyToInstallAndRelaunch([&](UpdateChoice choice) { answer = choice; });
    // Checked without settling: the answer has to be given during the call itself, with no
    // question to the user.
    EXPECT_EQ(answer, UpdateChoice::install);
    // The status still has its starting value here, which shows that the change is queued rather
    // than made inside the call. The next line settles and sees it.
    EXPECT_EQ(m_state.updateStatus(), UpdateStatus::noUpdates()); // applied after the answer
    EXPECT_EQ(settledStatus(), UpdateStatus::readyToInstall());
    m_driver.showInstallingUpdate(false, [] {});
    EXPECT_EQ(settledStatus(), UpdateStatus::installing());
    bool acknowledged = false;
    m_driver.showUpdateInstalledAndRelaunched(true, [&] { acknowledged = true; });
    // The acknowledgement is also expected before the call returns, while the status change again
    // needs settling.
    EXPECT_TRUE(acknowledged);
    EXPECT_EQ(settledStatus(), UpdateStatus::noUpdates());
}

// The whole course with the simulated updater: found, chosen, downloaded, unpacked, installed.
class DockUpdateDriverSession : public DockUpdateDriverTest {
protected:
    // Connects the parts in the order the updater needs: the delegate and the user driver are set
    // before the start, and the state gets the updater once it runs. The feed then holds a single
    // item, version 1.1, for the tests to find.
    void SetUp() override {
        updater().setStartError(std::nullopt);
        updater().setDelegate(&m_state);
        updater().setUserDriver(&m_driver);
        ASSERT_TRUE(updater().start(nullptr));
        m_state.setUpdater(&updater());
        platform::UpdateItem item;
        item.version = item.displayVersion = QStringLiteral("1.1");
        updater().setFeed({item});
        // Records the kind of each announced status but not its progress, so several progress
        // steps show up as repeated kinds. The expected course begins with checking, so the setup
        // itself must not add an entry.
        QObject::connect(&m_state, &UpdaterState::updateStatusChanged,
                         [this] { m_seen.push_back(m_state.updateStatus().kind()); });
        m_desktop.settle();
    }
    std::vector<UpdateStatus::Case> m_seen;
};

TEST_F(DockUpdateDriverSession, an_installed_update_runs_through_every_status_and_back_to_no_updates) {
    // Two pieces of 60 and 40 out of 100 bytes make three downloading entries: 0 at the start,
    // then 0.6 and 1.0.
    updater().setDownload({.expectedLength = 100, .chunks = {60, 40}, .failure = std::nullopt});
    // Set before the check starts, because the standard driver gives this answer by itself when
    // the update is found.
    standard().setUpdateFoundChoice(UpdateChoice::install);
    m_state.checkForUpdatesNow();
    m_desktop.settle();
    using C = UpdateStatus::Case;
    EXPECT_EQ(m_seen, std::vector<C>({C::checking, C::available, C::downloading, C::downloading, C::downloading,
                                      C::extracting, C::extracting, C::readyToInstall, C::installing, C::noUpdates}));
    EXPECT_EQ(updater().installs(), 1);
    EXPECT_EQ(updater().terminations(), 1);
}

TEST_F(DockUpdateDriverSession, a_bad_signature_ends_in_an_error_and_installs_nothing) {
    // The download itself is complete, 100 of 100 bytes, so the invalid signature is the only
    // thing that can stop the installation.
    updater().setDownload({.expectedLength = 100, .chunks = {100}, .failure = std::nullopt, .signatureValid = false});
    standard().setUpdateFoundChoice(UpdateChoice::install);
    m_state.checkForUpdatesNow();
    EXPECT_EQ(settledStatus().kind(), UpdateStatus::Case::error);
    EXPECT_EQ(updater().installs(), 0);
    // The error has to reach the standard driver as well as the state, so it is both shown to the
    // user and kept as the status.
    EXPECT_TRUE(standard().calls().contains(QStringLiteral("updaterError")));
}

TEST_F(DockUpdateDriverSession, a_build_without_a_key_reports_the_update_and_refuses_to_install_it) {
    updater().setInstallable(false);
    standard().setUpdateFoundChoice(UpdateChoice::install);
    m_state.checkForUpdatesNow();
    EXPECT_EQ(settledStatus().kind(), UpdateStatus::Case::error);
    // Asserted because the next line dereferences the optional. It also proves that the update was
    // presented although it could not be installed.
    ASSERT_TRUE(standard().lastFoundState());
    EXPECT_FALSE(standard().lastFoundState()->installable);
    EXPECT_FALSE(standard().calls().contains(QStringLiteral("downloadInitiated")));
    EXPECT_EQ(updater().installs(), 0);
}

} // namespace
