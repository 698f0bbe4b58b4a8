/*
 * Takes the updater through whole rounds, from feed check through download, signature check,
 * unpacking and installation to relaunch, with real files in a temporary folder and a small HTTP
 * server on the loopback interface. A test publishes a feed, builds an updater, starts a check and
 * waits until the delegate records an end or the termination counter moves. Delegate and driver
 * record what they are told, and the driver answers its questions at once, so no user is needed.
 * Further tests put the archive rules and the conditions for starting to the proof without a
 * server.
 */
#include "platform/x11/X11Updater.h"

#include "platform/x11/UpdateArchive.h"
#include "platform/x11/UpdateSignature.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <archive.h>
#include <archive_entry.h>
#include <openssl/evp.h>

#include <map>

using namespace platform;
using platform::x11::UpdateArchive;
using platform::x11::X11Updater;

namespace {

// --- Fixtures: a signing key, archives, a feed server on the loopback interface ---

class SigningKey {
public:
    // Each object makes a fresh Ed25519 pair, so a signature from one key does not verify under
    // another; the test of a bad signature relies on that.
    SigningKey()
        : m_key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"), &EVP_PKEY_free) {}
    QString publicKey() const {
        unsigned char raw[32];
        // OpenSSL reads this as the room in the buffer and writes back the bytes used. A raw
        // Ed25519 public key has 32 bytes, which become 44 characters of base64.
        size_t length = sizeof raw;
        EVP_PKEY_get_raw_public_key(m_key.get(), raw, &length);
        return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(raw), int(length)).toBase64());
    }
    QByteArray sign(const QByteArray& data) const {
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
        // Ed25519 hashes internally, so the digest argument must stay null and the message is
        // signed by one EVP_DigestSign call instead of in pieces. The signature has 64 bytes, the
        // size of the buffer below.
        EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, m_key.get());
        unsigned char signature[64];
        size_t length = sizeof signature;
        EVP_DigestSign(context.get(), signature, &length, reinterpret_cast<const unsigned char*>(data.constData()),
                       size_t(data.size()));
        return QByteArray(reinterpret_cast<const char*>(signature), int(length));
    }

private:
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> m_key;
};

struct ArchiveEntry {
    QString name;
    QByteArray content;
    // An entry given by name and content alone is a regular file. For other types makeArchive
    // leaves the content out, and linkTarget matters only for a symbolic link.
    int type = AE_IFREG;
    QString linkTarget = {};
};

QByteArray makeArchive(const QList<ArchiveEntry>& entries) {
    // libarchive writes straight into this memory and keeps the pointer, so the buffer must not be
    // resized or reallocated before the writer is closed. A packed archive has to fit into the 4
    // MiB.
    QByteArray buffer(4 * 1024 * 1024, '\0');
    size_t used = 0;
    archive* writer = archive_write_new();
    archive_write_add_filter_gzip(writer);
    archive_write_set_format_pax_restricted(writer);
    archive_write_open_memory(writer, buffer.data(), size_t(buffer.size()), &used);
    for (const ArchiveEntry& item : entries) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, item.name.toUtf8().constData());
        archive_entry_set_filetype(entry, item.type);
        archive_entry_set_perm(entry, 0755);
        if (item.type == AE_IFLNK) archive_entry_set_symlink(entry, item.linkTarget.toUtf8().constData());
        // The size belongs to the header, and a tar header stands before its data, so it must be
        // set before archive_write_header. Folders and links carry no data and get 0.
        archive_entry_set_size(entry, item.type == AE_IFREG ? item.content.size() : 0);
        archive_write_header(writer, entry);
        if (item.type == AE_IFREG) archive_write_data(writer, item.content.constData(), size_t(item.content.size()));
        archive_entry_free(entry);
    }
    // Closing flushes the gzip filter and writes the end of the archive, so `used` is final only
    // after this; truncating earlier would cut off the tail.
    archive_write_close(writer);
    archive_write_free(writer);
    buffer.truncate(qsizetype(used));
    return buffer;
}

