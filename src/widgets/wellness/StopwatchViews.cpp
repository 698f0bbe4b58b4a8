/*
 * Draws the stopwatch's tile and builds its panel, both from a StopwatchState and a date. For the
 * tile, content() decides what to show and paint() lays it out, with the live view supplying the
 * store's value and the ticking's date. In the panel a button runs an operation on the store, the
 * store signals its change, and setState() hands the new state to refresh(). Ticks change no
 * state: they ask for a repaint, which works out the elapsed time again. Laps are running totals,
 * so a lap's own time is the difference of two neighbours.
 */
#include "widgets/wellness/StopwatchViews.h"

#include "core/SafeLocalizedFormat.h"
#include "core/SharedFormatting.h"
#include "kit/PanelSymbol.h"
#include "kit/WidgetRestingGlyph.h"
#include "widgets/clocks/FocusButtons.h"
#include "widgets/clocks/FocusRing.h"
#include "widgets/framework/ScaledWidgetTextStyle.h"
#include "widgets/framework/StopwatchTicking.h"
#include "widgets/framework/WidgetPanel.h"
#include "widgets/framework/WidgetPanelSection.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace quayline {

namespace {

// The translation context is the same as in StopwatchWidget.cpp; a string looked up under another
// context would not find its translation.
QString panelText(const char* text) {
    return QCoreApplication::translate("Stopwatch", text);
}

QColor focusRed() {
    return QColor(255, 59, 48);
}

// The share of the current minute, from 0 up to but not including 1: 75 seconds leave 15 after the
// fmod and give 0.25. A negative total counts as 0, and a non-finite one is caught first because
// fmod would turn it into NaN.
double minuteProgress(const StopwatchState& state, double total) {
    if (state.isReset() || !std::isfinite(total)) return 0;
    return std::fmod(std::max(0.0, total), 60.0) / 60.0;
}

// The qint64 matches the %lld placeholder, so callers convert their container sizes before the
// call.
QString lapNumberText(qint64 number) {
    return SafeLocalizedFormat::format("Lap %lld", number);
}

} // namespace

// Settles everything that depends on the state, the date and the slot without painting, so that
// paint() is left with geometry. Sizes are shares of m, the slot's shorter side.
StopwatchDockView::Content StopwatchDockView::content(const QPalette& palette) const {
    const QSizeF size = layout.size;
    const double m = std::min(size.width(), size.height());
    const double along = layout.isVertical ? size.height() : size.width();
    const double total = state.elapsed(date);
    Content made;
    made.shape = layout.shape();
    // A slot 50 thick shows the extra part only when it is longer than 125; at exactly 125 it does
    // not. A compact slot never does.
    made.showsExtra = made.shape != Shape::compact && along > 2.5 * m;
    made.ringSize = (made.shape == Shape::compact ? 0.94 : 0.74) * m;
    made.minuteProgress = minuteProgress(state, total);
    made.ringTint =
        state.isRunning() ? focusOrange() : withOpacity(widgetForeground(palette, WidgetForeground::secondary), 0.7);
    made.showsTimeInRing = made.shape == Shape::compact && !state.isReset();
    made.timeText = formatDurationSeconds(total, true);
    made.statusText = StopwatchWidget::statusText(state);
    // The lap shown is the one in progress, so its number is one past the recorded laps and its
    // time counts from the last total. With laps at 30 and 70 and a total of 95 this is lap 3 at
    // 25 seconds.
    if (made.showsExtra && !state.laps.empty()) {
        made.lapLabel = lapNumberText(qint64(state.laps.size()) + 1);
        made.lapTime = formatDurationSeconds(total - state.laps.back(), true);
    }
    return made;
}

