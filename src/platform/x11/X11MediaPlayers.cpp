/*
 * Follows the MPRIS media players on the session bus, reports one of them as now playing and sends
 * it playback commands. startListening() subscribes to the signals and lists the names;
 * addPlayer() makes a record per name and asks for its facts. Replies and signals update the
 * records, then publish() picks one through current() and emits nowPlayingChanged when the report
 * differs from the last. Bus calls are asynchronous, so their handlers keep a name and a
 * generation instead of a pointer and find the record again through player(). A position is stored
 * with the time it was true and carried forward from there.
 */
#include "platform/x11/X11MediaPlayers.h"

#include "platform/x11/DBusValues.h"
#include "platform/x11/MprisArtwork.h"

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QLoggingCategory>

#include <cmath>

namespace platform::x11 {

namespace {
using dbus::busPath;
using dbus::busService;
using dbus::unwrapped;

Q_LOGGING_CATEGORY(mediaLog, "quayline.platform.media")

const QString namePrefix = QStringLiteral("org.mpris.MediaPlayer2.");
const QString objectPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString applicationInterface = QStringLiteral("org.mpris.MediaPlayer2");
const QString playerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
using dbus::propertiesInterface;
// The track id MPRIS reserves for "no track"; setElapsedTime() must not name it in SetPosition.
const QString noTrack = QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack");
// Texts from another program are kept within reason.
constexpr int textLimit = 4096;

// A map nested in a variant arrives either as a ready QVariantMap or as a QDBusArgument still to
// be read. The type is checked before reading, since another program chose what to send; whatever
// is not a map gives an empty one, which callers treat as no properties.
QVariantMap mapOf(const QVariant& wrapped) {
    const QVariant value = unwrapped(wrapped);
    if (value.userType() == QMetaType::QVariantMap) return value.toMap();
    if (value.userType() != qMetaTypeId<QDBusArgument>()) return {};
    const QDBusArgument argument = value.value<QDBusArgument>();
    if (argument.currentType() != QDBusArgument::MapType) return {};
    QVariantMap map;
    argument >> map;
    return map;
}

// An object path counts as text because "mpris:trackid" may come as either type. The path is not
// cut at the limit: a shortened one would name something else.
std::optional<QString> textOf(const QVariant& wrapped) {
    const QVariant value = unwrapped(wrapped);
    if (value.userType() == QMetaType::QString) return value.toString().left(textLimit);
    if (value.userType() == qMetaTypeId<QDBusObjectPath>()) return value.value<QDBusObjectPath>().path();
    return std::nullopt;
}

// "xesam:artist" is a list of names; a few players send one string.
std::optional<QString> namesOf(const QVariant& wrapped) {
    const QVariant value = unwrapped(wrapped);
    QStringList names;
    if (value.userType() == QMetaType::QStringList) {
        names = value.toStringList();
    } else if (value.userType() == qMetaTypeId<QDBusArgument>()) {
        const QDBusArgument argument = value.value<QDBusArgument>();
        if (argument.currentType() == QDBusArgument::ArrayType) argument >> names;
    } else if (value.userType() == QMetaType::QString) {
        names = QStringList{value.toString()};
    }
    // Empty names would leave stray separators: "A", "" and "B" give "A, B". When nothing remains
    // the artist is unknown, not an empty text.
    names.removeAll(QString());
    if (names.isEmpty()) return std::nullopt;
    return names.join(QStringLiteral(", ")).left(textLimit);
}

// Takes whichever numeric type a player chose for a value. Booleans and numeric strings give
// nothing, and so do NaN and infinity, which would spoil the position arithmetic.
std::optional<double> numberOf(const QVariant& wrapped) {
    const QVariant value = unwrapped(wrapped);
    switch (value.userType()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::Double: {
        const double number = value.toDouble();
        if (!std::isfinite(number)) return std::nullopt;
        return number;
    }
    default:
        return std::nullopt;
    }
}

std::optional<bool> boolOf(const QVariant& wrapped) {
    const QVariant value = unwrapped(wrapped);
    if (value.userType() != QMetaType::Bool) return std::nullopt;
    return value.toBool();
}

// Sends the call without blocking and runs the handler once, with the reply or with an error; a
// timeout or a reply of other types than Reply counts as an error too. The watcher is a child of
// the context, so when the context is destroyed first the handler never runs and may capture it.
template <class... Reply, class Handler>
void whenAnswered(QObject* context, const QDBusConnection& bus, const QDBusMessage& call, Handler handler) {
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, X11MediaPlayers::callTimeoutMs), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [handler = std::move(handler)](QDBusPendingCallWatcher* finished) {
                         finished->deleteLater();
                         handler(QDBusPendingReply<Reply...>(*finished));
                     });
}

} // namespace

