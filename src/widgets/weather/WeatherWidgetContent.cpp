/*
 * Shows the current weather in a widget slot: an animated sky with the temperature, the high and
 * low and sometimes the condition over it. A source supplies a cached snapshot at once and fresh
 * ones through the loader, whose callback stores the state, changes the sky when the weather
 * differs and asks for a repaint. `paint` draws whatever snapshot is held, with the texts placed
 * by `readoutItems`, or a still sky and the failure message when there is none. The slot's size in
 * the inputs drives both the scene and the text layout, so the two must change together.
 */
#include "widgets/weather/WeatherWidgetContent.h"

#include "core/SymbolCatalog.h"
#include "kit/FittedFont.h"
#include "kit/WidgetTextStyle.h"
#include "platform/Platform.h"
#include "widgets/framework/WidgetTemperatureFormat.h"
#include "widgets/weather/WeatherClient.h"
#include "widgets/weather/WeatherScene.h"
#include "widgets/weather/WeatherSceneCrossfade.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace quayline {

namespace {

QFont monospacedDigits(QFont font) {
    // The desktop's sans fonts draw digits of one width already; Qt 6.4 cannot ask for it.
    return font;
}

// The symbol and its text, as one label is wide.
constexpr double labelGap = 2;
// The symbol is a square of 0.8 times the font's height: a height of 15 gives 12, plus the gap of
// 2, so 14 before the text. The `fit` step in `readoutItems` and the drawing in `paint` repeat
// this rule and must change with it.
double labelWidth(const WeatherWidgetContent::ReadoutItem& item) {
    const QFontMetricsF metrics(item.font);
    const double icon = item.symbol.isEmpty() ? 0 : metrics.height() * 0.8 + labelGap;
    return icon + metrics.horizontalAdvance(item.text);
}

} // namespace

WeatherWidgetContent::WeatherWidgetContent(platform::Platform& platform, Inputs inputs, Source source,
                                           QObject* parent)
    : BuiltInWidgetFace(parent)
    , m_platform(platform)
    , m_inputs(std::move(inputs))
    , m_source(std::move(source)) {
    // Read before the scene and the loader are made, because both start from this snapshot; a
    // cached one puts weather in the first paint.
    if (m_source.cached) m_shown = m_source.cached();
    m_scene = new WeatherSceneCrossfade(platform.clock(), platform.scheduler(), visibility(), this);
    m_scene->setSize(m_inputs.size);
    connect(m_scene, &WeatherSceneCrossfade::repaintRequested, this, &BuiltInWidgetFace::repaintRequested);
    // No animation length is given here, so the first sky appears at once.
    showScene(std::nullopt);
    // Stays empty when the source has no fetch function, so the loader receives none either.
    std::optional<WeatherRefreshLoader<WeatherSnapshot>::Fetch> fetch;
    if (m_source.fetch)
        fetch = [fetchSnapshot = m_source.fetch](std::function<void(WeatherRefreshLoader<WeatherSnapshot>::FetchResult)> done) {
            fetchSnapshot([done = std::move(done)](std::optional<WeatherSnapshot> snapshot) {
                if (snapshot) return done(*snapshot);
                // A missing snapshot becomes a failure text, which the loader's state then carries
                // to `paint`.
                done(weatherUnavailableText());
            });
        };
    m_loader = std::make_unique<WeatherRefreshLoader<WeatherSnapshot>>(
        visibility(), platform.clock(), platform.scheduler(), m_shown, updateDuration, std::move(fetch),
        [this](const WeatherLoadState<WeatherSnapshot>& state, std::optional<double> animation) {
            // An unchanged state causes no repaint. A change of the failure alone repaints below
            // without touching the sky, so it can't restart a fade.
            if (state.weather == m_shown && state.failure == m_failure) return;
            m_failure = state.failure;
            if (state.weather != m_shown) {
                // Stored first, because `showScene` reads the snapshot from this member.
                m_shown = state.weather;
                showScene(animation);
            }
            Q_EMIT repaintRequested();
        });
    // Taken from the finished loader, so a failure already in its starting state is shown without
    // waiting for a callback.
    m_failure = m_loader->state().failure;
}

