/*
 * Brings a catalogue entry's preview to a receiver from the nearest place that has it: the memory
 * cache, then the preview folder, then the server. A download ends in the folder and is decoded
 * from there, so both slower paths share the same decoding step. Decoding runs on the global
 * thread pool, fills the memory cache and posts the picture back to the application's thread. A
 * null image stands for each kind of failure. The count of running decodes is shared with the pool
 * jobs so that destruction can wait for them.
 */
#include "widgets/framework/marketplace/MarketplacePreviewLoader.h"

#include "core/DebugLogger.h"
#include "core/HttpsFetcher.h"
#include "platform/FileLocations.h"
#include "widgets/framework/marketplace/MarketplaceInstaller.h"
#include "widgets/framework/marketplace/MarketplacePreviewCache.h"
#include "widgets/framework/marketplace/MarketplacePreviewFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QThreadPool>
#include <QUuid>
#include <QWaitCondition>

namespace quayline {

namespace {

// Queued even when the picture is at hand, so `done` never runs inside the call that asked for it.
// The receiver is tested only when the event runs, on the application's thread; if it has gone by
// then, `done` is dropped.
void deliver(QPointer<QObject> receiver, std::function<void(QImage)> done, QImage image) {
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) return;
    QMetaObject::invokeMethod(
        application,
        [receiver = std::move(receiver), done = std::move(done), image = std::move(image)] {
            if (receiver && done) done(image);
        },
        Qt::QueuedConnection);
}

void logFailure(const QString& fileName, const QString& reason) {
    DebugLogger::log(QStringLiteral("[Marketplace] Preview download failed"), fileName + QStringLiteral(": ") + reason);
}

// A QPointer turns null when the loader is deleted, whether by the post routine or by its parent,
// so deleting through it again does nothing.
QPointer<MarketplacePreviewLoader>& sharedLoader() {
    static QPointer<MarketplacePreviewLoader> loader;
    return loader;
}

// Qt's TLS backends go as the application object announces its end, before its children are deleted: a download
// connection closed after that brings the TLS plugin back up on the network thread and leaves it behind. The
// loader goes first, with the application's post routines.
void deleteSharedLoader() {
    delete sharedLoader().data();
}

} // namespace

MarketplacePreviewLoader& MarketplacePreviewLoader::shared() {
    QPointer<MarketplacePreviewLoader>& loader = sharedLoader();
    if (!loader) {
        loader = new MarketplacePreviewLoader(QCoreApplication::instance());
        if (QCoreApplication::instance()) qAddPostRoutine(deleteSharedLoader);
    }
    return *loader;
}

// The mutex guards `running`; `idle` is woken as each decode ends.
struct MarketplacePreviewLoader::Decodes {
    QMutex mutex;
    QWaitCondition idle;
    int running = 0;
};

MarketplacePreviewLoader::MarketplacePreviewLoader(QObject* parent)
    : QObject(parent)
    , m_fetcher(new HttpsFetcher(this))
    , m_decodes(std::make_shared<Decodes>()) {}

MarketplacePreviewLoader::~MarketplacePreviewLoader() {
    // At quit: a decode must not outlive the memory cache it stores into.
    const QMutexLocker lock(&m_decodes->mutex);
    // Only pool threads lower the count, and they post their result without waiting for this
    // thread, so waiting here cannot deadlock.
    while (m_decodes->running > 0)
        m_decodes->idle.wait(&m_decodes->mutex);
}

QUrl MarketplacePreviewLoader::baseUrl() const {
    // A base address set by setBaseUrl() wins, even an empty one; the configured address serves
    // only when none was set.
    return m_baseUrl.value_or(MarketplaceInstaller::configuredBaseUrl());
}

void MarketplacePreviewLoader::setBaseUrl(const QUrl& baseUrl) {
    m_baseUrl = baseUrl;
}

void MarketplacePreviewLoader::load(const MarketplaceWidgetEntry& entry, double maxPixelWidth, QObject* receiver,
                                    std::function<void(QImage)> done) {
    const std::optional<QString> fileName = MarketplacePreviewFile::fileName(entry);
    const std::optional<QString> folder = MarketplacePreviewFile::directory();
    if (!fileName || !folder) {
        deliver(receiver, std::move(done), {});
        return;
    }
    const QString key = MarketplacePreviewFile::cacheKey(*fileName, maxPixelWidth);
    // The key holds the width, so the same preview wanted at another width misses here and is
    // decoded again from its file.
    if (const std::optional<QImage> cached = MarketplacePreviewCache::image(key)) {
        deliver(receiver, std::move(done), *cached);
        return;
    }
    const QString path = *folder + QLatin1Char('/') + *fileName;
    if (QFileInfo::exists(path)) {
        decode(path, key, maxPixelWidth, receiver, std::move(done));
        return;
    }
    // The receiver is held by a QPointer across the download. If it goes meanwhile, the stored
    // file stays for a later load, but no decode is spent on it.
    download(
        *fileName, path,
        [this, path, key, maxPixelWidth, receiver = QPointer<QObject>(receiver), done = std::move(done)](bool stored) {
            if (!receiver) return;
            if (!stored) {
                deliver(receiver, done, {});
                return;
            }
            decode(path, key, maxPixelWidth, receiver, done);
        });
}