X11MediaPlayers::X11MediaPlayers(QDBusConnection bus, const Clock& clock)
    : m_bus(std::move(bus))
    , m_clock(clock)
    , m_artwork(new MprisArtwork(this)) {}

X11MediaPlayers::~X11MediaPlayers() {
    stopListening();
}

void X11MediaPlayers::startListening() {
    if (m_listening) return;
    // The listening flag is still false here, so a later call can try again.
    if (!m_bus.isConnected()) {
        qCInfo(mediaLog) << "No session bus: media players are not followed";
        return;
    }
    m_listening = true;
    // The players' names alone: a watch on every name would wake the dock for each program that comes and goes.
    m_playerNames = new QDBusServiceWatcher(namePrefix.chopped(1) + u'*', m_bus,
                                            QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(m_playerNames, &QDBusServiceWatcher::serviceOwnerChanged, this, &X11MediaPlayers::onNameOwnerChanged);
    // Any sender: the slots keep only what a player's current owner says.
    m_bus.connect(QString(), objectPath, propertiesInterface, QStringLiteral("PropertiesChanged"), this,
                  SLOT(onPropertiesChanged(QDBusMessage)));
    m_bus.connect(QString(), objectPath, playerInterface, QStringLiteral("Seeked"), this, SLOT(onSeeked(QDBusMessage)));
    // The list is asked for after the watch and the signals are set up, so a player that starts in
    // between is not missed. One that is found both ways does no harm: addPlayer() ignores an
    // owner it already has.
    const QDBusMessage list =
        QDBusMessage::createMethodCall(busService, busPath, busService, QStringLiteral("ListNames"));
    whenAnswered<QStringList>(this, m_bus, list, [this](const QDBusPendingReply<QStringList>& reply) {
        if (!m_listening) return;
        if (reply.isError()) {
            qCWarning(mediaLog) << "Listing the bus names failed:" << reply.error().message();
            return;
        }
        for (const QString& name : reply.value()) {
            if (!name.startsWith(namePrefix)) continue;
            QDBusMessage owner =
                QDBusMessage::createMethodCall(busService, busPath, busService, QStringLiteral("GetNameOwner"));
            owner << name;
            whenAnswered<QString>(this, m_bus, owner, [this, name](const QDBusPendingReply<QString>& ownerReply) {
                if (m_listening && !ownerReply.isError()) addPlayer(name, ownerReply.value());
            });
        }
    });
}

// Forgets the players without emitting anything. The generation counter is not reset, so a reply
// still under way cannot match a record made after a new start.
void X11MediaPlayers::stopListening() {
    if (!m_listening) return;
    m_listening = false;
    // deleteLater() takes effect only when the event loop gets to it; until then the watcher could
    // still deliver a change.
    m_playerNames->disconnect(this);
    m_playerNames->deleteLater();
    m_playerNames = nullptr;
    m_bus.disconnect(QString(), objectPath, propertiesInterface, QStringLiteral("PropertiesChanged"), this,
                     SLOT(onPropertiesChanged(QDBusMessage)));
    m_bus.disconnect(QString(), objectPath, playerInterface, QStringLiteral("Seeked"), this,
                     SLOT(onSeeked(QDBusMessage)));
    // Handlers of open calls now find no record and return. Clearing the reported flag makes the
    // first report after a restart go out even if it is empty.
    m_players.clear();
    m_lastReport.reset();
    m_reported = false;
}

void X11MediaPlayers::onNameOwnerChanged(const QString& name, const QString&, const QString& newOwner) {
    // The watcher's wildcard also matches the bare "org.mpris.MediaPlayer2", which is no player's
    // name.
    if (!name.startsWith(namePrefix)) return;
    // An empty new owner means the name has left the bus.
    if (newOwner.isEmpty()) {
        if (m_players.erase(name)) publish();
        return;
    }
    addPlayer(name, newOwner);
}

// Starts a record for the name, or replaces it when the owner changed, so that nothing the
// previous program said is kept. The facts arrive later, in no fixed order, and each reply
// publishes what is known by then.
void X11MediaPlayers::addPlayer(const QString& name, const QString& owner) {
    if (owner.isEmpty()) return;
    const auto known = m_players.find(name);
    if (known != m_players.end() && known->second.owner == owner) return;
    Player fresh;
    fresh.name = name;
    fresh.owner = owner;
    // A new number for each record: a late reply meant for the previous owner of the same name no
    // longer matches.
    fresh.generation = ++m_nextGeneration;
    m_players[name] = fresh;
    if (known != m_players.end()) publish(); // another program took the name over

    QDBusMessage pid =
        QDBusMessage::createMethodCall(busService, busPath, busService, QStringLiteral("GetConnectionUnixProcessID"));
    // Asked for the owner's unique name, so the answer belongs to this very connection even if the
    // name changes hands meanwhile.
    pid << owner;
    whenAnswered<uint>(this, m_bus, pid,
                       [this, name, generation = fresh.generation](const QDBusPendingReply<uint>& reply) {
                           Player* found = player(name, generation);
                           if (!found || reply.isError() || reply.value() == 0 || reply.value() > uint(INT32_MAX))
                               return;
                           found->pid = qint32(reply.value());
                           publish();
                       });
    readAll(fresh, applicationInterface);
    readAll(fresh, playerInterface);
}

// Turns the name and generation a handler captured back into the record, or null when the player
// left or was replaced since the call. Handlers must come through here, as a pointer taken before
// the call may be gone.
X11MediaPlayers::Player* X11MediaPlayers::player(const QString& name, quint64 generation) {
    const auto found = m_players.find(name);
    if (found == m_players.end() || found->second.generation != generation) return nullptr;
    return &found->second;
}

// Reads every property of one interface from the record's owner. On an error the values already
// held stay as they are.
void X11MediaPlayers::readAll(const Player& target, const QString& interfaceName) {
    QDBusMessage get =
        QDBusMessage::createMethodCall(target.owner, objectPath, propertiesInterface, QStringLiteral("GetAll"));
    get << interfaceName;
    whenAnswered<QVariantMap>(this, m_bus, get,
                              [this, name = target.name, generation = target.generation,
                               interfaceName](const QDBusPendingReply<QVariantMap>& reply) {
                                  Player* found = player(name, generation);
                                  if (!found) return;
                                  if (reply.isError()) {
                                      qCInfo(mediaLog) << "Reading" << interfaceName << "of" << name
                                                       << "failed:" << reply.error().message();
                                      return;
                                  }
                                  if (interfaceName == playerInterface) {
                                      const QVariantMap properties = reply.value();
                                      applyPlayerProperties(*found, properties);
                                      // Some players leave Position out of GetAll; it is then
                                      // asked for alone.
                                      if (!properties.contains(QStringLiteral("Position"))) readPosition(*found);
                                  } else {
                                      applyApplicationProperties(*found, reply.value());
                                  }
                                  publish();
                              });
}

// MPRIS does not announce Position through PropertiesChanged, so it is fetched after a change that
// may have moved it.
void X11MediaPlayers::readPosition(const Player& target) {
    QDBusMessage get =
        QDBusMessage::createMethodCall(target.owner, objectPath, propertiesInterface, QStringLiteral("Get"));
    get << playerInterface << QStringLiteral("Position");
    whenAnswered<QDBusVariant>(
        this, m_bus, get,
        [this, name = target.name, generation = target.generation](const QDBusPendingReply<QDBusVariant>& reply) {
            Player* found = player(name, generation);
            if (!found || reply.isError()) return;
            if (const auto micro = numberOf(reply.value().variant())) {
                setPosition(*found, *micro / 1e6);
                publish();
            }
        });
}

// Applies the properties present in the map and leaves the others alone. Returns true when the
// status or rate changed or metadata came, which tells onPropertiesChanged() that the position
// needs reading again.
bool X11MediaPlayers::applyPlayerProperties(Player& target, const QVariantMap& properties) {
    bool changed = false;
    // Moves the anchor to now with the old rate, so a pause or a new rate starts from where it was.
    const auto rebase = [&] {
        // Runs before the new value is stored and moves the anchor once per call. Playing at rate
        // 1 from 10 s, anchored at clock 100, a pause seen at clock 105 first stores 15 s, then
        // the paused status holds it there. Were the status set first, positionNow() would give 10
        // s.
        if (!changed && target.position) setPosition(target, positionNow(target));
        changed = true;
    };
    if (const auto found = properties.constFind(QStringLiteral("PlaybackStatus")); found != properties.cend()) {
        const QString text = textOf(*found).value_or(QString());
        const Status status = text == QLatin1String("Playing")  ? Status::playing
                              : text == QLatin1String("Paused") ? Status::paused
                                                                : Status::stopped;
        if (status != target.status) {
            rebase();
            // Taken only on the change to playing, so current() prefers the player that started
            // last and a repeated "Playing" does not reorder them.
            if (status == Status::playing) target.playingSerial = ++m_nextPlayingSerial;
            target.status = status;
        }
    }
    if (const auto found = properties.constFind(QStringLiteral("Rate")); found != properties.cend()) {
        const auto rate = numberOf(*found);
        // A negative or unreadable rate is ignored and the old one stays in force.
        if (rate && *rate >= 0 && *rate != target.rate) {
            rebase();
            target.rate = *rate;
        }
    }
    if (const auto found = properties.constFind(QStringLiteral("Metadata")); found != properties.cend()) {
        rebase();
        applyMetadata(target, *found);
    }
    if (const auto found = properties.constFind(QStringLiteral("CanPlay")); found != properties.cend())
        target.canPlay = boolOf(*found).value_or(false);
    if (const auto found = properties.constFind(QStringLiteral("CanPause")); found != properties.cend())
        target.canPause = boolOf(*found).value_or(false);
    // Comes last, so a position the player sent itself replaces the one carried forward above.
    if (const auto found = properties.constFind(QStringLiteral("Position")); found != properties.cend()) {
        if (const auto micro = numberOf(*found)) setPosition(target, *micro / 1e6);
    }
    return changed;
}

void X11MediaPlayers::applyApplicationProperties(Player& target, const QVariantMap& properties) {
    if (const auto found = properties.constFind(QStringLiteral("Identity")); found != properties.cend())
        target.identity = textOf(*found).value_or(QString());
    if (const auto found = properties.constFind(QStringLiteral("DesktopEntry")); found != properties.cend()) {
        QString entry = textOf(*found).value_or(QString());
        // A desktop-file id is a file name.
        if (entry.contains(u'/') || entry.contains(QChar(0))) entry.clear();
        target.desktopEntry = entry;
    }
}

// Reads a metadata map without touching any record. A missing key gives an invalid variant, which
// the helpers turn into nothing, so absent fields need no checks here.
X11MediaPlayers::Item X11MediaPlayers::itemOf(const QVariant& wrapped) {
    const QVariantMap metadata = mapOf(wrapped);
    const auto text = [&](const char* key) { return textOf(metadata.value(QLatin1String(key))); };
    Item item;
    item.title = text("xesam:title");
    item.artist = namesOf(metadata.value(QStringLiteral("xesam:artist")));
    item.album = text("xesam:album");
    item.trackId = text("mpris:trackid");
    const auto length = numberOf(metadata.value(QStringLiteral("mpris:length")));
    // A length of zero or less is treated as unknown.
    item.lengthMicroseconds = length && *length > 0 ? length : std::nullopt;
    item.artUrl = text("mpris:artUrl").value_or(QString());
    return item;
}

// Replaces the whole track description: a field missing from the new metadata is cleared, not kept
// from the track before.
void X11MediaPlayers::applyMetadata(Player& target, const QVariant& metadata) {
    const Item item = itemOf(metadata);
    target.title = item.title;
    target.artist = item.artist;
    target.album = item.album;
    target.trackId = item.trackId;
    target.lengthMicroseconds = item.lengthMicroseconds;
    const QString artUrl = item.artUrl;
    // Players resend metadata for other reasons than a new cover; with the same URL the held cover
    // stays and nothing is loaded again.
    if (artUrl == target.artUrl) return;
    // Stored before the load starts, because the handler compares against it. The old cover goes
    // at once, so the new one's loading time does not show the wrong picture.
    target.artUrl = artUrl;
    target.artworkData.clear();
    target.artwork.reset();
    if (artUrl.isEmpty()) return;
    m_artwork->load(target.name, artUrl, this,
                    [this, name = target.name, generation = target.generation,
                     artUrl](const QByteArray& data, std::shared_ptr<const QImage> image) {
                        Player* found = player(name, generation);
                        // The player may have been replaced or moved on to another cover while
                        // this one loaded; a late result must not overwrite the newer state.
                        if (!found || found->artUrl != artUrl || !image) return;
                        found->artworkData = data;
                        found->artwork = std::move(image);
                        found->artworkSerial = ++m_nextArtworkSerial;
                        keepArtworkWithinLimit(*found);
                        publish();
                    });
}

// Counts the encoded file and the decoded picture, as both are held: a 600 by 600 picture at 4
// bytes a pixel adds 1,440,000 bytes to its file's size.
qint64 X11MediaPlayers::artworkBytes(const Player& target) {
    return target.artworkData.size() + (target.artwork ? target.artwork->sizeInBytes() : 0);
}

// The argument must be the record inside m_players, not a copy, since it is told apart by address.
void X11MediaPlayers::keepArtworkWithinLimit(const Player& kept) {
    // Other players' covers go, the longest held first, until what is held fits.
    for (;;) {
        qint64 held = 0;
        Player* oldest = nullptr;
        for (auto& [name, other] : m_players) {
            held += artworkBytes(other);
            if (&other != &kept && other.artwork && (!oldest || other.artworkSerial < oldest->artworkSerial))
                oldest = &other;
        }
        // Each round drops one cover, so the loop ends. When no other player has one left, the
        // kept cover stays even if it alone exceeds the limit.
        if (held <= heldArtworkLimit || !oldest) return;
        oldest->artworkData.clear();
        oldest->artwork.reset();
    }
}

// Position and clock reading are always set together; positionNow() and the receivers of a report
// rely on the pair.
void X11MediaPlayers::setPosition(Player& target, double seconds) {
    target.position = std::max(0.0, seconds);
    target.positionTime = m_clock.monotonicSeconds();
}

double X11MediaPlayers::positionNow(const Player& target) const {
    if (!target.position) return 0;
    if (target.status != Status::playing) return *target.position;
    return std::max(0.0, *target.position + target.rate * (m_clock.monotonicSeconds() - target.positionTime));
}

// The signal carries the interface, the changed values and the names of properties that changed
// without their values. The sender is matched by its unique name against the owners held, so a
// signal from any other program changes nothing.
void X11MediaPlayers::onPropertiesChanged(const QDBusMessage& message) {
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() < 2 || arguments.at(0).userType() != QMetaType::QString) return;
    const QString interfaceName = arguments.at(0).toString();
    if (interfaceName != playerInterface && interfaceName != applicationInterface) return;
    const QVariantMap changed = mapOf(arguments.at(1));
    QStringList invalidated;
    if (arguments.size() > 2) invalidated = unwrapped(arguments.at(2)).toStringList();
    bool any = false;
    for (auto& [name, target] : m_players) {
        // No early exit after a match: one program may own several player names.
        if (target.owner != message.service()) continue;
        any = true;
        if (interfaceName == applicationInterface) {
            applyApplicationProperties(target, changed);
            if (!invalidated.isEmpty()) readAll(target, applicationInterface);
            continue;
        }
        const bool moved = applyPlayerProperties(target, changed);
        // Invalidated properties come without values, so the interface is read again; that read
        // sees to the position as well. Otherwise only the position is fetched, and only if the
        // change may have moved it and did not bring it.
        if (!invalidated.isEmpty())
            readAll(target, playerInterface);
        else if (moved && !changed.contains(QStringLiteral("Position")))
            readPosition(target);
    }
    if (any) publish();
}

