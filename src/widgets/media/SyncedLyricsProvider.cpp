/*
 * Each fetch() gets a ticket in m_running, and whichever comes first of the reply, the total
 * deadline or the back-off answer goes through finish(), which removes the ticket and calls its
 * callback. A later outcome finds no ticket and does nothing. A 200 reply is read by
 * SyncedLyricsResponse::decode(); a 429 sets m_blocked, and until that expires new fetches fail
 * without a request. parseLRC() stands apart: it turns LRC text into sorted lines and touches no
 * provider state.
 */
#include "widgets/media/SyncedLyricsProvider.h"

#include "BuildInfo.h"
#include "core/HttpsFetcher.h"

#include <QMetaObject>
#include <QRegularExpression>
#include <QTimer>
#include <QUrlQuery>

#include <algorithm>
#include <cmath>

namespace quayline {

namespace {

// A decimal number filling the whole text: no blanks, no "inf" or "nan", nothing after it.
std::optional<double> decimal(const QString& text) {
    // Forms such as "5.", ".5" and "1e3" pass. The end is matched with \z, since $ would let a
    // trailing newline through.
    static const QRegularExpression shape(QStringLiteral(R"(\A[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?\z)"));
    if (!shape.match(text).hasMatch()) return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);
    // A text can have the right shape and still be too large for a double, such as "1e999".
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Reads one "[minutes:seconds.fraction]text" line: "[01:23.4]Hello" splits into "01" and "23.4",
// then "23" and "4", and gives 60 + 23 + 0.4 = 83.4 seconds with the text "Hello".
std::optional<LyricLine> parseLine(const QString& raw) {
    const QString line = raw.trimmed();
    if (!line.startsWith(QLatin1Char('['))) return std::nullopt;
    const qsizetype close = line.indexOf(QLatin1Char(']'));
    if (close < 0) return std::nullopt;
    const QStringList pieces = line.mid(1, close - 1).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    // Metadata ([ar:…], [offset:…]) and hour:minute:second tags do not have exactly two pieces or a number first.
    if (pieces.size() != 2) return std::nullopt;
    const std::optional<double> minutes = decimal(pieces[0]);
    if (!minutes) return std::nullopt;
    const QStringList parts = pieces[1].split(QLatin1Char('.'), Qt::SkipEmptyParts);
    if (parts.isEmpty()) return std::nullopt;
    const std::optional<double> seconds = decimal(parts[0]);
    if (!seconds) return std::nullopt;
    double fraction = 0;
    if (parts.size() > 1) {
        // The digits are brought to exactly three, so that they count as thousandths: "4" becomes
        // "400" (0.4), "05" becomes "050" (0.05) and "1234" is cut to "123".
        const QString digits = parts[1].left(3).leftJustified(3, QLatin1Char('0'));
        bool ok = false;
        const int thousandths = digits.toInt(&ok);
        // A fraction that is not a number counts as zero, and the line is kept at its whole
        // second.
        if (ok) fraction = thousandths / 1000.0;
    }
    const QString text = line.mid(close + 1).trimmed();
    if (text.isEmpty()) return std::nullopt;
    const double timestamp = *minutes * 60 + *seconds + fraction;
    // Two finite parts can still overflow here, as 1e308 minutes times 60 does.
    if (!std::isfinite(timestamp)) return std::nullopt;
    return LyricLine{timestamp, text};
}

// The fetcher's own text is dropped for an address failure, because description() adds no detail
// to that kind.
SyncedLyricsError errorOf(const HttpsFetcher::Result& result) {
    switch (result.failure) {
    case HttpsFetcher::Failure::notConfigured:
    case HttpsFetcher::Failure::notHttps:
        return {SyncedLyricsError::Kind::invalidURL, {}};
    default:
        return {SyncedLyricsError::Kind::networkError, result.errorText};
    }
}

} // namespace

SyncedLyricsProvider::SyncedLyricsProvider(QUrl baseUrl, QObject* parent)
    : QObject(parent)
    , m_baseUrl(std::move(baseUrl)) {}

SyncedLyricsProvider::~SyncedLyricsProvider() = default; // the fetchers are children and end their requests

QUrl SyncedLyricsProvider::configuredBaseUrl() {
    // A variable that is set but empty counts as unset. Strict parsing makes a malformed address
    // an invalid QUrl, which endpoint() then answers with an empty one.
    const QString overridden = qEnvironmentVariable("QUAYLINE_LYRICS_URL");
    return QUrl(overridden.isEmpty() ? QString::fromUtf8(BuildInfo::lyricsUrl) : overridden, QUrl::StrictMode);
}

QUrl SyncedLyricsProvider::endpoint() const {
    if (!m_baseUrl.isValid() || m_baseUrl.scheme() != QLatin1String("https") || m_baseUrl.host().isEmpty() ||
        m_baseUrl.hasQuery() || m_baseUrl.hasFragment())
        return {};
    QUrl made = m_baseUrl;
    QString path = made.path();
    // Trailing slashes go first, so that a base path of "/base//" gives "/base/api/get" and an
    // empty path gives "/api/get".
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    made.setPath(path + QStringLiteral("/api/get"));
    return made;
}

SyncedLyricsProvider::Ticket SyncedLyricsProvider::fetch(const QString& artist, const QString& title,
                                                         const std::optional<QString>& album,
                                                         std::optional<double> duration,
                                                         std::function<void(Outcome)> done) {
    const Ticket ticket = m_nextTicket++;
    auto* fetcher = new HttpsFetcher(this);
    // Registered before any way to finish exists, because finish() and cancel() act only on
    // tickets they find here.
    m_running[ticket] = {fetcher, std::move(done)};
    if (isBackingOff()) {
        // Answered later, as every fetch is, and without a word to the service.
        QMetaObject::invokeMethod(
            this,
            [this, ticket] {
                finish(ticket, {std::nullopt, SyncedLyricsError{SyncedLyricsError::Kind::networkError,
                                                                QStringLiteral("The lyrics service asked to wait")}});
            },
            Qt::QueuedConnection);
        return ticket;
    }

    HttpsFetcher::Request request;
    request.url = endpoint();
    if (!request.url.isEmpty()) {
        // Every value fully percent-encoded first, so that "&", "=", "+", "%" and "#" in a title stay its own.
        QUrlQuery query;
        const auto add = [&](const char* key, const QString& value) {
            query.addQueryItem(QString::fromLatin1(key), QString::fromLatin1(QUrl::toPercentEncoding(value)));
        };
        add("artist_name", artist);
        add("track_name", title);
        if (album && !album->isEmpty()) add("album_name", *album);
        // A length that is not finite, below one second or from 1e7 up is left out, which also
        // keeps llround within its range. 215.6 is sent as 216.
        if (duration && std::isfinite(*duration) && *duration >= 1 && *duration < 1e7)
            query.addQueryItem(QStringLiteral("duration"), QString::number(std::llround(*duration)));
        request.url.setQuery(query);
    }
    request.byteLimit = replyByteLimit;
    request.timeoutMs = idleTimeoutMs;

    // The idle timeout starts over with data, so a reply that trickles in could outlast it; this
    // timer bounds the whole request. As the fetcher's child it goes away with the fetcher.
    auto* deadline = new QTimer(fetcher);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, this, [this, ticket] {
        finish(ticket, {std::nullopt, SyncedLyricsError{SyncedLyricsError::Kind::networkError,
                                                        QStringLiteral("The server did not answer in time")}});
    });
    deadline->start(totalTimeoutMs);

