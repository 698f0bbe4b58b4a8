/*
 * Builds and paints the Pomodoro panel: a header, a ring, session dots and three buttons above a
 * section for the day. The painted parts are nested widgets that hold no state; they read m_state,
 * m_config and the text helpers of their owner at paint time. setState() stores a new state and
 * refresh() brings ticking, buttons and parts in line with it, while a tick repaints the ring
 * alone. Button clicks go out through m_actions and do not alter m_state here.
 */
#include "widgets/clocks/PomodoroPanelContent.h"

#include "core/SafeLocalizedFormat.h"
#include "core/SharedFormatting.h"
#include "kit/FittedFont.h"
#include "kit/PanelSymbol.h"
#include "kit/WidgetTextStyle.h"
#include "widgets/clocks/FocusButtons.h"
#include "widgets/clocks/FocusTexts.h"
#include "widgets/clocks/PomodoroSessionDots.h"
#include "widgets/clocks/PomodoroWidget.h"
#include "widgets/framework/StopwatchTicking.h"
#include "widgets/framework/WidgetGaugeRing.h"
#include "widgets/framework/WidgetPanel.h"
#include "widgets/framework/WidgetPanelSection.h"
#include "widgets/framework/WidgetVisibilityView.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLocale>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace quayline {

namespace {

QString panelText(const char* text) {
    return QCoreApplication::translate("Pomodoro", text);
}

QColor faded(QColor color, double alpha) {
    color.setAlphaF(float(alpha));
    return color;
}

} // namespace

