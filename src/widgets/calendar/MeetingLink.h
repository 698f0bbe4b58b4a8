#pragma once

#include <QColor>
#include <QString>
#include <QStringView>
#include <QUrl>

#include <optional>

namespace quayline {

// The video-call services whose join links an event can carry.
enum class MeetingProvider { zoom, googleMeet, teams, webex, faceTime };

std::optional<MeetingProvider> meetingProviderFromRaw(QStringView raw);
QString meetingProviderRaw(MeetingProvider provider);
QString meetingProviderDisplayName(MeetingProvider provider);
QColor meetingProviderTint(MeetingProvider provider);

// The provider whose join link this is, or none for any other address (a provider's web pages included).
std::optional<MeetingProvider> classifyMeetingUrl(const QUrl& url);

// The links written in a free text, in order: addresses with a scheme and bare "host.tld/path" ones (read as
// https). Tokens longer than a link can sensibly be are skipped, so the cost stays linear in the text.
QList<QUrl> linksInText(QStringView text);

// An event's join link: its provider and the address to open.
struct MeetingLink {
    MeetingProvider provider = MeetingProvider::zoom;
    QUrl url;

    // The event's own URL when it is a join link, else the first join link written in the location, then in
    // the notes.
    static std::optional<MeetingLink> detect(const std::optional<QUrl>& url, const std::optional<QString>& location,
                                             const std::optional<QString>& notes);

    friend bool operator==(const MeetingLink&, const MeetingLink&) = default;
};

} // namespace quayline
