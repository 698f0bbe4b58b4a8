/*
 * Shows the first entries of a pinned folder as a run of icons along the dock, on one shared card.
 * Everything passes through setInputs(), which matches existing icons to entries by identifier,
 * creates those lacking, lays them out and refreshes the card. The row and each icon get their own
 * pointer handler from the same factory. The row's size follows from its icons, while its position
 * is left as it was set.
 */
#include "dock/cells/PinnedFolderInlineRow.h"

#include "dock/icon/DockItemIcon.h"
#include "dock/icon/UtilityDockIcon.h"
#include "model/DockItemIconPresentation.h"

#include <algorithm>
#include <map>

namespace quayline {

// Keeps the order of the entries; a folder with fewer than the limit is shown whole.
std::vector<DockItem> PinnedFolderInlineRow::shownEntries(const std::vector<DockItem>& entries) {
    return {entries.begin(), entries.begin() + std::ptrdiff_t(std::min(entries.size(), maxShown))};
}

// The panel's identity is part of the ID, so one entry shown in two panels has two IDs: panel "p"
// and entry "a" give "p-exp-a". setInputs() also finds reusable icons by it.
QString PinnedFolderInlineRow::childID(const QString& panelIdentity, const DockItem& entry) {
    return panelIdentity + QStringLiteral("-exp-") + entry.id();
}

PinnedFolderInlineRow::PinnedFolderInlineRow(platform::Platform& platform, Inputs inputs, PointerPieces pointer)
    : DockNode(inputs.panelIdentity + QStringLiteral("-exp"))
    , m_platform(platform)
    , m_pointer(std::move(pointer))
    , m_card(platform, [this] { update(); }) {
    if (m_pointer) m_rowPointer = m_pointer(*this);
    // The factory must already be stored here, as setInputs() uses it for the icons it creates.
    // The inputs are moved only now because the base class has read the identity from them.
    setInputs(std::move(inputs));
}

bool PinnedFolderInlineRow::pointerEvent(const DockPointerEvent& event) {
    return m_rowPointer && m_rowPointer->pointerEvent(event);
}

// Members are destroyed before the base class that holds the children, so without this the card
// would go first.
PinnedFolderInlineRow::~PinnedFolderInlineRow() {
    // The icons' clean-up may still reach the card.
    clearChildren();
}

const DockSettings& PinnedFolderInlineRow::settings() const {
    return DockSettings::orFallback(m_inputs.settings.get());
}

MagnificationAwareCardBackground::Inputs PinnedFolderInlineRow::cardInputs() const {
    MagnificationAwareCardBackground::Inputs card;
    card.state = DockCardState::running;
    card.isHovered = m_inputs.isHovered;
    card.cornerRadius = cardCornerRadius(m_inputs.iconSize, settings().cardCornerRadiusExtra);
    card.dockPosition = m_inputs.dockPosition;
    card.magnificationCoordinator = m_inputs.magnificationCoordinator;
    card.opacityScale = settings().cardBackgroundOpacity;
    card.panels = m_inputs.environment.panels;
    return card;
}

void PinnedFolderInlineRow::setInputs(Inputs inputs) {
    m_inputs = std::move(inputs);
    // The icons leave the tree but stay alive here. Those no entry claims are destroyed with this
    // map when the method returns.
    std::map<QString, std::unique_ptr<DockNode>> kept;
    for (UtilityDockIcon* icon : m_icons)
        kept.emplace(icon->identifier(), takeChild(icon));
    m_icons.clear();

    const DockItemIconMetrics& metrics = m_inputs.iconMetrics;
    for (const DockItem& entry : shownEntries(m_inputs.entries)) {
        UtilityDockIcon::Inputs in;
        in.id = childID(m_inputs.panelIdentity, entry);
        in.name = entry.displayName();
        in.state = DockIcon::Kind::idle;
        in.iconSize = m_inputs.iconSize;
        in.adornmentTextSize = m_inputs.adornmentTextSize;
        in.dockPosition = m_inputs.dockPosition;
        // Comes before the fixed values below, so that these win over the settings.
        DockIcon::applySettings(in, settings());
        in.magnificationCoordinator = m_inputs.magnificationCoordinator;
        in.magnificationRegion = m_inputs.magnificationRegion;
        // An entry's own look: inset without padding, always with its name.
        in.insetIcon = true;
        in.clipIcon = false;
        in.isSubdued = false;
        in.isDraggable = false;
        in.hoverToActivate = false;
        in.showsTooltip = true;
        in.tooltipAnimationStyle = TooltipAnimationStyle::dockEdge;
        in.iconInsetPadding = 0;
        in.iconScale = customIconScale(entry, metrics.customIconScales);
        in.hoverCommitDelay = 0;
        in.collapseLabelWhenMagnified = true;
        // The closure has its own copies of the callback and the entry, so it does not depend on
        // the inputs or the loop.
        in.onTap = [open = m_inputs.openEntry, entry] {
            if (open) open(entry);
        };
        in.onLongPress = m_inputs.onLongPress;
        in.icon.image = DockItemIcon::barImage(DockItemIconPresentation::forItem(
            m_platform, entry, metrics.customIconScales, metrics.iconInsetPadding, metrics.dockIconSize));

        UtilityDockIcon* icon = nullptr;
        if (auto found = kept.find(in.id); found != kept.end()) {
            icon = static_cast<UtilityDockIcon*>(&addChild(std::move(found->second)));
            // Once claimed, an icon cannot be taken again; a second entry with the same ID gets a
            // new one.
            kept.erase(found);
            icon->setEnvironment(m_inputs.environment);
            icon->setUtilityInputs(in);
        } else {
            icon = &emplaceChild<UtilityDockIcon>(m_platform, in, m_inputs.environment);
            // Added only on creation: a reused icon still has its handler, and adding here again
            // would double it.
            if (m_pointer) icon->addPointerModifier(m_pointer(*icon));
        }
        m_icons.push_back(icon);
    }
    layoutEntries();
    m_card.setInputs(cardInputs());
    update();
}

// Touches the card alone, so hovering does not rebuild icons or their images.
void PinnedFolderInlineRow::setHovered(bool hovered) {
    if (hovered == m_inputs.isHovered) return;
    m_inputs.isHovered = hovered;
    m_card.setInputs(cardInputs());
    update();
}

void PinnedFolderInlineRow::layoutEntries() {
    const bool horizontal = isHorizontal(m_inputs.dockPosition);
    double along = 0;
    double across = 0;
    // The first pass finds the largest extent across the dock, which centring needs before any
    // icon is placed: in a row 60 high, an icon 48 high starts at 6.
    for (UtilityDockIcon* icon : m_icons) {
        const QSizeF size = DockIcon::cellSize(icon->inputs());
        across = std::max(across, horizontal ? size.height() : size.width());
        along += (horizontal ? size.width() : size.height()) + (along > 0 ? spacing : 0);
    }
    along = 0;
    for (UtilityDockIcon* icon : m_icons) {
        const QSizeF size = DockIcon::cellSize(icon->inputs());
        if (along > 0) along += spacing;
        // Centred across the dock's axis.
        const QPointF origin =
            horizontal ? QPointF(along, (across - size.height()) / 2) : QPointF((across - size.width()) / 2, along);
        icon->setFrame(QRectF(origin, size));
        along += horizontal ? size.width() : size.height();
    }
    // Three cells 48 wide in a horizontal dock make a row of 144 plus two spacings. Without icons
    // the size is zero.
    setFrame(QRectF(frame().topLeft(), horizontal ? QSizeF(along, across) : QSizeF(across, along)));
}

void PinnedFolderInlineRow::paint(QPainter& painter) const {
    m_card.paint(painter, bounds());
}

} // namespace quayline
