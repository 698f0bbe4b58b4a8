/*
 * Paints the habits' ticks and streaks for one date, as a dock tile that picks its arrangement
 * from the slot's shape and the number of habits, and as a panel with a row per habit. Both read
 * the state from a shared store. When the store's value changes, the tile asks for a repaint and
 * the panel hands its content a new state and date. A click goes the other way: from the rows view
 * through the content's toggle function to the store, whose change then brings the new tick back.
 * The habit list itself is fixed when a tile or panel is built.
 */
#include "widgets/wellness/HabitTrackerViews.h"

#include "core/SafeLocalizedFormat.h"
#include "core/SharedFormatting.h"
#include "kit/PanelSymbol.h"
#include "kit/WidgetEmptyState.h"
#include "platform/Platform.h"
#include "widgets/clocks/FocusNotifications.h"
#include "widgets/clocks/FocusRing.h"
#include "widgets/clocks/FocusTexts.h"
#include "widgets/framework/ScaledWidgetTextStyle.h"
#include "widgets/framework/WidgetPanel.h"
#include "widgets/framework/WidgetPanelSection.h"
#include "widgets/wellness/PaintedRowsView.h"
#include "widgets/wellness/WellnessFace.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace quayline {

namespace {

QString habitText(const char* text) {
    return QCoreApplication::translate("HabitTracker", text);
}

QString countText(qsizetype done, qsizetype total) {
    return QString::number(done) + u'/' + QString::number(total);
}

// The flame and the best streak, stacked or side by side, centred in `box`.
void paintStreakBadge(QPainter& painter, const QRectF& box, int streak, double m, bool stacked,
                      const QPalette& palette) {
    // Sizes follow `m`, which the callers set to the slot's shorter side: with 50 the flame is 12
    // wide.
    const double flame = 0.24 * m;
    const QFont font = widgetFont(scaledWidgetTextStyle(WidgetTextStyle::caption, m), QFont::Bold);
    const QString number = QLocale().toString(streak);
    const double textWidth = QFontMetricsF(font).horizontalAdvance(number);
    const double textHeight = lineHeight(font);
    // A streak of 0 keeps the badge, with a faint flame and a secondary number, so the layout is
    // the same with and without a streak.
    const QColor flameColour =
        streak >= 1 ? focusOrange() : withOpacity(widgetForeground(palette, WidgetForeground::secondary), 0.5);
    const QColor numberColour =
        widgetForeground(palette, streak >= 1 ? WidgetForeground::primary : WidgetForeground::secondary);
    if (stacked) {
        // Flame, a gap of 1 and the text line are centred as one block, so the block's top lies
        // half their total above the middle.
        const double top = box.center().y() - (flame + 1 + textHeight) / 2;
        PanelSymbol::paint(painter, QStringLiteral("flame.fill"),
                           QRectF(box.center().x() - flame / 2, top, flame, flame), flameColour);
        paintFittedLine(painter, QRectF(box.left(), top + flame + 1, box.width(), textHeight), number, font,
                        numberColour, Qt::AlignCenter, 0.6);
        return;
    }
    // A long number can't push the badge out of its box: the width stops at the box's, and the
    // text gets what the flame and the gap of 2 leave.
    const double width = std::min(flame + 2 + textWidth, box.width());
    const double left = box.center().x() - width / 2;
    PanelSymbol::paint(painter, QStringLiteral("flame.fill"), QRectF(left, box.center().y() - flame / 2, flame, flame),
                       flameColour);
    paintFittedLine(painter, QRectF(left + flame + 2, box.center().y() - textHeight / 2, width - flame - 2, textHeight),
                    number, font, numberColour, Qt::AlignLeft | Qt::AlignVCenter, 0.6);
}

} // namespace

double HabitCheckCircle::ringWidth() const {
    // Below a size of about 17 the 6 percent would be thinner than one unit, so 1 is the floor.
    return std::max(0.06 * size, 1.0);
}