// Serves fixed bodies by path over plain HTTP on 127.0.0.1 and counts the requests.
class LoopbackServer : public QObject {
public:
    LoopbackServer() {
        // With no port given the system picks a free one, which url() reads back. Test runs side
        // by side therefore do not compete for a port.
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal can stand for several waiting sockets, so the loop takes
            // them until none is left.
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QUrl url(const QString& path) const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
    }
    void serve(const QString& path, QByteArray body) { m_bodies[path] = std::move(body); }
    // Announces `size` bytes and sends one every 100 ms.
    void trickle(const QString& path, qint64 size) { m_trickles[path] = size; }
    // Sends the body without announcing its length, and keeps the connection open after it.
    void holdOpen(const QString& path, QByteArray body) { m_held[path] = std::move(body); }
    int requests(const QString& path) const { return m_requests.value(path); }

private:
    void answer(QTcpSocket* socket) {
        // A request may arrive in pieces, so its bytes are gathered for each socket until the
        // blank line that ends the headers. Until then answer() returns and waits for the next
        // readyRead.
        QByteArray& request = m_pending[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n")) return;
        // The path is the second word of the request line: "GET /feed.json HTTP/1.1" gives
        // "/feed.json". It is copied out before the next line, because `request` refers into
        // m_pending and dangles once the entry is removed.
        const QString path = QString::fromLatin1(request.split(' ').value(1));
        m_pending.remove(socket);
        ++m_requests[path];
        // Held bodies are looked up first, then trickled ones, then the plain ones. A test can
        // thus publish an update as usual and change only how its archive is delivered, without
        // taking the plain body away.
        if (const auto held = m_held.find(path); held != m_held.end()) {
            // Without a Content-Length, HTTP marks the end of the body by closing the connection,
            // which does not happen here. The client has to know from elsewhere when it has
            // everything.
            socket->write("HTTP/1.1 200 OK\r\n\r\n" + held->second);
            return;
        }
        if (const auto trickled = m_trickles.find(path); trickled != m_trickles.end()) {
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(trickled->second) + "\r\n\r\n");
            // The timer is a child of the socket and dies with it, so the drip ends when the
            // client hangs up. At 100 ms a byte it brings about ten bytes a second.
            auto* drip = new QTimer(socket);
            connect(drip, &QTimer::timeout, socket, [socket] { socket->write("T"); });
            drip->start(100);
            return;
        }
        // A path that nobody registered gets a 404 with an empty body, and the request still
        // counts.
        const auto found = m_bodies.find(path);
        const QByteArray status = found == m_bodies.end() ? "404 Not Found" : "200 OK";
        const QByteArray body = found == m_bodies.end() ? QByteArray() : found->second;
        socket->write("HTTP/1.1 " + status + "\r\nContent-Length: " + QByteArray::number(body.size()) +
                      "\r\nConnection: close\r\n\r\n" + body);
        // disconnectFromHost lets the bytes already written go out before it closes the socket.
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    std::map<QString, QByteArray> m_bodies;
    std::map<QString, qint64> m_trickles;
    std::map<QString, QByteArray> m_held;
    QHash<QString, int> m_requests;
    QHash<QTcpSocket*, QByteArray> m_pending;
};

class RecordingDelegate : public UpdaterDelegate {
public:
    QSet<QString> channels;
    std::optional<UpdateItem> found;
    std::optional<UpdaterError> notFound, aborted, downloadFailed;

    QSet<QString> allowedChannels(Updater&) override { return channels; }
    void didFindValidUpdate(Updater&, const UpdateItem& item) override { found = item; }
    void didNotFindUpdate(Updater&, const UpdaterError& error) override { notFound = error; }
    void didAbortWithError(Updater&, const UpdaterError& error) override { aborted = error; }
    void failedToDownloadUpdate(Updater&, const UpdateItem&, const UpdaterError& error) override {
        downloadFailed = error;
    }
    // True only for a round that ended in one of the three recorded failures. A successful
    // installation shows in m_terminations and a dismissed offer in the driver's calls, so tests
    // that expect those have to watch them as well.
    bool ended() const { return notFound || aborted || downloadFailed; }
};

class RecordingDriver : public UpdateUserDriver {
public:
    // Holds the steps in order, so that a test can compare the whole sequence. Sizes and progress
    // go into fields of their own, because how often they are reported depends on how the data
    // arrives.
    QStringList calls;
    UpdateChoice foundChoice = UpdateChoice::install;
    std::optional<UpdateItemState> foundState;
    quint64 expectedLength = 0, received = 0;
    // Starts at -1, so that progress that was not reported at all can be told from a report of 0.
    double extraction = -1;
    std::optional<bool> relaunched;

    int permissionRequests = 0; // kept apart from `calls`: asked on its own turn after start

