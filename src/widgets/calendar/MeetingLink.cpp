/*
 * Finds video-call join links, in a URL already at hand or in free text, and supplies each
 * provider's raw name, display name and tint. Text is cut into tokens by visitLinks, a token
 * becomes a QUrl in linkOfToken, and classifyMeetingUrl judges from scheme, host and path whether
 * it joins a call. MeetingLink::detect takes this route with a cheap filter that drops foreign
 * links before they are parsed; linksInText leaves the filter off and so returns ordinary links
 * too. Both lookups rest on constant tables, and no state is kept between calls.
 */
#include "widgets/calendar/MeetingLink.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>

namespace quayline {

namespace {

struct ProviderRow {
    MeetingProvider provider;
    const char* raw;
    // Holds the source text marked for translation; the translation itself is looked up on each
    // call, so a change of language needs no change here.
    const char* displayName;
    double red, green, blue;
};

// The rows must stand in the order of the MeetingProvider enumerators, since row() uses the
// enumerator's value as the index. A new provider goes into the same position in both.
constexpr std::array<ProviderRow, 5> providers{{
    {MeetingProvider::zoom, "zoom", QT_TRANSLATE_NOOP("MeetingProvider", "Zoom"), 0.18, 0.55, 1.0},
    {MeetingProvider::googleMeet, "googleMeet", QT_TRANSLATE_NOOP("MeetingProvider", "Google Meet"), 0.0, 0.54, 0.48},
    {MeetingProvider::teams, "teams", QT_TRANSLATE_NOOP("MeetingProvider", "Microsoft Teams"), 0.31, 0.35, 0.79},
    {MeetingProvider::webex, "webex", QT_TRANSLATE_NOOP("MeetingProvider", "Webex"), 0.0, 0.62, 0.82},
    {MeetingProvider::faceTime, "faceTime", QT_TRANSLATE_NOOP("MeetingProvider", "FaceTime"), 0.2, 0.74, 0.35},
}};

const ProviderRow& row(MeetingProvider provider) {
    return providers[std::size_t(provider)];
}

// How a host is matched to a service's domain, and which paths of it are join links.
enum class HostMatch { equal, equalOrBelow, below };
enum class JoinPath { zoomMeeting, beyondRoot, teamsMeeting, any };

struct HostRule {
    QLatin1StringView domain;
    HostMatch match;
    MeetingProvider provider;
    JoinPath path;
};

// The public meeting hosts of the services. A host that merely ends in a domain's letters is someone else's.
constexpr std::array<HostRule, 7> hostRules{{
    {QLatin1StringView("zoom.us"), HostMatch::equalOrBelow, MeetingProvider::zoom, JoinPath::zoomMeeting},
    {QLatin1StringView("zoomgov.com"), HostMatch::below, MeetingProvider::zoom, JoinPath::zoomMeeting},
    {QLatin1StringView("meet.google.com"), HostMatch::equal, MeetingProvider::googleMeet, JoinPath::beyondRoot},
    {QLatin1StringView("teams.microsoft.com"), HostMatch::equal, MeetingProvider::teams, JoinPath::teamsMeeting},
    {QLatin1StringView("teams.live.com"), HostMatch::equal, MeetingProvider::teams, JoinPath::teamsMeeting},
    {QLatin1StringView("webex.com"), HostMatch::equalOrBelow, MeetingProvider::webex, JoinPath::beyondRoot},
    {QLatin1StringView("facetime.apple.com"), HostMatch::equal, MeetingProvider::faceTime, JoinPath::any},
}};

// The character just before the domain must be a dot. With a 10-character host and the 7-character
// "zoom.us", that is index 10 - 7 - 1 = 2. The size test comes first so that the index cannot
// become negative.
bool isBelow(QStringView host, QLatin1StringView domain) {
    return host.size() > domain.size() && host.endsWith(domain) && host[host.size() - domain.size() - 1] == u'.';
}

// The comparisons are case-sensitive and the table is in lower case, so the caller has to pass a
// lower-case host.
bool hostMatches(QStringView host, const HostRule& rule) {
    switch (rule.match) {
    case HostMatch::equal:
        return host == rule.domain;
    case HostMatch::equalOrBelow:
        return host == rule.domain || isBelow(host, rule.domain);
    case HostMatch::below:
        return isBelow(host, rule.domain);
    }
    return false;
}

// Expects a lower-case path too. For beyondRoot an empty path or a lone "/" is refused, while "/a"
// with its two characters is enough.
bool isJoinPath(QStringView path, JoinPath rule) {
    switch (rule) {
    case JoinPath::zoomMeeting:
        return path.startsWith(u"/j/") || path.startsWith(u"/my/") || path.startsWith(u"/w/") ||
               path.startsWith(u"/s/");
    case JoinPath::beyondRoot:
        return path.size() >= 2;
    case JoinPath::teamsMeeting:
        return path.contains(u"meetup-join") || path.startsWith(u"/meet/") || path.startsWith(u"/l/meet");
    case JoinPath::any:
        return true;
    }
    return false;
}

// Longer tokens are not links anyone writes in an event.
constexpr qsizetype longestLink = 4096;

bool isSchemeCharacter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' ||
           c == u'.';
}

bool isSeparator(QChar c) {
    return c.isSpace() || c == u'<' || c == u'>' || c == u'"' || c == u'\'' || c == u'(' || c == u')' || c == u'[' ||
           c == u']' || c == u'{' || c == u'}' || c == u'|' || c == u'\\' || c == u'^' || c == u'`';
}

// Drops the punctuation that a sentence puts after a link, repeatedly, so "/j/5?!" ends as "/j/5".
// Only the view shrinks; the text is not copied. A token made of nothing but such marks comes out
// empty.
QStringView trimmedToken(QStringView token) {
    while (!token.isEmpty()) {
        const QChar last = token.back();
        if (last == u'.' || last == u',' || last == u';' || last == u':' || last == u'!' || last == u'?')
            token.chop(1);
        else
            break;
    }
    return token;
}

// Whether a link of that scheme and authority could be a join link, judged before the link is parsed.
bool mayBeMeetingLink(QStringView scheme, QStringView authority) {
    // These schemes settle the provider on their own in classifyMeetingUrl, so no host is looked
    // at.
    for (const char* direct : {"zoommtg", "zoomus", "msteams"})
        if (scheme.compare(QLatin1StringView(direct), Qt::CaseInsensitive) == 0) return true;
    if (scheme.compare(u"http", Qt::CaseInsensitive) != 0 && scheme.compare(u"https", Qt::CaseInsensitive) != 0)
        return false;
    QStringView host = authority;
    for (qsizetype index = 0; index < host.size(); ++index)
        if (host[index] == u'/' || host[index] == u'?' || host[index] == u'#') {
            host = host.first(index);
            break;
        }
    // User information is cut before the port because it may hold a colon itself: "a:b@host:443"
    // becomes "host:443" and then "host". In the other order only "a" would be left.
    if (const qsizetype at = host.lastIndexOf(u'@'); at >= 0) host = host.mid(at + 1);
    if (const qsizetype colon = host.indexOf(u':'); colon >= 0) host = host.first(colon);
    // A bare suffix test, looser than hostMatches: it lets through a host that merely ends in the
    // same letters. That is enough for a filter, as classifyMeetingUrl still makes the decision.
    return std::any_of(hostRules.begin(), hostRules.end(),
                       [&](const HostRule& rule) { return host.endsWith(rule.domain, Qt::CaseInsensitive); });
}

// Tries three forms in turn: with "://", a known scheme with a plain colon, and a bare host. A
// token that fits one of the first two by its marks is decided there and does not fall through to
// the next.
std::optional<QUrl> linkOfToken(QStringView token, bool meetingLinksOnly) {
    token = trimmedToken(token);
    if (token.isEmpty() || token.size() > longestLink) return std::nullopt;
    if (const qsizetype mark = token.indexOf(u"://"); mark > 0) {
        qsizetype start = mark;
        while (start > 0 && isSchemeCharacter(token[start - 1]))
            --start;
        while (start < mark && !token[start].isLetter())
            ++start;
        // Nothing is left to parse when no letter precedes the mark or when the token ends right
        // after "://".
        if (start == mark || mark + 3 >= token.size()) return std::nullopt;
        if (meetingLinksOnly && !mayBeMeetingLink(token.mid(start, mark - start), token.mid(mark + 3)))
            return std::nullopt;
        QUrl url(token.mid(start).toString(), QUrl::StrictMode);
        if (url.isValid() && !url.host().isEmpty()) return url;
        return std::nullopt;
    }
    // Scheme links without a "//" part ("zoommtg:join?...", "msteams:/l/meetup-join/...").
    if (const qsizetype colon = token.indexOf(u':'); colon > 0 && colon + 1 < token.size()) {
        const QStringView scheme = token.first(colon);
        if (scheme.front().isLetter() && std::all_of(scheme.begin(), scheme.end(), isSchemeCharacter) &&
            (scheme.compare(u"zoommtg", Qt::CaseInsensitive) == 0 ||
             scheme.compare(u"zoomus", Qt::CaseInsensitive) == 0 ||
             scheme.compare(u"msteams", Qt::CaseInsensitive) == 0)) {
            QUrl url(token.toString(), QUrl::StrictMode);
            if (url.isValid()) return url;
        }
        // Any other token with a colon inside it stops here, so a time such as "10:30" is not
        // tried as a host.
        return std::nullopt;
    }
    // A bare "host.tld/path": the host needs a dot and a top-level part of letters.
    const qsizetype slash = token.indexOf(u'/');
    const QStringView host = slash < 0 ? token : token.first(slash);
    const qsizetype dot = host.lastIndexOf(u'.');
    // Refuses a host without a dot or with its last dot in front, and a last part under two
    // characters: "e.g" leaves 3 - 1 - 1 = 1. A number like "v1.25" gets past this and fails on
    // the letters test below.
    if (dot <= 0 || host.size() - dot - 1 < 2) return std::nullopt;
    const QStringView topLevel = host.mid(dot + 1);
    if (!std::all_of(topLevel.begin(), topLevel.end(), [](QChar c) { return c.isLetter(); })) return std::nullopt;
    // Also turns away mail addresses, because "@" is not among the accepted characters.
    if (!std::all_of(host.begin(), host.end(), [](QChar c) { return c.isLetterOrNumber() || c == u'.' || c == u'-'; }))
        return std::nullopt;
    if (meetingLinksOnly && !mayBeMeetingLink(u"https", host)) return std::nullopt;
    QUrl url(QStringLiteral("https://") + token.toString(), QUrl::StrictMode);
    if (url.isValid() && !url.host().isEmpty()) return url;
    return std::nullopt;
}

} // namespace