void HabitCheckCircle::paint(QPainter& painter, const QRectF& square, const QPalette& palette) const {
    // The rectangle may be wider or higher than the circle; callers pass a whole cell and the
    // circle sits in its middle.
    const QRectF disc(square.center() - QPointF(size / 2, size / 2), QSizeF(size, size));
    const QColor primary = widgetForeground(palette, WidgetForeground::primary);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(isDone ? focusGreen() : withOpacity(primary, 0.08));
    painter.drawEllipse(disc);
    if (isDone) {
        const double check = 0.42 * size;
        PanelSymbol::paint(painter, QStringLiteral("checkmark"),
                           QRectF(disc.center() - QPointF(check / 2, check / 2), QSizeF(check, check)), Qt::white);
    } else {
        const double w = ringWidth();
        painter.setPen(QPen(withOpacity(primary, 0.25), w));
        painter.setBrush(Qt::NoBrush);
        // Qt strokes half the pen's width on either side of the outline. Moving in by half keeps
        // the ring inside the disc: at size 50 the pen is 3 and the inset 1.5.
        painter.drawEllipse(disc.adjusted(w / 2, w / 2, -w / 2, -w / 2));
        const QFont font = widgetFont(scaledWidgetTextStyle(WidgetTextStyle::caption2, 1.3 * size), QFont::Bold);
        // A character outside the basic plane, such as an emoji, takes two QChars, and taking one
        // would cut it in half. The empty check comes first because at(0) needs a character.
        const QString letter = name.isEmpty() ? QString() : name.left(name.at(0).isHighSurrogate() ? 2 : 1).toUpper();
        paintFittedLine(painter, disc.adjusted(0.12 * size, 0.12 * size, -0.12 * size, -0.12 * size), letter, font,
                        widgetForeground(palette, WidgetForeground::secondary), Qt::AlignCenter, 0.5);
    }
    painter.restore();
}

int HabitTrackerDockView::visibleHabitLimit() const {
    const double w = layout.size.width();
    const double h = layout.size.height();
    const double m = std::min(w, h);
    const double along = layout.isVertical ? h : w;
    if (along > 2.5 * m) return h > 1.2 * w ? 5 : 6;
    return 3;
}

// The order of the tests matters: no habits wins over any shape, and a nearly square slot gets the
// ring however few habits there are. A vertical slot of 60 × 120 lists three habits and sums up
// four, as its limit is 3.
HabitTrackerDockView::Arrangement HabitTrackerDockView::arrangement() const {
    const double w = layout.size.width();
    const double h = layout.size.height();
    const double m = std::min(w, h);
    const double along = layout.isVertical ? h : w;
    const qsizetype n = habits.size();
    if (n == 0) return Arrangement::empty;
    if (along <= 1.5 * m) return Arrangement::ringSummary;
    const bool tall = h > 1.2 * w;
    if (n <= visibleHabitLimit()) return tall ? Arrangement::tallList : Arrangement::wideList;
    return tall ? Arrangement::tallSummary : Arrangement::wideSummary;
}

double HabitTrackerDockView::compactCircleSize() const {
    const double w = layout.size.width();
    const double h = layout.size.height();
    const double m = std::min(w, h);
    // Counts at least one habit, so the division below holds for an empty list.
    const double k = double(std::max<qsizetype>(habits.size(), 1));
    // Takes from the width what wideList reserves: two pads of 0.12, the gap of 0.12 and the badge
    // of 0.42, then the gaps between circles. For 120 × 60 and three habits that is (120 - 14.4 -
    // 7.2 - 25.2 - 12) / 3 = 20.4. Change these shares together with those in paint().
    const double fitted = (w - 0.24 * m - 0.12 * m - 0.42 * m - (k - 1) * 0.1 * m) / k;
    // With few habits the height decides instead: one habit in the same slot would fit 73.2 but
    // stops at 0.52 × 60 = 31.2.
    return std::max(1.0, std::min(fitted, (h > 1.2 * w ? 0.5 : 0.52) * m));
}

