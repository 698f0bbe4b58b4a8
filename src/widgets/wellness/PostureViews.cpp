/*
 * Draws the break reminder as a tile and as a panel, both from a posture state, its settings and a
 * date. PostureDockView is a plain snapshot that paints itself in one of three shapes;
 * PostureLiveView makes a new one for each paint from the store and its last known time. In the
 * panel, PosturePanel connects the store to PosturePanelContent: clicks go through the actions to
 * the store, and the store's change signal brings the new state back through setState(). Time
 * moves on by 30 second ticks, so a repaint is requested even when the state stays the same.
 */
#include "widgets/wellness/PostureViews.h"

#include "core/SafeLocalizedFormat.h"
#include "core/SharedFormatting.h"
#include "kit/PanelSymbol.h"
#include "widgets/clocks/FocusButtons.h"
#include "widgets/clocks/FocusRing.h"
#include "widgets/framework/ScaledWidgetTextStyle.h"
#include "widgets/framework/StopwatchTicking.h"
#include "widgets/framework/WidgetPanel.h"
#include "widgets/framework/WidgetPanelSection.h"
#include "widgets/framework/WidgetSwitchView.h"
#include "widgets/framework/WidgetTickModifier.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace quayline {

namespace {

QString postureText(const char* text) {
    return QCoreApplication::translate("Posture", text);
}

// Converted to local time first, since a date may be held in another time zone.
QString timeOf(const QDateTime& date) {
    return shortTimeText(date.toLocalTime().time());
}

// The hour and minute without a day-period marker, for the narrow column of a tall tile.
QString bareTimeOf(const QDateTime& date) {
    const QTime time = date.toLocalTime().time();
    // Qt writes the day-period marker as AP, ap, A or a in a format string, so a letter a in the
    // short format means a 12-hour clock.
    const bool twelveHour = QLocale().timeFormat(QLocale::ShortFormat).contains(u'a', Qt::CaseInsensitive);
    // Hours 0 and 12 both leave a remainder of 0 and are shown as 12: 0:05 becomes 12:05 and 13:05
    // becomes 1:05. With a 24-hour clock the hour is used as it is.
    const int hour = twelveHour ? (time.hour() % 12 == 0 ? 12 : time.hour() % 12) : time.hour();
    return QStringLiteral("%1:%2").arg(hour).arg(time.minute(), 2, 10, QLatin1Char('0'));
}

} // namespace

// A pause gives 0 whatever the schedule says, so the ring does not suggest a running countdown.
double PostureDockView::progress() const {
    return isPaused() ? 0 : state.remainingFraction(date, settings.intervalSeconds());
}

QString PostureDockView::countdownText() const {
    //: Break reminder status while paused
    if (isPaused()) return postureText("Paused");
    // msecsTo() counts milliseconds and the formatter is given seconds: 90000 becomes 90.0.
    return postureDurationText(double(date.msecsTo(state.nextReminder(date, settings.intervalSeconds()))) / 1000.0);
}

QString PostureDockView::titleText() const {
    const double w = layout.size.width();
    const double h = layout.size.height();
    // Either a clearly upright tile or a small one takes the short title: 70 by 90 does because 90
    // exceeds 84, and 200 by 50 does because its short side is under 60, while 100 by 100 gets the
    // full title.
    if (h > 1.2 * w || std::min(w, h) < 60) return postureKindShortTitle(settings.kind);
    return postureKindTitle(settings.kind);
}

// The extra column needs a long side of more than 2.5 times the short one: at 64 across, 160 is
// not enough and 170 is. The compact shape has no place for it at any size.
bool PostureDockView::showsUpNext() const {
    const double m = std::min(layout.size.width(), layout.size.height());
    return layout.shape() != Shape::compact &&
           (layout.isVertical ? layout.size.height() : layout.size.width()) > 2.5 * m;
}