    // Only counted: the reply is left uncalled, so the question stays open until a test makes the
    // choice through the updater itself.
    void showUpdatePermissionRequest(std::function<void(bool)>) override { ++permissionRequests; }
    void showUserInitiatedUpdateCheck(std::function<void()>) override { calls << QStringLiteral("checking"); }
    void showUpdateFound(const UpdateItem&, const UpdateItemState& state,
                         std::function<void(UpdateChoice)> reply) override {
        calls << QStringLiteral("found");
        foundState = state;
        // The reply is called from inside the callback, so the updater has to cope with an answer
        // that comes before showUpdateFound returns.
        reply(foundChoice);
    }
    void showUpdateNotFound(const UpdaterError&, std::function<void()> ack) override {
        calls << QStringLiteral("notFound");
        ack();
    }
    void showUpdaterError(const UpdaterError&, std::function<void()> ack) override {
        calls << QStringLiteral("error");
        ack();
    }
    void showDownloadInitiated(std::function<void()>) override { calls << QStringLiteral("download"); }
    void showDownloadDidReceiveExpectedContentLength(quint64 length) override { expectedLength = length; }
    // Each report is the size of one piece and not a running total, so the pieces are added up
    // here.
    void showDownloadDidReceiveData(quint64 length) override { received += length; }
    void showDownloadDidStartExtractingUpdate() override { calls << QStringLiteral("extract"); }
    void showExtractionReceivedProgress(double progress) override { extraction = progress; }
    void showReadyToInstallAndRelaunch(std::function<void(UpdateChoice)> reply) override {
        calls << QStringLiteral("ready");
        reply(UpdateChoice::install);
    }
    void showInstallingUpdate(bool, std::function<void()>) override { calls << QStringLiteral("installing"); }
    void showUpdateInstalledAndRelaunched(bool relaunchedCopy, std::function<void()> ack) override {
        calls << QStringLiteral("installed");
        relaunched = relaunchedCopy;
        ack();
    }
    void dismissUpdateInstallation() override { calls << QStringLiteral("dismiss"); }
    void showUpdateInFocus() override { calls << QStringLiteral("focus"); }
};

const QByteArray oldProgram = "#!/bin/sh\nexit 0\n";
// The relaunched program writes its arguments, one a line, into the file named by the first.
// The program carries its version as every build does (ProgramVersionStamp), on a line of its own.
const QByteArray newProgram = "#!/bin/sh\n# QuaylineProgramVersion=1.1\nprintf '%s\\n' \"$@\" > \"$1\"\n";

class X11UpdaterTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_root.isValid());
        QDir().mkpath(installDirectory());
        writeFile(programPath(), oldProgram);
    }

    QString installDirectory() const { return m_root.filePath(QStringLiteral("bin")); }
    QString programPath() const { return m_root.filePath(QStringLiteral("bin/quayline")); }
    QString markerPath() const { return m_root.filePath(QStringLiteral("relaunched.txt")); }

    static void writeFile(const QString& path, const QByteArray& content) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    static QByteArray readFile(const QString& path) {
        QFile file(path);
        // A file that cannot be opened reads as empty, so a test can poll for a file that does not
        // exist yet.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Publishes a feed with one item whose archive is served at /update.tar.gz.
    void publish(const QByteArray& archive, const QByteArray& signature, const char* version = "1.1",
                 const char* channel = "") {
        m_server.serve(QStringLiteral("/update.tar.gz"), archive);
        // The archive's address is relative and resolves against the feed's own: "update.tar.gz"
        // beside /feed.json becomes /update.tar.gz. Length and signature describe exactly the
        // bytes passed in, so a test that wants a mismatch has to change the served archive
        // afterwards.
        m_server.serve(QStringLiteral("/feed.json"),
                       QByteArray(R"({"items": [{"version": ")") + version + R"(", "channel": ")" + channel +
                           R"(", "url": "update.tar.gz", "length": )" + QByteArray::number(archive.size()) +
                           R"(, "signature": ")" + signature.toBase64() + R"("}]})");
    }

    std::unique_ptr<X11Updater> makeUpdater(bool withKey = true, int progressWindowMs = 15'000) {
        X11Updater::Configuration configuration;
        configuration.downloadProgressWindowMs = progressWindowMs;
        configuration.feedUrl = m_server.url(QStringLiteral("/feed.json")).toString();
        configuration.publicKey = withKey ? m_key.publicKey() : QString();
        // The running version that the feed's versions and the stamped programs are measured
        // against: 1.1 is newer, 1.0 and 0.9.7 are not.
        configuration.currentVersion = QStringLiteral("1.0");
        configuration.executablePath = programPath();
        configuration.relaunchArguments = {markerPath(), QStringLiteral("--after-update")};
        // Counts instead of quitting, since the updater runs inside the test process.
        configuration.terminateApplication = [this] { ++m_terminations; };
        configuration.allowLoopbackHttpForTesting = true;
        // The roots lie under m_root, so a second updater made in the same test finds the settings
        // that the first one stored.
        FileLocations::Roots roots{m_root.filePath(QStringLiteral("config")), m_root.filePath(QStringLiteral("data")),
                                   m_root.filePath(QStringLiteral("run")), m_root.path()};
        auto updater = std::make_unique<X11Updater>(std::move(configuration), FileLocations(roots));
        // The updater gets the addresses of fixture members. Tests keep their updater in a local
        // variable, so it is gone before the delegate and the driver are.
        updater->setDelegate(&m_delegate);
        updater->setUserDriver(&m_driver);
        QString error;
        EXPECT_TRUE(updater->start(&error)) << error.toStdString();
        return updater;
    }

    // Staging folders left behind would mean a half-done installation.
    QStringList leftovers() const {
        // Hidden entries are listed because a staging folder's name begins with a dot. QDir sorts
        // by name, which fixes the order in the expected lists.
        return QDir(installDirectory()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir m_root;
    SigningKey m_key;
    LoopbackServer m_server;
    RecordingDelegate m_delegate;
    RecordingDriver m_driver;
    int m_terminations = 0;
};

TEST_F(X11UpdaterTest, a_signed_update_is_downloaded_installed_and_relaunched_with_its_arguments) {
    const QByteArray archive =
        makeArchive({{QStringLiteral("quayline"), newProgram}, {QStringLiteral("fendrel"), QByteArray("helper")}});
    publish(archive, m_key.sign(archive));
    auto updater = makeUpdater();
    QSignalSpy dates(updater.get(), &Updater::lastUpdateCheckDateChanged);
    updater->checkForUpdates();
    EXPECT_FALSE(updater->canCheckForUpdates());
    // Watching for failures too lets a broken round stop the wait at once instead of running into
    // the time-out.
    ASSERT_TRUE(quayline::test::waitUntil([&] { return m_terminations > 0 || m_delegate.ended(); }));

    EXPECT_EQ(m_driver.calls,
              QStringList({"checking", "found", "download", "extract", "ready", "installing", "installed"}));
    ASSERT_TRUE(m_delegate.found);
    EXPECT_EQ(m_delegate.found->version, QStringLiteral("1.1"));
    EXPECT_TRUE(m_driver.foundState->installable);
    EXPECT_EQ(m_driver.expectedLength, quint64(archive.size()));
    EXPECT_EQ(m_driver.received, quint64(archive.size()));
    EXPECT_EQ(m_driver.extraction, 1.0);
    EXPECT_EQ(m_driver.relaunched, true);
    EXPECT_EQ(m_terminations, 1);
    EXPECT_TRUE(updater->lastUpdateCheckDate().isValid());
    // The date is announced once for the whole round, though the round goes on through download
    // and installation.
    EXPECT_EQ(dates.count(), 1);
    EXPECT_TRUE(updater->canCheckForUpdates());

    EXPECT_EQ(readFile(programPath()), newProgram);
    EXPECT_EQ(readFile(m_root.filePath(QStringLiteral("bin/fendrel"))), QByteArray("helper"));
    EXPECT_EQ(leftovers(), QStringList({"fendrel", "quayline"}));
    // The relaunched program is a process of its own and writes its file in its own time, so the
    // test polls until the text ends with a newline. The first argument names the file and is also
    // its first line; "--after-update" is the second.
    ASSERT_TRUE(quayline::test::waitUntil([&] { return readFile(markerPath()).endsWith('\n'); }));
    EXPECT_EQ(readFile(markerPath()), markerPath().toUtf8() + "\n--after-update\n");
}

TEST_F(X11UpdaterTest, a_bad_signature_installs_nothing) {
    const QByteArray archive = makeArchive({{QStringLiteral("quayline"), newProgram}});
    SigningKey otherKey;
    // The signature is well formed and made over the right bytes, only with a key the updater does
    // not know, so the refusal comes from verification and not from a malformed feed.
    publish(archive, otherKey.sign(archive));
    auto updater = makeUpdater();
    updater->checkForUpdates();
    ASSERT_TRUE(quayline::test::waitUntil([&] { return m_delegate.ended(); }));

    ASSERT_TRUE(m_delegate.aborted);
    EXPECT_TRUE(m_delegate.aborted->isUpdaterError(int(UpdaterErrorCode::signatureInvalid)));
    // The signature has to be checked before unpacking begins, so no content of an unverified
    // archive is read as files.
    EXPECT_FALSE(m_driver.calls.contains(QStringLiteral("extract")));
    EXPECT_TRUE(m_driver.calls.contains(QStringLiteral("error")));
    EXPECT_EQ(readFile(programPath()), oldProgram);
    EXPECT_EQ(leftovers(), QStringList({"quayline"}));
    EXPECT_EQ(m_terminations, 0);
    EXPECT_TRUE(updater->canCheckForUpdates());
}

// The signature covers the archive only: whoever serves the feed could offer an earlier signed release as 1.1.
// What counts is the version the signed program carries.
struct ReplayCase {
    const char* name;
    QByteArray program;
};

class X11UpdaterReplayTest : public X11UpdaterTest, public ::testing::WithParamInterface<ReplayCase> {};

TEST_P(X11UpdaterReplayTest, a_signed_program_not_newer_than_the_running_one_is_refused_after_the_signature) {
    const QByteArray archive = makeArchive({{QStringLiteral("quayline"), GetParam().program}});
    // The archive is signed with the right key and the feed says 1.1 against the running 1.0, so
    // neither the feed's version nor the signature can be the reason for the refusal.
    publish(archive, m_key.sign(archive), "1.1");
    auto updater = makeUpdater();
    updater->checkForUpdates();
    ASSERT_TRUE(quayline::test::waitUntil([&] { return m_delegate.ended(); }));

    ASSERT_TRUE(m_delegate.aborted);
    EXPECT_TRUE(m_delegate.aborted->isUpdaterError(int(UpdaterErrorCode::notNewer)))
        << m_delegate.aborted->localizedDescription.toStdString();
    // The stamp sits inside the packed program, so it can be judged only after unpacking has
    // begun; the installation itself must not.
    EXPECT_TRUE(m_driver.calls.contains(QStringLiteral("extract"))) << "refused once the archive was verified";
    EXPECT_FALSE(m_driver.calls.contains(QStringLiteral("installing")));
    EXPECT_TRUE(m_driver.calls.contains(QStringLiteral("error")));
    EXPECT_EQ(readFile(programPath()), oldProgram);
    EXPECT_EQ(leftovers(), QStringList({"quayline"}));
    EXPECT_EQ(m_terminations, 0);
}

// An equal version is refused just like an earlier one. A program without a stamp is refused as
// well, and so is one with two, although the first of them, 1.1, would be newer: a version that is
// not unique proves nothing.
INSTANTIATE_TEST_SUITE_P(
    Stamps, X11UpdaterReplayTest,
    ::testing::Values(ReplayCase{"TheRunningVersion", "#!/bin/sh\n# QuaylineProgramVersion=1.0\nexit 0\n"},
                      ReplayCase{"AnEarlierVersion", "#!/bin/sh\n# QuaylineProgramVersion=0.9.7\nexit 0\n"},
                      ReplayCase{"NoVersionAtAll", "#!/bin/sh\nexit 0\n"},
                      ReplayCase{"TwoVersions",
                                 "#!/bin/sh\n# QuaylineProgramVersion=1.1\n# QuaylineProgramVersion=0.9\n"}),
    [](const ::testing::TestParamInfo<ReplayCase>& info) { return std::string(info.param.name); });

TEST_F(X11UpdaterTest, without_a_public_key_an_update_is_reported_but_never_downloaded) {
    const QByteArray archive = makeArchive({{QStringLiteral("quayline"), newProgram}});
    publish(archive, m_key.sign(archive));
    auto updater = makeUpdater(false);
    updater->checkForUpdates();
    ASSERT_TRUE(quayline::test::waitUntil([&] { return m_delegate.ended(); }));

    ASSERT_TRUE(m_delegate.found);
    // The offer is marked as not installable, yet the driver still replies with install. The
    // updater must turn that reply into notInstallable before it fetches anything, as the request
    // count of 0 shows.
    EXPECT_FALSE(m_driver.foundState->installable);
    ASSERT_TRUE(m_delegate.aborted);
    EXPECT_TRUE(m_delegate.aborted->isUpdaterError(int(UpdaterErrorCode::notInstallable)));
    EXPECT_EQ(m_server.requests(QStringLiteral("/update.tar.gz")), 0);
    EXPECT_EQ(readFile(programPath()), oldProgram);
}

TEST_F(X11UpdaterTest, no_newer_release_is_reported_as_no_update_with_its_code) {
    // Version 1.0 equals the running one, so there is nothing to offer. The archive and signature
    // are mere fillers, since the round ends at the feed.
    publish(QByteArray("unused"), QByteArray(64, 'x'), "1.0");
    auto updater = makeUpdater();
    updater->checkForUpdates();
    ASSERT_TRUE(quayline::test::waitUntil([&] { return m_delegate.ended(); }));
    ASSERT_TRUE(m_delegate.notFound);
    // The code is written as a number to pin its value; renumbering the enumeration would make
    // this fail.
    EXPECT_TRUE(m_delegate.notFound->isUpdaterError(1001));
    EXPECT_EQ(m_driver.calls.mid(0, 2), QStringList({"checking", "notFound"}));
    EXPECT_FALSE(m_delegate.found);
}

TEST_F(X11UpdaterTest, a_beta_release_is_offered_only_when_the_delegate_allows_the_beta_channel) {
    publish(QByteArray("unused"), QByteArray(64, 'x'), "1.1", "beta");
    // The second check finds an update. Dismissing it ends the round there, before the filler
    // archive would be requested.
    m_driver.foundChoice = UpdateChoice::dismiss;
    auto updater = makeUpdater();
    updater->checkForUpdates();
    ASSERT_TRUE(quayline::test::waitUntil([&] { return m_delegate.ended(); }));
    EXPECT_TRUE(m_delegate.notFound);
    EXPECT_FALSE(m_delegate.found);

    // Assigning a fresh value clears the first round's results but keeps the object's address,
    // which the updater still holds.
    m_delegate = RecordingDelegate();
    m_delegate.channels = {QStringLiteral("beta")};
    updater->checkForUpdates();
    // The choice to dismiss is not one of the failures that ended() reports, so the wait looks at
    // the driver.
    ASSERT_TRUE(quayline::test::waitUntil([&] { return m_driver.calls.contains(QStringLiteral("dismiss")); }));
    ASSERT_TRUE(m_delegate.found);
    EXPECT_EQ(m_delegate.found->channel, QStringLiteral("beta"));
    EXPECT_EQ(m_server.requests(QStringLiteral("/update.tar.gz")), 0);
}

TEST_F(X11UpdaterTest, an_unreachable_feed_aborts_the_check_silently_in_the_background) {
    auto updater = makeUpdater();
    updater->setAutomaticallyChecksForUpdates(true);
    updater->checkForUpdatesInBackground(); // nothing is served: 404
    ASSERT_TRUE(quayline::test::waitUntil([&] { return m_delegate.ended(); }));
    ASSERT_TRUE(m_delegate.aborted);
    EXPECT_TRUE(m_delegate.aborted->isUpdaterError(int(UpdaterErrorCode::feedUnavailable)));
    // The delegate learns of the failure, but a check that the user did not ask for shows neither
    // its beginning nor its error.
    EXPECT_FALSE(m_driver.calls.contains(QStringLiteral("checking")));
    EXPECT_FALSE(m_driver.calls.contains(QStringLiteral("error")));
}

TEST_F(X11UpdaterTest, a_download_larger_than_announced_fails_and_installs_nothing) {
    const QByteArray archive = makeArchive({{QStringLiteral("quayline"), newProgram}});
    publish(archive, m_key.sign(archive));
    // Replaces the body published above, while the feed keeps the old length. The first
    // archive.size() bytes still match the signature, so the surplus 4096 bytes alone must make
    // the download fail.
    m_server.serve(QStringLiteral("/update.tar.gz"), archive + QByteArray(4096, 'x'));
    auto updater = makeUpdater();
    updater->checkForUpdates();
    ASSERT_TRUE(quayline::test::waitUntil([&] { return m_delegate.ended(); }));
    ASSERT_TRUE(m_delegate.downloadFailed);
    EXPECT_TRUE(m_delegate.downloadFailed->isUpdaterError(int(UpdaterErrorCode::downloadFailed)));
    EXPECT_EQ(readFile(programPath()), oldProgram);
}

// The feed announced the archive's length: once that much is in, a server that holds the connection open changes
// nothing, long before any time-out.
TEST_F(X11UpdaterTest, an_archive_is_checked_once_its_announced_bytes_are_in_though_the_server_holds_on) {
    const QByteArray archive = makeArchive({{QStringLiteral("quayline"), newProgram}});
    publish(archive, m_key.sign(archive));
    // The server now sends the body without a length and does not close, so the length in the feed
    // is the one sign that the archive is complete.
    m_server.holdOpen(QStringLiteral("/update.tar.gz"), archive);
    // The progress window of 120 s is far longer than the 30 s the test waits below, so the round
    // cannot pass by merely sitting the window out.
    auto updater = makeUpdater(true, 120'000);
    updater->checkForUpdates();
    ASSERT_TRUE(
        quayline::test::waitUntil([&] { return m_terminations > 0 || m_delegate.ended(); }, std::chrono::seconds(30)));
    EXPECT_FALSE(m_delegate.ended());
    EXPECT_EQ(readFile(programPath()), newProgram);
    EXPECT_EQ(m_terminations, 1);
}

// A server that sends a byte now and then never lets the transfer time out on its own.
TEST_F(X11UpdaterTest, a_download_that_brings_too_little_for_its_window_fails_and_says_so) {
    const QByteArray archive = makeArchive({{QStringLiteral("quayline"), newProgram}});
    publish(archive, m_key.sign(archive));
    m_server.trickle(QStringLiteral("/update.tar.gz"), archive.size());
    // Bytes keep coming every 100 ms, so the connection is not idle. Within this window of one
    // second only about ten of them arrive, and that is too little to go on.
    auto updater = makeUpdater(true, 1000);
    updater->checkForUpdates();
    ASSERT_TRUE(quayline::test::waitUntil([&] { return m_delegate.ended(); }));
    ASSERT_TRUE(m_delegate.downloadFailed);
    EXPECT_TRUE(m_delegate.downloadFailed->localizedDescription.contains(QStringLiteral("stopped sending")))
        << m_delegate.downloadFailed->localizedDescription.toStdString();
    EXPECT_TRUE(m_driver.calls.contains(QStringLiteral("error")));
    EXPECT_EQ(readFile(programPath()), oldProgram);
    EXPECT_EQ(leftovers(), QStringList({"quayline"}));
    EXPECT_TRUE(updater->canCheckForUpdates());
}

TEST_F(X11UpdaterTest, the_choice_about_automatic_checks_is_asked_once_and_kept) {
    {
        // The inner block destroys this updater before the next is built, so the choice can reach
        // the second one only through what was stored under m_root.
        auto updater = makeUpdater();
        ASSERT_TRUE(quayline::test::waitUntil([&] { return m_driver.permissionRequests == 1; }));
        // Setting the value directly counts as the answer, although the reply to the permission
        // request was not called.
        updater->setAutomaticallyChecksForUpdates(true);
    }
    auto again = makeUpdater();
    EXPECT_TRUE(again->automaticallyChecksForUpdates());
    // The request comes on a later turn of the event loop, so pending events are run to give a
    // wrong second question the chance to show up.
    QCoreApplication::processEvents();
    EXPECT_EQ(m_driver.permissionRequests, 1);
}

// --- The archive's rules, without a server ---

struct ArchiveCase {
    const char* name;
    QList<ArchiveEntry> entries;
    bool accepted;
};

class UpdateArchiveRules : public ::testing::TestWithParam<ArchiveCase> {};

TEST_P(UpdateArchiveRules, only_plain_files_beside_the_program_are_unpacked) {
    const ArchiveCase& row = GetParam();
    QTemporaryDir root;
    QFile program(root.filePath(QStringLiteral("quayline")));
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.write(oldProgram);
    program.close();

    UpdateArchive archive(root.path(), QStringLiteral("quayline"));
    QString error;
    const bool unpacked = archive.unpack(makeArchive(row.entries), nullptr, &error);
    EXPECT_EQ(unpacked, row.accepted) << error.toStdString();
    // install is called only after a successful unpack. After a refusal the program in the folder
    // must still be the old one, which is checked below.
    if (unpacked) {
        EXPECT_TRUE(archive.install(&error)) << error.toStdString();
    }
    QFile after(root.filePath(QStringLiteral("quayline")));
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), row.accepted ? newProgram : oldProgram);
    // Nothing escapes the folder and nothing is left staged.
    EXPECT_FALSE(QFile::exists(QFileInfo(root.path()).dir().filePath(QStringLiteral("escaped"))));
    // The UpdateArchive object is still alive here, so the staging folder has to be gone after
    // install or after a refused unpack, and not just once the object is destroyed.
    const QStringList names = QDir(root.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : names)
        EXPECT_FALSE(name.startsWith(QLatin1String(".quayline-update"))) << name.toStdString();
}

