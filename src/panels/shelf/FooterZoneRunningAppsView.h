#pragma once

#include "dock/DockSettings.h"
#include "dock/icon/DockIcon.h"
#include "model/DockAppState.h"
#include "model/DockConfiguration.h"
#include "model/DockItemIconMetrics.h"
#include "panels/shelf/FooterZoneStripPage.h"
#include "platform/Displays.h"
#include "settings/store/DockPosition.h"
#include "settings/store/FooterRunningAppsAlignment.h"
#include "settings/store/RunningAppIndicatorStyle.h"
#include "settings/store/RunningAppSortOrder.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <set>
#include <vector>

namespace platform {
class Platform;
}

namespace paneforge {
class Paneforge;
}

namespace quayline {

class AppStateIconView;
class DockExpansionController;
class DockHoverStatusState;
class DockNavController;
class QuaylineService;
class SettingsChanges;
class TrackedAppsObserver;

// The shelf page of the running apps: one full app icon cell per running application, in the order the user
// chose, along a strip that places them by the page's alignment, or "No running apps". The page keeps its own
// list, rebuilt from the window package's tracked applications when it comes on screen, 0.15 s after they change
// while it shows, and at once when the sort order changes. Main thread.
class FooterZoneRunningAppsView : public FooterZoneStripPage {
    Q_OBJECT

public:
    struct Inputs {
        DockItemIconMetrics iconMetrics;
        DockConfiguration dockConfig;
        QuaylineService* quaylineService = nullptr;
        DockNavController* navController = nullptr;
        DockExpansionController* expansionController = nullptr;
        DockPosition dockPosition = DockPosition::bottom;
        double iconSize = 48;
        double cardRadius = 0;
        double adornmentTextSize = 0;
        double iconInsetPadding = 0;
        RunningAppIndicatorStyle indicatorStyle = RunningAppIndicatorStyle::dot;
        bool enhancedRunningIndicators = false;
        bool showSingleWindowDot = false;
        bool focusedAppHandleBar = false;
        bool showBackgrounds = false;
        double cardBackgroundOpacity = 1;
        bool tintIconCards = false;
        bool showWindowlessRunningApps = false;
        DockHoverStatusState* hoverState = nullptr;
        bool keepMagnificationWithPanels = false;
        QString pageSymbol;
        // What the cells take from the dock around them: frame registry and panel host, and the panel screen.
        DockIcon::Environment environment;
        std::optional<platform::DisplayInfo> panelScreen;
        // Where the tracked applications and their windows are read; the shared facade when null.
        paneforge::Paneforge* paneforge = nullptr;
    };

    static constexpr const char* idScope = "footer-running-";

    FooterZoneRunningAppsView(platform::Platform& platform, Inputs inputs, QWidget* parent = nullptr);
    ~FooterZoneRunningAppsView() override;

    const Inputs& inputs() const { return m_inputs; }
    // The page's list, in order; empty until the page first comes on screen.
    const std::vector<DockAppState>& apps() const { return m_apps; }
    // The apps that are drawn: without those pinned in the dock when hidePinnedAppsInOpenApps is on.
    std::vector<DockAppState> visibleApps() const;
    // Rebuilds the list from the tracked applications; an equal list changes nothing.
    void reloadApps();

    // The cell of a shown app by its state's id; null when none.
    AppStateIconView* cell(const QString& appID) const;
    // The widget that frames that cell in the strip; null when none.
    QWidget* cellFrame(const QString& appID) const;
    // The settings the cells are built with: the stored ones with the page's choices in place.
    std::shared_ptr<const DockSettings> cellSettings() const { return m_cellSettings; }

Q_SIGNALS:
    // The list was replaced by a different one.
    void appsChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    class Cell;

    paneforge::Paneforge* facade() const;
    void readSettings();
    void settingsChanged();
    void render();

    platform::Platform& m_platform;
    Inputs m_inputs;
    std::vector<DockAppState> m_apps;
    std::set<QString> m_hiddenRunningApps;
    RunningAppSortOrder m_sortOrder = RunningAppSortOrder::processStartTime;
    FooterRunningAppsAlignment m_alignment = FooterRunningAppsAlignment::leading;
    bool m_hidePinnedApps = false;
    std::shared_ptr<const DockSettings> m_cellSettings;
    QHash<QString, Cell*> m_cells; // owned by the strip
    std::unique_ptr<TrackedAppsObserver> m_observer;
    std::unique_ptr<SettingsChanges> m_settingsChanges;
};

} // namespace quayline
