#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QNetworkAccessManager;

namespace platform::x11 {

// The cover a player names by its "mpris:artUrl": a local file or an http(s) address, at most `byteLimit` bytes
// (10 MiB unless a test sets less), decoded only when the picture fits `pixelByteLimit`. Anything else gives no
// artwork.
class MprisArtwork : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 defaultByteLimit = 10 * 1024 * 1024;
    static constexpr qint64 pixelByteLimit = 64 * 1024 * 1024;
    static constexpr int transferTimeoutMs = 10000;

    // The encoded bytes and the image; both empty when there is none.
    using Done = std::function<void(const QByteArray& data, std::shared_ptr<const QImage> image)>;

    explicit MprisArtwork(QObject* parent = nullptr, qint64 byteLimit = defaultByteLimit);
    ~MprisArtwork() override;

    // Calls `done` once on the main thread, at once for a file or a refused address; never after `context` has gone.
    void load(const QString& artUrl, QObject* context, Done done);

    static std::shared_ptr<const QImage> decode(const QByteArray& data);

private:
    qint64 m_byteLimit;
    QNetworkAccessManager& network();

    QNetworkAccessManager* m_network = nullptr;
};

} // namespace platform::x11
