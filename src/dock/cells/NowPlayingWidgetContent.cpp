/*
 * Paints the now-playing tile and handles its pointer events. Media, size and hover changes pass
 * through refreshTitle and followHover, then followFrames decides between running the frame
 * ticker, waiting on the scheduler and standing still. paint works out a Layout from the current
 * state, draws artwork, title and buttons from it, and stores where the buttons landed.
 * handleEvent uses those stored transforms, so the skip buttons react once a paint has placed
 * them. Hover and scroll positions are computed from the clock when needed rather than stepped per
 * frame.
 */
#include "dock/cells/NowPlayingWidgetContent.h"

#include "core/DebugLogger.h"
#include "core/ScaledAnimations.h"
#include "kit/PanelSymbol.h"
#include "kit/WidgetGlyphTile.h"
#include "kit/WidgetRestingGlyph.h"
#include "kit/WidgetTextStyle.h"
#include "platform/Platform.h"
#include "settings/store/DockControlKeys.h"
#include "settings/store/SettingsStore.h"
#include "widgets/framework/MarqueeNativeView.h"
#include "widgets/framework/MarqueeText.h"
#include "widgets/media/AnimatedSkipButton.h"
#include "widgets/media/MediaServiceProtocol.h"
#include "widgets/media/MediaSourceLookup.h"
#include "widgets/media/NowPlayingIdleVolumeView.h"
#include "widgets/media/VolumeController.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QScopeGuard>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace quayline {

namespace {

constexpr double buttonSpacingHorizontal = 8;
constexpr double buttonInset = 2;
constexpr double hoverIconShare = 0.3;
constexpr double hoverResponse = 0.35; // seconds, critically damped

QString notPlaying() {
    //: Now playing idle label
    return QCoreApplication::translate("Quayline", "Not Playing");
}

// Device pixels per painter unit, for off-screen images as sharp as the target. The square root of
// the determinant is the scale of a uniform transform: drawn at 1.5 on a device with ratio 2, the
// determinant is 2.25 and the result 3. A transform with no area counts as scale 1.
double densityOf(const QPainter& painter) {
    const double scale = std::sqrt(std::abs(painter.worldTransform().determinant()));
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    return (scale > 0 ? scale : 1.0) * ratio;
}

// Whole pixels, at least 1: 13.44 becomes 13 and 11.52 becomes 12. layout, refreshTitle and
// titleImage take their font from here, so line height, measured width and drawn text agree.
QFont titleFont(double fontSize) {
    QFont font = QGuiApplication::font();
    font.setPixelSize(std::max(1, int(std::lround(fontSize))));
    font.setWeight(QFont::DemiBold);
    return font;
}

QColor faded(QColor colour, double opacity) {
    colour.setAlphaF(float(colour.alphaF() * opacity));
    return colour;
}

} // namespace

