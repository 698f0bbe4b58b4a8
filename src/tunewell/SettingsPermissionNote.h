#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

namespace tunewell {

// One permission a setting needs, and how to ask for it.
struct SettingsPermissionState {
    QString name;
    QString systemImage;
    bool isGranted = false;
    std::function<void()> grantAction;
};

// The permissions a setting needs, each with its state; a missing one offers "Grant".
class SettingsPermissionNote : public QWidget {
    Q_OBJECT
public:
    explicit SettingsPermissionNote(std::vector<SettingsPermissionState> permissions, QWidget* parent = nullptr);

    const std::vector<SettingsPermissionState>& permissions() const { return m_permissions; }
    // Shows the states again, for instance after the user granted one elsewhere.
    void setPermissions(std::vector<SettingsPermissionState> permissions);

private:
    void rebuild();

    std::vector<SettingsPermissionState> m_permissions;
};

} // namespace tunewell