    fetcher->fetch(std::move(request), [this, ticket](HttpsFetcher::Result result) {
        if (!result.succeeded()) return finish(ticket, {std::nullopt, errorOf(result)});
        // The service answers a track it does not know with 404.
        if (result.httpStatus == 404) return finish(ticket, {std::nullopt, SyncedLyricsError{}});
        // Only the wait is set here. The 429 then falls into the branch below and is reported as a
        // network error.
        if (result.httpStatus == 429) backOff(result.header("retry-after"));
        if (result.httpStatus != 200)
            return finish(ticket,
                          {std::nullopt,
                           SyncedLyricsError{SyncedLyricsError::Kind::networkError,
                                             QStringLiteral("The lyrics service answered %1").arg(result.httpStatus)}});
        // A 200 ends the run of refusals even if its body does not decode; other statuses leave
        // the count as it is.
        m_backOffs = 0;
        auto decoded = SyncedLyricsResponse::decode(result.body);
        if (auto* reason = std::get_if<QString>(&decoded))
            return finish(ticket, {std::nullopt, SyncedLyricsError{SyncedLyricsError::Kind::decodingError, *reason}});
        finish(ticket, {std::get<SyncedLyricsResponse>(std::move(decoded)), std::nullopt});
    });
    return ticket;
}

// The wait doubles with each 429 in a row: 60 s, 120 s, 240 s, up to 1920 s for the sixth; the
// seventh would be 3840 s and is held at 3600 s. Bounding the exponent at 12 keeps the shift in
// range however long the run gets.
void SyncedLyricsProvider::backOff(const QByteArray& retryAfter) {
    std::chrono::seconds wait = firstBackOff * (qint64(1) << std::min(m_backOffs, 12));
    ++m_backOffs;
    bool isNumber = false;
    // Retry-After may also be a date; that does not read as a number, so the doubled wait stands.
    // A number can only lengthen the wait, and the cap still applies: 7200 gives 3600 s.
    const qint64 asked = retryAfter.trimmed().toLongLong(&isNumber);
    if (isNumber && asked > 0) wait = std::max(wait, std::chrono::seconds(asked));
    m_blocked = QDeadlineTimer(std::min(wait, longestBackOff)); // counts on the monotonic clock
}

void SyncedLyricsProvider::cancel(Ticket ticket) {
    const auto found = m_running.find(ticket);
    if (found == m_running.end()) return;
    HttpsFetcher* fetcher = found->second.fetcher;
    // Erased before the transfer is aborted, so that a completion arriving during the abort finds
    // no ticket.
    m_running.erase(found);
    fetcher->cancelAll(); // aborts the transfer; its completion is dropped
    // Deleted later, not here, because finish() can bring control here from inside the fetcher's
    // own callback or its child timer's signal.
    fetcher->deleteLater();
}

void SyncedLyricsProvider::finish(Ticket ticket, Outcome outcome) {
    const auto found = m_running.find(ticket);
    if (found == m_running.end()) return;
    // Moved out first, since cancel() erases the entry that holds it.
    std::function<void(Outcome)> done = std::move(found->second.done);
    cancel(ticket);
    // Called last, with the ticket already gone, so the callback may itself start or cancel
    // fetches.
    if (done) done(std::move(outcome));
}

std::vector<LyricLine> SyncedLyricsProvider::parseLRC(const QString& text) {
    static const QRegularExpression newlines(QStringLiteral("[\\n\\x{000B}\\x{000C}\\r\\x{0085}\\x{2028}\\x{2029}]"));
    std::vector<LyricLine> lines;
    // A "\r\n" splits twice and leaves an empty piece between, which parseLine() refuses like any
    // other line without a tag.
    for (const QString& raw : text.split(newlines))
        if (std::optional<LyricLine> line = parseLine(raw)) lines.push_back(std::move(*line));
    // Stable, so lines with the same timestamp keep their order in the text.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const LyricLine& a, const LyricLine& b) { return a.timestamp < b.timestamp; });
    return lines;
}

} // namespace quayline