NowPlayingWidgetContent::NowPlayingWidgetContent(platform::Platform& platform, MediaServiceProtocol& mediaService,
                                                 Inputs inputs, QObject* parent)
    : BuiltInWidgetFace(parent)
    , m_platform(platform)
    , m_service(&mediaService)
    , m_inputs(std::move(inputs))
    , m_artwork(mediaService, platform.clock(), platform.scheduler(),
                AnimatedNowPlayingArtwork::Inputs{std::nullopt, 0, false, crossfadeDuration,
                                                  [this](const AnimatedNowPlayingArtwork::Image& image) {
                                                      // A new cover in place of an old one returns early;
                                                      // the step between some artwork and none matters, as
                                                      // the square layout sizes itself by it.
                                                      if (m_hasArtwork == bool(image)) return;
                                                      m_hasArtwork = bool(image);
                                                      Q_EMIT repaintRequested();
                                                  }})
    , m_ticker(m_inputs.frameClock ? *m_inputs.frameClock : platform.frameClock(QString()), [this] {
        Q_EMIT repaintRequested();
        const bool more = isMoving();
        // Movement is over, but a scrolling title may need a timed wake. followFrames stops or
        // starts the ticker, so it is queued to run after this callback has returned its answer.
        if (!more)
            QMetaObject::invokeMethod(
                this, [this] { followFrames(); }, Qt::QueuedConnection);
        return more;
    }) {
    AnimatedSkipButton::Inputs previous{AnimatedSkipButton::SkipDirection::backward, false, false,
                                        [this] { previousTrack(); }};
    AnimatedSkipButton::Inputs next{AnimatedSkipButton::SkipDirection::forward, false, false, [this] { nextTrack(); }};
    m_previousButton = std::make_unique<AnimatedSkipButton>(std::move(previous), platform.scheduler());
    m_nextButton = std::make_unique<AnimatedSkipButton>(std::move(next), platform.scheduler());
    for (AnimatedSkipButton* button : {m_previousButton.get(), m_nextButton.get()})
        connect(button, &BuiltInWidgetFace::repaintRequested, this, &BuiltInWidgetFace::repaintRequested);

    connect(&m_artwork, &AnimatedNowPlayingArtwork::changed, this, [this] {
        // What a paint hands the artwork (its radius, the hover's blur) is drawn by that same paint.
        if (m_painting) return;
        Q_EMIT repaintRequested();
        followFrames();
    });
    connect(&mediaService, &MediaServiceProtocol::currentMediaChanged, this, [this] { mediaChanged(); });
    if (VolumeController* volume = volumeController()) {
        connect(volume, &VolumeController::volumeChanged, this, [this] {
            if (m_inputs.showVolumeWhenIdle) Q_EMIT repaintRequested();
        });
        connect(volume, &VolumeController::isMutedChanged, this, [this] {
            if (m_inputs.showVolumeWhenIdle) Q_EMIT repaintRequested();
        });
    }
    connect(&visibility(), &WidgetVisibilityView::visibilityChanged, this, [this] { followFrames(); });
    m_artwork.appear();
    refreshTitle();
}

NowPlayingWidgetContent::~NowPlayingWidgetContent() {
    // The pending wake captures this and must not fire after destruction.
    if (m_restWake) m_platform.scheduler().cancel(*m_restWake);
}

// Callers must expect null. paint tests for it and picks another layout, which keeps
// idleVolumeView from being reached without a controller.
VolumeController* NowPlayingWidgetContent::volumeController() const {
    return m_inputs.volumeController ? m_inputs.volumeController : VolumeController::shared();
}

// Wide means the main side, the height when vertical and else the width, is more than 1.5 times
// the short side. For a short side of 48 the limit is 72: a length of 72 is still square, 73 is
// wide.
bool NowPlayingWidgetContent::isWide(QSizeF size, bool isVertical) {
    const double m = std::min(size.width(), size.height());
    return 1.5 * m < (isVertical ? size.height() : size.width());
}

