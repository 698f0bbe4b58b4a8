#include "dock/cells/WidgetStackView.h"

#include "dock/cells/MagnifiedControlHost.h"
#include "dock/cells/TrashActionsPanelSource.h"
#include "dock/cells/TrashEmptying.h"
#include "dock/cells/TrashStatusMonitor.h"
#include "panels/host/PanelCoordinator.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <algorithm>
#include <chrono>

namespace quayline {

namespace {

// The tile's rounded card.
class WidgetStackCard final : public DockNode {
public:
    explicit WidgetStackCard(QString identifier)
        : DockNode(std::move(identifier)) {}

    void setRadius(double radius) {
        if (radius == m_radius) return;
        m_radius = radius;
        update();
    }

    void paint(QPainter& painter) const override {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath card;
        card.addRoundedRect(bounds(), m_radius, m_radius);
        painter.fillPath(card, QColor(255, 255, 255, 40));
        painter.restore();
    }

private:
    double m_radius = 0;
};

} // namespace

WidgetStackView::WidgetStackView(Inputs inputs)
    : DockItemCell(QStringLiteral("widgetStack-") + inputs.resolvedStack.id)
    , m_rightClick(
          std::make_unique<RightClickPanelModifier>(RightClickPanelModifier::Inputs{}, inputs.environment.panels)) {
    setInputs(std::move(inputs));
}

WidgetStackView::~WidgetStackView() {
    // The slot's host goes before the cell's keys and drag it may be told about.
    clearChildren();
}

void WidgetStackView::setInputs(Inputs inputs) {
    m_inputs = std::move(inputs);
    setIdentifier(QStringLiteral("widgetStack-") + m_inputs.resolvedStack.id);
    const int span = std::clamp(m_inputs.layoutSlotSpan, 1, 3);
    const double along = MagnificationContainer::slotLength(span, m_inputs.iconSize);
    resize(isVertical(m_inputs.dockPosition) ? QSizeF(m_inputs.iconSize, along) : QSizeF(along, m_inputs.iconSize));
    placeCard();
    m_mountLifecycle.changed(stack().widgetInstances);
    m_rightClick->setInputs(
        rightClickPanel(m_inputs, identifier(), m_inputs.keepMagnificationWithPanels,
                        [this](std::function<void()> dismiss) { return trashPanelContent(std::move(dismiss)); }));
    update();
}

void WidgetStackView::placeCard() {
    MagnificationCoordinator* coordinator = m_inputs.platform ? m_inputs.magnificationCoordinator : nullptr;
    MagnificationContainer::Inputs slot = MagnificationContainer::Inputs::hosted(
        identifier(), m_inputs.iconSize, m_inputs.dockPosition, coordinator, m_inputs.magnificationRegion,
        m_inputs.magnifies, std::clamp(m_inputs.layoutSlotSpan, 1, 3));

    std::unique_ptr<DockNode> card;
    if (m_host && m_host->magnification().inputs().coordinator == coordinator) {
        m_host->magnification().setInputs(std::move(slot));
        m_host->setContentsScaleBoost(m_inputs.contentsScaleBoost);
    } else {
        // A new coordinator, or none: the card moves into a new host, or out of the old one.
        if (m_card) card = m_card->parent()->takeChild(m_card);
        if (m_host) takeChild(m_host);
        m_host = nullptr;
        if (!card) card = std::make_unique<WidgetStackCard>(identifier() + QStringLiteral("-card"));
        card->setFrame(bounds());
        m_card = card.get();
        if (coordinator) {
            m_host = &static_cast<MagnifiedControlHost&>(addChild(std::make_unique<MagnifiedControlHost>(
                *m_inputs.platform, std::move(slot), m_inputs.contentsScaleBoost, std::move(card))));
        } else {
            addChild(std::move(card));
        }
    }
    // Kept as a raster: a magnified frame copies it instead of filling its rounded card again. A hosted card is
    // its host's raster, which moves without drawing the tile again.
    setCachesLayer(!m_host);
    static_cast<WidgetStackCard*>(m_card)->setRadius(m_inputs.cardRadius);
    sizeChanged(frame().size());
}

void WidgetStackView::sizeChanged(const QSizeF& oldSize) {
    DockItemCell::sizeChanged(oldSize);
    DockNode* top = m_host ? static_cast<DockNode*>(m_host) : m_card;
    if (top) top->setFrame(bounds());
}

bool WidgetStackView::contains(const QPointF& point) const {
    return m_host ? m_host->drawnContains(point) : DockItemCell::contains(point);
}

WidgetStackConfig WidgetStackView::stack() const {
    return m_inputs.stack ? m_inputs.stack() : m_inputs.resolvedStack;
}

bool WidgetStackView::showsTrash() const {
    const WidgetStackConfig shown = stack();
    const std::vector<WidgetInstance>& instances = shown.widgetInstances;
    if (instances.empty()) return false;
    const auto active = std::size_t(std::clamp(shown.activeIndex, 0, int(instances.size()) - 1));
    return instances[active].typeId == QLatin1String("trash");
}

bool WidgetStackView::acceptsPointer() const {
    return showsTrash() || DockItemCell::acceptsPointer();
}

bool WidgetStackView::pointerEvent(const DockPointerEvent& event) {
    if (showsTrash()) {
        if (event.kind == DockPointerEvent::Kind::press && event.button == Qt::RightButton)
            captureFrameAs(identifier(), m_inputs.environment);
        m_rightClick->setBounds(bounds());
        if (m_rightClick->pointerEvent(event)) return true;
    }
    return DockItemCell::pointerEvent(event);
}

QWidget* WidgetStackView::trashPanelContent(std::function<void()> dismiss) {
    PanelCoordinator* host = m_inputs.environment.panels ? m_inputs.environment.panels : PanelCoordinator::shared();
    if (!host) return nullptr;
    const QPointer<TrashStatusMonitor> monitor = m_inputs.trashMonitor;
    platform::Platform* platform = m_inputs.platform;
    TrashActionsPanelSource source;
    source.spacingMetrics = PanelSpacingMetrics::current();
    source.hasItems = monitor ? monitor->hasItems() : true;
    source.onEmptyTrash = [platform, monitor] {
        if (!platform) return;
        // Counted again once the emptying is done, as well as a second after it began.
        emptyTrashWithConfirmation(*platform, [monitor](const TrashEmptying::Result&) {
            if (monitor) monitor->scheduleRefresh(std::chrono::nanoseconds(0));
        });
        if (monitor) monitor->scheduleRefresh(std::chrono::seconds(1));
    };
    source.onDismiss = std::move(dismiss);
    return host->makeContent(QString::fromLatin1(TrashActionsPanelSource::panelKind), source);
}

} // namespace quayline
