/*
 * Paints the battery levels of connected accessories as gauge rings and supplies the widget's
 * names, hover text and panel. The dock face refreshes a shared sampler through a sampling helper,
 * repaints on the sampler's signals, and on each paint builds a short-lived view value from the
 * sampler's current devices. That view picks an arrangement from the slot's shape and the number
 * of batteries, then lays everything out in fractions of the slot's shorter side. The style
 * functions for order, symbols, tints and percent text are shared by the arrangements. The strip's
 * count and its painting use the same ring and gap sizes and have to change together.
 */
#include "widgets/system/DeviceBatteriesWidget.h"

#include "core/LocalizedStandardCompare.h"
#include "core/SafeLocalizedFormat.h"
#include "core/SharedFormatting.h"
#include "kit/WidgetEmptyState.h"
#include "kit/WidgetTextStyle.h"
#include "widgets/framework/WidgetGaugeRing.h"
#include "widgets/system/DeviceBatterySampler.h"
#include "widgets/system/SystemFacePainting.h"
#include "widgets/system/SystemMetricFormatting.h"
#include "widgets/system/SystemPanels.h"
#include "widgets/system/SystemSamplerRegistry.h"
#include "widgets/system/SystemSamplingModifier.h"

#include <QApplication>
#include <QCollator>
#include <QCoreApplication>
#include <QPainter>
#include <QPointer>

#include <algorithm>

