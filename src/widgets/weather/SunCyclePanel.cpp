/*
 * Draws the sun cycle's details as one fixed-size card with QPainter, without child widgets. The
 * static functions turn a snapshot and a format into status text and rows, and the section painter
 * lays such rows out. The vertical layout is written twice: contentHeight() adds the blocks up in
 * the constructor, and paintEvent() walks a y coordinate down through the same blocks, so a gap
 * changed in one must be changed in the other. The snapshot and format are kept from construction
 * on, so a new minute needs a new widget.
 */
#include "widgets/weather/SunCyclePanel.h"

#include "core/SafeLocalizedFormat.h"
#include "core/SymbolCatalog.h"
#include "kit/WidgetTextStyle.h"
#include "widgets/weather/SunCycleView.h"
#include "widgets/weather/SunElevationCurve.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <array>
#include <cmath>

namespace quayline {

namespace {

constexpr double panelWidth = 300;
constexpr double padding = 10;
constexpr double curveHeight = 86;
constexpr double rowSpacing = 7;
constexpr double cardPadding = 8;

QString tr(const char* text) {
    return QCoreApplication::translate("SunCyclePanel", text);
}

QColor white(double opacity) {
    QColor colour(Qt::white);
    colour.setAlphaF(float(opacity));
    return colour;
}

// Draws the text twice, first half a pixel lower in translucent black and then in its own colour,
// so that the shadow lies beneath. The painter is left with this font and pen; callers pass both
// each time and rely on neither.
void drawText(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font, const QColor& colour,
              int flags) {
    painter.setFont(font);
    painter.setPen(QColor(0, 0, 0, 89));
    painter.drawText(rect.translated(0, 0.5), flags, text);
    painter.setPen(colour);
    painter.drawText(rect, flags, text);
}

// At least 18, so that the 16-pixel symbol fits with a pixel above and below even when the font's
// line is shorter.
double rowHeight() {
    return std::max(QFontMetricsF(widgetFont(WidgetTextStyle::callout)).height(), 18.0);
}

double sectionHeight(std::size_t rows) {
    // Returns early because `rows` is unsigned: rows - 1 would wrap to a huge number at 0.
    if (rows == 0) return 0;
    const double header = QFontMetricsF(widgetFont(WidgetTextStyle::caption, QFont::DemiBold)).height();
    // With a header 14 high and three rows of 18: 14 + 5 + 16 + 54 + 14 = 103. The spacing is
    // counted between rows only.
    return header + 5 + 2 * cardPadding + double(rows) * rowHeight() + double(rows - 1) * rowSpacing;
}

// A titled card of rows; returns its bottom.
double paintSection(QPainter& painter, double top, double left, double right, const QString& header,
                    const std::vector<SunCyclePanel::EventRow>& rows) {
    const QFont headerFont = widgetFont(WidgetTextStyle::caption, QFont::DemiBold);
    const double headerHeight = QFontMetricsF(headerFont).height();
    drawText(painter, QRectF(left + 4, top, right - left - 8, headerHeight), header.toUpper(), headerFont, white(0.7),
             Qt::AlignLeft | Qt::AlignVCenter);
    const double cardTop = top + headerHeight + 5;
    // Derived from sectionHeight() so that the painted card and the height reserved by
    // contentHeight() cannot drift apart. It needs at least one row: for none, sectionHeight() is
    // 0 and this would be negative.
    const double cardHeight = sectionHeight(rows.size()) - headerHeight - 5;
    QPainterPath card;
    card.addRoundedRect(QRectF(left, cardTop, right - left, cardHeight), 10, 10);
    painter.fillPath(card, QColor(0, 0, 0, 46));
    const QFont label = widgetFont(WidgetTextStyle::callout);
    const QFont value = widgetFont(WidgetTextStyle::callout, QFont::Medium);
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    double y = cardTop + cardPadding;
    const double h = rowHeight();
    for (const SunCyclePanel::EventRow& row : rows) {
        const double x = left + cardPadding;
        const QImage symbol = SymbolCatalog::render(row.symbol, QSize(16, 16), Qt::white, ratio);
        // A null image leaves its slot blank. The label starts 28 in regardless (2 inset, 16
        // symbol, 10 gap), so labels stay in one column.
        if (!symbol.isNull()) painter.drawImage(QPointF(x + 2, y + (h - 16) / 2), symbol);
        drawText(painter, QRectF(x + 28, y, right - left - 2 * cardPadding - 28, h), row.label, label, Qt::white,
                 Qt::AlignLeft | Qt::AlignVCenter);
        //: Sun cycle: event does not occur today
        const QString shown = row.value.value_or(tr("None"));
        // The value shares the row's rectangle with the label and is set against its right edge. A
        // missing one is dimmed to 0.6 to set it apart from a real time.
        drawText(painter, QRectF(x, y, right - left - 2 * cardPadding, h), shown, value,
                 white(row.value ? 1.0 : 0.6), Qt::AlignRight | Qt::AlignVCenter);
        y += h + rowSpacing;
    }
    // Taken from the card and not from `y`, which the loop leaves one row spacing past the last
    // row. The gap to the next section is the caller's to add.
    return cardTop + cardHeight;
}

} // namespace

SunCyclePanel::SunCyclePanel(SunCycleSnapshot snapshot, WeatherFormat format, QWidget* parent)
    : QWidget(parent)
    , m_snapshot(std::move(snapshot))
    , m_format(std::move(format)) {
    // Must come after the members are set, since sizeHint() measures the rows built from them. The
    // size is not computed again later.
    setFixedSize(sizeHint());
}

// The first matching case wins: a polar day or night, then a sunrise still ahead, then a sunset
// still ahead. With now at 06:00 and sunrise at 08:05, 7500 seconds give "Sunrise in 2h 5m". The
// comparisons are strict, so at the very instant of sunrise the text already counts down to
// sunset.
QString SunCyclePanel::statusText(const SunCycleSnapshot& snapshot) {
    const SolarDay& day = snapshot.day;
    if (day.polar != SolarDay::Polar::none) return SunCycleView::polarText(day.polar);
    if (day.sunrise && *day.sunrise > snapshot.now)
        return SafeLocalizedFormat::format(
            "Sunrise in %@", SunCycleView::durationText(double(snapshot.now.msecsTo(*day.sunrise)) / 1000));
    if (day.sunset && *day.sunset > snapshot.now)
        return SafeLocalizedFormat::format(
            "Sunset in %@", SunCycleView::durationText(double(snapshot.now.msecsTo(*day.sunset)) / 1000));
    //: Sun cycle: after today's sunset
    return tr("Sun has set");
}

QString SunCyclePanel::placeName(const SunCycleSnapshot& snapshot) {
    //: Weather panel location fallback
    return snapshot.placeName.isEmpty() ? tr("Current Location") : snapshot.placeName;
}

// Gives six rows on an ordinary day and four on a polar one, where sunrise and sunset are left out
// altogether. The count feeds contentHeight(), so it must depend on nothing but the snapshot.
std::vector<SunCyclePanel::EventRow> SunCyclePanel::todayRows(const SunCycleSnapshot& snapshot,
                                                              const WeatherFormat& format) {
    const SolarDay& day = snapshot.day;
    // Keeps a missing time as an empty optional instead of an empty string; paintSection() turns
    // that into "None".
    const auto timeOf = [&](const std::optional<QDateTime>& time) -> std::optional<QString> {
        return time ? std::optional(format.shortTime(*time)) : std::nullopt;
    };
    std::vector<EventRow> rows;
    if (day.polar == SolarDay::Polar::none) {
        //: Sun cycle panel row
        rows.push_back({QStringLiteral("sunrise.fill"), tr("Sunrise"), timeOf(day.sunrise)});
        //: Sun cycle panel row
        rows.push_back({QStringLiteral("sunset.fill"), tr("Sunset"), timeOf(day.sunset)});
    }
    //: Sun cycle panel row
    rows.push_back({QStringLiteral("sun.max.fill"), tr("Solar Noon"), format.shortTime(day.solarNoon)});
    // Stays 0 for a polar night, shown as "0m". A polar day takes the real length of the calendar
    // day, so a 23-hour day gives 82800 seconds and "23h 0m", not a fixed 24 hours.
    double daylight = 0;
    if (day.polar == SolarDay::Polar::none) daylight = SunCycleView::daylight(day);
    if (day.polar == SolarDay::Polar::day) daylight = double(day.dayStart.msecsTo(day.dayEnd)) / 1000;
    //: Sun cycle panel row
    rows.push_back({QStringLiteral("hourglass"), tr("Daylight"), SunCycleView::durationText(daylight)});
    //: Sun cycle panel row: civil dawn
    rows.push_back({QStringLiteral("sun.horizon.fill"), tr("First Light"), timeOf(day.civilDawn)});
    //: Sun cycle panel row: civil dusk
    rows.push_back({QStringLiteral("moon.haze.fill"), tr("Last Light"), timeOf(day.civilDusk)});
    return rows;
}

// Unlike todayRows(), a range that does not occur gets no row at all, so the result has zero, one
// or two rows and the whole section can vanish.
std::vector<SunCyclePanel::EventRow> SunCyclePanel::goldenHourRows(const SunCycleSnapshot& snapshot,
                                                                   const WeatherFormat& format) {
    std::vector<EventRow> rows;
    const auto range = [&](const SolarDay::DateRange& r) {
        return SafeLocalizedFormat::format("%@ to %@", format.shortTime(r.lower), format.shortTime(r.upper));
    };
    //: Sun cycle golden hour row
    if (const auto& morning = snapshot.day.goldenHourMorning)
        rows.push_back({QStringLiteral("sun.haze.fill"), tr("Morning"), range(*morning)});
    //: Sun cycle golden hour row
    if (const auto& evening = snapshot.day.goldenHourEvening)
        rows.push_back({QStringLiteral("sun.haze.fill"), tr("Evening"), range(*evening)});
    return rows;
}

double SunCyclePanel::contentHeight() const {
    const double name = QFontMetricsF(widgetFont(WidgetTextStyle::subheadline, QFont::DemiBold)).height();
    const double axis = QFontMetricsF(widgetFont(WidgetTextStyle::caption2)).height();
    // The leading 2 is the extra offset that paintEvent() adds to its top padding. With a name
    // line of 16 and an axis line of 13 this gives 2 + 16 + 6 + 86 + 6 + 13 = 129, before the
    // sections and the outer padding.
    double height = 2 + name + 6 + curveHeight + 6 + axis;
    height += 10 + sectionHeight(todayRows(m_snapshot, m_format).size());
    const std::size_t golden = goldenHourRows(m_snapshot, m_format).size();
    if (golden > 0) height += 10 + sectionHeight(golden);
    return height + 2 * padding;
}

QSize SunCyclePanel::sizeHint() const {
    // Rounded up, since font heights are fractional and rounding down would cut into the bottom
    // padding.
    return QSize(int(panelWidth), int(std::ceil(contentHeight())));
}

void SunCyclePanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF frame(rect());
    QPainterPath clip;
    clip.addRoundedRect(frame, 12, 12);
    const std::array<QColor, 2> sky = SunCycleView::skyColors(m_snapshot.elevation);
    QLinearGradient background(0, 0, 0, frame.height());
    background.setColorAt(0, sky[0]);
    background.setColorAt(1, sky[1]);
    painter.fillPath(clip, background);
    // A black veil over the sky, from about 5% at the top to 45% at the bottom, so that white text
    // keeps its contrast on the bright daytime colours.
    QLinearGradient darkening(0, 0, 0, frame.height());
    darkening.setColorAt(0, QColor(0, 0, 0, 13));
    darkening.setColorAt(1, QColor(0, 0, 0, 115));
    painter.fillPath(clip, darkening);
    painter.setClipPath(clip);

