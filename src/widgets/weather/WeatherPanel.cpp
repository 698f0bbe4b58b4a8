/*
 * Paints a fixed-width weather panel over an animated sky: a header, a grid of hours and, unless
 * all hours are shown, rows of days. Each showing starts the load it was given, whose callbacks
 * fill in the forecast, place name, credit and error. A generation number, raised on show and on
 * hide, makes forecast and finish callbacks from an earlier showing fall away. The panel's height
 * and its painting are computed separately from the same helpers and gaps, so a change to one
 * layout step must be made in both.
 */
#include "widgets/weather/WeatherPanel.h"

#include "core/SafeLocalizedFormat.h"
#include "core/ScaledAnimations.h"
#include "core/SymbolCatalog.h"
#include "kit/DockBackgroundConfiguration.h"
#include "kit/DockBackgroundView.h"
#include "kit/WidgetTextStyle.h"
#include "platform/Appearance.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "settings/store/DockControlKeys.h"
#include "settings/store/SettingsStore.h"
#include "widgets/framework/WidgetTemperatureFormat.h"
#include "widgets/weather/WeatherClient.h"
#include "widgets/weather/WeatherRefreshLoader.h"
#include "widgets/weather/WeatherSceneCrossfade.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace quayline {

namespace {

// The height sums and the painting both use these measures, so changing one here keeps the two in
// step.
constexpr double sectionPadding = 8;
constexpr double columnGap = 4;
constexpr double rowGap = 8;
constexpr double cellPadding = 6;
constexpr double cellSpacing = 4;

QFont digits(QFont font) {
    // The desktop's sans fonts draw digits of one width already; Qt 6.4 cannot ask for it.
    return font;
}

QColor white(double alpha) {
    return QColor::fromRgbF(1, 1, 1, float(alpha));
}

// A text with its drop shadow, black at the opacity, one point down.
void shadowedText(QPainter& painter, const QRectF& rect, int flags, const QString& text, const QColor& colour,
                  double shadowOpacity) {
    // The shadow goes first so that the text lands on top of it.
    painter.setPen(QColor::fromRgbF(0, 0, 0, float(shadowOpacity)));
    painter.drawText(rect.translated(0, 1), flags, text);
    painter.setPen(colour);
    painter.drawText(rect, flags, text);
}

void symbol(QPainter& painter, const QString& name, const QRectF& rect, const QColor& colour) {
    // The symbol is a square of the rectangle's shorter side, centred in it. It is rendered at the
    // device's pixel ratio to stay sharp on dense screens, and a name that gives no image leaves
    // the space empty.
    const double side = std::min(rect.width(), rect.height());
    const QImage image = SymbolCatalog::render(name, QSize(qCeil(side), qCeil(side)), colour,
                                               painter.device() ? painter.device()->devicePixelRatioF() : 1.0);
    if (image.isNull()) return;
    painter.drawImage(QRectF(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side), image);
}

double panelCornerRadius() {
    // Read anew at each paint, so a changed setting takes effect with the next repaint.
    return SettingsStore::read(SettingsKeys::panelCornerRadius());
}

} // namespace

WeatherPanel::WeatherPanel(platform::Platform& platform, Settings settings, std::optional<WeatherForecastData> forecast,
                           std::optional<QString> resolvedLocationName, QString placeholder, Load load, QWidget* parent)
    : QWidget(parent)
    , m_platform(platform)
    , m_settings(std::move(settings))
    , m_forecast(std::move(forecast))
    , m_resolvedName(std::move(resolvedLocationName))
    , m_placeholder(std::move(placeholder))
    , m_load(std::move(load)) {
    setAttribute(Qt::WA_TranslucentBackground);
    // The scene must exist before showScene and updateHeight, which both use it. Its height of 1
    // is only a start; updateHeight replaces it below. As a child of the panel it is deleted by
    // Qt.
    m_scene = new WeatherSceneCrossfade(platform.clock(), platform.scheduler(), m_visibility, this);
    m_scene->setSize(QSizeF(panelWidth, 1));
    connect(m_scene, &WeatherSceneCrossfade::repaintRequested, this, qOverload<>(&QWidget::update));
    showScene(false);
    updateHeight();
}

WeatherPanel::~WeatherPanel() = default;