// Every measure is a fraction of m, the shorter side, so the drawing scales with the tile. The
// lambdas share the values computed at the top, and the switch on the shape just decides where
// their boxes go.
void PostureDockView::paint(QPainter& painter, const QPalette& palette) const {
    const QSizeF size = layout.size;
    const double m = std::min(size.width(), size.height());
    const Shape shape = layout.shape();
    const bool paused = isPaused();
    const QColor primary = widgetForeground(palette, WidgetForeground::primary);
    const QColor secondary = widgetForeground(palette, WidgetForeground::secondary);
    const QColor kindColour = postureKindColour(settings.kind);
    // Pausing greys the symbol and the title, while the ring is still handed the kind's own
    // colour.
    const QColor accent = paused ? secondary : kindColour;
    const QString symbol = paused ? QStringLiteral("pause.fill") : postureKindSymbol(settings.kind);
    const QDateTime next = state.nextReminder(date, settings.intervalSeconds());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Centres the ring's contents in the box. The compact shape has no text beside the ring, so a
    // smaller glyph shares the inside with the countdown: for a ring of 100 the glyph is 30,
    // followed by a gap of 2 and the text line, and the three are centred as one block. Otherwise,
    // or while paused, the glyph stands alone, at 44 in the shapes with text outside.
    const auto drawRing = [&](const QRectF& box, double ringSize, bool compact) {
        const FocusRing ring{progress(), ringSize, kindColour};
        ring.paint(painter, box, palette);
        const double glyph = (compact ? 0.3 : 0.44) * ringSize;
        const QFont font = widgetFont(scaledWidgetTextStyle(WidgetTextStyle::caption2, ringSize), QFont::Bold);
        const bool withTime = compact && !paused;
        // Zero without a countdown, so that the glyph alone is centred.
        const double textHeight = withTime ? lineHeight(font) : 0;
        const double top = box.center().y() - (glyph + (withTime ? 0.02 * ringSize + textHeight : 0)) / 2;
        PanelSymbol::paint(painter, symbol, QRectF(box.center().x() - glyph / 2, top, glyph, glyph), accent);
        if (withTime)
            paintFittedLine(painter,
                            QRectF(ring.labelRect(box).left(), top + glyph + 0.02 * ringSize,
                                   ring.labelRect(box).width(), textHeight),
                            countdownText(), font, primary, Qt::AlignCenter, 0.5);
    };
    // Stacks the countdown over the title with one pixel between them and centres the pair in the
    // column, so a column taller than the text still looks balanced.
    const auto drawTexts = [&](const QRectF& column, Qt::Alignment align, WidgetTextStyle first,
                               WidgetTextStyle second) {
        const QFont countdown = widgetFont(scaledWidgetTextStyle(first, m), QFont::DemiBold);
        const QFont title = widgetFont(scaledWidgetTextStyle(second, m), QFont::DemiBold);
        const double top = column.center().y() - (lineHeight(countdown) + 1 + lineHeight(title)) / 2;
        paintFittedLine(painter, QRectF(column.left(), top, column.width(), lineHeight(countdown)), countdownText(),
                        countdown, paused ? secondary : primary, align | Qt::AlignVCenter, 0.5);
        paintFittedLine(painter,
                        QRectF(column.left(), top + lineHeight(countdown) + 1, column.width(), lineHeight(title)),
                        titleText(), title, accent, align | Qt::AlignVCenter, 0.5);
    };
    const auto drawUpNext = [&](const QRectF& column, Qt::Alignment align, bool tall) {
        const QFont label = widgetFont(scaledWidgetTextStyle(WidgetTextStyle::caption2, m), QFont::DemiBold);
        const QFont time = widgetFont(
            scaledWidgetTextStyle(tall ? WidgetTextStyle::subheadline : WidgetTextStyle::callout, m), QFont::Medium);
        // Relies on isPaused() being true only when pausedUntil holds a value; a change to that
        // rule would make this dereference invalid.
        const QDateTime shown = paused ? *state.pausedUntil : next;
        const double top = column.center().y() - (lineHeight(label) + 1 + lineHeight(time)) / 2;
        //: Break reminder label before the time reminders resume / before the next reminder time
        paintFittedLine(painter, QRectF(column.left(), top, column.width(), lineHeight(label)),
                        paused ? postureText("Resumes") : postureText("Up Next"), label, secondary,
                        align | Qt::AlignVCenter, 0.75);
        paintFittedLine(painter, QRectF(column.left(), top + lineHeight(label) + 1, column.width(), lineHeight(time)),
                        tall ? bareTimeOf(shown) : timeOf(shown), time, primary, align | Qt::AlignVCenter,
                        tall ? 0.8 : 0.5);
    };
    switch (shape) {
    case Shape::compact:
        drawRing(QRectF(QPointF(0, 0), size), 0.94 * m, true);
        break;
    case Shape::tall: {
        const double margin = 0.06 * m;
        const double ringSize = 0.74 * m;
        // Built from the same two text styles that drawTexts() gets below plus its one pixel gap.
        // Change them together, or the column no longer fits its text.
        const double textHeight = lineHeight(widgetFont(scaledWidgetTextStyle(WidgetTextStyle::callout, m))) + 1 +
                                  lineHeight(widgetFont(scaledWidgetTextStyle(WidgetTextStyle::caption2, m)));
        const bool upNext = showsUpNext();
        const double upHeight = upNext ? textHeight : 0;
        // Centres the whole stack. With m at 100, a height of 300 and text blocks of 40, the ring
        // takes 74, the gaps 10 each and the two blocks 80, 174 in all, so the stack starts at 63.
        double top = (size.height() - ringSize - 0.1 * m - textHeight - (upNext ? 0.1 * m + upHeight : 0)) / 2;
        drawRing(QRectF(0, top, size.width(), ringSize), ringSize, false);
        top += ringSize + 0.1 * m;
        const QRectF column(margin, top, size.width() - 2 * margin, textHeight);
        drawTexts(column, Qt::AlignHCenter, WidgetTextStyle::callout, WidgetTextStyle::caption2);
        if (upNext) drawUpNext(column.translated(0, textHeight + 0.1 * m), Qt::AlignHCenter, true);
        break;
    }
    case Shape::wide: {
        const double margin = 0.1 * m;
        const double ringSize = 0.74 * m;
        drawRing(QRectF(margin, (size.height() - ringSize) / 2, ringSize, ringSize), ringSize, false);
        const double left = margin + ringSize + 0.16 * m;
        const bool upNext = showsUpNext();
        // What is left for text is split evenly when the second column shows. A tile of 300 by 100
        // has its text from 100, 174 free and two columns of 87; the second starts at 203 and ends
        // at 290, matching the margin of 10. The lower bound of 0 keeps a very short tile from
        // getting a negative width.
        const double free = std::max(0.0, size.width() - margin - left - (upNext ? 0.16 * m : 0));
        const double width = upNext ? free / 2 : free;
        drawTexts(QRectF(left, 0, width, size.height()), Qt::AlignLeft, WidgetTextStyle::title3,
                  WidgetTextStyle::caption);
        if (upNext) drawUpNext(QRectF(left + width + 0.16 * m, 0, width, size.height()), Qt::AlignLeft, false);
        break;
    }
    }
    painter.restore();
}

