/*
 * Collects the URLs of a drop from providers that may answer late, on other threads or not at all,
 * and reports them in one completion call. droppedItemProviders() wraps the URLs of a drop, and
 * loadDroppedURLs() sends the requests and starts a timer. The last answer and the timer both lead
 * to finish(), where the shared DropLoad decides which comes first. Each callback holds that state
 * by shared pointer, so a late answer still finds it.
 */
#include "dock/cells/DroppedURLLoading.h"

#include "dock/bar/DockItemsFromDroppedURLs.h"

#include <QCoreApplication>
#include <QMimeData>
#include <QMutex>
#include <QTimer>

#include <memory>

namespace quayline {

namespace {

// What the loads of one drop share. The finished flag, read and set under the lock, lets only the first of the
// two finishing paths (every load answered, the time limit) complete.
struct DropLoad {
    QMutex lock;
    QList<QUrl> results;
    int pending = 0;
    bool finished = false;
    std::function<void(QList<QUrl>)> completion;
};

// Queued even when called on the main thread, so the completion does not run inside
// loadDroppedURLs() itself, also when the providers answer at once.
void onMainThread(std::function<void()> work) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}

void finish(const std::shared_ptr<DropLoad>& load) {
    QList<QUrl> results;
    {
        QMutexLocker locker(&load->lock);
        if (load->finished) return;
        load->finished = true;
        results = std::move(load->results);
    }
    // Only the caller that set the flag gets here, so the completion can be moved out after the
    // lock is released.
    onMainThread([completion = std::move(load->completion), results = std::move(results)] { completion(results); });
}

// Any other type, an invalid QVariant included, gives nullopt: an answer without a URL.
std::optional<QUrl> urlOfItem(const QVariant& item) {
    if (item.metaType() == QMetaType::fromType<QUrl>()) return item.toUrl();
    if (item.metaType() == QMetaType::fromType<QByteArray>()) return QUrl(QString::fromUtf8(item.toByteArray()));
    return std::nullopt;
}

} // namespace

QList<DroppedItemProvider> droppedItemProviders(const QMimeData& data) {
    QList<DroppedItemProvider> providers;
    for (const QUrl& url : droppedURLs(data)) {
        // A file of another machine is no file here.
        const std::optional<QString> path = localFilePathOfURL(url);
        DroppedItemProvider provider;
        provider.hasFileURL = path.has_value();
        // A file URL without a local path gets both flags false, and loadDroppedURLs() passes over
        // it.
        provider.hasURL = !url.scheme().isEmpty() && !url.isLocalFile();
        const QUrl item = path ? QUrl::fromLocalFile(*path) : url;
        provider.load = [item](DroppedItemProvider::Type, std::function<void(QVariant)> answer) { answer(item); };
        providers.append(std::move(provider));
    }
    return providers;
}

void loadDroppedURLs(const QList<DroppedItemProvider>& providers, bool acceptsWebURLs,
                     std::function<void(QList<QUrl>)> completion, std::chrono::milliseconds limit) {
    auto load = std::make_shared<DropLoad>();
    load->completion = std::move(completion);
    // The pointers refer into the caller's list and are used only in the loop below, before this
    // function returns; the answer callbacks do not hold them.
    QList<std::pair<const DroppedItemProvider*, DroppedItemProvider::Type>> requests;
    for (const DroppedItemProvider& provider : providers) {
        if (!provider.load) continue;
        // A provider offering both kinds is asked once, for the file.
        if (provider.hasFileURL)
            requests.append({&provider, DroppedItemProvider::Type::fileURL});
        else if (acceptsWebURLs && provider.hasURL)
            requests.append({&provider, DroppedItemProvider::Type::url});
    }
    // Must be set before the first load: a provider answering at once would take a count of 0 to
    // -1, and no answer would be seen as the last.
    load->pending = int(requests.size());
    QTimer::singleShot(limit, QCoreApplication::instance(), [load] { finish(load); });
    // With no request there is no last answer, and the completion would wait for the time limit.
    if (requests.isEmpty()) {
        onMainThread([load] { finish(load); });
        return;
    }
    for (const auto& [provider, type] : requests) {
        provider->load(type, [load, acceptsWebURLs](const QVariant& item) {
            const std::optional<QUrl> url = urlOfItem(item);
            // Checks the answer itself, as it may differ from what the provider's flags promised.
            // A web address is dropped unless acceptsWebURLs is set.
            const bool retained =
                url && (localFilePathOfURL(*url) || (acceptsWebURLs && !url->scheme().isEmpty() && !url->isLocalFile()));
            bool last = false;
            {
                QMutexLocker locker(&load->lock);
                if (retained && !load->finished) load->results.append(*url);
                // Refused and empty answers count too, or one of them would hold the rest back
                // until the limit.
                last = --load->pending == 0;
            }
            if (last) onMainThread([load] { finish(load); });
        });
    }
}

void droppedURLsOrFallback(const QList<QUrl>& loaded, const QList<QUrl>& fallback,
                           const std::function<void(QList<QUrl>)>& completion) {
    QList<QUrl> urls;
    // The fallback steps in only for an empty list. If URLs were loaded but none has a scheme, the
    // completion gets an empty list.
    for (const QUrl& url : loaded.isEmpty() ? fallback : loaded)
        if (!url.scheme().isEmpty()) urls.append(url);
    completion(urls);
}

} // namespace quayline