// Builds the load for a real client: credit first, then the place, then the cached forecast, then
// a fetch if one is needed. The returned function keeps a weak pointer and a copy of the settings,
// so it may outlive the client; if the client is gone before the place is known, it finishes with
// the general failure text.
WeatherPanel::Load WeatherPanel::clientLoad(WeatherClient& client, const Settings& settings) {
    QPointer<WeatherClient> weak(&client);
    return [weak, settings](LoadCallbacks callbacks) {
        const auto unavailable = [] {
            //: Weather panel error placeholder
            return QCoreApplication::translate("WeatherPanel", "Weather unavailable");
        };
        // Transport and location failures carry outside text; only the client's own errors are shown as they are.
        const auto describe = [unavailable](const WeatherError& error) {
            const WeatherError::Case errorCase = error.errorCase();
            return errorCase == WeatherError::Case::platformError || errorCase == WeatherError::Case::noPlace
                       ? unavailable()
                       : error.localizedDescription();
        };
        if (!weak) return callbacks.finish(unavailable());
        if (callbacks.credit) callbacks.credit(weak->dataCredit());
        weak->resolveLocation(
            settings.useCurrentLocation, settings.locationName, settings.locationLat, settings.locationLon,
            [weak, callbacks, unavailable, describe](WeatherClient::PlaceResult resolved) {
                if (!weak) return callbacks.finish(unavailable());
                if (!resolved) return callbacks.finish(describe(resolved.error()));
                const WeatherClient::Place place = resolved.value();
                const auto cached = weak->cachedForecast(place.latitude, place.longitude);
                // A cached forecast is shown at once, even a stale one, so the panel is not empty
                // during the fetch. The name stored with it wins over the resolved one. Without a
                // cache only the name is sent, which already replaces the loading title.
                if (cached) {
                    const auto stored = weak->cachedLocationName(place.latitude, place.longitude);
                    callbacks.update(cached, stored ? stored : place.name);
                } else {
                    callbacks.update(std::nullopt, place.name);
                }
                // A fresh cache ends the load here, without a network request. The empty failure
                // also clears an error left by an earlier load.
                if (cached && weak->hasFreshCache(place.latitude, place.longitude))
                    return callbacks.finish(std::nullopt);
                weak->fetchForecast(place.latitude, place.longitude,
                                    [weak, callbacks, place, describe](WeatherClient::ForecastResult fetched) {
                                        // A failed fetch sends no update, so a cached forecast
                                        // shown above stays on screen.
                                        if (!fetched) return callbacks.finish(describe(fetched.error()));
                                        // Only storing needs the client. The fetched forecast
                                        // still reaches the panel when the client is gone.
                                        if (weak)
                                            weak->storeForecast(fetched.value(), place.name, place.latitude,
                                                                place.longitude);
                                        // The empty name means "leave it": the title set before
                                        // the fetch stays.
                                        callbacks.update(fetched.value(), std::nullopt);
                                        callbacks.finish(std::nullopt);
                                    });
            });
    };
}

QDateTime WeatherPanel::now() const {
    return m_platform.clock().wallNow();
}

QString WeatherPanel::title() const {
    // A known place name wins over an error, so the error becomes the title only while no name has
    // been resolved.
    if (m_resolvedName) return *m_resolvedName;
    if (m_loadError) return *m_loadError;
    //: Weather panel loading placeholder
    return QCoreApplication::translate("WeatherPanel", "Loading…");
}

QString WeatherPanel::hourLabel(const QDateTime& date, const QDateTime& now) {
    const QDateTime local = date.toLocalTime();
    const QDateTime present = now.toLocalTime();
    // The date is compared as well as the hour, since a forecast can reach into the next day. At
    // 14:20, today's 14:00 reads "Now" and tomorrow's 14:00 reads "14 h".
    if (local.date() == present.date() && local.time().hour() == present.time().hour())
        //: Weather forecast current hour label
        return QCoreApplication::translate("WeatherPanel", "Now");
    return QLocale().toString(local, QStringLiteral("HH")) + QStringLiteral(" h");
}

QString WeatherPanel::dayLabel(const QDateTime& date, const QDateTime& now) {
    const QDateTime local = date.toLocalTime();
    if (local.date() == now.toLocalTime().date())
        //: Weather forecast today label
        return QCoreApplication::translate("WeatherPanel", "Today");
    return QLocale().toString(local, QStringLiteral("dddd"));
}

