#pragma once

#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QSize>
#include <QString>

#include <optional>

class QPainter;

namespace quayline {

// A picture of the user's own over a background surface (a dock background, a widget card): it fills its frame
// with its aspect ratio kept (so it may reach past two opposite edges), scaled about the frame's centre and drawn
// at an opacity, optionally only inside an outline. The file is read when the path changes; while none is loaded
// (no path, or a file that is missing or not an image) nothing is drawn. It never clips by itself and takes no
// pointer input: whoever lays it over a surface clips it to that surface.
class BackgroundImageOverlay {
public:
    // A larger file is not read: a picture of a few thousand pixels a side takes far less.
    static constexpr qint64 maximumFileSize = 32 * 1024 * 1024;

    // Reads the file when the path differs from the one last read (both absent counts as equal).
    void setPath(const std::optional<QString>& path);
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
    std::optional<QString> m_path;
    double m_opacity = 1;
    double m_scale = 1;
    QImage m_image;
    // The picture reduced to at most the size it covers the frame with, in device pixels, whatever the scale: a
    // frame only composes it, transformed, so a large scale never makes a picture of its own.
    QImage m_resampled;
};

} // namespace quayline