void StopwatchDockView::paint(QPainter& painter, const QPalette& palette) const {
    const Content shown = content(palette);
    const QSizeF size = layout.size;
    const double m = std::min(size.width(), size.height());
    const QColor primary = widgetForeground(palette, WidgetForeground::primary);
    const QColor secondary = widgetForeground(palette, WidgetForeground::secondary);
    const double d = shown.ringSize;
    const bool running = state.isRunning();

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The time and the glyph exclude each other: once the time is in the ring the lambda returns
    // before the glyph is drawn.
    const auto drawRing = [&](const QRectF& box) {
        const FocusRing ring{shown.minuteProgress, d, shown.ringTint};
        ring.paint(painter, box, palette);
        if (shown.showsTimeInRing) {
            const QRectF label = ring.labelRect(box);
            const QFont font = widgetFont(scaledWidgetTextStyle(WidgetTextStyle::caption, d), QFont::Bold);
            const double textHeight = lineHeight(font);
            // While running the pause mark takes no height and the time sits alone in the middle.
            // Otherwise the time and the mark below it are centred as one block, which is why its
            // size enters `top`.
            const double pauseSize = running ? 0 : 0.16 * d;
            const double top = label.center().y() - (textHeight + pauseSize) / 2;
            paintFittedLine(painter, QRectF(label.left(), top, label.width(), textHeight), shown.timeText, font,
                            running ? primary : secondary, Qt::AlignCenter, 0.45);
            if (!running)
                PanelSymbol::paint(painter, QStringLiteral("pause.fill"),
                                   QRectF(label.center().x() - pauseSize / 2, top + textHeight, pauseSize, pauseSize),
                                   secondary);
            return;
        }
        const bool tinted = shown.shape != Shape::compact && running;
        WidgetRestingGlyph{QStringLiteral("stopwatch"), 0.5 * d, std::nullopt,
                           tinted ? std::optional<QColor>(focusOrange()) : std::nullopt}
            .paint(painter, QRectF(box.center() - QPointF(d / 2, d / 2), QSizeF(d, d)), palette);
    };
    // The time column: the whole seconds and the status row, `width` wide; returns its height.
    const auto timeColumn = [&](WidgetTextStyle timeStyle, WidgetTextStyle statusStyle) {
        // Both fonts scale with m. The tall arrangement measures its column through this same
        // lambda, so the height it reserves agrees with what drawTimeColumn paints.
        return std::pair{widgetFont(scaledWidgetTextStyle(timeStyle, m), QFont::DemiBold),
                         widgetFont(scaledWidgetTextStyle(statusStyle, m), QFont::Medium)};
    };
    const auto drawTimeColumn = [&](const QRectF& column, Qt::Alignment align, WidgetTextStyle timeStyle,
                                    WidgetTextStyle statusStyle) {
        const auto [timeFont, statusFont] = timeColumn(timeStyle, statusStyle);
        const double h1 = lineHeight(timeFont);
        const double h2 = lineHeight(statusFont);
        // The two lines and the gap of 1 between them are centred as one block. The tall
        // arrangement's columnHeight repeats this sum and has to change with it.
        const double top = column.center().y() - (h1 + 1 + h2) / 2;
        paintFittedLine(painter, QRectF(column.left(), top, column.width(), h1), shown.timeText, timeFont,
                        state.isReset() ? secondary : primary, align, 0.5);
        QRectF status(column.left(), top + h1 + 1, column.width(), h2);
        if (running) {
            const double dot = 0.1 * m;
            const QFontMetricsF metrics(statusFont);
            // The text's width is capped at what the dot and the gap of 3 leave, so the row stays
            // inside the column. In a centred column 60 wide, a dot of 4 and a text of 33 make a
            // row of 40, which starts 10 from the left.
            const double textWidth = std::min(metrics.horizontalAdvance(shown.statusText), column.width() - dot - 3);
            const double start =
                align & Qt::AlignHCenter ? column.center().x() - (dot + 3 + textWidth) / 2 : column.left();
            painter.setPen(Qt::NoPen);
            painter.setBrush(focusOrange());
            painter.drawEllipse(QRectF(start, status.center().y() - dot / 2, dot, dot));
            status = QRectF(start + dot + 3, status.top(), textWidth + 1, h2);
            // The row is already placed by its dot, so the text has to begin right after it
            // instead of being centred again. `align` is a by-value parameter, and the time above
            // has been painted with the caller's alignment by now.
            align = Qt::AlignLeft | Qt::AlignVCenter;
        }
        paintFittedLine(painter, status, shown.statusText, statusFont, secondary, align, 0.6);
    };
    const auto drawExtra = [&](const QRectF& box, Qt::Alignment align) {
        if (shown.lapLabel) {
            const QFont label = widgetFont(scaledWidgetTextStyle(WidgetTextStyle::caption2, m), QFont::DemiBold);
            const QFont value = widgetFont(scaledWidgetTextStyle(WidgetTextStyle::callout, m), QFont::Medium);
            const double h1 = lineHeight(label);
            const double h2 = lineHeight(value);
            const double top = box.center().y() - (h1 + 1 + h2) / 2;
            paintFittedLine(painter, QRectF(box.left(), top, box.width(), h1), *shown.lapLabel, label, secondary, align,
                            0.6);
            paintFittedLine(painter, QRectF(box.left(), top + h1 + 1, box.width(), h2), shown.lapTime, value, primary,
                            align, 0.5);
            return;
        }
        // The tall arrangement reserves this same 0.46 of m for the badge, so the two factors must
        // stay equal.
        const double s = 0.46 * m;
        const double left = align & Qt::AlignHCenter ? box.center().x() - s / 2 : box.left();
        const QRectF badge(left, box.center().y() - s / 2, s, s);
        // The badge shows what a click would do, not the present state: pause while running, play
        // when paused or reset.
        const QColor tint = running ? focusOrange() : focusGreen();
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(tint, 0.16));
        painter.drawEllipse(badge);
        const double glyph = 0.42 * s;
        PanelSymbol::paint(painter, running ? QStringLiteral("pause.fill") : QStringLiteral("play.fill"),
                           QRectF(badge.center() - QPointF(glyph / 2, glyph / 2), QSizeF(glyph, glyph)), tint);
    };

    switch (shown.shape) {
    case Shape::compact:
        drawRing(QRectF(QPointF(0, 0), size));
        break;
    case Shape::tall: {
        const double margin = 0.06 * m;
        const double spacing = 0.1 * m;
        const auto [timeFont, statusFont] = timeColumn(WidgetTextStyle::callout, WidgetTextStyle::caption2);
        const double columnHeight = lineHeight(timeFont) + 1 + lineHeight(statusFont);
        // The extra part is as tall as the time column when it holds a lap, since both are two
        // lines of text, and as tall as the badge otherwise.
        const double extraHeight = shown.showsExtra ? (shown.lapLabel ? columnHeight : 0.46 * m) : 0;
        // The whole stack is measured before anything is drawn, so that it can be centred. With m
        // 50, a column of 28 and the badge, it is 37 + 5 + 28 + 5 + 23 = 98, and in a slot 130
        // long it starts at 16.
        const double height = d + spacing + columnHeight + (shown.showsExtra ? spacing + extraHeight : 0);
        double top = (size.height() - height) / 2;
        drawRing(QRectF((size.width() - d) / 2, top, d, d));
        top += d + spacing;
        const QRectF column(margin, top, size.width() - 2 * margin, columnHeight);
        drawTimeColumn(column, Qt::AlignHCenter | Qt::AlignVCenter, WidgetTextStyle::callout,
                       WidgetTextStyle::caption2);
        if (shown.showsExtra)
            drawExtra(QRectF(margin, top + columnHeight + spacing, column.width(), extraHeight),
                      Qt::AlignHCenter | Qt::AlignVCenter);
        break;
    }
    case Shape::wide: {
        const double margin = 0.1 * m;
        const double spacing = 0.16 * m;
        double left = margin;
        drawRing(QRectF(left, (size.height() - d) / 2, d, d));
        left += d + spacing;
        // What remains after the ring, the right margin and the second gap is split evenly between
        // the time and the extra part. At 200 by 50 the ring and its gap end at 50, 137 remain,
        // each column gets 68.5, and the second ends at 195, one margin from the edge. The lower
        // bound of 0 keeps a very short slot from giving a negative width.
        const double free = std::max(0.0, size.width() - margin - left - (shown.showsExtra ? spacing : 0));
        const double columnWidth = shown.showsExtra ? free / 2 : free;
        drawTimeColumn(QRectF(left, 0, columnWidth, size.height()), Qt::AlignLeft | Qt::AlignVCenter,
                       WidgetTextStyle::title3, WidgetTextStyle::caption);
        if (shown.showsExtra)
            drawExtra(QRectF(left + columnWidth + spacing, 0, columnWidth, size.height()),
                      Qt::AlignLeft | Qt::AlignVCenter);
        break;
    }
    }
    painter.restore();
}