void WeatherPanel::toggleHourly() {
    m_showHourly = !m_showHourly;
    updateHeight();
    update();
}

std::optional<QString> WeatherPanel::unavailableText() const {
    // A failure counts only when there is no forecast to show. With an older forecast in place,
    // the panel keeps painting that.
    if (m_forecast || !m_loadError) return std::nullopt;
    return weatherUnavailableText();
}

int WeatherPanel::hourCellCount() const {
    if (!m_forecast) return 0;
    // A forecast without hours still gets one full row, which paintEvent fills with placeholders.
    // Otherwise the count never exceeds the hours present, and paintEvent relies on that when it
    // indexes them.
    if (m_forecast->hourly.empty()) return columns;
    const int count = int(m_forecast->hourly.size());
    return m_showHourly ? count : std::min(count, columns);
}

int WeatherPanel::dayRowCount() const {
    if (m_showHourly || !m_forecast) return 0;
    // Five placeholder rows stand in when the forecast has no days. While all hours are shown
    // there are no day rows at all.
    if (m_forecast->daily.empty()) return 5;
    return int(m_forecast->daily.size());
}

int WeatherPanel::gridRows() const {
    // Rounds up, so a partly filled row counts as a whole one. If there were 6 columns, 7 cells
    // would give (7 + 5) / 6 = 2 rows, and 0 cells would give 0.
    return (hourCellCount() + columns - 1) / columns;
}

double WeatherPanel::cellHeight() const {
    const QFontMetricsF label(widgetFont(WidgetTextStyle::caption2, QFont::Medium));
    const QFontMetricsF temperature(widgetFont(WidgetTextStyle::caption, QFont::DemiBold));
    // These terms follow the steps paintEvent takes down a cell: padding, label, gap, symbol of
    // body size plus 3, gap, temperature, padding. A change to fonts or gaps there must be
    // repeated here, or the contents overrun the cell.
    return cellPadding + label.height() + cellSpacing + widgetTextSize(WidgetTextStyle::body) + 3 + cellSpacing +
           temperature.height() + cellPadding;
}

double WeatherPanel::rowHeight() const {
    // Measured with the semi-bold body font that paints the day names, with 6 above and below. The
    // day loop starts its text at the same offset of 6.
    return 6 + QFontMetricsF(widgetFont(WidgetTextStyle::body, QFont::DemiBold)).height() + 6;
}

double WeatherPanel::creditHeight() const {
    // One line of text plus the padding left under it.
    return QFontMetricsF(widgetFont(WidgetTextStyle::caption2)).height() + sectionPadding;
}

void WeatherPanel::setCredit(const QString& credit) {
    // An unchanged credit returns early, which spares a resize and a repaint on each load.
    if (credit == m_credit) return;
    m_credit = credit;
    updateHeight();
    update();
}

double WeatherPanel::gridTop() const {
    // The 1 is the divider line under the header.
    return headerHeight + 1 + sectionPadding;
}

std::vector<QRectF> WeatherPanel::hourCellRects() const {
    std::vector<QRectF> rects;
    const double inner = panelWidth - 2 * sectionPadding;
    // The gaps between columns are taken off before the rest is shared out. With a panel 300 wide
    // and 6 columns, the inner width is 284, the five gaps take 20, and each cell gets 264 / 6 =
    // 44.
    const double cellWidth = (inner - (columns - 1) * columnGap) / columns;
    for (int i = 0; i < hourCellCount(); ++i) {
        const int row = i / columns;
        const int column = i % columns;
        rects.emplace_back(sectionPadding + column * (cellWidth + columnGap), gridTop() + row * (cellHeight() + rowGap),
                           cellWidth, cellHeight());
    }
    return rects;
}

void WeatherPanel::updateHeight() {
    // Without a forecast: the title over the faded sky, and room for what the tile would say.
    double height = headerHeight;
    if (m_forecast) {
        // There is one gap fewer than there are rows, so a single row adds none and three rows add
        // 16.
        height = gridTop() + gridRows() * cellHeight() + (gridRows() - 1) * rowGap;
        // The 2 + 1 + 2 is the space, divider and space that paintEvent puts between the hours and
        // the days.
        if (!m_showHourly) height += 2 + 1 + 2 + dayRowCount() * rowHeight();
        height += sectionPadding;
        if (!m_credit.isEmpty()) height += creditHeight();
    }
    // Font metrics can be fractional. Rounding up keeps the last line from being cut off, and the
    // scene gets the same whole size as the widget.
    const QSize size(panelWidth, int(std::ceil(height)));
    setFixedSize(size);
    m_scene->setSize(QSizeF(size));
}

