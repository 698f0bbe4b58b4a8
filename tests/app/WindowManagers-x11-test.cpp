// The built `quayline` program, started with empty preference folders as a new user's are, under window managers
// other than the openbox the other suites use, on a 1600 x 900 screen: where its dock goes beside the manager's own
// panel.

#include "QuaylineProgramRun.h"
#include "support/PrivatePreferencesFolder.h"
#include "support/PrivateSessionBus.h"
#include "support/WaitUntil.h"
#include "support/X11Test.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>

#include <memory>

namespace quayline::test {
namespace {

using Manager = XvfbSession::Options::Manager;

const QString quaylineExecutable = QStringLiteral(QUAYLINE_EXECUTABLE);

class ProgramUnderAManager : public X11Test {
protected:
    static void startUnder(Manager manager) { startSession({.width = 1600, .height = 900, .manager = manager}); }

    void SetUp() override {
        X11Test::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_TRUE(m_bus.isRunning()) << m_bus.errorMessage().toStdString();
    }
    void TearDown() override {
        if (!m_process || m_process->state() == QProcess::NotRunning) return;
        m_process->kill();
        m_process->waitForFinished(5000);
    }

    void startDock() {
        m_process = std::make_unique<QProcess>();
        m_process->setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        m_process->setStandardOutputFile(QProcess::nullDevice());
        m_process->start(quaylineExecutable, {});
        ASSERT_TRUE(m_process->waitForStarted(int(helperStartTimeout.count())));
        ASSERT_TRUE(waitUntil([&] { return dockWindow(session()).has_value(); }, helperStartTimeout))
            << "no dock window";
    }

    // The current desktop's work area as the window manager wrote it (top-left origin).
    QRect workArea() const {
        const auto out =
            session().run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_WORKAREA")});
        const auto match = QRegularExpression(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)"))
                               .match(out ? QString::fromLatin1(*out) : QString());
        if (!match.hasMatch()) return {};
        return QRect(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt(),
                     match.captured(4).toInt());
    }

    // The manager's own panel along the bottom is announced only through the work area: the dock rests on its
    // top edge, over no part of it.
    void restsAboveTheManagersPanel() {
        const QRect work = workArea();
        ASSERT_TRUE(work.isValid());
        ASSERT_LT(work.bottom(), 899) << "the manager shows no panel along the bottom";
        ASSERT_NO_FATAL_FAILURE(startDock());
        std::optional<WindowGeometry> dock;
        EXPECT_TRUE(waitUntil([&] {
            dock = dockWindow(session());
            return dock && dock->frame.bottom() == work.bottom();
        })) << "the dock window ends at y = "
            << (dock ? dock->frame.bottom() + 1 : -1) << ", the work area at " << work.bottom() + 1;
        EXPECT_TRUE(work.contains(dock->frame)) << "the dock window leaves the work area";
    }

    PrivatePreferencesFolder m_folder;
    PrivateSessionBus m_bus;
    std::unique_ptr<QProcess> m_process;
};

// fluxbox's toolbar along the bottom.
class ProgramUnderFluxbox : public ProgramUnderAManager {
public:
    static void SetUpTestSuite() { startUnder(Manager::fluxbox); }
};

TEST_F(ProgramUnderFluxbox, the_dock_rests_above_the_toolbar) {
    restsAboveTheManagersPanel();
}

// icewm's taskbar along the bottom.
class ProgramUnderIcewm : public ProgramUnderAManager {
public:
    static void SetUpTestSuite() { startUnder(Manager::icewm); }
};

TEST_F(ProgramUnderIcewm, the_dock_rests_above_the_taskbar) {
    restsAboveTheManagersPanel();
}

} // namespace
} // namespace quayline::test
