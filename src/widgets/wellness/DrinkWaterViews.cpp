/*
 * Draws a glass that fills with the day's count against a goal, and builds the dock tile and the
 * panel around it. The tile and the panel each share ownership of a DrinkWaterStore and redraw
 * from its value when valueChanged fires. A click in the panel runs an action that changes the
 * store, and the signal it raises brings the new state back to the widgets, which keep no count of
 * their own. The tile also follows the change of day and hands the reminders on for scheduling,
 * the first time when it becomes visible.
 */
#include "widgets/wellness/DrinkWaterViews.h"

#include "core/SafeLocalizedFormat.h"
#include "core/SharedFormatting.h"
#include "kit/FittedFont.h"
#include "kit/PanelSymbol.h"
#include "kit/WidgetRestingGlyph.h"
#include "platform/Platform.h"
#include "widgets/clocks/FocusButtons.h"
#include "widgets/clocks/FocusNotifications.h"
#include "widgets/clocks/FocusRing.h"
#include "widgets/clocks/FocusTexts.h"
#include "widgets/framework/ScaledWidgetTextStyle.h"
#include "widgets/framework/WidgetPanel.h"
#include "widgets/framework/WidgetPanelSection.h"
#include "widgets/wellness/WellnessFace.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quayline {

namespace {

// Looks the English text up as the key in the "DrinkWater" translation context, so a changed
// literal at a call also needs its catalogue entry changed. Without an entry Qt returns the
// English text itself.
QString waterText(const char* text) {
    return QCoreApplication::translate("DrinkWater", text);
}

// Works on a copy of the label's palette and replaces the one role QLabel draws its text with, so
// the other colours stay as they were.
void setLabelColour(QLabel* label, const QColor& colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

} // namespace

QColor waterBlue() {
    return QColor(0, 122, 255);
}

QColor waterCyan() {
    return QColor(50, 173, 230);
}

QRectF WaterGlassView::frame(const QRectF& rect) const {
    const double w = 0.78 * height;
    return {rect.center().x() - w / 2, rect.center().y() - height / 2, w, height};
}

// Traces the rim at full width, then sides that lean in by t towards a rounded base. With a width
// of 100, t is 14 and k is 12, so the flat part of the base runs from 26 to 74.
QPainterPath WaterGlassView::glassShape(const QRectF& r) {
    const double w = r.width();
    const double t = 0.14 * w;
    const double k = 0.12 * w;
    QPainterPath path;
    path.moveTo(r.topLeft());
    path.lineTo(r.topRight());
    path.lineTo(r.right() - t, r.bottom() - k);
    path.quadTo(QPointF(r.right() - t + 0.1 * k, r.bottom()), QPointF(r.right() - t - k, r.bottom()));
    path.lineTo(r.left() + t + k, r.bottom());
    path.quadTo(QPointF(r.left() + t - 0.1 * k, r.bottom()), QPointF(r.left() + t, r.bottom() - k));
    path.closeSubpath();
    return path;
}

QPainterPath WaterGlassView::surfaceShape(const QRectF& r, double level) {
    QPainterPath path;
    // Written as a negation so that NaN, like zero and negative levels, gives an empty path and no
    // water is drawn.
    if (!(level > 0)) return path;
    const double v = std::min(level, 1.0);
    const double h = r.height();
    const double y = r.bottom() - h * v;
    // The wave is 4% of the height, but shrinks with the water below a level of 0.08, so its
    // trough can't reach under the base. At a height of 100 and a level of 0.02 the water is 2
    // deep and a is 1 instead of 4.
    const double a = std::min(0.04 * h, 0.5 * v * h);
    path.moveTo(r.left(), y);
    // One control point above the line and one below make a single S-shaped ripple that starts and
    // ends at y. The curve itself strays from y by only about 0.58 * a, as a cubic doesn't reach
    // its control points.
    path.cubicTo(QPointF(r.left() + 0.35 * r.width(), y - 2 * a), QPointF(r.left() + 0.65 * r.width(), y + 2 * a),
                 QPointF(r.right(), y));
    path.lineTo(r.bottomRight());
    path.lineTo(r.bottomLeft());
    path.closeSubpath();
    return path;
}

void WaterGlassView::paint(QPainter& painter, const QRectF& rect, const QPalette& palette) const {
    const QRectF box = frame(rect);
    const QPainterPath glass = glassShape(box);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(glass, withOpacity(waterCyan(), 0.1));
    // The inner save and restore confine the clip to the water. If the clip were still set for the
    // outline below, the outer half of that stroke would be cut off.
    painter.save();
    // The water path is as wide as the whole box, and the clip trims it to the leaning sides and
    // rounded base. Intersecting keeps a clip the caller has already set.
    painter.setClipPath(glass, Qt::IntersectClip);
    // The gradient spans the whole glass rather than the water, so a low level shows just the blue
    // end and cyan appears as the level nears the rim.
    QLinearGradient gradient(box.topLeft(), box.bottomLeft());
    gradient.setColorAt(0, waterCyan());
    gradient.setColorAt(1, waterBlue());
    painter.fillPath(surfaceShape(box, progress), gradient);
    painter.restore();
    QPen pen(withOpacity(widgetForeground(palette, WidgetForeground::primary), 0.35), std::max(0.06 * height, 1.2));
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(glass);
    painter.restore();
}

// A negative count reads as 0 and a goal below 1 as 1, which rules out a division by zero. The
// result isn't capped: 10 glasses of 8 give 1.25, and the water surface and the bar limit it to 1
// themselves.
double DrinkWaterDockView::progress() const {
    return double(std::max<qint64>(count, 0)) / double(std::max<qint64>(goal, 1));
}

// The drops or bar need a slot whose long side is more than 2.5 times its short side. A vertical
// slot of 100 by 260 shows them, one of 100 by 250 doesn't.
bool DrinkWaterDockView::showsProgressElement() const {
    const double m = std::min(layout.size.width(), layout.size.height());
    return layout.shape() != Shape::compact &&
           (layout.isVertical ? layout.size.height() : layout.size.width()) > 2.5 * m;
}

// Zero means that the goal has too many glasses for drops, and the callers then use the percentage
// and bar. A tall slot takes up to three rows of 4. Otherwise up to 5 drops share one row and 6 to
// 10 split into two, rounded up: a goal of 7 gives 4, then 3.
qint64 DrinkWaterDockView::dropsPerRow() const {
    const qint64 g = std::max<qint64>(goal, 1);
    if (layout.shape() == Shape::tall) return g <= 12 ? 4 : 0;
    if (g <= 5) return g;
    if (g <= 10) return (g + 1) / 2;
    return 0;
}

// Sizes derive from the short side m, so the drawing scales with the slot. The lambdas capture
// these locals by reference and run inside this call, and the switch at the end places their parts
// for each shape.
void DrinkWaterDockView::paint(QPainter& painter, const QPalette& palette) const {
    const QSizeF size = layout.size;
    const double m = std::min(size.width(), size.height());
    const qint64 g = std::max<qint64>(goal, 1);
    // Compares with the raised goal g, so a goal of 0 with no glasses drunk doesn't count as met.
    const bool met = count >= g;
    const QColor primary = widgetForeground(palette, WidgetForeground::primary);
    const QColor secondary = widgetForeground(palette, WidgetForeground::secondary);
    const QColor green = focusGreen();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    // The count column: "count / goal" over the caption; returns its height for the two styles.
    const auto columnFonts = [&](WidgetTextStyle first, WidgetTextStyle second) {
        return std::pair{widgetFont(scaledWidgetTextStyle(first, m), QFont::DemiBold),
                         widgetFont(scaledWidgetTextStyle(second, m), QFont::Medium)};
    };
    const auto drawColumn = [&](const QRectF& column, Qt::Alignment align, WidgetTextStyle first,
                                WidgetTextStyle second) {
        const auto [countFont, captionFont] = columnFonts(first, second);
        const double h1 = lineHeight(countFont);
        const double h2 = lineHeight(captionFont);
        // The height is taken from the unfitted fonts, the same sum the tall layout reserves for
        // its column. Text that has to shrink therefore doesn't move the caption.
        const double top = column.center().y() - (h1 + 1 + h2) / 2;
        const QString countText = QLocale().toString(count);
        const QString goalText = QStringLiteral(" / ") + QString::number(g);
        // Count and goal are fitted as one string so that both halves get the same font, though
        // they are drawn in two colours. The goal part then starts at the advance of the count.
        const QFont fitted = fittedFont(countFont, countText + goalText, column.width(), 0.5);
        const QFontMetricsF metrics(fitted);
        const double width = metrics.horizontalAdvance(countText + goalText);
        // Capping the width at the column's keeps the start inside it. In a column from 10 to 90,
        // text 60 wide starts at 20, while text still 100 wide after fitting starts at 10 instead
        // of 0.
        double left =
            align & Qt::AlignHCenter ? column.center().x() - std::min(width, column.width()) / 2 : column.left();
        painter.setFont(fitted);
        painter.setPen(met ? green : primary);
        const QRectF line(left, top, column.right() - left, h1);
        painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, countText);
        painter.setPen(secondary);
        painter.drawText(line.adjusted(metrics.horizontalAdvance(countText), 0, 0, 0),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, goalText);
        //: Caption under the glass count / status when the daily goal is reached
        paintFittedLine(painter, QRectF(column.left(), top + h1 + 1, column.width(), h2),
                        met ? waterText("Goal met") : waterText("glasses"), captionFont, met ? green : secondary,
                        align | Qt::AlignVCenter, 0.6);
    };
    // Tells the tall layout how much room to reserve before anything is drawn. It repeats the drop
    // size, row count and gaps of drawProgressElement, so a change in one needs the same change in
    // the other. With m at 100 in a tall slot, a goal of 8 gives two rows of 16 and a gap of 4.8,
    // or 36.8.
    const auto progressElementHeight = [&] {
        const qint64 n = dropsPerRow();
        if (n > 0) {
            const double s = (size.height() > 1.2 * size.width() ? 0.16 : 0.15) * m;
            const qint64 rows = (g + n - 1) / n;
            return double(rows) * s + double(rows - 1) * 0.3 * s;
        }
        return lineHeight(widgetFont(scaledWidgetTextStyle(WidgetTextStyle::caption, m))) + 3 + std::max(0.07 * m, 3.0);
    };
    const auto drawProgressElement = [&](const QRectF& box) {
        const qint64 n = dropsPerRow();
        if (n > 0) {
            const double s = (size.height() > 1.2 * size.width() ? 0.16 : 0.15) * m;
            const qint64 rows = (g + n - 1) / n;
            double top = box.center().y() - (double(rows) * s + double(rows - 1) * 0.3 * s) / 2;
            for (qint64 r = 0; r < rows; ++r) {
                const qint64 first = r * n;
                // The last row may be shorter and is centred by its own width. For a goal of 7 in
                // rows of 4 it holds drops 4 to 6, which take 3 * s + 2 * 0.25 * s = 3.5 * s.
                const qint64 last = std::min((r + 1) * n, g);
                const double width = double(last - first) * s + double(last - first - 1) * 0.25 * s;
                double left = box.center().x() - width / 2;
                for (qint64 i = first; i < last; ++i) {
                    // Glasses beyond the goal fill no extra drops, since i stops at g. A count of
                    // 10 with a goal of 8 simply fills all 8.
                    const bool filled = i < count;
                    PanelSymbol::paint(painter, filled ? QStringLiteral("drop.fill") : QStringLiteral("drop"),
                                       QRectF(left, top, s, s), filled ? waterBlue() : withOpacity(secondary, 0.6));
                    left += 1.25 * s;
                }
                top += 1.3 * s;
            }
            return;
        }
        // Reached when the goal is too large for drops: a percentage over a bar, both held at 100%
        // once the goal is passed.
        const QRectF inset = box.adjusted(0.08 * m, 0, -0.08 * m, 0);
        const QFont font = widgetFont(scaledWidgetTextStyle(WidgetTextStyle::caption, m), QFont::DemiBold);
        const double thickness = std::max(0.07 * m, 3.0);
        const double top = box.center().y() - (lineHeight(font) + 3 + thickness) / 2;
        paintFittedLine(painter, QRectF(inset.left(), top, inset.width(), lineHeight(font)),
                        formatPercent(std::min(progress(), 1.0)), font, secondary, Qt::AlignCenter, 0.6);
        const QRectF bar(inset.left(), top + lineHeight(font) + 3, inset.width(), thickness);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(primary, 0.12));
        painter.drawRoundedRect(bar, thickness / 2, thickness / 2);
        painter.setBrush(waterBlue());
        painter.drawRoundedRect(QRectF(bar.topLeft(), QSizeF(bar.width() * std::min(progress(), 1.0), thickness)),
                                thickness / 2, thickness / 2);
    };

    switch (layout.shape()) {
    case Shape::compact: {
        const double glass = 0.56 * m;
        const QFont font = widgetFont(scaledWidgetTextStyle(WidgetTextStyle::caption2, m), QFont::Bold);
        const double text = lineHeight(font);
        // Glass, gap and text are centred as one block, so the glass itself sits above the middle
        // of the slot.
        const double top = (size.height() - (glass + 0.05 * m + text)) / 2;
        WaterGlassView{progress(), glass}.paint(painter, QRectF(0, top, size.width(), glass), palette);
        paintFittedLine(painter, QRectF(0, top + glass + 0.05 * m, size.width(), text),
                        QString::number(count) + u'/' + QString::number(g), font, met ? green : primary,
                        Qt::AlignCenter, 0.5);
        break;
    }
    case Shape::tall: {
        const double inset = 0.06 * m;
        const double glass = 0.7 * m;
        // These two styles must match the ones passed to drawColumn below, because the height
        // reserved here is the height it centres its lines in.
        const auto [countFont, captionFont] = columnFonts(WidgetTextStyle::callout, WidgetTextStyle::caption2);
        const double column = lineHeight(countFont) + 1 + lineHeight(captionFont);
        const bool extra = showsProgressElement();
        const double extraHeight = extra ? progressElementHeight() : 0;
        const double total = glass + 0.1 * m + column + (extra ? 0.1 * m + extraHeight : 0);
        double top = (size.height() - total) / 2;
        WaterGlassView{progress(), glass}.paint(painter, QRectF(0, top, size.width(), glass), palette);
        top += glass + 0.1 * m;
        drawColumn(QRectF(inset, top, size.width() - 2 * inset, column), Qt::AlignHCenter, WidgetTextStyle::callout,
                   WidgetTextStyle::caption2);
        top += column + 0.1 * m;
        if (extra) drawProgressElement(QRectF(inset, top, size.width() - 2 * inset, extraHeight));
        break;
    }
    case Shape::wide: {
        const double inset = 0.12 * m;
        const double glass = 0.74 * m;
        const double spacing = 0.16 * m;
        const double glassWidth = 0.78 * glass;
        WaterGlassView{progress(), glass}.paint(painter, QRectF(inset, 0, glassWidth, size.height()), palette);
        const double left = inset + glassWidth + spacing;
        const bool extra = showsProgressElement();
        // What remains right of the glass is shared equally by the column and the progress
        // element. With m at 100 and a width of 300, left is 85.72 and free is 186.28, so each
        // gets 93.14 and the second ends at 288, one inset from the edge. The floor of 0 keeps a
        // short slot from giving a negative width.
        const double free = std::max(0.0, size.width() - inset - left - (extra ? spacing : 0));
        const double columnWidth = extra ? free / 2 : free;
        drawColumn(QRectF(left, 0, columnWidth, size.height()), Qt::AlignLeft, WidgetTextStyle::title3,
                   WidgetTextStyle::caption);
        if (extra) drawProgressElement(QRectF(left + columnWidth + spacing, 0, columnWidth, size.height()));
        break;
    }
    }
    painter.restore();
}

