#pragma once

#include "core/MutableBox.h"
#include "kit/PanelSearchTextField.h"
#include "kit/PanelSpacingMetrics.h"
#include "model/ActionButtonItem.h"
#include "model/ControlPanelSection.h"
#include "model/DockItem.h"
#include "panelhost/ControlPanelDrawerSource.h"
#include "panels/control/ControlPanelSearchCommands.h"
#include "panels/control/ControlPanelSearchResults.h"
#include "panels/control/DrawerHeightLock.h"
#include "settings/store/ControlPanelPinnedStyle.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QHBoxLayout;
class QVBoxLayout;

namespace platform {
class Platform;
}

namespace quayline {

class DockNodeCanvas;
class TooltipAnchorCollector;
class TooltipOverlay;

class AppSearchService;
class AudioDeviceServiceProtocol;
class BooleanBinding;
class CapsuleButton;
class SystemAction;
class ControlPanelActionsPage;
class ControlPanelPinnedSection;
class DockExpansionProtocol;
class DrawerActionRow;
class PanelCoordinator;
class ControlPanelSearchRow;
class RunningAppsSection;
class SettingsChanges;
class VolumeController;

// The Control Center: a search row over the home page (the update banner and the enabled sections in the user's
// order), the quick actions page or the search results, and beside them, while the running section is enabled,
// the running apps column. Its configuration is read from the settings on every evaluation, so the settings page
// changes an open drawer at once; its view state lives as long as it shows. It closes only through onDismiss.
class ControlPanelDrawer : public QWidget {
    Q_OBJECT
public:
    // The application's services every drawer uses; the service container hands them to registerWith.
    struct Services {
        platform::Platform* platform = nullptr;
        AudioDeviceServiceProtocol* audioService = nullptr;
        VolumeController* volumeController = nullptr;
    };

    enum class Page { searchResults, actionsPage, home };

    static constexpr double leadingColumnMinimumWidth = 150;
    static constexpr double leadingColumnMaximumWidth = 600;
    static constexpr double trailingColumnMinimumWidth = 150;
    static constexpr double trailingColumnMaximumWidth = 520;

    ControlPanelDrawer(Services services, ControlPanelDrawerSource source, QWidget* parent = nullptr);
    ~ControlPanelDrawer() override;

    // Registers the drawer's content with the host under ControlPanelDrawerSource::panelKind.
    static void registerWith(PanelCoordinator& host, Services services);

    // The widths from the stored settings: the leading column 320 (grid) or 300 (list) when unset, clamped to
    // 150...600; its content 2 × (spacing + 2) narrower; the running column 300 when unset, clamped to 150...520.
    static double leadingColumnWidth(std::optional<double> stored, ControlPanelPinnedStyle style);
    static double leadingContentWidth(double columnWidth, double spacing);
    static double trailingColumnWidth(std::optional<double> stored);

    const ControlPanelDrawerSource& source() const { return m_source; }

    // Derived from the settings on every call.
    double leadingColumnWidth() const;
    double leadingContentWidth() const;
    double trailingColumnWidth() const;
    std::vector<ActionButtonItem> controlPanelButtons() const;
    std::vector<ControlPanelSection> visibleSections() const;
    bool isSectionVisible(ControlPanelSection::Kind kind) const;
    std::vector<DockItem> drawerItems() const;
    // Quick actions are all there is to show and more than the strip holds: their page stands in for the home page.
    bool actionsPageIsHome() const;
    bool showsHomeSections() const;
    Page currentPage() const;
    DrawerHeightLock::Inputs heightLockInputs() const;

    const QString& query() const { return m_query; }
    // As typing in the search row does.
    void setQuery(const QString& query);
    bool showsActionsPage() const { return m_showsActionsPage; }
    // Through withDrawerAnimation, as the strip's show-all cell and the page's back row do.
    void setShowsActionsPage(bool shows);
    int pinnedPage() const { return m_pinnedPage; }
    int actionsPage() const { return m_actionsPage; }
    // Moves the shown pages by one from the keyboard: false when there is nothing to page, so the field keeps the
    // key.
    bool movePage(int step);
    // The search field's editing commands and the opening of a result, as the search row and results hand them.
    bool handleSearchCommand(PanelSearchTextField::Command command);
    void openSearchResult(const ControlPanelSearchResult& result);
    // The results on screen, in order, as the results view keeps them.
    const std::shared_ptr<ControlPanelSearchResults::ResultsStore>& searchResults() const { return m_searchResults; }
    bool pinnedCollapsed() const { return m_pinnedCollapsed; }
    // Writes through to `controlPanelPinnedCollapsed`, so the next drawer starts the same.
    BooleanBinding& isPinnedExpanded() const { return *m_pinnedExpanded; }

