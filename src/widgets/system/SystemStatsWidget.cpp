/*
 * Turns processor, memory, download and disk readings into rows of text and bar, and paints as
 * many as the slot's shape allows. The shape picks an arrangement, and the arrangement picks how
 * many rows are taken from the front of the list. The live face leases the shared samplers,
 * refreshes them together, then updates the hover text and, when due, the disk. Signals from the
 * samplers lead back to a repaint, which is skipped when the new rows would look like the painted
 * ones.
 */
#include "widgets/system/SystemStatsWidget.h"

#include "core/SafeLocalizedFormat.h"
#include "core/SharedFormatting.h"
#include "widgets/framework/BuiltInWidgetFace.h"
#include "widgets/framework/WidgetProgressBar.h"
#include "widgets/system/CPUSampler.h"
#include "widgets/system/CPUWidget.h"
#include "widgets/system/MemorySampler.h"
#include "widgets/system/MemoryWidget.h"
#include "widgets/system/NetworkSampler.h"
#include "widgets/system/PendingFaceView.h"
#include "widgets/system/StorageWidget.h"
#include "widgets/system/SystemFacePainting.h"
#include "widgets/system/SystemMetricFormatting.h"
#include "widgets/system/SystemSamplerRegistry.h"
#include "widgets/system/SystemSampling.h"
#include "widgets/system/SystemSamplingModifier.h"

#include "platform/Clock.h"
#include "platform/Platform.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <utility>

