/*
 * Shows the world clock's cities as a list in a panel and keeps it current while it is open. The
 * panel calls its entries function with a date and hands the result to Rows, a single widget that
 * paints the whole list. After each refresh the scroll area is fitted to the new content height,
 * up to a limit. With both a clock and a scheduler, a timeline repeats this whenever it reports a
 * new date.
 */
#include "widgets/clocks/WorldClockPanel.h"

#include "kit/PanelSymbol.h"
#include "kit/WidgetTextStyle.h"
#include "platform/Clock.h"
#include "widgets/framework/WidgetPanel.h"
#include "widgets/framework/WidgetPanelSection.h"
#include "widgets/framework/WidgetTimeline.h"
#include "widgets/framework/WidgetVisibilityView.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace quayline {

// The rows, drawn in one widget: symbol, city over its detail line, and the time with its period at the trailing
// end; a divider between two rows.
class WorldClockPanel::Rows : public QWidget {
public:
    static constexpr int dividerSpace = 13; // 6 points each side of a one-point line

    std::vector<WorldClockEntry> entries;

    void setEntries(std::vector<WorldClockEntry> shown) {
        entries = std::move(shown);
        // The fixed height follows the number of entries, so it is set on every change; entries
        // should therefore be replaced through this method and not written directly.
        setFixedHeight(contentHeight());
        update();
    }
    int contentHeight() const {
        const int n = int(entries.size());
        // Dividers lie only between rows: three rows need two, or 26 on top of the rows. The max
        // keeps an empty list at 0 instead of -13.
        return n * rowHeight + std::max(0, n - 1) * dividerSpace;
    }
    QSize sizeHint() const override { return QSize(int(WorldClockPanel::panelWidth), contentHeight()); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPalette pal = palette();
        const QFont cityFont = widgetFont(WidgetTextStyle::body, QFont::DemiBold);
        const QFont detailFont = widgetFont(WidgetTextStyle::caption);
        const QFont timeFont = widgetFont(WidgetTextStyle::title2, QFont::Medium);
        const QFont periodFont = widgetFont(WidgetTextStyle::caption, QFont::DemiBold);
        double y = 0;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const WorldClockEntry& entry = entries[i];
            if (i > 0) {
                // The line sits 6 below the previous row, and y then moves on by the full 13,
                // leaving 6 below the line. These steps must add up to contentHeight.
                painter.fillRect(QRectF(0, y + 6, width(), 1), widgetForeground(pal, WidgetForeground::quaternary));
                y += dividerSpace;
            }
            const QRectF row(0, y, width(), rowHeight);
            const bool day = entry.isDay();
            PanelSymbol::paint(painter, day ? QStringLiteral("sun.max.fill") : QStringLiteral("moon.stars.fill"),
                               QRectF(row.left() + 3, row.center().y() - 10, 20, 20),
                               day ? QColor(255, 149, 0) : QColor(88, 86, 214));
            // The time and period take what they need at the trailing end; the names take the rest.
            const QFontMetricsF timeMetrics(timeFont);
            const QFontMetricsF periodMetrics(periodFont);
            const std::optional<QString> period = entry.periodText();
            const double periodWidth = period ? periodMetrics.horizontalAdvance(*period) + 3 : 0;
            const double timeWidth = timeMetrics.horizontalAdvance(entry.timeText());
            // Laid out from the right edge inwards: the period with its gap of 3, then the time.
            // Without a period the time itself ends at the edge.
            const double timeLeft = row.right() - periodWidth - timeWidth;
            // Puts the baseline half an ascent below the row's centre, less 1, so that the digits
            // look centred. The smaller period shares this baseline.
            const double baseline = row.center().y() + timeMetrics.ascent() / 2 - 1;
            painter.setPen(widgetForeground(pal, WidgetForeground::primary));
            painter.setFont(timeFont);
            painter.drawText(QPointF(timeLeft, baseline), entry.timeText());
            if (period) {
                painter.setFont(periodFont);
                painter.setPen(widgetForeground(pal, WidgetForeground::secondary));
                painter.drawText(QPointF(timeLeft + timeWidth + 3, baseline), *period);
            }
            // The symbol has a column of 26, made of 20 with 3 on each side, followed by a gap of
            // 10.
            const double textLeft = row.left() + 26 + 10;
            // With the time starting at 220, the names get 220 - 8 - 36 = 176. In a very narrow
            // row the clamp gives 0 and the names are elided.
            const double textWidth = std::max(0.0, timeLeft - 8 - textLeft);
            const QFontMetricsF cityMetrics(cityFont);
            const QFontMetricsF detailMetrics(detailFont);
            const double stack = cityMetrics.height() + 1 + detailMetrics.height();
            const double top = row.center().y() - stack / 2;
            painter.setFont(cityFont);
            painter.setPen(widgetForeground(pal, WidgetForeground::primary));
            painter.drawText(QRectF(textLeft, top, textWidth, cityMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                             cityMetrics.elidedText(entry.cityName(), Qt::ElideRight, textWidth));
            painter.setFont(detailFont);
            painter.setPen(widgetForeground(pal, WidgetForeground::secondary));
            painter.drawText(QRectF(textLeft, top + cityMetrics.height() + 1, textWidth, detailMetrics.height()),
                             Qt::AlignLeft | Qt::AlignVCenter,
                             detailMetrics.elidedText(entry.fullDetail(), Qt::ElideRight, textWidth));
            y += rowHeight;
        }
    }
};

