/*
 * Provides the building blocks of the system panels: labelled rows, chart and bar views, a
 * headline with a chart, a clickable row, and the lease that keeps samplers running while a panel
 * is visible. The views store what their setters receive and repaint; the drawing itself is done
 * by the chart and bar structs. SystemPanelLease follows the panel's show and hide events: showing
 * acquires the samplers and starts a loop of action and pause, hiding cancels the pause and
 * releases them. A generation number tells callbacks of an ended loop from those of the current
 * one.
 */
#include "widgets/system/SystemPanelViews.h"

#include "kit/PanelSymbol.h"
#include "kit/WidgetTextStyle.h"
#include "platform/Platform.h"
#include "widgets/system/SystemSamplerRegistry.h"
#include "widgets/system/SystemSampling.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace quayline {

namespace {

class Dot : public QWidget {
public:
    explicit Dot(QColor colour)
        : m_colour(std::move(colour)) {
        setFixedSize(7, 7);
    }
    void setColour(const QColor& colour) {
        m_colour = colour;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_colour);
        painter.drawEllipse(rect());
    }

private:
    QColor m_colour;
};

// Plain text format keeps QLabel from reading a value that looks like markup as rich text. The
// label has no parent yet; the layout it is added to gives it one.
QLabel* plainLabel(const QString& text, WidgetTextStyle style, QFont::Weight weight, WidgetForeground level,
                   const QPalette& palette) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setFont(widgetFont(style, weight));
    QPalette colours = palette;
    colours.setColor(QPalette::WindowText, widgetForeground(palette, level));
    label->setPalette(colours);
    return label;
}

} // namespace

SystemPanelRow::SystemPanelRow(const QString& title, std::optional<QColor> dot, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(6);
    if (dot) {
        m_dot = new Dot(*dot);
        row->addWidget(m_dot, 0, Qt::AlignVCenter);
    }
    // Font and colour are set once, from the palette the row has during construction.
    const auto styled = [this](tunewell::SettingsElidedLabel* label, QFont::Weight weight, WidgetForeground level) {
        label->setFont(widgetFont(WidgetTextStyle::callout, weight));
        QPalette colours = palette();
        colours.setColor(QPalette::WindowText, widgetForeground(palette(), level));
        label->setPalette(colours);
        return label;
    };
    m_title = styled(new tunewell::SettingsElidedLabel(title), QFont::Normal, WidgetForeground::secondary);
    // The title alone has a stretch factor, so it takes the spare width and pushes the value to
    // the right edge.
    row->addWidget(m_title, 1);
    row->addSpacing(8);
    // A value's start and end tell most (an address, a size): it keeps both.
    m_value = styled(new tunewell::SettingsElidedLabel, QFont::Medium, WidgetForeground::primary);
    m_value->setElideMode(Qt::ElideMiddle);
    m_value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(m_value);
}

void SystemPanelRow::setValue(const QString& value) {
    m_value->setFullText(value);
}

void SystemPanelRow::setDot(const QColor& dot) {
    // The cast holds because the constructor stores nothing but a Dot in m_dot. A row without a
    // dot ignores the call.
    if (auto* shown = static_cast<Dot*>(m_dot)) shown->setColour(dot);
}

// Returns the whole text, even while the label shows it shortened.
QString SystemPanelRow::value() const {
    return m_value->fullText();
}

SystemChartView::SystemChartView(QWidget* parent)
    : QWidget(parent) {
    // The height is fixed by whoever places the view; the headline, for example, sets 56.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SystemChartView::setChart(SystemChart chart) {
    m_chart = std::move(chart);
    update();
}

void SystemChartView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    m_chart.paint(painter, rect(), palette());
}

SystemCoreBarsView::SystemCoreBarsView(QWidget* parent)
    : QWidget(parent) {
    setFixedHeight(44);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SystemCoreBarsView::setBars(SystemCoreBars bars) {
    m_bars = std::move(bars);
    update();
}

void SystemCoreBarsView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The inset of 4 on both sides lines the bars up with the rows and the headline, which use the
    // same margins.
    m_bars.paint(painter, QRectF(rect()).adjusted(4, 0, -4, 0), palette());
}

SystemPanelHeadline::SystemPanelHeadline(const QString& caption, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 0, 4, 0);
    column->setSpacing(6);
    auto* row = new QHBoxLayout;
    m_value = plainLabel(QString(), WidgetTextStyle::title2, QFont::Bold, WidgetForeground::primary, palette());
    m_caption = plainLabel(caption, WidgetTextStyle::callout, QFont::Normal, WidgetForeground::secondary, palette());
    row->addWidget(m_value, 0, Qt::AlignBaseline);
    row->addStretch(1);
    row->addSpacing(8);
    row->addWidget(m_caption, 0, Qt::AlignBaseline);
    // Adding the row here hands its labels to this widget, since the row was created without a
    // parent.
    column->addLayout(row);
    m_chart = new SystemChartView;
    m_chart->setFixedHeight(56);
    column->addWidget(m_chart);
}

void SystemPanelHeadline::setValue(const QString& value) {
    m_value->setText(value);
}

void SystemPanelHeadline::setCaption(const QString& caption) {
    m_caption->setText(caption);
}

void SystemPanelHeadline::setChart(SystemChart chart) {
    m_chart->setChart(std::move(chart));
}

QString SystemPanelHeadline::value() const {
    return m_value->text();
}

SystemPanelActionRow::SystemPanelActionRow(QString symbol, const QString& title, std::function<void()> action,
                                           QWidget* parent)
    : QAbstractButton(parent)
    , m_symbol(std::move(symbol)) {
    setText(title);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // An empty action is allowed; the click then does nothing.
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action) action();
    });
}

