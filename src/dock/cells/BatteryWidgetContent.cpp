/*
 * Turns the first power source's description into a reading and paints it as a battery gauge with
 * text, in one of three layouts picked by the slot's proportions. Coming into sight refreshes the
 * reading and then starts an observer whose callback refreshes it again; going out of sight drops
 * the observer and leaves the last reading in place. A refresh that changes the reading asks for a
 * repaint, and painting takes its battery data from the stored reading without querying the
 * source.
 */
#include "dock/cells/BatteryWidgetContent.h"

#include "core/SafeLocalizedFormat.h"
#include "core/SharedFormatting.h"
#include "core/SymbolCatalog.h"
#include "dock/cells/PowerSourceObserver.h"
#include "kit/FittedFont.h"
#include "kit/WidgetTextStyle.h"
#include "platform/Batteries.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <vector>

namespace quayline {

namespace {

struct Line {
    QString text;
    QFont font;
    QColor colour;
    double minimumScale = 0.5;
};

// The default sans faces here draw their digits at one width already; the call keeps the intent visible.
QFont monospacedDigits(QFont font) {
    return font;
}

double lineHeight(const Line& line) {
    return QFontMetricsF(line.font).height();
}

// Draws the lines one under the other from `top`, each fitted into `width`, centred on `x` or from it.
void paintLines(QPainter& painter, std::vector<Line> lines, double x, double top, double width, bool centred) {
    double y = top;
    for (Line& line : lines) {
        // The stacking below uses the fitted font's height, while linesHeight() measures the font
        // as given.
        line.font = fittedFont(line.font, line.text, width, line.minimumScale);
        const QFontMetricsF metrics(line.font);
        const double textWidth = std::min(metrics.horizontalAdvance(line.text), width);
        const double left = centred ? x - textWidth / 2 : x;
        painter.setFont(line.font);
        painter.setPen(line.colour);
        // The extra unit in the box and in the elision width keeps rounding from cutting a line
        // that fits exactly.
        painter.drawText(QRectF(left, y, textWidth + 1, metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(line.text, Qt::ElideRight, width + 1));
        y += metrics.height() + 1;
    }
}

// Counts the same one-unit gaps that paintLines() leaves: three lines add 2, and the clamp keeps
// an empty list at 0 instead of -1.
double linesHeight(const std::vector<Line>& lines) {
    double height = 0;
    for (const Line& line : lines)
        height += lineHeight(line);
    return height + std::max<double>(0, double(lines.size()) - 1);
}

// The gauge of width d is half as high: the battery picture's own proportions.
QSizeF gaugeSize(double d) {
    return {d, d / 2};
}

// The black copy, at 80% opacity (204 of 255), goes first and half a unit lower, so the white text
// lies on top of it.
void drawShadowedText(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font) {
    painter.setFont(font);
    painter.setPen(QColor(0, 0, 0, 204));
    painter.drawText(rect.translated(0, 0.5), Qt::AlignCenter, text);
    painter.setPen(Qt::white);
    painter.drawText(rect, Qt::AlignCenter, text);
}

} // namespace

// Charging wins over the level: 10% is green while charging and red otherwise. Without charging,
// 19 is still red, 20 to 39 orange, 40 and up green.
QColor BatteryWidgetContent::Reading::levelColor() const {
    if (isCharging) return {52, 199, 89};
    if (level <= 19) return {255, 59, 48};
    if (level <= 39) return {255, 149, 0};
    return {52, 199, 89};
}

// A negative level takes the full picture and has to be tested first, or it would fall into the
// band below 10. The upper bounds are exclusive: 34 shows battery.25, 35 shows battery.50.
QString BatteryWidgetContent::Reading::symbolName() const {
    if (level < 0) return QStringLiteral("battery.100");
    if (level < 10) return QStringLiteral("battery.0");
    if (level < 35) return QStringLiteral("battery.25");
    if (level < 65) return QStringLiteral("battery.50");
    if (level < 90) return QStringLiteral("battery.75");
    return QStringLiteral("battery.100");
}

// An unknown time to full while charging does not fall back to the time to empty.
std::optional<int> BatteryWidgetContent::Reading::relevantTime() const {
    const std::optional<int> time = isCharging ? timeToFull : timeToEmpty;
    if (!time || *time <= 0) return std::nullopt;
    return time;
}

// Only the minutes are padded: 59 gives 59m, 60 gives 1:00, 605 gives 10:05.
std::optional<QString> BatteryWidgetContent::Reading::compactTimeText() const {
    const std::optional<int> t = relevantTime();
    if (!t) return std::nullopt;
    if (*t < 60) return QString::number(*t) + u'm';
    return QStringLiteral("%1:%2").arg(*t / 60).arg(*t % 60, 2, 10, QLatin1Char('0'));
}

// Keeps the hours even below one hour, unlike compactTimeText(): 45 gives 00 and 45, 125 gives 02
// and 05.
std::optional<std::pair<QString, QString>> BatteryWidgetContent::Reading::timeParts() const {
    const std::optional<int> t = relevantTime();
    if (!t) return std::nullopt;
    return std::pair{QStringLiteral("%1").arg(*t / 60, 2, 10, QLatin1Char('0')),
                     QStringLiteral("%1").arg(*t % 60, 2, 10, QLatin1Char('0'))};
}

// The limit of 1 minute agrees with relevantTime(), so the wording for a time appears exactly when
// there is a time to show.
QString BatteryWidgetContent::Reading::statusWord() const {
    if (isCharging) {
        //: Battery time remaining label
        if (timeToFull && *timeToFull >= 1) return QCoreApplication::translate("BatteryWidgetContent", "until full");
        //: Battery charging label
        return QCoreApplication::translate("BatteryWidgetContent", "Charging");
    }
    //: Battery time remaining label
    if (timeToEmpty && *timeToEmpty >= 1) return QCoreApplication::translate("BatteryWidgetContent", "remaining");
    //: Battery idle label
    return QCoreApplication::translate("BatteryWidgetContent", "Battery");
}

QString BatteryWidgetContent::Reading::percentageText() const {
    return formatPercent(level / 100.0);
}

BatteryWidgetContent::BatteryWidgetContent(platform::Batteries& batteries, QSizeF size, bool isVertical,
                                           QObject* parent)
    : BuiltInWidgetFace(parent)
    , m_batteries(batteries)
    , m_size(size)
    , m_isVertical(isVertical) {
    connect(&visibility(), &WidgetVisibilityView::visibilityChanged, this, &BatteryWidgetContent::setVisible);
    // The connection reports later changes only, so a face that is already in sight is started
    // here.
    if (visibility().isVisible()) setVisible(true);
}

// Defined where PowerSourceObserver is a complete type, which the unique_ptr needs to delete it;
// the header only forward-declares it.
BatteryWidgetContent::~BatteryWidgetContent() = default;

void BatteryWidgetContent::setVisible(bool visible) {
    if (!visible) {
        m_observer.reset();
        return;
    }
    // A repeated call for a visible face keeps the running observer.
    if (m_observer) return;
    refresh();
    m_observer = std::make_unique<PowerSourceObserver>(m_batteries, [this] { refresh(); });
}

void BatteryWidgetContent::refresh() {
    const std::optional<platform::PowerSourceDescription> source = m_batteries.firstPowerSource();
    if (!source) return;
    // Starting from the old reading keeps the last level and charging state when the source omits
    // them. The two times are overwritten either way: a missing or negative one empties its field,
    // so no outdated estimate stays on show.
    Reading next = m_reading;
    if (source->currentCapacity) next.level = *source->currentCapacity;
    if (source->isCharging) next.isCharging = *source->isCharging;
    const auto known = [](const std::optional<int>& minutes) {
        return minutes && *minutes >= 0 ? minutes : std::nullopt;
    };
    next.timeToEmpty = known(source->timeToEmpty);
    next.timeToFull = known(source->timeToFullCharge);
    if (next == m_reading) return;
    m_reading = next;
    Q_EMIT repaintRequested();
}

// The comparison is strict: at a thickness of 48, a length of 72 is not long but 73 is. A slot
// whose longer side lies across the dock is never long.
bool BatteryWidgetContent::isLong(QSizeF size, bool isVertical) {
    const double m = std::min(size.width(), size.height());
    return (isVertical ? size.height() : size.width()) > 1.5 * m;
}

// At a thickness of 48 this starts above 120. Every very long slot is also long, so paint() can
// test isLong() first.
bool BatteryWidgetContent::isVeryLong(QSizeF size, bool isVertical) {
    const double m = std::min(size.width(), size.height());
    return (isVertical ? size.height() : size.width()) > 2.5 * m;
}

void BatteryWidgetContent::paintGauge(QPainter& painter, const QRectF& frame) const {
    const double d = frame.width();
    // The layer is sized in device pixels but drawn in logical units, which keeps it sharp on
    // scaled screens: a 40 by 20 frame at ratio 2 gets 80 by 40 pixels.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    // One group, so the bolt's outline cuts only the battery.
    QImage group((frame.size() * ratio).toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    group.setDevicePixelRatio(ratio);
    // A new QImage has uninitialised pixels, so it is cleared before anything is composed on it.
    group.fill(Qt::transparent);
    {
        // The inner scope ends this painter before the finished layer is drawn onto the outer one.
        QPainter layer(&group);
        layer.setRenderHint(QPainter::Antialiasing);
        const QRectF local(QPointF(), frame.size());
        const QImage battery =
            SymbolCatalog::render(m_reading.symbolName(), local.size().toSize(), m_reading.levelColor(), ratio);
        layer.drawImage(local, battery);
        QFont font = widgetFont(WidgetTextStyle::caption2, QFont::Bold);
        font = fittedFont(monospacedDigits(font), QString::number(m_reading.level), 0.6 * d, 0.5);
        drawShadowedText(layer, local.translated(-0.04 * d, 0), QString::number(m_reading.level), font);
        if (m_reading.isCharging) {
            // A gauge 40 wide and 20 high gives a bolt of min(14, 20) = 14 and an outline of 16.8
            // around the same centre.
            const double side = std::min(0.35 * d, local.height());
            const QRectF bolt(local.right() - side + 0.06 * d, local.center().y() - side / 2, side, side);
            const QRectF outline = QRectF(bolt.center() - QPointF(0.6 * side, 0.6 * side), QSizeF(1.2 * side, 1.2 * side));
            // Erases the battery and number under the enlarged bolt, leaving a transparent rim;
            // only the alpha of the drawn symbol counts, not its black. This has to follow the
            // battery and number and precede the shadow and bolt, which need the normal mode back.
            layer.setCompositionMode(QPainter::CompositionMode_DestinationOut);
            layer.drawImage(outline, SymbolCatalog::render(QStringLiteral("bolt.fill"), outline.size().toSize(),
                                                           Qt::black, ratio));
            layer.setCompositionMode(QPainter::CompositionMode_SourceOver);
            layer.drawImage(bolt.translated(0, 0.5), SymbolCatalog::render(QStringLiteral("bolt.fill"),
                                                                           bolt.size().toSize(),
                                                                           QColor(0, 0, 0, 204), ratio));
            layer.drawImage(bolt, SymbolCatalog::render(QStringLiteral("bolt.fill"), bolt.size().toSize(), Qt::white,
                                                        ratio));
        }
    }
    painter.drawImage(frame, group);
}

void BatteryWidgetContent::paint(QPainter& painter, const QSizeF& size) {
    m_size = size;
    const double w = size.width();
    const double h = size.height();
    const double m = std::min(w, h);
    // Leaves before painter.save(), so that save and restore stay paired.
    if (m <= 0) return;
    const QPalette palette = QGuiApplication::palette();
    const QColor primary = widgetForeground(palette, WidgetForeground::primary);
    const QColor secondary = widgetForeground(palette, WidgetForeground::secondary);
    const QFont title2 = monospacedDigits(widgetFont(WidgetTextStyle::title2, QFont::Bold));
    const QFont title3 = monospacedDigits(widgetFont(WidgetTextStyle::title3, QFont::Bold));
    const bool veryLong = isVeryLong(size, m_isVertical);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    if (!isLong(size, m_isVertical)) {
        const QSizeF gauge = gaugeSize(0.85 * m);
        std::vector<Line> caption;
        // Without a time, a charging battery says so, and one that is not charging gets no
        // caption, which centres the gauge alone. In a 48 by 48 slot that gauge is 40.8 by 20.4
        // with its top at 13.8.
        if (const std::optional<QString> time = m_reading.compactTimeText()) {
            caption.push_back({*time, monospacedDigits(widgetFont(WidgetTextStyle::caption, QFont::DemiBold)),
                               secondary, 0.6});
        } else if (m_reading.isCharging) {
            //: Battery charging compact label
            caption.push_back({QCoreApplication::translate("BatteryWidgetContent", "Charging"),
                               monospacedDigits(widgetFont(WidgetTextStyle::caption2, QFont::Medium)), secondary,
                               0.5});
        }
        const double height = gauge.height() + (caption.empty() ? 0 : 1 + linesHeight(caption));
        const double top = (h - height) / 2;
        paintGauge(painter, QRectF(QPointF((w - gauge.width()) / 2, top), gauge));
        paintLines(painter, caption, w / 2, top + gauge.height() + 1, w, true);
    } else if (m_isVertical) {
        const QSizeF gauge = gaugeSize(0.8 * m);
        std::vector<Line> lines;
        const std::optional<std::pair<QString, QString>> parts = m_reading.timeParts();
        if (parts) {
            // With a time known, the percentage gets a line only in a very long slot, where it
            // takes the primary colour and the hours step back to the secondary one.
            if (veryLong) lines.push_back({m_reading.percentageText(), title3, primary});
            lines.push_back({parts->first, title2, veryLong ? secondary : primary});
            lines.push_back({parts->second, title2, secondary});
        } else {
            lines.push_back({m_reading.percentageText(), title2, primary});
        }
        const double height = gauge.height() + 0.08 * m + linesHeight(lines);
        const double top = (h - height) / 2;
        paintGauge(painter, QRectF(QPointF((w - gauge.width()) / 2, top), gauge));
        paintLines(painter, lines, w / 2, top + gauge.height() + 0.08 * m, w, true);
    } else {
        const QSizeF gauge = gaugeSize(0.9 * m);
        std::vector<Line> lines;
        const std::optional<QString> time = m_reading.compactTimeText();
        const QFont status = widgetFont(WidgetTextStyle::caption, QFont::Medium);
        if (veryLong && time) {
            lines.push_back({m_reading.percentageText(), title2, primary});
            lines.push_back({SafeLocalizedFormat::format("%@ %@", *time, m_reading.statusWord()),
                             monospacedDigits(status), secondary});
        } else {
            // Here the time replaces the percentage, which stays readable inside the gauge; with
            // no time known the percentage fills the line.
            lines.push_back({time.value_or(m_reading.percentageText()), title2, primary});
            lines.push_back({m_reading.statusWord(), status, secondary});
        }
        const double spacing = 0.1 * m;
        double textWidth = 0;
        for (const Line& line : lines)
            textWidth = std::max(textWidth, QFontMetricsF(line.font).horizontalAdvance(line.text));
        // Caps the unfitted width at what the gauge leaves; paintLines() then fits or elides the
        // text to it. The inner clamp keeps a narrow slot from giving a negative width.
        textWidth = std::min(textWidth, std::max(0.0, w - gauge.width() - spacing));
        // Centres gauge and text as one block: a 100 by 48 slot has a gauge of 43.2 and spacing of
        // 4.8, so text 40 wide puts the left edge at 6.
        const double left = (w - gauge.width() - spacing - textWidth) / 2;
        paintGauge(painter, QRectF(QPointF(left, (h - gauge.height()) / 2), gauge));
        paintLines(painter, lines, left + gauge.width() + spacing, (h - linesHeight(lines)) / 2, textWidth, false);
    }
    painter.restore();
}

} // namespace quayline
