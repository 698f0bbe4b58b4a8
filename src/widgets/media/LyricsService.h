#pragma once

#include "widgets/media/SyncedLyrics.h"
#include "widgets/media/SyncedLyricsProvider.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <map>
#include <optional>
#include <set>

namespace quayline {

// What is known of one lyrics service, kept while the program runs whatever popovers come and go: its provider
// (and so its back-off after "too many requests"), the lyrics found, and the tracks it answered it does not know.
// Main thread.
class LyricsClient : public QObject {
    Q_OBJECT
public:
    static constexpr int maxCacheSize = 100;

    explicit LyricsClient(QUrl baseUrl, QObject* parent = nullptr);

    // The program's one client of the configured service, owned by the application.
    static LyricsClient& shared();

    SyncedLyricsProvider& provider() { return *m_provider; }
    std::map<QString, SyncedLyrics>& cache() { return m_cache; }
    std::set<QString>& withoutLyrics() { return m_withoutLyrics; }

private:
    SyncedLyricsProvider* m_provider = nullptr;
    std::map<QString, SyncedLyrics> m_cache;
    std::set<QString> m_withoutLyrics; // tracks the service does not know
};

// The lyrics of the track a now-playing popover shows, and which of their lines is being sung. Lyrics found once
// are kept in memory by the client, and so is the service's answer that a track has none; other failures are
// not, so such a track is asked for again next time. Main thread.
class LyricsService : public QObject {
    Q_OBJECT
    Q_PROPERTY(int currentLineIndex READ currentLineIndex NOTIFY currentLineIndexChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
public:
    static constexpr int maxCacheSize = LyricsClient::maxCacheSize;
    // Lines become current this long before they begin.
    static constexpr double anticipationOffset = 0.3;

    // Over the program's client of the configured lyrics service.
    explicit LyricsService(QObject* parent = nullptr);
    // Over a client of its own.
    explicit LyricsService(QUrl baseUrl, QObject* parent = nullptr);
    explicit LyricsService(LyricsClient& client, QObject* parent = nullptr);
    ~LyricsService() override;

    // None while fetching or when the track has none.
    const std::optional<SyncedLyrics>& currentLyrics() const { return m_currentLyrics; }
    // Into the current lyrics' lines; 0 without lyrics.
    int currentLineIndex() const { return m_currentLineIndex; }
    bool isLoading() const { return m_isLoading; }
    const std::map<QString, SyncedLyrics>& cache() const { return m_client->cache(); }
    bool isKnownWithoutLyrics(const QString& trackId) const { return m_client->withoutLyrics().contains(trackId); }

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

    QPointer<LyricsClient> m_client;
    std::optional<SyncedLyrics> m_currentLyrics;
    int m_currentLineIndex = 0;
    bool m_isLoading = false;
    std::optional<SyncedLyricsProvider::Ticket> m_currentFetch;
};

} // namespace quayline
