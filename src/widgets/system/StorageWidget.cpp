/*
 * Draws the storage face and supplies the widget's options, hover text, click and panel. A live
 * face owns a sampler and refreshes it on ticks and on mount changes; when a reading changes
 * something, it builds a StorageWidgetView and asks for a repaint only if that would look
 * different from the one last painted. The view picks an arrangement from the slot's shape and the
 * number of volumes. The count of volumes shown and the painting both follow from that choice, so
 * the three must change together.
 */
#include "widgets/system/StorageWidget.h"

#include "core/SafeLocalizedFormat.h"
#include "kit/WidgetEmptyState.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "platform/Workspace.h"
#include "widgets/framework/BuiltInWidgetFace.h"
#include "widgets/framework/WidgetGaugeRing.h"
#include "widgets/framework/WidgetProgressBar.h"
#include "widgets/framework/WidgetTickModifier.h"
#include "widgets/system/StoragePanel.h"
#include "widgets/system/SystemFacePainting.h"
#include "widgets/system/SystemSampling.h"
#include "widgets/system/SystemMetricFormatting.h"
#include "widgets/system/SystemSamplerRegistry.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace quayline {

namespace {

QString driveSymbol(const SystemVolume& volume) {
    return volume.id == QLatin1String("/") ? QStringLiteral("internaldrive") : QStringLiteral("externaldrive");
}

QColor tintOf(const SystemVolume& volume) {
    return volumeUsageTint(volume.total, volume.available);
}

enum class RingContent { freeSpace, driveSymbol };

// Draws one ring around `centre` with either the free space or the drive symbol inside. The
// measures are shares of d: at 100 the symbol gets size 38, and the text is inset by 18 on both
// sides, which leaves it 64. The ring's own 0.1 * d stops shrinking at 3, reached at d = 30.
void paintRing(QPainter& painter, const SystemVolume& volume, const QPointF& centre, double d, RingContent content,
               const QPalette& palette) {
    const QRectF square(centre.x() - d / 2, centre.y() - d / 2, d, d);
    WidgetGaugeRing{StorageWidgetView::usedFraction(volume), std::max(0.1 * d, 3.0), tintOf(volume), 0.15}.paint(
        painter, square, palette);
    if (content == RingContent::driveSymbol) {
        paintSystemFaceSymbol(painter, driveSymbol(volume), centre, 0.38 * d, tintOf(volume));
        return;
    }
    const auto [number, unit] = byteCountParts(double(volume.available), ByteCountStyle::file);
    const SystemFaceText n{number, systemFaceFont(WidgetTextStyle::caption2, d, QFont::Bold),
                           widgetForeground(palette, WidgetForeground::primary)};
    const SystemFaceText u{unit, systemFaceFont(WidgetTextStyle::caption2, 0.85 * d, QFont::Medium),
                           widgetForeground(palette, WidgetForeground::secondary)};
    // Number and unit overlap by 0.03 * d. The overlap is taken off here and again where the unit
    // is placed, which keeps the pair centred.
    const double stack = n.height() + u.height() - 0.03 * d;
    const double inset = 0.18 * d;
    const double top = centre.y() - stack / 2;
    n.paint(painter, QRectF(square.left() + inset, top, d - 2 * inset, n.height()), Qt::AlignHCenter, 0.5);
    u.paint(painter, QRectF(square.left() + inset, top + n.height() - 0.03 * d, d - 2 * inset, u.height()),
            Qt::AlignHCenter, 0.5);
}

} // namespace

// A total of 0 or less gives 0 instead of a division by it. With 125 available of 500 the result
// is 0.75; with more available than the total the used part is held at 0, and a negative available
// amount is cut off at 1.
double StorageWidgetView::usedFraction(const SystemVolume& volume) {
    if (volume.total <= 0) return 0;
    return std::clamp(double(std::max<qint64>(volume.total - volume.available, 0)) / double(volume.total), 0.0, 1.0);
}

