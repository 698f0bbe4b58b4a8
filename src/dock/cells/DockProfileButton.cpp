#include "dock/cells/DockProfileButton.h"

#include "core/HapticFeedback.h"
#include "dock/bar/DockExpansionController.h"
#include "dock/bar/DockNavController.h"
#include "dock/icon/DockIconPixmapCache.h"
#include "dock/icon/DockItemPanelRequest.h"
#include "model/CustomIconManager.h"
#include "model/DockProfileManager.h"
#include "panels/host/DockFrameRegistry.h"
#include "panels/host/PanelCoordinator.h"
#include "settings/store/DockControlKeys.h"
#include "settings/store/DockPlacementKeys.h"
#include "settings/store/SettingsStore.h"

#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QPalette>

#include <algorithm>

namespace quayline {

DockProfileButton::DockProfileButton(platform::Platform& platform, Inputs inputs)
    : DockNode(inputs.iconId)
    , m_platform(platform)
    , m_inputs(std::move(inputs)) {
    // Kept as a raster: a magnified frame copies it instead of filling its card and shaping its letter again.
    setCachesLayer(true);
    setFrame(QRectF(frame().topLeft(), sizeFor(m_inputs)));
    followCycling();
}

QSizeF DockProfileButton::sizeFor(const Inputs& inputs) {
    const double along = inputs.compactProfileButton ? 0.55 * inputs.iconSize : inputs.iconSize;
    return isHorizontal(inputs.dockPosition) ? QSizeF(along, inputs.iconSize) : QSizeF(inputs.iconSize, along);
}

void DockProfileButton::setInputs(Inputs inputs) {
    const bool cyclingChanged = inputs.keyboardNavController != m_inputs.keyboardNavController;
    m_inputs = std::move(inputs);
    if (cyclingChanged) followCycling();
    setIdentifier(m_inputs.iconId);
    setFrame(QRectF(frame().topLeft(), sizeFor(m_inputs)));
    update();
}

bool DockProfileButton::pointerEvent(const DockPointerEvent& event) {
    using K = DockPointerEvent::Kind;
    switch (event.kind) {
    case K::enter:
    case K::leave:
        m_hovered = event.kind == K::enter;
        update();
        return true;
    case K::press:
        if (event.button != Qt::LeftButton) return false;
        m_pressed = true;
        update();
        return true;
    case K::release:
        if (event.button != Qt::LeftButton || !m_pressed) return false;
        m_pressed = false;
        update();
        if (bounds().contains(event.position)) {
            if (m_inputs.onTap)
                m_inputs.onTap();
            else
                togglePanel();
        }
        return true;
    case K::wheel: {
        if (m_inputs.profileButtonMode != ProfileButtonMode::inline_) return false;
        const double delta =
            isHorizontal(m_inputs.dockPosition) ? event.wheelDelta.x() + event.wheelDelta.y() : event.wheelDelta.y();
        if (m_inputs.onScroll)
            m_inputs.onScroll(delta);
        else
            scroll(delta);
        return true;
    }
    default:
        return false;
    }
}

DockProfileManager* DockProfileButton::manager() const {
    return m_inputs.profileManager ? m_inputs.profileManager.data() : DockProfileManager::shared();
}

PanelCoordinator* DockProfileButton::panels() const {
    return m_inputs.panels ? m_inputs.panels : PanelCoordinator::shared();
}

std::vector<DockProfile> DockProfileButton::profileItems() const {
    const DockProfileManager* profiles = manager();
    return profiles ? profiles->enabledProfiles() : std::vector<DockProfile>{};
}

namespace {

int indexOf(const std::vector<DockProfile>& profiles, const QString& id) {
    for (std::size_t i = 0; i < profiles.size(); ++i)
        if (profiles[i].id == id) return int(i);
    return 0;
}

} // namespace

int DockProfileButton::activeIndex() const {
    return m_inputs.activeProfile ? indexOf(profileItems(), m_inputs.activeProfile->id) : 0;
}

int DockProfileButton::currentProfileIndex() const {
    const DockProfileManager* profiles = manager();
    if (!profiles) return 0;
    const auto mapping = SettingsStore::read(SettingsKeys::displayProfileMapping());
    return indexOf(profileItems(), profiles->profileForDisplay(m_inputs.screenIdentifier, mapping).id);
}

void DockProfileButton::commitProfile(int index) {
    const DockProfileManager* profiles = manager();
    const std::vector<DockProfile> items = profileItems();
    if (!profiles || index < 0 || index >= int(items.size())) return;
    auto mapping = SettingsStore::read(SettingsKeys::displayProfileMapping());
    if (profiles->profileForDisplay(m_inputs.screenIdentifier, mapping).id == items[std::size_t(index)].id) return;
    // Only this display changes; the active profile and the other displays keep theirs.
    mapping[m_inputs.screenIdentifier] = items[std::size_t(index)].id;
    SettingsStore::write(SettingsKeys::displayProfileMapping(), mapping);
    HapticFeedback::performLevelChange();
}

void DockProfileButton::scroll(double delta) {
    const int count = int(profileItems().size());
    if (count < 2) return;
    m_scrollAccumulated += delta;
    int steps = 0;
    while (m_scrollAccumulated >= scrollPerItem) {
        m_scrollAccumulated -= scrollPerItem;
        ++steps;
    }
    while (m_scrollAccumulated <= -scrollPerItem) {
        m_scrollAccumulated += scrollPerItem;
        --steps;
    }
    if (steps == 0) return;
    commitProfile(((currentProfileIndex() + steps) % count + count) % count);
}

void DockProfileButton::followCycling() {
    QObject::disconnect(m_cycleConnection);
    if (!m_inputs.keyboardNavController) return;
    m_cycleConnection = QObject::connect(m_inputs.keyboardNavController,
                                         &DockNavController::profileCycleGenerationChanged, &m_connections, [this] {
                                             const int count = int(profileItems().size());
                                             if (count > 1) commitProfile((currentProfileIndex() + 1) % count);
                                         });
}

void DockProfileButton::captureFrame() {
    if (!m_inputs.frameRegistry) return;
    const QRectF placed = toRootTransform().mapRect(bounds());
    const auto& toWindow = m_inputs.rootToWindow;
    m_inputs.frameRegistry->setFrame(
        m_inputs.iconId, toWindow ? QRectF(toWindow(placed.topLeft()), toWindow(placed.bottomRight())) : placed);
}

void DockProfileButton::togglePanel() {
    PanelCoordinator* host = panels();
    if (m_isPanelOpen) {
        m_isPanelOpen = false;
        if (host) host->hide(true, false);
        update();
        return;
    }
    openDrawer();
}

void DockProfileButton::openDrawer() {
    PanelCoordinator* host = panels();
    if (!host) return;
    if (host->currentlyDisplayedID() == m_inputs.iconId) {
        m_isPanelOpen = true;
        return;
    }
    m_isPanelOpen = true;
    const std::optional<QRectF> anchor =
        m_inputs.frameRegistry ? m_inputs.frameRegistry->screenFrame(m_inputs.iconId) : std::nullopt;
    if (!m_inputs.panelScreen || !anchor) {
        m_isPanelOpen = false;
        return;
    }
    const std::weak_ptr<bool> alive = m_alive;
    PanelCoordinator::DismissalContainerRequest request =
        dockItemPanelRequest({.id = m_inputs.iconId,
                              .dockPosition = m_inputs.dockPosition,
                              .screen = *m_inputs.panelScreen,
                              .anchorRect = *anchor,
                              .expansionController = m_inputs.expansionController,
                              .magnificationCoordinator = m_inputs.magnificationCoordinator,
                              .keepsMagnificationLive = m_inputs.keepMagnificationWithPanels,
                              .isAnchorHovered = [this, alive] { return !alive.expired() && m_hovered; }});
    request.anchorFrameKey = m_inputs.iconId;
    request.retainOriginalFrame = true;
    request.onDismiss = [this, alive] {
        if (alive.expired()) return;
        m_isPanelOpen = false;
        update();
    };
    ControlPanelDrawerSource drawer;
    drawer.screen = m_inputs.panelScreen;
    drawer.expansionController = m_inputs.expansionController;
    drawer.onDismiss = PanelCoordinator::dismissFromContainer(host);
    // The drawer's content registers with the host from above; until it does, nothing opens.
    host->showControlPanelDrawer(std::move(request), std::move(drawer));
    m_isPanelOpen = host->currentlyDisplayedID() == m_inputs.iconId;
    update();
}

void DockProfileButton::paint(QPainter& painter) const {
    const QRectF b = bounds();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QColor card(255, 255, 255);
    card.setAlphaF(m_pressed ? 0.22f : (m_hovered ? 0.18f : 0.1f));
    painter.setPen(Qt::NoPen);
    painter.setBrush(card);
    painter.drawRoundedRect(b, m_inputs.cardRadius, m_inputs.cardRadius);

    const double side = std::min(b.width(), b.height()) * 0.6;
    const QRectF glyph(b.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
    const std::optional<QString> path = m_inputs.activeProfile ? m_inputs.activeProfile->customIconPath : std::nullopt;
    if (path != m_customIconPath) {
        // One picture per path, so the pixmap cache keeps finding it.
        m_customIconPath = path;
        m_customIcon.reset();
        if (path)
            if (std::optional<IconImage> image = CustomIconManager::image(*path))
                m_customIcon = std::make_shared<const IconImage>(std::move(*image));
    }
    if (m_customIcon) {
        const double dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
        const QPixmap pixmap = DockIconPixmapCache::pixmap(m_customIcon, side, m_inputs.contentsScaleBoost, dpr);
        if (!pixmap.isNull()) painter.drawPixmap(glyph, pixmap, QRectF(QPointF(0, 0), pixmap.size()));
    } else {
        const QString name = m_inputs.activeProfile ? m_inputs.activeProfile->name.trimmed() : QString();
        QFont font = painter.font();
        font.setPixelSize(std::max(8, int(side * 0.8)));
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(QGuiApplication::palette().color(QPalette::WindowText));
        painter.drawText(glyph, Qt::AlignCenter, name.isEmpty() ? QStringLiteral("?") : name.left(1).toUpper());
    }
    painter.restore();
}

} // namespace quayline