namespace quayline {

namespace {

// Stands in the value's place while a metric has no reading.
const QString dash = QStringLiteral("\u2013");

// Looks the string up at each call, so the result follows the translators installed at that
// moment.
QString text(const char* source) {
    return QCoreApplication::translate("SystemStatsWidget", source);
}

} // namespace

// Without a reading the row keeps its place, with a dash and an empty bar. The other three
// builders do the same, so the list keeps its length and order and a row's position can decide
// whether it is shown.
SystemStatMetric SystemStatsWidget::cpuStatMetric(const std::optional<SystemCPUUsage>& usage) {
    if (!usage) return {QStringLiteral("cpu"), text("CPU"), dash, std::nullopt, 0, systemWidgetAccentColor()};
    const double f = CPUWidget::total(*usage);
    return {QStringLiteral("cpu"), text("CPU"), formatPercent(f), std::nullopt, f, CPUWidget::usageTint(f)};
}

SystemStatMetric SystemStatsWidget::memoryStatMetric(const std::optional<SystemMemoryUsage>& usage) {
    if (!usage) return {QStringLiteral("memory"), text("RAM"), dash, std::nullopt, 0, SystemTints::green()};
    const double f = MemorySampler::usedFraction(*usage);
    return {QStringLiteral("memory"),
            text("RAM"),
            formatPercent(f),
            std::nullopt,
            f,
            MemoryWidget::pressureColor(usage->pressure)};
}

// A download rate has no fixed full scale, so its bar is measured against the peak passed in. This
// is the one metric with a compact value, which paint() picks where space is short.
SystemStatMetric SystemStatsWidget::networkStatMetric(const std::optional<double>& download, double peak) {
    if (!download) return {QStringLiteral("network"), text("Net"), dash, dash, 0, SystemTints::blue()};
    // A peak of 1 or less is not used as a divisor, which also keeps zero out of the division. A
    // rate of 500 against a peak of 2000 fills 0.25 of the bar, and a rate above the peak stops at
    // 1.
    const double fraction = std::min(peak > 1 ? *download / peak : *download, 1.0);
    return {QStringLiteral("network"), text("Net"),        byteRateText(*download), compactByteRateText(*download),
            std::max(fraction, 0.0),   SystemTints::blue()};
}

SystemStatMetric SystemStatsWidget::diskStatMetric(const std::optional<SystemVolume>& volume) {
    if (!volume) return {QStringLiteral("disk"), text("Disk"), dash, std::nullopt, 0, SystemTints::purple()};
    const double f = StorageWidgetView::usedFraction(*volume);
    return {QStringLiteral("disk"),
            text("Disk"),
            formatPercent(f),
            std::nullopt,
            f,
            volumeUsageTint(volume->total, volume->available)};
}

// Compares the side along the layout's direction with the short side. A horizontal slot of 160 ×
// 60 passes, as 160 is over 150, while one of 150 × 60 does not. The factor has to match the one
// arrangement() uses for two columns, or the Disk row could be painted without the disk being
// read.
bool SystemStatsView::showsDisk(const WidgetLayout& layout) {
    const double w = layout.size.width();
    const double h = layout.size.height();
    return (layout.isVertical ? h : w) > 2.5 * std::min(w, h);
}

// With a short side of 60, a horizontal slot gets cells at a width of 60, bar rows at 100 and two
// columns at 160. A vertical slot of 60 × 100 gets tall rows.
SystemStatsView::Arrangement SystemStatsView::arrangement() const {
    const double w = layout.size.width();
    const double h = layout.size.height();
    const double m = std::min(w, h);
    const double d = layout.isVertical ? h : w;
    // Tested first because a vertical 60 × 200 slot also passes the 2.5 test below and would then
    // be split into two columns within a width of 60.
    if (h > 1.2 * w && d > 1.5 * m) return Arrangement::tallRows;
    if (d > 2.5 * m) return Arrangement::twoColumns;
    if (d > 1.5 * m) return Arrangement::barRows;
    return Arrangement::cells;
}

bool SystemStatsView::drawsSameAs(const SystemStatsView& other) const {
    if (layout != other.layout) return false;
    // Rows beyond the shown count are left out, so a change in a hidden Disk row causes no
    // repaint.
    const std::size_t n = std::min(shownCount(), metrics.size());
    if (std::min(other.shownCount(), other.metrics.size()) != n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        SystemStatMetric a = metrics[i];
        SystemStatMetric b = other.metrics[i];
        // The copies get rounded fractions so that the plain comparison can still cover the
        // remaining fields. Fractions of 0.5 and 0.5001 both become 1024 and count as equal, while
        // 0.501 becomes 1026 and counts as a change.
        a.fraction = std::round(std::clamp(a.fraction, 0.0, 1.0) * 2048);
        b.fraction = std::round(std::clamp(b.fraction, 0.0, 1.0) * 2048);
        if (a != b) return false;
    }
    return true;
}

std::size_t SystemStatsView::shownCount() const {
    std::size_t count = 2;
    switch (arrangement()) {
    case Arrangement::tallRows:
        // Tall rows start at 1.5 times the short side but the disk at 2.5 times, so a vertical 60
        // × 100 slot shows three rows and a 60 × 160 one shows four.
        count = showsDisk(layout) ? 4 : 3;
        break;
    case Arrangement::twoColumns:
        count = 4;
        break;
    case Arrangement::barRows:
        count = 3;
        break;
    case Arrangement::cells:
        count = 2;
        break;
    }
    // paint() indexes metrics up to this count, so it must not exceed the list's length.
    return std::min(count, metrics.size());
}

// Sizes derive from the short side m, so the tile scales with the slot. The lambdas build the
// texts and bars, and the switch places them for the chosen arrangement.
void SystemStatsView::paint(QPainter& painter, const QPalette& palette) const {
    const double w = layout.size.width();
    const double h = layout.size.height();
    const double m = std::min(w, h);
    if (m <= 0) return;
    const std::size_t n = shownCount();
    const auto labelOf = [&](const SystemStatMetric& metric) {
        return SystemFaceText{metric.label, systemFaceFont(WidgetTextStyle::caption2, m, QFont::DemiBold),
                              widgetForeground(palette, WidgetForeground::secondary)};
    };
    // Returns the text with the scale it may shrink to: 0.8 for the compact form, 0.5 for the full
    // one. The compact form is used when the metric has one and either the caller asks for it or
    // the short side is under 60.
    const auto valueOf = [&](const SystemStatMetric& metric, bool compact) {
        const bool useCompact = metric.compactValue && (compact || m < 60);
        return std::pair{SystemFaceText{useCompact ? *metric.compactValue : metric.value,
                                        systemFaceFont(WidgetTextStyle::caption2, m, QFont::Bold),
                                        widgetForeground(palette, WidgetForeground::primary)},
                         useCompact ? 0.8 : 0.5};
    };
    const auto bar = [&](const SystemStatMetric& metric, const QRectF& rect, double thickness) {
        WidgetProgressBar{metric.fraction, metric.tint, thickness}.paint(painter, rect, palette);
    };
    // A cell: label and value on a line, the bar under them.
    const auto cellHeight = [&](const SystemStatMetric& metric) {
        // Must add up to what cell() lays out below, since callers centre and step their cells by
        // this height. With m at 60 that is the label's height, a gap of 1.8 and a bar of 4.5.
        return labelOf(metric).height() + 0.03 * m + std::max(0.075 * m, 3.0);
    };
    const auto cell = [&](const SystemStatMetric& metric, const QRectF& rect) {
        const SystemFaceText label = labelOf(metric);
        const auto [value, scale] = valueOf(metric, false);
        // Label and value share the line: both shrink by one factor until they fit with the gap between them, each
        // no further than its least size, and a slot too small for both at their least shrinks them on together:
        // neither is cut to a stub ("C…").
        constexpr double gap = 2;
        const double room = std::max(rect.width() - gap - 2, 0.0); // a pixel of slack for each text's fitting
        const double natural = label.width() + value.width();
        // In a cell 54 wide the room is 50. A label of 30 and a full value of 50 need 80, so the
        // factor is 0.625, which is above both least scales and makes the pair fit exactly.
        const double factor = natural > room && natural > 0 ? room / natural : 1.0;
        double labelScale = std::max(factor, 0.6);
        double valueScale = std::max(factor, scale);
        const double least = label.width() * labelScale + value.width() * valueScale;
        // With room for 50, a label of 30 and a compact value of 40 give a factor of 0.71, but the
        // value is held at 0.8. The sum of 21.4 and 32 is too wide, so both shrink by a further
        // 0.94, to about 20 and 30.
        if (least > room && least > 0) {
            labelScale *= room / least;
            valueScale *= room / least;
        }
        // The value takes one of the two slack pixels and is set against the right edge. The
        // label's rectangle gets what remains after the gap, including the other pixel.
        const double valueWidth = std::min(value.width() * valueScale + 1, rect.width());
        value.paint(painter, QRectF(rect.right() - valueWidth, rect.top(), valueWidth, label.height()), Qt::AlignRight,
                    valueScale);
        label.paint(painter,
                    QRectF(rect.left(), rect.top(), std::max(rect.width() - valueWidth - gap, 0.0), label.height()),
                    Qt::AlignLeft, labelScale);
        const double thickness = std::max(0.075 * m, 3.0);
        bar(metric, QRectF(rect.left(), rect.top() + label.height() + 0.03 * m, rect.width(), thickness), thickness);
    };

    switch (arrangement()) {
    case Arrangement::tallRows: {
        const double padX = 0.12 * m;
        const double padY = 0.1 * m;
        const double thickness = std::max(0.07 * m, 3.0);
        std::vector<double> heights;
        double total = 0;
        for (std::size_t i = 0; i < n; ++i) {
            // Measured with the compact value, as the painting loop below uses it too; the two
            // have to agree or the rows drift from their heights.
            const double row =
                labelOf(metrics[i]).height() + valueOf(metrics[i], true).first.height() + 0.05 * m + thickness;
            heights.push_back(row);
            total += row;
        }
        // The free height spreads between the rows, at least 0.04 × m each.
        const double gap = n > 1 ? std::max((h - 2 * padY - total) / double(n - 1), 0.04 * m) : 0;
        // A single row has no gap to absorb the free height, so it is centred. With h at 200, a
        // padding of 6 and three rows totalling 120, the gaps are 34 each and the last row ends at
        // 194.
        double y = n > 1 ? padY : h / 2 - total / 2;
        for (std::size_t i = 0; i < n; ++i) {
            const SystemStatMetric& metric = metrics[i];
            const SystemFaceText label = labelOf(metric);
            const auto [value, scale] = valueOf(metric, true);
            const QRectF column(padX, y, w - 2 * padX, heights[i]);
            label.paint(painter, QRectF(column.left(), y, column.width(), label.height()), Qt::AlignLeft, 0.6);
            value.paint(painter, QRectF(column.left(), y + label.height(), column.width(), value.height()),
                        Qt::AlignLeft, scale);
            bar(metric,
                QRectF(column.left(), y + label.height() + value.height() + 0.05 * m, column.width(), thickness),
                thickness);
            y += heights[i] + gap;
        }
        return;
    }
    case Arrangement::twoColumns: {
        const double pad = 0.1 * m;
        const double spacing = 0.2 * m;
        // The two columns share what the padding and the space between them leave: a 160 × 60 slot
        // gives each 68.
        const double columnWidth = (w - 2 * pad - spacing) / 2;
        for (int c = 0; c < 2; ++c) {
            // The list fills column by column, so CPU and RAM stand on the left, Net and Disk on
            // the right.
            const std::size_t first = std::size_t(c) * 2;
            if (first >= n) break;
            const std::size_t last = std::min(first + 2, n);
            double stack = 0;
            for (std::size_t i = first; i < last; ++i)
                stack += cellHeight(metrics[i]) + (i > first ? 0.1 * m : 0);
            // Each column is centred by its own stack, so a column holding a single cell has it at
            // mid-height.
            double y = h / 2 - stack / 2;
            for (std::size_t i = first; i < last; ++i) {
                cell(metrics[i],
                     QRectF(pad + double(c) * (columnWidth + spacing), y, columnWidth, cellHeight(metrics[i])));
                y += cellHeight(metrics[i]) + 0.1 * m;
            }
        }
        return;
    }
    case Arrangement::barRows: {
        const double pad = 0.1 * m;
        const double spacing = 0.07 * m;
        const double thickness = std::max(0.075 * m, 3.0);
        // The first label's height serves as the line height of all the rows.
        const double row = labelOf(metrics.front()).height();
        const double stack = double(n) * row + double(n - 1) * spacing;
        double y = h / 2 - stack / 2;
        for (std::size_t i = 0; i < n; ++i, y += row + spacing) {
            const SystemStatMetric& metric = metrics[i];
            const auto [value, scale] = valueOf(metric, false);
            // Label and value get fixed widths rather than their texts' own, so the bars start and
            // end at the same place in each row and do not move as the values change.
            const double labelWidth = 0.5 * m;
            const double valueWidth = 0.75 * m;
            labelOf(metric).paint(painter, QRectF(pad, y, labelWidth, row), Qt::AlignLeft, 0.6);
            const double barLeft = pad + labelWidth + 0.08 * m;
            const double barRight = w - pad - valueWidth - 0.08 * m;
            // The bar gets what the fixed parts leave, w - 1.61 × m: 23.4 in a 120 × 60 slot. In a
            // slot of 95 × 60 the difference is negative, and the maximum turns it into a width of
            // zero.
            bar(metric, QRectF(barLeft, y + row / 2 - thickness / 2, std::max(barRight - barLeft, 0.0), thickness),
                thickness);
            value.paint(painter, QRectF(w - pad - valueWidth, y, valueWidth, row), Qt::AlignRight, scale);
        }
        return;
    }
    case Arrangement::cells: {
        const double pad = 0.06 * m;
        double stack = 0;
        for (std::size_t i = 0; i < n; ++i)
            stack += cellHeight(metrics[i]) + (i > 0 ? 0.1 * m : 0);
        // The gaps counted in the stack lie between cells only, so the step added after the last
        // cell does not shift the centring.
        double y = h / 2 - stack / 2;
        for (std::size_t i = 0; i < n; ++i) {
            cell(metrics[i], QRectF(pad, y, w - 2 * pad, cellHeight(metrics[i])));
            y += cellHeight(metrics[i]) + 0.1 * m;
        }
        return;
    }
    }
}

namespace {

// The face: the three shared samplers leased and refreshed together every 2 s while seen, and the startup disk read
// by a sampler of its own at most once a minute while the Disk row shows.
class SystemStatsLiveView : public BuiltInWidgetFace {
public:
    explicit SystemStatsLiveView(BuiltInWidgetContext context)
        : m_context(std::move(context)) {
        // The disk sampler is a member of the face, not a leased one, so it can be connected
        // before any lease.
        connect(&m_storage, &StorageSampler::startupChanged, this, &SystemStatsLiveView::samplesChanged);
        // The action holds the face weakly. If the face is gone when it runs, `done` is still
        // called, so the pass is reported as over.
        QPointer<SystemStatsLiveView> self(this);
        auto* sampling = new SystemSamplingModifier(
            *this, {SystemSamplerKey::cpu, SystemSamplerKey::memory, SystemSamplerKey::network}, 2,
            [self](std::function<void()> done) { self ? self->refresh(std::move(done)) : done(); });
        // Looks the samplers up when the lease exists, not at construction, and skips any the
        // registry does not return.
        const auto watch = [this] {
            if (const auto cpu = SystemSamplerRegistry::cpuSampler())
                connect(cpu.get(), &CPUSampler::usageChanged, this, &SystemStatsLiveView::samplesChanged);
            if (const auto memory = SystemSamplerRegistry::memorySampler())
                connect(memory.get(), &MemorySampler::usageChanged, this, &SystemStatsLiveView::samplesChanged);
            if (const auto network = SystemSamplerRegistry::networkSampler()) {
                connect(network.get(), &NetworkSampler::downloadChanged, this, &SystemStatsLiveView::samplesChanged);
                connect(network.get(), &NetworkSampler::historyChanged, this, &SystemStatsLiveView::samplesChanged);
            }
        };
        // The modifier's constructor may already have taken the lease and emitted `leased` before
        // anything could connect. whenLeased() covers that case by running the watch at once.
        sampling->whenLeased(watch);
    }