StopwatchLiveView::StopwatchLiveView(const BuiltInWidgetContext& context, std::shared_ptr<StopwatchStore> store,
                                     QObject* parent)
    : BuiltInWidgetFace(parent)
    , m_context(context)
    , m_store(std::move(store)) {
    // The clock and the scheduler are dereferenced below, so usability is checked first. Without
    // them m_ticking stays null, view() reads the present itself, and only a store change asks for
    // a repaint.
    const WellnessTimers timers = WellnessTimers::from(context.services);
    if (timers.isUsable()) {
        m_ticking = new StopwatchTicking(1, visibility(), *timers.clock, *timers.scheduler, this);
        // A stopwatch can already be running when its tile is made, and no change signal would
        // tell of that, so the ticking is given the state here.
        m_ticking->setRunning(m_store->value().isRunning());
        connect(m_ticking, &StopwatchTicking::dateChanged, this, &BuiltInWidgetFace::repaintRequested);
    }
    // The store is shared and can outlive this view; naming `this` as the context ends the
    // connection with the view. The ticking is switched before the repaint is asked for, so a
    // start or pause has reached it by then.
    connect(m_store.get(), &WidgetStateStoreBase::valueChanged, this, [this] {
        if (m_ticking) m_ticking->setRunning(m_store->value().isRunning());
        Q_EMIT repaintRequested();
    });
}

