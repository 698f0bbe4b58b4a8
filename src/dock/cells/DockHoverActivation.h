#pragma once

#include "dock/icon/DockHoverScheduledWork.h"
#include "dock/icon/DockHoverSessionGate.h"
#include "kit/DockCardBackground.h"
#include "kit/DockHoverTooltipAnchor.h"

#include <QColor>
#include <QPixmap>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace platform {
class Scheduler;
}

namespace quayline {

class DockIconHoverState;

// The debounced hover of a dock control that is no app icon (the settings gear, the shelf's paged control
// and the profile button on it): raw enter and leave events go through the control's own hover gate, the
// hover state follows the activation, and while the icon row scrolls an enter waits for the scroll to end
// (one deferred resume per suppression scope) and a leave drops the hover at once. Main thread only.
class DockHoverActivation {
public:
    static constexpr double controlEnterDelay = 0.035; // seconds
    static constexpr double controlExitDelay = 0.06;

    struct Inputs {
        DockIconHoverState* hoverState = nullptr; // the control's flag (its host's); must outlive this
        QString suppressionScope;
        QString suppressionKey;
        double enterDelay = controlEnterDelay;
        double exitDelay = controlExitDelay;
        std::function<void()> onActivate;
        std::function<void()> onDeactivate;
    };

    DockHoverActivation(platform::Scheduler& scheduler, Inputs inputs);
    // The control's disappearance: its deferred resume goes, and an active hover is dropped at once (so
    // onDeactivate runs from here: its owner keeps what it touches alive until then).
    ~DockHoverActivation();
    DockHoverActivation(const DockHoverActivation&) = delete;
    DockHoverActivation& operator=(const DockHoverActivation&) = delete;

    // A rebuild of the control: new inputs, the same gate and steps.
    void setInputs(Inputs inputs);
    const Inputs& inputs() const { return m_inputs; }
    const DockHoverSessionGate& gate() const { return m_gate; }

    void hoverChanged(bool hovering);
    void disappear();

private:
    void activate();
    void deactivate();
    void activateDirectly();
    void dropAtOnce();

    Inputs m_inputs;
    DockHoverSessionGate m_gate; // before the holders: their steps refer to it
    DockHoverScheduledWork m_hoverEntryWork;
    DockHoverScheduledWork m_hoverDeactivateWork;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

// The card behind a control, lit by its hover flag; never a gap or a tint.
struct DockHoverCardBackground {
    DockCardState state = DockCardState::idle;
    double cornerRadius = 0;
    double opacityScale = 1;

    DockCardBackground::Inputs card(bool isHovered) const;
};

// A control's glyph while hovered or active: turned and recoloured.
struct DockHoverIconStyle {
    bool isActive = false;
    QColor normalColor;
    QColor hoverColor;
    double rotationDegrees = 0;

    bool isOn(bool isHovered) const { return isHovered || isActive; }
    QColor color(bool isHovered) const { return isOn(isHovered) ? hoverColor : normalColor; }
    // `progress` runs from 0 (off) to 1 (on) with the control's animation.
    double rotation(double progress) const { return rotationDegrees * progress; }
};

// A control's symbol drawn in one colour (the shape's coverage filled with it), kept while shape and colour stay.
class DockTintedGlyph {
public:
    const QPixmap& draw(const QPixmap& shape, const QColor& color);

private:
    QPixmap m_pixmap;
    qint64 m_shapeKey = 0;
    QRgb m_color = 0;
};

} // namespace quayline