    void paint(QPainter& painter, const QSizeF& size) override {
        // Taking the kept rows also clears them, so a later paint asked for by something else
        // builds fresh rows instead of drawing old ones.
        std::optional<SystemStatsView> next = std::exchange(m_next, std::nullopt);
        // Kept rows are good for the size they were built for. After a resize the rows are built
        // again, as the size decides the arrangement.
        SystemStatsView shown = next && next->layout.size == size ? std::move(*next) : view(size);
        shown.paint(painter, QApplication::palette());
        // Remembers what is on screen; samplesChanged() compares the next readings with it.
        m_painted = std::move(shown);
    }

private:
    // Reads the samplers' present values and starts no refresh. The order of the metrics matters:
    // small slots drop rows from the end, so the disk goes first and the network next.
    SystemStatsView view(const QSizeF& size) const {
        const auto cpu = SystemSamplerRegistry::existing<CPUSampler>(SystemSamplerKey::cpu);
        const auto memory = SystemSamplerRegistry::existing<MemorySampler>(SystemSamplerKey::memory);
        const auto network = SystemSamplerRegistry::existing<NetworkSampler>(SystemSamplerKey::network);
        return {{SystemStatsWidget::cpuStatMetric(cpu ? cpu->usage() : std::nullopt),
                 SystemStatsWidget::memoryStatMetric(memory ? memory->usage() : std::nullopt),
                 SystemStatsWidget::networkStatMetric(network ? network->download() : std::nullopt,
                                                      network ? network->peak() : NetworkSampler::minimumPeak),
                 SystemStatsWidget::diskStatMetric(m_storage.startup())},
                WidgetLayout{size, m_context.isVertical}};
    }