StopwatchLiveView::~StopwatchLiveView() = default;

StopwatchDockView StopwatchLiveView::view() const {
    return {m_store->value(), m_ticking ? m_ticking->date() : wellnessNow(), m_context.layout()};
}

// The size handed in by the caller replaces the one in the context's layout, because both
// content() and StopwatchDockView::paint() measure from layout.size. The layout's other fields
// stay as the context gave them.
void StopwatchLiveView::paint(QPainter& painter, const QSizeF& size) {
    StopwatchDockView shown = view();
    shown.layout.size = size;
    shown.paint(painter, QGuiApplication::palette());
}

// The large time, drawn at the content's date.
class StopwatchPanelContent::LargeTime : public QWidget {
public:
    explicit LargeTime(StopwatchPanelContent& owner)
        : m_owner(owner) {
        QFont font = widgetFont(WidgetTextStyle::largeTitle, QFont::DemiBold);
        font.setStyleHint(QFont::SansSerif);
        setFont(font);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override { return {200, int(std::ceil(lineHeight(font())))}; }

protected:
    // The text is fetched from the owner at each paint and not kept here, so a tick needs no more
    // than update().
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const QColor colour = widgetForeground(palette(), m_owner.m_state.isReset() ? WidgetForeground::secondary
                                                                                    : WidgetForeground::primary);
        paintFittedLine(painter, QRectF(rect()), m_owner.largeTimeText(), font(), colour, Qt::AlignCenter, 0.6);
    }

private:
    StopwatchPanelContent& m_owner;
};

