// The built program on a private X display with pinned entries that other programs made hostile: an entry whose
// icon is a FIFO nobody writes must not keep the program from quitting.

#include "model/DockProfile.h"
#include "model/ProfileKeys.h"
#include "platform/PropertyListPreferencesDomain.h"
#include "platform/sim/SimDesktop.h"
#include "settings/store/ApplicationKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/EndProcess.h"
#include "support/PrivatePreferencesFolder.h"
#include "support/PrivateSessionBus.h"
#include "support/WaitUntil.h"
#include "support/X11Test.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>

#include <csignal>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quayline {
namespace {

using namespace std::chrono_literals;
using test::waitUntil;

// Pins a desktop entry whose icon path is a pipe, starts the built executable on that profile,
// asks it to quit in one of two ways and checks for a clean exit. SetUp has to finish the pipe,
// the entry and the preferences file before the program starts, since the program reads them from
// disk. The test body holds the request back until the log shows an init step and a window is
// visible. Each case gets its own fixture, so no process, bus or folder carries over from one to
// the other.
enum class Quit { sigterm, busQuit };

struct QuitCase {
    const char* name;
    Quit request;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in QuitCase's namespace;
// failure messages then show the row's name.
void PrintTo(const QuitCase& row, std::ostream* os) {
    *os << row.name;
}

class FifoIconProgram : public test::X11Test, public ::testing::WithParamInterface<QuitCase> {
protected:
    void SetUp() override {
        X11Test::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be asked
        // for here.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_TRUE(m_bus.isRunning()) << m_bus.errorMessage().toStdString();
        const QString data = m_folder.fileLocations().roots().dataHome;
        m_fifo = data + QStringLiteral("/pipe-icon.png");
        // Opening a FIFO for reading blocks until some process opens it for writing, and no one
        // does so before TearDown.
        ASSERT_EQ(::mkfifo(QFile::encodeName(m_fifo).constData(), 0600), 0);
        ASSERT_TRUE(QDir().mkpath(data + QStringLiteral("/applications")));
        const QString entry = data + QStringLiteral("/applications/org.example.Pipe.desktop");
        QFile file(entry);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Desktop Entry]\nType=Application\nName=Pipe\nExec=true\nIcon=" + m_fifo.toUtf8() + "\n");
        file.close();

        platform::PropertyListPreferencesDomain domain(
            QStringLiteral("com.vovudidazov.quayline"),
            m_folder.fileLocations().preferencesFile(QStringLiteral("com.vovudidazov.quayline")),
            m_desktop.platform().scheduler());
        // The store is handed the address of a local, so it must be detached before SetUp returns.
        SettingsStore::install(&domain);
        SettingsStore::write(SettingsKeys::hasCompletedOnboarding(), true);
        SettingsStore::write(SettingsKeys::debugModeEnabled(), true);
        DockProfile profile = DockProfile::builtInDefault();
        profile.configuration.pinnedItems.insert(
            profile.configuration.pinnedItems.begin(),
            DockItem::app(QStringLiteral("org.example.Pipe"), QStringLiteral("Pipe"), std::nullopt, entry));
        SettingsStore::write(SettingsKeys::dockProfiles(), {profile});
        // Not an ASSERT: its early return would skip the detaching below and leave the store
        // pointing at a destroyed domain.
        EXPECT_TRUE(domain.flush());
        SettingsStore::install(nullptr);
    }
    void TearDown() override {
        // TearDown also runs after a failed SetUp or test body, when the program may never have
        // started or may still be running.
        if (m_program.state() != QProcess::NotRunning) {
            m_program.kill();
            m_program.waitForFinished(5000);
        }
        // A reader still blocked in the FIFO's open is let go.
        const int writer = ::open(QFile::encodeName(m_fifo).constData(), O_WRONLY | O_NONBLOCK);
        // With O_NONBLOCK the open fails at once when no reader waits, so TearDown cannot hang on
        // the pipe itself; an empty m_fifo fails too.
        if (writer >= 0) ::close(writer);
    }

    QString log() const { return QString::fromUtf8(m_folder.debugLog()); }
    // Whether a window of the program is mapped: its dock, whose pinned icons have asked for their entries.
    bool showsAWindow() const {
        const auto out =
            session().run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                      QStringLiteral("--classname"), QStringLiteral("^quayline$")});
        // A failed search and a blank answer both count as no window, so the caller's wait simply
        // asks again.
        return out && !out->trimmed().isEmpty();
    }

    test::PrivatePreferencesFolder m_folder;
    test::PrivateSessionBus m_bus;
    platform::sim::SimDesktop m_desktop;
    QString m_fifo;
    // Declared last and so destroyed first, before the bus and the folder the program works with.
    QProcess m_program;
};

TEST_P(FifoIconProgram, a_pinned_entry_whose_icon_is_a_fifo_still_lets_the_program_quit_promptly) {
    m_program.setStandardOutputFile(QProcess::nullDevice());
    m_program.start(QStringLiteral(QUAYLINE_EXECUTABLE), {});
    ASSERT_TRUE(m_program.waitForStarted(int(test::helperStartTimeout.count())));
    ASSERT_TRUE(waitUntil([&] { return log().contains(QLatin1String("[Init] step 12")); }, test::helperStartTimeout))
        << log().toStdString();
    ASSERT_TRUE(waitUntil([&] { return showsAWindow(); }, test::helperStartTimeout));

    QElapsedTimer clock;
    clock.start();
    // The bus request waits for its reply, so a program that never answers fails there, before the
    // wait for its end.
    if (GetParam().request == Quit::sigterm)
        test::signalProcess(m_program, SIGTERM);
    else
        ASSERT_TRUE(
            session().run(QStringLiteral("dbus-send"), {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                                                        QStringLiteral("--dest=com.vovudidazov.quayline"),
                                                        QStringLiteral("/com/vovudidazov/quayline"),
                                                        QStringLiteral("com.vovudidazov.quayline.Application.Quit")}));
    // Held by the pipe, the program would never end; its own bound on the pool is a second, and a loaded machine
    // stretches the rest of its shutdown under the sanitizers.
    EXPECT_TRUE(waitUntil([&] { return m_program.state() == QProcess::NotRunning; }, 15s))
        << "still running " << clock.elapsed() << " ms after the request";
    // Death by an unhandled SIGTERM would be reported as CrashExit, so the Sigterm case passes
    // only if the program catches the signal and returns 0.
    EXPECT_EQ(m_program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_program.exitCode(), 0);
    EXPECT_TRUE(log().contains(QLatin1String("[Shutdown] step 7"))) << log().toStdString();
}

// The names become test name suffixes, such as the one ending in "/Sigterm", so they must be
// unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Requests, FifoIconProgram,
                         ::testing::Values(QuitCase{"Sigterm", Quit::sigterm}, QuitCase{"BusQuit", Quit::busQuit}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quayline
