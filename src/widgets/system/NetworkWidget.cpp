/*
 * Draws the network widget in four styles, each arranged for tall, wide and compact slots. The
 * live face builds a view from the sampler's current rates and histories at each paint, lets it
 * paint itself and keeps it. When the sampler signals a change, a fresh view is compared with the
 * kept one, and a repaint is requested only if the two would look different. Within a paint, texts
 * are first measured at full size, a common scale is chosen from that, and positions are worked
 * out from the scaled texts.
 */
#include "widgets/system/NetworkWidget.h"

#include "core/SafeLocalizedFormat.h"
#include "widgets/framework/BuiltInWidgetFace.h"
#include "widgets/system/NetworkSampler.h"
#include "widgets/system/SystemFacePainting.h"
#include "widgets/system/SystemMetricFormatting.h"
#include "widgets/system/SystemMetricViews.h"
#include "widgets/system/SystemPanels.h"
#include "widgets/system/SystemSamplerRegistry.h"
#include "widgets/system/SystemSamplingModifier.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace quayline {

namespace {

// What the painter needs to draw one direction of traffic. history points into the snapshot given
// to downloadOf or uploadOf, so a Direction must not outlive that snapshot.
struct Direction {
    QString plainArrow;
    QString filledArrow;
    QColor tint;
    std::optional<double> rate;
    const std::vector<double>* history;
    QString label;
};

Direction downloadOf(const NetworkSnapshot& snapshot) {
    return {QStringLiteral("arrow.down"), QStringLiteral("arrow.down.circle.fill"), SystemTints::blue(),
            snapshot.download, &snapshot.downloadHistory, QCoreApplication::translate("NetworkWidget", "Download")};
}

Direction uploadOf(const NetworkSnapshot& snapshot) {
    return {QStringLiteral("arrow.up"), QStringLiteral("arrow.up.circle.fill"), SystemTints::orange(), snapshot.upload,
            &snapshot.uploadHistory, QCoreApplication::translate("NetworkWidget", "Upload")};
}

SystemChart trafficChart(const NetworkSnapshot& snapshot) {
    // Both curves are drawn against the one peak, so their heights can be compared with each
    // other.
    return {snapshot.downloadHistory, SystemTints::blue(), snapshot.peak, snapshot.uploadHistory, SystemTints::orange()};
}

// Scales the curve to its own direction's largest value, so heavy traffic the other way doesn't
// flatten it. The floor keeps a trickle low: a history that peaks at 20,000 is still drawn against
// 65,536.
SystemChart directionChart(const Direction& direction) {
    double largest = 0;
    for (double value : *direction.history) largest = std::max(largest, value);
    return {*direction.history, direction.tint, std::max(NetworkSampler::minimumPeak, largest), std::nullopt,
            SystemTints::orange()};
}

// The faces' painter: the slot's measures and the texts every part is built from.
struct FacePainter {
    QPainter& painter;
    const QPalette& palette;
    double w;
    double h;
    double m;
    // Texts shrink together, down to half, where a stack of them would not fit the slot.
    double scale = 1;

    QFont font(WidgetTextStyle style, double reference, QFont::Weight weight = QFont::Normal) const {
        QFont scaled = systemFaceFont(style, reference, weight);
        // An 11 px font at scale 0.5 gives 5.5 and is rounded to 6 px. The lower bound of 1 keeps
        // the size valid for Qt, which accepts only pixel sizes above zero.
        if (scale < 1) scaled.setPixelSize(std::max(1, int(std::lround(scaled.pixelSize() * scale))));
        return scaled;
    }
    // `needed` measured unscaled.
    void fit(double needed, double available) {
        // Needing 120 with 90 available gives 0.75. Needing 300 with 90 gives 0.3, which is raised
        // to 0.5, so a stack can still be larger than its slot.
        scale = needed > available && needed > 0 ? std::max(0.5, available / needed) : 1;
    }

