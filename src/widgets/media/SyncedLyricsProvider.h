#pragma once

#include "widgets/media/LyricLine.h"
#include "widgets/media/SyncedLyricsError.h"
#include "widgets/media/SyncedLyricsResponse.h"

#include <QObject>
#include <QUrl>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace quayline {

class HttpsFetcher;

// Asks the synced-lyrics service for one track's time-coded lyrics, over https only, and reads the LRC text it
// answers. Each fetch has its own connection without cookies or caches; nothing but the artist, the title and the
// album is sent. Main thread; the wait for the network does not block it.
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

    // The build's lyrics service address (QUAYLINE_LYRICS_URL), empty by default.
    static QUrl configuredBaseUrl();
    bool isConfigured() const { return !m_baseUrl.isEmpty(); }
    // "/api/get" below the base address, without a query; empty when the base is not an https address.
    QUrl endpoint() const;

    // Asks for one track. `done` comes later on the main thread, never inside fetch() and never after cancel()
    // of its ticket or the provider's end.
    Ticket fetch(const QString& artist, const QString& title, const std::optional<QString>& album,
                 std::function<void(Outcome)> done);
    // Stops that request; its completion is dropped.
    void cancel(Ticket ticket);

    // The timed lines of LRC text, sorted by time; lines that do not read are skipped.
    static std::vector<LyricLine> parseLRC(const QString& text);

private:
    void finish(Ticket ticket, Outcome outcome);

    QUrl m_baseUrl;
    Ticket m_nextTicket = 1;
    struct Running {
        HttpsFetcher* fetcher = nullptr;
        std::function<void(Outcome)> done;
    };
    std::map<Ticket, Running> m_running;
};

} // namespace quayline
