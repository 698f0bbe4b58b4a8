/*
 * Checks how a restart hands its own pid to the new copy: the command line that carries it, the
 * reading of it back from the arguments, and the bounded wait on the process table. The first case
 * feeds the built arguments straight to the reader, so both must agree on the flag.
 */
#include "app/RestartWithDelayedReopen.h"

#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimProcessTable.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

using namespace std::chrono_literals;

namespace quayline {
namespace {

TEST(RestartWithDelayedReopen, starts_our_own_executable_with_the_pid_to_wait_for) {
    const RelaunchCommand command = relaunchCommand(4321);
    EXPECT_EQ(command.program, QCoreApplication::applicationFilePath());
    EXPECT_EQ(command.arguments, (QStringList{QStringLiteral("--wait-for-exit"), QStringLiteral("4321")}));
    EXPECT_EQ(previousInstanceToAwait(command.arguments), pid_t(4321));
}

TEST(RestartWithDelayedReopen, ignores_a_missing_or_malformed_pid) {
    const QString flag = QStringLiteral("--wait-for-exit");
    EXPECT_EQ(previousInstanceToAwait({QStringLiteral("quayline")}), std::nullopt);
    EXPECT_EQ(previousInstanceToAwait({QStringLiteral("quayline"), flag}), std::nullopt);
    // "12x" must fail as a whole instead of giving 12, and 99999999999 does not fit a 32-bit
    // pid_t.
    for (const char* bad : {"", "abc", "12x", "-5", "1", "0", "99999999999"})
        EXPECT_EQ(previousInstanceToAwait({flag, QLatin1String(bad)}), std::nullopt) << bad;
}

TEST(RestartWithDelayedReopen, waits_for_the_old_copy_only_up_to_the_limit) {
    platform::sim::SimDesktop desktop;
    EXPECT_TRUE(waitForPreviousInstance(desktop.platform().processTable(), 987654, 1s)); // already gone
    platform::sim::SimProcessTable::Process old;
    old.pid = 987654;
    // Nothing takes this process out of the table again, so the second wait can end only by its
    // limit.
    desktop.processTable().addProcess(old);
    EXPECT_FALSE(waitForPreviousInstance(desktop.platform().processTable(), 987654, 50ms));
}

} // namespace
} // namespace quayline
