#pragma once

#include "widgets/framework/marketplace/MarketplaceWidgetEntry.h"

#include <QImage>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class QVariantAnimation;

namespace quayline {

class WidgetTintedFace;

// A catalogue entry's preview picture in a rounded frame of the picture's proportions (1080:608), decoded to
// `maxPixelWidth` (at most 1080 takes effect); the widget's tinted face stands in while there is none. A
// picture already in the memory cache shows in the first frame; one that has to be fetched fades in. Loading
// starts when the view is shown, stops when it is hidden and starts again when the entry's preview changes.
class MarketplaceWidgetArtwork : public QWidget {
    Q_OBJECT
public:
    static constexpr int aspectWidth = 1080;
    static constexpr int aspectHeight = 608;

    MarketplaceWidgetArtwork(const MarketplaceWidgetEntry& widget, qreal cornerRadius, qreal maxPixelWidth,
                             QWidget* parent = nullptr);

    // "previews/clock.png" gives "clock.png"; nothing for a preview that names no plain file.
    static std::optional<QString> previewFileName(const MarketplaceWidgetEntry& entry);
    // "clock.png@600".
    static QString cacheKey(const QString& fileName, qreal maxPixelWidth);
    // Deletes the downloaded previews that no entry of the catalogue names. Blocks on the disk: call it off the
    // main thread.
    static void pruneCache(const std::vector<MarketplaceWidgetEntry>& entries);

    const MarketplaceWidgetEntry& widget() const { return m_widget; }
    // A changed preview loads anew; without a preview the face comes back, while a preview that cannot be
    // loaded leaves the picture shown before.
    void setWidget(const MarketplaceWidgetEntry& widget);
    qreal cornerRadius() const { return m_cornerRadius; }
    qreal maxPixelWidth() const { return m_maxPixelWidth; }

    // The picture shown, null while the face stands in.
    QImage picture() const { return m_picture; }
    WidgetTintedFace* face() const { return m_face; }
    // How far the picture has faded in, 0 to 1.
    qreal pictureOpacity() const { return m_opacity; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void pictureChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void startLoad();
    void setPicture(const QImage& picture, bool animated);
    void rebuildFace();
    void placeFace();
    QRectF frame() const;

    MarketplaceWidgetEntry m_widget;
    qreal m_cornerRadius;
    qreal m_maxPixelWidth;
    QImage m_picture;
    WidgetTintedFace* m_face = nullptr;
    QVariantAnimation* m_fade;
    qreal m_opacity = 1;
    // Raised whenever a running load no longer counts.
    quint64 m_loadGeneration = 0;
};

} // namespace quayline
