#pragma once

#include "support/PrivatePreferencesFolder.h"
#include "support/PrivateSessionBus.h"
#include "support/X11Test.h"

#include <QProcess>
#include <QSet>
#include <QString>

#include <chrono>

namespace quayline::test {

// Base of the suites that run the real quayline program on a private display, as a new user: empty preference
// folders, a private session bus, and the program ended at the end of each test. Suites that include this header
// define QUAYLINE_EXECUTABLE.
class ProgramDockTest : public X11Test {
protected:
    // `stopWait`: how long the program may take to quit once asked at the end of a test.
    explicit ProgramDockTest(std::chrono::milliseconds stopWait = std::chrono::seconds(10))
        : m_stopWait(stopWait) {}

    void SetUp() override;
    void TearDown() override;

#ifdef QUAYLINE_EXECUTABLE
    // Writes the finished onboarding and `entries` (see writeProgramPreferences) and starts the program with its
    // output dropped; the id of its dock window once it shows, or empty (with the step that failed reported).
    QString launch(const QString& entries = {}) {
        return launchProgram(QStringLiteral(QUAYLINE_EXECUTABLE), entries);
    }
#endif

    // The program's visible windows, and the first one that is not among `before` once it shows (empty if none).
    QSet<QString> visibleWindows() const;
    QString waitForNewWindow(const QSet<QString>& before) const;
    // Whether the X keyboard focus comes to one of the program's windows that are not among `before`: the panel's
    // own, which need not be the one waitForNewWindow gave (its backing is new too). Only then does typing reach it.
    bool waitForKeyboardOnNewWindow(const QSet<QString>& before) const;

    PrivatePreferencesFolder m_folder;
    PrivateSessionBus m_bus;
    QProcess m_program;

private:
    QString launchProgram(const QString& executable, const QString& entries);

    std::chrono::milliseconds m_stopWait;
};

} // namespace quayline::test
