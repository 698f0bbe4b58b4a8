/*
 * Derives identifiers for screens and answers geometric questions about them from the display list
 * passed in. Identifiers are cached under a generation counter, so advancing it makes every cached
 * entry stale at once without clearing the table. primaryScreen() is the common base: it is the
 * fallback for the pointer lookup and supplies the height by which displayBounds() flips frames,
 * on which the rectangle matching and the log texts rely. The counter, the cache and the
 * remembered screen are unguarded static state.
 */
#include "core/ScreenIdentity.h"

#include "platform/Geometry.h"

#include <QHash>
#include <QLocale>
#include <QStringList>

#include <cmath>

namespace quayline {

using platform::DisplayInfo;
using platform::Displays;

namespace {
struct StableIdentifierCacheEntry {
    qint64 generation = 0;
    QString identifier;
};

qint64 generation = 0;
// One entry per screen, by its name; an entry of another generation is stale.
QHash<QString, StableIdentifierCacheEntry>& identifierCache() {
    static QHash<QString, StableIdentifierCacheEntry> cache;
    return cache;
}
// Holds a copy, so it can still be returned after that screen has been disconnected.
std::optional<DisplayInfo>& rememberedScreenUnderMouse() {
    static std::optional<DisplayInfo> screen;
    return screen;
}

QString number(double value) {
    QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    // Whole numbers get ".0", so 1920 reads "1920.0"; "nan" and "inf" are left alone.
    if (!text.contains(u'.') && !text.contains(u'n') && !text.contains(u'i')) text += QStringLiteral(".0");
    return text;
}

QString rectText(const QRectF& rect) {
    return QStringLiteral("(%1, %2, %3, %4)")
        .arg(number(rect.x()), number(rect.y()), number(rect.width()), number(rect.height()));
}

double overlapArea(const QRectF& a, const QRectF& b) {
    const QRectF overlap = a.intersected(b);
    if (overlap.isEmpty()) return 0;
    return overlap.width() * overlap.height();
}
} // namespace

qint64 ScreenIdentity::screenConfigurationGeneration() {
    return generation;
}

void ScreenIdentity::advanceScreenConfigurationGeneration() {
    ++generation;
}

QString ScreenIdentity::stableIdentifier(const Displays& displays, const DisplayInfo& screen) {
    auto& cache = identifierCache();
    const auto cached = cache.constFind(screen.name);
    // A stale entry is not removed but overwritten by the insert below, so the cache keeps at most
    // one entry per screen name.
    if (cached != cache.constEnd() && cached->generation == generation) return cached->identifier;
    const QString identifier = computeStableIdentifier(displays, screen);
    cache.insert(screen.name, {generation, identifier});
    return identifier;
}

QString ScreenIdentity::computeStableIdentifier(const Displays& displays, const DisplayInfo& screen) {
    const QString prefix = QString::number(screen.vendorNumber) + u'-' + QString::number(screen.modelNumber) + u'-';
    // A serial of 0 cannot tell two displays apart. Vendor 10, model 20, serial 0, no UUID and the
    // name "DP-1" give "10-20-DP-1".
    bool ambiguous = screen.serialNumber == 0;
    if (!ambiguous) {
        for (const DisplayInfo& other : displays.displays()) {
            // Names tell the screen from its twins. The test works both ways, so two displays with
            // equal numbers both leave the serial out.
            if (other.name != screen.name && other.vendorNumber == screen.vendorNumber &&
                other.modelNumber == screen.modelNumber && other.serialNumber == screen.serialNumber) {
                ambiguous = true;
                break;
            }
        }
    }
    if (!ambiguous) return prefix + QString::number(screen.serialNumber);
    return prefix + (screen.uuid.isEmpty() ? screen.name : screen.uuid);
}

std::optional<DisplayInfo> ScreenIdentity::primaryScreen(const Displays& displays) {
    const QList<DisplayInfo> screens = displays.displays();
    if (screens.isEmpty()) return std::nullopt;
    // The main display is looked up again by name, so the result comes from the list; if it is not
    // there, the fallbacks below apply.
    if (const auto main = displays.mainDisplay()) {
        for (const DisplayInfo& screen : screens)
            if (screen.name == main->name) return screen;
    }
    for (const DisplayInfo& screen : screens)
        if (screen.frame.topLeft() == QPointF(0, 0)) return screen;
    // Reached when no screen starts at the origin; the screen's own flag then goes before its
    // place in the list.
    for (const DisplayInfo& screen : screens)
        if (screen.isMain) return screen;
    return screens.first();
}

DisplayInfo ScreenIdentity::screenUnderMouse(const Displays& displays) {
    auto found = displays.displayUnderPointer();
    if (!found) found = primaryScreen(displays);
    // Updated on each successful lookup, the primary screen included, so it is read only when
    // there are no screens at all.
    auto& remembered = rememberedScreenUnderMouse();
    if (found) {
        remembered = found;
        return *found;
    }
    return remembered.value_or(DisplayInfo{});
}

std::optional<DisplayInfo> ScreenIdentity::screenContainingPoint(const Displays& displays, QPointF point) {
    for (const DisplayInfo& screen : displays.displays()) {
        const QRectF& frame = screen.frame;
        // With half-open edges, neighbouring screens never both claim a point: between frames
        // covering 0 to 1920 and 1920 to 3840, x = 1920 belongs to the second.
        if (point.x() >= frame.left() && point.x() < frame.right() && point.y() >= frame.top() &&
            point.y() < frame.bottom())
            return screen;
    }
    return std::nullopt;
}

QRectF ScreenIdentity::displayBounds(const Displays& displays, const DisplayInfo& screen) {
    // The primary screen's height is used for every screen so that all bounds share one space; the
    // screen's own height serves only when there is no primary.
    const auto primary = primaryScreen(displays);
    return platform::toTopLeftOrigin(screen.frame, primary ? primary->frame.height() : screen.frame.height());
}

std::optional<DisplayInfo> ScreenIdentity::screenForCGRect(const Displays& displays, const QList<DisplayInfo>& screens,
                                                           const QRectF& topLeftRect) {
    std::optional<DisplayInfo> best;
    double bestArea = 0;
    for (const DisplayInfo& screen : screens) {
        const double area = overlapArea(displayBounds(displays, screen), topLeftRect);
        // Strictly greater, so a later screen with an equal area does not replace an earlier one,
        // and a zero overlap never counts.
        if (area > bestArea) {
            bestArea = area;
            best = screen;
        }
    }
    return best;
}

QRectF ScreenIdentity::frameBelowMenuBar(const DisplayInfo& screen) {
    const QRectF& frame = screen.frame;
    // Bottom-left origin: QRectF's bottom() is the largest y, the top edge of the screen.
    const qreal top = std::min(frame.bottom(), screen.visibleFrame.bottom());
    // A frame from y 0 to 1080 whose visible part ends at 1055 gives a height of 1055. The lower
    // limit of 0 prevents a negative height when the visible frame ends below the screen.
    return QRectF(frame.x(), frame.y(), frame.width(), std::max<qreal>(top - frame.y(), 0));
}

QString ScreenIdentity::debugSummary(const Displays& displays, const DisplayInfo& screen) {
    return QStringLiteral("%1#%2 frame=%3 visible=%4 cg=%5")
        .arg(screen.name, QString::number(screen.displayID), rectText(screen.frame), rectText(screen.visibleFrame),
             rectText(displayBounds(displays, screen)));
}

QString ScreenIdentity::overlapSummary(const Displays& displays, const QRectF& topLeftRect) {
    QStringList parts;
    // Screens without overlap are listed too, with area 0.0, which shows how the areas compared by
    // screenForCGRect() came out.
    for (const DisplayInfo& screen : displays.displays()) {
        const QRectF bounds = displayBounds(displays, screen);
        parts.append(QStringLiteral("%1#%2=%3:area=%4")
                         .arg(screen.name, QString::number(screen.displayID), rectText(bounds),
                              number(overlapArea(bounds, topLeftRect))));
    }
    return parts.join(QStringLiteral(" | "));
}

QString ScreenIdentity::layoutKey(const QRectF& rect) {
    // Doubling keeps half units apart: (0, 24.5, 800, 600) gives "0,49,1600,1200".
    const auto doubled = [](qreal value) { return QString::number(std::llround(value * 2)); };
    return QStringList{doubled(rect.x()), doubled(rect.y()), doubled(rect.width()), doubled(rect.height())}.join(u',');
}

} // namespace quayline
