/*
 * Turns the sampler's app list into items and paints them as the dock face. The live view leases
 * the shared sampler and starts its passes; each paint builds a TopAppsWidgetView from the current
 * list, and that value decides how many apps fit, how they are arranged and where they go. The
 * view last painted is kept, so that a changed list leads to a repaint only where the picture
 * would differ. Icons are cached in the sampler, which all faces share, and hover texts are
 * written per instance when a pass ends.
 */
#include "widgets/system/TopAppsWidget.h"

#include "core/SafeLocalizedFormat.h"
#include "core/SharedFormatting.h"
#include "kit/WidgetEmptyState.h"
#include "kit/WidgetRestingGlyph.h"
#include "kit/WidgetTextStyle.h"
#include "widgets/framework/WidgetAppIcon.h"
#include "widgets/system/SystemFacePainting.h"
#include "widgets/system/SystemMetricFormatting.h"
#include "widgets/system/SystemPanels.h"
#include "widgets/system/SystemSamplerRegistry.h"
#include "widgets/system/SystemSamplingModifier.h"
#include "widgets/system/TopAppsSampler.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <algorithm>

namespace quayline {

QString TopAppItem::cpuText() const {
    // A negative share is written as zero. The decimals are chosen from the unrounded share, so
    // 9.96 still takes one and 10 takes none.
    const double value = std::max(cpuPercent, 0.0);
    return formatPercent(value / 100, value < 10 ? 1 : 0);
}

QColor TopAppItem::cpuColor(const QPalette& palette) const {
    // The limits test the unrounded share, not the written one: 89.6 is still orange.
    if (cpuPercent < 75) return widgetForeground(palette, WidgetForeground::primary);
    return cpuPercent / 100 >= 0.9 ? SystemTints::red() : SystemTints::orange();
}

void paintTopAppIcon(QPainter& painter, const std::optional<QImage>& icon, const QRectF& square,
                     const QPalette& palette) {
    // The largest square that fits, centred: a 40 × 30 rectangle at the origin gives a 30 × 30
    // frame starting 5 from the left.
    const double s = std::min(square.width(), square.height());
    const QRectF frame(square.center() - QPointF(s / 2, s / 2), QSizeF(s, s));
    if (icon && !icon->isNull()) {
        // Keeps the icon's proportions: a 64 × 32 image in a 20 × 20 frame is drawn 20 × 10, with
        // 5 free above and below.
        const QSizeF fitted = QSizeF(icon->size()).scaled(frame.size(), Qt::KeepAspectRatio);
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(frame.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted), *icon);
        painter.restore();
        return;
    }
    const double side = 0.805 * s;
    const QRectF tile(frame.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
    QColor fill = widgetForeground(palette, WidgetForeground::primary);
    fill.setAlphaF(0.12);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(tile, 0.225 * side, 0.225 * side);
    painter.fillPath(path, fill);
    painter.restore();
    WidgetRestingGlyph{QStringLiteral("terminal"), 0.5 * side, std::nullopt, std::nullopt}.paint(painter, tile, palette);
}

int TopAppsWidgetView::shownCount() const {
    const double w = layout.size.width();
    const double h = layout.size.height();
    const double m = std::min(w, h);
    // The length along the dock, measured against the slot's shorter side. A horizontal slot of
    // 120 × 48 shows two apps, since 120 is not above 2.5 × 48; at 121 it shows three. A shorter
    // list lowers the count, and no list gives 0.
    const double d = layout.isVertical ? h : w;
    const int room = d > 2.5 * m ? 3 : d > 1.5 * m ? 2 : 1;
    return items ? std::min(room, int(items->size())) : 0;
}

TopAppsWidgetView::Arrangement TopAppsWidgetView::arrangement() const {
    const double w = layout.size.width();
    const double h = layout.size.height();
    const double m = std::min(w, h);
    const double d = layout.isVertical ? h : w;
    // The same limit at which shownCount falls to one app, so the square case never has to leave
    // out a second one. A slot that is long across the dock rather than along it also ends here:
    // 48 × 120 and not vertical has a length of 48.
    if (d <= 1.5 * m) return Arrangement::square;
    return h > 1.2 * w ? Arrangement::tall : Arrangement::wide;
}

bool TopAppsWidgetView::drawsSameAs(const TopAppsWidgetView& other, const QPalette& palette) const {
    if (layout != other.layout || items.has_value() != other.items.has_value()) return false;
    if (!items) return true;
    if (items->empty() != other.items->empty()) return false;
    // Apps beyond the shown ones don't count, so a change further down the list causes no repaint.
    // The shares are compared as written: 42.1 and 42.3 look the same on the face. The order
    // matters, as items are compared place by place.
    const int n = shownCount();
    if (other.shownCount() != n) return false;
    for (int i = 0; i < n; ++i) {
        const TopAppItem& a = items->at(std::size_t(i));
        const TopAppItem& b = other.items->at(std::size_t(i));
        if (a.icon != b.icon || a.cpuText() != b.cpuText() || a.cpuColor(palette) != b.cpuColor(palette))
            return false;
    }
    return true;
}

void TopAppsWidgetView::paint(QPainter& painter, const QPalette& palette) const {
    if (!items || items->empty()) {
        WidgetEmptyState{QStringLiteral("chart.bar.xaxis"), std::nullopt, layout}.paint(painter, QPointF(0, 0), palette);
        return;
    }
    const double w = layout.size.width();
    const double h = layout.size.height();
    const double m = std::min(w, h);
    const QFont font = systemFaceFont(WidgetTextStyle::caption2, m, QFont::Bold);
    auto textOf = [&](const TopAppItem& item) { return SystemFaceText{item.cpuText(), font, item.cpuColor(palette)}; };
    // One line height for all cells, measured on a digit, so the icons of a wide face stay level
    // whatever their shares read.
    const double lineHeight = SystemFaceText{QStringLiteral("0"), font, QColor()}.height();
    // One app: its icon of `icon` points over its share, `spacing` between, centred in `cell`.
    auto paintCell = [&](const TopAppItem& item, const QRectF& cell, double icon, double spacing) {
        const double top = cell.center().y() - (icon + spacing + lineHeight) / 2;
        paintTopAppIcon(painter, item.icon, QRectF(cell.center().x() - icon / 2, top, icon, icon), palette);
        textOf(item).paint(painter, QRectF(cell.left(), top + icon + spacing, cell.width(), lineHeight),
                           Qt::AlignHCenter, 0.6);
    };
    const int n = shownCount();
    switch (arrangement()) {
    case Arrangement::square:
        paintCell(items->front(), QRectF(0, 0, w, h), 0.66 * m, 0.02 * m);
        return;
    case Arrangement::tall: {
        const double icon = 0.6 * m;
        // The cells and the gaps between them are centred as one block. With m 48, a line of 12
        // and two apps in a height of 120, a cell is 28.8 + 0.96 + 12 = 41.76, the block 89.28,
        // and y starts at 15.36.
        const double cellHeight = icon + 0.02 * m + lineHeight;
        const double spacing = 0.12 * m;
        double y = (h - (n * cellHeight + (n - 1) * spacing)) / 2;
        for (int i = 0; i < n; ++i, y += cellHeight + spacing)
            paintCell(items->at(i), QRectF(0, y, w, cellHeight), icon, 0.02 * m);
        return;
    }
    case Arrangement::wide: {
        const double padding = 0.04 * m;
        const double spacing = 0.1 * m;
        // The division needs n above 0, which holds because an empty list returned earlier and a
        // list with apps shows at least one. For 120 × 48 and two apps: (120 - 3.84 - 4.8) / 2 =
        // 55.68. The floor keeps a very narrow slot from giving a negative width.
        const double cellWidth = std::max((w - 2 * padding - (n - 1) * spacing) / n, 0.0);
        for (int i = 0; i < n; ++i)
            paintCell(items->at(i), QRectF(padding + i * (cellWidth + spacing), 0, cellWidth, h), 0.6 * m, 0.02 * m);
        return;
    }
    }
}

std::optional<std::vector<TopAppItem>> topAppItems(TopAppsSampler& sampler) {
    if (!sampler.apps()) return std::nullopt;
    std::vector<TopAppItem> items;
    items.reserve(sampler.apps()->size());
    for (const SystemAppUsage& app : *sampler.apps()) {
        TopAppItem item{app.id, app.name, std::nullopt, app.cpuPercent, app.memory};
        // An app without a bundle path keeps no icon and gets the terminal tile. For the others
        // the icon is looked up once and stored under the path, even when the image is null, so
        // that later calls don't repeat the lookup; paintTopAppIcon draws the tile for a null
        // image as well. The sampler drops the entry when the app leaves the list.
        if (app.bundlePath) {
            auto cached = sampler.icons().find(*app.bundlePath);
            if (cached == sampler.icons().end())
                cached = sampler.icons()
                             .emplace(*app.bundlePath,
                                      WidgetAppIcon{app.bundleIdentifier, SystemSamplerRegistry::platform()}.image().pixels)
                             .first;
            item.icon = cached->second;
        }
        items.push_back(std::move(item));
    }
    return items;
}

namespace {

// The dock face: leases the shared sampler, refreshed every 3 s while seen, and writes the instance's hover text.
class TopAppsWidgetLiveView : public BuiltInWidgetFace {
public:
    explicit TopAppsWidgetLiveView(BuiltInWidgetContext context)
        : m_context(std::move(context)) {
        // The sampling callback may run after the face is gone, so it goes through a guarded
        // pointer instead of `this`.
        QPointer<TopAppsWidgetLiveView> self(this);
        auto* sampling = new SystemSamplingModifier(
            *this, {SystemSamplerKey::topApps}, TopAppsWidget::interval, [self](std::function<void()> done) {
                const std::shared_ptr<TopAppsSampler> sampler = SystemSamplerRegistry::topAppsSampler();
                // Even without a face or a sampler `done` is called, since the caller handed it
                // over to learn that the pass is over.
                if (!self || !sampler) return done();
                // The callback takes the instance's id by value and not the face, so the hover
                // text is still written if the face is destroyed during the pass.
                sampler->refresh(TopAppsWidget::interval, [sampler, instanceId = self->m_context.instanceId,
                                                           done = std::move(done)] {
                    // With no list or an empty one there is no busiest app, and this callback
                    // leaves the hover text as it was.
                    if (sampler->apps() && !sampler->apps()->empty())
                        setSystemWidgetTooltip(instanceId, TopAppsWidget::tooltipText(sampler->apps()->front()));
                    done();
                });
            });
        // Connecting this way allows `watch` to run more than once: a repeated connection to the
        // same sampler is refused, which Qt can do for a member function but not for a lambda.
        auto watch = [this] {
            if (const std::shared_ptr<TopAppsSampler> sampler = SystemSamplerRegistry::topAppsSampler())
                connect(sampler.get(), &TopAppsSampler::appsChanged, this, &TopAppsWidgetLiveView::appsChanged,
                        Qt::UniqueConnection);
        };
        sampling->whenLeased(watch);
    }

