/*
 * Shows a catalogue entry's picture in a centred rounded frame, with a tinted face as the child
 * widget that stands in for it. Showing the view or changing a visible entry's preview leads to
 * startLoad, which tries the memory cache first and the shared loader second. Both routes end in
 * setPicture, the one place that swaps the picture, decides on the fade and toggles the face. A
 * generation counter ties each load to the request that started it, so a late answer to an older
 * request is dropped.
 */
#include "widgets/framework/marketplace/MarketplaceWidgetArtwork.h"

#include "tunewell/ScaledAnimation.h"
#include "tunewell/SettingsAppearance.h"
#include "widgets/framework/WidgetTintedFace.h"
#include "widgets/framework/marketplace/MarketplacePreviewCache.h"
#include "widgets/framework/marketplace/MarketplacePreviewFile.h"
#include "widgets/framework/marketplace/MarketplacePreviewLoader.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <algorithm>

namespace quayline {

namespace {

constexpr std::chrono::milliseconds fadeDuration(200);

// The key joins file name and decode width, so the same file wanted at another width is a miss:
// clock.png at 600 looks up only "clock.png@600". A preview that names no plain file also counts
// as a miss.
std::optional<QImage> cachedPicture(const MarketplaceWidgetEntry& entry, qreal maxPixelWidth) {
    const std::optional<QString> name = MarketplacePreviewFile::fileName(entry);
    if (!name) return std::nullopt;
    return MarketplacePreviewCache::image(MarketplacePreviewFile::cacheKey(*name, maxPixelWidth));
}

} // namespace

MarketplaceWidgetArtwork::MarketplaceWidgetArtwork(const MarketplaceWidgetEntry& widget, qreal cornerRadius,
                                                   qreal maxPixelWidth, QWidget* parent)
    : QWidget(parent)
    , m_widget(widget)
    , m_cornerRadius(cornerRadius)
    , m_maxPixelWidth(maxPixelWidth)
    , m_fade(new QVariantAnimation(this)) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_fade->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_opacity = value.toReal();
        update();
    });
    // Built before the cache lookup, because setPicture hides the face when it has a picture to
    // show.
    rebuildFace();
    // Looked up now, so that a picture in the cache shows without a frame of the face first.
    if (const std::optional<QImage> cached = cachedPicture(m_widget, m_maxPixelWidth)) setPicture(*cached, false);
}

std::optional<QString> MarketplaceWidgetArtwork::previewFileName(const MarketplaceWidgetEntry& entry) {
    return MarketplacePreviewFile::fileName(entry);
}

QString MarketplaceWidgetArtwork::cacheKey(const QString& fileName, qreal maxPixelWidth) {
    return MarketplacePreviewFile::cacheKey(fileName, maxPixelWidth);
}

void MarketplaceWidgetArtwork::pruneCache(const std::vector<MarketplaceWidgetEntry>& entries) {
    MarketplacePreviewFile::prune(entries);
}

void MarketplaceWidgetArtwork::setWidget(const MarketplaceWidgetEntry& widget) {
    // The face is drawn from these three fields alone. Both comparisons have to come before
    // m_widget is overwritten.
    const bool faceChanged =
        widget.id != m_widget.id || widget.name != m_widget.name || widget.iconSymbol != m_widget.iconSymbol;
    const bool previewChanged = widget.preview != m_widget.preview;
    m_widget = widget;
    if (faceChanged) rebuildFace();
    // A hidden view only records the new entry; the next showEvent starts the load.
    if (previewChanged && isVisible()) startLoad();
}

void MarketplaceWidgetArtwork::startLoad() {
    // Raised before the early returns, so that a load still running is disowned even when the new
    // request is answered without the loader.
    const quint64 generation = ++m_loadGeneration;
    if (!m_widget.preview) {
        setPicture({}, false);
        return;
    }
    if (const std::optional<QImage> cached = cachedPicture(m_widget, m_maxPixelWidth)) {
        setPicture(*cached, false);
        return;
    }
    // The generation is captured by value; a later load request or a hide raises the member, and
    // the comparison in the callback then fails.
    MarketplacePreviewLoader::shared().load(m_widget, m_maxPixelWidth, this, [this, generation](const QImage& image) {
        // A picture that cannot be had leaves the one shown before.
        if (generation != m_loadGeneration || image.isNull()) return;
        setPicture(image, true);
    });
}

