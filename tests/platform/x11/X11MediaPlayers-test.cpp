/*
 * Runs the media player follower against fake MPRIS players on a private session bus, and its
 * cover loader against local files and small HTTP servers. A test publishes a player's properties,
 * starts listening, and waits until the fixture's latest report shows the expected state, since
 * everything on the bus arrives asynchronously. Time comes from a virtual clock, so extrapolated
 * positions can be compared exactly. The cover tests also call the loader directly, with a reduced
 * byte limit, to see which addresses it refuses and what happens when it ends during a decoding.
 */
#include "platform/x11/X11MediaPlayers.h"

#include "BusConnections.h"
#include "platform/sim/VirtualClock.h"
#include "platform/x11/MprisArtwork.h"
#include "support/MprisTestPlayer.h"
#include "support/PrivateSessionBus.h"
#include "support/WaitUntil.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDBusObjectPath>
#include <QFile>
#include <QImage>
#include <QSemaphore>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <unistd.h>

namespace platform::x11 {
namespace {

using namespace std::chrono_literals;
using quayline::test::MprisTestPlayer;
using quayline::test::waitUntil;

// The title given here replaces one in the extra entries, while a track id given there is kept.
// Tests that need an item without a track id must therefore build the map themselves.
QVariantMap metadata(const QString& title, QVariantMap more = {}) {
    more.insert(QStringLiteral("xesam:title"), title);
    if (!more.contains(QStringLiteral("mpris:trackid")))
        more.insert(QStringLiteral("mpris:trackid"),
                    QVariant::fromValue(QDBusObjectPath(QStringLiteral("/org/example/track/1"))));
    return more;
}

// Position is in microseconds, as MPRIS has it: 12'000'000 stands for 12 s. The reports give
// seconds.
QVariantMap playing(const QString& status, const QVariantMap& item, qlonglong positionMicroseconds = 0) {
    return {{QStringLiteral("PlaybackStatus"), status}, {QStringLiteral("Rate"), 1.0},
            {QStringLiteral("Metadata"), item},         {QStringLiteral("Position"), positionMicroseconds},
            {QStringLiteral("CanPlay"), true},          {QStringLiteral("CanPause"), true}};
}

// Members are destroyed in reverse order, so players goes before the clock, the connections and
// the bus it was built on.
class X11MediaPlayersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp keeps the test body from running, so no test meets the players pointer
        // while it is still null.
        if (!bus.isRunning()) GTEST_SKIP() << "no private bus: " << qPrintable(bus.errorMessage());
        // The exact comparisons of elapsed time rely on a clock that stands still between calls of
        // advance.
        time->takeControl();
        // Listening isn't started here, so each test can choose whether its player is on the bus
        // before or after that.
        players = std::make_unique<X11MediaPlayers>(connections.open(), clock);
        // Keeps only the newest report; an empty one means that nothing plays.
        QObject::connect(players.get(), &MediaPlayers::nowPlayingChanged,
                         [this](const std::optional<NowPlayingReport>& report) {
                             last = report;
                             ++reports;
                         });
    }

    // Each player gets a connection of its own, so several can be on the bus at once and one can
    // leave without the others. The player lasts as long as the returned pointer.
    std::unique_ptr<MprisTestPlayer> player(const QString& suffix, const QVariantMap& state,
                                            const QString& desktopEntry = QStringLiteral("org.example.Player")) {
        auto made = std::make_unique<MprisTestPlayer>(
            connections.open(), suffix,
            QVariantMap{{QStringLiteral("Identity"), QStringLiteral("Player ") + suffix},
                        {QStringLiteral("DesktopEntry"), desktopEntry}},
            state);
        // An ASSERT can't be used in a function that returns a value, so a failed registration is
        // recorded and the test goes on.
        EXPECT_TRUE(made->isRegistered());
        return made;
    }