    QColor primary() const { return widgetForeground(palette, WidgetForeground::primary); }
    QColor secondary() const { return widgetForeground(palette, WidgetForeground::secondary); }
    // The font follows the current scale, so the same call on the unscaled painter and on the
    // fitted one can give texts of different heights.
    SystemFaceText number(const Direction& d, WidgetTextStyle style, double reference) const {
        return {NetworkWidget::numberText(d.rate), font(style, reference, QFont::Bold), primary()};
    }
    SystemFaceText unit(const Direction& d, double reference) const {
        return {NetworkWidget::unitText(d.rate), font(WidgetTextStyle::caption2, reference, QFont::Medium), secondary()};
    }
    SystemFaceText label(const Direction& d) const {
        return {d.label, font(WidgetTextStyle::caption2, m, QFont::Medium), secondary()};
    }

    // Arrow, number and unit side by side, the two texts one above the other.
    double directionRowHeight(const Direction& d) const {
        // The unit is drawn 0.03 of the short side up into the number's line. directionRow uses
        // the same overlap, and the two must stay equal or the rows no longer fill the height
        // reserved for them.
        return std::max(0.2 * m, number(d, WidgetTextStyle::caption, m).height() + unit(d, 0.9 * m).height() - 0.03 * m);
    }
    void directionRow(const Direction& d, const QRectF& rect) const {
        const double arrow = 0.2 * m;
        paintSystemFaceSymbol(painter, d.plainArrow, QPointF(rect.left() + arrow / 2, rect.center().y()), arrow, d.tint);
        const SystemFaceText n = number(d, WidgetTextStyle::caption, m);
        const SystemFaceText u = unit(d, 0.9 * m);
        const double left = rect.left() + arrow + 0.04 * m;
        // Centres the number and unit as one block beside the arrow, which is centred on the same
        // middle line.
        const double top = rect.center().y() - (n.height() + u.height() - 0.03 * m) / 2;
        n.paint(painter, QRectF(left, top, rect.right() - left, n.height()), Qt::AlignLeft, 0.5);
        u.paint(painter, QRectF(left, top + n.height() - 0.03 * m, rect.right() - left, u.height()), Qt::AlignLeft, 0.5);
    }

    // Arrow (and label) over number over unit.
    double directionColumnHeight(const Direction& d) const {
        // The first term is the header line with the arrow. The label adds nothing, because it
        // sits beside the arrow and is painted within the arrow's height.
        return 0.16 * m + number(d, WidgetTextStyle::callout, m).height() + unit(d, m).height();
    }
    void directionColumn(const Direction& d, const QRectF& rect, bool centred) const {
        const Qt::Alignment alignment = centred ? Qt::AlignHCenter : Qt::AlignLeft;
        const double arrow = 0.16 * m;
        double y = rect.center().y() - directionColumnHeight(d) / 2;
        // A label appears only in left-aligned columns, and only from a short side of 60 up; the
        // centred columns of a tall slot show the arrow alone.
        const bool labelled = !centred && m >= 60;
        const SystemFaceText l = label(d);
        const double headerWidth = arrow + (labelled ? 0.04 * m + l.width() : 0);
        // Centred columns have no label, so headerWidth is the arrow's width here and the arrow
        // itself lands in the middle.
        const double headerLeft = centred ? rect.center().x() - headerWidth / 2 : rect.left();
        paintSystemFaceSymbol(painter, d.plainArrow, QPointF(headerLeft + arrow / 2, y + arrow / 2), arrow, d.tint);
        if (labelled)
            l.paint(painter, QRectF(headerLeft + arrow + 0.04 * m, y, rect.right() - headerLeft - arrow, arrow),
                    Qt::AlignLeft, 0.5);
        y += arrow;
        const SystemFaceText n = number(d, WidgetTextStyle::callout, m);
        n.paint(painter, QRectF(rect.left(), y, rect.width(), n.height()), alignment, 0.5);
        y += n.height();
        const SystemFaceText u = unit(d, m);
        u.paint(painter, QRectF(rect.left(), y, rect.width(), u.height()), alignment, 0.5);
    }

