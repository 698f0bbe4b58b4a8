#include "widgets/media/LyricsService.h"

namespace quayline {

LyricsService::LyricsService(QObject* parent)
    : LyricsService(SyncedLyricsProvider::configuredBaseUrl(), parent) {}

LyricsService::LyricsService(QUrl baseUrl, QObject* parent)
    : QObject(parent)
    , m_provider(new SyncedLyricsProvider(std::move(baseUrl), this)) {}

QString LyricsService::trackId(const QString& artist, const QString& title) {
    return artist.toLower() + QLatin1Char('|') + title.toLower();
}

void LyricsService::fetchLyrics(const QString& artist, const QString& title, const std::optional<QString>& album,
                                std::optional<double> duration) {
    cancelFetch();
    setCurrentLyrics(std::nullopt);
    setCurrentLineIndex(0);
    if (artist.isEmpty() || title.isEmpty()) {
        setLoading(false);
        return;
    }
    const QString key = trackId(artist, title);
    if (const auto cached = m_cache.find(key); cached != m_cache.end()) {
        setCurrentLyrics(cached->second);
        setLoading(false);
        return;
    }
    if (m_withoutLyrics.contains(key)) {
        setLoading(false);
        return;
    }
    setLoading(true);
    // A newer fetch or clear() cancels this one, whose answer is then never delivered.
    m_currentFetch =
        m_provider->fetch(artist, title, album, duration, [this, key](SyncedLyricsProvider::Outcome outcome) {
            m_currentFetch.reset();
            if (outcome.error && outcome.error->kind == SyncedLyricsError::Kind::notFound) {
                if (int(m_withoutLyrics.size()) >= maxCacheSize) m_withoutLyrics.erase(m_withoutLyrics.begin());
                m_withoutLyrics.insert(key);
            }
            if (outcome.response && outcome.response->syncedLyrics && !outcome.response->syncedLyrics->isEmpty()) {
                std::vector<LyricLine> lines = SyncedLyricsProvider::parseLRC(*outcome.response->syncedLyrics);
                if (!lines.empty()) {
                    SyncedLyrics lyrics{std::move(lines), key};
                    store(lyrics);
                    setCurrentLyrics(std::move(lyrics));
                }
            }
            setLoading(false);
        });
}

void LyricsService::updateCurrentLine(double position) {
    if (!m_currentLyrics || m_currentLyrics->lines.empty()) return;
    const double t = position + anticipationOffset;
    int index = 0;
    const std::vector<LyricLine>& lines = m_currentLyrics->lines;
    for (int i = 0; i < int(lines.size()); ++i) {
        if (lines[size_t(i)].timestamp > t) break;
        index = i;
    }
    setCurrentLineIndex(index);
}

void LyricsService::clear() {
    cancelFetch();
    setCurrentLyrics(std::nullopt);
    setCurrentLineIndex(0);
    setLoading(false);
}

void LyricsService::cancelFetch() {
    if (m_currentFetch) m_provider->cancel(*m_currentFetch);
    m_currentFetch.reset();
}

void LyricsService::setCurrentLyrics(std::optional<SyncedLyrics> lyrics) {
    const bool same = m_currentLyrics.has_value() == lyrics.has_value() && (!lyrics || *m_currentLyrics == *lyrics);
    m_currentLyrics = std::move(lyrics);
    if (!same) Q_EMIT currentLyricsChanged();
}

void LyricsService::setCurrentLineIndex(int index) {
    if (m_currentLineIndex == index) return;
    m_currentLineIndex = index;
    Q_EMIT currentLineIndexChanged();
}

void LyricsService::setLoading(bool loading) {
    if (m_isLoading == loading) return;
    m_isLoading = loading;
    Q_EMIT isLoadingChanged();
}

void LyricsService::store(SyncedLyrics lyrics) {
    // The cache keeps no order of age or use: which entry makes room is arbitrary.
    if (int(m_cache.size()) >= maxCacheSize && !m_cache.contains(lyrics.trackId)) m_cache.erase(m_cache.begin());
    m_cache[lyrics.trackId] = std::move(lyrics);
}

} // namespace quayline
