/*
 * Runs the real program for one test and finds its windows. SetUp stops at the first part that is
 * not usable, launchProgram writes the preferences before the start so the program reads them as
 * it comes up, and TearDown ends the process. The window queries go by m_program's process id, so
 * they need a launch first.
 */
#include "support/ProgramDockTest.h"

#include "support/ProgramDock.h"

namespace quayline::test {

void ProgramDockTest::SetUp() {
    X11Test::SetUp();
    // A fatal assertion in the base SetUp returns only from that function, so it has to be checked
    // for here.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(m_folder.isValid());
    ASSERT_TRUE(m_bus.isRunning()) << m_bus.errorMessage().toStdString();
}

void ProgramDockTest::TearDown() {
    if (m_program.state() == QProcess::NotRunning) return;
    m_program.terminate();
    if (!m_program.waitForFinished(int(m_stopWait.count()))) m_program.kill();
    // Returns at once if the program has already quit; after kill() it lets QProcess collect the
    // exit.
    m_program.waitForFinished(5000);
}

QString ProgramDockTest::launchProgram(const QString& executable, const QString& entries) {
    if (!writeProgramPreferences(m_folder, entries)) {
        ADD_FAILURE() << "the preferences could not be written";
        return {};
    }
    m_program.setStandardOutputFile(QProcess::nullDevice());
    m_program.start(executable, {});
    if (!m_program.waitForStarted()) {
        ADD_FAILURE() << "the program did not start: " << m_program.errorString().toStdString();
        return {};
    }
    const QString window = waitForDockWindow(session(), m_program.processId());
    if (window.isEmpty()) ADD_FAILURE() << "no dock window showed";
    return window;
}

QSet<QString> ProgramDockTest::visibleWindows() const {
    return test::visibleWindows(session(), m_program.processId());
}

QString ProgramDockTest::waitForNewWindow(const QSet<QString>& before) const {
    return test::waitForNewWindow(session(), m_program.processId(), before);
}

bool ProgramDockTest::waitForKeyboardOnNewWindow(const QSet<QString>& before) const {
    return waitUntil([&] {
        const std::optional<QByteArray> focus =
            session().run(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")});
        if (!focus) return false;
        // Base 0 reads decimal or 0x-prefixed text and number() writes decimal, so 0x1400003
        // becomes 20971523.
        const QString holder = QString::number(QString::fromUtf8(*focus).trimmed().toULongLong(nullptr, 0));
        return !before.contains(holder) && visibleWindows().contains(holder);
    });
}

} // namespace quayline::test
