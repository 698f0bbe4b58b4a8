#pragma once

#include "platform/Platform.h"
#include "support/PrivatePreferencesFolder.h"
#include "support/X11Test.h"

#include <memory>

namespace quayline::test {

// An x11 suite whose tests each get an x11 Platform on a private preferences folder. A suite calls
// X11PlatformTest::SetUp() first (and returns on a fatal failure), and X11PlatformTest::TearDown() last,
// after it has let go of everything that uses the platform.
class X11PlatformTest : public X11Test {
protected:
    void SetUp() override;
    void TearDown() override { m_platform.reset(); }

    PrivatePreferencesFolder m_folder;
    std::unique_ptr<platform::Platform> m_platform;
};

} // namespace quayline::test
