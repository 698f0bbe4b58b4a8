/*
 * Shows one app's state as a single DockIcon that fills the cell. The inputs are kept whole in
 * m_inputs, and iconInputs() derives the icon's own inputs from them together with the dock
 * settings. Construction and later changes both go through setInputs(), which keeps identifier,
 * icon and size in step.
 */
#include "dock/AppStateIconView.h"

#include "platform/Platform.h"

namespace quayline {

// The base class reads the identifier from the inputs before they are moved into m_inputs. The
// icon can be created only after that, as iconInputs() reads the members.
AppStateIconView::AppStateIconView(platform::Platform& platform, Inputs inputs)
    : DockItemCell(inputs.idScope + inputs.state.id)
    , m_platform(platform)
    , m_inputs(std::move(inputs)) {
    m_icon = &emplaceChild<DockIcon>(m_platform, iconInputs(), m_inputs.environment);
    setInputs(m_inputs);
}

DockIcon::Inputs AppStateIconView::iconInputs() const {
    // Stands in when no settings were handed over; it has to live as long as the reference below.
    const DockSettings fallback;
    const DockSettings& settings = m_inputs.settings ? *m_inputs.settings : fallback;
    const DockAppState& state = m_inputs.state;
    DockIcon::Inputs in;
    in.id = m_inputs.slotID.isEmpty() ? m_inputs.idScope + state.id : m_inputs.slotID;
    in.name = state.name;
    in.state = state.runningApp ? DockIcon::Kind::running : DockIcon::Kind::idle;
    in.pinnedIndex = m_inputs.pinnedIndex ? std::optional<qint64>(*m_inputs.pinnedIndex) : std::nullopt;
    in.keyboardIndex = m_inputs.keyboardIndex;
    in.navController = m_inputs.navController;
    in.insetIcon = true;
    in.icon.image = state.icon ? state.icon : DockItemIconPresentation::makeImage(state.iconPresentation);
    in.iconSize = m_inputs.iconSize;
    in.adornmentTextSize = m_inputs.adornmentTextSize;
    in.dockPosition = m_inputs.dockPosition;
    DockIcon::applySettings(in, settings);
    in.magnificationCoordinator = m_inputs.magnificationCoordinator;
    in.magnificationRegion = m_inputs.magnificationRegion;
    in.hoverToActivate = m_inputs.hoverToActivate;
    in.dimMinimizedIcons = settings.dimMinimizedIcons;
    in.minimizedIconDimOpacity = settings.minimizedIconDimOpacity;
    in.isDraggable = !state.bundleIdentifier.isEmpty();
    in.showNotificationBadge = false;
    in.runningApp = state.runningApp;
    in.enableBounceAnimation = settings.enableBounceAnimation;
    in.cardTintColors = state.cardTintColors;
    // The tap handler captures the platform pointer and a copy of the state instead of this cell,
    // so it acts on the state these inputs were built from.
    platform::Platform* platform = &m_platform;
    in.onTap = [platform, state] { state.activateOrLaunch(*platform, {}); };
    return in;
}

void AppStateIconView::setInputs(Inputs inputs) {
    m_inputs = std::move(inputs);
    setIdentifier(m_inputs.idScope + m_inputs.state.id);
    DockIcon::Inputs in = iconInputs();
    // Measured before the inputs are moved into the icon. The cell is then resized ahead of
    // setFrame(), because bounds() would otherwise still give the old size.
    const QSizeF size = DockIcon::cellSize(in);
    m_icon->setEnvironment(m_inputs.environment);
    m_icon->setInputs(std::move(in));
    resize(size);
    m_icon->setFrame(bounds());
}

} // namespace quayline
