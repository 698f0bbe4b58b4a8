/*
 * Builds a scroll area with one action row per pinned item, all in the constructor, and sets its
 * height from the number of rows. Rows stand in the same order as the items, so an index serves
 * for both, and the context menu relies on this. Clicks and menu choices pass a copy of the item
 * to the callbacks in the inputs, if these are set.
 */
#include "panels/control/ControlPanelPinnedList.h"

#include "dock/bar/DockNodeCanvas.h"
#include "dock/icon/MemoizedDockItemIcon.h"
#include "kit/DrawerActionRow.h"
#include "kit/PanelDestructiveColor.h"
#include "kit/PanelSection.h"
#include "kit/PanelSymbol.h"
#include "kit/ScrollEdgeFeatherModifier.h"
#include "kit/WidgetTextStyle.h"
#include "panels/control/DrawerAppsList.h"
#include "platform/Platform.h"

#include <QCoreApplication>
#include <QCursor>
#include <QMenu>
#include <QVBoxLayout>

#include <cmath>

namespace quayline {

namespace {

// A dock item's memoized icon as the row's icon view.
DockNodeCanvas* memoizedIcon(platform::Platform& platform, const DockItem& item, const DockItemIconMetrics& metrics,
                             double side) {
    auto* canvas = new DockNodeCanvas;
    auto& icon = canvas->root().emplaceChild<MemoizedDockItemIcon>(
        platform, MemoizedDockItemIcon::Inputs{item, side, metrics, platform.appearance().colorScheme()});
    icon.setFrame(QRectF(0, 0, side, side));
    canvas->setContentSize(QSizeF(side, side));
    // The icon lies on top of the row, so it has to let mouse events through for the row beneath
    // to get them.
    canvas->setAttribute(Qt::WA_TransparentForMouseEvents);
    return canvas;
}

} // namespace

double ControlPanelPinnedList::visibleHeight(int itemCount) {
    // Three items give three row heights and twelve give eight, after which the list scrolls. The
    // result may be fractional; the constructor rounds it.
    return DrawerActionRow::standardHeight() * std::min(itemCount, maxVisibleRows);
}

ControlPanelPinnedList::ControlPanelPinnedList(platform::Platform& platform, Inputs inputs, QWidget* parent)
    : QScrollArea(parent)
    , m_inputs(std::move(inputs)) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets the column follow the viewport's width, so that the rows are as wide as the list.
    setWidgetResizable(true);
    viewport()->setAutoFillBackground(false);
    auto* column = new QWidget;
    column->setAutoFillBackground(false);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const PanelSpacingMetrics metrics = PanelSection::defaultSpacingMetrics();
    for (int index = 0; index < int(m_inputs.items.size()); ++index) {
        // The launch callback below keeps this copy, so it does not depend on the vector.
        const DockItem item = m_inputs.items[size_t(index)];
        DrawerActionRow::Options options;
        options.iconView = memoizedIcon(platform, item, m_inputs.iconMetrics, options.iconSize);
        auto* row = new DrawerActionRow(
            DrawerAppsList::displayName(item), std::nullopt, metrics,
            [this, item] {
                if (m_inputs.onLaunch) m_inputs.onLaunch(item);
            },
            options, column);
        row->setFixedHeight(int(std::lround(DrawerActionRow::standardHeight())));
        if (m_inputs.canRemove) {
            row->setContextMenuPolicy(Qt::CustomContextMenu);
            // Only the index is kept; openContextMenu() looks the item up and may return null,
            // hence the check.
            connect(row, &QWidget::customContextMenuRequested, this, [this, index] {
                if (QMenu* menu = openContextMenu(index)) menu->popup(QCursor::pos());
            });
        }
        m_rows.push_back(row);
        layout->addWidget(row);
    }
    // Takes up spare height below the last row, which keeps the rows together at the top when the
    // list is higher than they are.
    layout->addStretch(1);
    setWidget(column);
    const int height = int(std::lround(visibleHeight(int(m_inputs.items.size()))));
    if (m_inputs.fillsAvailableHeight) {
        // When filling, the row height is only a lower limit. Otherwise equal minimum and maximum
        // fix it, and an empty list gets height 0.
        setMinimumHeight(height);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    } else {
        setMaximumHeight(height);
        setMinimumHeight(height);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    new ScrollEdgeFeatherModifier(this, 0);
}

ControlPanelPinnedList::~ControlPanelPinnedList() = default;

QMenu* ControlPanelPinnedList::openContextMenu(int row) {
    // Callers can pass any index, so this tests removal and range itself instead of relying on the
    // row's handler.
    if (!m_inputs.canRemove || row < 0 || row >= int(m_inputs.items.size())) return nullptr;
    // Closing also deletes the old menu through its delete-on-close attribute, and m_menu, a
    // QPointer, turns null when a menu is gone.
    if (m_menu) m_menu->close();
    m_menu = new QMenu(this);
    m_menu->setAttribute(Qt::WA_DeleteOnClose);
    const QImage symbol =
        PanelSymbol::image(QStringLiteral("minus.circle"), 32, panelDestructiveColor(colorSchemeOf(palette())));
    // The translation context is the grid's on purpose of lookup: both styles find the same
    // translated text under it.
    QAction* remove = m_menu->addAction(QCoreApplication::translate(
        "ControlPanelPinnedGrid", "Remove from Control Center", "Context menu action for removing a drawer app"));
    // If no symbol image could be made, the entry appears with its text alone.
    if (!symbol.isNull()) remove->setIcon(QIcon(QPixmap::fromImage(symbol)));
    // The destructive role: drawn in the destructive colour where the style allows.
    remove->setProperty("destructive", true);
    // The menu outlives this call, so its action holds a copy of the item.
    const DockItem item = m_inputs.items[size_t(row)];
    connect(remove, &QAction::triggered, this, [this, item] {
        if (m_inputs.onRemove) m_inputs.onRemove(item);
    });
    return m_menu;
}

} // namespace quayline
