#pragma once

#include "platform/Result.h"
#include "widgets/weather/LocationForecastResponse.h"
#include "widgets/weather/WeatherError.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <map>

namespace platform {
class Clock;
}

namespace quayline {

class HttpsFetcher;

// Asks the public point-forecast service for one place's series on the service's terms: coordinates with four
// decimals and nothing else, the program's name in User-Agent, no new request for a point before the Expires of
// its last answer (an earlier ask gets that answer again), If-Modified-Since from its Last-Modified (a 304 keeps
// it), and after 403 or 429 no request at all for a long, growing while (after any other failure, a shorter one:
// a server error, a reply that does not read or is too large, a redirect, a dropped, stalled or untrusted
// connection). Main thread; answers come later on it.
class LocationForecastSource : public QObject {
    Q_OBJECT
public:
    using Answer = platform::Result<LocationForecastResponse, WeatherError>;

    static constexpr qint64 replyByteLimit = 1024 * 1024;
    static constexpr std::size_t pointLimit = 16;
    // An Expires further out than this counts as this: a wrong clock never stops forecasts for long.
    static constexpr std::chrono::hours longestExpiry{6};
    static constexpr std::chrono::minutes firstTooManyRequestsBackOff{10};
    static constexpr std::chrono::hours longestTooManyRequestsBackOff{4};
    static constexpr std::chrono::hours firstForbiddenBackOff{1};
    static constexpr std::chrono::hours longestForbiddenBackOff{24};
    static constexpr std::chrono::minutes firstFailureBackOff{5};
    static constexpr std::chrono::hours longestFailureBackOff{1};

    // `url` is the service's https address without a query; an empty or other one fails every request unsent.
    LocationForecastSource(const platform::Clock& clock, QUrl url, std::chrono::milliseconds timeout,
                           QObject* parent = nullptr);
    ~LocationForecastSource() override;

    void request(double latitude, double longitude, std::function<void(Answer)> done);

    // The address asked for a point: "lat" and "lon" rounded to four decimals, trailing zeros left out; empty
    // when a coordinate is out of range or not a number.
    static QUrl requestUrl(const QUrl& base, double latitude, double longitude);
    // An HTTP date ("Thu, 31 Dec 2026 13:45:12 GMT"); none when it is not one.
    static std::optional<QDateTime> parseHttpDate(const QByteArray& text);

    // When requests may go out again; invalid while none is held back.
    QDateTime blockedUntil() const { return m_blockedUntil; }

private:
    struct Point {
        LocationForecastResponse response;
        QByteArray lastModified;
        QDateTime expires;
        QDateTime used;
    };
    void remember(const QString& key, Point point);
    void backOff(int status, const QByteArray& retryAfter);
    void answerLater(std::function<void(Answer)> done, Answer answer);

    const platform::Clock& m_clock;
    QUrl m_url;
    std::chrono::milliseconds m_timeout;
    HttpsFetcher* m_fetcher;
    std::map<QString, Point> m_points;
    QDateTime m_blockedUntil;
    int m_tooManyRequests = 0;
    int m_forbidden = 0;
    int m_failures = 0;
    bool m_retiringLogged = false;
};

} // namespace quayline
