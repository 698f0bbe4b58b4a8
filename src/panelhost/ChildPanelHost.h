#pragma once

#include "kit/DockBackgroundConfiguration.h"
#include "platform/Appearance.h"
#include "platform/Displays.h"
#include "settings/store/DockPosition.h"
#include "settings/store/PanelPresentationStyle.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace paneforge {
class WindowOverlaySpace;
}

namespace quayline {

class FloatingNSWindow;
class PanelPresentationState;

// How one child panel is presented: what its content wrapper and its backing window are made with.
struct ChildPanelPresentation {
    int depth = 0;
    QPointF scaleAnchor{0, 0.5}; // unit point, y downwards: the side that faces the source
    PanelPresentationState* state = nullptr;
    QSizeF maxSize;
    DockBackgroundConfiguration background;
    double presentationSpeed = 0.26;
    PanelPresentationStyle style = PanelPresentationStyle::scale;
    bool animates = true; // the style is not instant
    // The wrapper reports each clamped content size here; the wrapper itself draws no background.
    std::function<void(const QSizeF&)> onSizeChange;
    // The child's window, which takes the wrapped content: its entrance and exit play on it.
    FloatingNSWindow* window = nullptr;
};

// The window that draws a child panel's background right below the child's window.
class ChildPanelBacking {
public:
    virtual ~ChildPanelBacking() = default;
    virtual FloatingNSWindow* backgroundWindow() const = 0;
    // At least 1 x 1 point: to that frame, right below the panel window; smaller frames are ignored.
    virtual void follow(FloatingNSWindow& panelWindow, const QRectF& frame) = 0;
    virtual void setColorScheme(std::optional<platform::ColorScheme> scheme) = 0;
    virtual void orderOut() = 0;
};

// What the child panels of the shown panel need of the panel host, asked at the moment of use. Frames are screen
// coordinates (bottom-left origin). Main thread.
class ChildPanelHost {
public:
    // The screen the shown panel opens on; none once it has gone or no panel is shown.
    virtual std::optional<platform::DisplayInfo> currentScreen() const = 0;
    virtual DockPosition currentAnchorPosition() const = 0;
    // The main panel window's frame.
    virtual QRectF panelWindowFrame() const = 0;
    // Where children of a panel with that frame go on the screen (childPanelArea of PanelPlacement).
    virtual QRectF childPanelArea(const platform::DisplayInfo& screen, const QRectF& panelFrame) const = 0;
    // The largest panel on that screen for the current anchor position.
    virtual QSizeF maxPanelSize(const platform::DisplayInfo& screen) const = 0;
    virtual paneforge::WindowOverlaySpace* overlaySpace() const = 0;
    // The look of the panel windows; none follows the desktop.
    virtual std::optional<platform::ColorScheme> appearance() const = 0;
    // The content in its wrapper, with its scroll views prepared as the host prepares its own; the child's window
    // takes the result.
    virtual QWidget* wrapChildContent(QWidget* content, const ChildPanelPresentation& presentation) = 0;
    virtual std::unique_ptr<ChildPanelBacking> makeChildBacking(const platform::DisplayInfo& screen,
                                                                const ChildPanelPresentation& presentation) = 0;
    // A child's window asks for the keyboard (a field in it asks, or it was clicked): true when it now holds it.
    virtual bool takeChildKeyboard(FloatingNSWindow& window) = 0;
    // The child's window leaves the screen: a keyboard it holds goes back to whoever held it before the panel.
    virtual void giveBackChildKeyboard(FloatingNSWindow& window) = 0;

protected:
    ChildPanelHost() = default;
    ~ChildPanelHost() = default;
};

} // namespace quayline