// Takes its state as arguments, so paint can ask for a variant that differs from the current
// state. Title and buttons stay unset in the arrangements without them, and paint skips what is
// unset.
NowPlayingWidgetContent::Layout NowPlayingWidgetContent::layout(QSizeF size, bool isVertical, bool idle,
                                                                bool hasArtwork, bool showVolumeWhenIdle,
                                                                double cardCornerRadiusExtra) {
    Layout l;
    const double m = std::min(size.width(), size.height());
    l.m = m;
    const bool wide = isWide(size, isVertical);
    const QRectF slot(QPointF(0, 0), size);
    const double radius = 0.18 * m + cardCornerRadiusExtra - 1;
    l.buttonScale = m / 48 * 0.8;
    l.buttonOpacity = idle ? 0.3 : 1;
    if (showVolumeWhenIdle && idle && wide) {
        l.arrangement = Arrangement::idleVolume;
        l.artwork = slot;
        return l;
    }
    const double g = 0.08 * m;
    if (wide && isVertical) {
        l.arrangement = Arrangement::wideVertical;
        l.fontSize = 0.24 * m;
        const double line = QFontMetricsF(titleFont(l.fontSize)).height();
        const double spacer = 0.5 * m;
        const double total = m + g + line + g + g + spacer;
        double y = (size.height() - total) / 2;
        const double x = (size.width() - m) / 2;
        l.artwork = QRectF(x, y, m, m);
        y += m + g;
        l.title = QRectF(x, y, m, line);
        y += line + g + g;
        l.buttons = QRectF((size.width() - 0.8 * m) / 2, y, 0.8 * m, spacer);
        l.cornerRadius = radius;
        return l;
    }
    if (wide) {
        l.arrangement = Arrangement::wideHorizontal;
        l.fontSize = 0.28 * m;
        const double line = QFontMetricsF(titleFont(l.fontSize)).height();
        const double spacer = 0.3 * m;
        const double columnWidth = std::max(0.0, size.width() - m - g);
        // For a 160 by 48 slot the column is 160 - 48 - 3.84 = 108.16 wide and the title 160 -
        // 56.64 = 103.36, so the title is inset by 2.4 on both sides and starts at 54.24.
        const double titleWidth = std::max(0.0, size.width() - 1.18 * m);
        const double columnHeight = line + 3 + spacer;
        // The row is as wide as the slot, so it starts at the leading edge.
        l.artwork = QRectF(0, (size.height() - m) / 2, m, m);
        const double columnX = m + g;
        const double columnY = (size.height() - columnHeight) / 2;
        l.title = QRectF(columnX + (columnWidth - titleWidth) / 2, columnY, titleWidth, line);
        l.buttons = QRectF(columnX, columnY + line + 3, columnWidth, spacer);
        l.cornerRadius = radius;
        return l;
    }
    l.arrangement = Arrangement::square;
    // Artwork leaves a margin: at m 48 it is 38.64 wide, and its radius, taken from that smaller
    // side, is about 5.96 before the extra. Without artwork the area fills the short side.
    const double side = hasArtwork ? m * 0.805 : m;
    l.artwork = QRectF(slot.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
    l.cornerRadius = 0.18 * side + cardCornerRadiusExtra - 1;
    return l;
}

NowPlayingWidgetContent::Layout NowPlayingWidgetContent::layout() const {
    return layout(m_inputs.size, m_inputs.isVertical, isIdle(), m_hasArtwork, m_inputs.showVolumeWhenIdle,
                  SettingsStore::read(SettingsKeys::cardCornerRadiusExtra()));
}

// Artwork without track data still counts as not idle. A false answer implies that m_service is
// set; titleText, hoverSymbol and titleScrolls rely on that and use it without a test.
bool NowPlayingWidgetContent::isIdle() const {
    if (!m_service) return true;
    const MediaInfo media = m_service->currentMedia();
    return !media.hasMedia() && !media.artwork;
}

QString NowPlayingWidgetContent::titleText() const {
    if (isIdle()) return notPlaying();
    return m_service->currentMedia().title.value_or(QString());
}

QString NowPlayingWidgetContent::idleSymbolName() const {
    if (m_inputs.showVolumeWhenIdle) {
        const VolumeController* volume = volumeController();
        return NowPlayingIdleVolumeView::symbolName(volume ? volume->volume() : 0, volume && volume->isMuted());
    }
    return m_inputs.idleSymbol.isEmpty() ? QString::fromLatin1(defaultIdleSymbol) : m_inputs.idleSymbol;
}

std::optional<double> NowPlayingWidgetContent::idleVariableValue() const {
    if (!m_inputs.showVolumeWhenIdle) return std::nullopt;
    const VolumeController* volume = volumeController();
    return NowPlayingIdleVolumeView::variableValue(volume ? volume->volume() : 0, volume && volume->isMuted());
}

std::optional<QString> NowPlayingWidgetContent::hoverSymbol() const {
    if (!m_isHovered || isIdle()) return std::nullopt;
    return m_service->currentMedia().playbackRate > 0 ? QStringLiteral("pause.fill") : QStringLiteral("play.fill");
}

// Where the last paint put the button, in the face's own coordinates; empty before a paint or when
// that paint drew no buttons.
std::optional<QRectF> NowPlayingWidgetContent::previousButtonRect() const {
    if (!m_previousAt) return std::nullopt;
    return m_previousAt->mapRect(QRectF(QPointF(0, 0), AnimatedSkipButton::frameSize()));
}

std::optional<QRectF> NowPlayingWidgetContent::nextButtonRect() const {
    if (!m_nextAt) return std::nullopt;
    return m_nextAt->mapRect(QRectF(QPointF(0, 0), AnimatedSkipButton::frameSize()));
}

void NowPlayingWidgetContent::setLayout(QSizeF size, bool isVertical) {
    if (size == m_inputs.size && isVertical == m_inputs.isVertical) return;
    m_inputs.size = size;
    m_inputs.isVertical = isVertical;
    refreshTitle();
    Q_EMIT repaintRequested();
}

void NowPlayingWidgetContent::previousTrack() {
    // The flag's value has no meaning of its own; it flips so that two skips in a row both hand
    // the button a changed trigger. nextTrack does the same.
    m_previousTrackTrigger = !m_previousTrackTrigger;
    m_previousButton->setTrigger(m_previousTrackTrigger);
    DebugLogger::log(QStringLiteral("[Media] previousTrack"));
    if (m_service) m_service->previousTrack();
}

void NowPlayingWidgetContent::nextTrack() {
    m_nextTrackTrigger = !m_nextTrackTrigger;
    m_nextButton->setTrigger(m_nextTrackTrigger);
    DebugLogger::log(QStringLiteral("[Media] nextTrack"));
    if (m_service) m_service->nextTrack();
}

void NowPlayingWidgetContent::followHover() {
    // The overlay shows while the pointer is over a tile with something to play.
    const double target = m_isHovered && !isIdle() ? 1 : 0;
    // Comparing targets, not the current value, keeps a running fade from being restarted by
    // repeated calls with the same answer.
    if (target == m_hover.target()) return;
    // Without a scaled response there is nothing to animate, so the value jumps. A jump needs no
    // frames of its own; the callers emit the repaint that shows it.
    if (const std::optional<double> response =
            ScaledAnimations::scaledByGlobalSpeed(hoverResponse, ScaledAnimations::currentSpeed()))
        m_hover.animateTo(target, *response, 1, m_platform.clock().monotonicSeconds());
    else
        m_hover.jumpTo(target);
    followFrames();
}

void NowPlayingWidgetContent::mediaChanged() {
    followHover();
    refreshTitle();
    Q_EMIT repaintRequested();
}

void NowPlayingWidgetContent::refreshTitle() {
    const Layout l = layout();
    const QString text = l.title ? titleText() : QString();
    const double width = l.title ? l.title->width() : 0;
    const double natural = text.isEmpty() ? 0 : QFontMetricsF(titleFont(l.fontSize)).horizontalAdvance(text);
    const bool changed = text != m_title || natural != m_titleNatural;
    m_title = text;
    m_titleWidth = width;
    m_titleNatural = natural;
    const bool runs = titleScrolls();
    // The scroll clock restarts for a new text or text width, and when a paused title starts to
    // run again, so the text sets off from its resting place. A change of slot width alone leaves
    // a running title where it is.
    if (changed || (runs && !m_titleRuns)) m_titleStart = m_platform.clock().monotonicSeconds();
    m_titleRuns = runs;
    followFrames();
}

// titleOffset and both phase calculations take their timing from this one bridge, so the drawn
// position and the frame schedule stay in step.
MarqueeNativeBridge NowPlayingWidgetContent::titleBridge() const {
    return MarqueeNativeBridge{m_title,
                               m_titleNatural,
                               m_titleWidth,
                               titleStartDelay,
                               MarqueeText::scrollSpeed,
                               MarqueeText::copySpacing,
                               MarqueeText::edgeFadeLength};
}

bool NowPlayingWidgetContent::titleFits() const {
    return MarqueeText::presentation(m_titleWidth, QSizeF(m_titleNatural, 0)) != MarqueeText::Presentation::scrolling;
}

bool NowPlayingWidgetContent::titleScrolls() const {
    return !titleFits() && !isIdle() && m_service->currentMedia().playbackRate > 0;
}

double NowPlayingWidgetContent::titleOffset() const {
    if (!titleScrolls()) return 0;
    return MarqueeNativeView::offsetAt(m_platform.clock().monotonicSeconds() - m_titleStart, titleBridge());
}

bool NowPlayingWidgetContent::isMoving() const {
    return m_artwork.isCrossfading() || titleInScrollPhase() || m_hover.isMoving(m_platform.clock().monotonicSeconds());
}

double NowPlayingWidgetContent::hoverProgress() const {
    return std::clamp(m_hover.value(m_platform.clock().monotonicSeconds()), 0.0, 1.0);
}

bool NowPlayingWidgetContent::titleInScrollPhase() const {
    if (!titleScrolls()) return false;
    const MarqueeNativeBridge bridge = titleBridge();
    // A cycle is the rest plus the time to travel the text and the gap. With, say, a delay of 2
    // seconds, text 170 wide, gap 30 and speed 40, it lasts 2 + 200 / 40 = 7 seconds: 9.5 seconds
    // after the start is 2.5 into the second cycle and moving, 8 seconds is 1 into it and resting.
    const double cycle = bridge.delay + (bridge.textWidth + bridge.spacing) / bridge.speed;
    const double into = std::fmod(std::max(0.0, m_platform.clock().monotonicSeconds() - m_titleStart), cycle);
    return into >= bridge.delay;
}

// Frames run only while something moves and the face can be seen; a long title's rest waits on the scheduler.
void NowPlayingWidgetContent::followFrames() {
    // Drops the earlier wake before deciding anew, so at most one is pending however often this is
    // called.
    if (m_restWake) m_platform.scheduler().cancel(*m_restWake);
    m_restWake.reset();
    // Hidden, the face keeps neither ticker nor wake; the visibilityChanged connection calls back
    // here to resume.
    if (visibility().lastReported() == false) {
        m_ticker.stop();
        return;
    }
    if (isMoving()) {
        m_ticker.start();
        return;
    }
    m_ticker.stop();
    if (!titleScrolls()) return;
    const MarqueeNativeBridge bridge = titleBridge();
    const double cycle = bridge.delay + (bridge.textWidth + bridge.spacing) / bridge.speed;
    const double into = std::fmod(std::max(0.0, m_platform.clock().monotonicSeconds() - m_titleStart), cycle);
    // Time left of the rest: 1 second into a delay of 2 leaves 1 second. Should the wake come a
    // little early, the ticker's frame finds nothing moving and queues followFrames, which
    // schedules the remainder.
    const double rest = std::max(0.0, bridge.delay - into);
    m_restWake = m_platform.scheduler().scheduleAfter(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(rest)), [this] {
            // The wake has fired, so its handle is dropped; otherwise a later followFrames or the
            // destructor would cancel a spent one.
            m_restWake.reset();
            m_ticker.start();
        });
}

