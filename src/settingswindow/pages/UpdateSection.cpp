/*
 * Shows the state of an update service in four rows and passes the user's choices back to it. The
 * section keeps no copy of the service's values: each change made here goes to the service, and
 * refresh() then reads everything again. When the service is an UpdaterState, its signals run the
 * same refresh(). The one state held here is the busy flag of the check button, which a fixed
 * delay clears whatever the outcome of the check.
 */
#include "settingswindow/pages/UpdateSection.h"

#include "core/SafeLocalizedFormat.h"
#include "core/UpdateServiceProtocol.h"
#include "core/UpdaterState.h"
#include "settings/store/ApplicationKeys.h"
#include "settings/store/OptionEnumeration.h"
#include "settings/store/SettingsStore.h"
#include "settings/store/UpdateChannel.h"
#include "settingswindow/controls/PickerOptionLabel.h"
#include "tunewell/SettingsKit.h"
#include "tunewell/SettingsPicker.h"
#include "tunewell/SettingsPrimaryButton.h"
#include "tunewell/SettingsRow.h"
#include "tunewell/SettingsToggle.h"
#include "tunewell/SettingsViewMarks.h"

#include <QCoreApplication>

namespace quayline {

namespace {

// The English text is the lookup key and, when no translation is found, the result as well.
QString text(const char* english) {
    return QCoreApplication::translate(mainStringTableContext, english);
}

// What the section shows without a service: one that was never started.
class UnstartedUpdateService : public UpdateServiceProtocol {
public:
    bool canCheckForUpdates() const override { return false; }
    std::optional<QDateTime> lastUpdateCheckDate() const override { return std::nullopt; }
    UpdateStatus updateStatus() const override { return UpdateStatus::noUpdates(); }
    bool automaticallyChecksForUpdates() const override { return false; }
    void setAutomaticallyChecksForUpdates(bool) override {}
    // The channel is the one value that works without a service: it is read from and written to
    // the settings store, so a choice made in the picker is kept.
    UpdateChannel updateChannel() const override { return SettingsStore::read(SettingsKeys::updateChannel()); }
    void setUpdateChannel(UpdateChannel channel) override {
        SettingsStore::write(SettingsKeys::updateChannel(), channel);
    }
};

// "2 hours ago", "in 3 days": the largest whole unit, spelt out.
QString relativeTime(const QDateTime& date, const QDateTime& now) {
    // Positive for a date in the past. The unit is chosen by the size alone and the sign only
    // picks the wording: 7200 gives "2 hours ago", -259200 gives "in 3 days".
    const qint64 seconds = date.secsTo(now);
    const qint64 magnitude = qAbs(seconds);
    struct Unit {
        qint64 seconds;
        const char* one;
        const char* many;
    };
    // Must stay ordered from the largest unit to the smallest, as the first that fits is taken.
    // Months count as 30 days and years as 365, so 360 days read as "12 months".
    static const Unit units[] = {
        {365 * 86400, "%1 year", "%1 years"}, {30 * 86400, "%1 month", "%1 months"}, {7 * 86400, "%1 week", "%1 weeks"},
        {86400, "%1 day", "%1 days"},         {3600, "%1 hour", "%1 hours"},         {60, "%1 minute", "%1 minutes"},
        {1, "%1 second", "%1 seconds"},
    };
    QString amount;
    for (const Unit& unit : units) {
        // The second test lets the last unit match even at 0, so `amount` is always filled: a date
        // equal to `now` gives "0 seconds ago".
        if (magnitude >= unit.seconds || unit.seconds == 1) {
            // Whole units only, the rest is dropped: 90 seconds become "1 minute".
            const qint64 count = magnitude / unit.seconds;
            amount = text(count == 1 ? unit.one : unit.many).arg(count);
            break;
        }
    }
    return seconds >= 0 ? text("%1 ago").arg(amount) : text("in %1").arg(amount);
}

} // namespace

UpdateSection::UpdateSection(UpdateServiceProtocol* updateService, QWidget* parent)
    //: Settings section title
    : tunewell::SettingsSection(text("Updates"), parent) {
    if (!updateService) m_fallbackUpdaterState = std::make_unique<UnstartedUpdateService>();
    m_service = updateService ? updateService : m_fallbackUpdaterState.get();

    //: Settings control title
    m_status = new tunewell::SettingsInfoRow(text("Status"), QString());
    addRow(m_status);

    //: Settings control title
    m_automatic = new tunewell::SettingsToggle(text("Automatic Updates"),
                                               //: Settings control description
                                               text("Check for updates in the background"));
    // The refresh shows what the service made of the request. The unstarted service ignores it, so
    // the switch goes back to off.
    connect(m_automatic, &tunewell::SettingsToggle::toggled, this, [this](bool on) {
        m_service->setAutomaticallyChecksForUpdates(on);
        refresh();
    });
    addRow(m_automatic);

    //: Settings control title
    m_channel = new tunewell::SettingsPicker(text("Update Channel"),
                                             //: Settings control description
                                             text("Beta builds arrive before stable releases and may be less "
                                                  "reliable. Switching back to Stable keeps the current build until "
                                                  "the next stable release."),
                                             std::nullopt);
    for (const UpdateChannel channel : OptionEnumeration<UpdateChannel>::allCases())
        pickerOptionLabel(*m_channel, channel);
    // The tag is the channel's integer value, the same form in which refresh() sets the selection.
    connect(m_channel, &tunewell::SettingsPicker::chosen, this, [this](const QVariant& tag) {
        m_service->setUpdateChannel(UpdateChannel(tag.toInt()));
        refresh();
    });
    tunewell::settingsSearchTarget(m_channel, QStringLiteral("about.updateChannel"));
    addRow(m_channel);

    //: Settings control title
    m_checkButton = new tunewell::SettingsPrimaryButton(
        text("Check Now"), QStringLiteral("arrow.clockwise"), false, true, false,
        tunewell::SettingsPrimaryButton::ButtonStyle::filled, [this] { checkNow(); });
    //: Settings control title
    m_checkRow = new tunewell::SettingsRow(text("Check for Updates"), QString(), m_checkButton);
    addRow(m_checkRow);

    // The protocol itself is not connected to; the unstarted service fails this cast and is
    // refreshed only by actions in the section. The signals can share one list because their
    // pointers have the same type.
    if (auto* state = dynamic_cast<UpdaterState*>(m_service)) {
        for (auto signal : {&UpdaterState::canCheckForUpdatesChanged, &UpdaterState::lastUpdateCheckDateChanged,
                            &UpdaterState::updateStatusChanged, &UpdaterState::automaticallyChecksForUpdatesChanged,
                            &UpdaterState::updateChannelChanged})
            connect(state, signal, this, &UpdateSection::refresh);
    }
    refresh();
}

// Defined here, where UpdateServiceProtocol is complete, as the unique_ptr to it requires.
UpdateSection::~UpdateSection() = default;

QString UpdateSection::statusText(const UpdateStatus& status, const std::optional<QDateTime>& lastCheck) {
    switch (status.kind()) {
    case UpdateStatus::Case::available:
        //: Update status
        return SafeLocalizedFormat::format("Version %@ available", status.version());
    case UpdateStatus::Case::downloading:
        //: Update status
        return text("Downloading update...");
    case UpdateStatus::Case::extracting:
        //: Update status
        return text("Installing update...");
    case UpdateStatus::Case::error:
        return status.message();
    // The same status reads differently by history: without a last check date nothing has been
    // compared yet, so it is not called up to date.
    case UpdateStatus::Case::noUpdates:
        //: Update status
        if (!lastCheck) return text("Not checked");
        //: Update status
        return text("Up to date");
    case UpdateStatus::Case::checking:
        //: Update status
        return text("Checking...");
    case UpdateStatus::Case::readyToInstall:
        //: Update status
        return text("Ready to install");
    case UpdateStatus::Case::installing:
        //: Update status
        return text("Installing...");
    }
    // Each case above returns, so this is reached only by a value outside the enumeration.
    return {};
}

QString UpdateSection::lastCheckText(const std::optional<QDateTime>& lastCheck, const QDateTime& now) {
    //: Last update check fallback
    if (!lastCheck) return text("Never checked");
    // A check 7200 seconds before `now` gives "Last checked 2 hours ago".
    return SafeLocalizedFormat::format("Last checked %@", relativeTime(*lastCheck, now));
}

void UpdateSection::refresh() {
    m_status->setValue(statusText(m_service->updateStatus(), m_service->lastUpdateCheckDate()));
    {
        // Without the blocker, setChecked() would emit `toggled` on a change, and the handler
        // would write the value back to the service and call refresh() again.
        const QSignalBlocker quiet(m_automatic);
        m_automatic->setChecked(m_service->automaticallyChecksForUpdates());
    }
    m_channel->setSelection(QVariant::fromValue(int(m_service->updateChannel())));
    // The age is worked out at this moment and stands until the next refresh; it does not count on
    // by itself.
    m_checkRow->setDescription(lastCheckText(m_service->lastUpdateCheckDate(), QDateTime::currentDateTime()));
    m_checkButton->setLoading(m_isChecking);
    m_checkButton->setEnabled(m_service->canCheckForUpdates());
}

void UpdateSection::checkNow() {
    // A second click during the busy time starts no further check and does not prolong the delay.
    if (m_isChecking) return;
    // Set before the check starts, so that a refresh caused by the service's signals meanwhile
    // already shows the button as busy.
    m_isChecking = true;
    if (auto* state = dynamic_cast<UpdaterState*>(m_service)) state->checkForUpdatesNow();
    tunewell::SettingsKit::after(checkingDuration, this, [this] {
        m_isChecking = false;
        refresh();
    });
    // Shows the busy state at once; the delayed refresh above ends it.
    refresh();
}

} // namespace quayline
