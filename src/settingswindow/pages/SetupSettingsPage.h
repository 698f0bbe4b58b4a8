#pragma once

#include "settingswindow/pages/SetupDirectoryStep.h"
#include "settingswindow/pages/SetupPermissionPreflightSheet.h"
#include "tunewell/SettingsScrollablePage.h"
#include "tunewell/SettingsSheet.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

namespace platform {
class Permissions;
}

namespace tunewell {
class SettingsLinkButton;
}

namespace quayline {

class SetupDirectoryStepRow;
class SetupHeroView;
class SetupPermissionsOverviewSection;

// Page 14 of the settings window. Until onboarding is complete it shows the permission preflight over itself
// at the step where the user left it (stored, so a quit resumes there), and finishing or closing that sheet
// completes onboarding, which starts the application. Afterwards it is a directory of the settings that matter.
class SetupSettingsPage : public tunewell::SettingsScrollablePage {
    Q_OBJECT
public:
    static constexpr int pageID = 14;
    static constexpr QSize preflightMinimumSize{620, 500};

    // The window's navigation state, as far as the page reads and sets it: whether the preflight it opened was
    // closed in this run. None: never closed.
    struct SetupIntroState {
        std::function<bool()> didDismiss;
        std::function<void()> setDismissed;
    };

    struct Inputs {
        SetupIntroState navigationState;
        // Show the preflight each time the page comes on screen, even after onboarding.
        bool presentsPermissionPreflightOnAppear = false;
        std::function<void()> onPermissionPreflightCompleted;
        platform::Permissions* permissions = nullptr;
        // The preflight's polling and its advance after a grant.
        platform::Scheduler* scheduler = nullptr;
        // The preflight's Restart: the application starts again.
        std::function<void()> restart;
        // Copies the system Dock's items into the active profile after asking; none where there is no system
        // Dock, which leaves out the steps that copy and hide it.
        std::function<void()> cloneNativeDock;
    };

    explicit SetupSettingsPage(Inputs inputs, QWidget* parent = nullptr);
    ~SetupSettingsPage() override;

    // The steps of the directory, in order: ten, the first one's action `cloneNativeDock`; eight without it.
    static std::vector<SetupDirectoryStep> directorySteps(const std::function<void()>& cloneNativeDock);

    bool isPermissionPreflightPresented() const { return m_sheet != nullptr; }
    int permissionPreflightStep() const { return m_permissionPreflightStep; }
    tunewell::SettingsSheet* preflightSheet() const { return m_sheet; }
    SetupPermissionPreflightSheet* preflight() const { return m_preflight; }
    SetupHeroView* hero() const { return m_hero; }
    SetupPermissionsOverviewSection* permissionsOverview() const { return m_overview; }
    tunewell::SettingsLinkButton* tourButton() const { return m_tour; }
    const std::vector<SetupDirectoryStepRow*>& directoryRows() const { return m_rows; }

    // The hero's button: the preflight from its first step.
    void reviewPermissions();

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Shared;

    void presentOnAppear();
    void presentPreflight();

    std::shared_ptr<Shared> m_shared;
    bool m_presentsOnAppear = false;
    platform::Permissions* m_permissions = nullptr;
    platform::Scheduler* m_scheduler = nullptr;
    std::function<void()> m_restart;
    int m_permissionPreflightStep = 0;
    QPointer<tunewell::SettingsSheet> m_sheet;
    QPointer<SetupPermissionPreflightSheet> m_preflight;
    SetupHeroView* m_hero = nullptr;
    SetupPermissionsOverviewSection* m_overview = nullptr;
    tunewell::SettingsLinkButton* m_tour = nullptr;
    std::vector<SetupDirectoryStepRow*> m_rows;
};

} // namespace quayline