// The phase's symbol and title, and the session on the right.
class PomodoroPanelContent::Header : public QWidget {
public:
    explicit Header(PomodoroPanelContent& owner)
        : m_owner(owner) {
        // Rounded up, since a widget's height is a whole number and truncating could clip the
        // text.
        setFixedHeight(int(std::ceil(QFontMetricsF(widgetFont(WidgetTextStyle::headline, QFont::DemiBold)).height())));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const PomodoroPhase phase = m_owner.m_state.phase;
        const QColor tint = pomodoroPhaseTint(phase);
        PanelSymbol::paint(painter, pomodoroPhaseSymbolName(phase), QRectF(0, (height() - 16) / 2.0, 16, 16), tint);
        const QFont session = widgetFont(WidgetTextStyle::caption, QFont::Medium);
        const QString sessionText = m_owner.sessionText();
        const double sessionWidth = QFontMetricsF(session).horizontalAdvance(sessionText);
        painter.setFont(session);
        painter.setPen(widgetForeground(palette(), WidgetForeground::secondary));
        painter.drawText(QRectF(width() - sessionWidth, 0, sessionWidth, height()), Qt::AlignRight | Qt::AlignVCenter,
                         sessionText);
        const QString title = pomodoroPhaseTitle(phase);
        // The session text takes its full width first and the title gets the rest: 22 covers the
        // 16-point symbol and a gap of 6, and the last 6 separates the texts. At 240 wide with 80
        // for the session, 132 remain; the clamp stops a negative width.
        const double titleWidth = std::max(0.0, width() - 22 - sessionWidth - 6);
        painter.setFont(fittedFont(widgetFont(WidgetTextStyle::headline, QFont::DemiBold), title, titleWidth, 0.6));
        painter.setPen(widgetForeground(palette(), WidgetForeground::primary));
        painter.drawText(QRectF(22, 0, titleWidth, height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         title);
    }

private:
    PomodoroPanelContent& m_owner;
};

// The 140-point ring with the time left and the status; the only part that ticks.
class PomodoroPanelContent::Ring : public QWidget {
public:
    explicit Ring(PomodoroPanelContent& owner)
        : m_owner(owner) {
        setFixedHeight(140);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const PomodoroState& state = m_owner.m_state;
        const QColor tint = pomodoroPhaseTint(state.phase);
        const QRectF box(width() / 2.0 - 70, 0, 140, 140);
        // The tint fades to 0.45 unless a phase runs, so ready and paused share a colour here and
        // the status text tells them apart.
        WidgetGaugeRing{state.remainingFraction(m_owner.date(), m_owner.m_config), 8,
                        state.isRunning() ? tint : faded(tint, 0.45), 0.15}
            .paint(painter, box, palette());
        // Insetting by 18 on both sides leaves 104 of the 140 points for the text.
        const QRectF inner = box.adjusted(18, 18, -18, -18);
        const QString time = m_owner.timeText();
        const QString status = m_owner.statusText();
        const QFont timeFont = fittedFont(widgetFont(WidgetTextStyle::title, QFont::DemiBold), time, inner.width(), 0.6);
        const QFont statusFont = fittedFont(widgetFont(WidgetTextStyle::caption), status, inner.width(), 0.8);
        const double h1 = QFontMetricsF(timeFont).height();
        const double h2 = QFontMetricsF(statusFont).height();
        // Both lines and their 2-point gap are centred as one block; with heights 30 and 16, top
        // lies 24 above the centre.
        const double top = inner.center().y() - (h1 + 2 + h2) / 2;
        painter.setFont(timeFont);
        painter.setPen(widgetForeground(palette(), WidgetForeground::primary));
        painter.drawText(QRectF(inner.left(), top, inner.width(), h1), Qt::AlignCenter | Qt::TextSingleLine, time);
        painter.setFont(statusFont);
        painter.setPen(widgetForeground(palette(), WidgetForeground::secondary));
        painter.drawText(QRectF(inner.left(), top + h1 + 2, inner.width(), h2), Qt::AlignCenter | Qt::TextSingleLine,
                         status);
    }

private:
    PomodoroPanelContent& m_owner;
};

// The session dots as a row centred across the panel, painted by the same PomodoroSessionDots as
// the dock tile.
class PomodoroPanelContent::Dots : public QWidget {
public:
    explicit Dots(PomodoroPanelContent& owner)
        : m_owner(owner) {
        setFixedHeight(8);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const PomodoroSessionDots dots{m_owner.m_state, m_owner.m_config, 8};
        // When the row is wider than the widget, the offset becomes 0 rather than negative.
        const double shown = std::min(dots.width(), double(width()));
        dots.paint(painter, QPointF((width() - shown) / 2, height() / 2.0), width(), palette());
    }

private:
    PomodoroPanelContent& m_owner;
};

// The badge with the day's count, the sessions and the minutes focused.
class PomodoroPanelContent::DayRow : public QWidget {
public:
    explicit DayRow(PomodoroPanelContent& owner)
        : m_owner(owner) {
        setFixedHeight(34);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // The focus tint is used whatever the current phase, because the badge counts focus
        // sessions.
        const QColor red = pomodoroPhaseTint(PomodoroPhase::focus);
        const int count = m_owner.todayCount();
        painter.setPen(Qt::NoPen);
        painter.setBrush(faded(red, 0.15));
        painter.drawEllipse(QRectF(0, 0, 34, 34));
        painter.setFont(widgetFont(WidgetTextStyle::headline, QFont::DemiBold));
        painter.setPen(red);
        painter.drawText(QRectF(0, 0, 34, 34), Qt::AlignCenter, QLocale().toString(count));
        // One takes the singular; zero takes the plural form like larger counts.
        const QString sessions = count == 1 ? SafeLocalizedFormat::format("%lld focus session", count)
                                            : SafeLocalizedFormat::format("%lld focus sessions", count);
        const QString minutes = SafeLocalizedFormat::format("%lld min focused", m_owner.todayMinutes());
        const QFont first = widgetFont(WidgetTextStyle::callout, QFont::Medium);
        const QFont second = widgetFont(WidgetTextStyle::caption);
        const double h1 = QFontMetricsF(first).height();
        const double h2 = QFontMetricsF(second).height();
        const double top = (height() - (h1 + 1 + h2)) / 2;
        const double left = 44;
        painter.setFont(first);
        painter.setPen(widgetForeground(palette(), WidgetForeground::primary));
        painter.drawText(QRectF(left, top, width() - left, h1), Qt::AlignLeft | Qt::TextSingleLine, sessions);
        painter.setFont(second);
        painter.setPen(widgetForeground(palette(), WidgetForeground::secondary));
        painter.drawText(QRectF(left, top + h1 + 1, width() - left, h2), Qt::AlignLeft | Qt::TextSingleLine, minutes);
    }

private:
    PomodoroPanelContent& m_owner;
};

// A fixed date freezes the panel at one moment, and without timers there is no ticking, so date()
// falls back to the current time. Missing actions leave the buttons without effect.
PomodoroPanelContent::PomodoroPanelContent(PomodoroState state, PomodoroConfig config, std::optional<QDateTime> date,
                                           std::optional<PomodoroPanelActions> actions, Timers timers,
                                           QWidget* parent)
    : QWidget(parent)
    , m_state(std::move(state))
    , m_config(config)
    , m_fixedDate(std::move(date))
    , m_actions(std::move(actions))
    , m_timers(timers)
    , m_visibility(std::make_unique<WidgetVisibilityView>()) {
    // Starts as off screen; showEvent and hideEvent switch it from then on.
    m_visibility->setOnScreen(false);
    if (m_timers.clock && m_timers.scheduler) {
        m_ticking = new StopwatchTicking(1, *m_visibility, *m_timers.clock, *m_timers.scheduler, this);
        m_ticking->setFixedDate(m_fixedDate);
        // Connected before the ring is created, hence the null check. Repainting the ring is
        // enough because the other parts do not show the running time.
        connect(m_ticking, &StopwatchTicking::dateChanged, this, [this] {
            if (m_ring) m_ring->update();
        });
    }

    auto* top = new QWidget;
    auto* column = new QVBoxLayout(top);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(12);
    m_header = new Header(*this);
    m_ring = new Ring(*this);
    m_dots = new Dots(*this);
    column->addWidget(m_header);
    column->addWidget(m_ring);
    column->addWidget(m_dots);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    const QColor tint = pomodoroPhaseTint(m_state.phase);
    //: Stopwatch or timer reset button
    m_reset = new FocusButton(panelText("Reset"),
                              FocusPanelButtonStyle{widgetForeground(palette(), WidgetForeground::secondary), false});
    //: Button skipping to the next phase
    m_skip = new FocusButton(panelText("Skip"), FocusPanelButtonStyle{tint, false});
    //: Start button
    m_primary = new FocusButton(panelText("Start"), FocusPanelButtonStyle{tint, true});
    for (FocusButton* button : {m_reset, m_skip, m_primary})
        buttons->addWidget(button);
    column->addLayout(buttons);
    // Turns a pointer to a member of PomodoroPanelActions into a click handler. The callback is
    // looked up at click time, and a missing set of actions or an empty std::function makes the
    // click do nothing instead of throwing std::bad_function_call.
    const auto run = [this](std::function<void()> PomodoroPanelActions::*action) {
        return [this, action] {
            if (m_actions && (*m_actions).*action) ((*m_actions).*action)();
        };
    };
    connect(m_reset, &QAbstractButton::clicked, this, run(&PomodoroPanelActions::reset));
    connect(m_skip, &QAbstractButton::clicked, this, run(&PomodoroPanelActions::skip));
    connect(m_primary, &QAbstractButton::clicked, this, run(&PomodoroPanelActions::toggle));

    m_dayRow = new DayRow(*this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    //: Pomodoro panel section header
    layout->addWidget(new WidgetPanel(272, 360, std::nullopt, std::nullopt,
                                      {new WidgetPanelSection(std::nullopt, true, top),
                                       new WidgetPanelSection(panelText("Today"), false, m_dayRow)}));
    // Has to come last: it dereferences the buttons and the painted parts, and it sets the label
    // and ticking for the initial state.
    refresh();
}

// Members are destroyed before QWidget's destructor deletes child objects, so leaving the ticking
// to its parent would let it outlive m_visibility. Deleting it here also removes it from the child
// list, which rules out a second delete.
PomodoroPanelContent::~PomodoroPanelContent() {
    // The ticking goes before the visibility it follows.
    delete m_ticking;
    m_ticking = nullptr;
}

// An equal state returns early, so repeated notifications cause no repaint.
void PomodoroPanelContent::setState(PomodoroState state) {
    if (state == m_state) return;
    m_state = std::move(state);
    refresh();
}

// Order of precedence: the fixed date, then the ticking's date, which the ring's repaints follow,
// then the current time.
QDateTime PomodoroPanelContent::date() const {
    if (m_fixedDate) return *m_fixedDate;
    if (m_ticking) return m_ticking->date();
    return PomodoroWidget::now();
}

QString PomodoroPanelContent::sessionText() const {
    return SafeLocalizedFormat::format("Session %lld of %lld", PomodoroWidget::sessionNumber(m_state, m_config),
                                       m_config.sessions);
}

QString PomodoroPanelContent::timeText() const {
    return formatClockDuration(wholeSecondsUp(m_state.remaining(date(), m_config)), true);
}

// Running is tested first because that branch alone reads endsAt; a state neither running nor
// ready counts as paused.
QString PomodoroPanelContent::statusText() const {
    if (m_state.isRunning())
        return SafeLocalizedFormat::format("Ends %@", shortTimeText(m_state.endsAt->toLocalTime().time()));
    //: Timer status before starting
    if (m_state.isReady()) return panelText("Ready");
    //: Stopwatch or timer status while paused
    return panelText("Paused");
}

// The stored count belongs to the day in countDay. If that is not the day being shown, the result
// is 0: five sessions finished yesterday read as 0 today, although m_state still holds 5.
int PomodoroPanelContent::todayCount() const {
    return m_state.countDay == dayKeyString(m_fixedDate.value_or(PomodoroWidget::now())) ? m_state.completedToday : 0;
}

// The length is cut to whole minutes before multiplying: 4 sessions of 1530 seconds give 4 * 25 =
// 100, not 102.
qint64 PomodoroPanelContent::todayMinutes() const {
    // Derived from the configured length, not measured.
    return qint64(todayCount()) * qint64(std::trunc(m_config.focus / 60));
}

void PomodoroPanelContent::refresh() {
    if (m_ticking) m_ticking->setRunning(m_state.isRunning());
    const QColor tint = pomodoroPhaseTint(m_state.phase);
    // Reset is disabled only at the very start of a cycle. A ready focus phase with one session
    // completed, or a ready phase of another kind, still leaves something to reset.
    m_reset->setEnabled(!(m_state.isReady() && m_state.phase == PomodoroPhase::focus && m_state.completedInCycle == 0));
    // The tint depends on the phase, so styles are set again here, not just in the constructor.
    m_skip->setStyle(FocusPanelButtonStyle{tint, false});
    //: Stopwatch or timer pause button
    m_primary->setText(m_state.isRunning() ? panelText("Pause") : panelText("Start"));
    m_primary->setStyle(FocusPanelButtonStyle{tint, true});
    for (QWidget* part : std::initializer_list<QWidget*>{m_header, m_ring, m_dots, m_dayRow})
        part->update();
}

void PomodoroPanelContent::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // windowHandle() is null until the native window exists, so attaching waits for the show
    // event; doing it at each show also covers a move to another window in between.
    m_visibility->attach(window()->windowHandle());
    m_visibility->setOnScreen(true);
}

void PomodoroPanelContent::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_visibility->setOnScreen(false);
}

} // namespace quayline
