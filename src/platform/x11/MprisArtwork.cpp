#include "platform/x11/MprisArtwork.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThreadPool>
#include <QUrl>

#include <algorithm>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::x11 {

namespace {
Q_LOGGING_CATEGORY(artworkLog, "quayline.platform.media")

// A regular file only, known so before it is read: a pipe or a device named by a player would block or never end.
QByteArray readLocalFile(const QString& path, qint64 byteLimit) {
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return {};
    struct stat info {};
    QFile file;
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > byteLimit ||
        !file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return {};
    }
    QByteArray data = file.read(byteLimit + 1);
    if (data.size() > byteLimit) return {};
    return data;
}

// What decoding takes for each pixel: the decoder's format (a 16-bit PNG takes 8 bytes), and at least the 4 bytes
// a narrower one is widened to for scaling. Unknown formats count as the widest.
qint64 bytesPerPixel(QImage::Format format) {
    if (format == QImage::Format_Invalid) return 16;
    return std::max<qint64>(4, (QImage::toPixelFormat(format).bitsPerPixel() + 7) / 8);
}
} // namespace

MprisArtwork::MprisArtwork(QObject* parent, qint64 byteLimit)
    : QObject(parent)
    , m_byteLimit(byteLimit) {}

MprisArtwork::~MprisArtwork() = default;

QNetworkAccessManager& MprisArtwork::network() {
    if (!m_network) {
        m_network = new QNetworkAccessManager(this);
        m_network->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    }
    return *m_network;
}

std::shared_ptr<const QImage> MprisArtwork::decode(const QByteArray& data) {
    if (data.isEmpty()) return nullptr;
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    // The header decides before any pixel memory is taken, at what the decoding allocates even where it scales
    // afterwards.
    if (!size.isValid() || qint64(size.width()) * size.height() * bytesPerPixel(reader.imageFormat()) > pixelByteLimit)
        return nullptr;
    if (std::max(size.width(), size.height()) > drawnSide)
        reader.setScaledSize(size.scaled(drawnSide, drawnSide, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    QImage image = reader.read();
    if (image.isNull()) return nullptr;
    return std::make_shared<const QImage>(std::move(image));
}

void MprisArtwork::load(const QString& key, const QString& artUrl, QObject* context, Done done) {
    Request request{.serial = ++m_nextSerial, .context = context, .done = std::move(done)};
    Slot& slot = m_slots[key];
    slot.latest = request.serial;
    if (slot.transfer) slot.transfer->abort(); // its end is dropped: a newer load came
    const QUrl url(artUrl, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (url.isLocalFile()) {
        request.path = url.toLocalFile();
        decodeLater(key, std::move(request));
        return;
    }
    if ((scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty()) {
        decodeLater(key, std::move(request)); // nothing to decode: answered in turn
        return;
    }
    fetch(key, std::move(request), url);
}

void MprisArtwork::fetch(const QString& key, Request request, const QUrl& url) {
    QNetworkRequest get(url);
    get.setTransferTimeout(transferTimeoutMs);
    QNetworkReply* reply = network().get(get);
    m_slots[key].transfer = reply;
    auto tooLarge = std::make_shared<bool>(false);
    const qint64 byteLimit = m_byteLimit;
    connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, tooLarge, byteLimit] {
        if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > byteLimit) {
            *tooLarge = true;
            reply->abort();
        }
    });
    // Progress of a reply without a length only comes at its end; what waits unread counts as it arrives.
    connect(reply, &QNetworkReply::readyRead, reply, [reply, tooLarge, byteLimit] {
        if (reply->bytesAvailable() > byteLimit) {
            *tooLarge = true;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this,
            [this, key, reply, tooLarge, byteLimit, request = std::move(request)]() mutable {
                reply->deleteLater();
                const auto slot = m_slots.find(key);
                if (slot == m_slots.end() || slot->second.latest != request.serial) return;
                slot->second.transfer = nullptr;
                if (*tooLarge || reply->error() != QNetworkReply::NoError) {
                    qCInfo(artworkLog) << "Artwork not loaded:" << reply->url().toDisplayString()
                                       << (*tooLarge ? QStringLiteral("over the size limit") : reply->errorString());
                } else {
                    request.data = reply->read(byteLimit + 1);
                    if (request.data.size() > byteLimit) request.data.clear();
                }
                decodeLater(key, std::move(request));
            });
}

void MprisArtwork::decodeLater(const QString& key, Request request) {
    Slot& slot = m_slots[key];
    if (slot.decoding) {
        slot.waiting = std::move(request); // the newest wins; an older one waiting is dropped
        return;
    }
    startDecoding(key, std::move(request));
}

void MprisArtwork::startDecoding(const QString& key, Request request) {
    m_slots[key].decoding = true;
    const qint64 byteLimit = m_byteLimit;
    auto shared = std::make_shared<Request>(std::move(request));
    // On the global pool, the one pool whose wait at quit the program bounds: a read that hangs (a stalled mount)
    // holds up neither this object's end nor the exit. The answer goes through the application, which outlives
    // that pool's tasks, and finds this object only if it is still there.
    QThreadPool::globalInstance()->start([self = QPointer<MprisArtwork>(this), key, byteLimit, shared] {
        QByteArray data = shared->path.isEmpty() ? shared->data : readLocalFile(shared->path, byteLimit);
        std::shared_ptr<const QImage> image = decode(data);
        if (!image) data.clear();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, key, shared, data = std::move(data), image = std::move(image)]() mutable {
                if (self) self->decoded(key, *shared, data, std::move(image));
            },
            Qt::QueuedConnection);
    });
}

void MprisArtwork::decoded(const QString& key, const Request& request, const QByteArray& data,
                           std::shared_ptr<const QImage> image) {
    const auto slot = m_slots.find(key);
    if (slot == m_slots.end()) return;
    slot->second.decoding = false;
    if (request.serial == slot->second.latest) finish(request, data, std::move(image));
    std::optional<Request> next = std::exchange(slot->second.waiting, std::nullopt);
    if (next && next->serial == slot->second.latest) {
        startDecoding(key, std::move(*next));
    } else if (!slot->second.transfer) {
        m_slots.erase(slot);
    }
}

void MprisArtwork::finish(const Request& request, const QByteArray& data, std::shared_ptr<const QImage> image) {
    if (request.context && request.done) request.done(data, std::move(image));
}

} // namespace platform::x11
