/*
 * Keeps one X session in statics for a whole suite: startSession() brings up the server, the
 * environment and the application in that order. A failure is stored in s_failure, and SetUp()
 * then fails each test with that text.
 */
#include "support/X11Test.h"

#include "support/WaitUntil.h"

#include <QSystemTrayIcon>

namespace quayline::test {

std::unique_ptr<XvfbSession> X11Test::s_session;
std::unique_ptr<ScopedEnvironmentVariable> X11Test::s_display;
std::unique_ptr<ScopedEnvironmentVariable> X11Test::s_qpaPlatform;
std::unique_ptr<QApplication> X11Test::s_application;
QString X11Test::s_failure;

void X11Test::startSession(XvfbSession::Options options) {
    s_failure.clear();
    if (QCoreApplication::instance()) {
        s_failure = QStringLiteral("an application exists already; the x11 fixture must make it");
        return;
    }
    s_session = std::make_unique<XvfbSession>(options);
    if (!s_session->isRunning()) {
        s_failure = s_session->errorMessage();
        return;
    }
    // Both variables must be set before the application is made, since its constructor picks the
    // platform plugin and connects to the display.
    s_display = std::make_unique<ScopedEnvironmentVariable>("DISPLAY", s_session->display().toLatin1());
    s_qpaPlatform = std::make_unique<ScopedEnvironmentVariable>("QT_QPA_PLATFORM", QByteArray("xcb"));
    // QApplication keeps references to these for its whole life.
    static int argc = 1;
    static char name[] = "quayline-x11-test";
    static char* argv[] = {name, nullptr};
    s_application = std::make_unique<QApplication>(argc, argv);
    if (options.tray && !waitUntil([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, helperStartTimeout))
        s_failure = QStringLiteral("the application does not see trayer's system tray");
}

void X11Test::endSession() {
    // Reverse order of the start: the application closes its connection while the server still
    // runs. After a partial start, resetting an empty pointer does nothing.
    s_application.reset();
    s_qpaPlatform.reset();
    s_display.reset();
    s_session.reset();
}

void X11Test::SetUp() {
    ASSERT_TRUE(s_failure.isEmpty()) << s_failure.toStdString();
    ASSERT_TRUE(s_application) << "the suite did not start a session";
}

} // namespace quayline::test