WeatherWidgetContent::~WeatherWidgetContent() = default;

// Both functions hold a guarded pointer to the client and their own copy of the inputs. They can
// therefore outlive the client, and they keep asking for the place given here even if the widget's
// inputs change later.
WeatherWidgetContent::Source WeatherWidgetContent::clientSource(WeatherClient& client, const Inputs& inputs) {
    QPointer<WeatherClient> weak(&client);
    Source source;
    source.cached = [weak, inputs]() -> std::optional<WeatherSnapshot> {
        if (!weak) return std::nullopt;
        const auto answer = weak->immediateForecast(inputs.useCurrentLocation, inputs.locationName,
                                                    inputs.locationLat, inputs.locationLon);
        if (!answer) return std::nullopt;
        return answer->first.current;
    };
    source.fetch = [weak, inputs](std::function<void(std::optional<WeatherSnapshot>)> answer) {
        // Answers even when the client is gone, so the caller gets a result instead of waiting for
        // one.
        if (!weak) return answer(std::nullopt);
        // A stale forecast beats a failure.
        weak->refresh(
            inputs.useCurrentLocation, inputs.locationName, inputs.locationLat, inputs.locationLon,
            [answer](const auto& refreshed) {
                answer(refreshed ? std::optional(refreshed.value().first.current) : std::nullopt);
            },
            WeatherClient::OnFetchFailure::useStaleCache);
    };
    return source;
}

// Joins the current-location flag and both coordinates, in the form true-lat,lon. The location's
// name is left out, so renaming a place keeps its identity.
QString WeatherWidgetContent::locationIdentity(const Inputs& inputs) {
    return (inputs.useCurrentLocation ? QStringLiteral("true") : QStringLiteral("false")) + u'-' +
           WeatherClient::coordinateText(inputs.locationLat) + u',' + WeatherClient::coordinateText(inputs.locationLon);
}

// Chooses the layout from the slot's length against its shorter side. With a shorter side of 50, a
// length up to 70 keeps the default result, above 70 the high and low join in, and above 125 the
// condition does too.
WeatherWidgetContent::Readout WeatherWidgetContent::readout(QSizeF size, bool isVertical) {
    const double m = std::min(size.width(), size.height());
    const double length = isVertical ? size.height() : size.width();
    // A hair of slack, so a slot made as 1.4 times its thickness counts as that however it was rounded.
    const double slack = 1e-9 * std::max(1.0, m);
    Readout result;
    if (length <= 1.4 * m + slack) return result;
    result.showsCondition = length > 2.5 * m + slack;
    if (isVertical) {
        result.kind = Readout::Kind::verticalLong;
        // Grows with the thickness, 4 for a slot 50 wide, whereas a horizontal slot switches
        // between two fixed gaps.
        result.spacing = 0.08 * m;
    } else {
        result.kind = Readout::Kind::horizontalLong;
        result.spacing = size.width() > 2.5 * m + slack ? 8 : 4;
    }
    return result;
}

