#pragma once

#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QPainter;

namespace quayline {

// A picture of the user's own over a background surface (a dock background, a widget card): it fills its frame
// with its aspect ratio kept (so it may reach past two opposite edges), scaled about the frame's centre and drawn
// at an opacity, optionally only inside an outline. The file is read when the path changes, on a thread of its own
// and at no more than the size it is drawn at; while none is loaded (no path, a file that is missing, not an image
// or too large, or one still being read) nothing is drawn. It never clips by itself and takes no
// pointer input: whoever lays it over a surface clips it to that surface.
class BackgroundImageOverlay {
public:
    // A larger file is not read: a picture of a few thousand pixels a side takes far less.
    static constexpr qint64 maximumFileSize = 32 * 1024 * 1024;
    // Nor a picture whose header gives more pixels: a small file may claim a size that takes minutes to decode.
    static constexpr qint64 maximumPixels = 100'000'000;
    // The longer side a picture is decoded at, in device pixels: beyond what a dock or card covers on a screen.
    static constexpr int drawnLongestSide = 4096;

    BackgroundImageOverlay();
    ~BackgroundImageOverlay();
    BackgroundImageOverlay(const BackgroundImageOverlay&) = delete;
    BackgroundImageOverlay& operator=(const BackgroundImageOverlay&) = delete;

    // Starts reading the file when the path differs from the one last asked for (both absent counts as equal); the
    // picture arrives later, on the thread that asked, and `loaded` then runs so the owner can draw it.
    void setPath(const std::optional<QString>& path);
    void setLoaded(std::function<void()> loaded) { m_loaded = std::move(loaded); }
    // A file asked for and not read yet.
    bool isLoading() const { return m_loading; }
    const std::optional<QString>& path() const { return m_path; }
    void setOpacity(double opacity) { m_opacity = opacity; }
    double opacity() const { return m_opacity; }
    // Kept as it is given; a scale that draws nothing sensible (0 or less, infinite, not a number) counts as 1.
    void setScale(double scale);
    double scale() const { return m_scale; }
    bool hasImage() const { return !m_image.isNull(); }

    // Where the picture lands for a frame: covering it with the picture's aspect ratio, then scaled about the
    // frame's centre. Without a picture, the frame itself scaled.
    QRectF imageRect(const QRectF& frame) const;
    // Draws into the frame, inside `clip` when one is given (antialiased: the outline is filled with the image).
    void paint(QPainter& painter, const QRectF& frame, const std::optional<QPainterPath>& clip = std::nullopt);

private:
    struct Alive {};
    void take(const QImage& picture);

    std::optional<QString> m_path;
    // Each read holds the generation it was asked for; a read that comes back for an older path, or after the
    // overlay has gone, is dropped.
    std::shared_ptr<Alive> m_alive = std::make_shared<Alive>();
    quint64 m_generation = 0;
    bool m_loading = false;
    std::function<void()> m_loaded;
    double m_opacity = 1;
    double m_scale = 1;
    QImage m_image;
    // The picture reduced to at most the size it covers the frame with, in device pixels, whatever the scale: a
    // frame only composes it, transformed, so a large scale never makes a picture of its own.
    QImage m_resampled;
};

} // namespace quayline