DrinkWaterLiveView::DrinkWaterLiveView(const BuiltInWidgetContext& context, std::shared_ptr<DrinkWaterStore> store,
                                       QObject* parent)
    : BuiltInWidgetFace(parent)
    , m_context(context)
    , m_settings(DrinkWaterSettings::of(context))
    , m_store(std::move(store))
    , m_day(wellnessNow().toLocalTime().date()) {
    connect(m_store.get(), &WidgetStateStoreBase::valueChanged, this, [this] {
        // A change that leaves lastDrinkAt as it was only repaints. Until the first scheduling,
        // changes don't schedule at all; the visibility handler below starts that off.
        if (m_scheduledOnce && m_store->value().lastDrinkAt != m_scheduledFor) scheduleSoon();
        Q_EMIT repaintRequested();
    });
    // The desktop tells of a new day at midnight and after a sleep, clock set or zone change across one.
    if (platform::Platform* platform = FocusNotifications::platform())
        connect(&platform->dayChange(), &platform::DayChange::dayChanged, this, &DrinkWaterLiveView::moveToToday);
    connect(&visibility(), &WidgetVisibilityView::visibilityChanged, this, [this](bool visible) {
        if (!visible) return;
        moveToToday();
        if (!m_scheduledOnce) scheduleSoon();
    });
}