PostureLiveView::PostureLiveView(const BuiltInWidgetContext& context, std::shared_ptr<PostureStore> store,
                                 QObject* parent)
    : BuiltInWidgetFace(parent)
    , m_context(context)
    , m_settings(PostureSettings::of(context))
    , m_store(std::move(store))
    , m_now(wellnessNow()) {
    connect(m_store.get(), &WidgetStateStoreBase::valueChanged, this, [this] {
        // The time is taken again together with the new state. Otherwise a countdown that was just
        // restarted would be measured from the last tick, up to 30 seconds ago.
        m_now = wellnessNow();
        Q_EMIT repaintRequested();
    });
    const WellnessTimers timers = WellnessTimers::from(context.services);
    // Without timers m_tick stays null and the tile still follows changes of the store, but time
    // alone does not move it.
    if (!timers.isUsable()) return;
    // The tick runs at once when the tile shows, which is also the first sync, then every 30 seconds.
    m_tick = new WidgetTickModifier(
        30,
        [this](std::function<void()> done) {
            m_now = wellnessNow();
            PostureWidget::sync(*m_store, m_settings, m_now);
            Q_EMIT repaintRequested();
            done();
        },
        visibility(), *timers.clock, *timers.scheduler, this);
}

// As a child object the tick would be deleted only by the QObject base, after m_store and
// m_settings are gone, and its callback uses both. Deleting it here ends it first; a null pointer
// does no harm.
PostureLiveView::~PostureLiveView() {
    delete m_tick;
}

PostureDockView PostureLiveView::view() const {
    return {m_store->value(), m_settings, m_now, m_context.layout()};
}

// The size being painted replaces the one in the context's layout, so the shape and all measures
// follow the real area; the other layout values stay as the context gave them.
void PostureLiveView::paint(QPainter& painter, const QSizeF& size) {
    PostureDockView shown = view();
    shown.layout.size = size;
    shown.paint(painter, QGuiApplication::palette());
}