// The lap rows, the one in progress first (it moves with the date), then the recorded laps newest first.
class StopwatchPanelContent::LapList : public QWidget {
public:
    explicit LapList(StopwatchPanelContent& owner)
        : m_owner(owner) {
        setFont(widgetFont(WidgetTextStyle::callout));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    // The 10 beyond the line height is the 5 above and 5 below that paintEvent takes off each row
    // again.
    double rowHeight() const { return lineHeight(font()) + 10; }
    // Has to run whenever the number of rows may have changed, which refresh() sees to. Ticks
    // change only the text of the lap in progress, so they call update() alone. Without rows the
    // height becomes 0.
    void relayout() {
        setFixedHeight(int(std::ceil(rowHeight() * double(m_owner.lapRows().size()))));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const std::vector<LapRow> rows = m_owner.lapRows();
        const double h = rowHeight();
        const QColor primary = widgetForeground(palette(), WidgetForeground::primary);
        const QColor secondary = widgetForeground(palette(), WidgetForeground::secondary);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const QRectF row(2, double(i) * h, width() - 4, h);
            if (i > 0 && !(i == 1 && m_owner.m_state.isReset())) {
                painter.setPen(withOpacity(widgetForeground(palette(), WidgetForeground::quaternary), 0.5));
                painter.drawLine(QPointF(row.left(), row.top()), QPointF(row.right(), row.top()));
            }
            const QRectF text = row.adjusted(0, 5, 0, -5);
            paintFittedLine(painter, text, rows[i].number, font(), secondary, Qt::AlignLeft | Qt::AlignVCenter, 1);
            const QColor colour = rows[i].highlight == LapHighlight::fastest   ? focusGreen()
                                  : rows[i].highlight == LapHighlight::slowest ? focusRed()
                                                                               : primary;
            paintFittedLine(painter, text, rows[i].time, font(), colour, Qt::AlignRight | Qt::AlignVCenter, 1);
        }
    }

private:
    StopwatchPanelContent& m_owner;
};

StopwatchPanelContent::StopwatchPanelContent(StopwatchState state, std::optional<QDateTime> date,
                                             std::optional<StopwatchPanelActions> actions, WellnessTimers timers,
                                             QWidget* parent)
    : QWidget(parent)
    , m_state(std::move(state))
    , m_fixedDate(std::move(date))
    , m_actions(std::move(actions))
    , m_visibility(std::make_unique<WidgetVisibilityView>()) {
    // A panel that has not been shown yet must not tick, so it begins off screen; showEvent()
    // turns this on.
    m_visibility->setOnScreen(false);
    if (timers.isUsable()) {
        // An interval of 0.04 seconds gives 25 redraws a second. The ticking refers to
        // *m_visibility, so that object must exist before it and outlive it.
        m_ticking = new StopwatchTicking(0.04, *m_visibility, *timers.clock, *timers.scheduler, this);
        m_ticking->setFixedDate(m_fixedDate);
        // m_time and m_lapList are created further down, so the ticking must not be started before
        // they exist; refresh() does that at the end of this constructor.
        connect(m_ticking, &StopwatchTicking::dateChanged, this, [this] {
            m_time->update();
            m_lapList->update();
        });
    }
    auto* top = new QWidget;
    auto* topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 4, 0, 4);
    topLayout->setSpacing(10);
    m_time = new LargeTime(*this);
    topLayout->addWidget(m_time);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    //: Stopwatch or timer reset button
    m_reset = new FocusButton(panelText("Reset"),
                              FocusPanelButtonStyle{widgetForeground(palette(), WidgetForeground::secondary), false});
    //: Stopwatch lap button
    m_lap = new FocusButton(panelText("Lap"), FocusPanelButtonStyle{focusOrange(), false});
    m_toggle = new FocusButton(panelText("Start"), FocusPanelButtonStyle{focusGreen(), true});
    for (FocusButton* button : {m_reset, m_lap, m_toggle})
        buttons->addWidget(button);
    topLayout->addLayout(buttons);
    // Taking a pointer to the member lets one lambda serve all three buttons. The actions are
    // looked up at the click, and a missing set or an empty function makes the click do nothing,
    // where calling an empty std::function would throw.
    const auto run = [this](std::function<void()> StopwatchPanelActions::*action) {
        return [this, action] {
            if (m_actions && (*m_actions).*action) ((*m_actions).*action)();
        };
    };
    connect(m_reset, &QAbstractButton::clicked, this, run(&StopwatchPanelActions::reset));
    connect(m_lap, &QAbstractButton::clicked, this, run(&StopwatchPanelActions::lap));
    connect(m_toggle, &QAbstractButton::clicked, this, run(&StopwatchPanelActions::toggle));

    m_lapList = new LapList(*this);
    auto* scroll = new QScrollArea;
    // The scroll area takes ownership and puts the list inside its viewport, two levels below
    // itself; refresh() relies on that nesting.
    scroll->setWidget(m_lapList);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    // QScrollArea::setWidget() turns this property on for its widget, so it can only be cleared
    // after that call. Otherwise the list would paint its own background over the panel's.
    m_lapList->setAutoFillBackground(false);
    //: Stopwatch panel section header
    m_lapsSection = new WidgetPanelSection(panelText("Laps"), false, scroll);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new WidgetPanel(260, 360, std::nullopt, std::nullopt,
                                      {new WidgetPanelSection(std::nullopt, true, top), m_lapsSection}));
    // Comes last because it touches the buttons, the section, the list and the ticking, all of
    // which must exist by now.
    refresh();
}