void X11MediaPlayers::onSeeked(const QDBusMessage& message) {
    const QList<QVariant> arguments = message.arguments();
    if (arguments.isEmpty()) return;
    const auto micro = numberOf(arguments.at(0));
    if (!micro) return;
    bool any = false;
    for (auto& [name, target] : m_players) {
        if (target.owner != message.service()) continue;
        // Seeked gives the new position in microseconds: 2500000 is stored as 2.5 s.
        setPosition(target, *micro / 1e6);
        any = true;
    }
    if (any) publish();
}

// Picks the player that began playing last, passing over stopped ones. If A starts and then B, B
// is shown and stays shown when paused; it gives way when A starts again or B stops. Players not
// yet seen playing tie, and the lower generation, the one added first, wins.
const X11MediaPlayers::Player* X11MediaPlayers::current() const {
    const Player* best = nullptr;
    for (const auto& [name, candidate] : m_players) {
        if (candidate.status == Status::stopped) continue;
        if (!best || candidate.playingSerial > best->playingSerial ||
            (candidate.playingSerial == best->playingSerial && candidate.generation < best->generation))
            best = &candidate;
    }
    return best;
}

// Called after every change to the records, whether or not it concerns the shown player; the
// comparison with the last report keeps the others silent. With no player to show, an empty report
// is sent.
void X11MediaPlayers::publish() {
    if (!m_listening) return;
    std::optional<NowPlayingReport> report;
    if (const Player* shown = current()) {
        NowPlayingReport made;
        made.title = shown->title;
        made.artist = shown->artist;
        made.album = shown->album;
        made.playing = shown->status == Status::playing;
        made.durationMicroseconds = shown->lengthMicroseconds;
        if (!shown->identity.isEmpty()) made.applicationName = shown->identity;
        if (!shown->desktopEntry.isEmpty()) made.bundleIdentifier = shown->desktopEntry;
        made.processIdentifier = shown->pid;
        // Zero unless playing, so a receiver that carries the position forward by this rate stands
        // still during a pause.
        made.playbackRate = shown->status == Status::playing ? shown->rate : 0;
        if (shown->artwork) {
            made.artworkData = shown->artworkData;
            made.artwork = shown->artwork;
        }
        made.position = shown->position;
        made.positionTime = shown->positionTime;
        report = std::move(made);
    }
    // The flag tells "nothing reported yet" from "an empty report was sent", which m_lastReport
    // alone cannot.
    if (m_reported && report == m_lastReport) return;
    m_reported = true;
    m_lastReport = report;
    Q_EMIT nowPlayingChanged(report);
}

