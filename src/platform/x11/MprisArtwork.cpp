#include "platform/x11/MprisArtwork.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>

#include <sys/stat.h>

namespace platform::x11 {

namespace {
Q_LOGGING_CATEGORY(artworkLog, "quayline.platform.media")

// A regular file only: a pipe or a device named by a player would block or never end.
QByteArray readLocalFile(const QString& path, qint64 byteLimit) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode)) return {};
    if (info.st_size > byteLimit) return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QByteArray data = file.read(byteLimit + 1);
    if (data.size() > byteLimit) return {};
    return data;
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
    // The header's size decides before any pixel memory is taken.
    if (!size.isValid() || qint64(size.width()) * size.height() * 4 > pixelByteLimit) return nullptr;
    QImage image = reader.read();
    if (image.isNull()) return nullptr;
    return std::make_shared<const QImage>(std::move(image));
}

void MprisArtwork::load(const QString& artUrl, QObject* context, Done done) {
    const QUrl url(artUrl, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (url.isLocalFile()) {
        const QByteArray data = readLocalFile(url.toLocalFile(), m_byteLimit);
        auto image = decode(data);
        const QByteArray kept = image ? data : QByteArray();
        done(kept, std::move(image));
        return;
    }
    if ((scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty()) {
        done({}, nullptr);
        return;
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(transferTimeoutMs);
    QNetworkReply* reply = network().get(request);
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
    QPointer<QObject> guard(context);
    connect(reply, &QNetworkReply::finished, this, [reply, tooLarge, guard, byteLimit, done = std::move(done)] {
        reply->deleteLater();
        if (!guard) return;
        if (*tooLarge || reply->error() != QNetworkReply::NoError) {
            qCInfo(artworkLog) << "Artwork not loaded:" << reply->url().toDisplayString()
                               << (*tooLarge ? QStringLiteral("over the size limit") : reply->errorString());
            done({}, nullptr);
            return;
        }
        const QByteArray data = reply->read(byteLimit + 1);
        auto image = data.size() > byteLimit ? nullptr : decode(data);
        const QByteArray kept = image ? data : QByteArray();
        done(kept, std::move(image));
    });
}

} // namespace platform::x11