    // A sampler published: repaints unless the rows would be drawn as they were.
    void samplesChanged() {
        // Before the first paint there are no rows and no size to compare with, so the repaint is
        // requested outright.
        if (m_painted) {
            if (!keepForRepaint(view(m_painted->layout.size), m_next, *m_painted)) return;
        }
        Q_EMIT repaintRequested();
    }

    void refresh(std::function<void()> done) {
        const auto cpu = SystemSamplerRegistry::cpuSampler();
        const auto memory = SystemSamplerRegistry::memorySampler();
        const auto network = SystemSamplerRegistry::networkSampler();
        // Ending the pass here matters: a return without `done` would leave the caller's pass
        // open.
        if (!cpu || !memory || !network) return done();
        // The three passes run side by side; the disk and the hover text follow once all have ended.
        auto remaining = std::make_shared<int>(3);
        QPointer<SystemStatsLiveView> self(this);
        // Each sampler gets a copy of this callback, and the copies share one counter. They also
        // hold the samplers, which keeps the references passed to afterPasses() valid even if the
        // registry lets go of them meanwhile.
        const auto oneDone = [self, remaining, cpu, memory, done]() {
            // The counter goes 3, 2, 1, 0, and the call that reaches 0 goes on, whichever sampler
            // is last. It is a plain int, so the callbacks must not run at the same time on
            // different threads.
            if (--*remaining > 0) return;
            if (!self) return done();
            self->afterPasses(*cpu, *memory, done);
        };
        // The interval repeats the 2 s given to the modifier in the constructor; change them
        // together.
        cpu->refresh(2, oneDone);
        memory->refresh(2, oneDone);
        network->refresh(2, oneDone);
    }

