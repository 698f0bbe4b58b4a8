/*
 * Draws the Trash widget and turns drops and button clicks into file operations. The monitor's
 * state is mirrored in `m_hasItems`, which selects the picture, the status text and whether a
 * button is shown; a change of it starts the wiggle. paint lays the face out from parts() and
 * records where the button landed, and handleEvent tests clicks against that rectangle, so clicks
 * follow the last painting. Drops and emptying do not set the state themselves: they ask the
 * monitor for a later recount.
 */
#include "dock/cells/TrashWidgetContent.h"

#include "dock/DockAnimationSpeed.h"
#include "dock/bar/DockExpansionController.h"
#include "dock/cells/DroppedURLLoading.h"
#include "dock/cells/FileTrayOwnedFiles.h"
#include "dock/cells/FileTrayState.h"
#include "dock/cells/TrashEmptying.h"
#include "dock/cells/TrashHelpers.h"
#include "dock/cells/TrashStatusMonitor.h"
#include "kit/DangerCapsuleButton.h"
#include "kit/PanelSymbol.h"
#include "model/CustomIconManager.h"
#include "model/ThemeIcon.h"
#include "platform/Platform.h"

#include <QCoreApplication>
#include <QEasingCurve>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <cmath>

namespace quayline {

namespace {

QString text(const char* english) {
    return QCoreApplication::translate("Quayline", english);
}

// Multiplies the alpha the colour already has: 0.5 faded by 0.6 gives 0.3.
QColor fadedBy(QColor colour, double alpha) {
    colour.setAlphaF(float(colour.alphaF() * alpha));
    return colour;
}

// QFont needs a pixel size above zero, so tiny sizes end at 1.
QFont sizedFont(double pixels, QFont::Weight weight) {
    QFont font = QGuiApplication::font();
    font.setPixelSize(std::max(1, int(std::lround(pixels))));
    font.setWeight(weight);
    return font;
}

// One line at its font, shrunk down to `minimumScale` before it is cut short.
void drawLine(QPainter& painter, const QRectF& rect, const QString& line, QFont font, const QColor& colour,
              Qt::Alignment alignment, double minimumScale = 1) {
    QFontMetricsF metrics(font);
    const double width = metrics.horizontalAdvance(line);
    if (width > rect.width() && minimumScale < 1 && width > 0) {
        const double scale = std::max(minimumScale, rect.width() / width);
        font.setPixelSize(std::max(1, int(std::floor(font.pixelSize() * scale))));
        metrics = QFontMetricsF(font);
    }
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(rect, int(alignment | Qt::AlignVCenter) | Qt::TextSingleLine,
                     metrics.elidedText(line, Qt::ElideRight, rect.width()));
}

double lineHeight(const QFont& font) {
    return QFontMetricsF(font).height();
}

// Built on first use from the application's font, so the application object must exist by then.
const QFont& caption2() {
    static const QFont font = sizedFont(11, QFont::Normal);
    return font;
}

} // namespace

TrashWidgetContent::TrashWidgetContent(platform::Platform& platform, QSizeF size, bool isVertical,
                                       FileTrayState& fileTrayState, TrashStatusMonitor& trashMonitor,
                                       DockExpansionController* expansionController,
                                       MagnificationCoordinator* magnificationCoordinator,
                                       std::optional<QString> emptyIconPath, std::optional<QString> fullIconPath,
                                       QObject* parent)
    : DockDropFace(parent)
    , m_platform(platform)
    , m_size(size)
    , m_isVertical(isVertical)
    , m_fileTrayState(&fileTrayState)
    , m_trashMonitor(&trashMonitor)
    , m_expansionController(expansionController)
    , m_emptyIconPath(std::move(emptyIconPath))
    , m_fullIconPath(std::move(fullIconPath))
    , m_hasItems(trashMonitor.hasItems()) {
    // `m_hasItems` was taken from the monitor above, so a Trash that is already full does not
    // wiggle when the widget appears.
    DockDropDelegate& drops = dropDelegate();
    drops.fileTrayState = &fileTrayState;
    drops.acceptedTypes = {DockDropDelegate::fileURLType()};
    drops.operation = Qt::MoveAction;
    drops.onTrayDrag = [this](const QUuid&, const FileItem& item) { handleTrayDrop(item); };
    // The addresses may arrive after the face is gone, so the callback checks `m_alive` before it
    // uses `this`.
    drops.performAction = [this, alive = std::weak_ptr<bool>(m_alive)](const QMimeData& data) {
        loadDroppedURLs(droppedItemProviders(data), false, [this, alive](const QList<QUrl>& urls) {
            if (alive.lock()) handleDroppedURLs(urls);
        });
    };
    // A volume drag is left to its source's own choice of operation.
    drops.useSystemDropBehavior = [this] {
        return currentDrag() && TrashHelpers::dragPasteboardHoldsVolume(m_platform.fileLocations(), *currentDrag());
    };
    drops.onDropExited = [this] {
        if (m_expansionController) m_expansionController->collapse();
    };
    drops.magnificationCoordinator = magnificationCoordinator;

    // About 60 frames a second; the timer only runs while the icon moves.
    m_wiggleFrames.setInterval(16);
    connect(&m_wiggleFrames, &QTimer::timeout, this, &TrashWidgetContent::stepWiggle);
    connect(&trashMonitor, &TrashStatusMonitor::hasItemsChanged, this, [this] {
        if (!m_trashMonitor) return;
        const bool hasItems = m_trashMonitor->hasItems();
        // The wiggle marks a change between empty and full, so a signal that repeats the known
        // state is ignored.
        if (hasItems == m_hasItems) return;
        m_hasItems = hasItems;
        startWiggle();
        Q_EMIT repaintRequested();
    });
}

TrashWidgetContent::~TrashWidgetContent() = default;

// Chooses what fits from the length along the dock against the shorter side. With a shorter side
// of 64, a length above 96 is elongated and one above 160 is wide; exactly 96 still shows the icon
// alone. A row has room for the button as soon as it is elongated, a column only when it is wide.
TrashWidgetContent::Parts TrashWidgetContent::parts(QSizeF size, bool isVertical, bool hasItems) {
    Parts parts;
    const double m = std::min(size.width(), size.height());
    const double length = isVertical ? size.height() : size.width();
    parts.elongated = length > 1.5 * m;
    parts.wide = length > 2.5 * m;
    if (!parts.elongated) return parts;
    parts.label = true;
    if (isVertical) {
        parts.status = parts.wide;
        parts.button = parts.wide && hasItems;
    } else {
        parts.status = parts.wide;
        parts.button = hasItems;
    }
    return parts;
}

TrashWidgetContent::Parts TrashWidgetContent::parts() const {
    return parts(m_size, m_isVertical, m_hasItems);
}

void TrashWidgetContent::setLayout(QSizeF size, bool isVertical) {
    // An unchanged layout asks for no repaint.
    if (size == m_size && isVertical == m_isVertical) return;
    m_size = size;
    m_isVertical = isVertical;
    Q_EMIT repaintRequested();
}

// An empty path counts as no choice, so the theme's icon is used.
std::optional<QString> TrashWidgetContent::customIconPath() const {
    const std::optional<QString>& path = m_hasItems ? m_fullIconPath : m_emptyIconPath;
    if (!path || path->isEmpty()) return std::nullopt;
    return path;
}

QString TrashWidgetContent::systemIconName() const {
    return m_hasItems ? QStringLiteral("user-trash-full") : QStringLiteral("user-trash");
}

QString TrashWidgetContent::statusText() const {
    //: Trash widget status
    if (m_hasItems) return text("Contains items");
    //: Trash widget empty status
    return text("Empty");
}

// The custom picture wins if it loads; otherwise the theme's icon for the state is used. A custom
// picture comes back at its own size, and paintIcon scales it.
QImage TrashWidgetContent::iconImage(int pixels) const {
    if (const std::optional<QString> path = customIconPath())
        if (const std::optional<IconImage> custom = CustomIconManager::image(*path); custom && !custom->isNull())
            return custom->pixels;
    // A theme without the picture draws nothing.
    const std::optional<IconImage> themed = ThemeIcon::find({systemIconName()});
    if (!themed) return {};
    // The theme icon's ready-made pixels serve its standard side. For other sizes its source is
    // rendered anew, which keeps it sharp, and the ready-made pixels remain the fallback when that
    // gives nothing.
    if (!themed->source.isNull() && pixels != ThemeIcon::side)
        if (const QImage sized = themed->source.pixmap(QSize(pixels, pixels)).toImage(); !sized.isNull()) return sized;
    return themed->pixels;
}

std::optional<QRectF> TrashWidgetContent::buttonRect() const {
    return m_buttonRect;
}

// Creates each of the two forms when first asked for and keeps it, since measuring and painting
// both need it on every paint.
DangerCapsuleButton& TrashWidgetContent::buttonCandidate(bool caption) {
    std::unique_ptr<DangerCapsuleButton>& button = caption ? m_captionButton : m_symbolButton;
    if (!button) {
        const auto action = [this] { emptyTrash(); };
        //: Empty trash button
        button = caption ? std::make_unique<DangerCapsuleButton>(text("Empty Trash"), std::nullopt, action)
                         : std::make_unique<DangerCapsuleButton>(std::nullopt, QStringLiteral("xmark"), action);
        // The button is never shown as a window, only rendered into the face's painter. No layout
        // gives it a size, so it is set to its size hint here.
        button->setAttribute(Qt::WA_DontShowOnScreen);
        button->resize(button->sizeHint());
    }
    return *button;
}

// Computes the angle from the clock instead of storing it, so a late or skipped frame does not
// distort the motion. While `m_wiggle` is on the icon swings and then stays turned; once it is off
// the icon eases back to zero.
double TrashWidgetContent::wiggleRotation() const {
    if (!m_wiggleClock.isValid()) return 0;
    const double speed = m_wiggleSpeed;
    // With animations dropped there are two positions, turned and upright, and nothing between.
    if (DockAnimationSpeed::dropsAnimations(speed)) return m_wiggle ? wiggleAngle : 0;
    const double elapsed = m_wiggleClock.nsecsElapsed() / 1e9 * DockAnimationSpeed::usable(speed);
    static const QEasingCurve easeInOut(QEasingCurve::InOutQuad);
    if (m_wiggle) {
        // Five half-swings, reversing each time; the last leaves it turned.
        const double swings = elapsed / wiggleSwing;
        if (swings >= wiggleSwings) return wiggleAngle;
        const int swing = int(swings);
        const double progress = easeInOut.valueForProgress(swings - swing);
        // Even swings go from upright to turned, odd ones back. At 1.25 swings, swing 1 is a
        // quarter done, easing makes that 0.125, and the icon stands at 0.875 of the full angle.
        return wiggleAngle * (swing % 2 == 0 ? progress : 1 - progress);
    }
    // Back upright once the wiggle ended.
    constexpr double settle = 0.25;
    // Capped at 1, so the angle ends at exactly zero, which stepWiggle waits for.
    const double progress = std::min(1.0, elapsed / settle);
    return wiggleAngle * (1 - easeInOut.valueForProgress(progress));
}

void TrashWidgetContent::startWiggle() {
    m_wiggle = true;
    m_wiggleSpeed = DockAnimationSpeed::current();
    m_wiggleClock.start();
    if (!DockAnimationSpeed::dropsAnimations(m_wiggleSpeed)) m_wiggleFrames.start();
    // A second start does not move the pending reset.
    m_platform.scheduler().scheduleAfter(wiggleLength, [this, alive = std::weak_ptr<bool>(m_alive)] {
        // Each start schedules its own reset. The first to run ends the wiggle, and a later one
        // finds nothing to do unless another start came between.
        if (!alive.lock() || !m_wiggle) return;
        m_wiggle = false;
        // The clock restarts because wiggleRotation measures the way back from the moment the flag
        // was cleared.
        m_wiggleClock.start();
        if (!DockAnimationSpeed::dropsAnimations(m_wiggleSpeed)) m_wiggleFrames.start();
        Q_EMIT repaintRequested();
    });
    Q_EMIT repaintRequested();
}

void TrashWidgetContent::stepWiggle() {
    // The angle is also zero at the beginning of a swing, so the flag must be off as well before
    // the timer may stop. The repaint after stopping draws the icon upright.
    if (!m_wiggle && wiggleRotation() == 0) m_wiggleFrames.stop();
    Q_EMIT repaintRequested();
}

void TrashWidgetContent::paintIcon(QPainter& painter, const QRectF& box, double m) {
    const double side = 0.85 * m;
    const QRectF iconRect(box.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
    const double density = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    // Kept while the state, the picture and the size stay: the wiggle's frames only turn it.
    const int pixels = std::max(1, int(std::ceil(side * density)));
    const QString key = customIconPath().value_or(systemIconName());
    // An empty picture is kept too, so a missing icon is not searched for again on every frame.
    if (m_icon.key != key || m_icon.pixels != pixels) m_icon = {key, pixels, iconImage(pixels)};
    const QImage& image = m_icon.image;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (const double angle = wiggleRotation(); angle != 0) {
        // Rotation turns about the origin, so the icon's centre is moved there and back.
        painter.translate(iconRect.center());
        painter.rotate(angle);
        painter.translate(-iconRect.center());
    }
    if (!image.isNull()) {
        // Fits the picture inside the square without stretching it: 100 by 50 in a square of 54.4
        // becomes 54.4 by 27.2, centred.
        QSizeF drawn = QSizeF(image.size()).scaled(iconRect.size(), Qt::KeepAspectRatio);
        const QRectF target(iconRect.center() - QPointF(drawn.width() / 2, drawn.height() / 2), drawn);
        painter.drawImage(target, image);
        if (isDropTargeted()) {
            // Brightened while a drag is over it.
            QImage lit = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
            QPainter tint(&lit);
            // SourceAtop leaves the picture's transparency alone, so the 30 percent white covers
            // just the drawn parts and no square appears around them. `lit` is a separate image,
            // so the kept icon stays unchanged.
            tint.setCompositionMode(QPainter::CompositionMode_SourceAtop);
            tint.fillRect(lit.rect(), QColor(255, 255, 255, 77));
            tint.end();
            painter.drawImage(target, lit);
        }
    }
    // Drawn before the painter is restored, so the badge turns with the icon. With `m` at 64 it is
    // 16 wide and reaches 3.2 below the icon's square; the dark copy one unit lower is its shadow.
    if (m_isDraggingVolume) {
        const double badge = 0.25 * m;
        const QRectF badgeRect(iconRect.center().x() - badge / 2, iconRect.bottom() - badge + 0.05 * m, badge, badge);
        PanelSymbol::paint(painter, QStringLiteral("eject.fill"), badgeRect.translated(0, 1), QColor(0, 0, 0, 153));
        PanelSymbol::paint(painter, QStringLiteral("eject.fill"), badgeRect, Qt::white);
    }
    painter.restore();
}

// Tries the button with its caption first and falls back to the symbol, which is drawn without a
// size check, so a button always appears.
void TrashWidgetContent::paintButton(QPainter& painter, const QRectF& space, Qt::Alignment alignment) {
    for (const bool caption : {true, false}) {
        DangerCapsuleButton& button = buttonCandidate(caption);
        const QSizeF ideal = button.sizeHint();
        // Half a unit of overhang is tolerated, so rounding in the layout does not cost the
        // caption.
        if (caption && (ideal.width() > space.width() + 0.5 || ideal.height() > space.height() + 0.5)) continue;
        const double x = alignment & Qt::AlignRight  ? space.right() - ideal.width()
                         : alignment & Qt::AlignLeft ? space.left()
                                                     : space.center().x() - ideal.width() / 2;
        const QRectF rect(x, space.center().y() - ideal.height() / 2, ideal.width(), ideal.height());
        // Kept in the face's own coordinates, the ones handleEvent compares with the event's
        // position.
        m_buttonRect = rect;
        m_buttonShowsCaption = caption;
        painter.save();
        painter.translate(rect.topLeft());
        // DrawChildren without DrawWindowBackground leaves out the window background, which would
        // otherwise fill the corners around the button.
        button.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
        painter.restore();
        return;
    }
}

void TrashWidgetContent::paint(QPainter& painter, const QSizeF& size) {
    m_size = size;
    // Cleared on each painting, so a layout without a button leaves no clickable spot behind.
    m_buttonRect.reset();
    const Parts shown = parts();
    const double m = std::min(size.width(), size.height());
    const QPalette palette = QGuiApplication::palette();
    const QColor primary = palette.color(QPalette::WindowText);
    if (!shown.elongated) {
        paintIcon(painter, QRectF(QPointF(), size), m);
        return;
    }
    //: Trash widget label
    const QString label = text("Trash");
    if (m_isVertical) {
        // A column: icon, name, and in wide slots the state and the button.
        const QFont labelFont = sizedFont(11, QFont::Medium);
        const double spacing = 0.08 * m;
        // The heights are added up first so that the column can be centred; the additions here
        // must match the steps of `y` below.
        double height = m + spacing + lineHeight(labelFont);
        if (shown.status) height += spacing + lineHeight(caption2());
        // Includes a gap of 2 above the button, which is taken off again when the button is
        // painted.
        const double buttonHeight = shown.button ? buttonCandidate(true).sizeHint().height() + 2 : 0;
        if (shown.button) height += buttonHeight;
        double y = (size.height() - height) / 2;
        const double inner = size.width() - 8;
        paintIcon(painter, QRectF(0, y, size.width(), m), m);
        y += m + spacing;
        drawLine(painter, QRectF(4, y, inner, lineHeight(labelFont)), label, labelFont, fadedBy(primary, 0.6),
                 Qt::AlignHCenter);
        y += lineHeight(labelFont);
        if (shown.status) {
            y += spacing;
            drawLine(painter, QRectF(4, y, inner, lineHeight(caption2())), statusText(), caption2(),
                     fadedBy(primary, 0.35), Qt::AlignHCenter, 0.7);
            y += lineHeight(caption2());
        }
        if (shown.button) paintButton(painter, QRectF(4, y + 2, inner, buttonHeight - 2), Qt::AlignHCenter);
        return;
    }
    // A row: icon, then name (and state or button) beside it.
    const QFont titleFont = sizedFont(13, QFont::DemiBold);
    const double spacing = 0.1 * m;
    const double inset = shown.wide ? 12 : 0;
    const double iconLeft = inset;
    paintIcon(painter, QRectF(iconLeft, 0, m, size.height()), m);
    const double textLeft = iconLeft + m + spacing;
    double textRight = size.width() - inset;
    if (shown.wide) {
        // The button is painted before the text because its real width limits the text. In a face
        // of 200 by 64 the text area runs from 82.4 to 188; a button 40 wide starts at 148, so the
        // text ends at 144.
        if (shown.button) {
            const QRectF space(textLeft + 4, 0, textRight - textLeft - 4, size.height());
            paintButton(painter, space, Qt::AlignRight);
            if (m_buttonRect) textRight = m_buttonRect->left() - 4;
        }
        const double height = lineHeight(titleFont) + 1 + lineHeight(caption2());
        const double top = (size.height() - height) / 2;
        drawLine(painter, QRectF(textLeft, top, textRight - textLeft, lineHeight(titleFont)), label, titleFont,
                 primary, Qt::AlignLeft);
        drawLine(painter,
                 QRectF(textLeft, top + lineHeight(titleFont) + 1, textRight - textLeft, lineHeight(caption2())),
                 statusText(), caption2(), fadedBy(primary, 0.6), Qt::AlignLeft);
        return;
    }
    // The height of the caption form is reserved even if only the symbol fits; paintButton centres
    // the symbol in that space.
    const double buttonHeight = shown.button ? buttonCandidate(true).sizeHint().height() : 0;
    const double height = lineHeight(titleFont) + (shown.button ? 1 + buttonHeight : 0);
    const double top = (size.height() - height) / 2;
    drawLine(painter, QRectF(textLeft, top, textRight - textLeft, lineHeight(titleFont)), label, titleFont, primary,
             Qt::AlignLeft);
    if (shown.button) {
        const QRectF space(textLeft, top + lineHeight(titleFont) + 1, textRight - textLeft, buttonHeight);
        paintButton(painter, space, Qt::AlignLeft);
    }
}

bool TrashWidgetContent::handleEvent(const BuiltInWidgetFaceEvent& event) {
    using Type = BuiltInWidgetFaceEvent::Type;
    switch (event.type) {
    case Type::press:
        // Claims the press on the button and leaves one elsewhere to the caller; emptying waits
        // for the release.
        return m_buttonRect && m_buttonRect->contains(event.position);
    case Type::release:
        if (m_buttonRect && m_buttonRect->contains(event.position)) {
            emptyTrash();
            return true;
        }
        return false;
    default:
        return handleDropEvent(event);
    }
}

void TrashWidgetContent::followDropTargeted(const QMimeData* data) {
    // The drag's files are examined only while it is over the widget, so the eject badge goes when
    // the drag leaves.
    const bool volume =
        isDropTargeted() && data && TrashHelpers::dragPasteboardHoldsVolume(m_platform.fileLocations(), *data);
    const bool lookChanged = takeTargetedLook();
    if (!lookChanged && volume == m_isDraggingVolume) return;
    m_isDraggingVolume = volume;
    Q_EMIT repaintRequested();
}

void TrashWidgetContent::handleTrayDrop(const FileItem& item) {
    const platform::FileLocations& locations = m_platform.fileLocations();
    // The address is copied here and the id in the capture below, so nothing reads `item` after
    // its entries are removed from the tray.
    const QUrl url = item.originalURL;
    removeTrayOwnedFile(locations, url);
    if (m_fileTrayState) {
        FileTrayStorage& storage = m_fileTrayState->storage();
        storage.withAnimatedChange([&storage, id = item.id] { storage.removeEntries(id); });
    }
    // Volumes are tested first: a mount point exists as a folder and could pass the test for
    // trashable files as well.
    if (TrashHelpers::isVolumeURL(locations, url))
        TrashHelpers::ejectVolume(m_platform, url);
    else if (TrashHelpers::isTrashableFileURL(locations, url))
        m_platform.fileViewer().moveToTrash(url);
    // The moves report nothing back here, so the recount is put off to give them time.
    if (m_trashMonitor) m_trashMonitor->scheduleRefresh(dropRecountDelay);
}

void TrashWidgetContent::handleDroppedURLs(const QList<QUrl>& urls) {
    const platform::FileLocations& locations = m_platform.fileLocations();
    // Each address is judged on its own, so one drop may eject a volume and trash files together;
    // an address that passes neither test is skipped.
    for (const QUrl& url : urls) {
        if (TrashHelpers::isVolumeURL(locations, url))
            TrashHelpers::ejectVolume(m_platform, url); // never to the Trash
        else if (TrashHelpers::isTrashableFileURL(locations, url))
            m_platform.fileViewer().moveToTrash(url);
    }
    if (m_trashMonitor) m_trashMonitor->scheduleRefresh(dropRecountDelay);
}

void TrashWidgetContent::emptyTrash() {
    // Returns while the emptying may still be running on its worker thread, hence the delayed
    // recount. After a cancelled alert the recount still runs and finds whatever is there.
    emptyTrashWithConfirmation(m_platform);
    if (m_trashMonitor) m_trashMonitor->scheduleRefresh(emptyRecountDelay);
}

} // namespace quayline
