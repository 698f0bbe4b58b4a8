#pragma once

#include "model/DockProfile.h"
#include "settingswindow/RovOzuviLinkedAppsSheet.h"
#include "tunewell/SettingsSheet.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace platform {
class Platform;
}

namespace tunewell {
class SettingsRow;
}

namespace quayline {

// The profile editor's RovOzuvi row: a summary of the apps linked to the profile, with buttons to
// add apps and to manage them in the "Linked Apps" sheet. The page connects the actions to the
// profile manager and hands the changed profile back through setProfile.
class RovOzuviLinkedAppPicker : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> onAddLinkedApps;
        std::function<void(const QString& bundleId)> onRemoveLinkedApp;
        std::function<void()> onClearLinkedApps;
    };

    RovOzuviLinkedAppPicker(const platform::Platform& platform, DockProfile profile, Actions actions,
                            QWidget* parent = nullptr);
    ~RovOzuviLinkedAppPicker() override;

    const DockProfile& profile() const { return m_profile; }
    void setProfile(const DockProfile& profile);

    static QString summary(const platform::Platform& platform, const DockProfile& profile);

    bool isManagingLinkedApps() const { return m_isManagingLinkedApps; }
    void setManagingLinkedApps(bool managing);

    tunewell::SettingsRow* row() const { return m_row; }
    // The sheet while it is shown.
    tunewell::SettingsSheet* sheet() const { return m_sheet; }
    RovOzuviLinkedAppsSheet* sheetContent() const { return m_sheetContent; }

private:
    void rebuildRow();

    const platform::Platform& m_platform;
    DockProfile m_profile;
    Actions m_actions;
    bool m_isManagingLinkedApps = false;
    tunewell::SettingsRow* m_row = nullptr;
    QPointer<tunewell::SettingsSheet> m_sheet;
    QPointer<RovOzuviLinkedAppsSheet> m_sheetContent;
};

} // namespace quayline
