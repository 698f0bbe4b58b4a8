// The built program with its update feed pointed at an https server of the test's own, whose authority only
// SSL_CERT_FILE names, as for the program's other services. Automatic checks were chosen before, so the program
// asks the feed once it has started: the feed's request gets through, and so does the archive's once the user
// chooses to install the update found. An archive whose signature fails says so at once, though its server holds
// the connection open.

#include "support/AccessibleTexts.h"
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
        ASSERT_TRUE(m_texts.isRunning()) << m_texts.errorMessage().toStdString();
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

    test::LoopbackHttpsServer m_server;
    QTemporaryDir m_authorityFolder;
    // Made after the session bus of the base, and on it: the alerts are read as a screen reader reads them.
    test::AccessibleTexts m_texts;
};

TEST_F(UpdatesProgramX11Test, the_feed_is_asked_with_the_authorities_that_ssl_cert_file_names) {
    m_server.serve(feedPath, R"({"items": [{"version": "0.0.1", "url": "old.tar.gz"}]})");
    ASSERT_FALSE(launch().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return m_server.requestCount(feedPath) > 0; }, test::helperStartTimeout))
        << m_server.connectionCount() << " connection(s), none asked";
    EXPECT_TRUE(m_server.requests(feedPath).front().userAgent.startsWith(QLatin1String("Quayline/")));
}

// The archive the feed announced comes whole, and its server then holds the connection open. What the user pressed
// answers as soon as the announced bytes are in: the signature's failure, in front, not a transfer's time-out later.
TEST_F(UpdatesProgramX11Test, install_update_over_a_bad_signature_says_why_where_the_user_pressed) {
    const QByteArray archive(6836, 'A');
    test::LoopbackHttpsServer::Reply held;
    held.body = archive;
    held.holdOpen = true;
    m_server.serveReply(archivePath, held);
    m_server.serve(feedPath, R"({"items": [{"version": "9.9.9", "url": "quayline-9.9.9.tar.gz", "length": )" +
                                 QByteArray::number(archive.size()) + R"(, "signature": ")" +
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

    // The signature's verdict, not a time-out of the transfer.
    ASSERT_TRUE(
        waitUntil([&] { return !windowNamed(QStringLiteral("Update Error")).isEmpty(); }, test::helperStartTimeout));
    EXPECT_TRUE(m_texts.textsOfWindow(m_program.processId(), QStringLiteral("Update Error"))
                    .contains(QStringLiteral("The update's signature is not valid, so it was not installed.")))
        << m_texts.textsOfWindow(m_program.processId(), QStringLiteral("Update Error")).join(" | ").toStdString();
}

} // namespace
} // namespace quayline