// Measures, shrinks and places each text, returning rectangles in the slot's own coordinates for
// `paint` to draw. Fonts are fitted before the rectangles are set, because heights and label
// widths come from the fitted font.
std::vector<WeatherWidgetContent::ReadoutItem> WeatherWidgetContent::readoutItems(const WeatherSnapshot& snapshot,
                                                                                  const Inputs& inputs) {
    using Role = ReadoutItem::Role;
    const QSizeF size = inputs.size;
    const double w = size.width();
    const double h = size.height();
    const Readout layout = readout(size, inputs.isVertical);
    const QFont temperatureFont = monospacedDigits(widgetFont(WidgetTextStyle::title2, QFont::Bold));
    const QFont smallFont = monospacedDigits(widgetFont(WidgetTextStyle::caption2, QFont::DemiBold));
    ReadoutItem temperature{Role::temperature, formatTemperature(inputs.temperatureUnit, snapshot.temperature), {},
                            temperatureFont, {}, 1};
    ReadoutItem high{Role::high, formatTemperature(inputs.temperatureUnit, snapshot.highTemperature),
                     QStringLiteral("arrow.up"), smallFont, {}, 1};
    ReadoutItem low{Role::low, formatTemperature(inputs.temperatureUnit, snapshot.lowTemperature),
                    QStringLiteral("arrow.down"), smallFont, {}, 1};
    // The symbol's width is taken off first, measured with the font before it shrinks. The floor
    // of 1 keeps a very narrow slot from asking for a zero or negative width.
    const auto fit = [](ReadoutItem& item, double width) {
        const QFontMetricsF metrics(item.font);
        const double icon = item.symbol.isEmpty() ? 0 : metrics.height() * 0.8 + labelGap;
        item.font = fittedFont(item.font, item.text, std::max(1.0, width - icon), 0.5);
    };
    const auto height = [](const ReadoutItem& item) { return QFontMetricsF(item.font).height(); };

    std::vector<ReadoutItem> items;
    // A compact slot has room for the temperature alone; the high and low built above are dropped.
    if (layout.kind == Readout::Kind::compact) {
        fit(temperature, w - 4);
        temperature.rect = QRectF(0, (h - height(temperature)) / 2, w, height(temperature));
        items.push_back(temperature);
        return items;
    }
    if (layout.kind == Readout::Kind::verticalLong) {
        const double width = w - 4; // padded 2 on each side
        fit(temperature, width);
        fit(high, width);
        fit(low, width);
        std::optional<ReadoutItem> condition;
        if (layout.showsCondition) {
            ReadoutItem text{Role::condition, snapshot.conditionDescription, {}, smallFont, {}, 2};
            const QFontMetricsF metrics(text.font);
            // The height of 1e4 is no real limit, so only the width decides where the text wraps.
            const QRectF wrapped = metrics.boundingRect(QRectF(0, 0, width, 1e4), Qt::AlignHCenter | Qt::TextWordWrap,
                                                        text.text);
            // The 0.01 absorbs small measuring differences: with a line spacing of 14, a height of
            // 14.1 is 1.007 lines and still counts as one. Longer texts get room for two lines at
            // most.
            const double lines = std::clamp(std::ceil(wrapped.height() / metrics.lineSpacing() - 0.01), 1.0, 2.0);
            text.rect = QRectF(0, 0, width, lines * metrics.lineSpacing());
            condition = text;
        }
        double total = height(temperature) + layout.spacing + height(high) + height(low);
        if (condition) total += condition->rect.height() + layout.spacing;
        // Centres the stack. With a slot height of 100 and a total of 56 it starts at 22; a total
        // above the slot's height gives a negative start, and the overflow is shared between top
        // and bottom.
        double y = (h - total) / 2;
        temperature.rect = QRectF(2, y, width, height(temperature));
        y += temperature.rect.height() + layout.spacing;
        items.push_back(temperature);
        if (condition) {
            condition->rect.moveTopLeft(QPointF(2, y));
            y += condition->rect.height() + layout.spacing;
            items.push_back(*condition);
        }
        high.rect = QRectF(2, y, width, height(high));
        y += high.rect.height();
        low.rect = QRectF(2, y, width, height(low));
        items.push_back(high);
        items.push_back(low);
        return items;
    }

    // A row: the temperature, then a column of the condition over the labels side by side, or of the two labels.
    const double temperatureWidth = QFontMetricsF(temperature.font).horizontalAdvance(temperature.text);
    double columnWidth = 0;
    double columnHeight = 0;
    std::optional<ReadoutItem> condition;
    if (layout.showsCondition) {
        condition = ReadoutItem{Role::condition, snapshot.conditionDescription, {},
                                widgetFont(WidgetTextStyle::caption, QFont::DemiBold), {}, 1};
        const double labels = labelWidth(high) + 6 + labelWidth(low);
        // The column is as wide as the condition or as the high and low side by side with a gap of
        // 6, whichever is wider.
        columnWidth = std::max(QFontMetricsF(condition->font).horizontalAdvance(condition->text), labels);
        columnHeight = height(*condition) + 1 + std::max(height(high), height(low));
    } else {
        columnWidth = std::max(labelWidth(high), labelWidth(low));
        columnHeight = height(high) + height(low);
    }
    const double available = w - 4;
    const double wanted = temperatureWidth + layout.spacing + columnWidth;
    // Centres the row while it fits and otherwise starts it at the margin of 2.
    double x = std::max(2.0, (w - std::min(wanted, available)) / 2);
    // Too long for the slot: the temperature keeps its width and the column shrinks its texts.
    const double columnRoom = std::max(1.0, std::min(columnWidth, available - temperatureWidth - layout.spacing));
    fit(temperature, std::max(1.0, available - layout.spacing - std::min(columnWidth, columnRoom)));
    const double shownTemperatureWidth =
        std::min(temperatureWidth, QFontMetricsF(temperature.font).horizontalAdvance(temperature.text));
    temperature.rect = QRectF(x, (h - height(temperature)) / 2, shownTemperatureWidth, height(temperature));
    items.push_back(temperature);
    x += shownTemperatureWidth + layout.spacing;
    double y = (h - columnHeight) / 2;
    if (condition) {
        fit(*condition, columnRoom);
        condition->rect = QRectF(x, y, columnRoom, height(*condition));
        y += condition->rect.height() + 1;
        items.push_back(*condition);
        // Each label gets half the column less the gap: a room of 98 gives 46 each. Taking the
        // smaller of this and the label's own width means a short label isn't fitted to more than
        // it needs.
        const double share = std::max(1.0, (columnRoom - 6) / 2);
        fit(high, std::min(labelWidth(high), share));
        fit(low, std::min(labelWidth(low), share));
        high.rect = QRectF(x, y, labelWidth(high), height(high));
        // Placed from the high label's fitted width, so the gap stays 6 after the fonts shrink.
        low.rect = QRectF(high.rect.right() + 6, y, labelWidth(low), height(low));
    } else {
        fit(high, columnRoom);
        fit(low, columnRoom);
        high.rect = QRectF(x, y, labelWidth(high), height(high));
        low.rect = QRectF(x, y + height(high), labelWidth(low), height(low));
    }
    items.push_back(high);
    items.push_back(low);
    return items;
}

