#pragma once

#include "settings/ui/SettingsPageHooks.h"

#include <QWidget>

#include <memory>

namespace platform {
class Platform;
}

namespace tunewell {
class SettingsScrollablePage;
class SettingsSection;
} // namespace tunewell

namespace quayline {

class InteractionsClickBehaviorSection;
class InteractionsHoverSection;
class MinimizeIntoDockToggle;
class SettingsChanges;

// The Interactions page of the settings window: how the dock answers the pointer and the window manager. Every
// control writes its setting at once; the rows follow their settings from anywhere.
class InteractionsSettingsPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int pageID = 7;
    static constexpr const char* minimizeIntoDockEntry = "interactions.minimizeIntoDock";

    explicit InteractionsSettingsPage(platform::Platform& platform, SettingsPageHooks hooks = {},
                                      QWidget* parent = nullptr);
    ~InteractionsSettingsPage() override;

    tunewell::SettingsScrollablePage& page() const { return *m_page; }
    InteractionsHoverSection& hoverSection() const { return *m_hover; }
    InteractionsClickBehaviorSection& clickBehaviorSection() const { return *m_clickBehavior; }
    // The application's "File Manager" section; null when the application gave none.
    QWidget* fileManagerSection() const { return m_fileManager; }
    MinimizeIntoDockToggle& minimizeIntoDock() const { return *m_minimizeIntoDock; }

    void sync();

private:
    tunewell::SettingsScrollablePage* m_page;
    InteractionsHoverSection* m_hover;
    InteractionsClickBehaviorSection* m_clickBehavior;
    QWidget* m_fileManager = nullptr;
    tunewell::SettingsSection* m_windowActions;
    MinimizeIntoDockToggle* m_minimizeIntoDock;
    std::unique_ptr<SettingsChanges> m_changes;
};

} // namespace quayline
