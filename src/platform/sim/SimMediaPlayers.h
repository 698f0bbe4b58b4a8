#pragma once

#include "platform/MediaPlayers.h"

#include <QSet>

#include <vector>

namespace platform::sim {

// Scripted players: the test sets what is now playing and which applications offer play/pause, and reads back the
// commands sent. Reports go out at once, and only while listening.
class SimMediaPlayers : public MediaPlayers {
    Q_OBJECT
public:
    enum class Command { togglePlayPause, nextTrack, previousTrack, stop, setElapsedTime };

    struct SentCommand {
        Command command;
        double seconds = 0;       // setElapsedTime
        QString bundleIdentifier; // a toggle sent to one application
        bool operator==(const SentCommand&) const = default;
    };

    void startListening() override;
    void stopListening() override;
    void togglePlayPause() override { m_sent.push_back({Command::togglePlayPause, 0, {}}); }
    void nextTrack() override { m_sent.push_back({Command::nextTrack, 0, {}}); }
    void previousTrack() override { m_sent.push_back({Command::previousTrack, 0, {}}); }
    void stop() override { m_sent.push_back({Command::stop, 0, {}}); }
    void setElapsedTime(double seconds) override { m_sent.push_back({Command::setElapsedTime, seconds, {}}); }
    bool offersPlayPause(const QString& bundleIdentifier) const override;
    void togglePlayPauseOf(const QString& bundleIdentifier) override;

    bool isListening() const { return m_listening; }
    int listenRequests() const { return m_listenRequests; }
    // Reported now when listening, else when listening starts.
    void setNowPlaying(std::optional<NowPlayingReport> report);
    void setOffersPlayPause(const QString& bundleIdentifier, bool offers);
    const std::vector<SentCommand>& sentCommands() const { return m_sent; }
    void clearSentCommands() { m_sent.clear(); }

private:
    bool m_listening = false;
    int m_listenRequests = 0;
    std::optional<NowPlayingReport> m_report;
    QSet<QString> m_offering;
    std::vector<SentCommand> m_sent;
};

} // namespace platform::sim
