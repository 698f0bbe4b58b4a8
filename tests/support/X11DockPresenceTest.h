#pragma once

#include "dock/windows/DockIntellihideMonitor.h"
#include "dock/windows/DockPresenceMonitor.h"
#include "dock/windows/NativeDockExposeProbe.h"
#include "platform/x11/X11Connection.h"
#include "support/FullScreenRequest.h"
#include "support/TemporarySettingsStore.h"
#include "support/X11PlatformTest.h"

#include <gtest/gtest.h>

#include <memory>

namespace quayline::test {

// An x11 suite with the presence monitor a dock window reads (and its intellihide and system Dock probes) on the
// test's platform, and a connection of its own to send what a pager would. A suite calls SetUp() first (and
// returns on a fatal failure) and TearDown() last, after it has let go of what uses the monitor.
class X11DockPresenceTest : public X11PlatformTest {
protected:
    void SetUp() override {
        X11PlatformTest::SetUp();
        if (HasFatalFailure()) return;
        m_connection = std::make_shared<platform::x11::X11Connection>();
        ASSERT_TRUE(m_connection->isValid());
        m_intellihide = std::make_unique<DockIntellihideMonitor>(*m_platform);
        m_probe = std::make_unique<NativeDockExposeProbe>(*m_platform, false);
        m_presence = std::make_unique<DockPresenceMonitor>(*m_platform, *m_intellihide, nullptr, *m_probe, nullptr);
    }
    void TearDown() override {
        m_presence.reset();
        m_probe.reset();
        m_intellihide.reset();
        m_connection.reset();
        X11PlatformTest::TearDown();
    }

    // The EWMH request a pager sends to turn a window's full-screen state on or off.
    void requestFullScreen(quint32 window, bool on) { test::requestFullScreen(*m_connection, window, on); }

    TemporarySettingsStore m_store;
    std::shared_ptr<platform::x11::X11Connection> m_connection;
    std::unique_ptr<DockIntellihideMonitor> m_intellihide;
    std::unique_ptr<NativeDockExposeProbe> m_probe;
    std::unique_ptr<DockPresenceMonitor> m_presence;
};

} // namespace quayline::test