// Has to stand below newProgram: such objects within one source file are initialised in the order
// of their definition, and this one copies the program's bytes.
const ArchiveEntry programEntry{QStringLiteral("quayline"), newProgram};

// "./" and "./quayline" are accepted because a tar made of the current folder has such names; a
// real subfolder is refused, even an empty one. A repeated name is refused even when both entries
// are the same, so it does not matter which would win. An archive of harmless files without the
// program is refused too.
INSTANTIATE_TEST_SUITE_P(
    Entries, UpdateArchiveRules,
    ::testing::Values(
        ArchiveCase{"PlainFiles", {programEntry, {QStringLiteral("fendrel"), "x"}}, true},
        ArchiveCase{
            "DotSlashNames", {{QStringLiteral("./"), {}, AE_IFDIR}, {QStringLiteral("./quayline"), newProgram}}, true},
        ArchiveCase{"ParentPath", {programEntry, {QStringLiteral("../escaped"), "x"}}, false},
        ArchiveCase{"SubfolderPath", {programEntry, {QStringLiteral("lib/x.so"), "x"}}, false},
        ArchiveCase{"Folder", {programEntry, {QStringLiteral("lib"), {}, AE_IFDIR}}, false},
        ArchiveCase{
            "Symlink", {programEntry, {QStringLiteral("escaped"), {}, AE_IFLNK, QStringLiteral("/etc/passwd")}}, false},
        ArchiveCase{"NameTwice", {programEntry, programEntry}, false},
        ArchiveCase{"ProgramMissing", {{QStringLiteral("fendrel"), "x"}}, false}),
    [](const ::testing::TestParamInfo<ArchiveCase>& info) { return std::string(info.param.name); });