    void afterPasses(const CPUSampler& cpu, const MemorySampler& memory, std::function<void()> done) {
        // The text names both values, so it is left as it was until both readings exist.
        if (cpu.usage() && memory.usage())
            setSystemWidgetTooltip(
                m_context.instanceId,
                SafeLocalizedFormat::format("CPU %@, Memory %@", formatPercent(CPUWidget::total(*cpu.usage())),
                                            formatPercent(MemorySampler::usedFraction(*memory.usage()))));
        const platform::Platform* platform = SystemSamplerRegistry::platform();
        // A slot without the Disk row ends the pass here and leaves the disk alone.
        if (!platform || !SystemStatsView::showsDisk(m_context.layout())) return done();
        const auto now = platform->clock().monotonicNow();
        // The tick comes every 2 s, so most passes stop here. The first one gets through because
        // no time is stored yet.
        if (m_lastStorageSample && platform::seconds(now - *m_lastStorageSample) <= samplingInterval(60)) return done();
        // Stored before the read starts, so the minute runs from start to start however long the
        // read takes.
        m_lastStorageSample = now;
        // `done` is handed on, which makes the disk read part of the same pass.
        m_storage.refresh(false, std::move(done));
    }

    BuiltInWidgetContext m_context;
    StorageSampler m_storage;
    std::optional<std::chrono::nanoseconds> m_lastStorageSample;
    std::optional<SystemStatsView> m_painted;
    // The changed rows a publication built, drawn by the paint it asked for.
    std::optional<SystemStatsView> m_next;
};

} // namespace

QString SystemStatsWidget::name() const {
    return text("System Stats");
}

QStringList SystemStatsWidget::keywords() const {
    return {text("CPU"), text("memory"), text("network"), text("disk"), text("monitor")};
}

// The returned face has a disk sampler of its own, while the other three samplers are shared with
// other faces through the registry.
std::unique_ptr<BuiltInWidgetFace> SystemStatsWidget::dockView(const BuiltInWidgetContext& context) const {
    return std::make_unique<SystemStatsLiveView>(context);
}

BuiltInWidgetTap SystemStatsWidget::tap(const BuiltInWidgetContext&) const {
    return activityMonitorTap();
}

std::optional<QString> SystemStatsWidget::tooltip(const BuiltInWidgetContext& context) const {
    return systemWidgetTooltip(context);
}

} // namespace quayline
