#pragma once

#include "dock/bar/DockExpansionController.h"
#include "dock/bar/DockNavController.h"
#include "dock/bar/KeyboardInputRouter.h"
#include "dock/windows/DockContainerView.h"
#include "panelhost/FloatingNSWindow.h"
#include "panelhost/PanelCoordinator.h"
#include "support/DockWindowFixture.h"
#include "support/X11PlatformTest.h"

#include <QCoreApplication>

#include <memory>

namespace quayline::test {

// A real dock under Xvfb whose panels open through a panel host of its own: the tracked services, the host
// installed as the shared one, keyboard routing and navigation, and a shelf controller. A suite makes them in its
// SetUp (makeDockServices), registers its panels and pinned items, and then opens the dock window (openDock);
// TearDown hides any panel and takes it all down in order, the platform last.
class X11PanelDockTest : public X11PlatformTest {
protected:
    void makeDockServices() {
        m_services = std::make_unique<TrackedDockServices>(*m_platform);
        m_panels = std::make_unique<PanelCoordinator>(*m_platform);
        PanelCoordinator::setShared(m_panels.get());
        m_router = std::make_unique<KeyboardInputRouter>(*m_platform);
        m_nav = std::make_unique<DockNavController>(*m_platform, *m_router);
        m_expansion = std::make_unique<DockExpansionController>(m_platform->scheduler());
    }
    void openDock() {
        DockContainerView::Inputs inputs;
        inputs.expansionController = m_expansion.get();
        inputs.dockNavController = m_nav.get();
        inputs.panelCoordinator = m_panels.get();
        inputs.quaylineService = m_windowService;
        DockWindowFixture dock = DockWindowFixture::open(*m_platform, std::move(inputs));
        m_window = std::move(dock.window);
        m_container = dock.container;
    }
    void TearDown() override {
        tearDownDock();
        X11PlatformTest::TearDown();
    }
    // All but the platform, for a suite with more to take down before it.
    void tearDownDock() {
        if (m_panels) {
            m_panels->hide(false, true);
            m_panels->finishHide();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_window.reset();
        PanelCoordinator::setShared(nullptr);
        m_nav.reset();
        m_router.reset();
        m_expansion.reset();
        m_panels.reset();
        m_services.reset();
    }

    std::unique_ptr<TrackedDockServices> m_services;
    std::unique_ptr<PanelCoordinator> m_panels;
    std::unique_ptr<KeyboardInputRouter> m_router;
    std::unique_ptr<DockNavController> m_nav;
    std::unique_ptr<DockExpansionController> m_expansion;
    std::unique_ptr<FloatingNSWindow> m_window;
    DockContainerView* m_container = nullptr;
    // The window service the dock's views are handed, when the suite starts one (it outlives the dock).
    QuaylineService* m_windowService = nullptr;
};

} // namespace quayline::test
