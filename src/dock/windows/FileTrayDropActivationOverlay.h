#pragma once

#include "settings/store/DockPosition.h"

#include <functional>

class QWidget;

namespace quayline {

class DockEdgeStrip;

// A deeper drop strip at the edge of a visible dock through which an approaching drag can open the shelf.
// It takes drags only while one is in progress; the container reacts to the targeted state.
class FileTrayDropActivationOverlay {
public:
    static constexpr double defaultActivationDepth = 72;

    explicit FileTrayDropActivationOverlay(QWidget* container);
    ~FileTrayDropActivationOverlay();
    FileTrayDropActivationOverlay(const FileTrayDropActivationOverlay&) = delete;
    FileTrayDropActivationOverlay& operator=(const FileTrayDropActivationOverlay&) = delete;

    // Supplied (enabled) only while a drop on the visible dock may open the shelf.
    void apply(bool supplied, DockPosition position, bool isDragActive, double activationDepth,
               std::function<void(bool)> setDropTargeted);
    DockEdgeStrip& strip() const { return *m_strip; }

private:
    QWidget* m_container;
    DockEdgeStrip* m_strip;
    std::function<void(bool)> m_setDropTargeted;
};

} // namespace quayline
