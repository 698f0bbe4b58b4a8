/*
 * Draws the line above a group's member grid: the group's name and, beside it, the hovered member
 * or else the focused one. Nothing shown is stored; each paint asks shownMember() again and builds
 * a fresh label from it. Changes of hover, items or frontmost app arrive at
 * shownMemberMayHaveChanged(), which sets the target of the active blend and starts the ticker
 * that repaints while the blend moves.
 */
#include "dock/cells/AppGroupHoverTitle.h"

#include "core/DominantColors.h"
#include "dock/DockAnimationSpeed.h"
#include "dock/magnification/DockHoverStatusState.h"
#include "model/DockItemIconMetrics.h"
#include "model/DockItemIconPresentation.h"
#include "model/DockProfileManager.h"
#include "platform/Platform.h"

#include <QPainter>

#include <algorithm>
#include <chrono>

namespace quayline {

AppGroupHoverTitle::AppGroupHoverTitle(platform::Platform& platform, Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_platform(platform)
    , m_inputs(std::move(inputs))
    , m_ticker(platform, [this] {
        // Repaints on each tick and reports whether the blend is still moving at this moment.
        update();
        return m_active.isMoving(now());
    }) {
    setAttribute(Qt::WA_TranslucentBackground);
    // The label takes the width it is given; its value's space is kept.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(int(DockHoverStatusLabel::height));
    // The title appears in its look of the moment, without a spring.
    m_active.setActive(isActive(), now(), DockAnimationSpeed::dropThreshold);
    if (m_inputs.hoverState) {
        connect(m_inputs.hoverState, &DockHoverStatusState::itemIDChanged, this,
                [this] { shownMemberMayHaveChanged(); });
        // A new name for the same item cannot change whether a member is shown, so a repaint is
        // enough.
        connect(m_inputs.hoverState, &DockHoverStatusState::itemNameChanged, this, qOverload<>(&QWidget::update));
    }
}

double AppGroupHoverTitle::now() const {
    return m_platform.clock().monotonicSeconds();
}

void AppGroupHoverTitle::setItems(std::vector<DockItem> items) {
    m_inputs.items = std::move(items);
    shownMemberMayHaveChanged();
}

void AppGroupHoverTitle::shownMemberMayHaveChanged() {
    // The target is set before asking whether anything moves. Going from one hovered member to
    // another leaves the title active, so no blend is needed, yet the repaint must still come to
    // show the other name.
    m_active.setActive(isActive(), now(), DockAnimationSpeed::current());
    if (m_active.isMoving(now())) m_ticker.start();
    update();
}

double AppGroupHoverTitle::activeProgress() const {
    return m_active.progress(now());
}

DockHoverStatusLabel AppGroupHoverTitle::label() const {
    const std::optional<DockItem> member = shownMember();
    DockHoverStatusLabel label;
    label.title = m_inputs.groupName;
    if (member) label.value = member->displayName();
    label.placeholder = std::nullopt;
    label.isActive = member.has_value();
    label.reservesValueSpace = true;
    label.valueColors = valueColors(member);
    return label;
}

std::optional<DockItem> AppGroupHoverTitle::shownMember() const {
    // Hover wins over focus. A hovered id that is not in the list, as after its member was taken
    // out, falls through to the focused member.
    if (m_inputs.hoverState && m_inputs.hoverState->itemID()) {
        const QString& id = *m_inputs.hoverState->itemID();
        const auto found = std::find_if(m_inputs.items.begin(), m_inputs.items.end(),
                                        [&](const DockItem& item) { return item.id() == id; });
        if (found != m_inputs.items.end()) return *found;
    }
    return m_inputs.focusedMember ? m_inputs.focusedMember() : std::nullopt;
}

std::optional<QString> AppGroupHoverTitle::value() const {
    const auto member = shownMember();
    if (!member) return std::nullopt;
    return member->displayName();
}

QList<QColor> AppGroupHoverTitle::valueColors(const std::optional<DockItem>& member) const {
    if (!member) return {};
    DockProfileManager* manager = DockProfileManager::shared();
    if (!manager || !manager->hasHighlightedAppGradient(m_inputs.groupID, m_inputs.profileId)) return {};
    // Colours are cached by item id only, so a changed custom icon version drops them all.
    if (m_colorCacheVersion != manager->customIconVersion()) {
        m_colorCacheVersion = manager->customIconVersion();
        m_colorCache.clear();
    }
    const QString id = member->id();
    if (const auto cached = m_colorCache.constFind(id); cached != m_colorCache.constEnd()) return *cached;
    // Default metrics, not the dock's own, so the cached colours do not depend on the dock's icon
    // settings.
    const DockItemIconMetrics metrics;
    const DockItemIconPresentation presentation =
        member->kind == DockItem::Kind::app
            ? DockItemIconPresentation::forApp(m_platform, std::nullopt, *member, metrics.customIconScales,
                                               metrics.iconInsetPadding, metrics.dockIconSize)
            : DockItemIconPresentation::forItem(m_platform, *member, metrics.customIconScales, metrics.iconInsetPadding,
                                                metrics.dockIconSize);
    QList<QColor> colors;
    if (const SharedIconImage image = DockItemIconPresentation::makeImage(presentation); image && !image->isNull())
        colors = dominantColors(image->pixels, 4);
    // An empty result is cached as well; otherwise a member without an image would have its icon
    // made again at every paint.
    m_colorCache.insert(id, colors);
    return colors;
}

QSize AppGroupHoverTitle::sizeHint() const {
    return QSize(120, int(DockHoverStatusLabel::height));
}

void AppGroupHoverTitle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    label().paint(painter, QRectF(rect()), activeProgress());
}

} // namespace quayline
