#pragma once

#include "model/DockProfile.h"
#include "settings/store/KeyboardInitializerModifier.h"

#include <QWidget>

#include <memory>
#include <vector>

namespace platform {
class KeyTap;
}

namespace tunewell {
class SettingsPicker;
class SettingsRow;
class SettingsScrollablePage;
class SettingsSection;
class SettingsToggle;
} // namespace tunewell

class QToolButton;
class QVBoxLayout;

namespace quayline {

class SettingsChanges;

// The Shortcuts page: the master switch, the shared initializer key and its side, the switcher and preview
// navigator keys, the dock's shortcuts with one row per chosen profile, and hiding the active window. Every
// control writes its setting at once; the rows shown follow the settings, also when another view writes them.
class KeyboardShortcutsSettingsPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int pageID = 8;

    // The key tap turns Qt key events into the desktop's key codes for the recorders and tells which grabs
    // the desktop refused.
    // `offersReride`: the desktop has the app switcher that Reride rides (not X11), whose key row then shows.
    // `offersWindowHiding`: whether the desktop has a hidden space to park a window in (X11 has none).
    explicit KeyboardShortcutsSettingsPage(platform::KeyTap* keyTap, bool offersReride = true,
                                           bool offersWindowHiding = true, QWidget* parent = nullptr);
    ~KeyboardShortcutsSettingsPage() override;

    tunewell::SettingsScrollablePage& page() const { return *m_page; }
    // The row marked with the search id; null when there is none.
    QWidget* row(const QString& entryIdentifier) const;
    // Whether the row is shown as the page stands.
    bool showsRow(const QWidget* row) const;
    QWidget* enableNote() const { return m_enableNote; }
    QWidget* switcherGuidance() const { return m_switcherGuidance; }
    QWidget* confirmKeyRow() const { return m_confirmRow; }
    QWidget* directProfilesBlock() const { return m_directBlock; }
    QToolButton& addProfileMenu() const { return *m_addProfile; }
    // The profile rows, in order.
    std::vector<tunewell::SettingsRow*> directProfileRows() const;

    std::vector<DockProfile> directShortcutProfiles() const;
    std::vector<DockProfile> addableDirectShortcutProfiles() const;
    void addDirectProfileShortcut(const DockProfile& profile);
    void removeDirectProfileShortcut(const QString& profileId);

    // The name of the initializer modifier in the texts that follow it: Alt, Ctrl, Super or Shift.
    static QString modifierSymbol(KeyboardInitializerModifier modifier);
    static QString initializerKeyDescription(KeyboardInitializerModifier modifier);
    static QString switcherInitializerGuidance(KeyboardInitializerModifier modifier);
    static QString letterNavigationDescription(KeyboardInitializerModifier modifier);
    static QString currentAppSwitcherDescription(bool limitedToFrontmostApp);

    void sync();

private:
    void rebuildDirectProfileRows();

    platform::KeyTap* m_keyTap;
    tunewell::SettingsScrollablePage* m_page;
    tunewell::SettingsToggle* m_enable;
    QWidget* m_enableNote;
    QWidget* m_enabledRows;
    tunewell::SettingsPicker* m_initializer;
    tunewell::SettingsPicker* m_side;
    QWidget* m_switcherGuidance;
    QWidget* m_altTabRow;
    tunewell::SettingsRow* m_currentAppRow;
    QWidget* m_searchTriggerRow;
    tunewell::SettingsPicker* m_activation;
    QWidget* m_confirmRow;
    QWidget* m_rerideRow;
    QWidget* m_directBlock;
    tunewell::SettingsPicker* m_target;
    QToolButton* m_addProfile;
    QVBoxLayout* m_directRows;
    std::vector<QString> m_shownProfileIds;
    tunewell::SettingsToggle* m_letterNav;
    std::unique_ptr<SettingsChanges> m_changes;
    KeyboardInitializerModifier m_modifier;
    bool m_offersReride;
    QString m_initializerText;
    QString m_guidanceText;
    QString m_letterNavText;
};

} // namespace quayline
