#pragma once

#include <QWidget>

namespace platform {
class Platform;
}

namespace tunewell {
class SettingsPermissionNote;
class SettingsToggle;
} // namespace tunewell

namespace quayline {

// The "Minimize Into Dock" switch with the two permissions the animation needs, a standing note that it is
// experimental, and, while it is on, a warning when the system Dock takes minimized windows into their app's
// tile. The permissions and the Dock's preference are read again whenever the application becomes active.
class MinimizeIntoDockToggle : public QWidget {
    Q_OBJECT
public:
    explicit MinimizeIntoDockToggle(platform::Platform& platform, QWidget* parent = nullptr);
    ~MinimizeIntoDockToggle() override;

    // The system Dock's "minimize-to-application": false when missing or not a boolean.
    static bool readMinimizeToApplication(const platform::Platform& platform);

    tunewell::SettingsToggle& toggle() const { return *m_toggle; }
    tunewell::SettingsPermissionNote& permissionNote() const { return *m_permissions; }
    bool showsNativeSettingWarning() const;
    bool minimizesIntoAppIcon() const { return m_minimizesIntoAppIcon; }

    // Reads the permissions and the system preference again.
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void updateWarning();

    platform::Platform& m_platform;
    tunewell::SettingsToggle* m_toggle;
    tunewell::SettingsPermissionNote* m_permissions;
    QWidget* m_nativeWarning;
    bool m_minimizesIntoAppIcon = false;
    bool m_isOn = false;
};

} // namespace quayline