    const double left = padding;
    const double right = frame.width() - padding;
    double y = padding + 2;
    const QFont nameFont = widgetFont(WidgetTextStyle::subheadline, QFont::DemiBold);
    const double nameHeight = QFontMetricsF(nameFont).height();
    const QString status = statusText(m_snapshot);
    const QFont statusFont = widgetFont(WidgetTextStyle::caption, QFont::Medium);
    const double statusWidth = QFontMetricsF(statusFont).horizontalAdvance(status);
    // The name gets what the status leaves: 280 between the paddings, less 4 of inset at each side
    // and a gap of 8. A status 100 wide leaves 164. The floor of 20 keeps the width positive under
    // a very long status.
    const double nameWidth = std::max(right - left - 8 - 8 - statusWidth, 20.0);
    drawText(painter, QRectF(left + 4, y, nameWidth, nameHeight),
             QFontMetricsF(nameFont).elidedText(placeName(m_snapshot), Qt::ElideRight, nameWidth), nameFont, Qt::white,
             Qt::AlignLeft | Qt::AlignVCenter);
    drawText(painter, QRectF(left, y, right - left - 4, nameHeight), status, statusFont, white(0.85),
             Qt::AlignRight | Qt::AlignVCenter);
    y += nameHeight + 6;
    // Inset by the same 4 as the axis labels below, so that the first and last label line up with
    // the ends of the curve's rectangle.
    SunElevationCurve{m_snapshot, 2, 12}.paint(painter, QRectF(left + 4, y, right - left - 8, curveHeight));
    y += curveHeight + 6;
    const QFont axisFont = widgetFont(WidgetTextStyle::caption2);
    const double axisHeight = QFontMetricsF(axisFont).height();
    const QRectF axis(left + 4, y, right - left - 8, axisHeight);
    drawText(painter, axis, m_format.hourLabel(m_snapshot.day.dayStart), axisFont, white(0.7),
             Qt::AlignLeft | Qt::AlignVCenter);
    drawText(painter, axis, m_format.hourLabel(m_snapshot.day.solarNoon), axisFont, white(0.7),
             Qt::AlignHCenter | Qt::AlignVCenter);
    drawText(painter, axis, m_format.hourLabel(m_snapshot.day.dayEnd), axisFont, white(0.7),
             Qt::AlignRight | Qt::AlignVCenter);
    y += axisHeight + 10;
    //: Sun cycle panel section
    y = paintSection(painter, y, left, right, tr("Today"), todayRows(m_snapshot, m_format)) + 10;
    // With no golden hour nothing is drawn, not even the header, because contentHeight() reserved
    // no room for it.
    const std::vector<EventRow> golden = goldenHourRows(m_snapshot, m_format);
    //: Sun cycle panel section
    if (!golden.empty()) paintSection(painter, y, left, right, tr("Golden Hour"), golden);
}

} // namespace quayline