namespace quayline {

namespace DeviceBatteryStyle {

std::vector<DeviceBattery> sorted(const std::vector<DeviceBattery>& devices) {
    std::vector<DeviceBattery> ordered = devices;
    const QCollator collator = localizedStandardCollator();
    // Sorts a copy, so the caller's order is untouched. The collator is consulted only for equal
    // levels, and devices that tie on both keep their incoming order because the sort is stable.
    std::stable_sort(ordered.begin(), ordered.end(), [&collator](const DeviceBattery& a, const DeviceBattery& b) {
        if (a.displayPercent() != b.displayPercent()) return a.displayPercent() < b.displayPercent();
        return collator.compare(a.name, b.name) < 0;
    });
    return ordered;
}

namespace {
bool saysPro(const QString& name) {
    return name.contains(QLatin1String("pro"), Qt::CaseInsensitive);
}
} // namespace

QString deviceSymbol(const QString& name, DeviceBattery::Kind kind) {
    switch (kind) {
    case DeviceBattery::Kind::airPods: return saysPro(name) ? QStringLiteral("airpodspro") : QStringLiteral("airpods");
    case DeviceBattery::Kind::headphones: return QStringLiteral("headphones");
    case DeviceBattery::Kind::mouse: return QStringLiteral("magicmouse");
    case DeviceBattery::Kind::keyboard: return QStringLiteral("keyboard");
    case DeviceBattery::Kind::trackpad: return QStringLiteral("rectangle.and.hand.point.up.left");
    case DeviceBattery::Kind::controller: return QStringLiteral("gamecontroller");
    case DeviceBattery::Kind::speaker: return QStringLiteral("hifispeaker");
    // Leaves the switch for the generic symbol below. With no default label, compilers can warn
    // when a new kind is not handled here.
    case DeviceBattery::Kind::other: break;
    }
    return QStringLiteral("dot.radiowaves.left.and.right");
}

QString cellLabel(DeviceBattery::Cell::Role role) {
    switch (role) {
    case DeviceBattery::Cell::Role::left:
        return QCoreApplication::translate("DeviceBatteriesWidget", "L", "Left earbud battery label");
    case DeviceBattery::Cell::Role::right:
        return QCoreApplication::translate("DeviceBatteriesWidget", "R", "Right earbud battery label");
    case DeviceBattery::Cell::Role::chargingCase:
        return QCoreApplication::translate("DeviceBatteriesWidget", "Case", "Earbuds case battery label");
    case DeviceBattery::Cell::Role::main: break;
    }
    return {};
}

std::vector<Gauge> gauges(const std::vector<DeviceBattery>& devices) {
    // Indexed by the numeric value of Cell::Role, so the entries must stay in the enum's order and
    // a new role needs an entry here, or the lookup below reads the wrong text or runs past the
    // end.
    static const char* const roles[] = {"main", "left", "right", "chargingCase"};
    std::vector<Gauge> result;
    for (const DeviceBattery& device : sorted(devices))
        for (const DeviceBattery::Cell& cell : device.cells) {
            QString symbol;
            // Earbuds and their case get symbols of their own, while a main battery stands for the
            // whole device and takes the device's symbol.
            switch (cell.role) {
            case DeviceBattery::Cell::Role::left: symbol = QStringLiteral("airpod.left"); break;
            case DeviceBattery::Cell::Role::right: symbol = QStringLiteral("airpod.right"); break;
            case DeviceBattery::Cell::Role::chargingCase:
                symbol = saysPro(device.name) ? QStringLiteral("airpodspro.chargingcase.wireless")
                                              : QStringLiteral("airpods.chargingcase");
                break;
            case DeviceBattery::Cell::Role::main: symbol = deviceSymbol(device.name, device.kind); break;
            }
            // The role is appended to tell the batteries of one device apart: id "aabbcc" with its
            // left cell gives "aabbccleft".
            result.push_back({device.id + QLatin1String(roles[int(cell.role)]), symbol, cell.percent});
        }
    return result;
}

QColor levelTint(int percent) {
    // Both bounds are inclusive: 10 is red, 11 and 20 are orange, 21 is green.
    if (percent <= 10) return SystemTints::red();
    if (percent <= 20) return SystemTints::orange();
    return SystemTints::green();
}

QString percentText(int percent) {
    // formatPercent takes a fraction, so 45 is passed as 0.45.
    return formatPercent(percent / 100.0);
}

} // namespace DeviceBatteryStyle

namespace {

QString noDevicesText() {
    return QCoreApplication::translate("DeviceBatteriesWidget", "No devices", "Device batteries empty state");
}

// A ring for a level with a symbol over it, in an r × r square centred on `centre`.
void paintRing(QPainter& painter, int percent, const QString& symbol, const QPointF& centre, double r,
               double symbolScale, const QColor& symbolColour, const QPalette& palette) {
    // The second value is a tenth of the ring's side but at least 3: a side of 50 gives 5, a side
    // of 20 gives 3 instead of 2.
    WidgetGaugeRing{percent / 100.0, std::max(0.1 * r, 3.0), DeviceBatteryStyle::levelTint(percent), 0.15}.paint(
        painter, QRectF(centre.x() - r / 2, centre.y() - r / 2, r, r), palette);
    // Drawn after the ring so that it lies on top.
    paintSystemFaceSymbol(painter, symbol, centre, symbolScale * r, symbolColour);
}

} // namespace

DeviceBatteriesView::Arrangement DeviceBatteriesView::arrangement() const {
    // Has to come first: the other arrangements in paint read the front of the device list, which
    // needs at least one device.
    if (devices.empty()) return Arrangement::empty;
    const double w = layout.size.width();
    const double h = layout.size.height();
    const double m = std::min(w, h);
    const double length = layout.isVertical ? h : w;
    // The length is measured along the layout's direction and compared with the shorter side. A
    // horizontal 60 × 48 slot has a length of 60, within 1.5 × 48 = 72, and is square; at 100 × 48
    // it is long.
    if (length <= 1.5 * m) return Arrangement::square;
    // One device with several batteries, such as two earbuds, also goes to the strip, since the
    // single layout has room for one level only.
    return devices.size() == 1 && devices.front().cells.size() == 1 ? Arrangement::single : Arrangement::strip;
}

int DeviceBatteriesView::stripCount() const {
    const double w = layout.size.width();
    const double h = layout.size.height();
    const double m = std::min(w, h);
    const double s = 0.1 * m;
    const double d = 0.62 * m;
    // n rings need n sizes and n - 1 gaps, so one gap is added to the length before dividing by
    // size plus gap. The wide case first takes one gap off as a margin: at 200 × 50, s is 5 and d
    // is 31, so 200 / 36 gives 5 rings. The tall case adds 0.3 m per ring for the percent text: at
    // 50 × 200, 205 / 51 gives 4.
    const double fits = h > 1.2 * w ? (h + s) / (0.3 * m + d + s) : ((w - s) + s) / (d + s);
    const int n = int(fits) < 2 ? 1 : int(fits);
    // The cap keeps paint's index inside the gauge list. Room for less than two rings still counts
    // as one, but devices without any cells give 0.
    return std::min(n, int(DeviceBatteryStyle::gauges(devices).size()));
}

void DeviceBatteriesView::paint(QPainter& painter, const QPalette& palette) const {
    const double w = layout.size.width();
    const double h = layout.size.height();
    const double m = std::min(w, h);
    const QColor primary = widgetForeground(palette, WidgetForeground::primary);
    const QColor secondary = widgetForeground(palette, WidgetForeground::secondary);
    // Lowest level first, so the front element is the device that the square arrangement shows.
    const std::vector<DeviceBattery> ordered = DeviceBatteryStyle::sorted(devices);
    switch (arrangement()) {
    case Arrangement::empty:
        // While loading, no text is passed, so "No devices" appears only after a pass has
        // finished.
        WidgetEmptyState{QStringLiteral("dot.radiowaves.left.and.right"),
                         isLoading ? std::nullopt : std::optional<QString>(noDevicesText()), layout}
            .paint(painter, QPointF(0, 0), palette);
        return;
    case Arrangement::square: {
        const DeviceBattery& first = ordered.front();
        const int p = first.displayPercent();
        const double s = 0.96 * m;
        const QPointF centre(w / 2, h / 2);
        WidgetGaugeRing{p / 100.0, std::max(0.1 * s, 3.0), DeviceBatteryStyle::levelTint(p), 0.15}.paint(
            painter, QRectF(centre.x() - s / 2, centre.y() - s / 2, s, s), palette);
        const SystemFaceText text{DeviceBatteryStyle::percentText(p),
                                  systemFaceFont(WidgetTextStyle::caption2, s, QFont::Bold), primary};
        const double symbol = 0.24 * s;
        // Symbol and text are centred as one block: with s = 100 the symbol takes 24, and a text
        // height of 14 makes a block of 38 that starts 19 above the centre.
        const double top = centre.y() - (symbol + text.height()) / 2;
        paintSystemFaceSymbol(painter, DeviceBatteryStyle::deviceSymbol(first.name, first.kind),
                              QPointF(centre.x(), top + symbol / 2), symbol, secondary);
        // Insets the text by 0.17 s on both sides, leaving 0.66 s in the middle, to keep it off
        // the ring's stroke.
        const double inset = 0.17 * s;
        text.paint(painter, QRectF(centre.x() - s / 2 + inset, top + symbol, s - 2 * inset, text.height()),
                   Qt::AlignHCenter, 0.5);
        return;
    }
    case Arrangement::single: {
        const DeviceBattery& only = ordered.front();
        const int p = only.displayPercent();
        const QString symbol = DeviceBatteryStyle::deviceSymbol(only.name, only.kind);
        // The same 1.2 ratio as in stripCount decides between stacking downwards and laying out
        // sideways.
        if (h > 1.2 * w) {
            const double r = 0.84 * m;
            const SystemFaceText level{DeviceBatteryStyle::percentText(p),
                                       systemFaceFont(WidgetTextStyle::callout, m, QFont::Bold), primary};
            const SystemFaceText name{only.name, systemFaceFont(WidgetTextStyle::caption2, m), secondary};
            const double spacing = 0.1 * m;
            // Ring, gap and the two text lines are centred vertically as one block; y then moves
            // down past the ring and the gap to the first line.
            double y = (h - (r + spacing + level.height() + name.height())) / 2;
            paintRing(painter, p, symbol, QPointF(w / 2, y + r / 2), r, 0.42, primary, palette);
            y += r + spacing;
            const QRectF line(0.04 * m, y, w - 0.08 * m, level.height());
            level.paint(painter, line, Qt::AlignHCenter, 0.5);
            // Reuses the level's rectangle one line lower, so the name gets the same width but
            // also the level's line height.
            name.paint(painter, line.translated(0, level.height()), Qt::AlignHCenter, 0.5);
            return;
        }
        const double r = 0.86 * m;
        const double padding = 0.08 * m;
        paintRing(painter, p, symbol, QPointF(padding + r / 2, h / 2), r, 0.42, primary, palette);
        const SystemFaceText name{only.name, systemFaceFont(WidgetTextStyle::caption, m, QFont::Medium), secondary};
        const SystemFaceText level{DeviceBatteryStyle::percentText(p),
                                   systemFaceFont(WidgetTextStyle::title3, m, QFont::Bold), primary};
        // The text starts at 0.08 + 0.86 + 0.16 = 1.1 times m, which is 55 for a slot 50 high.
        const double left = padding + r + 0.16 * m;
        // Held at 0 so that a slot too narrow for the text does not produce a rectangle of
        // negative width.
        const double width = std::max(w - left - padding, 0.0);
        const double top = (h - name.height() - level.height()) / 2;
        name.paint(painter, QRectF(left, top, width, name.height()), Qt::AlignLeft, 0.5);
        level.paint(painter, QRectF(left, top + name.height(), width, level.height()), Qt::AlignLeft, 0.5);
        return;
    }
    case Arrangement::strip: {
        // The gap and ring size must equal those in stripCount, or the count it returns no longer
        // matches the space used here.
        const double s = 0.1 * m;
        const double d = 0.62 * m;
        const std::vector<DeviceBatteryStyle::Gauge> all = DeviceBatteryStyle::gauges(devices);
        const int n = stripCount();
        const QFont font = systemFaceFont(WidgetTextStyle::caption2, m, QFont::Bold);
        // Measured once on a sample digit, which gives all cells one height and keeps the rings
        // aligned whatever their texts are.
        const double textHeight = SystemFaceText{QStringLiteral("0"), font, primary}.height();
        const double cell = d + 0.02 * m + textHeight;
        const bool tall = h > 1.2 * w;
        // Length of the whole strip, used to centre it: five rings of 31 with four gaps of 5 make
        // 175, so in a width of 200 the first one starts at 12.5.
        const double extent = tall ? n * cell + (n - 1) * s : n * d + (n - 1) * s;
        for (int i = 0; i < n; ++i) {
            const DeviceBatteryStyle::Gauge& gauge = all[std::size_t(i)];
            const QPointF origin = tall ? QPointF((w - d) / 2, (h - extent) / 2 + i * (cell + s))
                                        : QPointF((w - extent) / 2 + i * (d + s), (h - cell) / 2);
            paintRing(painter, gauge.percent, gauge.symbol, origin + QPointF(d / 2, d / 2), d, 0.42, primary, palette);
            // The text may spread half a gap beyond the ring on both sides. In a wide strip
            // neighbouring rectangles then meet in the middle of the gap without overlapping.
            SystemFaceText{DeviceBatteryStyle::percentText(gauge.percent), font, primary}.paint(
                painter, QRectF(origin.x() - s / 2, origin.y() + d + 0.02 * m, d + s, textHeight), Qt::AlignHCenter,
                0.5);
        }
        return;
    }
    }
}

namespace {

// The dock face: leases the shared sampler, refreshed each minute while seen, and writes the instance's hover text.
class DeviceBatteriesLiveView : public BuiltInWidgetFace {
public:
    explicit DeviceBatteriesLiveView(BuiltInWidgetContext context)
        : m_context(std::move(context)) {
        // Lets the sampling callback notice that the face has been destroyed, which a plain
        // captured pointer could not tell it.
        QPointer<DeviceBatteriesLiveView> self(this);
        auto* sampling = new SystemSamplingModifier(
            *this, {SystemSamplerKey::deviceBatteries}, DeviceBatteriesWidget::interval,
            [self](std::function<void()> done) {
                const std::shared_ptr<DeviceBatterySampler> sampler = SystemSamplerRegistry::deviceBatterySampler();
                // done is still called when the face or the sampler is gone, so the request does
                // not stay open.
                if (!self || !sampler) return done();
                sampler->refresh(false, DeviceBatteriesWidget::interval,
                                 [sampler, instanceId = self->m_context.instanceId, done = std::move(done)] {
                                     setSystemWidgetTooltip(instanceId,
                                                            DeviceBatteriesWidget::tooltipText(sampler->devices()));
                                     done();
                                 });
            });
        // Looks the sampler up at the time it runs. Unique connections let it run again for the
        // same sampler without causing two repaints per change.
        auto watch = [this] {
            const std::shared_ptr<DeviceBatterySampler> sampler = SystemSamplerRegistry::deviceBatterySampler();
            if (!sampler) return;
            connect(sampler.get(), &DeviceBatterySampler::devicesChanged, this, &BuiltInWidgetFace::repaintRequested,
                    Qt::UniqueConnection);
            connect(sampler.get(), &DeviceBatterySampler::hasLoadedChanged, this,
                    &BuiltInWidgetFace::repaintRequested, Qt::UniqueConnection);
        };
        sampling->whenLeased(watch);
    }