TEST(UpdateArchive, something_that_is_not_a_tar_archive_is_refused) {
    QTemporaryDir root;
    UpdateArchive archive(root.path(), QStringLiteral("quayline"));
    QString error;
    // Refusing is not enough: the caller also needs a reason to show.
    EXPECT_FALSE(archive.unpack(QByteArray("plainly not an archive"), nullptr, &error));
    EXPECT_FALSE(error.isEmpty());
}

// --- Starting ---

struct StartCase {
    const char* name;
    const char* feedUrl;
    const char* publicKey;
    bool loopbackSwitch;
    bool starts;
    // Compared as a part of the message, so the wording around it may change.
    const char* errorPart; // a part of the reason when it does not start
};

class X11UpdaterStart : public ::testing::TestWithParam<StartCase> {};

TEST_P(X11UpdaterStart, starts_only_with_an_https_feed_and_a_well_formed_key_if_any) {
    const StartCase& row = GetParam();
    QTemporaryDir root;
    X11Updater::Configuration configuration;
    configuration.feedUrl = QString::fromLatin1(row.feedUrl);
    configuration.publicKey = QString::fromLatin1(row.publicKey);
    configuration.allowLoopbackHttpForTesting = row.loopbackSwitch;
    X11Updater updater(configuration, FileLocations({root.path(), root.path(), root.path(), root.path()}));
    QString error;
    EXPECT_EQ(updater.start(&error), row.starts);
    // A failed start must leave the updater not started and unable to check, so all three answers
    // follow the same column of the table.
    EXPECT_EQ(updater.isStarted(), row.starts);
    EXPECT_EQ(updater.canCheckForUpdates(), row.starts);
    if (row.starts)
        EXPECT_TRUE(error.isEmpty());
    else
        EXPECT_TRUE(error.contains(QLatin1String(row.errorPart))) << error.toStdString();
}