QSize WeatherPanel::sizeHint() const {
    return size();
}

void WeatherPanel::showScene(bool animated) {
    // The fade lasts 0.6 s, scaled by the global animation speed. When scaling yields no value,
    // the duration is 0, as it is for a call that is not animated.
    const double duration =
        animated ? ScaledAnimations::scaledByGlobalSpeed(0.6, ScaledAnimations::currentSpeed()).value_or(0) : 0;
    // Without a forecast the scene is a clear daytime sky at 0.4, which paintUnavailable then
    // writes over.
    if (m_forecast)
        m_scene->show(m_forecast->current.condition, m_forecast->current.isDay, 1.0, duration);
    else
        m_scene->show(WeatherCondition::clear, true, 0.4, duration);
}

void WeatherPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A widget has no window handle until its native window is created, so the visibility is
    // attached on showing and not in the constructor.
    if (QWidget* top = window()) m_visibility.attach(top->windowHandle());
    m_visibility.setOnScreen(true);
    // Raised before load, which captures the number for its callbacks. After load, the new
    // callbacks would count as outdated themselves.
    ++m_generation;
    load();
}

void WeatherPanel::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_visibility.setOnScreen(false);
    ++m_generation; // the load of this showing stops at its next step
    // Cleared here because the finish callback of the abandoned load returns before it could do
    // so.
    m_loading = false;
}

void WeatherPanel::load() {
    if (!m_load) return;
    // The callbacks keep this number and a weak pointer, so a late answer is ignored once the
    // panel is hidden, shown again or deleted.
    const quint64 generation = m_generation;
    m_loading = true;
    ++m_loads;
    QPointer<WeatherPanel> self(this);
    LoadCallbacks callbacks;
    callbacks.update = [self, generation](std::optional<WeatherForecastData> forecast, std::optional<QString> name) {
        if (!self || generation != self->m_generation) return;
        // An absent name or forecast leaves the current one in place, which lets a load report
        // them in separate steps.
        if (name) self->m_resolvedName = name;
        // An equal forecast is skipped, so a fetch that confirms the cached data does not restart
        // the crossfade. The forecast is stored first because showScene and updateHeight both read
        // it.
        if (forecast && self->m_forecast != forecast) {
            self->m_forecast = std::move(forecast);
            self->showScene(true);
            self->updateHeight();
        }
        self->update();
    };
    // The credit is taken whichever showing asked for it; only the panel has to exist still.
    callbacks.credit = [self](const QString& credit) {
        if (self) self->setCredit(credit);
    };
    // No retry of its own: a second ask a moment later would only add to what a failing service is sent.
    callbacks.finish = [self, generation](std::optional<QString> failure) {
        if (!self || generation != self->m_generation) return;
        // An empty failure marks success and clears the previous error.
        self->m_loadError = std::move(failure);
        self->m_loading = false;
        self->update();
    };
    m_load(std::move(callbacks));
}

void WeatherPanel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) toggleHourly();
    QWidget::mouseReleaseEvent(event);
}

void WeatherPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF bounds(rect());
    const double radius = panelCornerRadius();
    QPainterPath clip;
    clip.addRoundedRect(bounds, radius, radius);
    painter.setClipPath(clip);

    // Its own ground of the panels' material, made whole: the faded sky and the shade over it let nothing behind
    // the panel read through, whatever window backs it and whether or not a compositor blends it.
    QColor ground = DockBackgroundView::panelMaterialColor(DockBackgroundConfiguration::current().material,
                                                           m_platform.appearance().colorScheme());
    ground.setAlphaF(1);
    painter.fillRect(bounds, ground);

    // The scene, clipped a little wider than the panel so its edge never shows inside the rounded corners.
    {
        // Save and restore keep the scene's clip, and whatever else its painting sets on the
        // painter, away from the text that follows.
        painter.save();
        QPainterPath sceneClip;
        sceneClip.addRoundedRect(bounds, radius + 1.5, radius + 1.5);
        painter.setClipPath(sceneClip, Qt::IntersectClip);
        m_scene->paint(painter, bounds);
        painter.restore();
    }

    if (!m_forecast) return paintUnavailable(painter, bounds);
    const WeatherSnapshot* current = &m_forecast->current;
    const auto format = [this](double celsius) { return formatTemperature(m_settings.temperatureUnit, celsius); };

    // Header.
    const QRectF header(12, 12, panelWidth - 24, headerHeight - 24);
    {
        const QFont titleFont = widgetFont(WidgetTextStyle::caption, QFont::Medium);
        painter.setFont(titleFont);
        const QFontMetricsF titleMetrics(titleFont);
        // The left column takes 60% of the header and the right one the other 40%. Long titles and
        // conditions are elided within their own column, so they do not run into each other.
        const double leftWidth = header.width() * 0.6;
        const QString title = titleMetrics.elidedText(this->title(), Qt::ElideRight, leftWidth);
        double y = header.top();
        shadowedText(painter, QRectF(header.left(), y, leftWidth, titleMetrics.height()), Qt::AlignLeft, title,
                     white(0.7), 0.5);
        y += titleMetrics.height() + 2;
        QFont big = digits(widgetFont(WidgetTextStyle::body, QFont::Bold));
        // The size is overridden before the metrics are taken, because the next line's position
        // depends on the height of the enlarged figure.
        big.setPixelSize(48);
        painter.setFont(big);
        const QFontMetricsF bigMetrics(big);
        shadowedText(painter, QRectF(header.left(), y, leftWidth, bigMetrics.height()), Qt::AlignLeft,
                     format(current->temperature), Qt::white, 0.5);
        y += bigMetrics.height() + 2;
        // The apparent temperature is optional. Without it the line is left out and nothing moves
        // up to fill the space.
        if (current->feelsLike) {
            painter.setFont(titleFont);
            //: Weather panel apparent temperature
            const QString feels = SafeLocalizedFormat::format("Feels like %@", format(*current->feelsLike));
            shadowedText(painter, QRectF(header.left(), y, leftWidth, titleMetrics.height()), Qt::AlignLeft, feels,
                         white(0.7), 0.5);
        }

        // Right column: symbol, condition, low and high.
        const double rightWidth = header.width() - leftWidth;
        const QRectF right(header.right() - rightWidth, header.top(), rightWidth, header.height());
        const double symbolSide = widgetTextSize(WidgetTextStyle::title2) + 6;
        symbol(painter, current->symbolName, QRectF(right.right() - symbolSide, right.top(), symbolSide, symbolSide),
               Qt::white);
        double ry = right.top() + symbolSide + 4;
        painter.setFont(titleFont);
        const QString condition = titleMetrics.elidedText(current->conditionDescription, Qt::ElideRight, rightWidth);
        shadowedText(painter, QRectF(right.left(), ry, rightWidth, titleMetrics.height()), Qt::AlignRight, condition,
                     white(0.85), 0.5);
        ry += titleMetrics.height() + 4;
        const QFont small = digits(widgetFont(WidgetTextStyle::caption2, QFont::Medium));
        painter.setFont(small);
        const QFontMetricsF smallMetrics(small);
        const QString low = format(current->lowTemperature);
        const QString high = format(current->highTemperature);
        const double icon = smallMetrics.height() * 0.8;
        const double lowWidth = icon + 2 + smallMetrics.horizontalAdvance(low);
        const double highWidth = icon + 2 + smallMetrics.horizontalAdvance(high);
        // The start is counted back from the right edge so that the pair ends on it. With widths
        // of 30 for the low and 34 for the high, it starts 68 to the left; the high then starts 34
        // further on and ends at the edge.
        double rx = right.right() - (lowWidth + 4 + highWidth);
        for (const auto& [name, text, width] :
             {std::tuple{QStringLiteral("arrow.down"), low, lowWidth}, {QStringLiteral("arrow.up"), high, highWidth}}) {
            // The arrow is 0.8 of the line height, so half of the remainder is added above it to
            // centre it beside the text.
            symbol(painter, name, QRectF(rx, ry + (smallMetrics.height() - icon) / 2, icon, icon), white(0.7));
            shadowedText(painter, QRectF(rx + icon + 2, ry, width - icon - 2, smallMetrics.height()), Qt::AlignLeft,
                         text, white(0.7), 0.5);
            rx += width + 4;
        }
    }

    // Divider under the header, then the forecast section's shade.
    painter.fillRect(QRectF(0, headerHeight, panelWidth, 1), white(0.15));
    {
        // Two gradients meet 130 below the divider, both at 0.3 black, so no seam shows. The upper
        // one is always painted at full length and the widget's edge cuts off any excess; the
        // lower one is needed only when the panel reaches further down.
        const double top = headerHeight + 1;
        QLinearGradient upper(0, top, 0, top + 130);
        upper.setColorAt(0, QColor::fromRgbF(0, 0, 0, 0.1f));
        upper.setColorAt(1, QColor::fromRgbF(0, 0, 0, 0.3f));
        painter.fillRect(QRectF(0, top, panelWidth, 130), upper);
        if (bounds.bottom() > top + 130) {
            QLinearGradient lower(0, top + 130, 0, bounds.bottom());
            lower.setColorAt(0, QColor::fromRgbF(0, 0, 0, 0.3f));
            lower.setColorAt(1, QColor::fromRgbF(0, 0, 0, 0.8f));
            painter.fillRect(QRectF(0, top + 130, panelWidth, bounds.bottom() - top - 130), lower);
        }
    }

    // Hours.
    const QDateTime present = now();
    const QFont labelFont = widgetFont(WidgetTextStyle::caption2, QFont::Medium);
    const QFont temperatureFont = digits(widgetFont(WidgetTextStyle::caption, QFont::DemiBold));
    const QFontMetricsF labelMetrics(labelFont);
    const QFontMetricsF temperatureMetrics(temperatureFont);
    const bool hasHours = !m_forecast->hourly.empty();
    const std::vector<QRectF> cells = hourCellRects();
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // Only the top and bottom are inset. The text keeps the full cell width to centre in.
        const QRectF cell = cells[i].adjusted(0, cellPadding, 0, -cellPadding);
        // Without hours, each cell shows a dashed label, a cloud and the placeholder in place of a
        // temperature.
        const HourForecast* hour = hasHours ? &m_forecast->hourly[i] : nullptr;
        double y = cell.top();
        painter.setFont(labelFont);
        shadowedText(painter, QRectF(cell.left(), y, cell.width(), labelMetrics.height()), Qt::AlignHCenter,
                     hour ? hourLabel(hour->date, present) : QStringLiteral("-- h"), white(0.6), 0.4);
        y += labelMetrics.height() + cellSpacing;
        const double side = widgetTextSize(WidgetTextStyle::body) + 3;
        symbol(painter, hour ? hour->symbolName : QStringLiteral("cloud.fill"),
               QRectF(cell.center().x() - side / 2, y, side, side), Qt::white);
        y += side + cellSpacing;
        painter.setFont(temperatureFont);
        shadowedText(painter, QRectF(cell.left(), y, cell.width(), temperatureMetrics.height()), Qt::AlignHCenter,
                     hour ? format(hour->temperature) : m_placeholder, Qt::white, 0.4);
    }

    // Painted before the early return below, because the credit appears in both the hourly and the
    // daily view.
    if (!m_credit.isEmpty()) {
        const QFont creditFont = widgetFont(WidgetTextStyle::caption2);
        painter.setFont(creditFont);
        const QFontMetricsF metrics(creditFont);
        const QRectF line(sectionPadding, bounds.bottom() - creditHeight(), panelWidth - 2 * sectionPadding,
                          metrics.height());
        shadowedText(painter, line, Qt::AlignHCenter | Qt::AlignVCenter,
                     metrics.elidedText(m_credit, Qt::ElideRight, line.width()), white(0.55), 0.4);
    }

    if (m_showHourly) return;
    // Days.
    double y = gridTop() + gridRows() * cellHeight() + (gridRows() - 1) * rowGap + 2;
    painter.fillRect(QRectF(0, y, panelWidth, 1), white(0.15));
    y += 1 + 2;
    const QFont dayFont = digits(widgetFont(WidgetTextStyle::body, QFont::DemiBold));
    const QFont rowFont = digits(widgetFont(WidgetTextStyle::body));
    // Taken from the semi-bold font that rowHeight also measures, so the text fits the row.
    const QFontMetricsF rowMetrics(dayFont);
    const bool hasDays = !m_forecast->daily.empty();
    const double left = sectionPadding + 4;
    const double right = panelWidth - sectionPadding - 4;
    for (int i = 0; i < dayRowCount(); ++i) {
        // The separator is drawn inside the top of its row and adds no height, so rowHeight leaves
        // it out. The first row has none, as the section divider lies just above it.
        if (i > 0) painter.fillRect(QRectF(sectionPadding, y, panelWidth - 2 * sectionPadding, 1), white(0.15));
        // The row count equals the number of days whenever there are some, so this index stays in
        // range.
        const DayForecast* day = hasDays ? &m_forecast->daily[std::size_t(i)] : nullptr;
        const QRectF line(left, y + 6, right - left, rowMetrics.height());
        painter.setFont(dayFont);
        shadowedText(
            painter, QRectF(line.left(), line.top(), 80, line.height()), Qt::AlignLeft | Qt::AlignVCenter,
            rowMetrics.elidedText(day ? dayLabel(day->date, present) : QStringLiteral("--"), Qt::ElideRight, 80),
            Qt::white, 0.4);
        // The day name has a fixed width of 80 and the symbol is centred in the 24 after it, which
        // lines the symbols up across rows whatever the length of the names.
        const double side = widgetTextSize(WidgetTextStyle::body) + 3;
        symbol(painter, day ? day->symbolName : QStringLiteral("cloud.fill"),
               QRectF(line.left() + 80 + (24 - side) / 2, line.center().y() - side / 2, side, side), Qt::white);
        painter.setFont(rowFont);
        const QFontMetricsF metrics(rowFont);
        const QString high = day ? format(day->highTemperature) : m_placeholder;
        const QString low = day ? format(day->lowTemperature) : m_placeholder;
        const double highWidth = metrics.horizontalAdvance(high);
        shadowedText(painter, QRectF(line.right() - highWidth, line.top(), highWidth, line.height()),
                     Qt::AlignRight | Qt::AlignVCenter, high, Qt::white, 0.4);
        const double lowWidth = metrics.horizontalAdvance(low);
        // The low ends 8 to the left of the high, whose width is measured for each row. With a
        // high of 30 and a low of 26, the low starts 30 + 8 + 26 = 64 from the right end.
        shadowedText(painter, QRectF(line.right() - highWidth - 8 - lowWidth, line.top(), lowWidth, line.height()),
                     Qt::AlignRight | Qt::AlignVCenter, low, white(0.6), 0.4);
        y += rowHeight();
    }
}