// `l` is the side along the dock, so a slot is elongated only in that direction: 60 wide and 160
// high is elongated when vertical, but gets squareSingle when not. With two or more volumes, 160
// by 60 along a horizontal dock gives textRows (160 > 150), and 120 by 60 gives ringPair (120 > 90
// only). The order matters: the empty test guards the single cases, and the column test must
// precede the rows test, which a long vertical slot would also pass.
StorageWidgetView::Arrangement StorageWidgetView::arrangement() const {
    const double w = layout.size.width();
    const double h = layout.size.height();
    const double s = std::min(w, h);
    const double l = layout.isVertical ? h : w;
    const bool elongated = l > 1.5 * s;
    if (volumes.empty()) return Arrangement::empty;
    if (volumes.size() >= 2 && elongated && h > 1.2 * w) return Arrangement::ringColumn;
    if (volumes.size() >= 2 && elongated && l > 2.5 * s) return Arrangement::textRows;
    if (volumes.size() >= 2 && elongated) return Arrangement::ringPair;
    if (h > 1.2 * w && elongated) return Arrangement::tallSingle;
    if (!elongated) return Arrangement::squareSingle;
    return Arrangement::wideSingle;
}

std::size_t StorageWidgetView::shownCount() const {
    const double w = layout.size.width();
    const double h = layout.size.height();
    const double s = std::min(w, h);
    switch (arrangement()) {
    case Arrangement::empty: return 0;
    case Arrangement::ringColumn: {
        // n rings of 0.78 * s with gaps of 0.1 * s need 0.88 * n * s - 0.1 * s, solved here for n.
        // With s = 60 and h = 160 that is 166 / 52.8 = 3.14, so three fit. A slot just above the
        // elongated limit fits fewer than two and still shows one.
        const double fits = std::floor((h + 0.1 * s) / (0.88 * s));
        return std::min(volumes.size(), fits >= 2 ? std::size_t(fits) : std::size_t(1));
    }
    case Arrangement::textRows: return std::min(volumes.size(), std::size_t(s >= 100 ? 3 : 2));
    case Arrangement::ringPair: return std::min(volumes.size(), std::size_t(2));
    default: return 1;
    }
}

// Compares what ends up on screen, not the raw byte counts: a change too small to alter the
// written sizes, the tint or the rounded fraction needs no repaint. Volumes past the shown count
// are ignored, and ids are compared because they pick the drive symbol.
bool StorageWidgetView::drawsSameAs(const StorageWidgetView& other) const {
    if (layout != other.layout || isLoading != other.isLoading || arrangement() != other.arrangement()) return false;
    const std::size_t n = std::min(shownCount(), volumes.size());
    if (std::min(other.shownCount(), other.volumes.size()) != n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        const SystemVolume& a = volumes[i];
        const SystemVolume& b = other.volumes[i];
        // Fractions count as equal when they round to the same 2048th: 0.50001 and 0.50002 both
        // give 1024.
        if (a.id != b.id || a.name != b.name || byteCountText(a.available) != byteCountText(b.available) ||
            byteCountText(a.total) != byteCountText(b.total) || tintOf(a) != tintOf(b) ||
            std::round(usedFraction(a) * 2048) != std::round(usedFraction(b) * 2048))
            return false;
    }
    return true;
}