// Resizes the existing sky instead of making a new one, so a running fade carries on. An unchanged
// layout asks for no repaint.
void WeatherWidgetContent::setLayout(QSizeF size, bool isVertical) {
    if (size == m_inputs.size && isVertical == m_inputs.isVertical) return;
    m_inputs.size = size;
    m_inputs.isVertical = isVertical;
    m_scene->setSize(size);
    Q_EMIT repaintRequested();
}

void WeatherWidgetContent::showScene(std::optional<double> animation) {
    // No animation length means 0, which `show` treats as a change at once.
    const double duration = animation.value_or(0);
    // Without weather the faded clear sky is drawn still: a build or a place with no forecast would otherwise
    // wake an idle dock eight times a second for a placeholder.
    if (m_shown) m_scene->show(m_shown->condition, m_shown->isDay, 1.0, duration);
    else m_scene->clear();
}

void WeatherWidgetContent::paintFailure(QPainter& painter, const QSizeF& size, const QString& text) {
    // At most two lines in white across the faded sky, shrunk until the longest word fits.
    const QRectF area(3, 3, std::max(1.0, size.width() - 6), std::max(1.0, size.height() - 6));
    QFont font = widgetFont(WidgetTextStyle::caption2, QFont::DemiBold);
    QString longest;
    // Lines wrap between words, so the widest word, by measured width rather than letter count,
    // decides how far the font must shrink.
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        if (QFontMetricsF(font).horizontalAdvance(word) > QFontMetricsF(font).horizontalAdvance(longest)) longest = word;
    font = fittedFont(font, longest, area.width(), 0.5);
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    const int flags = Qt::AlignCenter | Qt::TextWordWrap;
    // A dark copy one unit lower is drawn first, so the white text stays readable on a light sky.
    painter.setPen(QColor::fromRgbF(0, 0, 0, 0.6f));
    painter.drawText(area.translated(0, 1), flags, text);
    painter.setPen(Qt::white);
    painter.drawText(area, flags, text);
    painter.restore();
}