void WeatherPanel::paintUnavailable(QPainter& painter, const QRectF& bounds) {
    // The tile's look without weather: its title over the faded sky, and once a load failed the cloud and the words
    // in white across it. No figure and no credit: there is nothing to show or to credit.
    const QFont titleFont = widgetFont(WidgetTextStyle::caption, QFont::Medium);
    const QFontMetricsF titleMetrics(titleFont);
    const std::optional<QString> message = unavailableText();
    const QString title = this->title();
    // With no place name, title() returns the load error, which may be the very text shown in the
    // middle. The title is then skipped so that the words do not appear twice.
    if (!message || title != *message) {
        painter.setFont(titleFont);
        const QRectF line(12, 12, bounds.width() - 24, titleMetrics.height());
        shadowedText(painter, line, Qt::AlignLeft, titleMetrics.elidedText(title, Qt::ElideRight, line.width()),
                     white(0.7), 0.5);
    }
    // While a load is still running without an earlier error there is no message, and the title
    // stands alone.
    if (!message) return;
    const QFont font = widgetFont(WidgetTextStyle::callout, QFont::DemiBold);
    const QFontMetricsF metrics(font);
    const double side = widgetTextSize(WidgetTextStyle::title2) + 6;
    // Cloud, gap and text are centred as one block, then moved down by half a title line to allow
    // for the title above. With a centre at 50, a symbol of 22, text of 16 and a title of 14, the
    // top is 50 - 22 + 7 = 35.
    const double top = bounds.center().y() - (side + 6 + metrics.height()) / 2 + titleMetrics.height() / 2;
    symbol(painter, QStringLiteral("cloud.fill"), QRectF(bounds.center().x() - side / 2, top, side, side), Qt::white);
    painter.setFont(font);
    const QRectF line(12, top + side + 6, bounds.width() - 24, metrics.height());
    shadowedText(painter, line, Qt::AlignHCenter, metrics.elidedText(*message, Qt::ElideRight, line.width()), Qt::white,
                 0.6);
}

} // namespace quayline
