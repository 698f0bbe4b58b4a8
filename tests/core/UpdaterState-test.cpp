/*
 * Drives UpdaterState against a simulated updater and checks both directions of the traffic
 * between them. Requests such as a check or a channel switch go from the state to the updater,
 * where the tests count them. The updater's flag, date and outcomes come back as properties and an
 * UpdateStatus, which reach the state on a later turn of the event loop. That is why most tests
 * change something, call m_desktop.settle() and then look. The update channel takes another path:
 * it lives in the settings store and is read back from there.
 */
#include "core/UpdaterState.h"

#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimUpdater.h"
#include "settings/store/ApplicationKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>

namespace {

using namespace quayline;
using platform::UpdaterError;
using platform::UpdaterErrorCode;
using platform::sim::SimUpdater;

class UpdaterStateTest : public ::testing::Test {
protected:
    // The downcast holds because the platform belongs to a SimDesktop; the tests need the
    // simulated type for its counters and setters.
    SimUpdater& updater() { return static_cast<SimUpdater&>(m_desktop.platform().updater()); }

    // The updater as setupUpdater leaves it: started, handed over, its values mirrored.
    void handOver(bool automaticChecks = true) {
        // The start error is cleared first because the next line needs start to succeed. A failed
        // ASSERT_TRUE here leaves handOver but not the test that called it.
        updater().setStartError(std::nullopt);
        ASSERT_TRUE(updater().start(nullptr));
        updater().setAutomaticallyChecksForUpdates(automaticChecks);
        m_state.setUpdater(&updater());
        // The state picks up the updater's values on a later turn, so without this settle a test
        // would still see the values from before the handover.
        m_desktop.settle();
    }

