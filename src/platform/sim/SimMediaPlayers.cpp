/*
 * Holds one scripted now-playing report and a log of play/pause commands. The report is stored at
 * any time but emitted only while listening.
 */
#include "platform/sim/SimMediaPlayers.h"

namespace platform::sim {

void SimMediaPlayers::startListening() {
    ++m_listenRequests;
    if (m_listening) return;
    m_listening = true;
    // Hands over a report set before listening began; after a stop and restart it is sent again.
    if (m_report) Q_EMIT nowPlayingChanged(m_report);
}

void SimMediaPlayers::stopListening() {
    m_listening = false;
}

void SimMediaPlayers::setNowPlaying(std::optional<NowPlayingReport> report) {
    m_report = std::move(report);
    // An empty report is emitted too, so listeners learn that playback information has gone.
    if (m_listening) Q_EMIT nowPlayingChanged(m_report);
}

bool SimMediaPlayers::offersPlayPause(const QString& bundleIdentifier) const {
    return m_offering.contains(bundleIdentifier);
}

void SimMediaPlayers::togglePlayPauseOf(const QString& bundleIdentifier) {
    if (!offersPlayPause(bundleIdentifier)) return;
    m_sent.push_back({Command::togglePlayPause, 0, bundleIdentifier});
}

void SimMediaPlayers::setOffersPlayPause(const QString& bundleIdentifier, bool offers) {
    if (offers)
        m_offering.insert(bundleIdentifier);
    else
        m_offering.remove(bundleIdentifier);
}

} // namespace platform::sim
