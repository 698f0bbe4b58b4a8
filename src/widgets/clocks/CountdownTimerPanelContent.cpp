/*
 * Builds the ring header, control buttons, preset chips and custom length row, and keeps them
 * matched to one copy of the timer state. New states come in through setState(), and refresh()
 * derives labels, enabled buttons, the chosen chip and the ticking from them. Clicks go out
 * through optional actions and leave the state copy alone; only the custom minutes are changed
 * here. While the timer runs, a tick repaints the header and nothing else.
 */
#include "widgets/clocks/CountdownTimerPanelContent.h"

#include "core/SafeLocalizedFormat.h"
#include "core/SharedFormatting.h"
#include "kit/FittedFont.h"
#include "kit/PanelSymbol.h"
#include "kit/WidgetTextStyle.h"
#include "platform/Clock.h"
#include "widgets/clocks/CountdownTimerWidget.h"
#include "widgets/clocks/FocusButtons.h"
#include "widgets/clocks/FocusRing.h"
#include "widgets/clocks/FocusTexts.h"
#include "widgets/framework/StopwatchTicking.h"
#include "widgets/framework/WidgetGaugeRing.h"
#include "widgets/framework/WidgetPanel.h"
#include "widgets/framework/WidgetPanelSection.h"
#include "widgets/framework/WidgetVisibilityView.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quayline {

namespace {

QString panelText(const char* text) {
    return QCoreApplication::translate("CountdownTimer", text);
}

QColor faded(QColor color, double alpha) {
    color.setAlphaF(float(alpha));
    return color;
}

// Clamped before the cast because converting a double outside int's range is undefined; non-finite
// input gives 0. Part minutes are dropped, so 1530 seconds gives 25.
int wholeMinutes(double seconds) {
    const double minutes = std::trunc(seconds / 60);
    return std::isfinite(minutes) ? int(std::clamp(minutes, -1e9, 1e9)) : 0;
}

} // namespace

// The 140-point ring with the time left (or "Time's up") and the subtitle.
class CountdownTimerPanelContent::RingHeader : public QWidget {
public:
    explicit RingHeader(CountdownTimerPanelContent& owner)
        : m_owner(owner) {
        setFixedHeight(140);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const CountdownTimerState& state = m_owner.m_state;
        const CountdownTimerPhase phase = state.phase();
        // Centred across the widget's width: at 272 wide the ring runs from 66 to 206.
        const QRectF box(width() / 2.0 - 70, 0, 140, 140);
        double progress = 0;
        // Only running and paused timers, the default case, take their fraction from the date. A
        // finished ring is full, and an idle one is full or empty by whether there is a length.
        switch (phase) {
        case CountdownTimerPhase::finished:
            progress = 1;
            break;
        case CountdownTimerPhase::idle:
            progress = m_owner.length() > 0 ? 1 : 0;
            break;
        default:
            progress = state.progress(m_owner.date(), m_owner.m_defaultDuration).fraction;
        }
        const QColor tint = phase == CountdownTimerPhase::finished  ? focusGreen()
                            : phase == CountdownTimerPhase::running ? focusOrange()
                                                                    : faded(focusOrange(), 0.45);
        WidgetGaugeRing{progress, 8, tint, 0.15}.paint(painter, box, palette());
        // The inset leaves a square of 104 for the texts, clear of the ring's stroke.
        const QRectF inner = box.adjusted(18, 18, -18, -18);
        const QString title = m_owner.headerTitle();
        const QString subtitle = m_owner.headerSubtitle();
        if (phase == CountdownTimerPhase::finished) {
            const QFont headline = widgetFont(WidgetTextStyle::headline, QFont::DemiBold);
            const double textHeight = QFontMetricsF(headline).height();
            // Bell, gap and title are centred as one block: with a title 18 high the block is 46,
            // the bell starts at 47 and the title at 75, which is the 28 of bell and gap further
            // down.
            const double top = inner.center().y() - (26 + 2 + textHeight) / 2;
            PanelSymbol::paint(painter, QStringLiteral("bell.fill"), QRectF(inner.center().x() - 13, top, 26, 26),
                               focusGreen());
            painter.setFont(headline);
            painter.setPen(widgetForeground(palette(), WidgetForeground::primary));
            painter.drawText(QRectF(inner.left(), top + 28, inner.width(), textHeight), Qt::AlignCenter, title);
            return;
        }
        QFont titleFont = widgetFont(WidgetTextStyle::title, QFont::DemiBold);
        titleFont = fittedFont(titleFont, title, inner.width(), 0.6);
        const QFont captionFont = fittedFont(widgetFont(WidgetTextStyle::caption), subtitle, inner.width(), 0.8);
        // Heights are taken from the fitted fonts, so the pair stays centred when either text had
        // to shrink.
        const double h1 = QFontMetricsF(titleFont).height();
        const double h2 = QFontMetricsF(captionFont).height();
        const double top = inner.center().y() - (h1 + 2 + h2) / 2;
        painter.setFont(titleFont);
        painter.setPen(widgetForeground(palette(), WidgetForeground::primary));
        painter.drawText(QRectF(inner.left(), top, inner.width(), h1), Qt::AlignCenter | Qt::TextSingleLine, title);
        painter.setFont(captionFont);
        painter.setPen(widgetForeground(palette(), WidgetForeground::secondary));
        painter.drawText(QRectF(inner.left(), top + h1 + 2, inner.width(), h2), Qt::AlignCenter | Qt::TextSingleLine,
                         subtitle);
    }

private:
    CountdownTimerPanelContent& m_owner;
};

