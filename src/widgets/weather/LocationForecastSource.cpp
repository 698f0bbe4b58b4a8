/*
 * Answers requests for a place's forecast from a small store of earlier replies or, when that has
 * nothing current, from the network. A request passes the address check, the back-off that holds
 * for all points, and the stored point's expiry before anything is sent. Stored points are keyed
 * by the query text and outlive their expiry, so that they can be revalidated with
 * If-Modified-Since. A usable reply resets the failure counters, while each failed one lengthens
 * the next pause through backOff().
 */
#include "widgets/weather/LocationForecastSource.h"

#include "core/HttpsFetcher.h"
#include "platform/Clock.h"

#include <QLocale>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QPointer>
#include <QUrlQuery>

#include <algorithm>
#include <cmath>

namespace quayline {
namespace {
Q_LOGGING_CATEGORY(forecastLog, "quayline.weather.forecast")

QString fourDecimals(double value) {
    // 52.0 becomes "52.0000", then "52." and "52"; as the point stops the loop, 10 keeps its own
    // zero. A tiny negative such as -0.00001 would end as "-0" and is written "0". The text is
    // also part of the cache key, so equal places must give equal text.
    QString text = QString::number(std::round(value * 1e4) / 1e4, 'f', 4);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

WeatherError unavailable(const QString& why) {
    return WeatherError::platform(why);
}

} // namespace

LocationForecastSource::LocationForecastSource(const platform::Clock& clock, QUrl url,
                                               std::chrono::milliseconds timeout, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_url(std::move(url))
    , m_timeout(timeout)
    , m_fetcher(new HttpsFetcher(this)) {}

LocationForecastSource::~LocationForecastSource() = default;

// Queued, so that done never runs inside request() and the caller can finish its own work first.
// With this object as context, an answer still waiting when it is destroyed is dropped.
void LocationForecastSource::answerLater(std::function<void(Answer)> done, Answer answer) {
    QMetaObject::invokeMethod(
        this, [done = std::move(done), answer = std::move(answer)]() mutable { done(std::move(answer)); },
        Qt::QueuedConnection);
}

QUrl LocationForecastSource::requestUrl(const QUrl& base, double latitude, double longitude) {
    if (!base.isValid() || base.scheme() != QLatin1String("https") || base.host().isEmpty() || base.hasQuery() ||
        base.hasFragment() || !base.userInfo().isEmpty())
        return {};
    // The finite checks are needed beside the range checks: NaN compares false with everything and
    // would pass "greater than 90".
    if (!std::isfinite(latitude) || !std::isfinite(longitude) || std::abs(latitude) > 90 || std::abs(longitude) > 180)
        return {};
    QUrl url = base;
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("lat"), fourDecimals(latitude));
    query.addQueryItem(QStringLiteral("lon"), fourDecimals(longitude));
    url.setQuery(query);
    return url;
}

std::optional<QDateTime> LocationForecastSource::parseHttpDate(const QByteArray& text) {
    // The C locale reads the English day and month names whatever the system language is.
    QDateTime parsed =
        QLocale::c().toDateTime(QString::fromLatin1(text.trimmed()), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'"));
    if (!parsed.isValid()) return std::nullopt;
    // 'GMT' is only literal text in the format, so the parsed value counts as local time. This
    // relabels it as UTC with the same clock reading; a conversion would shift it by the local
    // offset.
    parsed.setTimeSpec(Qt::UTC);
    return parsed;
}

void LocationForecastSource::request(double latitude, double longitude, std::function<void(Answer)> done) {
    const QUrl url = requestUrl(m_url, latitude, longitude);
    if (url.isEmpty()) return answerLater(std::move(done), WeatherError::of(WeatherError::Case::serviceNotConfigured));
    // Coordinates that round to the same four decimals share one key and so one stored reply.
    const QString key = url.query();
    const QDateTime now = m_clock.wallNow();
    if (m_blockedUntil.isValid() && now < m_blockedUntil)
        return answerLater(std::move(done), unavailable(QStringLiteral("The forecast service asked to wait")));
    const auto known = m_points.find(key);
    // A point whose reply had no readable Expires has an invalid time here and is asked for again
    // each time, though still with its Last-Modified.
    if (known != m_points.end() && known->second.expires.isValid() && now < known->second.expires) {
        known->second.used = now;
        return answerLater(std::move(done), known->second.response);
    }

    HttpsFetcher::Request request;
    request.url = url;
    request.byteLimit = replyByteLimit;
    request.timeoutMs = int(m_timeout.count());
    request.deadlineMs = int(m_timeout.count()) * 4;
    request.redirectIsAnswer = true;
    if (known != m_points.end() && !known->second.lastModified.isEmpty())
        request.headers.append({QByteArrayLiteral("If-Modified-Since"), known->second.lastModified});

    // The QPointer turns null once this object is destroyed; the callback then returns without
    // touching members or calling done.
    QPointer<LocationForecastSource> self(this);
    m_fetcher->fetch(std::move(request), [self, key, done = std::move(done)](const HttpsFetcher::Result& result) {
        if (!self) return;
        // Whatever went wrong, the service is not asked again before the back-off has passed: a keyless service
        // is asked at its rate, however it answers.
        const auto failed = [&](WeatherError error) {
            self->backOff(result.httpStatus, result.header("retry-after"));
            done(std::move(error));
        };
        // Tested before the general failure, which would otherwise report it as the service being
        // unavailable.
        if (result.failure == HttpsFetcher::Failure::tooLarge)
            return failed(WeatherError::of(WeatherError::Case::invalidResponse));
        if (!result.succeeded()) return failed(unavailable(result.errorText));

        const QDateTime now = self->m_clock.wallNow();
        // How long the answer stands, counted on the server's own clock so that a wrong local one does not matter.
        const auto expiry = [&]() -> QDateTime {
            const std::optional<QDateTime> expires = parseHttpDate(result.header("expires"));
            if (!expires) return {};
            // With Date 12:00 and Expires 12:30 the answer stands 1800 seconds from the local now,
            // even if the local clock is an hour off. An Expires before Date counts as 0 seconds,
            // and without a Date the local time stands in.
            const QDateTime sent = parseHttpDate(result.header("date")).value_or(now);
            const qint64 seconds = std::clamp<qint64>(
                sent.secsTo(*expires), 0, std::chrono::duration_cast<std::chrono::seconds>(longestExpiry).count());
            return now.addSecs(seconds);
        };
        const int status = result.httpStatus;
        if (status == 304) {
            const auto found = self->m_points.find(key);
            // The point can have been evicted while the request was under way, and a 304 brings no
            // forecast of its own to fall back on.
            if (found == self->m_points.end()) return failed(WeatherError::of(WeatherError::Case::invalidResponse));
            found->second.expires = expiry();
            found->second.used = now;
            if (const QByteArray changed = result.header("last-modified"); !changed.isEmpty())
                found->second.lastModified = changed;
            // Only the counters go back to zero. m_blockedUntil is left alone, so a pause set by
            // another request in the meantime still runs its course.
            self->m_tooManyRequests = self->m_forbidden = self->m_failures = 0;
            return done(found->second.response);
        }
        if (status == 403 || status == 429)
            return failed(unavailable(QStringLiteral("The forecast service refused the request (%1)").arg(status)));
        if (status >= 500 && status <= 599)
            return failed(unavailable(QStringLiteral("The forecast service failed (%1)").arg(status)));
        if (status != 200 && status != 203) return failed(WeatherError::of(WeatherError::Case::invalidResponse));
        // A 203 is decoded and used like a 200; the flag keeps the warning to one per object.
        if (status == 203 && !self->m_retiringLogged) {
            self->m_retiringLogged = true;
            qCWarning(forecastLog) << "The forecast service says this version of its product is being retired";
        }
        auto decoded = LocationForecastResponse::decode(result.body);
        if (const auto* reason = std::get_if<QString>(&decoded)) return failed(unavailable(*reason));
        auto& response = std::get<LocationForecastResponse>(decoded);
        self->m_tooManyRequests = self->m_forbidden = self->m_failures = 0;
        // Stored as a copy before the move below, which would otherwise leave an emptied forecast
        // in the store.
        self->remember(key, {response, result.header("last-modified"), expiry(), now});
        done(std::move(response));
    });
}

// When full, a new key pushes out the point whose last use is longest ago. Refreshing a key
// already held evicts nothing.
void LocationForecastSource::remember(const QString& key, Point point) {
    if (m_points.size() >= pointLimit && !m_points.contains(key)) {
        auto oldest = m_points.begin();
        for (auto it = m_points.begin(); it != m_points.end(); ++it)
            if (it->second.used < oldest->second.used) oldest = it;
        m_points.erase(oldest);
    }
    m_points[key] = std::move(point);
}

// Each kind of failure has its own counter, so a run of dropped connections doesn't lengthen the
// first pause after a 403. The resulting pause is common to all points.
void LocationForecastSource::backOff(int status, const QByteArray& retryAfter) {
    using std::chrono::seconds;
    const bool forbidden = status == 403;
    const bool tooMany = status == 429;
    // An outage, a reply that does not read, a dropped or stalled connection: every tile asking each half minute
    // would only add to it.
    int& count = forbidden ? m_forbidden : tooMany ? m_tooManyRequests : m_failures;
    const seconds first = forbidden ? seconds(firstForbiddenBackOff)
                          : tooMany ? seconds(firstTooManyRequestsBackOff)
                                    : seconds(firstFailureBackOff);
    const seconds longest = forbidden ? seconds(longestForbiddenBackOff)
                            : tooMany ? seconds(longestTooManyRequestsBackOff)
                                      : seconds(longestFailureBackOff);
    // Doubles with every failure in a row: for 429 it is 10, 20, 40, 80 and 160 minutes, then 320
    // cut to the 4 hours allowed. Bounding the exponent at 12 keeps the shift in range however far
    // the counter climbs.
    seconds wait = first * (qint64(1) << std::min(count, 12));
    ++count;
    bool isNumber = false;
    const qint64 asked = retryAfter.trimmed().toLongLong(&isNumber);
    // Retry-After can lengthen the pause but not shorten it, and the cap below still applies:
    // 86400 seconds after a 429 becomes 4 hours. Its date form isn't a number and is ignored.
    if (isNumber && asked > 0) wait = std::max(wait, seconds(asked));
    wait = std::min(wait, longest);
    m_blockedUntil = m_clock.wallNow().addSecs(wait.count());
    const QString what = status > 0 ? QStringLiteral("answered %1").arg(status) : QStringLiteral("did not answer");
    qCWarning(forecastLog).noquote() << "The forecast service" << what << "- no requests for" << wait.count()
                                     << "seconds";
}

} // namespace quayline