    DrawerHeightLock& heightLock() { return m_heightLock; }
    const DrawerHeightLock& heightLock() const { return m_heightLock; }
    // The spring that page switches run on at the stored animation speed: none from 3.99 on.
    static std::optional<double> drawerAnimationResponse();

    QWidget* leadingColumn() const { return m_leading; }
    // Null while the running section is disabled.
    QWidget* trailingColumn() const { return m_trailing; }
    RunningAppsSection* runningApps() const { return m_runningApps; }
    ControlPanelSearchRow* searchRow() const { return m_searchRow; }
    QWidget* pageView() const { return m_page; }
    // Null unless the results show.
    ControlPanelSearchResults* searchResultsView() const { return m_searchResultsView; }
    // Null unless the home page shows them.
    DrawerActionRow* updateBanner() const { return m_updateBanner; }
    ControlPanelPinnedSection* pinnedSection() const { return m_pinnedSection; }
    ControlPanelActionsPage* actionsPageView() const { return m_actionsPageView; }
    QWidget* quickActionsStrip() const { return m_quickActionsStrip; }
    // The name pill over the leading column; none without a platform.
    const TooltipOverlay* namePill() const { return m_namePill; }
    const std::vector<CapsuleButton*>& powerButtons() const { return m_powerButtons; }
    // The home page's section views in order, the banner first when shown.
    std::vector<QWidget*> homeViews() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    class Expansion;

    // Brings the views to the settings and state: the page, the columns, the heights, then a new measurement.
    void evaluate();
    void evaluateLater();
    void rebuildPage(Page page);
    QWidget* makeHomePage();
    ControlPanelSearchRow* makeSearchRow();
    QWidget* makeSearchResults();
    QWidget* makeActionsPage();
    QWidget* makeRunningColumn();
    QWidget* makePowerRow();
    void makeNamePill();
    void placeNamePill();
    void performSystemAction(SystemAction action);
    QWidget* makeUpdateBanner();
    void applyHeights();
    void probeHeight();
    void withDrawerAnimation(const std::function<void()>& change);
    void dismiss();
    void openItem(const DockItem& item);
    ControlPanelSearchCommands::Drawer searchCommandsDrawer();

    Services m_services;
    ControlPanelDrawerSource m_source;
    PanelSpacingMetrics m_spacingMetrics;
    std::unique_ptr<Expansion> m_expansion;

    QString m_query;
    bool m_showsActionsPage = false;
    int m_pinnedPage = 0;
    int m_actionsPage = 0;
    BooleanBinding* m_showDockSets = nullptr;
    bool m_pinnedCollapsed = false;
    BooleanBinding* m_pinnedExpanded = nullptr;
    DrawerHeightLock m_heightLock;
    std::unique_ptr<AppSearchService> m_appSearch;
    std::shared_ptr<MutableBox<int>> m_pinnedPageCount = std::make_shared<MutableBox<int>>(1);
    std::shared_ptr<MutableBox<int>> m_actionsPageCount = std::make_shared<MutableBox<int>>(1);
    std::shared_ptr<ControlPanelSearchResults::ResultsStore> m_searchResults =
        std::make_shared<ControlPanelSearchResults::ResultsStore>();

    std::unique_ptr<SettingsChanges> m_lockSettingsChanges;
    std::unique_ptr<SettingsChanges> m_settingsChanges;

    QHBoxLayout* m_root = nullptr;
    QWidget* m_leading = nullptr;
    QVBoxLayout* m_leadingLayout = nullptr;
    ControlPanelSearchRow* m_searchRow = nullptr;
    QWidget* m_page = nullptr;
    std::optional<Page> m_pageShown;
    bool m_pageStale = true;
    bool m_pageFillsHeight = false;
    QWidget* m_trailing = nullptr;
    RunningAppsSection* m_runningApps = nullptr;
    ControlPanelSearchResults* m_searchResultsView = nullptr;
    DrawerActionRow* m_updateBanner = nullptr;
    ControlPanelPinnedSection* m_pinnedSection = nullptr;
    ControlPanelActionsPage* m_actionsPageView = nullptr;
    QWidget* m_quickActionsStrip = nullptr;
    std::vector<CapsuleButton*> m_powerButtons;
    TooltipAnchorCollector* m_namePillCollector = nullptr;
    DockNodeCanvas* m_namePillCanvas = nullptr;
    TooltipOverlay* m_namePill = nullptr; // on the canvas; none without a platform
    std::vector<QWidget*> m_homeViews;
    std::optional<DrawerHeightLock::HeightLockProbe> m_lastProbe;
    bool m_evaluating = false;
    bool m_evaluateAgain = false;
    bool m_evaluateQueued = false;
};

} // namespace quayline
