#pragma once

#include "paneforge/PermissionState.h"
#include "platform/Scheduler.h"

#include <QSet>
#include <QWidget>

#include <chrono>
#include <functional>
#include <vector>

class QLabel;

namespace platform {
class Permissions;
}

namespace tunewell {
class SettingsPrimaryButton;
class SettingsSecondaryButton;
class SettingsTintedLabel;
} // namespace tunewell

namespace quayline {

enum class SetupPermission { deviceControl, screenRecording };

// The permissions whose prompt this run has issued; only requestSetupPermission adds to it.
QSet<SetupPermission>& requestedSetupPermissions();
// The first request of a permission in a run shows the system's prompt; every later one opens its settings pane.
void requestSetupPermission(SetupPermission permission, platform::Permissions* permissions);

// The permission preflight shown over the Setup page: Accessibility, then Screen Recording, each with why it is
// needed, a request and its live state, then a closing step with what may be asked later. While a requested
// permission is awaited its grant is read again every second; a grant that arrives while its step shows brings the
// window to the front and moves on by itself 0.8 s later.
class SetupPermissionPreflightSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int stepCount = 3;
    // The step buttons are at least this large, so that the way forward always sits in the same corner.
    static constexpr QSize buttonSize{104, 32};
    static constexpr std::chrono::milliseconds pollInterval{1000};
    static constexpr std::chrono::milliseconds advanceDelay{800};
    // The overview's refresh follows the same beat.
    static constexpr std::chrono::milliseconds refreshInterval = pollInterval;

    // The permissions in step order.
    static const std::vector<SetupPermission>& permissionSteps();

    struct Services {
        // The grants, read through the window package's shared permissions when it has them; none reads as not
        // granted and requests nothing.
        platform::Permissions* permissions = nullptr;
        // Polling and the advance after a grant; none polls nothing and moves on at once.
        platform::Scheduler* scheduler = nullptr;
        // The notice's Restart.
        std::function<void()> restart;
    };

    SetupPermissionPreflightSheet(int stepIndex, std::function<void()> onDone, Services services,
                                  QWidget* parent = nullptr);
    ~SetupPermissionPreflightSheet() override;

    int stepIndex() const { return m_stepIndex; }
    // Clamped to the steps; an equal value is not told.
    void setStepIndex(int step);
    bool isGranted(SetupPermission permission) const;
    // The permission the step asks for; none on the closing step.
    std::optional<SetupPermission> currentPermission() const;
    // What this sheet has requested: the run's requests when it was made, and its own since.
    const QSet<SetupPermission>& requested() const { return m_requested; }
    bool isPolling() const { return m_poll != 0; }

    QString stepLine() const;
    QString title() const;
    // Empty while left out.
    QString instruction() const;
    QString summary() const;
    // The status line or the notice; empty when neither shows.
    QString status() const;
    tunewell::SettingsSecondaryButton* backButton() const { return m_back; }
    tunewell::SettingsSecondaryButton* notNowButton() const { return m_notNow; }
    tunewell::SettingsPrimaryButton* allowButton() const { return m_allow; }
    tunewell::SettingsPrimaryButton* nextButton() const { return m_next; }
    tunewell::SettingsPrimaryButton* doneButton() const { return m_done; }
    tunewell::SettingsSecondaryButton* restartButton() const { return m_restart; }
    // The closing step's rows, each "title: text".
    QStringList laterRows() const;

Q_SIGNALS:
    void stepIndexChanged(int step);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void request();
    void refresh();
    void takeState(const paneforge::PermissionState& state);
    void sync();
    // Polls while the step's requested permission is not granted and the sheet is on screen.
    void followAwaited();
    void advanceFrom(int step);

    int m_stepIndex;
    int m_toldIndex;
    std::function<void()> m_onDone;
    Services m_services;
    QSet<SetupPermission> m_requested;
    paneforge::PermissionState m_state;
    platform::Scheduler::Token m_poll = 0;
    std::optional<SetupPermission> m_polled;
    QWidget* m_tile;
    QString m_symbol;
    tunewell::SettingsTintedLabel* m_stepLine;
    QLabel* m_title;
    tunewell::SettingsTintedLabel* m_instruction;
    tunewell::SettingsTintedLabel* m_summary;
    QLabel* m_status;
    QWidget* m_notice;
    QLabel* m_noticeText;
    tunewell::SettingsSecondaryButton* m_restart;
    QWidget* m_later;
    std::vector<QLabel*> m_laterLabels;
    tunewell::SettingsSecondaryButton* m_back;
    tunewell::SettingsSecondaryButton* m_notNow;
    tunewell::SettingsPrimaryButton* m_allow;
    tunewell::SettingsPrimaryButton* m_next;
    tunewell::SettingsPrimaryButton* m_done;
};

} // namespace quayline