    // Checks that there is a report before looking into it, as there is none at first and none
    // again once all players stop.
    bool showsTitle(const QString& title) {
        return waitUntil([&] { return last && last->title == title; });
    }
    // Moves the time on from where it is; what is passed is a step and not a point in time.
    void advance(std::chrono::nanoseconds by) { time->advanceTo(time->now() + by); }
    double now() const { return clock.monotonicSeconds(); }

    quayline::test::PrivateSessionBus bus;
    quayline::test::BusConnections connections{bus};
    std::shared_ptr<sim::VirtualTime> time = std::make_shared<sim::VirtualTime>();
    sim::VirtualClock clock{time};
    std::unique_ptr<X11MediaPlayers> players;
    std::optional<NowPlayingReport> last;
    int reports = 0;
};

TEST_F(X11MediaPlayersTest, a_player_that_was_there_first_reports_its_item_identity_and_cover) {
    QTemporaryDir folder;
    // Width and height differ, so a swapped size would show.
    QImage cover(8, 6, QImage::Format_RGB32);
    cover.fill(Qt::red);
    ASSERT_TRUE(cover.save(folder.filePath(QStringLiteral("cover.png"))));
    auto music = player(
        QStringLiteral("music"),
        playing(QStringLiteral("Playing"),
                metadata(QStringLiteral("Song"),
                         {{QStringLiteral("xesam:artist"), QStringList{QStringLiteral("Ann"), QStringLiteral("Bob")}},
                          {QStringLiteral("xesam:album"), QStringLiteral("Album")},
                          {QStringLiteral("mpris:length"), qlonglong(200'000'000)},
                          {QStringLiteral("mpris:artUrl"),
                           QUrl::fromLocalFile(folder.filePath(QStringLiteral("cover.png"))).toString()}}),
                12'000'000));
    // The player is already on the bus, so no signal will announce it: it has to be found among
    // the names that exist.
    players->startListening();
    // The title can be reported before the cover and the process id are known, so the wait is for
    // both of them.
    ASSERT_TRUE(waitUntil([&] { return last && last->artwork && last->processIdentifier; }));
    EXPECT_EQ(last->title, QStringLiteral("Song"));
    // The artists arrive as a list and are shown as one text, joined with a comma and a space.
    EXPECT_EQ(last->artist, QStringLiteral("Ann, Bob"));
    EXPECT_EQ(last->album, QStringLiteral("Album"));
    EXPECT_EQ(last->durationMicroseconds, 200'000'000);
    EXPECT_EQ(last->applicationName, QStringLiteral("Player music"));
    // The desktop entry's name serves as the identifier, and offersPlayPause below looks a player
    // up by it.
    EXPECT_EQ(last->bundleIdentifier, QStringLiteral("org.example.Player"));
    EXPECT_EQ(last->processIdentifier, qint32(::getpid())) << "the player's connection is this process's";
    EXPECT_EQ(last->playing, true);
    EXPECT_EQ(last->playbackRate, 1.0);
    EXPECT_EQ(last->artwork->size(), QSize(8, 6));
    EXPECT_TRUE(last->artworkData && !last->artworkData->isEmpty());
    // The player gave 12'000'000 microseconds and the virtual clock hasn't moved since, so exactly
    // 12 s have passed.
    EXPECT_EQ(last->elapsedTimeAt(now()), 12.0);
    EXPECT_TRUE(players->offersPlayPause(QStringLiteral("org.example.Player")));
    EXPECT_FALSE(players->offersPlayPause(QStringLiteral("org.example.Other")));
}