DrinkWaterLiveView::~DrinkWaterLiveView() = default;

// Both the day signal and the visibility change come here, so an unchanged date returns early and
// costs no repaint.
void DrinkWaterLiveView::moveToToday() {
    const QDate today = wellnessNow().toLocalTime().date();
    if (today == m_day) return;
    m_day = today;
    Q_EMIT repaintRequested();
}

// On the next pass of the event loop, never inside the store's own change.
void DrinkWaterLiveView::scheduleSoon() {
    m_scheduledOnce = true;
    // Recorded now rather than in the timer, so that a further change with the same lastDrinkAt in
    // this pass queues no second run. The timer reads the store afresh and so schedules from the
    // newest value. With this as its context, it doesn't fire once the view is gone.
    m_scheduledFor = m_store->value().lastDrinkAt;
    QTimer::singleShot(0, this, [this] {
        DrinkWaterWidget::scheduleReminders(m_store->value(), m_settings.instanceId, m_settings.reminderMinutes);
    });
}

// Counts for m_day, not for the clock's date, so the tile stays on the old day until moveToToday()
// has run.
DrinkWaterDockView DrinkWaterLiveView::view() const {
    return {m_store->value().count(m_day), m_settings.goal, m_context.layout()};
}

void DrinkWaterLiveView::paint(QPainter& painter, const QSizeF& size) {
    DrinkWaterDockView shown = view();
    // The size being painted replaces the one from the context's layout; the rest of that layout,
    // such as its orientation, is kept.
    shown.layout.size = size;
    shown.paint(painter, QGuiApplication::palette());
}