CountdownTimerPanelContent::CountdownTimerPanelContent(CountdownTimerState state, double defaultDuration,
                                                       std::optional<QDateTime> date,
                                                       std::optional<CountdownTimerPanelActions> actions, Timers timers,
                                                       QWidget* parent)
    : QWidget(parent)
    , m_state(std::move(state))
    , m_defaultDuration(defaultDuration)
    , m_fixedDate(std::move(date))
    , m_actions(std::move(actions))
    , m_timers(timers)
    , m_visibility(std::make_unique<WidgetVisibilityView>()) {
    // Starts as off screen, before the ticking is given it; the show and hide events switch it
    // from then on.
    m_visibility->setOnScreen(false);
    if (m_timers.clock && m_timers.scheduler) {
        m_ticking = new StopwatchTicking(1, *m_visibility, *m_timers.clock, *m_timers.scheduler, this);
        m_ticking->setFixedDate(m_fixedDate);
        connect(m_ticking, &StopwatchTicking::dateChanged, this, [this] {
            // The header is made further down, so the pointer is still null while the constructor
            // is at this point.
            if (m_header) m_header->update();
        });
    }

    // The ring and the control row.
    auto* top = new QWidget;
    auto* topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 4, 0, 4);
    topLayout->setSpacing(12);
    m_header = new RingHeader(*this);
    topLayout->addWidget(m_header);
    auto* controls = new QHBoxLayout;
    controls->setSpacing(8);
    const QColor secondaryTint = widgetForeground(palette(), WidgetForeground::secondary);
    m_reset = new FocusButton(panelText("Reset"), FocusPanelButtonStyle{secondaryTint, false});
    m_addMinute = new FocusButton(panelText("+1 Min"), FocusPanelButtonStyle{focusOrange(), false});
    m_primary = new FocusButton(panelText("Start"), FocusPanelButtonStyle{focusGreen(), true});
    for (FocusButton* button : {m_reset, m_addMinute, m_primary})
        controls->addWidget(button);
    topLayout->addLayout(controls);
    // Takes a function that picks an action, not the action itself, so the action is looked up at
    // the moment of the click. Without a set of actions, or with the picked one empty, the click
    // does nothing.
    const auto run = [this](auto pick) {
        return [this, pick] {
            if (!m_actions) return;
            const auto& action = pick(*m_actions);
            if (action) action();
        };
    };
    connect(m_reset, &QAbstractButton::clicked, this, run([](const CountdownTimerPanelActions& a) { return a.reset; }));
    connect(m_addMinute, &QAbstractButton::clicked, this,
            run([](const CountdownTimerPanelActions& a) { return a.addMinute; }));
    connect(m_primary, &QAbstractButton::clicked, this, [this] {
        if (!m_actions) return;
        // The phase is read at the click, so one button serves both uses: it resets a finished
        // timer, when refresh() labels it as done, and toggles in the other phases.
        const auto& action = m_state.phase() == CountdownTimerPhase::finished ? m_actions->reset : m_actions->toggle;
        if (action) action();
    });
    const auto startWith = [this](int minutes) {
        if (m_actions && m_actions->startMinutes) m_actions->startMinutes(minutes);
    };

    // Presets, two rows of four.
    auto* presets = new QWidget;
    auto* grid = new QGridLayout(presets);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(6);
    int index = 0;
    for (const int minutes : presetMinutes) {
        auto* chip = new FocusButton(SafeLocalizedFormat::format("%lld min", minutes),
                                     FocusChipButtonStyle{false, focusOrange()});
        chip->setMinimumWidth(10);
        connect(chip, &QAbstractButton::clicked, this, [startWith, minutes] { startWith(minutes); });
        // Fills row by row: index 5 lands in the second row, second column.
        grid->addWidget(chip, index / 4, index % 4);
        // The chips must stay in the order of presetMinutes, because refresh() pairs the two lists
        // by index.
        m_presets.append(chip);
        ++index;
    }

    // A custom length.
    auto* custom = new QWidget;
    auto* customRow = new QHBoxLayout(custom);
    customRow->setContentsMargins(0, 0, 0, 0);
    customRow->setSpacing(10);
    m_customLabel = new QLabel;
    m_customLabel->setTextFormat(Qt::PlainText);
    QFont customFont = widgetFont(WidgetTextStyle::callout, QFont::Medium);
    m_customLabel->setFont(customFont);
    auto* less = new FocusButton(QStringLiteral("−"), FocusChipButtonStyle{false, focusOrange()});
    auto* more = new FocusButton(QStringLiteral("+"), FocusChipButtonStyle{false, focusOrange()});
    for (FocusButton* step : {less, more})
        step->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The buttons show only a sign, so assistive tools get a spoken name.
    less->setAccessibleName(panelText("Fewer minutes"));
    more->setAccessibleName(panelText("More minutes"));
    connect(less, &QAbstractButton::clicked, this, [this] { stepCustomMinutes(-1); });
    connect(more, &QAbstractButton::clicked, this, [this] { stepCustomMinutes(1); });
    m_start = new FocusButton(panelText("Start"), FocusPanelButtonStyle{focusGreen(), true});
    m_start->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The minutes are read when clicked, so steps made after construction count.
    connect(m_start, &QAbstractButton::clicked, this, [this, startWith] { startWith(customMinutesShown()); });
    customRow->addWidget(m_customLabel);
    customRow->addWidget(less);
    customRow->addWidget(more);
    customRow->addStretch(1);
    customRow->addWidget(m_start);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new WidgetPanel(272, 360, std::nullopt, std::nullopt,
                                      {new WidgetPanelSection(std::nullopt, false, top),
                                       new WidgetPanelSection(panelText("Presets"), false, presets),
                                       new WidgetPanelSection(panelText("Custom"), false, custom)}));
    // Comes last because it touches the buttons, chips, label and header, which must all exist by
    // then.
    refresh();
}