TEST_F(X11MediaPlayersTest, the_position_moves_on_with_the_rate_and_is_read_again_on_changes) {
    players->startListening();
    auto music = player(QStringLiteral("music"),
                        playing(QStringLiteral("Playing"), metadata(QStringLiteral("Song")), 10'000'000));
    ASSERT_TRUE(waitUntil([&] { return last && last->position == 10.0; }));
    // 10 s read plus 2 s at rate 1.0 makes 12 s.
    advance(2s);
    EXPECT_EQ(last->elapsedTimeAt(now()), 12.0) << "extrapolated, the player does not signal its position";

    // A new rate makes the position be read again from the player.
    music->setPlayer({{QStringLiteral("Position"), qlonglong(30'000'000)}});
    // The position is set before the rate because the rate's change is what causes the reading;
    // the other way round, the old position could be read.
    music->setPlayer({{QStringLiteral("Rate"), 2.0}});
    ASSERT_TRUE(waitUntil([&] { return last && last->position == 30.0; }));
    EXPECT_EQ(last->playbackRate, 2.0);
    advance(1s);
    // 30 s read plus 1 s at rate 2.0 makes 32 s.
    EXPECT_EQ(last->elapsedTimeAt(now()), 32.0);

    // A seek is announced by a signal that carries the new position, here 50 s, without any
    // property changing.
    music->seeked(50'000'000);
    ASSERT_TRUE(waitUntil([&] { return last && last->position == 50.0; }));

    // Paused: read again, and it holds still.
    music->setPlayer({{QStringLiteral("Position"), qlonglong(51'000'000)}});
    music->setPlayer({{QStringLiteral("PlaybackStatus"), QStringLiteral("Paused")}});
    ASSERT_TRUE(waitUntil([&] { return last && last->position == 51.0 && last->playing == false; }));
    // The player's own Rate is still 2.0; a paused player is reported with rate 0, which is what
    // keeps the elapsed time at 51 s after the next 5 s.
    EXPECT_EQ(last->playbackRate, 0.0);
    advance(5s);
    EXPECT_EQ(last->elapsedTimeAt(now()), 51.0);
}

TEST_F(X11MediaPlayersTest, the_player_that_last_started_playing_wins_and_is_kept_while_paused) {
    players->startListening();
    auto first = player(QStringLiteral("first"), playing(QStringLiteral("Playing"), metadata(QStringLiteral("One"))));
    ASSERT_TRUE(showsTitle(QStringLiteral("One")));
    // Joins while paused, so that its later change to Playing is what makes it the current player.
    auto second = player(QStringLiteral("second"), playing(QStringLiteral("Paused"), metadata(QStringLiteral("Two"))));
    second->setPlayer({{QStringLiteral("PlaybackStatus"), QStringLiteral("Playing")}});
    ASSERT_TRUE(showsTitle(QStringLiteral("Two")));
    second->setPlayer({{QStringLiteral("PlaybackStatus"), QStringLiteral("Paused")}});
    ASSERT_TRUE(waitUntil([&] { return last && last->playing == false; }));
    EXPECT_EQ(last->title, QStringLiteral("Two")) << "a paused player is kept";

    second->setPlayer({{QStringLiteral("PlaybackStatus"), QStringLiteral("Stopped")}});
    // The first player never stopped playing, so it takes over again as soon as the second one is
    // stopped.
    ASSERT_TRUE(showsTitle(QStringLiteral("One")));
    first->setPlayer({{QStringLiteral("PlaybackStatus"), QStringLiteral("Stopped")}});
    ASSERT_TRUE(waitUntil([&] { return !last; })) << "all stopped: nothing plays";
}

TEST_F(X11MediaPlayersTest, a_player_that_leaves_the_bus_ends_its_report) {
    players->startListening();
    auto music = player(QStringLiteral("music"), playing(QStringLiteral("Playing"), metadata(QStringLiteral("Song"))));
    ASSERT_TRUE(showsTitle(QStringLiteral("Song")));
    // Taken before the player is destroyed, as the connection can't be asked for its name
    // afterwards.
    const QString name = music->connection().name();
    music.reset();
    // Closing the connection makes its names vanish from the bus, as they do when a player's
    // process ends.
    QDBusConnection::disconnectFromBus(name);
    ASSERT_TRUE(waitUntil([&] { return !last; }));
}

