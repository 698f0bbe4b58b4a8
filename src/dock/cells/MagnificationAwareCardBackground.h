#pragma once

#include "dock/cells/DockCardBackground.h"
#include "dock/magnification/DockFrameTicker.h"

#include <QObject>
#include <QPointer>
#include <QRectF>

#include <functional>

class QPainter;

namespace platform {
class Platform;
}

namespace quayline {

class MagnificationCoordinator;
class PanelCoordinator;

// The card behind a folder's inline entries. It steps aside while the dock magnifies or any panel is shown, and
// fades back in (ease-out, 0.15 s) once neither holds. The magnification is followed by its signal; the panel
// condition is read again whenever the owner syncs the card.
class MagnificationAwareCardBackground {
public:
    static constexpr double fadeDuration = 0.15; // seconds

    struct Inputs {
        DockCardState state = DockCardState::running;
        bool isHovered = false;
        double cornerRadius = 0;
        DockPosition dockPosition = DockPosition::bottom;
        MagnificationCoordinator* magnificationCoordinator = nullptr;
        double opacityScale = 1;
        PanelCoordinator* panels = nullptr; // the shared host when null
    };

    // `changed` asks the owner to repaint.
    MagnificationAwareCardBackground(platform::Platform& platform, std::function<void()> changed);
    ~MagnificationAwareCardBackground();

    void setInputs(Inputs inputs);
    const Inputs& inputs() const { return m_inputs; }
    // Reads both conditions again and fades towards the result.
    void sync();

    bool isHiddenNow() const;
    double opacity() const;
    bool isFading() const;
    // What DockCardBackground is drawn with.
    DockCardBackground::Inputs cardInputs() const;
    void paint(QPainter& painter, const QRectF& rect) const;

private:
    double now() const;
    void follow(MagnificationCoordinator* coordinator);

    platform::Platform& m_platform;
    std::function<void()> m_changed;
    Inputs m_inputs;
    bool m_hidden = false;
    double m_from = 1;
    double m_fadeStart = 0;
    bool m_fading = false;
    DockFrameTicker m_ticker;
    MagnificationCoordinator* m_followed = nullptr;
    QMetaObject::Connection m_magnifying;
    QObject m_connections; // receives the magnification's signal; goes first
};

} // namespace quayline