// Keeps a reference to its owner and reads the count and goal at each paint, so the owner needs
// only to call update() after a change. The fixed 46 by 58 just holds a glass 58 high, which is
// 45.24 wide.
class DrinkWaterPanelContent::Glass : public QWidget {
public:
    explicit Glass(DrinkWaterPanelContent& owner)
        : m_owner(owner) {
        setFixedSize(46, 58);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const double progress =
            double(std::max<qint64>(m_owner.count(), 0)) / double(std::max<qint64>(m_owner.m_goal, 1));
        WaterGlassView{progress, 58}.paint(painter, QRectF(rect()), palette());
    }

private:
    DrinkWaterPanelContent& m_owner;
};

// The last seven days' bars against the goal's dashed line, with their weekday letters.
class DrinkWaterPanelContent::Chart : public QWidget {
public:
    explicit Chart(DrinkWaterPanelContent& owner)
        : m_owner(owner) {
        setFixedHeight(96);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QList<QDateTime> days = recentDays(7, m_owner.m_date.startOfDay());
        const qint64 goal = std::max<qint64>(m_owner.m_goal, 1);
        // The scale is the larger of the goal and the highest count shown. It is at least 1, so
        // the divisions below are defined, and no bar or goal line leaves the plot.
        qint64 scale = goal;
        for (const QDateTime& day : days)
            scale = std::max(scale, m_owner.m_state.count(day.date()));
        const QFont labelFont = widgetFont(WidgetTextStyle::caption2);
        const double labels = lineHeight(labelFont);
        const double plot = height() - labels - 4;
        const double spacing = 8;
        // Seven bars and the six gaps between them fill the width: at 258 wide, (258 - 48) / 7
        // gives bars of 30.
        const double barWidth = (width() - spacing * 6) / 7;
        for (std::size_t i = 0; i < days.size(); ++i) {
            const qint64 count = m_owner.m_state.count(days[i].date());
            // A day with no glasses still gets a stub 3 high, so its place in the row stays
            // visible.
            const double h = std::max(double(count) / double(scale) * plot, 3.0);
            const double left = double(i) * (barWidth + spacing);
            const bool last = i + 1 == days.size();
            const QColor fill = count >= goal ? waterBlue() : withOpacity(waterBlue(), last ? 0.7 : 0.4);
            QPainterPath bar;
            // The bar reaches 4 below the plot, as far as its corner radius, and the clip cuts
            // that part off. The top stays rounded while the base is flat.
            bar.addRoundedRect(QRectF(left, plot - h, barWidth, h + 4), 4, 4);
            painter.save();
            painter.setClipRect(QRectF(left, 0, barWidth, plot));
            painter.fillPath(bar, fill);
            painter.restore();
            QFont font = labelFont;
            font.setBold(last);
            paintFittedLine(painter, QRectF(left, plot + 4, barWidth, labels),
                            narrowDayName(days[i].date().dayOfWeek()), font,
                            widgetForeground(palette(), last ? WidgetForeground::primary : WidgetForeground::secondary),
                            Qt::AlignCenter, 1);
        }
        QPen dash(withOpacity(widgetForeground(palette(), WidgetForeground::secondary), 0.6), 1);
        dash.setCapStyle(Qt::FlatCap);
        dash.setDashPattern({3, 3});
        painter.setPen(dash);
        // With a goal of 8 and a best day of 10 the line lies a fifth of the way down the plot. If
        // no day exceeds the goal, it lies at the very top.
        const double y = (1 - double(goal) / double(scale)) * plot;
        painter.drawLine(QPointF(0, y), QPointF(width(), y));
    }

private:
    DrinkWaterPanelContent& m_owner;
};