// Only the players' names are followed: a program that comes and goes on the bus is not news.
TEST_F(X11MediaPlayersTest, a_program_that_joins_and_leaves_the_bus_reaches_them_not) {
    const QDBusConnection own = connections.open();
    // A second follower on a connection the test holds, so that the deliveries can be counted for
    // this object and this connection; the fixture's own follower is never started here.
    X11MediaPlayers quiet(own, clock);
    quiet.startListening();
    EXPECT_EQ(connections.deliveriesWhileAProgramComesAndGoes(quiet, own), 0);
}

TEST_F(X11MediaPlayersTest, a_strangers_signals_for_the_players_path_are_ignored) {
    players->startListening();
    auto music = player(QStringLiteral("music"),
                        playing(QStringLiteral("Playing"), metadata(QStringLiteral("Song")), 5'000'000));
    ASSERT_TRUE(showsTitle(QStringLiteral("Song")));
    QDBusConnection stranger = connections.open();
    // Uses the same path and interface as the real player, so only the sender tells the two apart.
    MprisTestPlayer::sendPlayerChange(stranger, {{QStringLiteral("Metadata"), metadata(QStringLiteral("Forged"))}});
    QDBusMessage seeked =
        QDBusMessage::createSignal(QStringLiteral("/org/mpris/MediaPlayer2"),
                                   QStringLiteral("org.mpris.MediaPlayer2.Player"), QStringLiteral("Seeked"));
    seeked << qlonglong(99'000'000);
    stranger.send(seeked);
    // The player's own change comes after the stranger's on the bus.
    music->setPlayer({{QStringLiteral("Metadata"),
                       metadata(QStringLiteral("Song"), {{QStringLiteral("xesam:album"), QStringLiteral("Real")}})}});
    ASSERT_TRUE(waitUntil([&] { return last && last->album == QStringLiteral("Real"); }));
    EXPECT_EQ(last->title, QStringLiteral("Song"));
    // The stranger's 99'000'000 microseconds would have become 99 s.
    EXPECT_NE(last->position, 99.0);
}

TEST_F(X11MediaPlayersTest, commands_go_to_the_current_player_and_a_position_needs_a_track_id) {
    players->startListening();
    auto music = player(QStringLiteral("music"),
                        playing(QStringLiteral("Playing"), metadata(QStringLiteral("Song")), 10'000'000));
    ASSERT_TRUE(showsTitle(QStringLiteral("Song")));
    players->togglePlayPause();
    players->nextTrack();
    players->previousTrack();
    players->stop();
    players->setElapsedTime(30);
    // Commands travel over the bus, so the fifth call has to arrive before the list is compared.
    ASSERT_TRUE(waitUntil([&] { return music->calls().size() == 5; }));
    // The order of the calls must match the order of the commands, and the 30 s are sent as
    // 30000000 microseconds together with the track id.
    EXPECT_EQ(music->calls(),
              (QStringList{QStringLiteral("PlayPause"), QStringLiteral("Next"), QStringLiteral("Previous"),
                           QStringLiteral("Stop"), QStringLiteral("SetPosition /org/example/track/1 30000000")}));

    // Without a track id only a relative seek can reach the position.
    music->setPlayer(
        {{QStringLiteral("Metadata"), QVariantMap{{QStringLiteral("xesam:title"), QStringLiteral("Bare")}}}});
    // The command must come after the new metadata is known; before that the old track id would
    // still be there and SetPosition would be sent.
    ASSERT_TRUE(showsTitle(QStringLiteral("Bare")));
    advance(2s);
    players->setElapsedTime(30);
    players->togglePlayPauseOf(QStringLiteral("org.example.Player"));
    // Five calls from before and two new ones; the list keeps growing, so the new ones stand at 5
    // and 6.
    ASSERT_TRUE(waitUntil([&] { return music->calls().size() == 7; }));
    EXPECT_EQ(music->calls().at(5), QStringLiteral("Seek 18000000")) << "from 12 s (10 s read, 2 s played) to 30 s";
    EXPECT_EQ(music->calls().at(6), QStringLiteral("PlayPause"));
}