// Left to Qt, a child object is deleted by the base class destructor, which runs after the
// members, m_visibility among them, are already gone.
StopwatchPanelContent::~StopwatchPanelContent() {
    // The ticking goes before the visibility it follows.
    delete m_ticking;
    m_ticking = nullptr;
}

// An equal state stops here, so the buttons and the list are not laid out again for nothing.
void StopwatchPanelContent::setState(StopwatchState state) {
    if (state == m_state) return;
    m_state = std::move(state);
    refresh();
}

// A fixed date wins over the ticking, and the present is only the fallback when there are no
// usable timers.
QDateTime StopwatchPanelContent::date() const {
    if (m_fixedDate) return *m_fixedDate;
    if (m_ticking) return m_ticking->date();
    return wellnessNow();
}

QString StopwatchPanelContent::largeTimeText() const {
    return stopwatchHundredthsText(m_state.elapsed(date()));
}

// A first run shows its lap in progress although nothing is recorded yet; pausing it without a lap
// hides the section again.
bool StopwatchPanelContent::showsLaps() const {
    return !m_state.laps.empty() || m_state.isRunning();
}

// Takes running totals and compares the differences: {30, 50, 95} has splits of 30, 20 and 45, so
// the second is fastest and the third slowest. The lap in progress is not part of the input.
std::vector<StopwatchPanelContent::LapHighlight> StopwatchPanelContent::highlights(const std::vector<double>& laps) {
    std::vector<LapHighlight> marks(laps.size(), LapHighlight::none);
    if (laps.size() < 2) return marks;
    const auto split = [&](std::size_t i) { return i == 0 ? laps[0] : laps[i] - laps[i - 1]; };
    std::size_t fastest = 0;
    std::size_t slowest = 0;
    for (std::size_t i = 1; i < laps.size(); ++i) {
        // The strict comparisons keep the earlier lap on a tie.
        if (split(i) < split(fastest)) fastest = i;
        if (split(i) > split(slowest)) slowest = i;
    }
    // When all splits are equal both indexes stay 0, and the order of these two writes then leaves
    // the first lap marked as fastest.
    marks[slowest] = LapHighlight::slowest;
    marks[fastest] = LapHighlight::fastest;
    return marks;
}