    platform::sim::SimDesktop m_desktop;
    test::TemporarySettingsStore m_store;
    // Declared after m_desktop because it is built from that desktop's platform, and members are
    // destroyed in reverse order, so the state goes first.
    UpdaterState m_state{m_desktop.platform()};
};

// With no updater set, both kinds of check are dropped. The automatic flag stays false even after
// being set to true, yet its change signal is sent once, so an observer reads the value again.
TEST_F(UpdaterStateTest, without_an_updater_nothing_happens_and_the_status_stays_no_updates) {
    QSignalSpy automatic(&m_state, &UpdaterState::automaticallyChecksForUpdatesChanged);
    m_state.checkForUpdatesNow();
    m_state.checkForUpdatesInBackground();
    m_state.setAutomaticallyChecksForUpdates(true);
    EXPECT_FALSE(m_state.automaticallyChecksForUpdates());
    EXPECT_EQ(automatic.count(), 1); // told all the same
    EXPECT_FALSE(m_state.canCheckForUpdates());
    EXPECT_FALSE(m_state.lastUpdateCheckDate());
    EXPECT_EQ(m_state.updateStatus(), UpdateStatus::noUpdates());
    EXPECT_EQ(updater().userChecks(), 0);
}

// Handing over the same updater twice announces one change. The two canCheckForUpdates signals
// counted at the end are false to true after the handover and true to false after the updater's
// own change.
TEST_F(UpdaterStateTest, mirrors_the_updaters_flag_and_date_on_a_later_turn_and_then_every_change) {
    updater().setStartError(std::nullopt);
    ASSERT_TRUE(updater().start(nullptr));
    const QDateTime date(QDate(2025, 4, 2), QTime(9, 30), Qt::UTC);
    updater().setLastUpdateCheckDate(date);
    QSignalSpy updaterChanges(&m_state, &UpdaterState::updaterChanged);
    QSignalSpy canCheck(&m_state, &UpdaterState::canCheckForUpdatesChanged);
    m_state.setUpdater(&updater());
    m_state.setUpdater(&updater());
    EXPECT_EQ(updaterChanges.count(), 1);
    // Read before any settle, this shows that setUpdater itself does not copy the values.
    EXPECT_FALSE(m_state.canCheckForUpdates());
    m_desktop.settle();
    EXPECT_TRUE(m_state.canCheckForUpdates());
    EXPECT_EQ(m_state.lastUpdateCheckDate(), date);

    updater().setCanCheckForUpdates(false);
    // A null QDateTime is how the updater says it has no last check; the state turns it into an
    // absent date.
    updater().setLastUpdateCheckDate(QDateTime());
    m_desktop.settle();
    EXPECT_FALSE(m_state.canCheckForUpdates());
    EXPECT_FALSE(m_state.lastUpdateCheckDate());
    EXPECT_EQ(canCheck.count(), 2);
}

// While the updater cannot check, the request is dropped whole: the status does not move to
// checking and the updater's counter stays at 0. Otherwise the status would show a check that
// nobody runs.
TEST_F(UpdaterStateTest, a_check_now_shows_checking_only_when_the_updater_can_check) {
    handOver();
    updater().setCanCheckForUpdates(false);
    m_desktop.settle();
    m_state.checkForUpdatesNow();
    EXPECT_EQ(m_state.updateStatus(), UpdateStatus::noUpdates());
    EXPECT_EQ(updater().userChecks(), 0);

    updater().setCanCheckForUpdates(true);
    m_desktop.settle();
    m_state.checkForUpdatesNow();
    EXPECT_EQ(m_state.updateStatus(), UpdateStatus::checking());
    EXPECT_EQ(updater().userChecks(), 1);
}

struct ChannelCase {
    const char* name;
    UpdateChannel before;
    UpdateChannel after;
    bool automaticChecks;
    // The number of background checks the updater must have counted after the switch, 0 or 1.
    int backgroundChecks;
};

class UpdaterStateChannel : public UpdaterStateTest, public ::testing::WithParamInterface<ChannelCase> {};

TEST_P(UpdaterStateChannel, switching_to_beta_asks_for_one_background_check) {
    const ChannelCase& row = GetParam();
    // The old channel is stored directly, before the handover, so the call to setUpdateChannel is
    // the one write the test observes.
    SettingsStore::write(SettingsKeys::updateChannel(), row.before);
    handOver(row.automaticChecks);
    QSignalSpy changes(&m_state, &UpdaterState::updateChannelChanged);
    m_state.setUpdateChannel(row.after);
    EXPECT_EQ(m_state.updateChannel(), row.after);
    EXPECT_EQ(SettingsStore::read(SettingsKeys::updateChannel()), row.after);
    // The signal is sent for beta to beta as well, so this count is 1 in every row, while the
    // number of checks depends on the row.
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(updater().backgroundChecks(), row.backgroundChecks);
}

// A check is asked for when the channel really moves from stable to beta and automatic checks are
// on. With the checks off, or from beta to beta or beta to stable, the count stays 0.
INSTANTIATE_TEST_SUITE_P(
    Writes, UpdaterStateChannel,
    ::testing::Values(ChannelCase{"StableToBeta", UpdateChannel::stable, UpdateChannel::beta, true, 1},
                      ChannelCase{"StableToBetaWithoutAutomaticChecks", UpdateChannel::stable, UpdateChannel::beta,
                                  false, 0},
                      ChannelCase{"BetaAgain", UpdateChannel::beta, UpdateChannel::beta, true, 0},
                      ChannelCase{"BetaToStable", UpdateChannel::beta, UpdateChannel::stable, true, 0}),
    [](const ::testing::TestParamInfo<ChannelCase>& info) { return std::string(info.param.name); });

TEST_F(UpdaterStateTest, offers_the_beta_channel_only_on_beta_and_reads_an_unknown_channel_as_stable) {
    EXPECT_TRUE(m_state.allowedChannels(updater()).isEmpty());
    SettingsStore::write(SettingsKeys::updateChannel(), UpdateChannel::beta);
    EXPECT_EQ(m_state.allowedChannels(updater()), QSet<QString>({QStringLiteral("beta")}));
    // Writing to the domain skips the typed key, which is how a name outside the enumeration can
    // get into the store. It reads as stable, so the set of allowed channels is empty again.
    m_store.domain().setValue(QStringLiteral("updateChannel"), platform::PlistValue(QStringLiteral("nightly")));
    EXPECT_EQ(m_state.updateChannel(), UpdateChannel::stable);
    EXPECT_TRUE(m_state.allowedChannels(updater()).isEmpty());
}

struct OutcomeCase {
    const char* name;
    // Calls one delegate method on the state, as the updater would; the test supplies the state
    // and the updater when it runs the row.
    std::function<void(UpdaterState&, platform::Updater&)> callback;
    UpdateStatus expected;
};

class UpdaterStateOutcome : public UpdaterStateTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(UpdaterStateOutcome, turns_the_updaters_outcome_into_the_status_after_the_callback) {
    const OutcomeCase& row = GetParam();
    handOver();
    // Starting from checking makes each expected status a visible change, including noUpdates,
    // which is also the status of a fresh state.
    m_state.setUpdateStatus(UpdateStatus::checking());
    row.callback(m_state, updater());
    EXPECT_EQ(m_state.updateStatus(), UpdateStatus::checking()); // not inside the callback
    m_desktop.settle();
    EXPECT_EQ(m_state.updateStatus(), row.expected);
}

// Builds an error from a domain that is not the updater's own. Such an error must show as an error
// with its description, even when it arrives through didNotFindUpdate.
UpdaterError foreignError(int code, const char* description) {
    return UpdaterError{QStringLiteral("org.example.Network"), code, QString::fromLatin1(description)};
}

// The two versions differ on purpose: the expected status carries the display version 2.0, not
// 2.0.1.
platform::UpdateItem foundItem() {
    platform::UpdateItem item;
    item.version = QStringLiteral("2.0.1");
    item.displayVersion = QStringLiteral("2.0");
    item.date = QDateTime(QDate(2025, 5, 1), QTime(8, 0), Qt::UTC);
    item.description = QStringLiteral("Notes");
    return item;
}

INSTANTIATE_TEST_SUITE_P(
    Delegate, UpdaterStateOutcome,
    ::testing::Values(
        OutcomeCase{"Found", [](UpdaterState& s, platform::Updater& u) { s.didFindValidUpdate(u, foundItem()); },
                    UpdateStatus::available(QStringLiteral("2.0"), QDateTime(QDate(2025, 5, 1), QTime(8, 0), Qt::UTC),
                                            QStringLiteral("Notes"))},
        OutcomeCase{"FoundWithoutDateOrNotes",
                    [](UpdaterState& s, platform::Updater& u) {
                        // Date and description are left unset, and the status must then hold no
                        // value for either rather than an invalid date or an empty text.
                        platform::UpdateItem item;
                        item.displayVersion = QStringLiteral("3");
                        s.didFindValidUpdate(u, item);
                    },
                    UpdateStatus::available(QStringLiteral("3"), std::nullopt, std::nullopt)},
        OutcomeCase{"NoUpdate",
                    [](UpdaterState& s, platform::Updater& u) {
                        s.didNotFindUpdate(u, platform::makeUpdaterError(UpdaterErrorCode::noUpdate, "None"));
                    },
                    UpdateStatus::noUpdates()},
        OutcomeCase{"SameCodeOtherDomain",
                    [](UpdaterState& s, platform::Updater& u) { s.didNotFindUpdate(u, foreignError(1001, "Offline")); },
                    UpdateStatus::error(QStringLiteral("Offline"))},
        OutcomeCase{"Aborted",
                    [](UpdaterState& s, platform::Updater& u) {
                        s.didAbortWithError(u, platform::makeUpdaterError(UpdaterErrorCode::signatureInvalid, "Bad"));
                    },
                    UpdateStatus::error(QStringLiteral("Bad"))},
        OutcomeCase{
            "DownloadFailed",
            [](UpdaterState& s,
               platform::Updater& u) { s.failedToDownloadUpdate(u, foundItem(), foreignError(7, "Connection reset")); },
            UpdateStatus::error(QStringLiteral("Download failed: Connection reset"))}),
    [](const ::testing::TestParamInfo<OutcomeCase>& info) { return std::string(info.param.name); });

// Four writes give three signals. The repeated downloading(0.25) is silent, while extracting(0.5)
// after downloading(0.5) counts as a change because the stage differs although the number is the
// same.
TEST_F(UpdaterStateTest, an_equal_status_is_stored_without_telling_observers) {
    QSignalSpy changes(&m_state, &UpdaterState::updateStatusChanged);
    m_state.setUpdateStatus(UpdateStatus::downloading(0.25));
    m_state.setUpdateStatus(UpdateStatus::downloading(0.25));
    m_state.setUpdateStatus(UpdateStatus::downloading(0.5));
    m_state.setUpdateStatus(UpdateStatus::extracting(0.5));
    EXPECT_EQ(changes.count(), 3);
}

} // namespace
