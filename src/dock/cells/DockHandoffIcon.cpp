/*
 * Paints the tile through callbacks given to a child DockIcon, which ask for the main picture and
 * the badge at paint time. setInputs chooses between a crossfading picture of the activity's icon
 * and a cached generic symbol, renews the badge image when its symbol changes, and then refreshes
 * the icon and its size. While a crossfade runs, the frame ticker repaints the icon.
 */
#include "dock/cells/DockHandoffIcon.h"

#include "dock/DockAnimationSpeed.h"
#include "dock/icon/DockIconPixmapCache.h"
#include "platform/Platform.h"

#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QPalette>

namespace quayline {

namespace {

SharedIconImage symbolImage(const QString& symbol) {
    DockItemIconPresentation presentation;
    presentation.content = DockItemIconPresentation::Content::symbol;
    presentation.symbolName = symbol;
    return DockItemIconPresentation::makeImage(presentation);
}

// From the pixmap cache at the painter's density: the icon's layer raster already holds the magnification boost.
void drawPicture(QPainter& painter, const QRectF& rect, const SharedIconImage& image) {
    if (!image || painter.opacity() <= 0) return;
    const double dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // The cache is asked for the longer side, 48 for a 48 by 40 rect. The picture is then
    // stretched to the rect.
    const QPixmap pixmap = DockIconPixmapCache::pixmap(image, std::max(rect.width(), rect.height()), 1, dpr);
    if (pixmap.isNull()) return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The source rect counts in the pixmap's own pixels, so the full pixmap is drawn whatever its
    // density.
    painter.drawPixmap(rect, pixmap, QRectF(QPointF(0, 0), pixmap.size()));
    painter.restore();
}

} // namespace

// The device badge's picture.
struct DockHandoffIcon::Pictures {
    SharedIconImage badge;
    // The activity's symbol as given, even when empty and the generic one was drawn for it, so
    // that the next comparison in setInputs matches.
    QString badgeSymbol;
    SharedIconImage generic; // the offers without an icon of their own; made on first need
};

QRectF DockHandoffIcon::badgeRect(const QRectF& square, double iconSize) {
    // An icon size of 50 gives a circle of 20, whose top left corner is at (30, 30) in a square
    // from 0 to 50.
    const double b = badgeRatio * iconSize;
    return QRectF(square.right() - b, square.bottom() - b, b, b);
}

DockHandoffIcon::DockHandoffIcon(platform::Platform& platform, Inputs inputs)
    : DockItemCell(slotID())
    , m_platform(platform)
    , m_inputs(std::move(inputs))
    , m_pictures(std::make_unique<Pictures>())
    , m_fade(platform, [this] {
        // Repaints once per tick and returns whether the fade still runs. The icon pointer is null
        // until the constructor's body has made the child.
        if (m_icon) m_icon->update();
        return m_picture && m_picture->isFading();
    }) {
    setMagnificationSlotID(slotID());
    // Starts with empty inputs, because the real ones carry callbacks into this cell and are
    // handed over by setInputs below.
    m_icon = &emplaceChild<DockIcon>(m_platform, DockIcon::Inputs{}, m_inputs.environment);
    // Passes a copy, so the move into m_inputs inside setInputs does not read from the member it
    // writes.
    setInputs(m_inputs);
}

DockHandoffIcon::~DockHandoffIcon() = default;

DockIcon::Inputs DockHandoffIcon::iconInputs() const {
    DockIcon::Inputs in;
    in.id = slotID();
    in.name = m_inputs.activity.tooltip();
    in.state = DockIconState::idle;
    in.onTap = m_inputs.onTap;
    // Both callbacks capture this cell and read its current pictures when they run, so the icon
    // must not paint after the cell is gone.
    in.icon.paint = [this](QPainter& painter, const QRectF& rect) { paintIcon(painter, rect); };
    in.overlay = [this](QPainter& painter, const QRectF& square) { paintBadge(painter, square); };
    in.iconSize = m_inputs.iconSize;
    in.adornmentTextSize = m_inputs.adornmentTextSize;
    in.dockPosition = m_inputs.dockPosition;
    // Comes before the fixed values below, so that they have the last word.
    DockIcon::applySettings(in, DockSettings::orFallback(m_inputs.settings.get()));
    in.magnificationCoordinator = m_inputs.magnificationCoordinator;
    in.magnificationRegion = m_inputs.magnificationRegion;
    // The tile's own look, whatever the settings: no app runs behind it.
    in.iconScale = 1.0;
    in.hoverCommitDelay = 0;
    in.instantHoverWhenPanelOpen = false;
    in.enhancedRunningIndicators = true;
    in.showSingleWindowDot = false;
    in.focusedAppHandleBar = true;
    in.dimMinimizedIcons = true;
    in.minimizedIconDimOpacity = 0.6;
    in.windowCount = 0;
    in.tooltipAnimationStyle = TooltipAnimationStyle::dockEdge;
    in.enableHoverHaptic = false;
    in.cardBackgroundOpacity = 1.0;
    return in;
}

void DockHandoffIcon::setInputs(Inputs inputs) {
    m_inputs = std::move(inputs);
    // Chosen again on each call, since new inputs can bring another coordinator or none.
    m_fade.setClock(m_inputs.magnificationCoordinator ? m_inputs.magnificationCoordinator->frameClock()
                                                      : m_platform.frameClock(QString()));
    Pictures& pictures = *m_pictures;
    const HandoffActivity& activity = m_inputs.activity;
    if (activity.icon) {
        // A new offer's icon (or a newly found one) fades in over the icon the tile showed.
        CrossfadeImage::Inputs picture{
            activity.icon, activity.id,
            DockAnimationSpeed::derivedDuration(crossfadeDuration, DockAnimationSpeed::current()),
            [](QPainter& painter, const QRectF& rect, const SharedIconImage& image) {
                drawPicture(painter, rect, image);
            }};
        // An existing picture is updated in place, because it holds the image to fade from. A
        // newly made one has no such image.
        if (m_picture)
            m_picture->setInputs(std::move(picture));
        else
            m_picture.emplace(m_platform, std::move(picture));
    } else {
        // Dropping the picture also forgets the old icon, so a later icon has nothing to fade
        // over.
        m_picture.reset();
        if (!pictures.generic) pictures.generic = symbolImage(HandoffActivity::genericDeviceSymbol());
    }
    // The test for a missing badge covers the first call, where an activity without a device
    // symbol already equals the empty stored one and would get no badge.
    if (pictures.badgeSymbol != activity.deviceSymbol || !pictures.badge) {
        pictures.badgeSymbol = activity.deviceSymbol;
        pictures.badge = symbolImage(activity.deviceSymbol.isEmpty() ? HandoffActivity::genericDeviceSymbol()
                                                                     : activity.deviceSymbol);
    }
    // Comes after the pictures are settled, as the icon paints from them.
    showIcon(*m_icon, iconInputs(), m_inputs.environment);
    if (m_picture && m_picture->isFading()) m_fade.start();
}

const SharedIconImage& DockHandoffIcon::shownImage() const {
    // Without a picture the generic symbol is present, since setInputs makes it whenever it drops
    // the picture and the constructor has called it once.
    return m_picture ? m_picture->displayed() : m_pictures->generic;
}

SharedIconImage DockHandoffIcon::fadingImage() const {
    // Once the incoming image has reached full opacity nothing is fading out, so the result is
    // null.
    return m_picture && m_picture->incomingOpacity() < 1 ? m_picture->previous() : nullptr;
}

void DockHandoffIcon::paintIcon(QPainter& painter, const QRectF& rect) const {
    if (m_picture)
        m_picture->paint(painter, rect);
    else
        drawPicture(painter, rect, m_pictures->generic);
}

void DockHandoffIcon::paintBadge(QPainter& painter, const QRectF& square) const {
    const QRectF badge = badgeRect(square, m_inputs.iconSize);
    const double b = badge.width();
    if (b <= 0) return;
    const QPalette palette = QGuiApplication::palette();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 51)); // the shadow, at a fifth
    // For a badge of 20 the shadow lies 0.6 lower and reaches 1 further out on each side.
    painter.drawEllipse(badge.translated(0, 0.03 * b).adjusted(-0.05 * b, -0.05 * b, 0.05 * b, 0.05 * b));
    QColor material = palette.color(QPalette::Window);
    material.setAlphaF(0.85f);
    painter.setBrush(material);
    QColor border = palette.color(QPalette::WindowText);
    border.setAlphaF(0.12f);
    painter.setPen(QPen(border, 0.5));
    // The 0.5 wide pen is centred on the outline, so insetting by half its width puts the outer
    // edge on the badge circle.
    painter.drawEllipse(badge.adjusted(0.25, 0.25, -0.25, -0.25)); // stroked inside the circle
    // The symbol gets the middle two fifths: a badge of 20 loses 6 on each side and leaves 8.
    drawPicture(painter, badge.adjusted(0.3 * b, 0.3 * b, -0.3 * b, -0.3 * b), m_pictures->badge);
    painter.restore();
}

} // namespace quayline