void HabitTrackerDockView::paint(QPainter& painter, const QPalette& palette) const {
    const Arrangement shape = arrangement();
    // Leaves before painter.save(), so this return needs no restore, and the code below can count
    // on at least one habit.
    if (shape == Arrangement::empty) {
        //: Habit tracker empty state
        WidgetEmptyState{QStringLiteral("checklist"), habitText("Add habits in the widget settings"), layout}.paint(
            painter, QPointF(0, 0), palette);
        return;
    }
    const QSizeF size = layout.size;
    const double w = size.width();
    const double h = size.height();
    const double m = std::min(w, h);
    const double along = layout.isVertical ? h : w;
    const qsizetype n = habits.size();
    const qsizetype d = HabitTrackerWidget::doneCount(habits, date, state);
    const bool allDone = n > 0 && d == n;
    const int best = HabitTrackerWidget::bestStreak(habits, date, state);
    const QColor secondary = widgetForeground(palette, WidgetForeground::secondary);
    const QColor primary = widgetForeground(palette, WidgetForeground::primary);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Shared by the three arrangements with a ring. Once all habits are done a check takes the
    // middle, even where a count was asked for. The summaries pass false because they write the
    // count next to or below the ring.
    const auto drawRing = [&](const QRectF& box, double ringSize, bool countLabel) {
        const FocusRing ring{double(d) / double(std::max<qsizetype>(n, 1)), ringSize, focusGreen()};
        ring.paint(painter, box, palette);
        if (allDone) {
            const double check = 0.34 * ringSize;
            PanelSymbol::paint(painter, QStringLiteral("checkmark"),
                               QRectF(box.center() - QPointF(check / 2, check / 2), QSizeF(check, check)),
                               focusGreen());
        } else if (countLabel) {
            const QFont font = widgetFont(scaledWidgetTextStyle(WidgetTextStyle::caption, ringSize), QFont::Bold);
            paintFittedLine(painter, ring.labelRect(box), countText(d, n), font, primary, Qt::AlignCenter, 0.5);
        }
    };
    const double badgeSide = 0.24 * m + 1 + lineHeight(widgetFont(scaledWidgetTextStyle(WidgetTextStyle::caption, m)));
    switch (shape) {
    case Arrangement::ringSummary:
        // The ring is the whole tile here, so the count goes inside it.
        drawRing(QRectF(QPointF(0, 0), size), 0.94 * m, true);
        break;
    case Arrangement::tallList: {
        const double circle = 0.5 * m;
        // The count line needs a long slot; in a shorter one the badge follows the circles
        // directly.
        const bool showCount = along > 2.5 * m;
        const QFont countFont = widgetFont(scaledWidgetTextStyle(WidgetTextStyle::caption, m), QFont::DemiBold);
        const double countHeight = showCount ? lineHeight(countFont) : 0;
        const double badge = 0.24 * m;
        // Each circle brings a gap of 0.1 after it, the last one too, since the count or the badge
        // follows. In a 60 × 150 slot with three habits this is 90 + 18 + 14.4 = 122.4, so the
        // column starts at 13.8. The steps of `top` below must add up to the same sum.
        const double total = double(n) * circle + double(n) * 0.1 * m + (showCount ? countHeight + 0.1 * m : 0) + badge;
        double top = (h - total) / 2;
        for (const QString& habit : habits) {
            HabitCheckCircle{habit, HabitTrackerWidget::isDone(habit, date, state), circle}.paint(
                painter, QRectF(0, top, w, circle), palette);
            top += circle + 0.1 * m;
        }
        if (showCount) {
            paintFittedLine(painter, QRectF(0, top, w, countHeight), countText(d, n), countFont,
                            allDone ? focusGreen() : secondary, Qt::AlignCenter, 0.6);
            top += countHeight + 0.1 * m;
        }
        paintStreakBadge(painter, QRectF(0, top, w, badge), best, m, false, palette);
        break;
    }
    case Arrangement::wideList: {
        const double pad = 0.12 * m;
        const double badgeWidth = 0.42 * m;
        // The circles' share of the width: both pads, the gap and the badge's column are taken
        // off, and a very narrow slot gives 0 instead of a negative width.
        const QRectF row(pad, 0, std::max(0.0, w - 2 * pad - 0.12 * m - badgeWidth), h);
        paintStreakBadge(painter, QRectF(w - pad - badgeWidth, 0, badgeWidth, h), best, m, true, palette);
        if (along > 2.5 * m) {
            // Long slots give each habit an equal cell with its name under the circle. For 240 ×
            // 60 and four habits the row is 193.2 wide and a cell (193.2 - 18) / 4 = 43.8.
            const double cellWidth = (row.width() - double(n - 1) * 0.1 * m) / double(n);
            const double circle = 0.5 * m;
            const QFont font = widgetFont(scaledWidgetTextStyle(WidgetTextStyle::caption2, 0.8 * m), QFont::Medium);
            const double textHeight = lineHeight(font);
            const double top = (h - circle - 0.04 * m - textHeight) / 2;
            for (qsizetype i = 0; i < n; ++i) {
                const double left = row.left() + double(i) * (cellWidth + 0.1 * m);
                const QString& habit = habits[i];
                HabitCheckCircle{habit, HabitTrackerWidget::isDone(habit, date, state), circle}.paint(
                    painter, QRectF(left, top, cellWidth, circle), palette);
                paintFittedLine(painter, QRectF(left, top + circle + 0.04 * m, cellWidth, textHeight), habit, font,
                                secondary, Qt::AlignCenter, 0.6);
            }
        } else {
            // No room for names here, so the circles stand close together, centred in the row.
            // compactCircleSize() takes off the same pads and gaps, which is why the group fits:
            // three circles of 20.4 and two gaps of 6 fill the 73.2 of a 120 × 60 slot.
            const double circle = compactCircleSize();
            const double width = double(n) * circle + double(n - 1) * 0.1 * m;
            double left = row.center().x() - width / 2;
            for (const QString& habit : habits) {
                HabitCheckCircle{habit, HabitTrackerWidget::isDone(habit, date, state), circle}.paint(
                    painter, QRectF(left, 0, circle, h), palette);
                left += circle + 0.1 * m;
            }
        }
        break;
    }
    case Arrangement::tallSummary: {
        const double ringSize = 0.74 * m;
        const QFont font = widgetFont(scaledWidgetTextStyle(WidgetTextStyle::callout, m), QFont::DemiBold);
        // Ring, count line and badge with two gaps between them; `top` walks through the same
        // heights below.
        const double total = ringSize + 0.1 * m + lineHeight(font) + 0.1 * m + 0.24 * m;
        double top = (h - total) / 2;
        drawRing(QRectF(0, top, w, ringSize), ringSize, false);
        top += ringSize + 0.1 * m;
        paintFittedLine(painter, QRectF(0, top, w, lineHeight(font)), countText(d, n), font, primary, Qt::AlignCenter,
                        0.5);
        top += lineHeight(font) + 0.1 * m;
        paintStreakBadge(painter, QRectF(0, top, w, 0.24 * m), best, m, false, palette);
        break;
    }
    case Arrangement::wideSummary: {
        const double pad = 0.1 * m;
        const double ringSize = 0.74 * m;
        drawRing(QRectF(pad, (h - ringSize) / 2, ringSize, ringSize), ringSize, false);
        const double badgeWidth = 0.42 * m;
        // The text stands between ring and badge with 0.16 of the shorter side free on either
        // side. At 180 × 60 it starts at 6 + 44.4 + 9.6 = 60 and is 79.2 wide.
        const double left = pad + ringSize + 0.16 * m;
        const double width = std::max(0.0, w - pad - badgeWidth - 0.16 * m - left);
        const QFont countFont = widgetFont(scaledWidgetTextStyle(WidgetTextStyle::title3, m), QFont::DemiBold);
        const QFont captionFont = widgetFont(scaledWidgetTextStyle(WidgetTextStyle::caption, m), QFont::Medium);
        const double top = (h - lineHeight(countFont) - 1 - lineHeight(captionFont)) / 2;
        paintFittedLine(painter, QRectF(left, top, width, lineHeight(countFont)), countText(d, n), countFont, primary,
                        Qt::AlignLeft | Qt::AlignVCenter, 0.5);
        //: Caption under today's count
        paintFittedLine(painter, QRectF(left, top + lineHeight(countFont) + 1, width, lineHeight(captionFont)),
                        habitText("today"), captionFont, secondary, Qt::AlignLeft | Qt::AlignVCenter, 1);
        paintStreakBadge(painter, QRectF(w - pad - badgeWidth, 0, badgeWidth, h), best, m, true, palette);
        break;
    }
    // Already painted by the early return above.
    case Arrangement::empty:
        break;
    }
    Q_UNUSED(badgeSide);
    painter.restore();
}