// Made on first use. It dereferences the controller, so call it only when volumeController() is
// not null.
NowPlayingIdleVolumeView& NowPlayingWidgetContent::idleVolumeView() {
    if (!m_idleVolume) {
        m_idleVolume =
            std::make_unique<NowPlayingIdleVolumeView>(*volumeController(), m_inputs.size, m_inputs.isVertical);
        connect(m_idleVolume.get(), &BuiltInWidgetFace::repaintRequested, this, &BuiltInWidgetFace::repaintRequested);
    }
    return *m_idleVolume;
}

void NowPlayingWidgetContent::paint(QPainter& painter, const QSizeF& size) {
    if (size != m_inputs.size) {
        m_inputs.size = size;
        refreshTitle();
    }
    Layout l = layout();
    // The volume view needs a controller to show; without one the wide idle tile shows its layout.
    if (l.arrangement == Arrangement::idleVolume && !volumeController())
        l = layout(size, m_inputs.isVertical, true, m_hasArtwork, false,
                   SettingsStore::read(SettingsKeys::cardCornerRadiusExtra()));
    // Cleared so that events don't reach buttons this paint leaves out.
    m_previousAt.reset();
    m_nextAt.reset();
    m_painting = true;
    // A scope guard, as the idle volume branch returns early; a flag left up would make the
    // constructor's artwork handler ignore later changes.
    const auto painted = qScopeGuard([this] { m_painting = false; });
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (l.arrangement == Arrangement::idleVolume) {
        NowPlayingIdleVolumeView& view = idleVolumeView();
        // The volume view is given its size when made, so a new size needs a new view. After the
        // reset the reference is dead, and the painting below goes through m_idleVolume.
        if (view.size() != size || view.isVertical() != m_inputs.isVertical) {
            m_idleVolume.reset();
            idleVolumeView();
        }
        m_idleVolume->paint(painter, size);
        painter.restore();
        return;
    }
    paintArtworkArea(painter, l, l.artwork);
    if (l.title) paintTitle(painter, *l.title, l.fontSize);
    if (l.buttons) paintButtons(painter, l);
    painter.restore();
}

