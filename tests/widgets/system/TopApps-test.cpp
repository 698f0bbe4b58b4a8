// The process reader's groups, names and shares over the simulated process table, and the top apps sampler's first
// pass, list and icon cache on virtual time.

#include "widgets/system/SystemProcessReader.h"
#include "widgets/system/SystemSamplerRegistry.h"
#include "widgets/system/TopAppsSampler.h"

#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimProcessTable.h"
#include "platform/sim/SimSystemMonitors.h"
#include "platform/sim/SimWorkspace.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <unistd.h>

namespace quayline {
namespace {

using namespace std::chrono_literals;
using platform::sim::SimProcessTable;

constexpr std::uint64_t second = 1'000'000'000ull;

class TopAppsTest : public testing::Test {
protected:
    TopAppsTest() {
        const QString folder = m_desktop.fileLocations().roots().dataHome + QStringLiteral("/applications");
        QDir().mkpath(folder);
        m_editorEntry = folder + QStringLiteral("/org.example.Editor.desktop");
        QFile file(m_editorEntry);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Desktop Entry]\nType=Application\nName=Editor\nExec=/opt/editor/bin/editor %F\n");
        file.close();
        m_monitors->attachProcessTable(&m_desktop.processTable());
    }
    ~TopAppsTest() override {
        m_desktop.settle();
        SystemSamplerRegistry::install(nullptr, nullptr);
    }

    void add(pid_t pid, pid_t parent, QString path, std::uint64_t busy, QStringList arguments = {},
             std::optional<uid_t> owner = std::nullopt, qint64 started = 1000) {
        SimProcessTable::Process process;
        process.pid = pid;
        process.parent = parent;
        process.executablePath = std::move(path);
        process.arguments = arguments.isEmpty() && !process.executablePath.isEmpty()
                                ? QStringList{process.executablePath}
                                : std::move(arguments);
        process.startTime = QDateTime::fromMSecsSinceEpoch(started, Qt::UTC);
        process.usage = platform::ProcessTable::TaskUsage{busy, 1024 * 1024};
        process.owner = owner;
        m_desktop.processTable().addProcess(std::move(process));
    }
    void use(pid_t pid, std::uint64_t busy) {
        ASSERT_TRUE(m_desktop.processTable().setTaskUsage(pid, platform::ProcessTable::TaskUsage{busy, 1024 * 1024}));
    }

    SystemProcessReader reader() {
        platform::Platform& p = m_desktop.platform();
        return SystemProcessReader({m_monitors.get(), &p.workspace(), &p.desktopEntries()});
    }