void StorageWidgetView::paint(QPainter& painter, const QPalette& palette) const {
    const double w = layout.size.width();
    const double h = layout.size.height();
    const double s = std::min(w, h);
    const double l = layout.isVertical ? h : w;
    // The measures below scale with the short side, so without one there is nothing to draw.
    if (s <= 0) return;
    const std::size_t n = shownCount();
    const QColor primary = widgetForeground(palette, WidgetForeground::primary);
    const QColor secondary = widgetForeground(palette, WidgetForeground::secondary);
    const auto text = [&](const QString& content, WidgetTextStyle style, QFont::Weight weight, const QColor& colour) {
        return SystemFaceText{content, systemFaceFont(style, s, weight), colour};
    };
    switch (arrangement()) {
    case Arrangement::empty: {
        // Until the first reading is in, no message is passed, so "No volumes" is not claimed too
        // early.
        const std::optional<QString> message =
            isLoading ? std::nullopt
                      : std::optional<QString>(QCoreApplication::translate("StorageWidget", "No volumes"));
        WidgetEmptyState{QStringLiteral("internaldrive"), message, layout}.paint(painter, QPointF(0, 0), palette);
        return;
    }
    case Arrangement::ringColumn: {
        const double d = 0.78 * s;
        const double spacing = 0.1 * s;
        // n is at least 1 in this case, so n - 1 cannot wrap around. For s = 60, h = 160 and three
        // rings the stack is 140.4 + 12 = 152.4 and starts at 3.8, which puts the centres at 27.2,
        // 80 and 132.8.
        const double stack = double(n) * d + double(n - 1) * spacing;
        double y = h / 2 - stack / 2;
        for (std::size_t i = 0; i < n; ++i, y += d + spacing)
            paintRing(painter, volumes[i], QPointF(w / 2, y + d / 2), d, RingContent::freeSpace, palette);
        return;
    }
    case Arrangement::textRows: {
        const double inset = 0.1 * s;
        const double spacing = 0.08 * s;
        const double thickness = std::max(0.07 * s, 3.0);
        // One sample line gives the text height for all rows, so their spacing does not depend on
        // what they say.
        const SystemFaceText sample = text(QStringLiteral("0"), WidgetTextStyle::caption2, QFont::Bold, primary);
        const double row = sample.height() + 0.03 * s + thickness;
        const double stack = double(n) * row + double(n - 1) * spacing;
        double y = h / 2 - stack / 2;
        for (std::size_t i = 0; i < n; ++i, y += row + spacing) {
            const SystemVolume& volume = volumes[i];
            const SystemFaceText free = text(byteCountText(volume.available), WidgetTextStyle::caption2, QFont::Bold, primary);
            const SystemFaceText name = text(volume.name, WidgetTextStyle::caption2, QFont::Medium, secondary);
            const double width = w - 2 * inset;
            // The free space takes at most half the line, and the name gets the rest less a gap of
            // 4. With w = 160 and s = 60 the line is 148 wide, so a free text of 50 leaves 94 for
            // the name.
            const double freeWidth = std::min(free.width(), width / 2);
            free.paint(painter, QRectF(w - inset - freeWidth, y, freeWidth, sample.height()), Qt::AlignRight, 0.6);
            name.paint(painter, QRectF(inset, y, std::max(width - freeWidth - 4, 0.0), sample.height()), Qt::AlignLeft, 0.6);
            WidgetProgressBar{usedFraction(volume), tintOf(volume), thickness}.paint(
                painter, QRectF(inset, y + sample.height() + 0.03 * s, width, thickness), palette);
        }
        return;
    }
    case Arrangement::ringPair: {
        const double d = 0.9 * s;
        const double spacing = 0.1 * s;
        const double row = double(n) * d + double(n - 1) * spacing;
        double x = w / 2 - row / 2;
        for (std::size_t i = 0; i < n; ++i, x += d + spacing)
            paintRing(painter, volumes[i], QPointF(x + d / 2, h / 2), d, RingContent::freeSpace, palette);
        return;
    }
    case Arrangement::tallSingle: {
        const SystemVolume& volume = volumes.front();
        const double d = 0.84 * s;
        const double spacing = 0.1 * s;
        const SystemFaceText free = text(byteCountText(volume.available), WidgetTextStyle::callout, QFont::Bold, primary);
        const SystemFaceText label =
            text(QCoreApplication::translate("StorageWidget", "available"), WidgetTextStyle::caption2, QFont::Medium, secondary);
        const bool named = s >= 60 && l > 2.5 * s;
        const SystemFaceText name = text(volume.name, WidgetTextStyle::caption2, QFont::Normal, secondary);
        // The name and its gap count only when the name is drawn; otherwise the rest would sit too
        // high.
        const double stack = d + spacing + free.height() + label.height() + (named ? 0.08 * s + name.height() : 0);
        double y = h / 2 - stack / 2;
        paintRing(painter, volume, QPointF(w / 2, y + d / 2), d, RingContent::driveSymbol, palette);
        y += d + spacing;
        const QRectF column(0.04 * s, 0, w - 0.08 * s, 0);
        free.paint(painter, QRectF(column.left(), y, column.width(), free.height()), Qt::AlignHCenter, 0.5);
        y += free.height();
        label.paint(painter, QRectF(column.left(), y, column.width(), label.height()), Qt::AlignHCenter, 0.5);
        y += label.height() + 0.08 * s;
        if (named) name.paint(painter, QRectF(column.left(), y, column.width(), name.height()), Qt::AlignHCenter, 0.5);
        return;
    }
    case Arrangement::squareSingle:
        paintRing(painter, volumes.front(), QPointF(w / 2, h / 2), 0.96 * s, RingContent::freeSpace, palette);
        return;
    case Arrangement::wideSingle: {
        const SystemVolume& volume = volumes.front();
        const double inset = 0.08 * s;
        const double d = 0.86 * s;
        paintRing(painter, volume, QPointF(inset + d / 2, h / 2), d, RingContent::driveSymbol, palette);
        // A long slot adds the name above and the total to the last line. At 160 by 60 (160 > 150)
        // it draws three lines, at 120 by 60 two.
        const bool long_ = l > 2.5 * s;
        const SystemFaceText name = text(volume.name, WidgetTextStyle::caption, QFont::Medium, secondary);
        const SystemFaceText free = text(byteCountText(volume.available), WidgetTextStyle::title3, QFont::Bold, primary);
        const SystemFaceText label =
            text(long_ ? SafeLocalizedFormat::format("available of %@", byteCountText(volume.total))
                       : QCoreApplication::translate("StorageWidget", "available"),
                 WidgetTextStyle::caption2, QFont::Normal, secondary);
        // With w = 160 and s = 60 the ring spans 4.8 to 56.4 and the text starts at 66, which
        // leaves 89.2 up to the right inset.
        const double left = inset + d + 0.16 * s;
        const double width = std::max(w - inset - left, 0.0);
        const double stack = (long_ ? name.height() : 0) + free.height() + label.height();
        double y = h / 2 - stack / 2;
        if (long_) {
            name.paint(painter, QRectF(left, y, width, name.height()), Qt::AlignLeft, 0.5);
            y += name.height();
        }
        free.paint(painter, QRectF(left, y, width, free.height()), Qt::AlignLeft, 0.5);
        y += free.height();
        label.paint(painter, QRectF(left, y, width, label.height()), Qt::AlignLeft, 0.5);
        return;
    }
    }
}

