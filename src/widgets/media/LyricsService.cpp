/*
 * Looks up a track's synced lyrics and picks the line being sung. A lookup tries the client's
 * cache of found lyrics, then its set of tracks known to have none, and asks the provider only
 * when both miss; what comes back may fill one of the two for later lookups. Position updates
 * choose a line from the current lyrics, so they do nothing until a lookup has delivered some.
 * Lyrics, line index and loading flag change only through setters that signal when the value
 * really differs.
 */
#include "widgets/media/LyricsService.h"

#include <QCoreApplication>
#include <QHash>

namespace quayline {

LyricsClient::LyricsClient(QUrl baseUrl, QObject* parent)
    : QObject(parent)
    , m_provider(new SyncedLyricsProvider(std::move(baseUrl), this)) {}

LyricsClient& LyricsClient::shared() {
    // By address, so that an address changed in the environment (only tests do) gets a client of its own.
    static QHash<QUrl, QPointer<LyricsClient>> clients;
    const QUrl baseUrl = SyncedLyricsProvider::configuredBaseUrl();
    QPointer<LyricsClient>& client = clients[baseUrl];
    // The pointer is null for an address not seen before, and again once the application has
    // deleted its client, so a dangling reference is never handed out.
    if (!client) client = new LyricsClient(baseUrl, QCoreApplication::instance());
    return *client;
}

LyricsService::LyricsService(QObject* parent)
    : LyricsService(LyricsClient::shared(), parent) {}

LyricsService::LyricsService(QUrl baseUrl, QObject* parent)
    : QObject(parent)
    , m_client(new LyricsClient(std::move(baseUrl), this)) {}

LyricsService::LyricsService(LyricsClient& client, QObject* parent)
    : QObject(parent)
    , m_client(&client) {}

LyricsService::~LyricsService() {
    // A client shared with others outlives this: its answer to our fetch must not reach us.
    cancelFetch();
}

QString LyricsService::trackId(const QString& artist, const QString& title) {
    // Lowercased so that spellings differing only in case share one entry: "Foo" and "Bar" give
    // "foo|bar".
    return artist.toLower() + QLatin1Char('|') + title.toLower();
}

void LyricsService::fetchLyrics(const QString& artist, const QString& title, const std::optional<QString>& album,
                                std::optional<double> duration) {
    // The old fetch goes first: left running, its answer could put the previous track's lyrics
    // under the new one.
    cancelFetch();
    setCurrentLyrics(std::nullopt);
    setCurrentLineIndex(0);
    if (artist.isEmpty() || title.isEmpty()) {
        setLoading(false);
        return;
    }
    const QString key = trackId(artist, title);
    if (!m_client) {
        setLoading(false);
        return;
    }
    if (const auto cached = m_client->cache().find(key); cached != m_client->cache().end()) {
        setCurrentLyrics(cached->second);
        setLoading(false);
        return;
    }
    if (m_client->withoutLyrics().contains(key)) {
        setLoading(false);
        return;
    }
    setLoading(true);
    // A newer fetch or clear() cancels this one, whose answer is then never delivered.
    m_currentFetch =
        m_client->provider().fetch(artist, title, album, duration, [this, key](SyncedLyricsProvider::Outcome outcome) {
            m_currentFetch.reset();
            // Only this kind of error is remembered; after a network failure, say, the track must
            // stay open to another try.
            if (outcome.error && outcome.error->kind == SyncedLyricsError::Kind::notFound) {
                std::set<QString>& without = m_client->withoutLyrics();
                if (int(without.size()) >= maxCacheSize) without.erase(without.begin());
                without.insert(key);
            }
            if (outcome.response && outcome.response->syncedLyrics && !outcome.response->syncedLyrics->isEmpty()) {
                std::vector<LyricLine> lines = SyncedLyricsProvider::parseLRC(*outcome.response->syncedLyrics);
                if (!lines.empty()) {
                    SyncedLyrics lyrics{std::move(lines), key};
                    store(lyrics);
                    setCurrentLyrics(std::move(lyrics));
                }
            }
            // Comes last, so that a listener told that loading has ended already finds the lyrics
            // in place.
            setLoading(false);
        });
}

void LyricsService::updateCurrentLine(double position) {
    if (!m_currentLyrics || m_currentLyrics->lines.empty()) return;
    const double t = position + anticipationOffset;
    int index = 0;
    const std::vector<LyricLine>& lines = m_currentLyrics->lines;
    for (int i = 0; i < int(lines.size()); ++i) {
        // Relies on lines sorted by timestamp. With lines at 10 and 12 seconds, position 11.8
        // gives t = 12.1 and index 1, while 11.6 gives 11.9 and index 0. Before the first line
        // begins the index is 0 as well.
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
    if (m_currentFetch && m_client) m_client->provider().cancel(*m_currentFetch);
    m_currentFetch.reset();
}

void LyricsService::setCurrentLyrics(std::optional<SyncedLyrics> lyrics) {
    // Compared before the move below, which replaces the old value.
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
    std::map<QString, SyncedLyrics>& cache = m_client->cache();
    // Replacing an entry does not grow the map, so a full cache gives one up only for a new key.
    if (int(cache.size()) >= maxCacheSize && !cache.contains(lyrics.trackId)) cache.erase(cache.begin());
    cache[lyrics.trackId] = std::move(lyrics);
}

} // namespace quayline