// Reads the habits from the options once and starts on today's local date. From then on
// moveToToday() changes the day, and the ticks are read from the store at each paint.
HabitTrackerLiveView::HabitTrackerLiveView(const BuiltInWidgetContext& context,
                                           std::shared_ptr<HabitTrackerStore> store, QObject* parent)
    : BuiltInWidgetFace(parent)
    , m_context(context)
    , m_habits(HabitTrackerWidget::habits(context.options))
    , m_store(std::move(store))
    , m_day(wellnessNow().toLocalTime().date()) {
    // Any change to the shared store repaints the tile, also one made in the panel. The member
    // pointer keeps the store alive as long as the view is.
    connect(m_store.get(), &WidgetStateStoreBase::valueChanged, this, &BuiltInWidgetFace::repaintRequested);
    // The desktop tells of a new day at midnight and after a sleep, clock set or zone change across one.
    if (platform::Platform* platform = FocusNotifications::platform())
        connect(&platform->dayChange(), &platform::DayChange::dayChanged, this, &HabitTrackerLiveView::moveToToday);
    // Checking on each showing catches a day that changed without a signal, as when there is no
    // platform to send one.
    connect(&visibility(), &WidgetVisibilityView::visibilityChanged, this, [this](bool visible) {
        if (visible) moveToToday();
    });
}

void HabitTrackerLiveView::moveToToday() {
    const QDate today = wellnessNow().toLocalTime().date();
    // This runs on every showing, so it asks for a repaint only when the date really moved.
    if (today == m_day) return;
    m_day = today;
    Q_EMIT repaintRequested();
}

