/*
 * Checks what ProcProcessTable reports about processes, both live ones and made-up ones. The live
 * tests query this test program, process 1 or a shell started by startShell, which stays blocked
 * on its standard input until it is killed. The other tests fill a FixtureProc folder with files
 * laid out as the kernel lays out /proc and hand its path to the table, so that ticks, pages,
 * owners and damaged lines have exact expected answers. Each test builds its own table and, where
 * it needs one, its own folder, so no state passes between tests and their order does not matter.
 */
#include "platform/x11/ProcProcessTable.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <ctime>

#include <unistd.h>

namespace {

using platform::x11::ProcProcessTable;

// The shell prints a line before it waits on its standard input, both builtins, so killing it leaves nothing behind.
// Started returns once the exec is under way, before the kernel has placed the new program's arguments where
// cmdline reads them: the printed line shows the shell runs.
constexpr auto shellScript = "echo; read line; :";

// Returns void because the ASSERT macros leave a function with a bare return. A failure here
// therefore ends only this helper, and callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop as
// well.
void startShell(QProcess& child, const QStringList& arguments) {
    child.start(QStringLiteral("/bin/sh"), arguments);
    ASSERT_TRUE(child.waitForStarted());
    ASSERT_TRUE(child.waitForReadyRead());
}

TEST(ProcProcessTable, reads_a_child_while_it_runs_and_nothing_once_it_is_gone) {
    const ProcProcessTable processes;
    // Two seconds of slack on either side: the start time is put together from a boot time in
    // whole seconds and a count of clock ticks, so it can differ a little from the wall clock.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-2);
    QProcess child;
    // An empty argument in the middle.
    ASSERT_NO_FATAL_FAILURE(
        startShell(child, {QStringLiteral("-c"), QString::fromLatin1(shellScript), QString(), QStringLiteral("tail")}));
    const pid_t pid = pid_t(child.processId());

    EXPECT_EQ(processes.parent(pid), pid_t(getpid()));
    // The shell takes the empty string as its $0 and "tail" as $1 and ignores both. The empty one
    // must survive as an entry of its own, so two NUL bytes in a row may not be merged when the
    // command line is split.
    EXPECT_EQ(processes.arguments(pid), (QStringList{"/bin/sh", "-c", shellScript, QString(), "tail"}));
    // On many systems /bin/sh is a symbolic link, and the kernel reports the file it leads to,
    // hence the canonical path.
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
    // Waiting also reaps the child. A killed process that has not been reaped remains in /proc as
    // a zombie, and the checks below would still find its folder.
    ASSERT_TRUE(child.waitForFinished());
    EXPECT_FALSE(processes.isAlive(pid));
    EXPECT_EQ(processes.parent(pid), std::nullopt);
    EXPECT_EQ(processes.arguments(pid), QStringList());
    EXPECT_EQ(processes.startTime(pid), std::nullopt);
}

// Four arguments of 100,000 characters make a command line of over 400,000 bytes. Each one stays
// below the limit Linux sets for a single argument, so the exec itself succeeds.
TEST(ProcProcessTable, reads_only_the_start_of_a_long_argument_list) {
    const ProcProcessTable processes;
    QProcess child;
    QStringList arguments{QStringLiteral("-c"), QString::fromLatin1(shellScript)};
    for (int i = 0; i < 4; ++i)
        arguments << QString(100'000, u'x');
    ASSERT_NO_FATAL_FAILURE(startShell(child, arguments));
    const QStringList read = processes.arguments(pid_t(child.processId()));
    child.kill();
    ASSERT_TRUE(child.waitForFinished());
    // At least three, not exactly: whether a piece of the first long argument follows the script
    // is left open.
    ASSERT_GE(read.size(), 3);
    EXPECT_EQ(read.mid(0, 3), (QStringList{"/bin/sh", "-c", shellScript}));
    // Counts the characters of all returned arguments together, so not even one of the long ones
    // may have come back whole.
    EXPECT_LT(read.join(QString()).size(), 100'000);
}

TEST(ProcProcessTable, the_first_process_has_no_parent_and_bad_pids_give_nothing) {
    const ProcProcessTable processes;
    // The kernel gives process 1 the parent 0, which is no process, so the answer is empty rather
    // than 0.
    EXPECT_EQ(processes.parent(1), std::nullopt);
    EXPECT_TRUE(processes.isAlive(1)); // another user's process exists too
    // Zero and negative numbers stand for process groups in calls such as kill, not for a single
    // process, so they must be turned down and not passed on as if they were pids.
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
    // The limit is set in the thread's own processor time. A wall clock deadline could pass while
    // the thread waits for its turn, with too little work done to measure.
    const auto until = cpuNow() + std::chrono::milliseconds(300);
    volatile unsigned spin = 0;
    while (cpuNow() < until)
        spin = spin + 1;
    const auto after = processes.taskUsage(getpid());
    ASSERT_TRUE(after);
    // Asks for 200 ms out of the 300 ms spent, because processor time in /proc is counted in clock
    // ticks and may lag behind the precise thread clock.
    EXPECT_GE(after->busyNanoseconds - before->busyNanoseconds, 200'000'000u);
    // One MiB is far below what a running test program holds, yet far above its number of pages,
    // so a count of pages returned as bytes would fail here.
    EXPECT_GT(after->residentBytes, 1024u * 1024u);
    EXPECT_EQ(processes.taskUsage(0), std::nullopt);
    EXPECT_EQ(processes.taskUsage(-5), std::nullopt);
}

} // namespace

namespace {

// A folder standing in for /proc: its stat gives the boot time; each process folder has stat, status and cmdline.
class FixtureProc {
public:
    // The boot time is what start times are counted from: a process that started 5 seconds' worth
    // of ticks after boot is expected at 1700000005.
    FixtureProc() { write(QStringLiteral("stat"), "cpu  1 2 3 4\ncpu0 1 2 3 4\nintr 5 0 0\nbtime 1700000000\n"); }
    QString path() const { return m_dir.path(); }
    void write(const QString& name, const QByteArray& text) const {
        // Creates the folder the file goes in, so writing "20/stat" is enough to make process 20
        // appear.
        QDir(m_dir.path()).mkpath(QFileInfo(m_dir.filePath(name)).path());
        QFile file(m_dir.filePath(name));
        // Ends only this call when it fails: the test is marked failed, but addProcess and the
        // test body carry on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
    // A process as the kernel lists it, its command name holding blanks and a parenthesis.
    void addProcess(int pid, int parent, uid_t owner, const QByteArray& commandLine, unsigned long long flags = 4194560,
                    long long userTicks = 0, long long systemTicks = 0, long long startTicks = 0,
                    long long residentPages = 0) const {
        // The name "odd ) name" makes a reader look for the last parenthesis; stopping at the
        // first would take "name)" for the state and shift every later field. Counted from 1, the
        // parent is field 4, the flags 9, user and system ticks 14 and 15, the start 22 and the
        // resident pages 24.
        write(QStringLiteral("%1/stat").arg(pid),
              QByteArray::number(pid) + " (odd ) name) S " + QByteArray::number(parent) + " 1 1 0 -1 " +
                  QByteArray::number(flags) + " 100 0 0 0 " + QByteArray::number(userTicks) + ' ' +
                  QByteArray::number(systemTicks) + " 0 0 20 0 1 0 " + QByteArray::number(startTicks) + " 1000000 " +
                  QByteArray::number(residentPages) + " 18446744073709551615 1 1 0 0 0 0 0 0 0 0 0 0 17 0 0 0\n");
        // The Uid line lists the real, effective, saved and filesystem user in that order. Only
        // the real one is owner + 7, so a reader that takes the first column gets a wrong answer.
        const QByteArray id = QByteArray::number(owner);
        write(QStringLiteral("%1/status").arg(pid),
              "Name:\todd\nUmask:\t0022\nState:\tS (sleeping)\nTgid:\t" + QByteArray::number(pid) + "\nPid:\t" +
                  QByteArray::number(pid) + "\nPPid:\t" + QByteArray::number(parent) + "\nUid:\t" +
                  QByteArray::number(owner + 7) + '\t' + id + '\t' + id + '\t' + id + "\nGid:\t0\t0\t0\t0\n");
        // Written as given, without adding a NUL, so the caller decides how the arguments are
        // separated and ended.
        write(QStringLiteral("%1/cmdline").arg(pid), commandLine);
    }

private:
    // Removes the folder with all its contents when the fixture is destroyed.
    QTemporaryDir m_dir;
};

// One process to write into the fixture, followed by the answers expected for it. The owner serves
// as both input and expected answer.
struct FixtureProcessCase {
    const char* name;
    int pid;
    int parent; // as the stat line has it
    uid_t owner;
    QByteArray commandLine;
    unsigned long long flags;
    QStringList arguments;
    // Differs from parent where the stat line says 0: that process has none.
    std::optional<pid_t> expectedParent;
};

// GoogleTest finds this through the argument's namespace and uses it in failure messages; without
// it, the struct would be printed as raw bytes.
void PrintTo(const FixtureProcessCase& c, std::ostream* os) {
    *os << c.name;
}

class ProcProcessTableFixtureTest : public testing::TestWithParam<FixtureProcessCase> {};

// Every query reads the fixture, not the machine's table: the pids are not this machine's processes.
TEST_P(ProcProcessTableFixtureTest, reads_each_process_of_the_tree) {
    const FixtureProcessCase& c = GetParam();
    const FixtureProc proc;
    // Both units depend on the system, so they are asked for and not assumed. With 100 ticks a
    // second, the process below gets 300 user ticks, 50 system ticks and a start at tick 500.
    const long ticks = sysconf(_SC_CLK_TCK);
    const long page = sysconf(_SC_PAGESIZE);
    proc.addProcess(c.pid, c.parent, c.owner, c.commandLine, c.flags, 3 * ticks, ticks / 2, 5 * ticks, 12);
    // The link needs no existing target. Linux adds " (deleted)" to the target once the executable
    // has been removed from disk, and the path is expected without it. The process folder must
    // exist first, so this follows addProcess.
    ASSERT_EQ(symlink("/opt/fixture/bin/tool (deleted)",
                      QFile::encodeName(proc.path() + QStringLiteral("/%1/exe").arg(c.pid)).constData()),
              0);
    const ProcProcessTable processes(proc.path());
    EXPECT_EQ(processes.allProcessIDs(), QList<pid_t>{c.pid});
    EXPECT_TRUE(processes.isAlive(c.pid));
    EXPECT_EQ(processes.owner(c.pid), c.owner) << "the effective user";
    EXPECT_EQ(processes.parent(c.pid), c.expectedParent);
    EXPECT_EQ(processes.arguments(c.pid), c.arguments);
    EXPECT_EQ(processes.executablePath(c.pid), QStringLiteral("/opt/fixture/bin/tool"));
    EXPECT_EQ(processes.startTime(c.pid), QDateTime::fromSecsSinceEpoch(1700000005, Qt::UTC));
    const auto usage = processes.taskUsage(c.pid);
    ASSERT_TRUE(usage);
    // User and system time together: 3 s + 0.5 s = 3.5 s.
    EXPECT_EQ(usage->busyNanoseconds, 3'500'000'000ull);
    EXPECT_EQ(usage->residentBytes, std::uint64_t(12 * page));
}

// The first command line holds NUL bytes, so its length is spelled out: 5 + 7 + 1 + 5 = 18 bytes,
// since a plain C string would end after "tool". "other" has no closing NUL and must still count
// as an argument. The second owner is not the user who creates the files, so the answer has to
// come from the status file and not from the folder's ownership.
INSTANTIATE_TEST_SUITE_P(
    Processes, ProcProcessTableFixtureTest,
    testing::Values(
        FixtureProcessCase{"users",
                           4100,
                           4000,
                           ::getuid(),
                           QByteArray("tool\0--flag\0\0last\0", 18),
                           4194560,
                           {"tool", "--flag", "", "last"},
                           4000},
        FixtureProcessCase{
            "another_users", 4101, 4100, ::getuid() + 1000, QByteArray("other", 5), 4194560, {"other"}, 4100},
        // A kernel thread: no command line, no parent, owned by the superuser.
        FixtureProcessCase{"kernel_thread", 2, 0, 0, QByteArray(), 0x00208040, {}, std::nullopt}),
    [](const testing::TestParamInfo<FixtureProcessCase>& info) { return std::string(info.param.name); });

TEST(ProcProcessTable, lists_only_process_folders_and_gives_nothing_for_one_gone_or_cut_short) {
    const FixtureProc proc;
    proc.addProcess(10, 1, ::getuid(), QByteArray("ten\0", 4));
    proc.addProcess(11, 1, ::getuid(), QByteArray("eleven\0", 7));
    // Not processes: a name with more than digits, 0, the self link's folder, a folder above the pid range.
    proc.addProcess(0, 1, ::getuid(), "zero");
    // A number parser that stops at the first letter would turn this name into 12.
    proc.write(QStringLiteral("12a/stat"), "12 (x) S 1");
    proc.write(QStringLiteral("self/stat"), "13 (x) S 1");
    // Larger than 2147483647, the highest value a 32-bit pid can hold, so a careless conversion
    // would wrap to some other number.
    proc.write(QStringLiteral("99999999999/stat"), "14 (x) S 1");
    // Files cut short or garbled.
    proc.write(QStringLiteral("20/stat"), "20 (cut) S 1 1 1");
    // Holds the real user only; the effective one, which owner reports, is cut off.
    proc.write(QStringLiteral("20/status"), "Name:\tcut\nUid:\t1000\n");
    // Has plenty of fields but no parentheses around the name, so there is no point from which to
    // count them.
    proc.write(QStringLiteral("21/stat"), "21 no parentheses S 1 1 1 0 -1 0 0 0 0 0 0 0 0 0 20 0 1 0 0 0 0\n");
    proc.write(QStringLiteral("21/status"), "Name:\tx\n");
    const ProcProcessTable processes(proc.path());
    QList<pid_t> listed = processes.allProcessIDs();
    // A folder is listed in no particular order, so the pids are sorted before they are compared.
    std::sort(listed.begin(), listed.end());
    // 20 and 21 are listed although their files are unusable: the folder alone makes a process,
    // for the listing as for isAlive.
    EXPECT_EQ(listed, (QList<pid_t>{10, 11, 20, 21}));
    for (const pid_t pid : {20, 21}) {
        // The cut line of 20 does contain a parent, 1, but a line without its later fields is
        // dropped as a whole.
        EXPECT_EQ(processes.parent(pid), std::nullopt) << pid;
        EXPECT_EQ(processes.startTime(pid), std::nullopt) << pid;
        EXPECT_EQ(processes.taskUsage(pid), std::nullopt) << pid;
        EXPECT_EQ(processes.owner(pid), std::nullopt) << pid;
        EXPECT_EQ(processes.arguments(pid), QStringList()) << pid;
        EXPECT_TRUE(processes.isAlive(pid)) << pid;
    }

    // Ended between the listing and the reading: every answer is the empty one.
    QDir(proc.path() + QStringLiteral("/11")).removeRecursively();
    EXPECT_FALSE(processes.isAlive(11));
    EXPECT_EQ(processes.parent(11), std::nullopt);
    EXPECT_EQ(processes.arguments(11), QStringList());
    EXPECT_EQ(processes.owner(11), std::nullopt);
    EXPECT_EQ(processes.executablePath(11), std::nullopt);
    EXPECT_EQ(processes.taskUsage(11), std::nullopt);
    // Listed again through the kept folder.
    proc.addProcess(12, 10, ::getuid(), QByteArray("twelve\0", 7));
    listed = processes.allProcessIDs();
    std::sort(listed.begin(), listed.end());
    // The same table object now leaves out 11 and finds 12, so it keeps no list from the earlier
    // call.
    EXPECT_EQ(listed, (QList<pid_t>{10, 12, 20, 21}));
    EXPECT_EQ(processes.parent(12), 10);

    // Without a tree, nothing at all.
    const ProcProcessTable none(proc.path() + QStringLiteral("/missing"));
    EXPECT_TRUE(none.allProcessIDs().isEmpty());
    EXPECT_FALSE(none.isAlive(10));
    EXPECT_EQ(none.arguments(10), QStringList());
}

TEST(ProcProcessTable, lists_a_table_larger_than_one_reading_of_the_folder) {
    const FixtureProc proc;
    // Far more entries than the listing buffer holds at once.
    for (int pid = 1000; pid < 3000; ++pid)
        QDir(proc.path()).mkpath(QString::number(pid));
    const ProcProcessTable processes(proc.path());
    QList<pid_t> listed = processes.allProcessIDs();
    // The size together with the lowest and highest pid shows up entries lost or repeated where
    // one reading of the folder ends and the next begins.
    EXPECT_EQ(listed.size(), 2000);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed.front(), 1000);
    EXPECT_EQ(listed.back(), 2999);
    // The first listing ran to the end of the folder; without going back to the start, a second
    // one would come out empty.
    EXPECT_EQ(processes.allProcessIDs().size(), 2000) << "listed again from the start";
}

TEST(ProcProcessTable, the_owner_of_a_real_process_is_its_user) {
    const ProcProcessTable processes;
    EXPECT_EQ(processes.owner(getpid()), ::geteuid());
}

} // namespace
