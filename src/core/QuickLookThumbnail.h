#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>
#include <QUrl>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace quayline {

// A pending thumbnail. Copies share the request; cancel() from the calling thread guarantees the completion is
// never called, even when the result is already on its way. Dropping the handle does not cancel.
class ThumbnailRequest {
public:
    ThumbnailRequest() = default;
    void cancel();
    bool isCancelled() const;
    bool isValid() const { return bool(m_cancelled); }

    explicit ThumbnailRequest(std::shared_ptr<std::atomic_bool> cancelled)
        : m_cancelled(std::move(cancelled)) {}

private:
    std::shared_ptr<std::atomic_bool> m_cancelled;
};

// The thumbnail of a file for a size in points at a scale, made on the shared thread pool: the desktop's cached
// one (freedesktop thumbnail cache) while it is current, else, for an image file, the image decoded straight at
// the size that fits (a huge picture is never decoded whole); for other files there is none and the completion
// gets the error text. The completion runs on the calling thread, which must run an event loop.
using ThumbnailCompletion = std::function<void(const std::optional<QImage>& thumbnail, const QString& error)>;
ThumbnailRequest generateQuickLookThumbnail(const QUrl& fileUrl, QSizeF size, double scale,
                                            ThumbnailCompletion completion);

// The same thumbnail made on the calling thread, fitting `bounds` pixels; `error` gets the text when there is none.
// Blocks on the file: call it off the main thread.
std::optional<QImage> quickLookThumbnail(const QUrl& fileUrl, QSize bounds, QString* error = nullptr);

// The image file at `path` decoded to fit `bounds` (never enlarged), upright; none when it is no readable image or
// has more pixels than any picture is decoded at.
std::optional<QImage> decodeImageToFit(const QString& path, QSize bounds);

} // namespace quayline
