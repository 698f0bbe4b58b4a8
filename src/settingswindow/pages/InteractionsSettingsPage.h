#pragma once

#include "settingswindow/SettingsPageHooks.h"

#include <QWidget>

#include <memory>

namespace platform {
class Platform;
}

namespace tunewell {
class SettingsScrollablePage;
}

namespace quayline {

class InteractionsClickBehaviorSection;
class InteractionsGesturesSection;
class InteractionsHoverSection;
class InteractionsIconGesturesSection;
class InteractionsMenuCommandsSection;
class InteractionsWindowActionsSection;
class MinimizeIntoDockToggle;
class NativeDockMenuReader;
class SettingsChanges;

// The Interactions page of the settings window: how the dock answers the pointer and the window manager. Every
// control writes its setting at once; the rows follow their settings from anywhere. Without the Dock menu reader
// the Dock menu items switch only writes its setting.
class InteractionsSettingsPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int pageID = 7;

    explicit InteractionsSettingsPage(platform::Platform& platform, NativeDockMenuReader* nativeDockMenu = nullptr,
                                      SettingsPageHooks hooks = {}, QWidget* parent = nullptr);
    ~InteractionsSettingsPage() override;

    tunewell::SettingsScrollablePage& page() const { return *m_page; }
    InteractionsHoverSection& hoverSection() const { return *m_hover; }
    InteractionsClickBehaviorSection& clickBehaviorSection() const { return *m_clickBehavior; }
    InteractionsMenuCommandsSection& menuCommandsSection() const { return *m_menuCommands; }
    // The application's "File Manager" section; null when the application gave none.
    QWidget* fileManagerSection() const { return m_fileManager; }
    InteractionsWindowActionsSection& windowActionsSection() const { return *m_windowActions; }
    InteractionsIconGesturesSection& iconGesturesSection() const { return *m_iconGestures; }
    InteractionsGesturesSection& gesturesSection() const { return *m_gestures; }
    MinimizeIntoDockToggle& minimizeIntoDock() const;

    void sync();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void settingsChanged();

    tunewell::SettingsScrollablePage* m_page;
    InteractionsHoverSection* m_hover;
    InteractionsClickBehaviorSection* m_clickBehavior;
    InteractionsMenuCommandsSection* m_menuCommands;
    QWidget* m_fileManager = nullptr;
    InteractionsWindowActionsSection* m_windowActions;
    InteractionsIconGesturesSection* m_iconGestures;
    InteractionsGesturesSection* m_gestures;
    std::unique_ptr<SettingsChanges> m_changes;
    // A change before the page came on screen only moves the value compared with.
    bool m_appeared = false;
    bool m_showNativeDockMenuItems = false;
};

} // namespace quayline
