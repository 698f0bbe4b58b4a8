#include "core/SupportMailLink.h"

#include "BuildInfo.h"
#include "settings/store/OptionEnumeration.h"

#include <QByteArray>

namespace quayline {

namespace {

// Everything but the unreserved characters is encoded, "&", "=" and "+" too, so that a translation
// cannot end a value early or be read as a space; the colon stays readable.
QByteArray queryValue(const QString& text) {
    return QUrl::toPercentEncoding(text, ":");
}

} // namespace

std::optional<QUrl> supportMailURL() {
    return supportMailURL(QString::fromUtf8(BuildInfo::supportAddress));
}

std::optional<QUrl> supportMailURL(const QString& address) {
    if (address.trimmed().isEmpty()) return std::nullopt;
    //: Support email subject
    const QString subject = translatedText("Quayline Pro Support");
    //: Support email body prompt
    const QString body = translatedText("Describe the issue here:");

    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(address, QUrl::DecodedMode);
    const QByteArray query = "subject=" + queryValue(subject) + "&body=" + queryValue(body);
    url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    if (!url.isValid()) return std::nullopt;
    return url;
}

} // namespace quayline
