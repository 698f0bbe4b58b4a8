#pragma once

#include <gtest/gtest.h>

#include <csignal>
#include <string>

namespace platform {
class AppLifecycle;
}

namespace quayline::test {

// SIGTERM and SIGINT as the rows of a parameterized test, each row named after its signal:
//
//     INSTANTIATE_TEST_SUITE_P(Signals, QuitOnSignal, terminationSignalRows(), terminationSignalRowName);
inline auto terminationSignalRows() {
    return ::testing::Values(SIGTERM, SIGINT);
}
std::string terminationSignalRowName(const ::testing::TestParamInfo<int>& info);

// Sets `lifecycle` to handle termination signals (twice: the second call must change nothing), sends
// `signalNumber` to this process and checks that exactly one quitRequested follows.
::testing::AssertionResult asksToQuitOnSignal(platform::AppLifecycle& lifecycle, int signalNumber);

} // namespace quayline::test