    // Arrow and the whole rate text on one line.
    double chartRateRowHeight() const {
        // Measured from the font and not from a rate's text, so the height doesn't depend on the
        // direction or its current value.
        return std::max(0.16 * m, QFontMetricsF(font(WidgetTextStyle::caption2, m, QFont::Bold)).height());
    }
    void chartRateRow(const Direction& d, const QRectF& rect) const {
        const double arrow = 0.16 * m;
        paintSystemFaceSymbol(painter, d.plainArrow, QPointF(rect.left() + arrow / 2, rect.center().y()), arrow, d.tint);
        const SystemFaceText rate{NetworkWidget::rateText(d.rate),
                                  font(WidgetTextStyle::caption2, m, QFont::Bold), primary()};
        const double left = rect.left() + arrow + 0.03 * m;
        rate.paint(painter, QRectF(left, rect.top(), rect.right() - left, rect.height()), Qt::AlignLeft, 0.5);
    }
};

} // namespace

NetworkSnapshot NetworkSnapshot::of(const NetworkSampler* sampler) {
    // Without a sampler the face still paints, from a default snapshot.
    if (!sampler) return {};
    return {sampler->download(), sampler->upload(), sampler->downloadHistory(), sampler->uploadHistory(),
            sampler->peak()};
}

// The slot's long direction must be more than 2.5 times its short side: 120 by 40 has room in a
// horizontal layout, 100 by 40 just misses. A horizontal slot that is taller than wide never
// qualifies, since its width is then the short side.
bool NetworkWidgetView::hasRoomForChart() const {
    const double w = layout.size.width();
    const double h = layout.size.height();
    return (layout.isVertical ? h : w) > 2.5 * std::min(w, h);
}

// Compares what would be seen rather than the raw values. A rate that moves by less than its text
// shows doesn't count as a change.
bool NetworkWidgetView::drawsSameAs(const NetworkWidgetView& other) const {
    if (style != other.style || layout != other.layout) return false;
    // The faces print a rate in two ways, as one text or as separate number and unit, so all three
    // texts have to agree.
    const auto sameRate = [](const std::optional<double>& a, const std::optional<double>& b) {
        return NetworkWidget::rateText(a) == NetworkWidget::rateText(b) &&
               NetworkWidget::numberText(a) == NetworkWidget::numberText(b) &&
               NetworkWidget::unitText(a) == NetworkWidget::unitText(b);
    };
    if (!sameRate(snapshot.download, other.snapshot.download) || !sameRate(snapshot.upload, other.snapshot.upload))
        return false;
    // Has to match the arrangements in paint: the chart style draws a chart in every shape, the
    // others only with room and outside the compact shape. If paint gains a chart that this
    // misses, the chart stops following its history while the rate texts stay the same.
    const bool chart = style == NetworkWidgetStyle::chart ||
                       (hasRoomForChart() && layout.shape() != WidgetLayout::Shape::compact);
    return !chart || (snapshot.downloadHistory == other.snapshot.downloadHistory &&
                      snapshot.uploadHistory == other.snapshot.uploadHistory && snapshot.peak == other.snapshot.peak);
}