WorldClockPanel::WorldClockPanel(Entries entries, const platform::Clock* clock, platform::Scheduler* scheduler,
                                 QWidget* parent)
    : QWidget(parent)
    , m_entries(std::move(entries))
    , m_visibility(std::make_unique<WidgetVisibilityView>()) {
    // Created without a parent; setWidget below makes the scroll area its owner.
    m_rows = new Rows;
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets the rows follow the viewport's width, while their height stays the fixed one set by
    // setEntries.
    scroll->setWidgetResizable(true);
    scroll->setWidget(m_rows);
    scroll->viewport()->setAutoFillBackground(false);
    // Has to come after setWidget, which turns this property on for the widget it is given.
    m_rows->setAutoFillBackground(false);
    //: World clock panel header
    auto* section =
        new WidgetPanelSection(QCoreApplication::translate("WorldClockPanel", "World Clock"), false, scroll);
    auto* panel = new WidgetPanel(panelWidth, panelMaxWidth, std::nullopt, std::nullopt, {section});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
    const QDateTime now = clock ? clock->wallNow() : QDateTime::currentDateTime();
    // Needs m_rows to exist, and has to run before fit(), which reads the content height of the
    // rows just filled in.
    refresh(now);
    // The list is as high as its rows up to maxListHeight; beyond that it scrolls, with no scroll
    // bar shown.
    const auto fit = [this, scroll] { scroll->setFixedHeight(std::min(m_rows->contentHeight(), maxListHeight)); };
    fit();
    // If either is missing there is no timeline, and the panel keeps the entries from its
    // construction.
    if (clock && scheduler) {
        m_timeline = new WidgetTimeline(60, *m_visibility, *clock, *scheduler, this);
        connect(m_timeline, &WidgetTimeline::dateChanged, this, [this, fit](const QDateTime& date) {
            refresh(date);
            // A refresh may return a different number of entries, so the scroll area is fitted
            // again each time.
            fit();
        });
    }
}

WorldClockPanel::~WorldClockPanel() = default;

// Refers to the live list inside the rows, whose contents the next refresh replaces; copy it to
// keep an earlier state.
const std::vector<WorldClockEntry>& WorldClockPanel::shownEntries() const {
    return m_rows->entries;
}

void WorldClockPanel::refresh(const QDateTime& date) {
    m_rows->setEntries(m_entries(date));
}

void WorldClockPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Done on show and not in the constructor, because the panel may not yet be in its final
    // window there and the native window handle may not exist. It runs again on each show, so the
    // visibility follows the current window.
    if (QWidget* top = window()) m_visibility->attach(top->windowHandle());
}

} // namespace quayline
