#pragma once

#include "panelhost/FloatingNSWindow.h"
#include "platform/Appearance.h"

#include <QPointF>

#include <functional>
#include <optional>

namespace quayline {

// The window of a panel pinned on the desktop: a borderless dock window on every desktop, above ordinary windows and
// in the overlay space, that the user moves by a grip zone at its top edge. A press there grabs the pointer and the
// window follows it until the button is released or the grab is lost; every other event goes to the base window.
// Main thread.
class PinnedPanelWindow : public FloatingNSWindow {
    Q_OBJECT
public:
    // The grip zone: this far either side of the content's centre line, and this deep from its top edge.
    static constexpr double gripZoneHalfWidth = 32;
    static constexpr double gripZoneHeight = 14;

    explicit PinnedPanelWindow(platform::Platform& platform);
    ~PinnedPanelWindow() override;

    // A field inside a pin may take the keyboard.
    bool canBecomeKeyWindow() const override { return true; }

    // Called after every grip drag; the manager clamps the window back into a visible frame.
    std::function<void()> onDragEnded;

    // The light or dark look of the window's content; none follows the desktop.
    std::optional<platform::ColorScheme> appearance() const { return m_appearance; }
    void setAppearance(std::optional<platform::ColorScheme> appearance);

    // Window coordinates (top-left origin).
    bool isOnGrip(QPointF windowPoint) const;
    bool isDragging() const { return m_drag.has_value(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct Drag {
        QPointF pointerStart; // screen coordinates, bottom-left origin
        QPointF originStart;  // the frame's origin, bottom-left
    };
    void beginDrag(QPointF globalPosition);
    void dragTo(QPointF globalPosition);
    void endDrag();
    // Lets the pointer go without telling anyone.
    void releaseDrag();
    QPointF screenPoint(QPointF globalPosition) const;

    platform::Platform& m_platform;
    std::optional<platform::ColorScheme> m_appearance;
    std::optional<Drag> m_drag;
};

} // namespace quayline