// Has the right form, 44 base64 characters for 32 bytes. No signature is checked in these tests,
// so the form is what counts.
const char* const validKey = "11qYAYKxCrfVS/7TyWQHOg7hcvPapiMlrwIaaPcHURo=";

// The test switch admits plain HTTP for the loopback address only: the same switch with another
// host is still refused, and so is the loopback address without it. "a2V5" is proper base64 but
// stands for 3 bytes where a key needs 32, so the length is checked at the start and not first
// when an update arrives.
INSTANTIATE_TEST_SUITE_P(
    Feeds, X11UpdaterStart,
    ::testing::Values(
        StartCase{"NoFeed", "", "", false, false, "No update feed address is configured"},
        StartCase{"PlainHttp", "http://updates.example.org/feed.json", validKey, false, false, "not an https"},
        StartCase{"NotAnAddress", "updates", validKey, false, false, "not an https"},
        StartCase{"LoopbackHttpWithoutTheTestSwitch", "http://127.0.0.1:8080/feed.json", validKey, false, false,
                  "not an https"},
        StartCase{"OtherHttpWithTheTestSwitch", "http://updates.example.org/feed.json", validKey, true, false,
                  "not an https"},
        StartCase{"MalformedKey", "https://updates.example.org/feed.json", "a2V5", false, false, "public key"},
        StartCase{"NoKeyChecksOnly", "https://updates.example.org/feed.json", "", false, true, ""},
        StartCase{"Configured", "https://updates.example.org/feed.json", validKey, false, true, ""}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

TEST(X11Updater, automatic_checks_stay_off_until_started) {
    QTemporaryDir root;
    X11Updater::Configuration configuration;
    configuration.feedUrl = QStringLiteral("https://updates.example.org/feed.json");
    X11Updater updater(configuration, FileLocations({root.path(), root.path(), root.path(), root.path()}));
    QSignalSpy changes(&updater, &X11Updater::automaticallyChecksForUpdatesChanged);
    // Before the start this call must have no effect and send no signal; otherwise the count at
    // the end would not come out as 1.
    updater.setAutomaticallyChecksForUpdates(true);
    EXPECT_FALSE(updater.automaticallyChecksForUpdates());
    // The caller may pass no place for the error text.
    ASSERT_TRUE(updater.start(nullptr));
    updater.setAutomaticallyChecksForUpdates(true);
    // Setting the same value again is not a change, so of the three calls only the second one is
    // announced.
    updater.setAutomaticallyChecksForUpdates(true);
    EXPECT_TRUE(updater.automaticallyChecksForUpdates());
    EXPECT_EQ(changes.count(), 1);
}

} // namespace
