/*
 * Feeds a grid of icon cells from the panel's inputs and shows one shared preview popover beside
 * the cell that asks for it. The constructor and setInputs() both go through gridInputs(), which
 * reads the settings and appearance and supplies the factory that makes or updates cells. Cells
 * report back through callbacks: user actions go on to the handlers in the inputs, preview changes
 * go to previewChanged(). The canvas takes its size from the grid, so it is set after each change
 * of the grid's inputs.
 */
#include "panels/folder/DockItemGridPanel.h"

#include "dock/cells/DockItemGridCellView.h"
#include "dock/cells/FilePreviewRules.h"
#include "dock/icon/DraggableURL.h"
#include "model/DockItemIconMetrics.h"
#include "platform/Platform.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/SettingsStore.h"

#include <QPainter>
#include <QScreen>

#include <cmath>

namespace quayline {
namespace {

// The preview beside a cell: the thumbnail fitted into 260 points, or a busy mark while it is made.
class PreviewPopover final : public QWidget {
public:
    // A tooltip window shown without activation, so a preview appearing doesn't take keyboard
    // focus from the active window.
    explicit PreviewPopover(QWidget* parent)
        : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint) {
        setAttribute(Qt::WA_ShowWithoutActivating);
        // The extra 16 is a margin of 8 on each side, matching the frame offset in paintEvent().
        setFixedSize(int(DockItemGridCellView::previewSide) + 16, int(DockItemGridCellView::previewSide) + 16);
    }
    void setThumbnail(std::optional<QImage> thumbnail) {
        m_thumbnail = std::move(thumbnail);
        update();
    }
    bool showsThumbnail() const { return m_thumbnail.has_value(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette().color(QPalette::Window));
        painter.drawRoundedRect(rect(), 10, 10);
        const QRectF frame(8, 8, DockItemGridCellView::previewSide, DockItemGridCellView::previewSide);
        if (m_thumbnail) {
            // Works in device-independent units, so a high-density thumbnail isn't drawn too
            // large. With a side of 260, a 520 by 260 image becomes 260 by 130 and is centred, 65
            // below the frame's top. Smaller images are enlarged.
            QSizeF size = m_thumbnail->deviceIndependentSize();
            size.scale(frame.size(), Qt::KeepAspectRatio);
            const QRectF target(frame.center() - QPointF(size.width() / 2, size.height() / 2), size);
            painter.drawImage(target, *m_thumbnail);
            return;
        }
        painter.setPen(QPen(palette().color(QPalette::Mid), 2));
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock.
        // This starts at the top and sweeps 270 degrees, leaving the upper right quarter open.
        painter.drawArc(QRectF(frame.center() - QPointF(8, 8), QSizeF(16, 16)), 90 * 16, 270 * 16);
    }

private:
    std::optional<QImage> m_thumbnail;
};

} // namespace

AdaptiveDockItemGridMetrics DockItemGridPanel::metrics(double iconSize) {
    // Values match the struct's fields by position, so their order matters. An icon size of 48
    // gives cells of 72 by 68.
    return AdaptiveDockItemGridMetrics{iconSize + 24, iconSize + 20, 4, 8, 10, 8};
}

DockItemGridPanel::DockItemGridPanel(platform::Platform& platform, Inputs inputs, QWidget* parent)
    : DockNodeCanvas(parent)
    , m_platform(platform)
    , m_inputs(std::move(inputs)) {
    // The root node owns the grid; m_grid only points at it. gridInputs() reads m_inputs, which
    // the initializer list has already filled.
    m_grid = &root().emplaceChild<AdaptiveDockItemGrid>(gridInputs());
    setContentSize(m_grid->contentSize());
}

DockItemGridPanel::~DockItemGridPanel() {
    delete m_popover;
}

void DockItemGridPanel::setInputs(Inputs inputs) {
    // Stored first because gridInputs() and the cell factory read m_inputs. Hover is refreshed
    // last, since the new layout can put another cell under a pointer that hasn't moved.
    m_inputs = std::move(inputs);
    m_grid->setInputs(gridInputs());
    setContentSize(m_grid->contentSize());
    router().refreshHover();
}

DockItemGridCellView* DockItemGridPanel::cell(const QString& itemID) const {
    return dynamic_cast<DockItemGridCellView*>(m_grid->cellFor(itemID));
}

void DockItemGridPanel::moveEvent(QMoveEvent* event) {
    DockNodeCanvas::moveEvent(event);
    // Anchors are mapped into window coordinates, which change when the panel moves even though
    // the grid's own layout doesn't.
    m_grid->reportAnchors();
}

