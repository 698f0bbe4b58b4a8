#pragma once

#include <QSet>
#include <QWidget>

#include <chrono>
#include <functional>
#include <vector>

class QLabel;
class QStackedLayout;
class QTimer;

namespace platform {
class Permissions;
}

namespace tunewell {
class SettingsPrimaryButton;
class SettingsSecondaryButton;
} // namespace tunewell

namespace quayline {

enum class SetupPermission { deviceControl, screenRecording };

// The permission preflight shown over the Setup page: a welcome step, then one step per permission with its
// state and a request button. Back and Next move through the steps; Done, on the last one, finishes. The step
// buttons sit at the bottom right, the one that moves on rightmost, so that the way forward is always in one
// place.
class SetupPermissionPreflightSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize buttonSize{104, 32};
    static constexpr int buttonSpacing = 8;
    static constexpr std::chrono::milliseconds refreshInterval{1000};

    // `permissions` may be null: every permission then reads as not granted and requests do nothing.
    SetupPermissionPreflightSheet(int stepIndex, std::function<void()> onDone, platform::Permissions* permissions,
                                  QWidget* parent = nullptr);
    ~SetupPermissionPreflightSheet() override;

    static const std::vector<SetupPermission>& permissionSteps();
    static int stepCount() { return int(permissionSteps().size()) + 1; }

    int stepIndex() const { return m_stepIndex; }
    // Clamped to the steps; an equal value is not told.
    void setStepIndex(int step);
    bool isGranted(SetupPermission permission) const;
    // The permissions asked for in this run, by any sheet.
    static QSet<SetupPermission>& requested();

    tunewell::SettingsSecondaryButton* backButton() const { return m_back; }
    tunewell::SettingsPrimaryButton* nextButton() const { return m_next; }
    tunewell::SettingsPrimaryButton* doneButton() const { return m_done; }
    QString shownTitle() const;
    QString shownState(SetupPermission permission) const;

Q_SIGNALS:
    void stepIndexChanged(int step);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* makeWelcome();
    QWidget* makePermissionStep(SetupPermission permission);
    void request(SetupPermission permission);
    void refresh();

    int m_stepIndex;
    std::function<void()> m_onDone;
    platform::Permissions* m_permissions;
    QStackedLayout* m_steps;
    std::vector<QLabel*> m_titles;
    std::vector<QLabel*> m_states;
    std::vector<QWidget*> m_requestButtons;
    tunewell::SettingsSecondaryButton* m_back;
    tunewell::SettingsPrimaryButton* m_next;
    tunewell::SettingsPrimaryButton* m_done;
    QLabel* m_progress;
    QTimer* m_refresh;
};

} // namespace quayline
