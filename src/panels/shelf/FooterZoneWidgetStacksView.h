#pragma once

#include "dock/WidgetStackServices.h"
#include "dock/WidgetStackSettings.h"
#include "dock/icon/DockIcon.h"
#include "model/WidgetStackConfig.h"
#include "panels/shelf/FooterZoneStripPage.h"
#include "platform/Displays.h"
#include "settings/store/DockPosition.h"
#include "settings/store/FooterRunningAppsAlignment.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
class Platform;
}

namespace quayline {

class DockExpansionController;
class DockHoverStatusState;
class DockProfileManager;
class DockScrollRouter;
class FileTrayState;
class MagnificationCoordinator;
class QuaylineService;
class SettingsChanges;
class TrashStatusMonitor;
class WidgetPagingStore;
class WidgetStackView;

// The shelf page of the widget stacks chosen for the shelf (shelfWidgetStackIds), each drawn by the dock's own
// stack tile along a strip, or "No widgets added". The page shown lives in a paging store (the dock's when it
// is given one, else the page's own), so paging never writes the library. Follows the library and the
// settings on every change.
// Main thread.
class FooterZoneWidgetStacksView : public FooterZoneStripPage {
    Q_OBJECT

public:
    struct Inputs {
        double iconSize = 48;
        double spacing = 4; // between tiles
        DockPosition dockPosition = DockPosition::bottom;
        DockScrollRouter* scrollRouter = nullptr;
        FileTrayState* fileTrayState = nullptr;
        DockExpansionController* expansionController = nullptr;
        TrashStatusMonitor* trashMonitor = nullptr;
        QuaylineService* quaylineService = nullptr;
        std::optional<platform::DisplayInfo> screen;
        WidgetStackSettings settings;
        bool showBackgrounds = false;
        DockHoverStatusState* hoverState = nullptr;
        MagnificationCoordinator* hoverIntentCoordinator = nullptr;
        bool keepMagnificationWithPanels = false;
        QString pageSymbol;
        double cardRadius = 0;
        // The frame registry and panel host of the dock around the page.
        DockIcon::Environment environment;
        // Where the library is read and stacks are saved; the shared one when null.
        DockProfileManager* profiles = nullptr;
        // What the dock's tiles share; without a paging store the page keeps its own.
        WidgetStackServices widgetStacks;
    };

    FooterZoneWidgetStacksView(platform::Platform& platform, Inputs inputs, QWidget* parent = nullptr);
    ~FooterZoneWidgetStacksView() override;

    const Inputs& inputs() const { return m_inputs; }
    // The stacks drawn, in shelfWidgetStackIds order: those the library holds, each with only the widgets that
    // can show on this dock, and none left without one.
    std::vector<WidgetStackConfig> visibleStacks() const;
    // A stack's key, id and slot size ("abc:double"): a resize changes the tiles as adding one does.
    static QString stackKey(const WidgetStackConfig& stack);
    QStringList shownKeys() const { return m_shownKeys; }

    WidgetPagingStore& pagingStore() const { return *m_pagingStore; }
    // The tile of a shown stack by its id; null when none.
    WidgetStackView* tile(const QString& stackId) const;

private:
    class Tile;

    DockProfileManager* profiles() const;
    void render();

    platform::Platform& m_platform;
    Inputs m_inputs;
    WidgetPagingStore* m_pagingStore = nullptr;
    QHash<QString, Tile*> m_tiles; // by stack key; owned by the strip
    QStringList m_shownKeys;
    std::unique_ptr<SettingsChanges> m_settingsChanges;
};

} // namespace quayline