void NetworkWidgetView::paint(QPainter& painter, const QPalette& palette) const {
    const double w = layout.size.width();
    const double h = layout.size.height();
    const double m = std::min(w, h);
    // An empty slot has nothing to draw, and the sizes below are all multiples of this short side.
    if (m <= 0) return;
    // Stays at scale 1 for the whole paint, because fit expects full-size measures. The copy below
    // is the one that gets scaled.
    const FacePainter unscaled{painter, palette, w, h, m};
    const WidgetLayout::Shape shape = layout.shape();
    const bool chart = hasRoomForChart();
    const Direction down = downloadOf(snapshot);
    const Direction up = uploadOf(snapshot);

    FacePainter face = unscaled;
    if (style == NetworkWidgetStyle::both) {
        if (shape == WidgetLayout::Shape::tall) {
            // The gaps, the arrows and the chart are part of the needed height but don't shrink;
            // the scale reaches the texts alone.
            face.fit(unscaled.directionColumnHeight(down) + unscaled.directionColumnHeight(up) +
                                        0.16 * m + (chart ? 0.16 * m + 0.7 * m : 0),
                                    h);
            const double padding = 0.04 * m;
            const double spacing = 0.16 * m;
            const double stack = face.directionColumnHeight(down) + spacing + face.directionColumnHeight(up) +
                                 (chart ? spacing + 0.7 * m : 0);
            // The stack is centred, so one that is still too tall after scaling sticks out equally
            // at both ends.
            double y = h / 2 - stack / 2;
            face.directionColumn(down, QRectF(padding, y, w - 2 * padding, face.directionColumnHeight(down)), true);
            y += face.directionColumnHeight(down) + spacing;
            face.directionColumn(up, QRectF(padding, y, w - 2 * padding, face.directionColumnHeight(up)), true);
            y += face.directionColumnHeight(up) + spacing;
            if (chart) trafficChart(snapshot).paint(painter, QRectF(padding, y, w - 2 * padding, 0.7 * m), palette);
        } else if (shape == WidgetLayout::Shape::wide) {
            const double padding = 0.08 * m;
            const double spacing = 0.14 * m;
            // The columns stand side by side, so the height of one decides the scale for both.
            face.fit(unscaled.directionColumnHeight(down), 0.96 * h);
            const double chartWidth = chart ? 0.36 * w : 0;
            // With a chart there are two gaps, one between the columns and one before the chart. A
            // slot of 300 by 60 has padding 4.8, gaps of 8.4 and a chart 108 wide, which leaves
            // 165.6, or 82.8 for each column.
            const double columns = w - 2 * padding - (chart ? chartWidth + 2 * spacing : spacing);
            const double column = columns / 2;
            face.directionColumn(down, QRectF(padding, 0, column, h), false);
            face.directionColumn(up, QRectF(padding + column + spacing, 0, column, h), false);
            if (chart)
                trafficChart(snapshot).paint(painter, QRectF(w - padding - chartWidth, h / 2 - 0.35 * m, chartWidth, 0.7 * m),
                                             palette);
        } else {
            const double padding = 0.02 * m;
            const double spacing = 0.08 * m;
            // The compact shape stacks two rows and no chart, and keeps 4 % of the height free.
            face.fit(unscaled.directionRowHeight(down) + spacing + unscaled.directionRowHeight(up), 0.96 * h);
            const double stack = face.directionRowHeight(down) + spacing + face.directionRowHeight(up);
            const double top = h / 2 - stack / 2;
            face.directionRow(down, QRectF(padding, top, w - 2 * padding, face.directionRowHeight(down)));
            face.directionRow(up, QRectF(padding, top + face.directionRowHeight(down) + spacing, w - 2 * padding,
                                         face.directionRowHeight(up)));
        }
        return;
    }

    if (style == NetworkWidgetStyle::download || style == NetworkWidgetStyle::upload) {
        const Direction& d = style == NetworkWidgetStyle::download ? down : up;
        if (shape == WidgetLayout::Shape::tall) {
            const double spacing = 0.1 * m;
            const double symbol = 0.5 * m;
            // The symbol takes half the short side at any scale, so the number and unit alone give
            // way when the slot is short.
            face.fit(symbol + spacing + unscaled.number(d, WidgetTextStyle::callout, m).height() +
                                        unscaled.unit(d, m).height() + (chart ? spacing + 0.7 * m : 0),
                                    h);
            const SystemFaceText n = face.number(d, WidgetTextStyle::callout, m);
            const SystemFaceText u = face.unit(d, m);
            // Measured again with the scaled texts; the unscaled sum above would put the stack too
            // high once the texts have shrunk.
            const double stack = symbol + spacing + n.height() + u.height() + (chart ? spacing + 0.7 * m : 0);
            double y = h / 2 - stack / 2;
            paintSystemFaceSymbol(painter, d.filledArrow, QPointF(w / 2, y + symbol / 2), symbol, d.tint);
            y += symbol + spacing;
            n.paint(painter, QRectF(0, y, w, n.height()), Qt::AlignHCenter, 0.5);
            y += n.height();
            u.paint(painter, QRectF(0, y, w, u.height()), Qt::AlignHCenter, 0.5);
            y += u.height() + spacing;
            if (chart) directionChart(d).paint(painter, QRectF(0.04 * m, y, w - 0.08 * m, 0.7 * m), palette);
        } else if (shape == WidgetLayout::Shape::wide) {
            const double padding = 0.08 * m;
            const double spacing = 0.14 * m;
            const double symbol = 0.62 * m;
            paintSystemFaceSymbol(painter, d.filledArrow, QPointF(padding + symbol / 2, h / 2), symbol, d.tint);
            const double chartWidth = chart ? 0.36 * w : 0;
            const double left = padding + symbol + spacing;
            const double right = w - padding - (chart ? chartWidth + spacing : 0);
            const bool labelled = m >= 60;
            // Fitted by width here, not height, because number and unit share one line with a gap
            // of 2 between them.
            face.fit(unscaled.number(d, WidgetTextStyle::title3, m).width() + 2 + unscaled.unit(d, m).width(),
                                    right - left);
            const SystemFaceText l = face.label(d);
            const SystemFaceText n = face.number(d, WidgetTextStyle::title3, m);
            const SystemFaceText u = face.unit(d, m);
            // The unit adds no height, since it stands beside the number.
            const double stack = (labelled ? l.height() : 0) + n.height();
            double y = h / 2 - stack / 2;
            if (labelled) {
                l.paint(painter, QRectF(left, y, right - left, l.height()), Qt::AlignLeft, 0.5);
                y += l.height();
            }
            // Number and unit on one baseline.
            const double numberWidth = std::min(n.width(), right - left);
            n.paint(painter, QRectF(left, y, numberWidth, n.height()), Qt::AlignLeft, 0.5);
            const QFontMetricsF numberMetrics(n.font);
            const QFontMetricsF unitMetrics(u.font);
            // For a number 20 high with ascent 15 and descent 5 the baseline lies at y + 10 + 5,
            // which is y + 15.
            const double baseline = y + n.height() / 2 + (numberMetrics.ascent() - numberMetrics.descent()) / 2;
            // Works back from that baseline. A unit 12 high with ascent 8 and descent 2 has 1
            // spare above its ascent, so its top goes to y + 15 - 8 - 1, which is y + 6.
            const double unitTop = baseline - unitMetrics.ascent() - (u.height() - unitMetrics.ascent() - unitMetrics.descent()) / 2;
            u.paint(painter, QRectF(left + numberWidth + 2, unitTop, std::max(right - left - numberWidth - 2, 0.0), u.height()),
                    Qt::AlignLeft, 0.5);
            // The chart is as tall as the symbol at the other end and centred on the same line.
            if (chart)
                directionChart(d).paint(painter, QRectF(w - padding - chartWidth, h / 2 - 0.31 * m, chartWidth, 0.62 * m),
                                        palette);
        } else {
            // No chart here even if hasRoomForChart is true; drawsSameAs counts on that when it
            // skips the histories.
            const double padding = 0.04 * m;
            const double spacing = 0.02 * m;
            const double symbol = 0.34 * m;
            face.fit(symbol + 2 * spacing + unscaled.number(d, WidgetTextStyle::caption, m).height() +
                                        unscaled.unit(d, 0.9 * m).height(),
                                    h);
            const SystemFaceText n = face.number(d, WidgetTextStyle::caption, m);
            const SystemFaceText u = face.unit(d, 0.9 * m);
            const double stack = symbol + 2 * spacing + n.height() + u.height();
            double y = h / 2 - stack / 2;
            paintSystemFaceSymbol(painter, d.filledArrow, QPointF(w / 2, y + symbol / 2), symbol, d.tint);
            y += symbol + spacing;
            n.paint(painter, QRectF(padding, y, w - 2 * padding, n.height()), Qt::AlignHCenter, 0.5);
            y += n.height() + spacing;
            u.paint(painter, QRectF(padding, y, w - 2 * padding, u.height()), Qt::AlignHCenter, 0.5);
        }
        return;
    }

    // The chart style.
    if (shape == WidgetLayout::Shape::tall) {
        const double padding = 0.04 * m;
        const double spacing = 0.08 * m;
        // The rates leave the chart at least a third of the slot.
        face.fit(unscaled.directionRowHeight(down) + unscaled.directionRowHeight(up) + spacing, 0.66 * h);
        double y = padding;
        face.directionRow(down, QRectF(0, y, w, face.directionRowHeight(down)));
        y += face.directionRowHeight(down) + spacing;
        face.directionRow(up, QRectF(0, y, w, face.directionRowHeight(up)));
        y += face.directionRowHeight(up) + spacing;
        // The chart gets what the rows leave. With a short side of 40, a height of 160 and rows of
        // 30, it starts at 68 and is 90.4 high, ending above the bottom padding.
        trafficChart(snapshot).paint(painter, QRectF(0, y, w, h - padding - y), palette);
    } else if (shape == WidgetLayout::Shape::wide) {
        const double padding = 0.04 * m;
        const double spacing = 0.06 * m;
        const double row = face.chartRateRowHeight();
        // Two equal halves around a gap of a tenth of the short side: a width of 200 with a short
        // side of 50 gives 95.5 each.
        const double half = (w - 2 * padding - 0.1 * m) / 2;
        face.chartRateRow(down, QRectF(padding, 0, half, row));
        face.chartRateRow(up, QRectF(padding + half + 0.1 * m, 0, half, row));
        trafficChart(snapshot).paint(painter, QRectF(padding, row + spacing, w - 2 * padding, h - row - spacing), palette);
    } else {
        // There is room for one rate line, so the upload shows only as its curve in the chart.
        const double row = face.chartRateRowHeight();
        face.chartRateRow(down, QRectF(0, 0, w, row));
        trafficChart(snapshot).paint(painter, QRectF(0, row + 0.05 * m, w, h - row - 0.05 * m), palette);
    }
}