// Left to Qt, the ticking would be deleted as a child in the QWidget destructor, which runs after
// this class's members, the visibility among them, are gone.
CountdownTimerPanelContent::~CountdownTimerPanelContent() {
    // The ticking goes before the visibility it follows.
    delete m_ticking;
    m_ticking = nullptr;
}

void CountdownTimerPanelContent::setState(CountdownTimerState state) {
    // An equal state changes nothing on show, so the restyling and repaint are skipped.
    if (state == m_state) return;
    m_state = std::move(state);
    refresh();
}

double CountdownTimerPanelContent::length() const {
    return m_state.duration.value_or(m_defaultDuration);
}

// A fixed date wins over the ticking, and the present moment is the last resort when there are no
// timers.
QDateTime CountdownTimerPanelContent::date() const {
    if (m_fixedDate) return *m_fixedDate;
    if (m_ticking) return m_ticking->date();
    return CountdownTimerWidget::now();
}

std::optional<int> CountdownTimerPanelContent::selectedPresetMinutes() const {
    // An idle timer marks no preset, even with a duration stored. Otherwise the whole minutes
    // count, so a length of 1530 seconds matches a 25-minute chip.
    if (m_state.phase() == CountdownTimerPhase::idle || !m_state.duration) return std::nullopt;
    return wholeMinutes(*m_state.duration);
}

