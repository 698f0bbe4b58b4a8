#pragma once

#include "widgets/media/LyricLine.h"
#include "widgets/media/SyncedLyricsError.h"
#include "widgets/media/SyncedLyricsResponse.h"

#include <QDeadlineTimer>
#include <QObject>
#include <QUrl>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace quayline {

class HttpsFetcher;

// Asks the synced-lyrics service for one track's time-coded lyrics, over https only, and reads the LRC text it
// answers. Requests keep no cookies or caches and name the program in User-Agent; nothing but the artist, the title,
// the album and the track's length is sent. After a 429 nothing is sent for a growing while (the service's
// Retry-After when longer). Main thread; the wait for the network does not block it.
class SyncedLyricsProvider : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 replyByteLimit = 1024 * 1024;
    // Without data for this long, and in all, a request gives up.
    static constexpr int idleTimeoutMs = 10'000;
    static constexpr int totalTimeoutMs = 15'000;

    struct Outcome {
        std::optional<SyncedLyricsResponse> response;
        std::optional<SyncedLyricsError> error; // set exactly when response is not
    };
    using Ticket = quint64;

    // The service's base address; an empty one fails every fetch without sending anything.
    explicit SyncedLyricsProvider(QUrl baseUrl = configuredBaseUrl(), QObject* parent = nullptr);
    ~SyncedLyricsProvider() override;

    static constexpr std::chrono::seconds firstBackOff{60};
    static constexpr std::chrono::seconds longestBackOff{3600};

    // QUAYLINE_LYRICS_URL from the environment when set, else the build's (the public service by default).
    static QUrl configuredBaseUrl();
    // An address that makes no https endpoint ("off:") counts as none.
    bool isConfigured() const { return !endpoint().isEmpty(); }
    // "/api/get" below the base address, without a query; empty when the base is not an https address.
    QUrl endpoint() const;

    // Asks for one track. `done` comes later on the main thread, never inside fetch() and never after cancel()
    // of its ticket or the provider's end.
    // `duration` is the track's length in seconds, sent whole when known (it picks the right release).
    Ticket fetch(const QString& artist, const QString& title, const std::optional<QString>& album,
                 std::optional<double> duration, std::function<void(Outcome)> done);
    bool isBackingOff() const { return m_blocked && !m_blocked->hasExpired(); }
    // Stops that request; its completion is dropped.
    void cancel(Ticket ticket);

    // The timed lines of LRC text, sorted by time; lines that do not read are skipped.
    static std::vector<LyricLine> parseLRC(const QString& text);

private:
    void finish(Ticket ticket, Outcome outcome);

    void backOff(const QByteArray& retryAfter);

    QUrl m_baseUrl;
    std::optional<QDeadlineTimer> m_blocked;
    int m_backOffs = 0;
    Ticket m_nextTicket = 1;
    struct Running {
        HttpsFetcher* fetcher = nullptr;
        std::function<void(Outcome)> done;
    };
    std::map<Ticket, Running> m_running;
};

} // namespace quayline