namespace {

// The network face: its snapshot taken afresh at each paint, the sampler leased and refreshed every 2 s.
class NetworkWidgetLiveView : public BuiltInWidgetFace {
public:
    explicit NetworkWidgetLiveView(BuiltInWidgetContext context)
        : m_context(std::move(context)) {
        // The refresh callback below may be called when the face is already gone; the pointer is
        // then null, and the callback just reports that it is done.
        QPointer<NetworkWidgetLiveView> self(this);
        auto* sampling = new SystemSamplingModifier(
            *this, {SystemSamplerKey::network}, 2, [self](std::function<void()> done) {
                const std::shared_ptr<NetworkSampler> sampler = SystemSamplerRegistry::networkSampler();
                if (!self || !sampler) return done();
                const QString instanceId = self->m_context.instanceId;
                // Captures the sampler and the id instead of the face, so a pass that ends after
                // the face has closed touches nothing of it.
                sampler->refresh(2, [sampler, instanceId, done = std::move(done)] {
                    // Both rates are unset until a first measurement is published, and the hover
                    // text is left alone until then. After a failed reading they are 0, and the
                    // text says so.
                    if (sampler->download() && sampler->upload())
                        setSystemWidgetTooltip(instanceId, NetworkWidget::tooltipText(*sampler->download(), *sampler->upload()));
                    done();
                });
            });
        // The sampler is looked up when this runs, not when the face is built, and the connections
        // end with either object.
        const auto watch = [this] {
            const std::shared_ptr<NetworkSampler> sampler = SystemSamplerRegistry::networkSampler();
            if (!sampler) return;
            for (auto signal : {&NetworkSampler::downloadChanged, &NetworkSampler::uploadChanged,
                                &NetworkSampler::historyChanged})
                connect(sampler.get(), signal, this, &NetworkWidgetLiveView::samplesChanged);
        };
        sampling->whenLeased(watch);
    }