int CountdownTimerPanelContent::customMinutesShown() const {
    if (m_customMinutes) return *m_customMinutes;
    // Until the first step the row follows the timer's length: 5400 seconds shows 90, no length
    // shows 1, and anything past ten hours shows 600.
    return std::clamp(wholeMinutes(length()), 1, 600);
}

void CountdownTimerPanelContent::stepCustomMinutes(int delta) {
    // Steps from the number on show, so 25 becomes 26 or 24, and stops at 1 and 600. From here on
    // the chosen number stays, whatever length the state brings.
    m_customMinutes = std::clamp(customMinutesShown() + delta, 1, 600);
    refresh();
}

QString CountdownTimerPanelContent::headerTitle() const {
    //: Countdown timer panel when the run has finished
    if (m_state.phase() == CountdownTimerPhase::finished) return panelText("Time's up");
    return formatClockDuration(wholeSecondsUp(m_state.remaining(date(), m_defaultDuration)), true);
}

QString CountdownTimerPanelContent::headerSubtitle() const {
    switch (m_state.phase()) {
    case CountdownTimerPhase::finished:
        return {};
    case CountdownTimerPhase::running:
        // Relies on endsAt being set whenever phase() reports a running timer.
        return SafeLocalizedFormat::format("Ends %@", shortTimeText(m_state.endsAt->toLocalTime().time()));
    default:
        return statusTitle(m_state.phase());
    }
}

void CountdownTimerPanelContent::refresh() {
    const CountdownTimerPhase phase = m_state.phase();
    // The ticking runs only in this phase, as the header's texts and ring stand still in the
    // others.
    if (m_ticking) m_ticking->setRunning(phase == CountdownTimerPhase::running);
    m_reset->setEnabled(phase != CountdownTimerPhase::idle);
    m_addMinute->setEnabled(phase == CountdownTimerPhase::running || phase == CountdownTimerPhase::paused);
    // Start is off only when idle with no length to count. Written as a negated comparison, it
    // treats NaN as no length too.
    m_primary->setEnabled(!(phase == CountdownTimerPhase::idle && !(length() > 0)));
    switch (phase) {
    case CountdownTimerPhase::idle:
        m_primary->setText(panelText("Start"));
        break;
    case CountdownTimerPhase::running:
        m_primary->setText(panelText("Pause"));
        break;
    case CountdownTimerPhase::paused:
        m_primary->setText(panelText("Resume"));
        break;
    case CountdownTimerPhase::finished:
        m_primary->setText(panelText("Done"));
        break;
    }
    m_primary->setStyle(
        FocusPanelButtonStyle{phase == CountdownTimerPhase::running ? focusOrange() : focusGreen(), true});
    const std::optional<int> selected = selectedPresetMinutes();
    // Comparing an empty optional with a number gives false, so with nothing selected every chip
    // is drawn plain.
    for (qsizetype i = 0; i < m_presets.size(); ++i)
        m_presets[i]->setStyle(FocusChipButtonStyle{selected == presetMinutes[i], focusOrange()});
    m_customLabel->setText(SafeLocalizedFormat::format("%lld min", customMinutesShown()));
    // The header paints straight from this object's members and has no signal of its own, so it
    // must be told to repaint.
    m_header->update();
}

void CountdownTimerPanelContent::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A window may have no native handle before it is shown, so attaching waits until now and
    // comes before the switch to on screen.
    m_visibility->attach(window()->windowHandle());
    m_visibility->setOnScreen(true);
}

void CountdownTimerPanelContent::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Tells the ticking, which follows this visibility, that the panel can no longer be seen.
    m_visibility->setOnScreen(false);
}

} // namespace quayline