namespace {

// The storage face: a sampler of its own, refreshed each minute while seen and on every mount or unmount while it
// exists.
class StorageWidgetLiveView : public BuiltInWidgetFace {
public:
    explicit StorageWidgetLiveView(BuiltInWidgetContext context)
        : m_context(std::move(context)) {
        connect(&m_sampler, &StorageSampler::startupChanged, this, &StorageWidgetLiveView::samplesChanged);
        connect(&m_sampler, &StorageSampler::volumesChanged, this, &StorageWidgetLiveView::samplesChanged);
        connect(&m_sampler, &StorageSampler::hasLoadedChanged, this, &StorageWidgetLiveView::samplesChanged);
        const platform::Platform* platform = SystemSamplerRegistry::platform();
        // Without a platform there is neither a tick nor a mount signal to start a read, so the
        // face keeps its loading look.
        if (!platform) return;
        // The tick's `done` is called even when the face is gone, at once in that case; otherwise
        // the end of the sampler's refresh calls it.
        QPointer<StorageWidgetLiveView> self(this);
        new WidgetTickModifier(
            samplingInterval(60), [self](std::function<void()> done) { self ? self->refresh(std::move(done)) : done(); }, visibility(),
            platform->clock(), platform->scheduler(), this);
        connect(&platform->workspace(), &platform::Workspace::volumesChanged, this, [this] { refresh({}); });
    }

    void paint(QPainter& painter, const QSizeF& size) override {
        StorageWidgetView shown = view(size);
        shown.paint(painter, QApplication::palette());
        // Kept as drawn, so samplesChanged() can compare the next reading with what was last
        // painted.
        m_painted = std::move(shown);
    }

private:
    StorageWidgetView view(const QSizeF& size) const {
        return {StorageWidget::shownVolumes(m_sampler, StorageWidget::showsAllVolumes(m_context.options)),
                !m_sampler.hasLoaded(), WidgetLayout{size, m_context.isVertical}};
    }

    // A reading changed the volumes: repaints unless the shown ones would be drawn as they were.
    void samplesChanged() {
        // Before the first paint there is nothing to compare with, so a repaint is requested. The
        // last painted size is reused so that only the data can differ. One reading can lead here
        // up to three times, once for each signal.
        if (m_painted && view(m_painted->layout.size).drawsSameAs(*m_painted)) return;
        Q_EMIT repaintRequested();
    }

