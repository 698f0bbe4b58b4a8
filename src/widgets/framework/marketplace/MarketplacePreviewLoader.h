#pragma once

#include "widgets/framework/marketplace/MarketplaceWidgetEntry.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace quayline {

class HttpsFetcher;

// Brings an entry's preview picture: from the memory cache, else from the preview folder, else downloaded
// from the marketplace server's "previews/" into that folder once it passed the checks; then decoded to the
// asked width off the main thread and kept in the memory cache. Nothing is reported to the user: failures
// are logged and answer a null image, and are not remembered, so a later load tries again. Main thread.
class MarketplacePreviewLoader : public QObject {
    Q_OBJECT
public:
    static constexpr int timeoutMs = 30'000;

    // The one loader, made on first use and owned by the application object, which deletes it as it starts to
    // close.
    static MarketplacePreviewLoader& shared();
    // Waits for the decodes still running, which answer no one any more.
    ~MarketplacePreviewLoader() override;

    // The marketplace server; the build's address until set.
    QUrl baseUrl() const;
    void setBaseUrl(const QUrl& baseUrl);

    // `done` runs later on the main thread, never inside load(), and not once `receiver` is gone.
    void load(const MarketplaceWidgetEntry& entry, double maxPixelWidth, QObject* receiver,
              std::function<void(QImage)> done);

private:
    explicit MarketplacePreviewLoader(QObject* parent);

    void download(const QString& fileName, const QString& destination, std::function<void(bool)> done);
    void decode(const QString& path, const QString& key, double maxPixelWidth, QObject* receiver,
                std::function<void(QImage)> done);

    struct Decodes;
    HttpsFetcher* m_fetcher;
    std::shared_ptr<Decodes> m_decodes;
    std::optional<QUrl> m_baseUrl;
};

} // namespace quayline
