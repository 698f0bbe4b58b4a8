#pragma once

#include "dock/bar/DockNodeCanvas.h"
#include "dock/cells/AdaptiveDockItemGrid.h"
#include "model/DockItem.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>
#include <vector>

namespace platform {
class Platform;
}

namespace quayline {

class DockItemAnchorRegistry;
class DockItemGridCellView;

// The grid style of the folder panel: the entries as icon cells at the fan-out icon size (`fanOutIconSize`), up to
// eight columns and ten rows before it scrolls, with the folder panel's callbacks. Cells exist only for the rows in
// view. A cell of a previewable file shows its preview in a popover beside it.
class DockItemGridPanel : public DockNodeCanvas {
    Q_OBJECT
public:
    struct Inputs {
        std::vector<DockItem> items;
        QString scrollResetID;
        QString contextMenuTitle;
        std::function<bool(const DockItem&)> showsRunningIndicator;
        std::function<std::optional<QUrl>(const DockItem&)> dragURL;
        std::function<void()> onDragStarted;
        std::function<void(const DockItem&)> onAction;
        std::function<void(const DockItem&)> onRightClick;
        std::function<void(const DockItem&)> onContextMenuAction;
        std::function<void(const DockItem&, bool)> onHoverChanged;
        DockItemAnchorRegistry* anchorRegistry = nullptr;
        std::optional<double> panelMaxContentHeight;
    };

    // Cells of iconSize + 24 by iconSize + 20, 4 apart, inset by 8.
    static AdaptiveDockItemGridMetrics metrics(double iconSize);

    DockItemGridPanel(platform::Platform& platform, Inputs inputs, QWidget* parent = nullptr);
    ~DockItemGridPanel() override;

    void setInputs(Inputs inputs);
    const Inputs& inputs() const { return m_inputs; }
    AdaptiveDockItemGrid& grid() const { return *m_grid; }
    DockItemGridCellView* cell(const QString& itemID) const;
    // The popover of the previewing cell; null while none shows.
    QWidget* previewPopover() const { return m_popover; }

protected:
    void moveEvent(QMoveEvent* event) override;

private:
    AdaptiveDockItemGrid::Inputs gridInputs();
    void previewChanged(DockItemGridCellView& cell);

    platform::Platform& m_platform;
    Inputs m_inputs;
    AdaptiveDockItemGrid* m_grid = nullptr;
    QPointer<QWidget> m_popover;
    QString m_previewingID;
};

} // namespace quayline
