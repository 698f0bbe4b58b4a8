#pragma once

#include "dock/windows/DockContainerView.h"
#include "panelhost/FloatingNSWindow.h"

#include <memory>

namespace platform {
class Platform;
}

namespace paneforge {
class Paneforge;
}

namespace quayline {

class DockProfileManager;

namespace test {

// A bottom dock window on the first display, built as the screen coordinator builds it: a floating window of
// the display's width and `height` points whose content is a mouse tracker holding one dock container. The
// window owns the container.
struct DockWindowFixture {
    static constexpr double height = 204;

    // Fills in the screen and its identifier; the other inputs are the caller's.
    static DockWindowFixture open(platform::Platform& platform, DockContainerView::Inputs inputs = {});
    // The same along the display's left edge, `height` points wide (the dock's position setting is the caller's).
    static DockWindowFixture openOnLeftEdge(platform::Platform& platform, DockContainerView::Inputs inputs = {});

    std::unique_ptr<FloatingNSWindow> window;
    DockContainerView* container = nullptr;
};

// The shared services a dock reads apps and pinned items from: a profile manager and a tracking window
// package, installed as the shared ones for as long as this lives.
class TrackedDockServices {
public:
    explicit TrackedDockServices(platform::Platform& platform);
    ~TrackedDockServices();

    DockProfileManager& profiles() const { return *m_profiles; }
    ::paneforge::Paneforge& facade() const { return *m_facade; }

private:
    std::unique_ptr<DockProfileManager> m_profiles;
    std::unique_ptr<::paneforge::Paneforge> m_facade;
};

} // namespace test
} // namespace quayline
