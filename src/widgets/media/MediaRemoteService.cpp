/*
 * Turns the platform's now-playing reports into the current media and an estimated position, and
 * passes playback commands back to the player. Each report is queued to handleTrackInfo(), which
 * merges it with the media already held and signals a change only when something other than the
 * position differs. An empty report starts a delayed clear that the next real report cancels.
 * After a seek, m_lastSeekTime and m_seekBase override reported positions for
 * seekDebounceInterval, so a late report cannot pull the position back.
 */
#include "widgets/media/MediaRemoteService.h"

#include "core/DebugLogger.h"
#include "platform/Clock.h"
#include "platform/Platform.h"

#include <algorithm>

namespace quayline {
namespace {
// Not owned: setShared() stores the pointer, and the destructor clears it if it still points to
// the instance going away.
MediaRemoteService* sharedInstance = nullptr;

QString orNil(const std::optional<QString>& text) {
    return text ? *text : QStringLiteral("nil");
}
} // namespace

MediaRemoteService::MediaRemoteService(platform::Platform& platform)
    : m_platform(platform) {
    // Reports are handled on a later turn of the main loop, and not at all once the service has gone.
    connect(&m_platform.mediaPlayers(), &platform::MediaPlayers::nowPlayingChanged, this,
            [this](const std::optional<platform::NowPlayingReport>& report) {
                // The report is captured by value because the signal's reference need not last
                // until the queued call runs.
                QMetaObject::invokeMethod(
                    this, [this, report] { handleTrackInfo(report); }, Qt::QueuedConnection);
            });
}

MediaRemoteService::~MediaRemoteService() {
    // The pending callback captures this and must not fire after destruction.
    cancelPendingClear();
    m_platform.mediaPlayers().stopListening();
    if (sharedInstance == this) sharedInstance = nullptr;
}

MediaRemoteService* MediaRemoteService::shared() {
    return sharedInstance;
}

void MediaRemoteService::setShared(MediaRemoteService* instance) {
    sharedInstance = instance;
}

double MediaRemoteService::now() const {
    return m_platform.clock().monotonicSeconds();
}

void MediaRemoteService::activate() {
    if (m_active) return;
    m_active = true;
    m_platform.mediaPlayers().startListening();
    DebugLogger::log(QStringLiteral("[Media] activate"));
}

quint64 MediaRemoteService::artworkFingerprint(const QByteArray& data) {
    // FNV-1a over the length (8 bytes, little end first) and then the bytes.
    quint64 hash = 14695981039346656037ull;
    // The product wraps modulo 2^64, which is well defined for an unsigned type.
    const auto mix = [&hash](unsigned char byte) {
        hash ^= byte;
        hash *= 1099511628211ull;
    };
    const quint64 length = quint64(data.size());
    for (int shift = 0; shift < 64; shift += 8)
        mix((length >> shift) & 0xff);
    for (const char byte : data)
        mix(static_cast<unsigned char>(byte));
    return hash;
}

void MediaRemoteService::handleTrackInfo(const std::optional<platform::NowPlayingReport>& report) {
    if (!report) {
        if (m_currentMedia.title) {
            // The last report stays, so the estimated position keeps running until the clear.
            scheduleTrackClear();
            return;
        }
        // With no title there is nothing to fade out, so the state is reset at once and no media
        // change is signalled.
        m_currentTrackInfo.reset();
        m_seekBase.reset();
        setElapsedTime(0);
        return;
    }

    // A real report within the debounce keeps the old media in place, so a short gap between
    // tracks does not flash an empty view.
    cancelPendingClear();
    m_currentTrackInfo = report;
    const double at = now();
    const double reportedPosition = report->elapsedTimeAt(at).value_or(0);
    // Microseconds become seconds, so 215000000 gives 215; a missing duration becomes 0.
    const double duration = report->durationMicroseconds ? *report->durationMicroseconds / 1'000'000 : 0;
    // An explicit rate wins over the playing flag: a rate of 0 with playing set still counts as
    // paused. Without a rate, playing means 1 and a missing flag means 0.
    const double rate = report->playbackRate ? *report->playbackRate : (report->playing.value_or(false) ? 1 : 0);

    double position = reportedPosition;
    // A report this soon after a seek may still carry the position from before it, so neither
    // m_seekBase nor the elapsed time is touched.
    if (m_lastSeekTime && at - *m_lastSeekTime < seekDebounceInterval) {
        position = m_currentMedia.elapsedTime;
    } else {
        m_seekBase.reset();
        setElapsedTime(reportedPosition);
    }

    // This is a reference to the member, so the comparisons below must come before
    // setCurrentMedia() replaces it.
    const MediaInfo& current = m_currentMedia;
    std::optional<QString> name;
    std::optional<QString> bundle;
    // The old bundle identifier is reused only while the name is unchanged. If the current app is
    // A and a report names B without an identifier, the bundle stays empty rather than pairing B
    // with A's.
    if (report->applicationName) {
        name = report->applicationName;
        if (report->bundleIdentifier)
            bundle = report->bundleIdentifier;
        else if (current.appName && current.appName == report->applicationName)
            bundle = current.appBundleIdentifier;
    } else {
        name = current.appName;
        bundle = report->bundleIdentifier ? report->bundleIdentifier : current.appBundleIdentifier;
    }
    std::optional<qint32> pid = report->processIdentifier;
    // The process identifier follows the same rule as the bundle.
    if (!pid && (!report->applicationName || (current.appName && current.appName == report->applicationName)))
        pid = current.appPID;

    // One matching identifier is enough. Both sides must be present, since two empty optionals
    // would compare equal.
    const bool sameSource = (bundle && current.appBundleIdentifier && bundle == current.appBundleIdentifier) ||
                            (pid && current.appPID && pid == current.appPID) ||
                            (name && current.appName && name == current.appName);
    const bool sameTrack = sameSource && report->title == current.title && report->artist == current.artist;

    std::optional<quint64> fingerprint;
    if (report->artworkData) fingerprint = artworkFingerprint(*report->artworkData);
    std::shared_ptr<const QImage> artwork;
    if (report->artwork) {
        // Keeping the old pointer matters because covers are compared by pointer: the same picture
        // decoded again would otherwise count as a change.
        if (current.artwork && fingerprint == m_currentArtworkFingerprint) {
            artwork = current.artwork;
        } else {
            artwork = report->artwork;
            m_currentArtworkFingerprint = fingerprint;
        }
    } else if (current.artwork && sameTrack) {
        // A report that omits the cover keeps it for the same track, but another track or source
        // never inherits it.
        artwork = current.artwork;
    } else {
        m_currentArtworkFingerprint.reset();
    }

    if (report->title != current.title || report->artist != current.artist)
        DebugLogger::log(
            QStringLiteral("[Media] trackChanged"),
            QStringLiteral("title=%1 artist=%2 app=%3").arg(orNil(report->title), orNil(report->artist), orNil(name)));
    if ((current.playbackRate > 0) != (rate > 0))
        DebugLogger::log(QStringLiteral("[Media] playbackStateChanged"),
                         QStringLiteral("playing=") + DebugLogger::flag(rate > 0));

    if (report->title == current.title && report->artist == current.artist && report->album == current.album &&
        name == current.appName && bundle == current.appBundleIdentifier && pid == current.appPID &&
        duration == current.duration && rate == current.playbackRate && artwork == current.artwork)
        return; // only the position moved: views read it through estimatedElapsedTime

    setCurrentMedia(MediaInfo{report->title, report->artist, report->album, name, bundle, pid, position, duration, rate,
                              std::move(artwork)});
}

void MediaRemoteService::scheduleTrackClear() {
    if (m_pendingClear) return; // later empty reports do not postpone the clear
    m_pendingClear = m_platform.scheduler().scheduleAfter(clearDebounceInterval, [this] { trackCleared(); });
}

void MediaRemoteService::cancelPendingClear() {
    if (!m_pendingClear) return;
    m_platform.scheduler().cancel(*m_pendingClear);
    m_pendingClear.reset();
}

void MediaRemoteService::trackCleared() {
    // The timer has fired, so its token is dropped first; a stale one would make
    // scheduleTrackClear() ignore later empty reports.
    m_pendingClear.reset();
    DebugLogger::log(QStringLiteral("[Media] trackCleared"));
    m_currentTrackInfo.reset();
    m_currentArtworkFingerprint.reset();
    m_seekBase.reset();
    // The track info and seek base are already gone, so a slot that asks for the estimated
    // position here gets 0.
    setCurrentMedia(MediaInfo{});
    setElapsedTime(0);
}

void MediaRemoteService::setCurrentMedia(MediaInfo media) {
    // A cover that arrives after its track is a change too, or the views would never show it.
    const bool changed = !(media == m_currentMedia) || media.artwork != m_currentMedia.artwork;
    // Stored before the signal, so that slots read the new media; the comparison above needs the
    // old one.
    m_currentMedia = std::move(media);
    if (changed) Q_EMIT currentMediaChanged();
}

void MediaRemoteService::setElapsedTime(double seconds) {
    if (seconds == m_elapsedTime) return;
    m_elapsedTime = seconds;
    Q_EMIT elapsedTimeChanged();
}

double MediaRemoteService::estimatedElapsedTime() const {
    const double at = now();
    if (m_seekBase && m_lastSeekTime && at - *m_lastSeekTime < seekDebounceInterval)
        return std::max(0.0, m_seekBase->position + m_seekBase->rate * (at - m_seekBase->time));
    if (m_currentTrackInfo) return m_currentTrackInfo->elapsedTimeAt(at).value_or(0);
    return 0;
}

void MediaRemoteService::seek(double seconds) {
    DebugLogger::log(QStringLiteral("[Media] seek"), QStringLiteral("to=%1s").arg(seconds, 0, 'f', 1));
    const double at = now();
    m_lastSeekTime = at;
    // The base is set before setElapsedTime() signals, so slots already see the target position.
    m_seekBase = SeekBase{seconds, at, m_currentMedia.playbackRate};
    setElapsedTime(seconds);
    m_platform.mediaPlayers().setElapsedTime(seconds);
}

void MediaRemoteService::skip(double seconds) {
    // Counts from the estimated position, not the last reported one: at 230 s of a 240 s item,
    // skipping 15 s seeks to 240.
    seek(std::min(m_currentMedia.duration, estimatedElapsedTime() + seconds));
}

void MediaRemoteService::togglePlayPause() {
    // The held playback rate is not changed here; it follows when the player's next report
    // arrives.
    m_platform.mediaPlayers().togglePlayPause();
}

void MediaRemoteService::nextTrack() {
    m_platform.mediaPlayers().nextTrack();
}

void MediaRemoteService::previousTrack() {
    m_platform.mediaPlayers().previousTrack();
}

void MediaRemoteService::clearMediaSource() {
    DebugLogger::log(QStringLiteral("[Media] clearMediaSource"));
    // The media is emptied right away below, so the delayed clear is no longer waited for.
    cancelPendingClear();
    m_platform.mediaPlayers().stop();
    setCurrentMedia(MediaInfo{});
    setElapsedTime(0);
}

} // namespace quayline