    platform::sim::SimDesktop m_desktop;
    std::shared_ptr<platform::sim::SimSystemMonitors> m_monitors = std::make_shared<platform::sim::SimSystemMonitors>();
    QString m_editorEntry;
};

const SystemAppUsage* find(const std::vector<SystemAppUsage>& apps, const QString& name) {
    for (const SystemAppUsage& app : apps)
        if (app.name == name) return &app;
    return nullptr;
}

TEST_F(TopAppsTest, counts_an_applications_processes_and_those_it_started_together) {
    // The editor's own program, a helper it started and the helper's child, each at a path of no application.
    add(100, 1, QStringLiteral("/opt/editor/bin/editor"), 1 * second);
    add(101, 100, QStringLiteral("/usr/libexec/helper"), 1 * second);
    add(102, 101, QStringLiteral("/usr/lib/renderer/renderer"), 1 * second);
    // An app known only as a running application, and a helper of it.
    m_desktop.addApp({.pid = 150,
                      .bundleIdentifier = QStringLiteral("org.example.Mail"),
                      .name = QStringLiteral("Mail"),
                      .bundlePath = QStringLiteral("/apps/org.example.Mail.desktop")});
    add(150, 1, QStringLiteral("/opt/mail/mail"), 0);
    add(151, 150, QStringLiteral("/opt/mail/indexer"), 0);
    // Another user's busy process: counted too, named by its command name (its executable is not to be seen).
    add(200, 1, QStringLiteral("/usr/bin/other-users-daemon"), 0, {QStringLiteral("daemon: serving")}, getuid() + 1);
    SystemProcessReader r = reader();
    std::vector<SystemAppUsage> apps;
    EXPECT_FALSE(r.topApps(8, 10, apps));
    EXPECT_TRUE(apps.empty());

    use(100, 1 * second + second / 2);
    use(101, 1 * second + 3 * second / 10);
    use(102, 1 * second + 2 * second / 10);
    use(151, second / 10);
    ASSERT_TRUE(m_desktop.processTable().setTaskUsage(200, platform::ProcessTable::TaskUsage{100 * second, 1}));
    ASSERT_TRUE(r.topApps(8, 12, apps));
    ASSERT_EQ(apps.size(), 3u);
    EXPECT_EQ(apps[0].name, QStringLiteral("other-users-dae"));
    EXPECT_FALSE(apps[0].bundlePath);
    EXPECT_NEAR(apps[0].cpuPercent, 50 * 100, 1e-6);
    apps.erase(apps.begin());
    EXPECT_EQ(apps[0].id, m_editorEntry);
    EXPECT_EQ(apps[0].name, QStringLiteral("Editor"));
    EXPECT_EQ(apps[0].bundlePath, m_editorEntry);
    EXPECT_EQ(apps[0].bundleIdentifier, QStringLiteral("org.example.Editor"));
    EXPECT_NEAR(apps[0].cpuPercent, 50, 1e-9);
    EXPECT_EQ(apps[0].memory, 3u * 1024 * 1024);
    EXPECT_EQ(apps[1].name, QStringLiteral("Mail"));
    EXPECT_NEAR(apps[1].cpuPercent, 5, 1e-9);
    EXPECT_EQ(apps[1].memory, 2u * 1024 * 1024);

    // A limit of one keeps the busiest; a pass at the same moment gives no share to anyone.
    ASSERT_TRUE(r.topApps(1, 14, apps));
    ASSERT_EQ(apps.size(), 1u);
    EXPECT_EQ(apps[0].name, QStringLiteral("Editor"));
    EXPECT_EQ(apps[0].cpuPercent, 0);
    ASSERT_TRUE(r.topApps(8, 14, apps));
    EXPECT_TRUE(apps.empty());
}

// Another user's editor started a program whose name tells nothing: the editor's executable is not to be seen,
// so it is no installed application, and its command name names the child. The command name is cut to 15 bytes
// by the kernel, made whole again by the name the program was started under.
TEST_F(TopAppsTest, another_users_ancestor_names_a_process_by_its_command_name) {
    add(300, 1, QStringLiteral("/opt/editor/bin/editor"), 0, {QStringLiteral("editor")}, getuid() + 1);
    add(301, 300, QStringLiteral("/1.2"), 0);
    add(310, 1, QStringLiteral("/usr/sbin/long-named-service"), 0, {QStringLiteral("/usr/sbin/long-named-service")},
        getuid() + 1);
    add(311, 310, QStringLiteral("/2.0"), 0);
    SystemProcessReader r = reader();
    const SystemAppUsage group = r.groupOf(301, 300);
    EXPECT_FALSE(group.bundlePath) << "not the installed editor: its executable is not read";
    EXPECT_EQ(group.name, QStringLiteral("editor"));
    EXPECT_EQ(r.groupOf(311, 310).name, QStringLiteral("long-named-service"));
}

struct NameCase {
    const char* name;
    QString path;
    QStringList arguments;
    QStringList parentArguments; // empty: the parent is the first process
    QString expected;
};

class StandaloneNameTest : public TopAppsTest, public testing::WithParamInterface<NameCase> {};

TEST_P(StandaloneNameTest, names_a_process_of_no_application) {
    const NameCase& row = GetParam();
    pid_t parent = 1;
    if (!row.parentArguments.isEmpty()) {
        parent = 60;
        add(parent, 1, QString(), 0, row.parentArguments);
    }
    add(61, parent, row.path, 0, row.arguments);
    EXPECT_EQ(reader().groupOf(61, parent).name, row.expected);
    EXPECT_FALSE(reader().groupOf(61, parent).bundlePath);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, StandaloneNameTest,
    testing::Values(NameCase{"Executable", QStringLiteral("/usr/local/bin/node"), {}, {}, QStringLiteral("node")},
                    NameCase{"VersionUnderAShell",
                             QStringLiteral("/opt/tool/versions/1.2.3/bin/1.2.3"),
                             {},
                             {QStringLiteral("-zsh")},
                             QStringLiteral("tool")},
                    NameCase{"VersionUnderItsParent",
                             QStringLiteral("/opt/tool/1.2.3"),
                             {},
                             {QStringLiteral("/usr/bin/builder")},
                             QStringLiteral("builder")},
                    NameCase{"GenericName", QStringLiteral("/srv/game/bin/launcher"), {}, {}, QStringLiteral("game")},
                    NameCase{
                        "NoPathAVersion", QString(), {QStringLiteral("2.1")}, {}, QStringLiteral("Command Line Tool")},
                    NameCase{"NoPathNoArguments", QString(), {}, {}, QStringLiteral("Command Line Tool")}),
    [](const testing::TestParamInfo<NameCase>& info) { return info.param.name; });

TEST_F(TopAppsTest, groups_standalone_processes_by_name_and_a_reused_pid_as_a_new_process) {
    add(300, 1, QStringLiteral("/usr/local/bin/node"), 0);
    add(301, 1, QStringLiteral("/usr/local/bin/node"), 0);
    add(400, 1, QStringLiteral("/usr/bin/worker"), 5 * second);
    SystemProcessReader r = reader();
    std::vector<SystemAppUsage> apps;
    r.topApps(8, 0, apps);
    use(300, second / 2);
    use(301, second / 2);
    // The worker ended and its pid went to a new program that has used more time since its start than the old
    // one: it is not measured until its second pass, and is grouped afresh.
    add(400, 1, QStringLiteral("/usr/bin/compiler"), 9 * second, {}, std::nullopt, 2000);
    ASSERT_TRUE(r.topApps(8, 1, apps));
    ASSERT_EQ(apps.size(), 1u);
    EXPECT_EQ(apps[0].id, QStringLiteral("node"));
    EXPECT_FALSE(apps[0].bundlePath);
    EXPECT_NEAR(apps[0].cpuPercent, 100, 1e-9);
    EXPECT_EQ(find(apps, QStringLiteral("worker")), nullptr);
    use(400, 10 * second);
    ASSERT_TRUE(r.topApps(8, 2, apps));
    ASSERT_NE(find(apps, QStringLiteral("compiler")), nullptr);
    EXPECT_NEAR(find(apps, QStringLiteral("compiler"))->cpuPercent, 100, 1e-9);
    EXPECT_EQ(find(apps, QStringLiteral("worker")), nullptr);
}

TEST_F(TopAppsTest, names_a_process_from_its_second_pass_and_never_one_that_lived_within_a_pass) {
    add(500, 1, QStringLiteral("/usr/bin/make"), 0);
    add(501, 500, QStringLiteral("/usr/local/bin/node"), 0);
    SystemProcessReader r = reader();
    std::vector<SystemAppUsage> apps;
    r.topApps(8, 0, apps);
    EXPECT_EQ(m_monitors->factsReadCount(501), 0) << "the first pass only sets the baseline";
    // A compiler that starts and ends between two passes, and another node that lives on.
    add(502, 500, QStringLiteral("/usr/bin/cc"), 0);
    add(503, 500, QStringLiteral("/usr/local/bin/node"), 0);
    use(501, second / 2);
    ASSERT_TRUE(r.topApps(8, 1, apps));
    ASSERT_NE(find(apps, QStringLiteral("node")), nullptr);
    EXPECT_NEAR(find(apps, QStringLiteral("node"))->cpuPercent, 50, 1e-9);
    EXPECT_EQ(find(apps, QStringLiteral("node"))->memory, 1024u * 1024)
        << "the new one is counted from its second pass";
    EXPECT_EQ(m_monitors->factsReadCount(501), 1);
    EXPECT_LE(m_monitors->factsReadCount(500), 1) << "an ancestor is read once in a pass";
    ASSERT_TRUE(m_desktop.processTable().removeProcess(502));
    ASSERT_TRUE(r.topApps(8, 2, apps));
    EXPECT_EQ(m_monitors->factsReadCount(502), 0) << "never named";
    EXPECT_EQ(m_monitors->factsReadCount(501), 1) << "named once while it lives";
    EXPECT_EQ(find(apps, QStringLiteral("node"))->memory, 2u * 1024 * 1024);
}

class TopAppsSamplerTest : public TopAppsTest {
protected:
    TopAppsSamplerTest() { SystemSamplerRegistry::install(&m_desktop.platform(), m_monitors); }
};

TEST_F(TopAppsSamplerTest, a_pass_whose_sampler_went_meanwhile_still_ends) {
    add(100, 1, QStringLiteral("/opt/editor/bin/editor"), 0);
    std::shared_ptr<TopAppsSampler> sampler = SystemSamplerRegistry::topAppsSampler();
    ASSERT_TRUE(sampler);
    bool ended = false;
    sampler->refresh(3, [&ended] { ended = true; });
    sampler.reset();
    // The read finishes, then the sampler goes with the table, before its result is delivered.
    SystemSamplerRegistry::install(nullptr, nullptr);
    m_desktop.settle();
    EXPECT_TRUE(ended) << "the pass's caller is told it ended";
}

TEST_F(TopAppsSamplerTest, a_new_sampler_reads_twice_a_second_apart_then_publishes_and_prunes_its_icons) {
    add(100, 1, QStringLiteral("/opt/editor/bin/editor"), 0);
    add(300, 1, QStringLiteral("/usr/local/bin/node"), 0);
    const std::shared_ptr<TopAppsSampler> sampler = SystemSamplerRegistry::topAppsSampler();
    ASSERT_TRUE(sampler);
    QSignalSpy changed(sampler.get(), &TopAppsSampler::appsChanged);
    bool done = false;
    sampler->refresh(3, [&done] { done = true; });
    m_desktop.advance(900ms);
    EXPECT_FALSE(done);
    EXPECT_FALSE(sampler->apps());
    EXPECT_EQ(m_monitors->processReadCount(), 1);
    use(100, second / 10);
    m_desktop.advance(200ms);
    ASSERT_TRUE(done);
    EXPECT_EQ(m_monitors->processReadCount(), 2);
    ASSERT_TRUE(sampler->apps());
    ASSERT_EQ(sampler->apps()->size(), 2u);
    EXPECT_EQ(sampler->apps()->front().name, QStringLiteral("Editor"));
    EXPECT_EQ(changed.count(), 1);

    // The item builder caches the editor's icon; the node group has none and adds no entry.
    sampler->icons()[QStringLiteral("/gone.desktop")] = QImage(1, 1, QImage::Format_ARGB32);
    sampler->icons()[m_editorEntry] = QImage(2, 2, QImage::Format_ARGB32);
    // An identical list notifies no one; the icon of an app no longer listed goes.
    done = false;
    sampler->refresh(3, [&done] { done = true; });
    m_desktop.advance(3s);
    EXPECT_TRUE(done) << "a pass 3 s later is admitted";
    done = false;
    m_desktop.advance(3s);
    sampler->refresh(3, [&done] { done = true; });
    m_desktop.advance(600ms);
    ASSERT_TRUE(done);
    EXPECT_EQ(changed.count(), 2) << "the editor's share fell to 0 once, then stayed";
    EXPECT_EQ(sampler->icons().size(), 1u);
    EXPECT_TRUE(sampler->icons().contains(m_editorEntry));
}

} // namespace
} // namespace quayline
