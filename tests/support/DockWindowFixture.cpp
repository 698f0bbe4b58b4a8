/*
 * Puts a real dock container into a floating window on the first display, and installs the shared
 * services such a dock reads from. Both public openers go through one helper and differ only in
 * the edge they pass. The services register themselves globally on construction and withdraw on
 * destruction.
 */
#include "support/DockWindowFixture.h"

#include "core/ScreenIdentity.h"
#include "dock/windows/WindowMouseTracker.h"
#include "model/DockProfileManager.h"
#include "paneforge/facade/Paneforge.h"
#include "platform/Platform.h"

#include <QVBoxLayout>

namespace quayline::test {

namespace {

DockWindowFixture openAt(platform::Platform& platform, DockContainerView::Inputs inputs, bool leftEdge) {
    const platform::DisplayInfo screen = platform.displays().displays().value(0);
    // On a 1920 × 1080 display the bottom dock is 1920 wide and 204 high, the left one 204 wide
    // and 1080 high.
    const QRectF frame = leftEdge ? QRectF(0, 0, DockWindowFixture::height, screen.frame.height())
                                  : QRectF(0, 0, screen.frame.width(), DockWindowFixture::height);
    DockWindowFixture dock;
    dock.window = std::make_unique<FloatingNSWindow>(platform, frame);
    auto* tracker = new WindowMouseTracker();
    auto* layout = new QVBoxLayout(tracker);
    layout->setContentsMargins(0, 0, 0, 0);
    // Both screen fields overwrite whatever the caller set, and must be filled before the inputs
    // are moved into the container.
    inputs.screen = screen;
    inputs.screenIdentifier = ScreenIdentity::stableIdentifier(platform.displays(), screen);
    dock.container = new DockContainerView(platform, std::move(inputs), tracker);
    layout->addWidget(dock.container);
    dock.window->setContentView(tracker);
    dock.window->setFrame(frame, true);
    dock.window->orderFrontRegardless();
    return dock;
}

} // namespace

DockWindowFixture DockWindowFixture::open(platform::Platform& platform, DockContainerView::Inputs inputs) {
    return openAt(platform, std::move(inputs), false);
}

DockWindowFixture DockWindowFixture::openOnLeftEdge(platform::Platform& platform, DockContainerView::Inputs inputs) {
    return openAt(platform, std::move(inputs), true);
}

TrackedDockServices::TrackedDockServices(platform::Platform& platform)
    : m_profiles(std::make_unique<DockProfileManager>(platform))
    , m_facade(std::make_unique<paneforge::Paneforge>(platform)) {
    DockProfileManager::setShared(m_profiles.get());
    paneforge::Paneforge::setShared(m_facade.get());
    // Tracking starts only once both shared pointers are in place.
    m_facade->startTracking();
}

TrackedDockServices::~TrackedDockServices() {
    // Tracking stops first, then the shared pointers are cleared before their objects go, so
    // nobody can reach a destroyed service through them.
    m_facade->stopTracking();
    paneforge::Paneforge::setShared(nullptr);
    DockProfileManager::setShared(nullptr);
    m_facade.reset();
    m_profiles.reset();
}

} // namespace quayline::test
