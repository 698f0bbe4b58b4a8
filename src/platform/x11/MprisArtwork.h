#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

namespace platform::x11 {

// The cover a player names by its "mpris:artUrl": a local file or an http(s) address, at most `byteLimit` bytes
// (10 MiB unless a test sets less), decoded off the main thread only when the decoder's pixels fit
// `pixelByteLimit`, and kept at most `drawnSide` pixels on its longer side. Each key (a player) has at most one
// transfer and one decoding under way; a newer load for the key replaces what waits, and an older result is
// dropped. Anything else gives no artwork.
class MprisArtwork : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 defaultByteLimit = 10 * 1024 * 1024;
    static constexpr qint64 pixelByteLimit = 64 * 1024 * 1024;
    static constexpr int transferTimeoutMs = 10000;
    // The largest the views draw a cover, in device pixels.
    static constexpr int drawnSide = 512;

    // The encoded bytes and the image; both empty when there is none.
    using Done = std::function<void(const QByteArray& data, std::shared_ptr<const QImage> image)>;

    explicit MprisArtwork(QObject* parent = nullptr, qint64 byteLimit = defaultByteLimit);
    ~MprisArtwork() override;

    // Calls `done` once on the main thread, later, unless a newer load for `key` came first or `context` has gone.
    void load(const QString& key, const QString& artUrl, QObject* context, Done done);

    // Any thread. Nothing when the picture is not one or its decoding would take more than the limit.
    static std::shared_ptr<const QImage> decode(const QByteArray& data);

private:
    struct Request {
        quint64 serial = 0;
        QString path; // a local file, read by the decoding
        QByteArray data;
        QPointer<QObject> context;
        Done done;
    };
    struct Slot {
        quint64 latest = 0; // the newest load's serial
        bool decoding = false;
        std::optional<Request> waiting;
        QPointer<QNetworkReply> transfer;
    };

    QNetworkAccessManager& network();
    void fetch(const QString& key, Request request, const QUrl& url);
    void decodeLater(const QString& key, Request request);
    void startDecoding(const QString& key, Request request);
    void decoded(const QString& key, const Request& request, const QByteArray& data,
                 std::shared_ptr<const QImage> image);
    void finish(const Request& request, const QByteArray& data, std::shared_ptr<const QImage> image);

    qint64 m_byteLimit;
    QNetworkAccessManager* m_network = nullptr;
    std::map<QString, Slot> m_slots;
    quint64 m_nextSerial = 0;
};

} // namespace platform::x11