void WeatherWidgetContent::paint(QPainter& painter, const QSizeF& size) {
    const double w = size.width();
    const double h = size.height();
    if (w <= 0 || h <= 0) return;
    // Takes over a size that did not come through `setLayout`, before `readoutItems` reads it. No
    // repaint is asked for, since this paint already uses the new size.
    if (size != m_inputs.size) {
        m_inputs.size = size;
        m_scene->setSize(size);
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath slot;
    slot.addRoundedRect(QRectF(0, 0, w, h), m_inputs.cornerRadius, m_inputs.cornerRadius);
    // Intersecting keeps a clip the caller has already set; replacing it would let the widget draw
    // outside that area.
    painter.setClipPath(slot, Qt::IntersectClip);
    if (m_shown) {
        m_scene->paint(painter, QRectF(0, 0, w, h));
    } else {
        painter.setOpacity(emptyOpacity);
        WeatherScene::paintPlaceholder(painter, size, WeatherSky::clearDay);
        // Back to full opacity, so the failure message isn't dimmed along with the sky behind it.
        painter.setOpacity(1);
        if (m_failure) paintFailure(painter, size, *m_failure);
    }

    if (m_shown) {
        painter.setRenderHint(QPainter::TextAntialiasing);
        const QColor shadow = QColor::fromRgbF(0, 0, 0, 0.6f);
        // The scene puts the painter's opacity back after drawing, so the texts stay at full
        // strength while the sky fades.
        for (const ReadoutItem& item : readoutItems(*m_shown, m_inputs)) {
            painter.setFont(item.font);
            const QFontMetricsF metrics(item.font);
            if (item.role == ReadoutItem::Role::condition && item.maximumLines > 1) {
                // Shadow first, then white. The wrapped text is laid out by Qt inside its
                // rectangle and has no symbol, so it skips the single-line placement below.
                for (const auto& [offset, colour] : {std::pair{QPointF(0, 1), shadow}, {QPointF(), QColor(Qt::white)}}) {
                    painter.setPen(colour);
                    painter.drawText(item.rect.translated(offset), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                                     item.text);
                }
                continue;
            }
            const double iconSide = item.symbol.isEmpty() ? 0 : metrics.height() * 0.8;
            const double textWidth = metrics.horizontalAdvance(item.text);
            const double contentWidth = iconSide + (iconSide > 0 ? labelGap : 0) + textWidth;
            // Centred in its rectangle on a vertical dock or alone; leading in the row's column.
            const bool centred = m_inputs.isVertical || item.role == ReadoutItem::Role::temperature;
            double x = centred ? item.rect.center().x() - contentWidth / 2 : item.rect.left();
            // A last resort for text that is still too wide after fitting; the symbol's side is
            // kept free.
            const QString text = metrics.elidedText(item.text, Qt::ElideRight, std::max(0.0, item.rect.width() - iconSide));
            for (const auto& [offset, colour] : {std::pair{QPointF(0, 1), shadow}, {QPointF(), QColor(Qt::white)}}) {
                double left = x + offset.x();
                if (iconSide > 0) {
                    // Rendered at whole pixels and the screen's pixel ratio, then drawn into the
                    // exact square: a side of 11.2 uses a 12 by 12 image. Rendering it in each
                    // pass's colour gives the symbol the same shadow as its text.
                    const QImage icon = SymbolCatalog::render(item.symbol, QSize(qCeil(iconSide), qCeil(iconSide)),
                                                              colour, painter.device()->devicePixelRatioF());
                    painter.drawImage(QRectF(left, item.rect.top() + (item.rect.height() - iconSide) / 2 + offset.y(),
                                             iconSide, iconSide),
                                      icon);
                    left += iconSide + labelGap;
                }
                painter.setPen(colour);
                // Drawing text at a point places its baseline there, so the ascent is added to the
                // rectangle's top.
                painter.drawText(QPointF(left, item.rect.top() + metrics.ascent() + offset.y()), text);
            }
        }
    }
    painter.restore();
}

} // namespace quayline
