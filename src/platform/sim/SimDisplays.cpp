/*
 * Keeps the scripted displays as they were added and works out the main flag and visible frame
 * anew on each read. The main display is held by name, so the flag in a stored entry is not relied
 * on. Changes to the display list or the main display refresh the device pixel mapping before
 * displaysChanged goes out, so listeners find both up to date.
 */
#include "platform/sim/SimDisplays.h"

#include "platform/Geometry.h"

#include <algorithm>

namespace platform::sim {

DisplayInfo SimDisplays::withMainFlag(DisplayInfo display) const {
    display.isMain = display.name == m_mainName;
    if (!m_struts.isEmpty()) display.visibleFrame = withoutStruts(display);
    return display;
}

QRectF SimDisplays::withoutStruts(const DisplayInfo& display) const {
    qreal primaryHeight = 0;
    for (const DisplayInfo& each : m_displays)
        if (each.name == m_mainName) primaryHeight = each.frame.height();
    // The root window spans the bounding box of every display; struts are measured from its edges, so its
    // origin is that box's top left, which lies left of or above the main display's when a display does.
    QRectF bounds;
    // United with a null rectangle gives the other one, so the box starts as the first frame. With
    // the main display at x 0 and another at x -1000, the origin's x is -1000 and the main display
    // lies at x 1000 within the root window.
    for (const DisplayInfo& each : m_displays)
        bounds = bounds.united(toTopLeftOrigin(each.frame, primaryHeight));
    const QPointF origin = bounds.topLeft();
    const QRectF monitor = toTopLeftOrigin(display.frame, primaryHeight).translated(-origin);
    const QRectF area = Strut::visibleArea(monitor, bounds.size(), m_struts).translated(origin);
    const QRectF visible = toBottomLeftOrigin(area, primaryHeight);
    // An empty visible frame stands for the whole frame; intersecting with it would leave nothing.
    return display.visibleFrame.isEmpty() ? visible : visible.intersected(display.visibleFrame);
}

void SimDisplays::setStruts(QList<Strut> struts) {
    if (struts == m_struts) return;
    m_struts = std::move(struts);
    Q_EMIT displaysChanged();
}

QList<DisplayInfo> SimDisplays::displays() const {
    QList<DisplayInfo> result;
    for (const auto& display : m_displays)
        result.append(withMainFlag(display));
    return result;
}

std::optional<DisplayInfo> SimDisplays::mainDisplay() const {
    for (const auto& display : m_displays)
        if (display.name == m_mainName) return withMainFlag(display);
    return std::nullopt;
}

std::optional<DisplayInfo> SimDisplays::displayUnderPointer() const {
    if (!m_pointer) return mainDisplay();
    // QRectF::contains counts the edges as inside, so on an edge shared by two displays the one
    // added earlier wins. A point in a gap between displays gives nothing.
    for (const auto& display : m_displays)
        if (display.frame.contains(*m_pointer)) return withMainFlag(display);
    return std::nullopt;
}

void SimDisplays::addDisplay(const DisplayInfo& display) {
    const auto existing = std::find_if(m_displays.begin(), m_displays.end(),
                                       [&](const DisplayInfo& d) { return d.name == display.name; });
    if (existing != m_displays.end())
        *existing = display;
    else
        m_displays.append(display);
    // Must come before displays() is read below, which derives the flags from this name. Replacing
    // the main display with isMain false leaves it main, since its name still matches.
    if (display.isMain || m_mainName.isEmpty()) m_mainName = display.name;
    setDevicePixels(DevicePixels::of(displays()));
    Q_EMIT displaysChanged();
}

bool SimDisplays::removeDisplay(const QString& name) {
    const auto removed = m_displays.removeIf([&](const DisplayInfo& d) { return d.name == name; });
    if (removed == 0) return false;
    // The earliest added display left takes over. With none left the name becomes empty, which
    // lets the next display added become main.
    if (m_mainName == name) m_mainName = m_displays.isEmpty() ? QString() : m_displays.first().name;
    setDevicePixels(DevicePixels::of(displays()));
    Q_EMIT displaysChanged();
    return true;
}

bool SimDisplays::setMainDisplay(const QString& name) {
    if (std::none_of(m_displays.begin(), m_displays.end(), [&](const DisplayInfo& d) { return d.name == name; }))
        return false;
    if (m_mainName == name) return true;
    m_mainName = name;
    setDevicePixels(DevicePixels::of(displays()));
    Q_EMIT displaysChanged();
    return true;
}

void SimDisplays::setPointerLocation(QPointF bottomLeftOriginPoint) {
    m_pointer = bottomLeftOriginPoint;
}

} // namespace platform::sim
