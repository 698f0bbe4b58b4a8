#include "platform/x11/ProcProcessTable.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

#include <chrono>
#include <ctime>

#include <unistd.h>

namespace {

using platform::x11::ProcProcessTable;

TEST(ProcProcessTable, reads_a_child_while_it_runs_and_nothing_once_it_is_gone) {
    const ProcProcessTable processes;
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-2);
    QProcess child;
    // An empty argument in the middle. The shell waits on its standard input, a builtin, so killing
    // it leaves nothing behind.
    child.start(QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"), QStringLiteral("read line; :"), QString(), QStringLiteral("tail")});
    ASSERT_TRUE(child.waitForStarted());
    const pid_t pid = pid_t(child.processId());

    EXPECT_EQ(processes.parent(pid), pid_t(getpid()));
    EXPECT_EQ(processes.arguments(pid), (QStringList{"/bin/sh", "-c", "read line; :", QString(), "tail"}));
    EXPECT_EQ(processes.executablePath(pid), QFileInfo(QStringLiteral("/bin/sh")).canonicalFilePath());
    const auto started = processes.startTime(pid);
    ASSERT_TRUE(started);
    EXPECT_GE(*started, before);
    EXPECT_LE(*started, QDateTime::currentDateTimeUtc().addSecs(2));
    EXPECT_EQ(processes.startTime(pid), started); // the same on every read
    EXPECT_TRUE(processes.isAlive(pid));
    EXPECT_TRUE(processes.allProcessIDs().contains(pid));
    EXPECT_TRUE(processes.allProcessIDs().contains(pid_t(getpid())));
    EXPECT_EQ(processes.resourceCoalition(pid), std::nullopt);

    child.kill();
    ASSERT_TRUE(child.waitForFinished());
    EXPECT_FALSE(processes.isAlive(pid));
    EXPECT_EQ(processes.parent(pid), std::nullopt);
    EXPECT_EQ(processes.arguments(pid), QStringList());
    EXPECT_EQ(processes.startTime(pid), std::nullopt);
}

TEST(ProcProcessTable, reads_only_the_start_of_a_long_argument_list) {
    const ProcProcessTable processes;
    QProcess child;
    QStringList arguments{QStringLiteral("-c"), QStringLiteral("read line; :")};
    for (int i = 0; i < 4; ++i) arguments << QString(100'000, u'x');
    child.start(QStringLiteral("/bin/sh"), arguments);
    ASSERT_TRUE(child.waitForStarted());
    const QStringList read = processes.arguments(pid_t(child.processId()));
    child.kill();
    ASSERT_TRUE(child.waitForFinished());
    ASSERT_GE(read.size(), 3);
    EXPECT_EQ(read.mid(0, 3), (QStringList{"/bin/sh", "-c", "read line; :"}));
    EXPECT_LT(read.join(QString()).size(), 100'000);
}

TEST(ProcProcessTable, the_first_process_has_no_parent_and_bad_pids_give_nothing) {
    const ProcProcessTable processes;
    EXPECT_EQ(processes.parent(1), std::nullopt);
    EXPECT_TRUE(processes.isAlive(1)); // another user's process exists too
    EXPECT_EQ(processes.parent(0), std::nullopt);
    EXPECT_EQ(processes.executablePath(-5), std::nullopt);
    EXPECT_FALSE(processes.isAlive(0));
}

} // namespace

namespace {

TEST(ProcProcessTable, usage_counts_the_processor_time_a_process_spends_and_its_resident_memory) {
    const ProcProcessTable processes;
    const auto before = processes.taskUsage(getpid());
    ASSERT_TRUE(before);
    // 0.3 s of processor time on this thread, however long a loaded machine takes to give it.
    const auto cpuNow = [] {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
    };
    const auto until = cpuNow() + std::chrono::milliseconds(300);
    volatile unsigned spin = 0;
    while (cpuNow() < until)
        spin = spin + 1;
    const auto after = processes.taskUsage(getpid());
    ASSERT_TRUE(after);
    EXPECT_GE(after->busyNanoseconds - before->busyNanoseconds, 200'000'000u);
    EXPECT_GT(after->residentBytes, 1024u * 1024u);
    EXPECT_EQ(processes.taskUsage(0), std::nullopt);
    EXPECT_EQ(processes.taskUsage(-5), std::nullopt);
}

} // namespace
