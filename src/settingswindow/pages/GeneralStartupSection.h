#pragma once

#include "tunewell/SettingsSection.h"

namespace tunewell {
class SettingsNote;
class SettingsToggle;
} // namespace tunewell

namespace quayline {

// The "Startup" section: the login item and the status item. The page acts on both; the section only shows them.
class GeneralStartupSection : public tunewell::SettingsSection {
    Q_OBJECT
public:
    explicit GeneralStartupSection(QWidget* parent = nullptr);

    tunewell::SettingsToggle& launchAtLoginToggle() const { return *m_launchAtLogin; }
    tunewell::SettingsToggle& menuBarIconToggle() const { return *m_menuBarIcon; }
    tunewell::SettingsNote& menuBarIconNote() const { return *m_menuBarIconNote; }

    void sync(bool launchAtLogin);

private:
    tunewell::SettingsToggle* m_launchAtLogin;
    tunewell::SettingsToggle* m_menuBarIcon;
    tunewell::SettingsNote* m_menuBarIconNote;
};

} // namespace quayline