// Builds the widgets once and leaves the values that change to refresh(). The goal is raised to at
// least 1 here, so the later comparisons and texts can use m_goal as it is.
DrinkWaterPanelContent::DrinkWaterPanelContent(DrinkWaterState state, qint64 goal, qint64 reminderMinutes, QDate date,
                                               std::optional<DrinkWaterPanelActions> actions, QWidget* parent)
    : QWidget(parent)
    , m_state(std::move(state))
    , m_goal(std::max<qint64>(goal, 1))
    , m_reminderMinutes(reminderMinutes)
    , m_date(date)
    , m_actions(std::move(actions)) {
    auto* top = new QWidget;
    auto* topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 2, 0, 2);
    topLayout->setSpacing(12);
    auto* header = new QHBoxLayout;
    header->setSpacing(14);
    m_glass = new Glass(*this);
    header->addWidget(m_glass);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_count = new QLabel;
    m_count->setTextFormat(Qt::PlainText);
    m_count->setFont(widgetFont(WidgetTextStyle::title2, QFont::DemiBold));
    m_caption = new QLabel;
    m_caption->setTextFormat(Qt::PlainText);
    m_caption->setFont(widgetFont(WidgetTextStyle::caption));
    texts->addWidget(m_count);
    texts->addWidget(m_caption);
    header->addLayout(texts);
    header->addStretch(1);
    topLayout->addLayout(header);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    m_remove = new FocusButton(QStringLiteral("−"), FocusPanelButtonStyle{waterBlue(), false});
    //: Remove a glass
    m_remove->setAccessibleName(waterText("Remove Glass"));
    m_remove->setFixedWidth(56);
    //: Panel add button
    m_add = new FocusButton(QStringLiteral("+ ") + waterText("Add Glass"), FocusPanelButtonStyle{waterBlue(), true});
    buttons->addWidget(m_remove);
    buttons->addWidget(m_add, 1);
    topLayout->addLayout(buttons);

    m_chart = new Chart(*this);

    auto* reminders = new QWidget;
    auto* reminderRow = new QHBoxLayout(reminders);
    reminderRow->setContentsMargins(0, 0, 0, 0);
    reminderRow->setSpacing(8);
    // The bell and the summary are set here and not touched by refresh(), as setState() brings no
    // new reminder interval. Both treat an interval below 1 as off and must keep agreeing on that.
    reminderRow->addWidget(
        new WidgetSymbolView(m_reminderMinutes < 1 ? QStringLiteral("bell.slash") : QStringLiteral("bell"),
                             WidgetTextStyle::caption, WidgetForeground::secondary));
    auto* summary = new QLabel(reminderText());
    summary->setTextFormat(Qt::PlainText);
    summary->setWordWrap(true);
    summary->setFont(widgetFont(WidgetTextStyle::caption));
    setLabelColour(summary, widgetForeground(palette(), WidgetForeground::secondary));
    reminderRow->addWidget(summary, 1);
    reminderRow->addSpacing(4);
    //: Panel reset button
    m_reset = new QPushButton(waterText("Reset Today"));
    m_reset->setFlat(true);
    m_reset->setFont(widgetFont(WidgetTextStyle::caption, QFont::DemiBold));
    QPalette resetPalette = m_reset->palette();
    resetPalette.setColor(QPalette::ButtonText, waterBlue());
    m_reset->setPalette(resetPalette);
    reminderRow->addWidget(m_reset);

    // Turns a member of the actions struct into a click handler. The member is looked up at the
    // click, and both an absent struct and an empty function make the click do nothing.
    const auto run = [this](std::function<void()> DrinkWaterPanelActions::*action) {
        return [this, action] {
            if (m_actions && (*m_actions).*action) ((*m_actions).*action)();
        };
    };
    connect(m_remove, &QAbstractButton::clicked, this, run(&DrinkWaterPanelActions::remove));
    connect(m_add, &QAbstractButton::clicked, this, run(&DrinkWaterPanelActions::add));
    connect(m_reset, &QAbstractButton::clicked, this, run(&DrinkWaterPanelActions::reset));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    //: Panel section header
    layout->addWidget(new WidgetPanel(272, 360, std::nullopt, std::nullopt,
                                      {new WidgetPanelSection(std::nullopt, false, top),
                                       new WidgetPanelSection(waterText("Last 7 Days"), false, m_chart),
                                       new WidgetPanelSection(std::nullopt, false, reminders)}));
    // Has to come after the widgets are created, since it uses the glass, chart, labels and
    // buttons through their member pointers.
    refresh();
}