// A tiny HTTP server on loopback that answers every request with `reply`.
class OneReplyServer {
public:
    explicit OneReplyServer(QByteArray reply)
        : m_reply(std::move(reply)) {
        // No port is given, so the system picks a free one and several servers can run side by
        // side; url() asks for it.
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            // One signal may stand for several waiting connections, so all of them are taken.
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                // Each connection collects its own request. The buffer is held by the handler and
                // so lives as long as the handler is connected.
                auto request = std::make_shared<QByteArray>();
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
                    // The request may come in pieces; answer once its head is complete.
                    const bool complete = request->contains("\r\n\r\n");
                    request->append(socket->readAll());
                    // A head that arrives in two pieces, the second being the last line break, is
                    // answered at the second piece. Bytes that come after a complete head find
                    // complete already true and get no second reply. The socket isn't closed here,
                    // so the client must learn from the reply's headers where it ends.
                    if (complete || !request->contains("\r\n\r\n")) return;
                    socket->write(m_reply);
                    socket->flush();
                });
                // The socket is the one sending this signal, so it is deleted later from the event
                // loop and not in the middle of its own call.
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QString url(const char* path) const { return url(QString::fromLatin1(path)); }
    // The path must begin with a slash. It is filled in last, so a percent sign in it isn't taken
    // for a place marker.
    QString url(const QString& path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }

private:
    QByteArray m_reply;
    QTcpServer m_server;
};