namespace {

// Around the title: 4 on each side, the symbol and its gap before it, the chevron's room after it.
constexpr double actionRowInset = 4;
constexpr double actionRowLeading = 18 + 8;
constexpr double actionRowTrailing = 16;

QFont actionRowFont() {
    return widgetFont(WidgetTextStyle::callout, QFont::Medium);
}

} // namespace

// Rounding up and adding 1 keeps the title whole at this width. A title of 80.4 gives 8 + 26 +
// 80.4 + 16 = 130.4, so 132, and titleRect() then has 82 for it.
QSize SystemPanelActionRow::sizeHint() const {
    const double title = QFontMetricsF(actionRowFont()).horizontalAdvance(text());
    return {int(std::ceil(2 * actionRowInset + actionRowLeading + title + actionRowTrailing)) + 1,
            int(QFontMetricsF(widgetFont(WidgetTextStyle::callout)).height()) + 4};
}

// Leaves 24 for the title, 74 in all; between this and sizeHint() the title is shortened.
QSize SystemPanelActionRow::minimumSizeHint() const {
    return {int(2 * actionRowInset + actionRowLeading + actionRowTrailing) + 24, sizeHint().height()};
}

// Uses the same insets as paintEvent(), so both have to change together or the title will run into
// the symbol or chevron. The width stops at 0 in a very narrow row.
QRectF SystemPanelActionRow::titleRect() const {
    const QRectF area = QRectF(rect()).adjusted(actionRowInset, 2, -actionRowInset, -2);
    return {area.left() + actionRowLeading, area.top(),
            std::max(area.width() - actionRowLeading - actionRowTrailing, 0.0), area.height()};
}

QString SystemPanelActionRow::shownTitle() const {
    const QFontMetricsF metrics(actionRowFont());
    const double room = titleRect().width();
    return metrics.horizontalAdvance(text()) <= room ? text() : metrics.elidedText(text(), Qt::ElideRight, room);
}

void SystemPanelActionRow::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    // The tooltip gives the full title while it is cut, and an empty string removes it once the
    // title fits again.
    setToolTip(shownTitle() == text() ? QString() : text());
}

void SystemPanelActionRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRectF area = QRectF(rect()).adjusted(actionRowInset, 2, -actionRowInset, -2);
    const QColor secondary = widgetForeground(palette(), WidgetForeground::secondary);
    const double symbolSize = std::min(area.height(), 16.0);
    PanelSymbol::paint(painter, m_symbol,
                       QRectF(area.left() + 1, area.center().y() - symbolSize / 2, symbolSize, symbolSize), secondary);
    painter.setFont(actionRowFont());
    painter.setPen(widgetForeground(palette(), isDown() ? WidgetForeground::secondary : WidgetForeground::primary));
    painter.drawText(titleRect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shownTitle());
    // The chevron takes 10 of the 16 kept free after the title, which leaves a gap of 6.
    PanelSymbol::paint(painter, QStringLiteral("chevron.right"),
                       QRectF(area.right() - 10, area.center().y() - 5, 10, 10),
                       widgetForeground(palette(), WidgetForeground::tertiary));
}

// The lease is a child of the panel and is deleted with it. A panel that is already visible has
// had its show event, so the lease starts at once instead of waiting for one.
SystemPanelLease::SystemPanelLease(QWidget& panel, std::vector<SystemSamplerKey> keys, double interval, Action action)
    : QObject(&panel)
    , m_keys(std::move(keys))
    , m_interval(samplingInterval(interval))
    , m_action(std::move(action)) {
    panel.installEventFilter(this);
    if (panel.isVisible()) start();
}

SystemPanelLease::~SystemPanelLease() {
    stop();
}

bool SystemPanelLease::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent()) {
        if (event->type() == QEvent::Show)
            start();
        else if (event->type() == QEvent::Hide)
            stop();
    }
    // The events are just observed; returning false lets the panel handle them as usual.
    return false;
}

void SystemPanelLease::start() {
    // A repeated show must not acquire twice, as stop() releases once. Without a platform the
    // lease stays off, and the next show tries again.
    if (m_leasing || !SystemSamplerRegistry::platform()) return;
    m_leasing = true;
    SystemSamplerRegistry::acquire(m_keys);
    Q_EMIT leased();
    run(++m_generation);
}

void SystemPanelLease::stop() {
    if (!m_leasing) return;
    m_leasing = false;
    // Makes callbacks still under way stale. If the panel hides and shows again during an action,
    // m_leasing is true once more, but the number has gone from 1 to 3, so the old callback ends
    // instead of running a second loop.
    ++m_generation;
    const platform::Platform* platform = SystemSamplerRegistry::platform();
    if (!platform) return;
    if (m_pending) platform->scheduler().cancel(m_pending);
    m_pending = 0;
    SystemSamplerRegistry::release(m_keys);
}

// Runs the action and waits for it to report back before the pause begins, so rounds do not
// overlap. With an interval of 2 s and an action of 0.5 s, rounds start 2.5 s apart. An action
// that never reports back ends the loop.
void SystemPanelLease::run(quint64 generation) {
    QPointer<SystemPanelLease> self(this);
    m_action([self, generation] {
        // The action may finish after the lease was deleted or stopped, so the pointer is tested
        // before any member is read.
        if (!self || generation != self->m_generation || !self->m_leasing) return;
        const platform::Platform* platform = SystemSamplerRegistry::platform();
        if (!platform) return;
        const auto delay =
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(self->m_interval));
        self->m_pending = platform->scheduler().scheduleAfterContinuous(delay, [self, generation] {
            if (!self || generation != self->m_generation) return;
            // This task has fired, so its handle is cleared before the next round; otherwise
            // stop() would try to cancel it.
            self->m_pending = 0;
            self->run(generation);
        });
    });
}

} // namespace quayline
