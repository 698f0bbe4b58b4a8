#pragma once

#include "dock/magnification/DockFrameTicker.h"
#include "kit/DockCardBackground.h"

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
// fades back in (ease-out, 0.15 s) once neither holds. Both the magnification and the panel host are followed by
// their signals. The first reading takes the state at once: a card that appears over a shown panel starts hidden.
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
    void follow(PanelCoordinator* host);
    PanelCoordinator* host() const;

    platform::Platform& m_platform;
    std::function<void()> m_changed;
    Inputs m_inputs;
    bool m_hidden = false;
    bool m_read = false; // whether the conditions were read once
    double m_from = 1;
    double m_fadeStart = 0;
    bool m_fading = false;
    DockFrameTicker m_ticker;
    MagnificationCoordinator* m_followed = nullptr;
    QMetaObject::Connection m_magnifying;
    QPointer<PanelCoordinator> m_followedHost;
    QMetaObject::Connection m_panelShown;
    QObject m_connections; // receives the magnification's signal; goes first
};

} // namespace quayline
