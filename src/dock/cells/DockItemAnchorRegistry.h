#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>

#include <functional>
#include <map>
#include <optional>

class QWidget;

namespace platform {
class Platform;
}

namespace quayline {

// Where each cell or row of a panel lies, by dock item id, in the panel window's content coordinates (top left
// origin), so that child panels (previews, actions) can be anchored beside an entry. It tells no one of changes:
// readers look a frame up when they need it. Frames stay until the owner empties the registry.
class DockItemAnchorRegistry {
public:
    std::map<QString, QRectF> globalFrames;

    // Replaces the frame reported for the id.
    void report(const QString& id, const QRectF& windowFrame) { globalFrames[id] = windowFrame; }
    void clear() { globalFrames.clear(); }

    // The frame in screen coordinates (bottom-left origin) through the window it was measured in; none when the
    // id never reported, reported an empty frame, or there is no window (the shared panel host's when null).
    std::optional<QRectF> screenFrame(const platform::Platform& platform, const QString& id,
                                      const QWidget* window = nullptr) const;
};

} // namespace quayline
