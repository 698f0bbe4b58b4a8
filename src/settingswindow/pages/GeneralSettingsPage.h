#pragma once

#include "platform/Displays.h"
#include "settings/store/DockPosition.h"
#include "settings/store/NativeDockPosition.h"
#include "settingswindow/SettingsPageHooks.h"

#include <QList>
#include <QWidget>

#include <cstddef>
#include <memory>
#include <set>

namespace platform {
class Platform;
}

namespace tunewell {
class SettingsScrollablePage;
class SettingsToggle;
} // namespace tunewell

namespace quayline {

class AppActionsProtocol;
class GeneralAutoHideSection;
class GeneralNativeDockSection;
class GeneralPositionSection;
class GeneralStartupSection;
class GeneralWindowBehaviorSection;
class SettingsChanges;

// The "Placement & Hiding" page: where the dock stands and on which displays, how it hides, what becomes of the
// system Dock and how the application starts. Its rows follow their settings from anywhere; changes made after
// the page came on screen act on the running application (dock windows rebuilt, status item, window tracking,
// login item, the system Dock). Without application actions only the settings are written.
class GeneralSettingsPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int pageID = 4;

    GeneralSettingsPage(platform::Platform& platform, AppActionsProtocol* appActions, SettingsPageHooks hooks = {},
                        QWidget* parent = nullptr);
    ~GeneralSettingsPage() override;

    // A screen's edge: its per-display entry, else the global edge (a stored top stays top).
    static DockPosition effectiveEdge(const platform::Displays& displays, const platform::DisplayInfo& screen);
    // The upper bound of every Anchor Offset slider: half the longest dock-side extent of the screens, rounded up
    // to a multiple of 10, never below 500.
    static double maxAnchorOffset(const platform::Displays& displays, const QList<platform::DisplayInfo>& screens);
    static bool hasVerticalDock(const platform::Displays& displays, const QList<platform::DisplayInfo>& screens);
    // Changes with any of the settings that choose the dock windows' screens, edges, profiles and fullscreen rule.
    static std::size_t rebuildSignature();

    tunewell::SettingsScrollablePage& page() const { return *m_page; }
    const QList<platform::DisplayInfo>& connectedScreens() const { return m_connectedScreens; }
    GeneralWindowBehaviorSection& windowBehaviorSection() const { return *m_windowBehavior; }
    GeneralPositionSection& positionSection() const { return *m_position; }
    GeneralAutoHideSection& autoHideSection() const { return *m_autoHide; }
    // None on a desktop without a system Dock.
    GeneralNativeDockSection* nativeDockSection() const { return m_nativeDock; }
    GeneralStartupSection& startupSection() const { return *m_startup; }
    // The control marked with the search id; null when none is built.
    QWidget* searchTarget(const QString& entryIdentifier) const;
    // Whether the row is shown in the page as it stands.
    bool showsRow(const QWidget* row) const;

    // Reads the settings again and shows the rows they call for.
    void sync();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void reloadScreens();
    void settingsChanged();
    void rebuildDockWindows();
    void syncNativeDockState();
    void launchAtLoginChanged(bool on);

    platform::Platform& m_platform;
    AppActionsProtocol* m_appActions;
    SettingsPageHooks m_hooks;
    QList<platform::DisplayInfo> m_connectedScreens;
    tunewell::SettingsScrollablePage* m_page;
    GeneralWindowBehaviorSection* m_windowBehavior;
    GeneralPositionSection* m_position;
    GeneralAutoHideSection* m_autoHide;
    GeneralNativeDockSection* m_nativeDock = nullptr;
    GeneralStartupSection* m_startup;
    std::unique_ptr<SettingsChanges> m_changes;
    // The values the reactions compare with; a change before the page came on screen only moves them.
    bool m_launchAtLogin = false;
    bool m_appeared = false;
    std::size_t m_signature = 0;
    bool m_showMenuBarIcon = true;
    bool m_avoidDockOverlap = false;
    bool m_avoidDockOverlapFlush = false;
    std::set<QString> m_excludedApps;
    NativeDockPosition m_nativeDockPosition = NativeDockPosition::bottom;
};

} // namespace quayline