    void paint(QPainter& painter, const QSizeF& size) override {
        const auto sampler = SystemSamplerRegistry::existing<DeviceBatterySampler>(SystemSamplerKey::deviceBatteries);
        // Without a sampler the view gets an empty list marked as loading, so it paints the empty
        // state without the text.
        DeviceBatteriesView{sampler ? sampler->devices() : std::vector<DeviceBattery>(),
                            !sampler || !sampler->hasLoaded(), WidgetLayout{size, m_context.isVertical}}
            .paint(painter, QApplication::palette());
    }

private:
    BuiltInWidgetContext m_context;
};

} // namespace

QString DeviceBatteriesWidget::name() const {
    return QCoreApplication::translate("DeviceBatteriesWidget", "Connected Devices", "Battery widget style");
}

QStringList DeviceBatteriesWidget::keywords() const {
    return {QCoreApplication::translate("DeviceBatteriesWidget", "headphones", "Widget search keyword"),
            QCoreApplication::translate("DeviceBatteriesWidget", "Bluetooth", "Widget search keyword"),
            QCoreApplication::translate("DeviceBatteriesWidget", "mouse", "Widget search keyword"),
            QCoreApplication::translate("DeviceBatteriesWidget", "keyboard", "Widget search keyword"),
            QCoreApplication::translate("DeviceBatteriesWidget", "battery", "Widget search keyword")};
}

QString DeviceBatteriesWidget::tooltipText(const std::vector<DeviceBattery>& devices) {
    QStringList lines;
    // Keeps the order of the list it is given, unlike the face, which sorts by level. Each device
    // gets one line with its display level, even when it has several batteries.
    for (const DeviceBattery& device : devices)
        lines.append(
            SafeLocalizedFormat::format("%@ %@", device.name, DeviceBatteryStyle::percentText(device.displayPercent())));
    return lines.isEmpty() ? noDevicesText() : lines.join(u'\n');
}

std::unique_ptr<BuiltInWidgetFace> DeviceBatteriesWidget::dockView(const BuiltInWidgetContext& context) const {
    return std::make_unique<DeviceBatteriesLiveView>(context);
}

QWidget* DeviceBatteriesWidget::panelView(const BuiltInWidgetContext&, std::function<void()>) const {
    return makeDeviceBatteriesPanel();
}

std::optional<QString> DeviceBatteriesWidget::tooltip(const BuiltInWidgetContext& context) const {
    return systemWidgetTooltip(context);
}

} // namespace quayline