HabitTrackerDockView HabitTrackerLiveView::view() const {
    // A snapshot: the dock view gets the store's present value together with the day the tile
    // stands on.
    return {m_habits, m_store->value(), m_day, m_context.layout()};
}

void HabitTrackerLiveView::paint(QPainter& painter, const QSizeF& size) {
    HabitTrackerDockView shown = view();
    // The size given for this paint replaces the layout's own, since arrangement and all measures
    // are worked out from it.
    shown.layout.size = size;
    shown.paint(painter, QGuiApplication::palette());
}

// "Today", the count and the ring.
class HabitTrackerPanelContent::Header : public QWidget {
public:
    explicit Header(HabitTrackerPanelContent& owner)
        : m_owner(owner) {
        // The height is fixed and only the width grows, so the ring's place from the right edge is
        // all that depends on the panel.
        setFixedHeight(38);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QFont title = widgetFont(WidgetTextStyle::headline, QFont::DemiBold);
        const QFont caption = widgetFont(WidgetTextStyle::caption);
        const double top = (height() - lineHeight(title) - 1 - lineHeight(caption)) / 2;
        //: Habit tracker panel title
        paintFittedLine(painter, QRectF(0, top, width() - 44, lineHeight(title)), habitText("Today"), title,
                        widgetForeground(palette(), WidgetForeground::primary), Qt::AlignLeft | Qt::AlignVCenter, 1);
        // Both lines end 44 before the right edge: the ring starts 36 before it, which leaves 8
        // between text and ring.
        paintFittedLine(painter, QRectF(0, top + lineHeight(title) + 1, width() - 44, lineHeight(caption)),
                        m_owner.countText(), caption, widgetForeground(palette(), WidgetForeground::secondary),
                        Qt::AlignLeft | Qt::AlignVCenter, 1);
        const qsizetype n = m_owner.m_habits.size();
        const qsizetype d = HabitTrackerWidget::doneCount(m_owner.m_habits, m_owner.m_date, m_owner.m_state);
        // The header is shown without habits too; dividing by at least 1 then gives an empty ring
        // instead of 0 / 0.
        FocusRing{double(d) / double(std::max<qsizetype>(n, 1)), 34, focusGreen()}.paint(
            painter, QRectF(width() - 36, (height() - 34) / 2.0, 34, 34), palette());
    }

private:
    // Read at every paint and not copied, so setState() only has to call update() for the header
    // to follow.
    HabitTrackerPanelContent& m_owner;
};