// With laps at 30 and 70 and a total of 95 the rows are lap 3 at 25, lap 2 at 40 and lap 1 at 30
// seconds.
std::vector<StopwatchPanelContent::LapRow> StopwatchPanelContent::lapRows() const {
    std::vector<LapRow> rows;
    if (!showsLaps()) return rows;
    const std::vector<double>& laps = m_state.laps;
    if (!m_state.isReset()) {
        const double total = m_state.elapsed(date());
        rows.push_back({lapNumberText(qint64(laps.size()) + 1),
                        stopwatchHundredthsText(total - (laps.empty() ? 0.0 : laps.back())), LapHighlight::none});
    }
    const std::vector<LapHighlight> marks = highlights(laps);
    // The index is unsigned, so it is tested before it is lowered: the body sees size - 1 down to
    // 0, and an empty list is skipped.
    for (std::size_t i = laps.size(); i-- > 0;)
        rows.push_back({lapNumberText(qint64(i) + 1), stopwatchHundredthsText(i == 0 ? laps[0] : laps[i] - laps[i - 1]),
                        marks[i]});
    return rows;
}

// Brings every control in line with m_state. It runs at construction and on each changed state,
// not on ticks.
void StopwatchPanelContent::refresh() {
    const bool running = m_state.isRunning();
    if (m_ticking) m_ticking->setRunning(running);
    m_reset->setEnabled(!m_state.isReset());
    m_lap->setEnabled(running);
    //: Stopwatch or timer pause / start button
    m_toggle->setText(running ? panelText("Pause") : panelText("Start"));
    m_toggle->setStyle(FocusPanelButtonStyle{running ? focusOrange() : focusGreen(), true});
    m_lapsSection->setVisible(showsLaps());
    m_lapList->relayout();
    // The list's parent is the viewport and the viewport's parent is the scroll area. The area
    // follows the list's height up to 200 and scrolls beyond that, so relayout() has to set that
    // height first.
    if (auto* scroll = qobject_cast<QScrollArea*>(m_lapList->parentWidget()->parentWidget()))
        scroll->setFixedHeight(std::min(200, m_lapList->height()));
    m_time->update();
}

// The window is looked up at each showing, since the panel may by then sit in another one, and is
// attached before the ticking is allowed to run.
void StopwatchPanelContent::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_visibility->attach(window()->windowHandle());
    m_visibility->setOnScreen(true);
}

// Stops the redraws of a hidden panel. No time is lost, because the elapsed time comes from dates
// and not from counted ticks.
void StopwatchPanelContent::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_visibility->setOnScreen(false);
}

StopwatchPanel::StopwatchPanel(std::shared_ptr<StopwatchStore> store, const BuiltInWidgetServices& services,
                               QWidget* parent)
    : QWidget(parent)
    , m_store(std::move(store)) {
    // The actions find the store again by its key, as the tile's click does.
    const std::weak_ptr<StopwatchStore> weak = m_store;
    // Wraps an operation so that it locks the store at the click and does nothing once the store
    // is gone. The weak pointer keeps the content's actions from holding the store alive.
    const auto with = [weak](auto operation) {
        return [weak, operation] {
            if (const auto store = weak.lock()) operation(*store);
        };
    };
    // The order must follow the fields of StopwatchPanelActions: toggle, lap, reset. All three
    // have the same type, so a swap would still compile.
    StopwatchPanelActions actions{
        with([](StopwatchStore& store) { StopwatchState::startOrPause(store, wellnessNow()); }),
        with([](StopwatchStore& store) { StopwatchState::lap(store, wellnessNow()); }),
        with([](StopwatchStore& store) { StopwatchState::reset(store); })};
    m_content =
        new StopwatchPanelContent(m_store->value(), std::nullopt, std::move(actions), WellnessTimers::from(services));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_content);
    // The content holds a copy of the state, so this connection is what makes a button press
    // visible, as well as a change made by a click on the tile.
    connect(m_store.get(), &WidgetStateStoreBase::valueChanged, this,
            [this] { m_content->setState(m_store->value()); });
}

} // namespace quayline
