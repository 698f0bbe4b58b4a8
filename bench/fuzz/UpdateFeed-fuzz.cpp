// The update feed, as a server (or whoever stands between us and it) sends it.
#include "platform/UpdateFeed.h"

#include <QByteArray>
#include <QSet>
#include <QUrl>

#include <cstdint>

using platform::UpdateFeed;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray document(reinterpret_cast<const char*>(data), qsizetype(size));
    QString error;
    const auto items =
        UpdateFeed::parse(document, QUrl(QStringLiteral("https://updates.example.org/quayline/feed.json")), &error);
    if (!items) return 0;
    UpdateFeed::bestUpdate(*items, QStringLiteral("1.2.3"), {QStringLiteral("beta")});
    for (const auto& item : *items)
        UpdateFeed::compareVersions(item.version, QStringLiteral("1.2.3"));
    return 0;
}