// The exact reverse of meetingProviderRaw, case included; an unknown name gives no provider
// instead of a default.
std::optional<MeetingProvider> meetingProviderFromRaw(QStringView raw) {
    for (const ProviderRow& entry : providers)
        if (raw == QLatin1StringView(entry.raw)) return entry.provider;
    return std::nullopt;
}

QString meetingProviderRaw(MeetingProvider provider) {
    return QString::fromLatin1(row(provider).raw);
}

QString meetingProviderDisplayName(MeetingProvider provider) {
    //: Video call provider name
    return QCoreApplication::translate("MeetingProvider", row(provider).displayName);
}

QColor meetingProviderTint(MeetingProvider provider) {
    const ProviderRow& entry = row(provider);
    return QColor::fromRgbF(float(entry.red), float(entry.green), float(entry.blue), 1.0f);
}

// The applications' own schemes decide by themselves, while a web address needs both a listed host
// and a join path. A listed host with another path, such as "/pricing" on "zoom.us", therefore
// yields none.
std::optional<MeetingProvider> classifyMeetingUrl(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    if (scheme == u"zoommtg" || scheme == u"zoomus") return MeetingProvider::zoom;
    if (scheme == u"msteams") return MeetingProvider::teams;
    if (scheme != u"http" && scheme != u"https") return std::nullopt;
    const QString host = url.host().toLower();
    if (host.isEmpty()) return std::nullopt;
    // Lower-cased for the comparison alone, so "/J/5" matches as "/j/5"; the caller's URL keeps
    // its spelling, on which a meeting's identifier may depend.
    const QString path = url.path().toLower();
    // The first service whose host this is decides; no other host is tried.
    for (const HostRule& rule : hostRules)
        if (hostMatches(host, rule)) return isJoinPath(path, rule.path) ? std::optional(rule.provider) : std::nullopt;
    return std::nullopt;
}