// The 5 by 5 size is what the cover tests expect back, so the two must be changed together.
QByteArray pngBytes() {
    QImage picture(5, 5, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

TEST_F(X11MediaPlayersTest, a_refused_cover_gives_no_artwork_and_the_next_good_one_shows) {
    const QByteArray png = pngBytes();
    OneReplyServer small("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: " +
                         QByteArray::number(png.size()) + "\r\nConnection: close\r\n\r\n" + png);
    // Keeps each report in turn, since last alone would hide a cover that was shown with the
    // refused item for a moment.
    QList<std::pair<std::optional<QString>, bool>> seen;
    QObject::connect(players.get(), &MediaPlayers::nowPlayingChanged, [&](const auto& report) {
        if (report) seen.append({report->title, report->artwork != nullptr});
    });
    players->startListening();
    const QString refused = QStringLiteral("ftp://127.0.0.1/cover.png");
    auto music = player(QStringLiteral("music"),
                        playing(QStringLiteral("Playing"),
                                metadata(QStringLiteral("Refused"), {{QStringLiteral("mpris:artUrl"), refused}})));
    // Waiting here makes sure the refused item was really reported before the next one takes its
    // place.
    ASSERT_TRUE(showsTitle(QStringLiteral("Refused")));
    music->setPlayer({{QStringLiteral("Metadata"),
                       metadata(QStringLiteral("Good"),
                                {{QStringLiteral("mpris:artUrl"), small.url(QStringLiteral("/cover.png"))}})}});
    ASSERT_TRUE(waitUntil([&] { return last && last->artwork; }, 10s));
    EXPECT_EQ(last->title, QStringLiteral("Good"));
    EXPECT_EQ(last->artwork->size(), QSize(5, 5));
    // The good cover may arrive only with its own title; under the refused item there must be none
    // in any report.
    for (const auto& [title, hasArtwork] : std::as_const(seen))
        if (title == QStringLiteral("Refused")) EXPECT_FALSE(hasArtwork);
}

struct ArtworkCase {
    const char* name;
    // The address of the cover, given the folder of files and the servers' addresses.
    std::function<QString(const QTemporaryDir&, const OneReplyServer&, const OneReplyServer&, const OneReplyServer&)>
        address;
    // Whether a picture is expected; a refusal must still be answered, with no image and no bytes.
    bool loads;
};

// GoogleTest finds this by the argument's type, so it has to stay in the namespace of ArtworkCase.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const ArtworkCase& row, std::ostream* out) {
    *out << row.name;
}

class MprisArtworkCases : public ::testing::TestWithParam<ArtworkCase> {};

TEST_P(MprisArtworkCases, loads_only_small_pictures_from_files_and_http) {
    // A small limit keeps the transfers short; the files and replies are sized against it.
    constexpr qint64 limit = 64 * 1024;
    QTemporaryDir folder;
    const QByteArray png = pngBytes();
    QFile file(folder.filePath(QStringLiteral("cover.png")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(png) == png.size());
    file.close();
    QFile huge(folder.filePath(QStringLiteral("huge.png")));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly) && huge.write(png) == png.size());
    // Pads a valid picture to 65537 bytes, one over the limit, so its size is the only reason to
    // refuse it.
    ASSERT_TRUE(huge.resize(limit + 1));
    huge.close();
    // A picture whose header claims more pixels than the decoding limit allows.
    QImage wide(20000, 1000, QImage::Format_Mono);
    wide.fill(0);
    ASSERT_TRUE(wide.save(folder.filePath(QStringLiteral("wide.png"))));

    const OneReplyServer small("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(png.size()) +
                               "\r\nConnection: close\r\n\r\n" + png);
    // Promises 65537 bytes but sends only the small picture and then leaves the socket open. The
    // count of received bytes never passes the limit, so the header has to be enough to refuse it.
    const OneReplyServer declaredLarge("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(limit + 1) +
                                       "\r\n\r\n" + png);
    // Chunked, without a length, and never finished: only counting what arrives can stop it.
    const QByteArray body = png + QByteArray(limit + 1, '\0');
    // The chunk's size is written in hexadecimal, as chunked encoding requires. The closing chunk
    // of size zero is left out, so the reply has no end.
    const OneReplyServer streamedLarge("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" +
                                       QByteArray::number(body.size(), 16) + "\r\n" + body + "\r\n");

    MprisArtwork artwork(nullptr, limit);
    QObject context;
    bool done = false;
    std::shared_ptr<const QImage> image;
    QByteArray data;
    // All the servers are offered in each case, and the case's function picks the address from
    // them.
    artwork.load(QStringLiteral("player"), GetParam().address(folder, small, declaredLarge, streamedLarge), &context,
                 [&](const QByteArray& bytes, std::shared_ptr<const QImage> loaded) {
                     // Tells a refusal from an answer that hasn't come yet, as both leave the
                     // image null and the bytes empty.
                     done = true;
                     data = bytes;
                     image = std::move(loaded);
                 });
    ASSERT_TRUE(waitUntil([&] { return done; }, 10s));
    EXPECT_EQ(image != nullptr, GetParam().loads);
    // The bytes and the image must agree: a refused cover may not hand over its raw bytes either.
    EXPECT_EQ(!data.isEmpty(), GetParam().loads);
    if (image) EXPECT_EQ(image->size(), QSize(5, 5));
}

