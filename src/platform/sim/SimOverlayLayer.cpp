/*
 * Keeps overlay layers in a hash and records what is asked of each window, for tests to read back.
 * createLayer() must come first, since setLevel() and addWindows() refuse an identifier that is
 * not in the hash. The calls about single windows need no layer and take any window identifier.
 */
#include "platform/sim/SimOverlayLayer.h"

namespace platform::sim {

SpaceId SimOverlayLayer::createLayer() {
    if (!m_available) return 0;
    // Counting up before use makes the first layer 0x70000001, which keeps 0 free to mean failure.
    const SpaceId layer = ++m_nextLayer;
    m_layers.insert(layer, {});
    return layer;
}

bool SimOverlayLayer::setLevel(SpaceId layer, int level) {
    const auto found = m_layers.find(layer);
    if (found == m_layers.end()) return false;
    found->level = level;
    // Logged even when the level stays the same, so setting 5 twice gives two entries.
    m_levelChanges.append({layer, level});
    return true;
}

bool SimOverlayLayer::addWindows(SpaceId layer, const QList<WindowId>& windowIDs) {
    if (!m_layers.contains(layer)) return false;
    // A window belongs to one layer at a time, so it is first taken out of whichever holds it.
    // Adding 1 again to a layer with [1, 2, 3] gives [2, 3, 1].
    for (auto& other : m_layers)
        for (WindowId window : windowIDs)
            other.windows.removeAll(window);
    for (WindowId window : windowIDs)
        m_layers[layer].windows.append(window);
    return true;
}

void SimOverlayLayer::setCompositingManager(bool running) {
    if (m_compositing == running) return;
    // Stored before the signal, so a slot that asks hasCompositingManager() gets the new state.
    m_compositing = running;
    Q_EMIT compositingManagerChanged(running);
}

void SimOverlayLayer::setInputRegion(WindowId window, const std::optional<QList<QRect>>& rects) {
    m_inputRegions.insert(window, rects);
    ++m_inputRegionChanges[window];
}

void SimOverlayLayer::setBoundingRegion(WindowId window, const std::optional<QList<QRect>>& rects) {
    m_boundingRegions.insert(window, rects);
}

void SimOverlayLayer::setCoversFullScreen(WindowId window, bool covers) {
    if (covers)
        m_covering.insert(window);
    else
        m_covering.remove(window);
}

void SimOverlayLayer::stackBelow(WindowId window, WindowId sibling) {
    m_stackedBelow.insert(window, sibling);
    m_restackCounts[window] += 1;
}

void SimOverlayLayer::preparePanelWindow(WindowId window, int rank) {
    m_panelWindows.insert(window);
    m_ranks.insert(window, rank);
}

void SimOverlayLayer::setStackingRank(WindowId window, int rank) {
    m_ranks.insert(window, rank);
}

std::optional<int> SimOverlayLayer::level(SpaceId layer) const {
    const auto found = m_layers.find(layer);
    if (found == m_layers.end()) return std::nullopt;
    return found->level;
}

QList<WindowId> SimOverlayLayer::windows(SpaceId layer) const {
    return m_layers.value(layer).windows;
}

std::optional<SpaceId> SimOverlayLayer::layerOf(WindowId window) const {
    // At most one layer holds a window, so the hash's arbitrary order does not affect the answer.
    for (auto it = m_layers.begin(); it != m_layers.end(); ++it)
        if (it->windows.contains(window)) return it.key();
    return std::nullopt;
}

} // namespace platform::sim