namespace {

// Seven squares with six gaps of 4. The loops that paint the squares and the letters step by the
// same cell + 4.
constexpr double historyWidth = 7 * HabitTrackerPanelContent::cell + 6 * 4;

int habitRowHeight() {
    // Leaves room for the tick, which is 1.2 times the title size, and 12 more. With a text size
    // of 15 this is 19 + 12 = 31.
    return int(std::ceil(widgetTextSize(WidgetTextStyle::title3) * 1.25)) + 12;
}

// Where the last seven days' squares begin in a row of `width`: left of the streak's column.
double historyLeft(double width) {
    // The last 36 are the streak's column, with 8 before it. The rows, the weekday letters and the
    // click test share this function, so squares stay under their letters and clicks end where the
    // history begins.
    return width - 36 - 8 - historyWidth;
}

// One habit's row in `area`: its tick and name (the part that takes clicks), the last seven days and its streak.
void paintHabitRow(QPainter& painter, const QRectF& area, const QString& habit, const HabitTrackerState& state,
                   const QDate& date, bool pressed, bool current, const QPalette& palette) {
    painter.save();
    // From here on coordinates count from the row's own corner, so the caller can place the row
    // anywhere.
    painter.translate(area.topLeft());
    const double width = area.width();
    const double height = area.height();
    const QColor primary = widgetForeground(palette, WidgetForeground::primary);
    const QColor secondary = widgetForeground(palette, WidgetForeground::secondary);
    const bool done = HabitTrackerWidget::isDone(habit, date, state);
    const double tick = widgetTextSize(WidgetTextStyle::title3) * 1.2;
    const double middle = height / 2.0;
    // Dims the part that takes the click, the tick and the name. The opacity goes back to 1 before
    // the history, which does not react to a press.
    painter.setOpacity(pressed ? 0.6 : 1);
    const QRectF tickRect(0, middle - tick / 2, tick, tick);
    PanelSymbol::paint(painter, done ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle"), tickRect,
                       done ? focusGreen() : secondary);
    // The keyboard's mark: a ring around the tick of the current row, drawn 1 outside it so both
    // stay visible.
    if (current) {
        painter.setPen(QPen(withOpacity(focusGreen(), 0.8), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(tickRect.adjusted(-1, -1, 1, 1));
    }
    const QFont font = widgetFont(WidgetTextStyle::callout);
    const double nameLeft = tick + 8;
    const double left0 = historyLeft(width);
    // The name ends 12 before the first square. In a very narrow row the width stops at 0, and the
    // name is elided to fit.
    const QRectF nameRect(nameLeft, 0, std::max(0.0, left0 - 8 - 4 - nameLeft), height);
    painter.setFont(font);
    painter.setPen(primary);
    painter.drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     QFontMetricsF(font).elidedText(habit, Qt::ElideRight, nameRect.width()));
    painter.setOpacity(1);
    const double cell = HabitTrackerPanelContent::cell;
    double left = left0;
    // The same call gives Letters its days, in the same order, so each square belongs to the
    // weekday above it.
    for (const QDateTime& at : recentDays(7, date.startOfDay())) {
        QPainterPath square;
        square.addRoundedRect(QRectF(left, middle - cell / 2, cell, cell), 3.5, 3.5);
        painter.fillPath(square, HabitTrackerWidget::isDone(habit, at.date(), state) ? focusGreen()
                                                                                     : withOpacity(primary, 0.1));
        left += cell + 4;
    }
    const int streak = HabitTrackerWidget::streak(habit, date, state);
    const QFont caption = widgetFont(WidgetTextStyle::caption, QFont::DemiBold);
    const QString number = QLocale().toString(streak);
    const double numberWidth = QFontMetricsF(caption).horizontalAdvance(number);
    const double flame = lineHeight(caption) * 0.8;
    // Placed from the right edge: the number ends there and the flame goes before it, so a longer
    // number moves the flame left. With a number 14 wide and a flame of 10 the flame starts 26
    // before the edge.
    PanelSymbol::paint(painter, QStringLiteral("flame.fill"),
                       QRectF(width - numberWidth - 2 - flame, middle - flame / 2, flame, flame),
                       streak >= 1 ? focusOrange() : withOpacity(secondary, 0.5));
    paintFittedLine(painter, QRectF(width - numberWidth - 1, 0, numberWidth + 1, height), number, caption,
                    streak >= 1 ? primary : secondary, Qt::AlignRight | Qt::AlignVCenter, 1);
    painter.restore();
}

} // namespace

// Every habit's row in one painted view, a faint divider above each but the first: only the rows in sight are drawn.
// A click on a row's tick and name ticks it; with the keyboard, Up and Down move between rows and Space ticks.
class HabitTrackerPanelContent::RowsView : public PaintedRowsView {
public:
    explicit RowsView(HabitTrackerPanelContent& owner)
        : m_owner(owner) {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Set once, because the habit list does not change during the content's life; setState()
        // brings only a state and a date.
        setFixedHeight(totalHeight());
        //: The list of habits, for assistive technology
        setAccessibleName(habitText("Habits"));
    }
    int rowCount() const override { return int(m_owner.m_habits.size()); }
    // One line of divider between rows and none after the last: three rows of 31 make 93 + 2 = 95.
    int totalHeight() const { return rowCount() * habitRowHeight() + std::max(0, rowCount() - 1); }
    // Rows follow each other by their height plus the divider's 1, so with a height of 31 the
    // third starts at 64. The divider belongs to no row, and an unknown row gives an empty
    // rectangle.
    QRect rowRect(int row) const override {
        if (row < 0 || row >= rowCount()) return {};
        return QRect(0, row * (habitRowHeight() + 1), width(), habitRowHeight());
    }
    QString rowTitle(int row) const override {
        return row >= 0 && row < rowCount() ? m_owner.m_habits[row] : QString();
    }
    // Reads the owner's present state, so the answer agrees with the tick that is painted.
    bool rowChecked(int row) const override {
        return row >= 0 && row < rowCount() &&
               HabitTrackerWidget::isDone(m_owner.m_habits[row], m_owner.m_date, m_owner.m_state);
    }
    Part partAt(const QPoint& position, int* row) const override {
        *row = -1;
        // Integer division rounds towards zero, so a point just above the view would otherwise
        // count as row 0.
        if (position.y() < 0) return Part::none;
        // The division puts a divider in the row above it: with rows of 31, y = 31 gives row 0,
        // which covers 0 to 30. The check against the row's rectangle below sorts that case out.
        const int at = position.y() / (habitRowHeight() + 1);
        // The divider and the history and streak columns take no click.
        if (at >= rowCount() || !rowRect(at).contains(position) || position.x() >= historyLeft(width()) - 8)
            return Part::none;
        *row = at;
        return Part::toggle;
    }
    // Ticks nothing itself: the function given to the content changes the state, and the new tick
    // comes back through setState(). Without such a function the rows are for looking at only, and
    // calling an empty std::function would throw.
    void activate(int row, Part part) override {
        if (part != Part::toggle || row < 0 || row >= rowCount() || !m_owner.m_toggle) return;
        // A copy: the toggle redraws the owner, whose list stays, but the call comes last all the same.
        const QString habit = m_owner.m_habits[row];
        m_owner.m_toggle(habit);
    }
    QSize sizeHint() const override { return {240, totalHeight()}; }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor divider = withOpacity(widgetForeground(palette(), WidgetForeground::quaternary), 0.5);
        const int step = habitRowHeight() + 1;
        // Turns the exposed strip into row numbers. With a step of 32, a strip from 40 to 100
        // paints rows 1 to 3, so a long list costs no more than what is in sight. The bounds hold
        // the numbers to rows that exist.
        const int first = std::max(0, event->rect().top() / step);
        const int last = std::min(rowCount() - 1, event->rect().bottom() / step);
        for (int i = first; i <= last; ++i) {
            const QRect area = rowRect(i);
            if (i > 0) painter.fillRect(QRect(0, area.top() - 1, width(), 1), divider);
            // The current row is marked only while the view has the focus, so no ring stays behind
            // when the keyboard goes elsewhere.
            paintHabitRow(painter, area, m_owner.m_habits[i], m_owner.m_state, m_owner.m_date,
                          isPressed(i, Part::toggle), hasFocus() && i == currentRow(), palette());
        }
    }

private:
    HabitTrackerPanelContent& m_owner;
};

