/*
 * Shows the media source slots as icon buttons on an arc, drawn as nodes in a single canvas. The
 * constructor computes the slots once and gives FanOutArcStack two callbacks, one for a slot's
 * label and one that builds its button. Filled slots open their source or a context menu, empty
 * ones add a source, and these actions end in m_fanOut. Showing the widget starts the fan's
 * expansion.
 */
#include "dock/cells/NowPlayingMediaSourceFanOutView.h"

#include "core/SymbolCatalog.h"
#include "dock/bar/DockNodeCanvas.h"
#include "dock/cells/FanOutArcStack.h"
#include "dock/cells/FanOutIconButton.h"
#include "dock/icon/MemoizedDockItemIcon.h"
#include "model/DockItemIconMetrics.h"
#include "panelhost/PanelPinContextMenuModifier.h"
#include "platform/Appearance.h"
#include "platform/Platform.h"

#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QVBoxLayout>

namespace quayline {

namespace {

// The dashed picture of an empty slot.
class MediaSourcePlaceholderNode final : public DockNode {
public:
    explicit MediaSourcePlaceholderNode(double size)
        : DockNode(QStringLiteral("mediaSourcePlaceholder"))
        , m_size(size) {
        setFrame(QRectF(0, 0, size, size));
    }
    void paint(QPainter& painter) const override {
        // The palette is read at paint time, so a repaint picks up changed colours.
        NowPlayingMediaSourceFanOut::paintPlaceholder(painter, QPointF(), m_size, QGuiApplication::palette());
    }

private:
    double m_size;
};

} // namespace

NowPlayingMediaSourceFanOutView::NowPlayingMediaSourceFanOutView(platform::Platform& platform, Inputs inputs,
                                                                 QWidget* parent)
    : QWidget(parent)
    , m_platform(platform)
    , m_inputs(std::move(inputs))
    , m_fanOut(m_inputs.sources) {
    setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The widget is held at the size its layout asks for, so it follows the canvas, whose content
    // size is set at the end of this constructor.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_canvas = new DockNodeCanvas(this);
    layout->addWidget(m_canvas);

    const std::vector<NowPlayingMediaSourceFanOut::Slot> slots = m_fanOut.slots();
    const platform::ColorScheme scheme = m_platform.appearance().colorScheme();
    const DockItemIconMetrics metrics = DockItemIconMetrics::current();
    const double iconSize = m_inputs.iconSize;

    FanOutArcStack::Inputs in;
    in.dockPosition = m_inputs.dockPosition;
    in.iconSize = iconSize;
    in.colorScheme = scheme;
    // The callbacks below use the index they get to look into slots, so the ids must be pushed in
    // that same order. Both lambdas hold their own copy of the vector.
    for (const auto& slot : slots) in.slotIDs.push_back(slot.identifier());
    in.label = [slots](int index) -> std::optional<QString> {
        return NowPlayingMediaSourceFanOut::label(slots[std::size_t(index)]);
    };
    in.content = [this, slots, iconSize, metrics, scheme](int index, std::function<void(bool)> onHover) {
        const NowPlayingMediaSourceFanOut::Slot& slot = slots[std::size_t(index)];
        // The button's handlers hold a QPointer, so one that runs after the view is destroyed does
        // nothing.
        QPointer<NowPlayingMediaSourceFanOutView> self(this);
        FanOutIconButton::Inputs button;
        button.accessibilityName = NowPlayingMediaSourceFanOut::label(slot);
        button.iconSize = iconSize;
        button.onHoverChanged = std::move(onHover);
        std::unique_ptr<DockNode> content;
        if (const std::optional<MediaSourceApplication>& source = slot.source) {
            button.action = [self, source = *source] {
                if (self) self->m_fanOut.openSource(source);
            };
            button.onContextMenu = [self, source = *source](const QPointF& point) {
                if (!self) return;
                QMenu* menu = self->contextMenu(source);
                // popup returns at once, so the menu can't be deleted here; it deletes itself on
                // closing.
                menu->setAttribute(Qt::WA_DeleteOnClose);
                menu->popup(self->m_canvas->mapToGlobal(point.toPoint()));
            };
            content = std::make_unique<MemoizedDockItemIcon>(
                m_platform, MemoizedDockItemIcon::Inputs{source->dockItem(), iconSize, metrics, scheme});
        } else {
            button.action = [self] {
                if (self) self->m_fanOut.add();
            };
            content = std::make_unique<MediaSourcePlaceholderNode>(iconSize);
        }
        auto node = std::make_unique<FanOutIconButton>(std::move(button), std::move(content));
        node->setIdentifier(slot.identifier());
        return std::unique_ptr<DockNode>(std::move(node));
    };
    m_stack = &m_canvas->root().emplaceChild<FanOutArcStack>(m_platform, std::move(in));
    m_canvas->setContentSize(m_stack->frame().size());
}

NowPlayingMediaSourceFanOutView::~NowPlayingMediaSourceFanOutView() = default;

FanOutIconButton* NowPlayingMediaSourceFanOutView::button(const QString& slotIdentifier) const {
    FanOutSlotPlacement* placement = m_stack ? m_stack->placement(slotIdentifier) : nullptr;
    // The cast holds because the content callback in the constructor makes nothing but
    // FanOutIconButton. Without a placement for the identifier the result is null.
    return placement ? static_cast<FanOutIconButton*>(placement->content()) : nullptr;
}

QMenu* NowPlayingMediaSourceFanOutView::contextMenu(const MediaSourceApplication& source) {
    // The view is the menu's parent, so a menu still alive when the view goes is deleted with it.
    auto* menu = new QMenu(this);
    const QColor ink = palette().color(QPalette::WindowText);
    QPointer<NowPlayingMediaSourceFanOutView> self(this);
    connect(menu->addAction(SymbolCatalog::icon(QStringLiteral("arrow.triangle.2.circlepath"), ink),
                            NowPlayingMediaSourceFanOut::changeLabel()),
            &QAction::triggered, this, [self, source] {
                if (self) self->m_fanOut.change(source);
            });
    connect(menu->addAction(SymbolCatalog::icon(QStringLiteral("minus.circle"), ink),
                            NowPlayingMediaSourceFanOut::removeLabel()),
            &QAction::triggered, this, [self, source] {
                if (self) self->m_fanOut.remove(source);
            });
    // A callback from the inputs wins over the search for a host. The search climbs from the
    // parent and stops at the nearest host, so with nested hosts only one adds its entries; with
    // no host the menu keeps just the two entries above.
    if (m_inputs.addPinSection) {
        m_inputs.addPinSection(*menu);
    } else {
        // The pin entries of the panel host that shows the fan.
        for (QWidget* up = parentWidget(); up; up = up->parentWidget())
            if (auto* pins = qobject_cast<PanelPinContextMenuModifier*>(up)) {
                pins->fillContextMenu(*menu);
                break;
            }
    }
    return menu;
}

void NowPlayingMediaSourceFanOutView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Expansion waits for the show event, so it isn't spent while the widget is still hidden.
    if (m_stack) m_stack->expand();
}

} // namespace quayline
