#pragma once

#include <QList>
#include <QUrl>
#include <QVariant>

#include <chrono>
#include <functional>

class QMimeData;

namespace quayline {

// One item of a drop that hands over its address when asked: a file URL, a URL, or both. `load` may answer on
// any thread, at most once, with a QUrl, the URL's text as QByteArray, or nothing (an invalid QVariant).
struct DroppedItemProvider {
    enum class Type { fileURL, url };
    bool hasFileURL = false;
    bool hasURL = false;
    std::function<void(Type, std::function<void(QVariant)>)> load;
};

// The providers of a drop's addresses, one per URL it carries, in order; each answers at once.
QList<DroppedItemProvider> droppedItemProviders(const QMimeData& data);

// Loads the file URLs of the providers (and, when `acceptsWebURLs`, the web addresses of the others) and calls
// `completion` once on the main thread with what arrived, in arrival order: when every load has answered, or
// after `limit` with what came by then. Later answers are dropped.
void loadDroppedURLs(const QList<DroppedItemProvider>& providers, bool acceptsWebURLs,
                     std::function<void(QList<QUrl>)> completion,
                     std::chrono::milliseconds limit = std::chrono::milliseconds(2000));

// The loaded URLs, or the caller's own when none were loaded, keeping those with a scheme; at once.
void droppedURLsOrFallback(const QList<QUrl>& loaded, const QList<QUrl>& fallback,
                           const std::function<void(QList<QUrl>)>& completion);

} // namespace quayline