// A decoding that cannot go on (here: held behind a busy pool, as a read on a stalled mount would hold it) keeps
// neither the loader's end waiting nor anything of it in use once it does go on.
TEST(MprisArtwork, ending_with_a_decoding_held_up_neither_waits_nor_answers_later) {
    QTemporaryDir folder;
    const QByteArray png = pngBytes();
    QFile file(folder.filePath(QStringLiteral("cover.png")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(png) == png.size());
    file.close();
    QThreadPool& pool = *QThreadPool::globalInstance();
    // The pool is shared by the whole process, so its size is remembered and put back for the
    // tests that follow.
    const int threads = pool.maxThreadCount();
    // With a single thread, one blocked task holds up everything queued after it.
    pool.setMaxThreadCount(1);
    QSemaphore started;
    QSemaphore gate;
    pool.start([&] {
        started.release();
        gate.acquire();
    });
    // Goes on only when the blocking task has the thread; otherwise the decoding could get it
    // first and finish.
    started.acquire();
    bool answered = false;
    QObject context;
    {
        // The loader ends with this block, while its decoding is still queued. The gate opens only
        // afterwards, so a destructor that waited for the decoding would hang here.
        MprisArtwork artwork;
        artwork.load(QStringLiteral("player"), QUrl::fromLocalFile(file.fileName()).toString(), &context,
                     [&](const QByteArray&, std::shared_ptr<const QImage>) { answered = true; });
    }
    gate.release();
    // Lets the held-up decoding run to its end now that its loader is gone.
    pool.waitForDone();
    pool.setMaxThreadCount(threads);
    // An answer could still be waiting as a posted event; delivering it now, while context is
    // alive, makes the check below mean something.
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(answered);
}

// The file needn't exist, which the case of the missing file relies on.
QString fileIn(const QTemporaryDir& folder, const char* name) {
    return QUrl::fromLocalFile(folder.filePath(QString::fromLatin1(name))).toString();
}

// The functions take the folder, the small reply, the declared large one and the streamed one, in
// that order. The servers give the same reply for any path, so the path in the address doesn't
// matter.
INSTANTIATE_TEST_SUITE_P(
    Cases, MprisArtworkCases,
    ::testing::Values(
        ArtworkCase{"a_small_file",
                    [](const auto& f, const auto&, const auto&, const auto&) { return fileIn(f, "cover.png"); }, true},
        ArtworkCase{"a_small_http_reply",
                    [](const auto&, const auto& small, const auto&, const auto&) { return small.url("/c.png"); }, true},
        ArtworkCase{"a_file_over_the_limit",
                    [](const auto& f, const auto&, const auto&, const auto&) { return fileIn(f, "huge.png"); }, false},
        ArtworkCase{"a_picture_over_the_decoding_limit",
                    [](const auto& f, const auto&, const auto&, const auto&) { return fileIn(f, "wide.png"); }, false},
        ArtworkCase{"a_16_bit_picture_whose_decoding_is_over_the_limit",
                    [](const auto& f, const auto&, const auto&, const auto&) {
                        // Within the limit at 4 bytes a pixel, not at the 8 the decoder takes.
                        QImage deep(2900, 2900, QImage::Format_RGBA64);
                        // 2900 by 2900 is 8.41 million pixels: about 33.6 million bytes at 4 a
                        // pixel and 67.3 million at 8.
                        deep.fill(Qt::green);
                        deep.save(f.filePath(QStringLiteral("deep.png")));
                        return fileIn(f, "deep.png");
                    },
                    false},
        ArtworkCase{
            "a_device",
            [](const auto&, const auto&, const auto&, const auto&) { return QStringLiteral("file:///dev/zero"); },
            false},
        ArtworkCase{"a_missing_file",
                    [](const auto& f, const auto&, const auto&, const auto&) { return fileIn(f, "none.png"); }, false},
        ArtworkCase{"a_declared_large_reply",
                    [](const auto&, const auto&, const auto& large, const auto&) { return large.url("/c.png"); },
                    false},
        ArtworkCase{"a_streamed_large_reply",
                    [](const auto&, const auto&, const auto&, const auto& large) { return large.url("/c.png"); },
                    false},
        ArtworkCase{
            "another_scheme",
            [](const auto&, const auto&, const auto&, const auto&) { return QStringLiteral("ftp://127.0.0.1/c.png"); },
            false},
        ArtworkCase{"inline_data",
                    [](const auto&, const auto&, const auto&, const auto&) {
                        // The picture in it is a good one, the same as in the small file, so it is
                        // the scheme that gets it refused.
                        return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(pngBytes().toBase64());
                    },
                    false}),
    [](const auto& info) { return std::string(info.param.name); });

// The cover is twice as wide as high, so the longer side must come out at drawnSide and the other
// at half of it, which shows that the proportions are kept.
TEST(MprisArtwork, a_large_cover_is_decoded_at_the_size_the_views_draw) {
    QImage large(2000, 1000, QImage::Format_RGB32);
    large.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(large.save(&buffer, "PNG"));
    const auto image = MprisArtwork::decode(png);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(MprisArtwork::drawnSide, MprisArtwork::drawnSide / 2));
}

