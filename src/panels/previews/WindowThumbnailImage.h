#pragma once

#include "services/window/WindowPreview.h"

#include <QSizeF>
#include <QWidget>

#include <optional>
#include <utility>

namespace quayline {

// The picture area of one preview card: the window's captured image, a neutral tile while there is none, the
// app's icon on a tile for an app without windows, and a badge over a minimized or hidden window. The card
// decides the size, the corner radius and whether the inactive state shows. The picture is centred in whatever
// width the widget gets.
class WindowThumbnailImage : public QWidget {
    Q_OBJECT
public:
    // What the thumbnail draws from; two equal looks draw the same, so a card skips repainting it.
    struct Look {
        WindowPreview preview;
        QSizeF imageSize{200, 125};
        double imageRadius = 8;
        std::optional<WindowPreviewInactiveState> inactiveState;

        // Same preview id, size, radius and state, and the very same image (or none on both sides).
        bool operator==(const Look& other) const;
    };

    static constexpr double inactiveImageOpacity = 0.45;

    explicit WindowThumbnailImage(QWidget* parent = nullptr);
    explicit WindowThumbnailImage(Look look, QWidget* parent = nullptr);

    const Look& look() const { return m_look; }
    // Repaints only when the look changed.
    void setLook(Look look);
    void setInactiveState(std::optional<WindowPreviewInactiveState> state);

    bool showsBadge() const;
    // The side of the app icon on a windowless app's tile, and the font size of its fallback symbol.
    static double placeholderIconSide(QSizeF imageSize);
    static double placeholderSymbolSize(QSizeF imageSize) { return placeholderIconSide(imageSize) * 0.62; }
    // The symbol of the badge for a state.
    static QString badgeSymbol(WindowPreviewInactiveState state);
    // Where the picture lies in the widget.
    QRectF pictureRect() const;
    // The window's image fitted into the picture at `pixelScale` device pixels per point, scaled once per image
    // and size; null without an image.
    const QImage& fittedImage(double pixelScale = 1) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintPlaceholder(QPainter& painter, const QRectF& frame) const;
    void paintBadge(QPainter& painter, const QRectF& frame) const;
    void updateAccessibleName();

    Look m_look;
    mutable QImage m_fitted;
    mutable std::optional<std::pair<qint64, QSize>> m_fittedFrom; // image cache key and pixel size
};

} // namespace quayline