// State and date are replaced together before the one refresh, so the chart never pairs new counts
// with the previous date.
void DrinkWaterPanelContent::setState(DrinkWaterState state, QDate date) {
    m_state = std::move(state);
    m_date = date;
    refresh();
}

QString DrinkWaterPanelContent::countText() const {
    return SafeLocalizedFormat::format("%lld of %lld", count(), m_goal);
}

QString DrinkWaterPanelContent::captionText() const {
    //: Panel caption under the count / panel status when the goal is reached
    return count() >= m_goal ? waterText("Daily goal met") : waterText("glasses today");
}

// The interval is formatted first and then inserted into the sentence: 45 gives "45 min" for the
// %@. The hours are part of the fixed text and aren't read from the settings.
QString DrinkWaterPanelContent::reminderText() const {
    //: Reminder summary when disabled
    if (m_reminderMinutes < 1) return waterText("Reminders off");
    return SafeLocalizedFormat::format("Reminders every %@, 9 AM to 9 PM",
                                       SafeLocalizedFormat::format("%lld min", m_reminderMinutes));
}

// The caption's colour uses the same test as captionText(), so green goes with the met text. At
// zero glasses, removing is disabled and the reset is hidden. The glass and chart get only an
// update(), as they read the new state when they paint.
void DrinkWaterPanelContent::refresh() {
    const qint64 c = count();
    m_count->setText(countText());
    m_caption->setText(captionText());
    setLabelColour(m_caption, c >= m_goal ? focusGreen() : widgetForeground(palette(), WidgetForeground::secondary));
    m_remove->setEnabled(c > 0);
    m_reset->setVisible(c >= 1);
    m_glass->update();
    m_chart->update();
}

