#pragma once

#include "dock/windows/DockContainerView.h"
#include "platform/Displays.h"
#include "platform/Platform.h"
#include "platform/sim/SimDesktop.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <memory>

namespace quayline::test {

// A dock container on its own (no dock window), 1440 × 200 points, on a simulated 1440 × 900 display.
class SimDockContainerTest : public ::testing::Test {
protected:
    SimDockContainerTest() {
        m_desktop.addDisplay({.name = QStringLiteral("Built-in"), .frame = {0, 0, 1440, 900}, .isMain = true});
    }
    // Shown, with all that showing it started run to its end.
    DockContainerView& make() {
        show();
        EXPECT_TRUE(m_desktop.settle());
        return *m_view;
    }
    // Shown, and nothing run yet.
    DockContainerView& show() {
        DockContainerView::Inputs inputs;
        inputs.screen = m_desktop.platform().displays().displays().value(0);
        inputs.screenIdentifier = QStringLiteral("screen-1");
        m_view = std::make_unique<DockContainerView>(m_desktop.platform(), std::move(inputs));
        m_view->resize(1440, 200);
        m_view->show();
        return *m_view;
    }

    TemporarySettingsStore m_store;
    platform::sim::SimDesktop m_desktop;
    std::unique_ptr<DockContainerView> m_view;
};

} // namespace quayline::test