// The ring and the three lines beside it.
class PosturePanelContent::Header : public QWidget {
public:
    // The header keeps no copy of the state. As a nested class it reads the owner's private
    // members at each paint, so update() is enough after a change. The height of 56 leaves 2
    // pixels above and below the ring of 52.
    explicit Header(PosturePanelContent& owner)
        : m_owner(owner) {
        setFixedHeight(56);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Read once, so that the ring and the symbol agree on whether the reminder is paused.
        const QDateTime date = m_owner.date();
        const bool paused = m_owner.m_state.isPaused(date);
        const PostureReminderKind kind = m_owner.m_settings.kind;
        const double progress =
            paused ? 0 : m_owner.m_state.remainingFraction(date, m_owner.m_settings.intervalSeconds());
        const QRectF ringBox(0, (height() - 52) / 2.0, 52, 52);
        FocusRing{progress, 52, postureKindColour(kind)}.paint(painter, ringBox, palette());
        const QColor secondary = widgetForeground(palette(), WidgetForeground::secondary);
        PanelSymbol::paint(painter, paused ? QStringLiteral("pause.fill") : postureKindSymbol(kind),
                           QRectF(ringBox.center() - QPointF(10, 10), QSizeF(20, 20)),
                           paused ? secondary : postureKindColour(kind));
        const QFont headline = widgetFont(WidgetTextStyle::headline, QFont::DemiBold);
        const QFont caption = widgetFont(WidgetTextStyle::caption);
        // The ring's 52 plus a gap of 12.
        const double left = 64;
        // One headline and two caption lines, each caption with 2 pixels above it. With line
        // heights of 20 and 15 that makes 54, and the text starts 1 pixel from the top.
        const double total = lineHeight(headline) + 2 * (2 + lineHeight(caption));
        double top = (height() - total) / 2;
        paintFittedLine(painter, QRectF(left, top, width() - left, lineHeight(headline)), postureKindTitle(kind),
                        headline, widgetForeground(palette(), WidgetForeground::primary),
                        Qt::AlignLeft | Qt::AlignVCenter, 1);
        top += lineHeight(headline) + 2;
        paintFittedLine(painter, QRectF(left, top, width() - left, lineHeight(caption)), m_owner.statusText(), caption,
                        secondary, Qt::AlignLeft | Qt::AlignVCenter, 0.8);
        top += lineHeight(caption) + 2;
        paintFittedLine(painter, QRectF(left, top, width() - left, lineHeight(caption)), m_owner.intervalText(),
                        caption, secondary, Qt::AlignLeft | Qt::AlignVCenter, 0.8);
    }

private:
    PosturePanelContent& m_owner;
};