// Goes to the owner rather than the name, so the command reaches the program whose facts were
// shown. The reply is used only to log a failure; the new state comes back through the player's
// signals.
void X11MediaPlayers::call(const Player& target, const QString& method, const QList<QVariant>& arguments) {
    QDBusMessage message = QDBusMessage::createMethodCall(target.owner, objectPath, playerInterface, method);
    message.setArguments(arguments);
    whenAnswered<>(this, m_bus, message, [name = target.name, method](const QDBusPendingReply<>& reply) {
        if (reply.isError()) qCInfo(mediaLog) << method << "to" << name << "failed:" << reply.error().message();
    });
}

void X11MediaPlayers::togglePlayPause() {
    if (const Player* shown = current()) call(*shown, QStringLiteral("PlayPause"));
}

void X11MediaPlayers::nextTrack() {
    if (const Player* shown = current()) call(*shown, QStringLiteral("Next"));
}

void X11MediaPlayers::previousTrack() {
    if (const Player* shown = current()) call(*shown, QStringLiteral("Previous"));
}

void X11MediaPlayers::stop() {
    if (const Player* shown = current()) call(*shown, QStringLiteral("Stop"));
}

// Seeks the shown player to a time in seconds, with negative values taken as the start. Qt leaves
// the path of a malformed QDBusObjectPath empty, so a track id such as "track 5" fails the
// comparison below and the relative seek is used.
void X11MediaPlayers::setElapsedTime(double seconds) {
    const Player* shown = current();
    if (!shown || !std::isfinite(seconds)) return;
    const qlonglong target = qlonglong(std::max(0.0, seconds) * 1e6);
    // SetPosition names the track it means; without one only a relative seek is possible.
    if (shown->trackId && *shown->trackId != noTrack && QDBusObjectPath(*shown->trackId).path() == *shown->trackId) {
        call(*shown, QStringLiteral("SetPosition"),
             {QVariant::fromValue(QDBusObjectPath(*shown->trackId)), QVariant::fromValue(target)});
        return;
    }
    // Seek takes a distance: going to 90 s from 60 s sends 30000000, going back sends a negative
    // number.
    const qlonglong offset = target - qlonglong(positionNow(*shown) * 1e6);
    call(*shown, QStringLiteral("Seek"), {QVariant::fromValue(offset)});
}

const X11MediaPlayers::Player* X11MediaPlayers::playerOf(const QString& bundleIdentifier) const {
    // An empty identifier would otherwise match a player that named no desktop entry.
    if (bundleIdentifier.isEmpty()) return nullptr;
    for (const auto& [name, candidate] : m_players) {
        // The status does not matter here, so a stopped player can still be started.
        if (candidate.desktopEntry == bundleIdentifier && (candidate.canPlay || candidate.canPause)) return &candidate;
    }
    return nullptr;
}

bool X11MediaPlayers::offersPlayPause(const QString& bundleIdentifier) const {
    return playerOf(bundleIdentifier) != nullptr;
}

// Addresses the named application's player, which need not be the one current() shows.
void X11MediaPlayers::togglePlayPauseOf(const QString& bundleIdentifier) {
    if (const Player* target = playerOf(bundleIdentifier)) call(*target, QStringLiteral("PlayPause"));
}

} // namespace platform::x11