    void paint(QPainter& painter, const QSizeF& size) override {
        NetworkWidgetView shown = view(size);
        shown.paint(painter, QApplication::palette());
        // Kept after painting as the record of what is on screen, for samplesChanged to compare
        // with.
        m_painted = std::move(shown);
    }

private:
    NetworkWidgetView view(const QSizeF& size) const {
        const auto sampler = SystemSamplerRegistry::existing<NetworkSampler>(SystemSamplerKey::network);
        return {NetworkSnapshot::of(sampler.get()), NetworkWidget::style(m_context.options),
                WidgetLayout{size, m_context.isVertical}};
    }

    // A rate or the history changed: repaints unless the face would be drawn as it was.
    void samplesChanged() {
        // The signals carry no size, so the comparison uses the size last painted. Before the
        // first paint there is nothing to compare with, and a repaint is requested each time.
        if (m_painted && view(m_painted->layout.size).drawsSameAs(*m_painted)) return;
        Q_EMIT repaintRequested();
    }

    BuiltInWidgetContext m_context;
    std::optional<NetworkWidgetView> m_painted;
};

} // namespace

QString NetworkWidget::name() const {
    return QCoreApplication::translate("NetworkWidget", "Network");
}

QStringList NetworkWidget::keywords() const {
    return {QCoreApplication::translate("NetworkWidget", "download"), QCoreApplication::translate("NetworkWidget", "upload"),
            QCoreApplication::translate("NetworkWidget", "speed"), QCoreApplication::translate("NetworkWidget", "bandwidth"),
            QCoreApplication::translate("NetworkWidget", "internet")};
}