void NowPlayingWidgetContent::paintArtworkArea(QPainter& painter, const Layout& l, const QRectF& area) {
    const bool wide = l.arrangement != Arrangement::square;
    if (isIdle()) {
        if (!wide) {
            paintIdleSymbol(painter, std::nullopt, 0);
            return;
        }
        QPainterPath shape;
        shape.addRoundedRect(area, l.cornerRadius, l.cornerRadius);
        painter.fillPath(shape, faded(widgetForeground(QGuiApplication::palette(), WidgetForeground::primary), 0.08));
        paintIdleSymbol(painter, area, area.width());
        return;
    }
    const double hover = hoverProgress();
    m_artwork.setCornerRadius(l.cornerRadius);
    m_artwork.setBlurAmount(hover);
    m_artwork.paint(painter, area, [this, &l](QPainter& p, const QRectF& box) { paintFallback(p, box, l.m); });
    if (hover > 0) {
        // The symbol fades in from 0.9 of its size, with a soft shadow one point down.
        const QString symbol = m_service && m_service->currentMedia().playbackRate > 0 ? QStringLiteral("pause.fill")
                                                                                       : QStringLiteral("play.fill");
        const double side = hoverIconShare * l.m * (0.9 + 0.1 * hover);
        const QRectF box(area.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
        const double saved = painter.opacity();
        // Multiplied by the opacity already set, so the symbol also follows a fade applied by
        // whoever paints the tile.
        painter.setOpacity(saved * hover);
        PanelSymbol::paint(painter, symbol, box.translated(0, 1), QColor(0, 0, 0, 128));
        PanelSymbol::paint(painter, symbol, box, QColor(255, 255, 255, 178));
        painter.setOpacity(saved);
    }
}

void NowPlayingWidgetContent::paintFallback(QPainter& painter, const QRectF& area, double m) {
    const MediaInfo media = m_service ? m_service->currentMedia() : MediaInfo();
    const QString key = AnimatedNowPlayingArtwork::trackKey(media) + QString::number(media.appPID.value_or(0));
    // The icon is looked up when the track or app changes, not on each paint. A failed lookup
    // leaves a null image that is kept as well, so the note symbol is drawn until the key changes.
    if (key != m_iconKey) {
        m_iconKey = key;
        const SharedIconImage icon = MediaSourceLookup::sourceAppIcon(m_platform, media);
        m_icon = icon ? icon->pixels : QImage();
    }
    if (!m_icon.isNull()) {
        painter.drawImage(area, m_icon);
        return;
    }
    const double side = 0.85 * m * 0.5;
    const QRectF box(area.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
    PanelSymbol::paint(painter, QStringLiteral("music.note"), box, QColor(255, 255, 255, 128));
}

void NowPlayingWidgetContent::paintIdleSymbol(QPainter& painter, const std::optional<QRectF>& placeholder,
                                              double side) {
    if (placeholder) {
        WidgetRestingGlyph glyph{idleSymbolName(), 0.5 * side, idleVariableValue(), std::nullopt};
        glyph.paint(painter, *placeholder, QGuiApplication::palette());
        return;
    }
    WidgetGlyphTile tile;
    tile.symbol = idleSymbolName();
    tile.title = notPlaying();
    tile.variableValue = idleVariableValue();
    tile.layout = WidgetLayout{m_inputs.size, m_inputs.isVertical};
    tile.paint(painter, QPointF(), QGuiApplication::palette());
}

// Keeps one rendered title, so a scrolling frame draws a ready image instead of laying out text.
// The returned reference is to that single cache, whose content the next miss replaces.
const NowPlayingWidgetContent::TitleImage& NowPlayingWidgetContent::titleImage(const QString& text, double fontSize,
                                                                               double density, const QColor& colour) {
    TitleImage& cache = m_titleImage;
    const bool copy = titleScrolls();
    if (cache.text == text && cache.fontSize == fontSize && cache.density == density && cache.colour == colour.rgba() &&
        cache.copy == copy && !cache.image.isNull())
        return cache;
    const QFont font = titleFont(fontSize);
    const QFontMetricsF metrics(font);
    const double width = metrics.horizontalAdvance(text);
    const double height = metrics.height();
    // A scrolling title is drawn twice with the gap between. A cycle travels the text plus the
    // gap, which is the distance between the copies, so at the wrap the second stands where the
    // first began and no jump shows. With text 200 and gap 30 the image is 430 units wide, 860
    // pixels at density 2.
    const double imageWidth = copy ? 2 * width + MarqueeText::copySpacing : width;
    QImage image(std::max(1, int(std::ceil(imageWidth * density))), std::max(1, int(std::ceil(height * density))),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(density);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(font);
        p.setPen(colour);
        const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
        p.drawText(QRectF(0, 0, width, height), flags, text);
        if (copy) p.drawText(QRectF(width + MarqueeText::copySpacing, 0, width, height), flags, text);
    }
    cache = TitleImage{text, fontSize, density, colour.rgba(), copy, width, height, image};
    return cache;
}

void NowPlayingWidgetContent::paintTitle(QPainter& painter, const QRectF& line, double fontSize) {
    if (m_title.isEmpty()) return;
    const QColor colour = widgetForeground(QGuiApplication::palette(),
                                           isIdle() ? WidgetForeground::secondary : WidgetForeground::primary);
    const double density = densityOf(painter);
    const TitleImage& text = titleImage(m_title, fontSize, density, colour);
    if (titleFits()) {
        const double x = line.left() + (line.width() - text.width) / 2;
        painter.drawImage(QPointF(x, line.top()), text.image);
        return;
    }
    // The cached text moves (or rests at its start) under a window of the line's width whose edges fade.
    QImage window(std::max(1, int(std::ceil(line.width() * density))),
                  std::max(1, int(std::ceil(line.height() * density))), QImage::Format_ARGB32_Premultiplied);
    window.setDevicePixelRatio(density);
    window.fill(Qt::transparent);
    {
        QPainter p(&window);
        p.drawImage(QPointF(titleOffset(), 0), text.image);
        const double fade = std::clamp(MarqueeText::edgeFadeLength, 0.0, line.width() / 2);
        if (fade > 0 && line.width() > 0) {
            QLinearGradient edges(0, 0, line.width(), 0);
            edges.setColorAt(0, Qt::transparent);
            edges.setColorAt(fade / line.width(), Qt::black);
            edges.setColorAt(1 - fade / line.width(), Qt::black);
            edges.setColorAt(1, Qt::transparent);
            // Multiplies what is drawn so far by the gradient's alpha; its black has no effect on
            // the text colour. It needs the separate window, as on the target painter it would
            // also fade what lies behind the title.
            p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            p.fillRect(QRectF(0, 0, line.width(), line.height()), edges);
        }
    }
    painter.drawImage(line.topLeft(), window);
}

void NowPlayingWidgetContent::paintButtons(QPainter& painter, const Layout& l) {
    const QSizeF frame = AnimatedSkipButton::frameSize();
    const bool vertical = l.arrangement == Arrangement::wideVertical;
    // The pair, laid out unscaled around the spacer's centre, then scaled about it.
    const QSizeF pair = vertical ? QSizeF(frame.width(), 2 * frame.height())
                                 : QSizeF(2 * frame.width() + buttonSpacingHorizontal + 2 * buttonInset,
                                          frame.height() + 2 * buttonInset);
    // With, say, a button frame 30 wide, the horizontal pair is 2 * 30 + 8 + 4 = 72 wide. Around a
    // centre at x 100 it starts at 64 and the first button at 66.
    const QPointF centre = l.buttons->center();
    const QPointF origin = centre - QPointF(pair.width() / 2, pair.height() / 2);
    const QPointF first = vertical ? origin : origin + QPointF(buttonInset, buttonInset);
    const QPointF second =
        vertical ? origin + QPointF(0, frame.height()) : first + QPointF(frame.width() + buttonSpacingHorizontal, 0);
    // The steps apply to a point in reverse: it is moved so that the centre is the origin, scaled,
    // then moved back. At scale 0.8 around x 100, 66 lands on 72.8.
    const QTransform scale = QTransform::fromTranslate(centre.x(), centre.y())
                                 .scale(l.buttonScale, l.buttonScale)
                                 .translate(-centre.x(), -centre.y());
    const auto place = [&](AnimatedSkipButton& button, QPointF at, std::optional<QTransform>& placed) {
        // The button's offset applies first, then the scale about the centre. The result leaves
        // out the painter's own transform, so it maps from the button's frame to the face, which
        // is what handleEvent has to undo.
        const QTransform local = QTransform::fromTranslate(at.x(), at.y()) * scale;
        placed = local;
        painter.save();
        painter.setTransform(local, true);
        painter.setOpacity(painter.opacity() * l.buttonOpacity);
        button.paint(painter, frame);
        painter.restore();
    };
    place(*m_previousButton, first, m_previousAt);
    place(*m_nextButton, second, m_nextAt);
}

bool NowPlayingWidgetContent::handleEvent(const BuiltInWidgetFaceEvent& event) {
    using Type = BuiltInWidgetFaceEvent::Type;
    const bool hovered = event.type == Type::leave                               ? false
                         : event.type == Type::enter || event.type == Type::move ? true
                                                                                 : m_isHovered;
    if (hovered != m_isHovered) {
        m_isHovered = hovered;
        Q_EMIT repaintRequested();
        followHover();
    }
    // The volume view is kept after its use, so the arrangement is checked too: once something
    // plays, events go to the skip buttons.
    if (m_idleVolume && layout().arrangement == Arrangement::idleVolume) return m_idleVolume->handleEvent(event);
    // The buttons are disabled while idle.
    if (isIdle()) return false;
    bool taken = false;
    const auto forward = [&](AnimatedSkipButton& button, const std::optional<QTransform>& placed) {
        if (!placed) return;
        BuiltInWidgetFaceEvent local = event;
        // Undoes the placement: with the first button at 66, scaled by 0.8 around 100, an x of
        // 72.8 becomes 0 in the button.
        local.position = placed->inverted().map(event.position);
        // The call stands left of the ||, so both placed buttons get the event even if the first
        // took it, and the one the pointer has left can notice.
        taken = button.handleEvent(local) || taken;
    };
    forward(*m_previousButton, m_previousAt);
    forward(*m_nextButton, m_nextAt);
    return taken;
}

} // namespace quayline
