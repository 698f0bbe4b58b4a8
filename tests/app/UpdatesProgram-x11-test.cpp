// The built program with its update feed pointed at an https server of the test's own, whose authority only
// SSL_CERT_FILE names, as for the program's other services. Automatic checks were chosen before, so the program
// asks the feed once it has started: the feed's request gets through, and so does the archive's once the user
// chooses to install the update found. An archive whose signature fails says so in a window of its own.

#include "support/LoopbackHttpsServer.h"
#include "support/ProgramDock.h"
#include "support/ProgramDockTest.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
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

    // A feed of one release, 9.9.9, whose archive is signed by nobody's key.
    void publishUnsignedRelease() {
        const QByteArray archive(6836, 'A');
        m_server.serve(archivePath, archive);
        m_server.serve(feedPath, R"({"items": [{"version": "9.9.9", "url": "quayline-9.9.9.tar.gz", "length": )" +
                                     QByteArray::number(archive.size()) + R"(, "signature": ")" +
                                     QByteArray(64, '\x01').toBase64() + R"("}]})");
    }

    QString windowNamed(const QString& name) const {
        const auto found = session().run(QStringLiteral("xdotool"),
                                         {QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                                          QStringLiteral("--pid"), QString::number(m_program.processId()),
                                          QStringLiteral("--name"), QStringLiteral("^%1$").arg(name)});
        return found ? QString::fromLatin1(found->trimmed()).section(QLatin1Char('\n'), 0, 0) : QString();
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

TEST_F(UpdatesProgramX11Test, install_update_over_a_bad_signature_says_why_in_a_window) {
    publishUnsignedRelease();
    ASSERT_FALSE(launch().isEmpty());
    // The background check found the release and asks.
    QString found;
    ASSERT_TRUE(waitUntil([&] { return !(found = windowNamed(QStringLiteral("Software Update"))).isEmpty(); },
                          test::helperStartTimeout))
        << m_server.requestCount(feedPath) << " feed request(s)";
    // The settings window opens meanwhile, as a second launch asks.
    const QSet<QString> before = visibleWindows();
    {
        QProcess second;
        second.setProcessEnvironment(m_program.processEnvironment());
        second.setStandardOutputFile(QProcess::nullDevice());
        second.start(QStringLiteral(QUAYLINE_EXECUTABLE), {});
        ASSERT_TRUE(second.waitForFinished(30000));
    }
    ASSERT_FALSE(waitForNewWindow(before).isEmpty()) << "no settings window";
    // Install Update is the default button.
    ASSERT_TRUE(session().run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"),
                                                          found, QStringLiteral("key"), QStringLiteral("Return")}));

    ASSERT_TRUE(waitUntil([&] { return m_server.requestCount(archivePath) > 0; }, test::helperStartTimeout))
        << "the archive was not asked with the feed's trust";
    EXPECT_TRUE(waitUntil([&] { return !windowNamed(QStringLiteral("Update Error")).isEmpty(); },
                          test::helperStartTimeout));
}

} // namespace
} // namespace quayline