DrinkWaterPanel::DrinkWaterPanel(std::shared_ptr<DrinkWaterStore> store, DrinkWaterSettings settings, QWidget* parent)
    : QWidget(parent)
    , m_store(std::move(store)) {
    // Taken from the member, as the parameter has already been moved from. The actions hold this
    // weak pointer, so a stored action doesn't keep the store alive, and a click after the store
    // is gone does nothing.
    const std::weak_ptr<DrinkWaterStore> weak = m_store;
    const auto with = [weak](auto operation) {
        return [weak, operation] {
            if (const auto store = weak.lock()) operation(*store);
        };
    };
    DrinkWaterPanelActions actions{
        with([settings](DrinkWaterStore& store) {
            DrinkWaterWidget::addGlass(store, settings.instanceId, settings.reminderMinutes, wellnessNow());
        }),
        with([](DrinkWaterStore& store) { DrinkWaterWidget::removeGlass(store, wellnessNow()); }),
        with([](DrinkWaterStore& store) { DrinkWaterWidget::resetDay(store, wellnessNow()); })};
    m_content = new DrinkWaterPanelContent(m_store->value(), settings.goal, settings.reminderMinutes,
                                           wellnessNow().toLocalTime().date(), std::move(actions));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_content);
    // Closes the loop for the buttons, which don't touch the labels themselves, and also picks up
    // changes made to the store elsewhere. The date is read again with each change, so the panel
    // moves to the new day with the first change after midnight.
    connect(m_store.get(), &WidgetStateStoreBase::valueChanged, this,
            [this] { m_content->setState(m_store->value(), wellnessNow().toLocalTime().date()); });
}

} // namespace quayline
