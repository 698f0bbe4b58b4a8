/*
 * Gives each test a new x11 platform, but only once the session and the folder have been checked.
 */
#include "support/X11PlatformTest.h"

namespace quayline::test {

void X11PlatformTest::SetUp() {
    X11Test::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(m_folder.isValid());
    m_platform = platform::Platform::create(platform::Backend::x11, m_folder.fileLocations());
    ASSERT_TRUE(m_platform);
}

} // namespace quayline::test