// The weekday letters over the rows' squares.
class HabitTrackerPanelContent::Rows : public QWidget {
public:
    explicit Rows(HabitTrackerPanelContent& owner)
        : m_owner(owner) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        // The letters stay outside the scroll area, so they remain in place while the rows move
        // under them.
        m_letters = new Letters(owner);
        layout->addWidget(m_letters);
        m_view = new RowsView(owner);
        auto* scroll = new QScrollArea;
        // The rows take the keyboard; the area around them is no stop of its own.
        scroll->setFocusPolicy(Qt::NoFocus);
        scroll->setWidget(m_view);
        // Gives the rows the viewport's width. They find their columns from their own width, so it
        // has to equal that of the letters above.
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // A bar beside the rows would narrow them and shift the squares away from their letters.
        // The rows still scroll by wheel and keyboard.
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->viewport()->setAutoFillBackground(false);
        // Has to come after setWidget(), which turns this property on; otherwise the rows would
        // fill their own background over the panel's.
        m_view->setAutoFillBackground(false);
        // Short lists are shown whole and longer ones scroll: with rows of 31, nine take 287 and
        // fit, while ten would take 319 and stop at 300.
        scroll->setFixedHeight(std::min(300, m_view->totalHeight()));
        layout->addWidget(scroll);
    }
    RowsView* view() const { return m_view; }
    // Repainting is enough, since neither the number of rows nor their height depends on the
    // state.
    void refresh() {
        m_letters->update();
        m_view->update();
    }

private:
    class Letters : public QWidget {
    public:
        explicit Letters(HabitTrackerPanelContent& owner)
            : m_owner(owner) {
            // The 2 extra are the space under the letters, which the painting leaves out again
            // with height() - 2.
            setFixedHeight(int(std::ceil(lineHeight(widgetFont(WidgetTextStyle::caption2)))) + 2);
        }

    protected:
        void paintEvent(QPaintEvent*) override {
            QPainter painter(this);
            const double cell = HabitTrackerPanelContent::cell;
            double left = historyLeft(width());
            const QList<QDateTime> days = recentDays(7, m_owner.m_date.startOfDay());
            for (qsizetype i = 0; i < days.size(); ++i) {
                // The last of the seven is treated as the shown date itself, and its letter is
                // bold and in the primary colour.
                const bool last = i + 1 == days.size();
                QFont font = widgetFont(WidgetTextStyle::caption2, last ? QFont::Bold : QFont::Normal);
                paintFittedLine(
                    painter, QRectF(left, 0, cell, height() - 2), narrowDayName(days[i].date().dayOfWeek()), font,
                    widgetForeground(palette(), last ? WidgetForeground::primary : WidgetForeground::secondary),
                    Qt::AlignCenter, 1);
                left += cell + 4;
            }
        }

    private:
        HabitTrackerPanelContent& m_owner;
    };

    HabitTrackerPanelContent& m_owner;
    Letters* m_letters = nullptr;
    RowsView* m_view = nullptr;
};

