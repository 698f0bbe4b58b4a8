#pragma once

#include "model/WidgetStackConfig.h"
#include "settingswindow/pages/WidgetStackAddWidgetSheet.h"
#include "widgets/framework/marketplace/MarketplaceWidgetDetailView.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QMenu;

namespace quayline {

class HorizontalScrollView;
class PersistentHorizontalScrollView;
class WidgetMarketplace;

// The stack's widgets as a row of tiles with their live previews, in stack order, and an add tile: a click
// selects a widget, a drag onto another tile or "Move Left" / "Move Right" reorders, "Remove" removes, the star
// marks the widget the stack opens on. Each edit goes out through `edit`, which applies it to the stack as
// stored now (so a change made elsewhere meanwhile is kept); the row shows the stack it is given back.
class WidgetStackWidgetTilesRow : public QWidget {
    Q_OBJECT
public:
    // Changes the stack; false when it changed nothing.
    using StackEdit = std::function<bool(WidgetStackConfig&)>;

    struct Inputs {
        WidgetStackConfig config;
        std::function<void(const StackEdit&)> edit;
        MarketplaceWidgetDetailView::LivePreview livePreview; // none: the widgets' symbol faces
        WidgetMarketplace* marketplace = nullptr;
        double tileSlot = 30;
    };

    explicit WidgetStackWidgetTilesRow(Inputs inputs, QWidget* parent = nullptr);
    ~WidgetStackWidgetTilesRow() override;

    // The edits, by widget id: they apply to whatever the stack holds when they run.
    static bool moveWidget(WidgetStackConfig& stack, const QString& widgetId, int target);
    static bool removeWidget(WidgetStackConfig& stack, const QString& widgetId);
    // Makes the widget primary, or no widget when it was.
    static bool togglePrimary(WidgetStackConfig& stack, const QString& widgetId, bool wasPrimary);
    static bool addWidget(WidgetStackConfig& stack, const QString& typeId);
    // Whether the tile at `index` carries the filled star: the primary index clamped into the stack.
    static bool isPrimary(const WidgetStackConfig& stack, int index);

    void setConfig(const WidgetStackConfig& config);
    const WidgetStackConfig& config() const { return m_inputs.config; }
    const std::optional<QString>& selectedWidgetId() const { return m_selected; }
    // Shows a selection; emits nothing.
    void setSelectedWidgetId(const std::optional<QString>& id);

    // What a user does on a tile, by its position in the stack.
    void clickTile(int index);
    void hoverTile(const std::optional<int>& index);
    bool handleDrop(const QStringList& items, int index);
    void setDropTarget(const std::optional<int>& index);
    void clickStar(int index);
    void pickWidget(const WidgetDefinition& definition);
    // The tile's context menu, built afresh.
    std::unique_ptr<QMenu> contextMenu(int index);
    void openAddSheet();

    // What the tiles show.
    QWidget* tile(int index) const;
    int tileCount() const;
    bool starShown(int index) const;
    bool isSupported(int index) const;
    QString tileToolTip(int index) const;
    QWidget* addTile() const { return m_addTile; }
    WidgetStackAddWidgetSheet* addSheet() const { return m_sheet; }
    const std::optional<QString>& hoveredTileId() const { return m_hovered; }
    const std::optional<QString>& dropTargetId() const { return m_dropTarget; }

Q_SIGNALS:
    // The user chose a tile, or the selected widget was removed (none).
    void selectionChosen(const std::optional<QString>& id);

private:
    QWidget* buildTiles();
    QString tilesIdentity() const;
    void refreshTiles();
    void apply(const StackEdit& edit);
    int span() const;
    std::optional<int> indexOf(const QString& widgetId) const;

    Inputs m_inputs;
    std::optional<QString> m_selected;
    std::optional<QString> m_hovered;
    std::optional<QString> m_dropTarget;
    std::unique_ptr<PersistentHorizontalScrollView> m_scroll;
    HorizontalScrollView* m_view = nullptr;
    QList<QWidget*> m_tiles;
    QWidget* m_addTile = nullptr;
    QWidget* m_addSlot = nullptr;
    QString m_identity;
    QPointer<WidgetStackAddWidgetSheet> m_sheet;
};

} // namespace quayline