    void paint(QPainter& painter, const QSizeF& size) override {
        TopAppsWidgetView shown = view(size);
        shown.paint(painter, QApplication::palette());
        // Kept after painting as the record of what is on screen, for appsChanged to compare with.
        m_painted = std::move(shown);
    }

private:
    TopAppsWidgetView view(const QSizeF& size) const {
        const auto sampler = SystemSamplerRegistry::existing<TopAppsSampler>(SystemSamplerKey::topApps);
        return {sampler ? topAppItems(*sampler) : std::nullopt, WidgetLayout{size, m_context.isVertical}};
    }

    // The list changed: repaints unless the shown apps would be drawn as they were.
    void appsChanged() {
        // The new list is laid out at the size last painted, so that only the apps can make a
        // difference. Before the first paint there is nothing to compare, and a repaint is
        // requested.
        if (m_painted && view(m_painted->layout.size).drawsSameAs(*m_painted, QApplication::palette())) return;
        Q_EMIT repaintRequested();
    }

    BuiltInWidgetContext m_context;
    std::optional<TopAppsWidgetView> m_painted;
};

} // namespace

QString TopAppsWidget::name() const {
    return QCoreApplication::translate("TopAppsWidget", "Top Apps", "Widget name");
}

QStringList TopAppsWidget::keywords() const {
    return {QCoreApplication::translate("TopAppsWidget", "processes", "Widget search keyword"),
            QCoreApplication::translate("TopAppsWidget", "CPU", "Widget search keyword"),
            QCoreApplication::translate("TopAppsWidget", "activity", "Widget search keyword"),
            QCoreApplication::translate("TopAppsWidget", "energy", "Widget search keyword")};
}

QString TopAppsWidget::tooltipText(const SystemAppUsage& busiest) {
    // The share is in percent while the formatter takes a fraction: 42 is passed as 0.42.
    return SafeLocalizedFormat::format("%@ is using %@ CPU", busiest.name, formatPercent(busiest.cpuPercent / 100));
}

std::unique_ptr<BuiltInWidgetFace> TopAppsWidget::dockView(const BuiltInWidgetContext& context) const {
    return std::make_unique<TopAppsWidgetLiveView>(context);
}

BuiltInWidgetTap TopAppsWidget::tap(const BuiltInWidgetContext&) const {
    return activityMonitorTap();
}

QWidget* TopAppsWidget::panelView(const BuiltInWidgetContext&, std::function<void()>) const {
    // Neither the context nor `dismiss` is passed on, so the panel doesn't depend on the instance
    // and can't close itself through that callback.
    return makeTopAppsPanel();
}

std::optional<QString> TopAppsWidget::tooltip(const BuiltInWidgetContext& context) const {
    return systemWidgetTooltip(context);
}

} // namespace quayline
