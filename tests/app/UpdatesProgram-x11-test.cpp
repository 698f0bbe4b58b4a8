// The built program with its update feed pointed at an https server of the test's own, whose authority only
// SSL_CERT_FILE names, as for the program's other services. Automatic checks were chosen before, so the program
// asks the feed once it has started: the feed's request gets through, and so does the archive's once the user
// chooses to install the update found. An archive whose signature fails says so in front, even when the user has
// turned to another program while it downloaded.

#include "support/LoopbackHttpsServer.h"
#include "support/ProgramDock.h"
#include "support/ProgramDockTest.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QTemporaryDir>

namespace quayline {
namespace {

using test::waitUntil;

const QString feedPath = QStringLiteral("/feed.json");
const QString archivePath = QStringLiteral("/quayline-9.9.9.tar.gz");

class UpdatesProgramX11Test : public test::ProgramDockTest {
protected:
    void SetUp() override {
        ProgramDockTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(m_server.isRunning()) << m_server.errorText().toStdString();
        QFile authority(m_authorityFolder.filePath(QStringLiteral("ca.pem")));
        ASSERT_TRUE(authority.open(QIODevice::WriteOnly));
        authority.write(m_server.caCertificate().toPem());
        authority.close();
        // The user answered the question about automatic checks on an earlier run.
        const QString state = m_folder.fileLocations().updaterStateFile();
        ASSERT_TRUE(QDir().mkpath(QFileInfo(state).absolutePath()));
        QFile stateFile(state);
        ASSERT_TRUE(stateFile.open(QIODevice::WriteOnly));
        stateFile.write(R"({"automaticallyChecksForUpdates": true})");
        stateFile.close();

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus.address());
        environment.insert(QStringLiteral("QUAYLINE_UPDATE_FEED_URL"),
                           m_server.baseUrl().resolved(QUrl(feedPath.mid(1))).toString());
        environment.insert(QStringLiteral("SSL_CERT_FILE"), authority.fileName());
        m_program.setProcessEnvironment(environment);
    }

    QString windowNamed(const QString& name) const {
        const auto found =
            session().run(QStringLiteral("xdotool"),
                          {QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                           QStringLiteral("--pid"), QString::number(m_program.processId()), QStringLiteral("--name"),
                           QStringLiteral("^%1$").arg(name)});
        return found ? QString::fromLatin1(found->trimmed()).section(QLatin1Char('\n'), 0, 0) : QString();
    }

    QString activeWindow() const {
        const auto active = session().run(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")});
        return active ? QString::fromLatin1(active->trimmed()) : QString();
    }
    // Whether `upper` is stacked above `lower` among the managed windows.
    bool stackedAbove(const QString& upper, const QString& lower) const {
        const auto stacking = session().run(QStringLiteral("xprop"),
                                            {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
        if (!stacking) return false;
        QList<quint64> order;
        for (const QByteArray& part : stacking->mid(stacking->indexOf('#') + 1).split(','))
            order << part.trimmed().toULongLong(nullptr, 16);
        const qsizetype above = order.indexOf(upper.toULongLong());
        const qsizetype below = order.indexOf(lower.toULongLong());
        return above >= 0 && below >= 0 && above > below;
    }

    test::LoopbackHttpsServer m_server;
    QTemporaryDir m_authorityFolder;
};

TEST_F(UpdatesProgramX11Test, the_feed_is_asked_with_the_authorities_that_ssl_cert_file_names) {
    m_server.serve(feedPath, R"({"items": [{"version": "0.0.1", "url": "old.tar.gz"}]})");
    ASSERT_FALSE(launch().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return m_server.requestCount(feedPath) > 0; }, test::helperStartTimeout))
        << m_server.connectionCount() << " connection(s), none asked";
    EXPECT_TRUE(m_server.requests(feedPath).front().userAgent.startsWith(QLatin1String("Quayline/")));
}

// The download takes a few seconds, and the user turns to a terminal meanwhile: the window manager keeps a window
// that maps without the user's asking below the focused one, so the failure must not wait in a window of its own.
TEST_F(UpdatesProgramX11Test, install_update_over_a_bad_signature_says_why_where_the_user_pressed) {
    m_server.trickle(archivePath, 64, 0.05);
    m_server.serve(feedPath, R"({"items": [{"version": "9.9.9", "url": "quayline-9.9.9.tar.gz", "length": 64,)"
                             R"( "signature": ")" +
                                 QByteArray(64, '\x01').toBase64() + R"("}]})");
    ASSERT_FALSE(launch().isEmpty());
    // The background check found the release and asks.
    QString found;
    ASSERT_TRUE(waitUntil([&] { return !(found = windowNamed(QStringLiteral("Software Update"))).isEmpty(); },
                          test::helperStartTimeout))
        << m_server.requestCount(feedPath) << " feed request(s)";
    // Install Update is the default button.
    ASSERT_TRUE(session().run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"),
                                                          found, QStringLiteral("key"), QStringLiteral("Return")}));
    ASSERT_TRUE(waitUntil([&] { return m_server.requestCount(archivePath) > 0; }, test::helperStartTimeout))
        << "the archive was not asked with the feed's trust";

    QProcess terminal;
    terminal.start(QStringLiteral("xterm"), {QStringLiteral("-title"), QStringLiteral("terminal")});
    ASSERT_TRUE(terminal.waitForStarted());
    const auto guard = qScopeGuard([&] {
        terminal.kill();
        terminal.waitForFinished();
    });
    QString xterm;
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto ids =
                session().run(QStringLiteral("xdotool"),
                              {QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                               QStringLiteral("--name"), QStringLiteral("^terminal$")});
            xterm = ids ? QString::fromLatin1(ids->trimmed()).section(QLatin1Char('\n'), 0, 0) : QString();
            return !xterm.isEmpty() && activeWindow() == xterm;
        },
        test::helperStartTimeout));

    // What the user pressed answers: the failure and its reason stand in front.
    QString error;
    ASSERT_TRUE(waitUntil([&] { return !(error = windowNamed(QStringLiteral("Update Error"))).isEmpty(); },
                          test::helperStartTimeout));
    EXPECT_TRUE(waitUntil([&] { return stackedAbove(error, xterm); })) << "the failure waits behind the terminal";
}

} // namespace
} // namespace quayline