    void refresh(std::function<void()> done) {
        // A click opens the disk usage program: have it looked up while the face is seen, once a minute at most
        // (the face's own pace) also when the volumes are read more often.
        if (const platform::Platform* platform = SystemSamplerRegistry::platform()) {
            const auto now = platform->clock().monotonicNow();
            if (!m_lastLookup || platform::seconds(now - *m_lastLookup) >= 60) {
                m_lastLookup = now;
                refreshActivityMonitorLookup();
            }
        }
        QPointer<StorageWidgetLiveView> self(this);
        // The hover text describes the startup disk even when all volumes are shown, and is set
        // once the values are published. Without a startup volume the stored text is left as it
        // was.
        m_sampler.refresh(StorageWidget::showsAllVolumes(m_context.options), [self, done = std::move(done)] {
            if (self && self->m_sampler.startup())
                setSystemWidgetTooltip(self->m_context.instanceId, StorageWidget::tooltipText(*self->m_sampler.startup()));
            if (done) done();
        });
    }

    BuiltInWidgetContext m_context;
    StorageSampler m_sampler;
    std::optional<StorageWidgetView> m_painted;
    // Empty until the first lookup, so the first refresh with a platform makes one.
    std::optional<std::chrono::nanoseconds> m_lastLookup;
};

} // namespace

QString StorageWidget::name() const {
    return QCoreApplication::translate("StorageWidget", "Storage");
}

QStringList StorageWidget::keywords() const {
    return {QCoreApplication::translate("StorageWidget", "disk"), QCoreApplication::translate("StorageWidget", "free space"),
            QCoreApplication::translate("StorageWidget", "volume"), QCoreApplication::translate("StorageWidget", "SSD")};
}

std::vector<WidgetOptionDescriptor> StorageWidget::optionDescriptors() const {
    // The key "volume" and the value "all" are read back by showsAllVolumes(), so a renamed one
    // must change there too.
    WidgetOptionDescriptor::Choice choice;
    choice.choices = {{QStringLiteral("startup"), QCoreApplication::translate("StorageWidget", "Startup Disk")},
                      {QStringLiteral("all"), QCoreApplication::translate("StorageWidget", "All Volumes")}};
    choice.default_ = QStringLiteral("startup");
    return {{QStringLiteral("volume"), QCoreApplication::translate("StorageWidget", "Volumes"), choice, std::nullopt, {}}};
}

// A missing option or any value but "all" means the startup disk alone, which matches the default.
bool StorageWidget::showsAllVolumes(const WidgetOptionValues& options) {
    const std::optional<WidgetOptionValue> value = options.value(QStringLiteral("volume"));
    return value && value->stringValue() == QLatin1String("all");
}

// An empty list falls back to the startup volume. That also happens while the first reading is
// being published, since startupChanged is sent before the list is stored.
std::vector<SystemVolume> StorageWidget::shownVolumes(const StorageSampler& sampler, bool all) {
    if (all && !sampler.volumes().empty()) return sampler.volumes();
    if (sampler.startup()) return {*sampler.startup()};
    return {};
}

QString StorageWidget::tooltipText(const SystemVolume& startup) {
    return SafeLocalizedFormat::format("%@: %@ of %@ available", startup.name, byteCountText(startup.available),
                                       byteCountText(startup.total));
}

std::unique_ptr<BuiltInWidgetFace> StorageWidget::dockView(const BuiltInWidgetContext& context) const {
    return std::make_unique<StorageWidgetLiveView>(context);
}

// The desktop's storage settings, else its disk usage program; where it has neither, a click does nothing.
BuiltInWidgetTap StorageWidget::tap(const BuiltInWidgetContext&) const {
    const SystemSettingsRoute route = systemSettingsRoute(SystemSettingsPage::storage);
    if (!route.program.isEmpty()) return BuiltInWidgetTap::openApp(route.program);
    if (route.pane.isEmpty()) return BuiltInWidgetTap::none();
    // The action runs after tap() has returned, so it holds its own copy of the route and asks for
    // the platform only then; without one it does nothing.
    return BuiltInWidgetTap::perform([route] {
        if (const platform::Platform* platform = SystemSamplerRegistry::platform())
            openSystemSettingsRoute(const_cast<platform::Platform&>(*platform), route);
    });
}

// The dismiss callback goes unused. An empty revealInFileManager leaves out the panel's button
// section.
QWidget* StorageWidget::panelView(const BuiltInWidgetContext& context, std::function<void()>) const {
    return new StoragePanel(context.services.revealInFileManager);
}

std::optional<QString> StorageWidget::tooltip(const BuiltInWidgetContext& context) const {
    return systemWidgetTooltip(context);
}

} // namespace quayline