void MarketplaceWidgetArtwork::setPicture(const QImage& picture, bool animated) {
    // Copies of one QImage share a cache key and null images have the key 0, so setting the same
    // picture again neither restarts the fade nor emits the signal.
    if (picture.cacheKey() == m_picture.cacheKey()) return;
    m_picture = picture;
    // A running fade must end before the opacity is set, or its next tick would overwrite the
    // value.
    m_fade->stop();
    m_opacity = 1;
    // Without a duration, or with one of zero, the picture appears at once at the full opacity set
    // above.
    const std::optional<std::chrono::milliseconds> duration =
        animated ? tunewell::scaledAnimationDuration(fadeDuration) : std::nullopt;
    if (duration && duration->count() > 0) {
        // Starts transparent, so that no repaint shows the picture at full strength before the
        // first tick.
        m_opacity = 0;
        m_fade->setDuration(int(duration->count()));
        m_fade->setStartValue(0.0);
        m_fade->setEndValue(1.0);
        m_fade->start();
    }
    // The face goes as soon as there is a picture, so the fade runs over the frame's tint and not
    // over the face.
    if (m_face) m_face->setVisible(m_picture.isNull());
    update();
    Q_EMIT pictureChanged();
}

void MarketplaceWidgetArtwork::rebuildFace() {
    delete m_face;
    m_face = new WidgetTintedFace(m_widget.id, m_widget.name, m_widget.iconSymbol, this);
    m_face->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Visibility is set explicitly because a child added to a parent already on screen stays
    // hidden until it is shown.
    m_face->setVisible(m_picture.isNull());
    placeFace();
}

void MarketplaceWidgetArtwork::placeFace() {
    if (!m_face) return;
    const QRect bounds = frame().toAlignedRect();
    const QSize hint = m_face->sizeHint();
    // The face keeps its hinted size but never exceeds the frame: a hint 300 wide in a frame 270
    // wide becomes 270.
    const QSize size(std::min(hint.width(), bounds.width()), std::min(hint.height(), bounds.height()));
    m_face->setGeometry(
        QRect(QPoint(bounds.center().x() - size.width() / 2, bounds.center().y() - size.height() / 2), size));
}

QRectF MarketplaceWidgetArtwork::frame() const {
    // The largest rectangle of the picture's proportions that fits, centred.
    const QSizeF fitted = QSizeF(aspectWidth, aspectHeight).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    return {QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted};
}

int MarketplaceWidgetArtwork::heightForWidth(int width) const {
    // A width of 270 gives 152; a width of 54 gives 30.4, rounded to 30.
    return int(std::lround(double(width) * aspectHeight / aspectWidth));
}

QSize MarketplaceWidgetArtwork::sizeHint() const {
    return {270, heightForWidth(270)};
}

QSize MarketplaceWidgetArtwork::minimumSizeHint() const {
    return {54, heightForWidth(54)};
}

void MarketplaceWidgetArtwork::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF bounds = frame();
    QPainterPath shape;
    shape.addRoundedRect(bounds, m_cornerRadius, m_cornerRadius);
    // The clip rounds the picture's corners and cuts what the covering size puts outside the
    // frame.
    painter.setClipPath(shape);
    painter.fillPath(shape, tunewell::primaryColor(palette(), 0.06));
    if (m_picture.isNull()) return;
    // Fills the frame, cut at the edges when the proportions differ.
    const QSizeF covering = QSizeF(m_picture.size()).scaled(bounds.size(), Qt::KeepAspectRatioByExpanding);
    const QRectF target(bounds.center() - QPointF(covering.width() / 2, covering.height() / 2), covering);
    // Set after the tint is filled, so that only the picture fades.
    painter.setOpacity(m_opacity);
    painter.drawImage(target, m_picture);
}

void MarketplaceWidgetArtwork::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The face is in no layout, so it has to be centred by hand after each resize.
    placeFace();
}

void MarketplaceWidgetArtwork::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    startLoad();
}

void MarketplaceWidgetArtwork::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // A result that arrives while the view is hidden is dropped; the next showing asks again.
    ++m_loadGeneration;
}

} // namespace quayline
