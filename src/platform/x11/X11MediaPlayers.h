#pragma once

#include "platform/Clock.h"
#include "platform/MediaPlayers.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariantMap>

#include <map>

class QDBusServiceWatcher;

namespace platform::x11 {

class MprisArtwork;

// The session's MPRIS players (org.mpris.MediaPlayer2.*). A player is followed from the moment its name has an
// owner: its Identity, DesktopEntry and process id, and its playback status, rate, metadata and position. The
// position is read when the player appears, on Seeked and when the status, rate or item changes, and moves on with
// the rate in between. Signals count only from the current owner of a player's name. Calls are asynchronous and
// give up after `callTimeoutMs`. Without a session bus it logs once and reports nothing.
class X11MediaPlayers : public MediaPlayers {
    Q_OBJECT
public:
    static constexpr int callTimeoutMs = 2000;
    // The covers held for all players together, encoded and decoded; older ones of other players go first.
    static constexpr qint64 heldArtworkLimit = 32 * 1024 * 1024;

    // What a player's "Metadata" value says of its item, texts kept within reason.
    struct Item {
        std::optional<QString> title;
        std::optional<QString> artist;
        std::optional<QString> album;
        std::optional<QString> trackId;
        std::optional<double> lengthMicroseconds;
        QString artUrl;
    };
    static Item itemOf(const QVariant& metadata);

    X11MediaPlayers(QDBusConnection bus, const Clock& clock);
    ~X11MediaPlayers() override;

    void startListening() override;
    void stopListening() override;
    void togglePlayPause() override;
    void nextTrack() override;
    void previousTrack() override;
    void stop() override;
    void setElapsedTime(double seconds) override;
    bool offersPlayPause(const QString& bundleIdentifier) const override;
    void togglePlayPauseOf(const QString& bundleIdentifier) override;

private Q_SLOTS:
    void onNameOwnerChanged(const QString& name, const QString& oldOwner, const QString& newOwner);
    void onPropertiesChanged(const QDBusMessage& message);
    void onSeeked(const QDBusMessage& message);

private:
    enum class Status { stopped, paused, playing };

    struct Player {
        QString name;  // the well-known name
        QString owner; // its unique owner when it was seen
        quint64 generation = 0;
        QString identity;
        QString desktopEntry;
        std::optional<qint32> pid;
        Status status = Status::stopped;
        double rate = 1;
        std::optional<QString> title;
        std::optional<QString> artist;
        std::optional<QString> album;
        std::optional<QString> trackId;
        std::optional<double> lengthMicroseconds;
        QString artUrl;
        QByteArray artworkData;
        std::shared_ptr<const QImage> artwork;
        quint64 artworkSerial = 0; // when it came
        bool canPlay = false;
        bool canPause = false;
        std::optional<double> position; // seconds at positionTime
        double positionTime = 0;
        quint64 playingSerial = 0; // when it last went to playing; 0: never seen playing
    };

    void addPlayer(const QString& name, const QString& owner);
    Player* player(const QString& name, quint64 generation);
    void readAll(const Player& player, const QString& interfaceName);
    void readPosition(const Player& player);
    // Applies properties of the player interface; true when status, rate or item changed.
    bool applyPlayerProperties(Player& player, const QVariantMap& properties);
    void applyApplicationProperties(Player& player, const QVariantMap& properties);
    void applyMetadata(Player& player, const QVariant& metadata);
    static qint64 artworkBytes(const Player& player);
    void keepArtworkWithinLimit(const Player& kept);
    void setPosition(Player& player, double seconds);
    double positionNow(const Player& player) const;
    const Player* current() const;
    const Player* playerOf(const QString& bundleIdentifier) const;
    void call(const Player& player, const QString& method, const QList<QVariant>& arguments = {});
    void publish();

    QDBusConnection m_bus;
    const Clock& m_clock;
    MprisArtwork* m_artwork;
    bool m_listening = false;
    QDBusServiceWatcher* m_playerNames = nullptr; // while listening
    std::map<QString, Player> m_players; // by well-known name
    quint64 m_nextGeneration = 0;
    quint64 m_nextPlayingSerial = 0;
    quint64 m_nextArtworkSerial = 0;
    std::optional<NowPlayingReport> m_lastReport;
    bool m_reported = false;
};

} // namespace platform::x11