std::vector<WidgetOptionDescriptor> NetworkWidget::optionDescriptors() const {
    WidgetOptionDescriptor::Choice choice;
    // The first text of each choice is the value that style() compares with. One added here
    // without a branch there would draw as both directions.
    choice.choices = {
        {QStringLiteral("both"), QCoreApplication::translate("NetworkWidgetStyle", "Download and Upload")},
        {QStringLiteral("download"), QCoreApplication::translate("NetworkWidgetStyle", "Download")},
        {QStringLiteral("upload"), QCoreApplication::translate("NetworkWidgetStyle", "Upload")},
        {QStringLiteral("chart"), QCoreApplication::translate("NetworkWidgetStyle", "Chart")}};
    choice.default_ = QStringLiteral("both");
    return {{QStringLiteral("style"), QCoreApplication::translate("SystemWidgetOption", "Style"), choice, std::nullopt, {}}};
}

NetworkWidgetStyle NetworkWidget::style(const WidgetOptionValues& options) {
    const std::optional<WidgetOptionValue> value = options.value(QStringLiteral("style"));
    // A missing option, one that isn't text and an unknown text all end at the last return, the
    // same style as the default choice.
    const std::optional<QString> text = value ? value->stringValue() : std::nullopt;
    if (text == QLatin1String("download")) return NetworkWidgetStyle::download;
    if (text == QLatin1String("upload")) return NetworkWidgetStyle::upload;
    if (text == QLatin1String("chart")) return NetworkWidgetStyle::chart;
    return NetworkWidgetStyle::both;
}

QString NetworkWidget::numberText(const std::optional<double>& rate) {
    // An unset rate shows a dash, while a measured zero is formatted like any other number.
    return rate ? byteCountParts(*rate, ByteCountStyle::file).first : QStringLiteral("\u2013");
}

QString NetworkWidget::unitText(const std::optional<double>& rate) {
    // An unset rate borrows the unit of zero, so the unit line stays filled under the dash.
    return SafeLocalizedFormat::format("%@/s", byteCountParts(rate.value_or(0), ByteCountStyle::file).second);
}

QString NetworkWidget::rateText(const std::optional<double>& rate) {
    return rate ? byteRateText(*rate) : QStringLiteral("\u2013");
}

// Takes plain numbers, so the caller has to make sure that both rates are known.
QString NetworkWidget::tooltipText(double download, double upload) {
    return SafeLocalizedFormat::format("Download %@, Upload %@", byteRateText(download), byteRateText(upload));
}

std::unique_ptr<BuiltInWidgetFace> NetworkWidget::dockView(const BuiltInWidgetContext& context) const {
    return std::make_unique<NetworkWidgetLiveView>(context);
}

QWidget* NetworkWidget::panelView(const BuiltInWidgetContext&, std::function<void()>) const {
    return makeNetworkPanel();
}

std::optional<QString> NetworkWidget::tooltip(const BuiltInWidgetContext& context) const {
    return systemWidgetTooltip(context);
}

} // namespace quayline
