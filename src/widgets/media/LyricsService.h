#pragma once

#include "widgets/media/SyncedLyrics.h"
#include "widgets/media/SyncedLyricsProvider.h"

#include <QObject>
#include <QUrl>

#include <map>
#include <optional>
#include <set>

namespace quayline {

// The lyrics of the track a now-playing popover shows, and which of their lines is being sung. Lyrics found once
// are kept in memory for the life of the service, and so is the service's answer that a track has none; other
// failures are not, so such a track is asked for again next time. Main thread.
class LyricsService : public QObject {
    Q_OBJECT
    Q_PROPERTY(int currentLineIndex READ currentLineIndex NOTIFY currentLineIndexChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
public:
    static constexpr int maxCacheSize = 100;
    // Lines become current this long before they begin.
    static constexpr double anticipationOffset = 0.3;

    // Over the build's lyrics service.
    explicit LyricsService(QObject* parent = nullptr);
    explicit LyricsService(QUrl baseUrl, QObject* parent = nullptr);

    // None while fetching or when the track has none.
    const std::optional<SyncedLyrics>& currentLyrics() const { return m_currentLyrics; }
    // Into the current lyrics' lines; 0 without lyrics.
    int currentLineIndex() const { return m_currentLineIndex; }
    bool isLoading() const { return m_isLoading; }
    const std::map<QString, SyncedLyrics>& cache() const { return m_cache; }
    bool isKnownWithoutLyrics(const QString& trackId) const { return m_withoutLyrics.contains(trackId); }

    // Shows the track's lyrics, from the cache or from the service.
    // `duration` in seconds, when the player tells it.
    void fetchLyrics(const QString& artist, const QString& title, const std::optional<QString>& album,
                     std::optional<double> duration = std::nullopt);
    // Moves the current line to the one sung at `position` seconds, a little early.
    void updateCurrentLine(double position);
    // Drops the current lyrics and stops a running fetch.
    void clear();

    static QString trackId(const QString& artist, const QString& title);

Q_SIGNALS:
    void currentLyricsChanged();
    void currentLineIndexChanged();
    void isLoadingChanged();

private:
    void cancelFetch();
    void setCurrentLyrics(std::optional<SyncedLyrics> lyrics);
    void setCurrentLineIndex(int index);
    void setLoading(bool loading);
    void store(SyncedLyrics lyrics);

    SyncedLyricsProvider* m_provider = nullptr;
    std::optional<SyncedLyrics> m_currentLyrics;
    int m_currentLineIndex = 0;
    bool m_isLoading = false;
    std::map<QString, SyncedLyrics> m_cache;
    std::set<QString> m_withoutLyrics; // tracks the service does not know
    std::optional<SyncedLyricsProvider::Ticket> m_currentFetch;
};

} // namespace quayline