// The child widgets keep a reference to this object, and the rows already read the habit list
// while they are built. They are therefore created in the body, after all the data members they
// use have been set.
HabitTrackerPanelContent::HabitTrackerPanelContent(QStringList habits, HabitTrackerState state, QDate date,
                                                   std::function<void(const QString&)> toggle, QWidget* parent)
    : QWidget(parent)
    , m_habits(std::move(habits))
    , m_state(std::move(state))
    , m_date(date)
    , m_toggle(std::move(toggle)) {
    m_header = new Header(*this);
    QList<QWidget*> content{new WidgetPanelSection(std::nullopt, false, m_header)};
    // Without habits there are no rows at all: m_rows stays null, and the methods below that use
    // it check for that.
    if (m_habits.isEmpty()) {
        auto* message = new QLabel(habitText("Add habits in the widget settings"));
        message->setTextFormat(Qt::PlainText);
        message->setWordWrap(true);
        message->setFont(widgetFont(WidgetTextStyle::callout));
        QPalette faint = message->palette();
        faint.setColor(QPalette::WindowText, widgetForeground(palette(), WidgetForeground::secondary));
        message->setPalette(faint);
        content.append(message);
    } else {
        m_rows = new Rows(*this);
        content.append(new WidgetPanelSection(std::nullopt, false, m_rows));
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new WidgetPanel(300, 360, std::nullopt, std::nullopt, content));
}

// Stores the new values before asking for repaints, as the children read them from here when they
// paint. Nothing is built anew, so scroll position, focus and current row stay.
void HabitTrackerPanelContent::setState(HabitTrackerState state, QDate date) {
    m_state = std::move(state);
    m_date = date;
    m_header->update();
    if (m_rows) m_rows->refresh();
}

int HabitTrackerPanelContent::rowCount() const {
    return m_rows ? m_rows->view()->rowCount() : 0;
}

QRect HabitTrackerPanelContent::rowRect(int row) const {
    if (!m_rows) return {};
    const QRect area = m_rows->view()->rowRect(row);
    // The row's place in this widget's coordinates, with the scroll position included. A row
    // scrolled out of sight still gets a rectangle, which then lies outside the visible list.
    return area.isEmpty() ? area : QRect(m_rows->view()->mapTo(this, area.topLeft()), area.size());
}

QWidget* HabitTrackerPanelContent::rowsView() const {
    return m_rows ? m_rows->view() : nullptr;
}

QString HabitTrackerPanelContent::countText() const {
    // The casts give the arguments the 64-bit type that %lld stands for; qsizetype is narrower on
    // 32-bit systems.
    return SafeLocalizedFormat::format(
        "%lld of %lld done", qint64(HabitTrackerWidget::doneCount(m_habits, m_date, m_state)), qint64(m_habits.size()));
}

// Builds only an empty layout; the content comes with the first call of content() or the first
// showing.
HabitTrackerPanel::HabitTrackerPanel(QStringList habits, std::shared_ptr<HabitTrackerStore> store, QWidget* parent)
    : QWidget(parent)
    , m_habits(std::move(habits))
    , m_store(std::move(store)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

HabitTrackerPanelContent* HabitTrackerPanel::content() {
    // Later calls return the same content, so the store is connected only once.
    if (m_content) return m_content;
    // The toggle function holds the store weakly: it does not prolong the store's life, and a
    // click after the store is gone does nothing.
    const std::weak_ptr<HabitTrackerStore> weak = m_store;
    m_content = new HabitTrackerPanelContent(
        m_habits, m_store->value(), wellnessNow().toLocalTime().date(), [weak](const QString& habit) {
            // The date is read at the click, so a panel left open over midnight ticks the habit
            // for the new day.
            if (const auto store = weak.lock())
                HabitTrackerWidget::toggle(habit, wellnessNow().toLocalTime().date(), *store);
        });
    layout()->addWidget(m_content);
    // Connected once m_content is set, since the handler uses it. Each change also brings the date
    // up to the present, so the first tick after midnight moves the squares and letters along with
    // the state.
    connect(m_store.get(), &WidgetStateStoreBase::valueChanged, this,
            [this] { m_content->setState(m_store->value(), wellnessNow().toLocalTime().date()); });
    return m_content;
}

void HabitTrackerPanel::showEvent(QShowEvent* event) {
    // Fills the layout before the base class handles the event, so the first showing already has
    // its rows. On later showings this finds the content in place.
    content();
    QWidget::showEvent(event);
}

} // namespace quayline