AdaptiveDockItemGrid::Inputs DockItemGridPanel::gridInputs() {
    const double iconSize = SettingsStore::read(SettingsKeys::fanOutIconSize());
    const DockItemIconMetrics iconMetrics = DockItemIconMetrics::current();
    const platform::ColorScheme scheme = m_platform.appearance().colorScheme();
    // Never below 1, and 2 when the widget has no screen.
    const double backingScale = screen() ? std::max(1.0, screen()->devicePixelRatio()) : 2;
    AdaptiveDockItemGrid::Inputs grid;
    grid.items = m_inputs.items;
    grid.metrics = metrics(iconSize);
    grid.scrollResetID = m_inputs.scrollResetID;
    grid.panelMaxContentHeight = m_inputs.panelMaxContentHeight;
    grid.anchorRegistry = m_inputs.anchorRegistry;
    grid.rootToWindow = [this](const QPointF& p) { return mapTo(window(), p); };
    // Icon size, metrics, colour scheme and scale are captured by value, so cells made later while
    // scrolling match the others until setInputs() runs again. The callbacks are reached through
    // this and read m_inputs when they run.
    grid.cell = [this, iconSize, iconMetrics, scheme,
                 backingScale](const DockItem& item, double w, double h,
                               std::unique_ptr<DockNode> previous) -> std::unique_ptr<DockNode> {
        DockItemGridCellView::Inputs in;
        in.item = item;
        in.isFolder = isFolderLike(item);
        in.iconSize = iconSize;
        in.cellWidth = w;
        in.cellHeight = h;
        in.iconMetrics = iconMetrics;
        in.colorScheme = scheme;
        in.backingScale = backingScale;
        // The handler is tested first because calling an empty std::function throws.
        in.showsRunningIndicator = m_inputs.showsRunningIndicator && m_inputs.showsRunningIndicator(item);
        in.contextMenuTitle = m_inputs.contextMenuTitle;
        if (m_inputs.dragURL) in.dragURL = m_inputs.dragURL(item);
        in.onDragStarted = m_inputs.onDragStarted;
        in.dragStarter = DraggableURL::qtDrag(this);
        // The item is captured by copy, so the callback doesn't depend on the reference passed to
        // the factory.
        in.onAction = [this, item] {
            if (m_inputs.onAction) m_inputs.onAction(item);
        };
        if (m_inputs.onRightClick) in.onRightClick = [this, item] { m_inputs.onRightClick(item); };
        if (m_inputs.onContextMenuAction) in.onContextMenuAction = [this, item] { m_inputs.onContextMenuAction(item); };
        if (m_inputs.onHoverChanged)
            in.onHoverChanged = [this, item](bool hovered) { m_inputs.onHoverChanged(item, hovered); };
        in.onPreviewChanged = [this](DockItemGridCellView& cell) { previewChanged(cell); };
        // An existing cell is updated in place and handed back, which keeps the object and its
        // state. Otherwise a new one is made, and the previous node, if there is one, is destroyed
        // with the parameter.
        if (auto* kept = dynamic_cast<DockItemGridCellView*>(previous.get())) {
            kept->setInputs(std::move(in));
            return previous;
        }
        return std::make_unique<DockItemGridCellView>(m_platform, std::move(in));
    };
    return grid;
}

void DockItemGridPanel::previewChanged(DockItemGridCellView& cell) {
    if (!cell.showsPreview()) {
        // Only the cell that last showed a preview may hide the popover. If B starts its preview
        // before A reports its end, A's report leaves B's popover up. Hiding keeps the widget for
        // reuse.
        if (cell.identifier() == m_previewingID && m_popover) m_popover->hide();
        return;
    }
    m_previewingID = cell.identifier();
    if (!m_popover) m_popover = new PreviewPopover(this);
    // The cast holds because m_popover is only ever assigned a PreviewPopover, just above.
    auto* popover = static_cast<PreviewPopover*>(m_popover.data());
    popover->setThumbnail(cell.thumbnail());
    // Beside the cell's trailing edge, centred on it.
    const QRectF frame = cell.rootFrame();
    // A frame ending at x 100.4 and centred on y 50, with a popover 276 high, gives (104, -88)
    // before mapping to the screen.
    const QPoint topLeft = mapToGlobal(
        QPoint(int(std::lround(frame.right())) + 4, int(std::lround(frame.center().y())) - popover->height() / 2));
    popover->move(topLeft);
    popover->show();
}

} // namespace quayline