PosturePanelContent::PosturePanelContent(PostureState state, PostureSettings settings, std::optional<QDateTime> date,
                                         std::optional<PosturePanelActions> actions, WellnessTimers timers,
                                         QWidget* parent)
    : QWidget(parent)
    , m_state(std::move(state))
    , m_settings(std::move(settings))
    , m_fixedDate(std::move(date))
    , m_actions(std::move(actions))
    , m_visibility(std::make_unique<WidgetVisibilityView>()) {
    // Off screen until showEvent(), so a panel that was built but not shown has no reason to tick.
    m_visibility->setOnScreen(false);
    if (timers.isUsable()) {
        m_ticking = new StopwatchTicking(30, *m_visibility, *timers.clock, *timers.scheduler, this);
        m_ticking->setFixedDate(m_fixedDate);
        m_ticking->setRunning(true);
        // The lambda looks up m_header when the signal arrives. The header is made further down,
        // so dateChanged must not be emitted before that point.
        connect(m_ticking, &StopwatchTicking::dateChanged, this, [this] { m_header->update(); });
    }
    auto* column = new QWidget;
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(12);
    m_header = new Header(*this);
    columnLayout->addWidget(m_header);
    auto* switchRow = new QHBoxLayout;
    //: Break reminder panel toggle
    auto* switchLabel = new QLabel(postureText("Pause for 1 Hour"));
    switchLabel->setFont(widgetFont(WidgetTextStyle::callout));
    switchRow->addWidget(switchLabel);
    switchRow->addStretch(1);
    m_switch = new WidgetSwitchView;
    switchRow->addWidget(m_switch);
    columnLayout->addLayout(switchRow);
    //: Break reminder panel button
    m_restart = new FocusButton(postureText("Restart Countdown"),
                                FocusPanelButtonStyle{postureKindColour(m_settings.kind), false});
    columnLayout->addWidget(m_restart);
    auto* tip = new QLabel(postureKindTip(m_settings.kind));
    // Plain text keeps a label from reading characters in the tip as markup.
    tip->setTextFormat(Qt::PlainText);
    tip->setWordWrap(true);
    tip->setFont(widgetFont(WidgetTextStyle::callout));
    //: Break reminder panel section header
    columnLayout->addWidget(new WidgetPanelSection(postureText("Tip"), false, tip));

    // Reacts to the user's click. The refresh then sets the switch from m_state, so it does not
    // stay flipped when there is no action or the action left the state unchanged.
    connect(m_switch, &QAbstractButton::clicked, this, [this](bool on) {
        if (m_actions && m_actions->setPaused) m_actions->setPaused(on);
        refresh();
    });
    // Nothing is refreshed here: a restart that changes the store comes back through setState().
    connect(m_restart, &QAbstractButton::clicked, this, [this] {
        if (m_actions && m_actions->restart) m_actions->restart();
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new WidgetPanel(272, 360, std::nullopt, std::nullopt, {column}));
    refresh();
}

// The ticking was built on *m_visibility, which is freed with the members, before the QWidget base
// deletes its children. It therefore has to go first, by hand.
PosturePanelContent::~PosturePanelContent() {
    delete m_ticking;
    m_ticking = nullptr;
}

void PosturePanelContent::setState(PostureState state) {
    // An equal state is dropped here, so a store signal without a real change costs no redraw.
    if (state == m_state) return;
    m_state = std::move(state);
    refresh();
}

// A fixed date wins over everything, which makes the panel show one set instant. Next comes the
// ticking's date, which the header, the status and the switch then share; the present time is used
// when there are no timers.
QDateTime PosturePanelContent::date() const {
    if (m_fixedDate) return *m_fixedDate;
    if (m_ticking) return m_ticking->date();
    return wellnessNow();
}

QString PosturePanelContent::statusText() const {
    const QDateTime d = date();
    // As in the tile, pausedUntil may be read only after isPaused() has said yes.
    if (m_state.isPaused(d)) return SafeLocalizedFormat::format("Paused until %@", timeOf(*m_state.pausedUntil));
    // The same date serves for finding the next reminder and for measuring the time to it, so the
    // two halves of the sentence agree.
    const QDateTime next = m_state.nextReminder(d, m_settings.intervalSeconds());
    return SafeLocalizedFormat::format("Next at %@, in %@", timeOf(next),
                                       postureDurationText(double(d.msecsTo(next)) / 1000.0));
}

QString PosturePanelContent::intervalText() const {
    // Formatted in two steps so that the duration is a phrase of its own: 30 gives "30 min" and
    // then "Every 30 min" before translation.
    return SafeLocalizedFormat::format("Every %@", SafeLocalizedFormat::format("%lld min", m_settings.minutes));
}

void PosturePanelContent::refresh() {
    // Signals are blocked while the switch is brought in line with the state, so that this is not
    // taken for a choice of the user and sent back to the store.
    const QSignalBlocker blocker(m_switch);
    m_switch->setOn(m_state.isPaused(date()));
    m_header->update();
}

void PosturePanelContent::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The native window handle is there once the top-level window is being shown, not yet in the
    // constructor. It is attached before the panel is marked as on screen, and again at each show,
    // since the panel may have moved to another window.
    m_visibility->attach(window()->windowHandle());
    m_visibility->setOnScreen(true);
}

void PosturePanelContent::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_visibility->setOnScreen(false);
}

PosturePanel::PosturePanel(std::shared_ptr<PostureStore> store, PostureSettings settings,
                           const BuiltInWidgetServices& services, QWidget* parent)
    : QWidget(parent)
    , m_store(std::move(store))
    , m_settings(settings) {
    // The actions hold the store weakly, so handing them to the content does not prolong its life.
    // If the store is gone by the time of a click, they do nothing.
    const std::weak_ptr<PostureStore> weak = m_store;
    PosturePanelActions actions;
    actions.restart = [weak, settings] {
        if (const auto store = weak.lock()) PostureWidget::restart(*store, settings, wellnessNow());
    };
    actions.setPaused = [weak, settings](bool paused) {
        if (const auto store = weak.lock()) PostureWidget::setPaused(paused, *store, settings, wellnessNow());
    };
    // No fixed date is passed, so the content follows the present time. It starts from the store's
    // current value because the signal connected below reports later changes only.
    m_content = new PosturePanelContent(m_store->value(), settings, std::nullopt, std::move(actions),
                                        WellnessTimers::from(services));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_content);
    connect(m_store.get(), &WidgetStateStoreBase::valueChanged, this,
            [this] { m_content->setState(m_store->value()); });
}

void PosturePanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The sync is put off until control is back in the event loop, so a change of the store does
    // not redraw the content in the middle of being shown. Passing this as the context drops the
    // call if the panel is destroyed first.
    QTimer::singleShot(0, this, [this] { PostureWidget::sync(*m_store, m_settings, wellnessNow()); });
}

} // namespace quayline
