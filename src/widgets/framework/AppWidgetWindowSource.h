#pragma once

#include "widgets/framework/WidgetWindowSource.h"

namespace paneforge {
class Paneforge;
struct CapturedWindow;
} // namespace paneforge

namespace platform {
class Platform;
}

namespace quayline {

class QuaylineService;

// The window package as widgets see it. The package, the window service and the platform outlive it.
class AppWidgetWindowSource final : public WidgetWindowSource {
public:
    AppWidgetWindowSource(platform::Platform& platform, paneforge::Paneforge& facade, QuaylineService& service);

    void windows(std::function<void(std::vector<WidgetWindowInfo>)> done) override;
    // Brings a window the window hider stashed back first; then, once it has the focus, the pointer follows
    // when the user asked for that. An unknown id does nothing.
    void focusWindow(quint32 windowId) override;
    // The window's cached preview, else a fresh capture (none when that fails).
    void windowImage(quint32 windowId, std::function<void(std::optional<QImage>)> done) override;

    WidgetWindowInfo info(const paneforge::CapturedWindow& window) const;

private:
    platform::Platform& m_platform;
    paneforge::Paneforge& m_facade;
    QuaylineService& m_service;
};

} // namespace quayline