void MarketplacePreviewLoader::download(const QString& fileName, const QString& destination,
                                        std::function<void(bool)> done) {
    // Downloaded elsewhere first, so that the folder only ever holds checked pictures.
    const std::optional<QString> temporary = platform::FileLocations::fromEnvironment().temporaryDirectory();
    if (!temporary) {
        logFailure(fileName, QStringLiteral("No temporary folder"));
        // Queued so that load() returns before `done` runs; the call is dropped if the loader is
        // deleted first.
        QMetaObject::invokeMethod(
            this, [done] { done(false); }, Qt::QueuedConnection);
        return;
    }
    HttpsFetcher::Request request;
    request.url = MarketplaceInstaller::serverUrl(baseUrl(), QStringLiteral("previews/") + fileName);
    request.byteLimit = MarketplacePreviewFile::maxFileSize;
    // A fresh UUID for each download keeps two loads of the same preview from writing to one file.
    request.destinationFile = *temporary + QStringLiteral("/MarketplacePreview-") +
                              QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".png");
    request.timeoutMs = timeoutMs;
    const QString downloaded = request.destinationFile;
    m_fetcher->fetch(std::move(request), [fileName, destination, downloaded, done](const HttpsFetcher::Result& result) {
        // The fetcher has deleted what it wrote when it failed.
        if (!result.succeeded() && result.failure != HttpsFetcher::Failure::tooLarge) {
            logFailure(fileName, result.errorText);
            done(false);
            return;
        }
        // A picture past the size limit fails the check as surely as one of the wrong kind.
        if (!result.succeeded() || result.httpStatus != 200 || !MarketplacePreviewFile::isValid(downloaded)) {
            DebugLogger::log(QStringLiteral("[Marketplace] Preview rejected"), fileName);
            QFile::remove(downloaded);
            done(false);
            return;
        }
        const QString folder = QFileInfo(destination).absolutePath();
        if (!QDir().mkpath(folder)) {
            QFile::remove(downloaded);
            logFailure(fileName, QStringLiteral("Cannot create %1").arg(folder));
            done(false);
            return;
        }
        // Moved in under a hidden name first: from another file system a move is a copy, and a load must never
        // find half a picture under the preview's name.
        const QString staged = folder + QStringLiteral("/.") + QFileInfo(downloaded).fileName();
        QFile file(downloaded);
        const bool moved = file.rename(staged);
        // QFile::rename() does not overwrite, and another load may have stored the same preview in
        // the meantime, so the old file has to go first.
        QFile::remove(destination);
        // After the first rename the QFile object stands for the staged file, so this one moves it
        // on to its final name. On failure the picture may be under either earlier name, hence
        // both removals.
        if (!moved || !file.rename(destination)) {
            const QString reason = file.errorString();
            QFile::remove(downloaded);
            QFile::remove(staged);
            logFailure(fileName, reason);
            done(false);
            return;
        }
        done(true);
    });
}

void MarketplacePreviewLoader::decode(const QString& path, const QString& key, double maxPixelWidth, QObject* receiver,
                                      std::function<void(QImage)> done) {
    {
        // Counted before the job is queued, so the destructor also waits for decodes that have not
        // started yet.
        const QMutexLocker lock(&m_decodes->mutex);
        ++m_decodes->running;
    }
    // The job shares ownership of the counter and does not capture the loader: the mutex must
    // still exist while the last job unlocks it, even if the waiting destructor has already moved
    // on.
    QThreadPool::globalInstance()->start([decodes = m_decodes, path, key, maxPixelWidth,
                                          receiver = QPointer<QObject>(receiver), done = std::move(done)] {
        const QImage image = MarketplacePreviewFile::downsampled(path, maxPixelWidth);
        // A null image is not cached, so a later load tries again.
        if (!image.isNull()) MarketplacePreviewCache::insert(key, image);
        deliver(receiver, done, image);
        // Comes last, after the cache insert and the hand-over, because the destructor may return
        // as soon as the count reaches 0.
        const QMutexLocker lock(&decodes->mutex);
        --decodes->running;
        decodes->idle.wakeAll();
    });
}

} // namespace quayline