TEST_F(X11MediaPlayersTest, covers_named_quickly_are_decoded_off_the_main_thread_and_the_newest_is_kept) {
    // Each cover its own shade of red, so that a report shows which one it holds.
    QTemporaryDir folder;
    constexpr int covers = 10;
    for (int i = 0; i < covers; ++i) {
        QImage cover(1500, 1500, QImage::Format_RGB32);
        // The shades run from 0 to 180 in steps of 20, so dividing by 20 gives the number back:
        // cover 7 has red 140, and 140 / 20 is 7. PNG keeps the colours exact, and scaling an even
        // area doesn't change them.
        cover.fill(QColor(20 * i, 0, 0));
        ASSERT_TRUE(cover.save(folder.filePath(QStringLiteral("cover%1.png").arg(i))));
    }
    // Title and cover carry the same number, which is what lets a report be checked for a
    // mismatch.
    const auto song = [&](int i) {
        return metadata(QStringLiteral("Song %1").arg(i),
                        {{QStringLiteral("mpris:artUrl"),
                          QUrl::fromLocalFile(folder.filePath(QStringLiteral("cover%1.png").arg(i))).toString()}});
    };
    QList<std::pair<QString, int>> seen; // the title, and the shade of the cover shown with it (-1: none)
    // Reads the shade when the report arrives, as later reports replace last. Cover 0 is black and
    // gives 0, so -1 is free to mean no cover.
    QObject::connect(players.get(), &MediaPlayers::nowPlayingChanged, [&](const auto& report) {
        if (report && report->title)
            seen.append({*report->title, report->artwork ? report->artwork->pixelColor(0, 0).red() / 20 : -1});
    });
    players->startListening();
    auto music = player(QStringLiteral("music"), playing(QStringLiteral("Playing"), song(0)));
    // The first item must be known before the others follow, so that they reach a player that is
    // already being shown.
    ASSERT_TRUE(showsTitle(QStringLiteral("Song 0")));
    for (int i = 1; i < covers; ++i)
        music->setPlayer({{QStringLiteral("Metadata"), song(i)}});
    // The title alone comes too early; the last item's cover has to be there as well.
    ASSERT_TRUE(waitUntil([&] { return last && last->title == QStringLiteral("Song 9") && last->artwork; }, 20s));
    // 20 times 9 is 180, the shade of the newest cover; an older decoding that finished late would
    // show a lower one.
    EXPECT_EQ(last->artwork->pixelColor(0, 0).red(), 20 * (covers - 1));
    EXPECT_LE(std::max(last->artwork->width(), last->artwork->height()), MprisArtwork::drawnSide);

    // A new item is told before its cover is read, and no report shows another item's cover.
    QSet<QString> told;
    for (const auto& [title, shade] : std::as_const(seen)) {
        // Only the first report of a title must be without a cover; later ones for the same title
        // may have it.
        if (!told.contains(title)) EXPECT_EQ(shade, -1) << title.toStdString() << " came with its cover";
        told.insert(title);
        // A shade of 3 may stand only beside "Song 3".
        if (shade >= 0) EXPECT_EQ(title, QStringLiteral("Song %1").arg(shade));
    }
}

TEST(X11MediaPlayersWithoutBus, stays_quiet_without_a_session_bus) {
    sim::VirtualClock clock{std::make_shared<sim::VirtualTime>()};
    X11MediaPlayers players{QDBusConnection(QString()), clock};
    int reports = 0;
    // Connected before listening starts, so that a report sent during that call is counted too.
    QObject::connect(&players, &MediaPlayers::nowPlayingChanged, [&] { ++reports; });
    players.startListening();
    // With no player to send them to, the commands must simply return, and they may not cause a
    // report.
    players.togglePlayPause();
    players.setElapsedTime(3);
    EXPECT_FALSE(players.offersPlayPause(QStringLiteral("org.example.Player")));
    EXPECT_EQ(reports, 0);
}

} // namespace
} // namespace platform::x11
