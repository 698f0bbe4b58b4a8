/*
 * Checks the path from a real signal to quitRequested: the handlers go in, the process signals
 * itself, and the event loop runs until the request is counted. The outcome is returned as an
 * assertion result, so the calling test reports it.
 */
#include "support/TerminationSignalCases.h"

#include "platform/AppLifecycle.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>

#include <cstring>

#include <unistd.h>

namespace quayline::test {

std::string terminationSignalRowName(const ::testing::TestParamInfo<int>& info) {
    // sigabbrev_np leaves out the prefix: SIGTERM gives "TERM", and the row is named "SIGTERM".
    return std::string("SIG") + sigabbrev_np(info.param);
}

::testing::AssertionResult asksToQuitOnSignal(platform::AppLifecycle& lifecycle, int signalNumber) {
    lifecycle.handleTerminationSignals();
    lifecycle.handleTerminationSignals();
    int quits = 0;
    const QMetaObject::Connection counting =
        QObject::connect(&lifecycle, &platform::AppLifecycle::quitRequested, [&quits] { ++quits; });
    const bool sent = ::kill(getpid(), signalNumber) == 0;
    const bool asked = sent && waitUntil([&] { return quits > 0; });
    // A second request would come from the same wake-up of the event loop.
    QCoreApplication::processEvents();
    // The slot holds a reference to the local `quits`, and `lifecycle` outlives this call.
    QObject::disconnect(counting);
    const std::string name = std::string("SIG") + sigabbrev_np(signalNumber);
    if (!sent) return ::testing::AssertionFailure() << name << " could not be sent";
    if (!asked) return ::testing::AssertionFailure() << "no quit request after " << name;
    if (quits != 1) return ::testing::AssertionFailure() << quits << " quit requests after one " << name;
    return ::testing::AssertionSuccess();
}

} // namespace quayline::test