namespace {

// Hands each link of the text to the visitor, in order, until it answers true.
template <class Visitor> void visitLinks(QStringView text, bool meetingLinksOnly, Visitor&& visitor) {
    // The index only moves forward, over separators and then over a token, so each character is
    // scanned once here. Separators at the end of the text leave an empty token, which is skipped.
    qsizetype index = 0;
    const qsizetype size = text.size();
    while (index < size) {
        while (index < size && isSeparator(text[index]))
            ++index;
        const qsizetype start = index;
        while (index < size && !isSeparator(text[index]))
            ++index;
        if (index > start)
            if (auto url = linkOfToken(text.mid(start, index - start), meetingLinksOnly))
                if (visitor(*url)) return;
    }
}

} // namespace

QList<QUrl> linksInText(QStringView text) {
    QList<QUrl> links;
    // Answering false keeps the walk going to the end of the text; a link written twice is listed
    // twice.
    visitLinks(text, false, [&](const QUrl& url) {
        links.append(url);
        return false;
    });
    return links;
}

std::optional<MeetingLink> MeetingLink::detect(const std::optional<QUrl>& url, const std::optional<QString>& location,
                                               const std::optional<QString>& notes) {
    // An event URL that is not a join link does not end the search; the texts are still read.
    if (url)
        if (auto provider = classifyMeetingUrl(*url)) return MeetingLink{*provider, *url};
    for (const std::optional<QString>* text : {&location, &notes}) {
        if (!*text || (*text)->isEmpty()) continue;
        std::optional<MeetingLink> found;
        visitLinks(**text, true, [&](const QUrl& link) {
            // A link can pass the filter and still not be a join link, such as a provider's web
            // page. The visitor then answers false and the walk goes on to the next link in the
            // same text.
            if (auto provider = classifyMeetingUrl(link)) found = MeetingLink{*provider, link};
            return found.has_value();
        });
        if (found) return found;
    }
    return std::nullopt;
}

} // namespace quayline
