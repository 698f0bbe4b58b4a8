#pragma once

#include "kit/DockBackgroundConfiguration.h"
#include "panelhost/ChildPanelHost.h"
#include "panelhost/FloatingNSWindow.h"
#include "panelhost/PanelPresentationEffect.h"
#include "platform/Appearance.h"
#include "platform/Displays.h"

#include <QPointer>
#include <QRectF>

#include <memory>
#include <optional>
#include <variant>

namespace platform {
class Platform;
}

namespace quayline {

// How a panel's background comes and goes: with the panel's entrance and exit, or simply shown.
struct PanelBackgroundPresentation {
    struct Animated {
        QPointF scaleAnchor{0.5, 1.0};
        PanelPresentationState* state = nullptr;
        double presentationSpeed = 0.26;
        PanelPresentationStyle style = PanelPresentationStyle::scale;
    };
    struct Static {};
    std::variant<Animated, Static> kind = Static{};

    static PanelBackgroundPresentation animated(Animated a) { return {a}; }
    static PanelBackgroundPresentation staticPresentation() { return {Static{}}; }
};

// The window that draws a panel's background right below the panel window: a floating window like the panel's,
// never focused, that joins the panel's overlay space and stays directly beneath it. A child panel's backing too.
// Main thread.
class PanelBackgroundAttachment : public ChildPanelBacking {
public:
    PanelBackgroundAttachment(platform::Platform& platform, const platform::DisplayInfo& screen,
                              DockBackgroundConfiguration configuration, PanelBackgroundPresentation presentation,
                              int depth = 0);
    ~PanelBackgroundAttachment() override;
    PanelBackgroundAttachment(const PanelBackgroundAttachment&) = delete;
    PanelBackgroundAttachment& operator=(const PanelBackgroundAttachment&) = delete;

    FloatingNSWindow* backgroundWindow() const override { return m_window; }
    const DockBackgroundConfiguration& configuration() const { return m_configuration; }

    // At least 1 x 1 point: the backing window takes the frame (screen coordinates, bottom-left origin) and goes
    // right below the panel window, mapped the first time; smaller frames are ignored.
    void follow(FloatingNSWindow& panelWindow, const QRectF& frame) override;
    // The light or dark look; none follows the desktop.
    void setColorScheme(std::optional<platform::ColorScheme> scheme) override;
    // Takes the window off the screen; it is destroyed with the attachment.
    void orderOut() override;

private:
    platform::Platform& m_platform;
    DockBackgroundConfiguration m_configuration;
    QPointer<FloatingNSWindow> m_window;
    std::unique_ptr<PanelPresentationEffect> m_effect;
};

} // namespace quayline
