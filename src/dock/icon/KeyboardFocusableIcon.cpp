/*
 * Derives an icon's opacity, stacking and colour from the navigation state, and scrolls to the
 * icon when the focus index moves to it. Construction, new inputs and the controller's signals all
 * end in navigationChanged(), which picks a look with lookFor() and has applyGrey() carry out its
 * saturation. Grey is reached either through the layers of the nodes below or through a cached
 * layer of this node, and the choice is made again on layout and resize.
 */
#include "dock/icon/KeyboardFocusableIcon.h"

#include "dock/DockAnimationSpeed.h"
#include "dock/bar/DockNavController.h"
#include "dock/bar/DockNodeLayer.h"
#include "dock/bar/KeyboardNavScrollProxy.h"

#include <QImage>

namespace quayline {

// While navigation runs here, an unfocused icon gets opacity 0.7 in colour if previewable, else
// 0.3 in grey. The focused one is opaque at z 10, but still grey if not previewable. Saturation is
// only ever 0 or 1.
KeyboardFocusableIcon::Look KeyboardFocusableIcon::lookFor(bool navigatedHere, bool focused, bool isPreviewable) {
    if (!navigatedHere) return {1.0, 1.0, 0};
    if (focused) return {1.0, isPreviewable ? 1.0 : 0.0, 10};
    return isPreviewable ? Look{0.7, 1.0, 0} : Look{0.3, 0.0, 0};
}

// The base is initialised first, so it reads the id before the inputs are moved from.
KeyboardFocusableIcon::KeyboardFocusableIcon(Inputs inputs, std::unique_ptr<DockNode> content)
    : DockNode(inputs.iconId)
    , m_inputs(std::move(inputs)) {
    if (content) addChild(std::move(content));
    connectController();
    navigationChanged(readController(), false);
}

// The connections capture this node but name no context object, so Qt would not drop them when the
// node goes.
KeyboardFocusableIcon::~KeyboardFocusableIcon() {
    for (const QMetaObject::Connection& connection : m_connections)
        QObject::disconnect(connection);
}

void KeyboardFocusableIcon::setInputs(Inputs inputs) {
    // Compared before the old inputs are overwritten; the same controller keeps its connections.
    const bool controllerChanged = inputs.controller != m_inputs.controller;
    m_inputs = std::move(inputs);
    setIdentifier(m_inputs.iconId);
    if (controllerChanged) connectController();
    navigationChanged(readController(), false);
}

void KeyboardFocusableIcon::connectController() {
    for (const QMetaObject::Connection& connection : m_connections)
        QObject::disconnect(connection);
    m_connections.clear();
    m_controller = m_inputs.controller;
    DockNavController* controller = m_controller.data();
    if (!controller) return;
    // Only a change of the focus index passes true, so switching navigation on or changing the
    // screen restyles the icon without scrolling.
    m_connections << QObject::connect(controller, &DockNavController::focusIndexChanged,
                                      [this] { navigationChanged(readController(), true); })
                  << QObject::connect(controller, &DockNavController::isActiveChanged,
                                      [this] { navigationChanged(readController(), false); })
                  << QObject::connect(controller, &DockNavController::activeScreenChanged,
                                      [this] { navigationChanged(readController(), false); });
}

KeyboardFocusableIcon::NavigationState KeyboardFocusableIcon::readController() const {
    const DockNavController* controller = m_controller.data();
    // The default state is inactive, which gives the plain look.
    if (!controller) return {};
    return {controller->isActive(), controller->focusIndex(), controller->isActiveScreen(m_inputs.panelScreen)};
}

void KeyboardFocusableIcon::navigationChanged(const NavigationState& state, bool focusIndexChanged) {
    const bool navigatedHere = state.isActive && state.isActiveScreen;
    // An icon without an index is never the focused one.
    const bool focusedHere = m_inputs.index && state.focusIndex == m_inputs.index;
    const bool focused = navigatedHere && focusedHere;
    const Look look = lookFor(navigatedHere, focused, m_inputs.isPreviewable);
    setOpacity(look.opacity);
    setZValue(look.zIndex);
    if (look != m_look) {
        m_look = look;
        applyGrey();
        update();
    }
    // Scrolls on this dock's screen only, whether or not navigation is on.
    if (!focusIndexChanged || !focusedHere || !state.isActiveScreen) return;
    DockScrollProxy* proxy = keyboardNavScrollProxy(*this);
    if (!proxy) return;
    // The base response of 0.2 is adapted to the animation speed; an empty result is passed on as
    // 0.
    const std::optional<double> response = DockAnimationSpeed::response(0.2, DockAnimationSpeed::current());
    proxy->scrollToCenter(m_inputs.iconId, response.value_or(0), 0.85);
}

void KeyboardFocusableIcon::layoutContent() {
    if (DockNode* inner = content()) inner->setFrame(bounds());
    applyGrey();
}

void KeyboardFocusableIcon::applyGrey() {
    // Grey: content that draws through layers alone is composed from grey copies of their rasters, which moving or
    // magnifying it leaves as they are; other content is kept as a layer of its own without its colour, drawn again
    // when it changes.
    const bool grey = m_look.saturation < 1;
    // The content test matters because drawsThroughLayersAlone() is true for a node without
    // children.
    m_greyThroughLayers = grey && content() && drawsThroughLayersAlone(*this);
    // The two ways exclude each other, so the colour is taken out in one place only.
    setCachesLayer(grey && !m_greyThroughLayers);
    if (!cachesLayer()) return;
    // An icon 48 wide gets 24 more on each side. The margin follows the width, so a resize has to
    // come through here again.
    const double margin = bounds().width() / 2; // room for a magnified or bouncing icon
    setLayerMargins(QMarginsF(margin, margin, margin, margin));
}

// A child passes if it caches a layer, or if it draws nothing itself and its own children pass.
// One descendant that paints outside a layer makes the answer false.
bool KeyboardFocusableIcon::drawsThroughLayersAlone(const DockNode& node) {
    for (const std::unique_ptr<DockNode>& child : node.children())
        if (!child->cachesLayer() && !(child->drawsNothingOfItsOwn() && drawsThroughLayersAlone(*child))) return false;
    return true;
}

bool KeyboardFocusableIcon::desaturatesChildren() const {
    return m_greyThroughLayers && m_look.saturation < 1;
}

void KeyboardFocusableIcon::sizeChanged(const QSizeF&) {
    applyGrey();
}

void KeyboardFocusableIcon::finishLayer(QImage& raster) const {
    if (m_look.saturation < 1) DockNodeLayer::desaturate(raster);
}

} // namespace quayline
