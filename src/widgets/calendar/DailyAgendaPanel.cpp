/*
 * Shows today's events under a header with the date and a one-line summary. The constructor makes
 * the loader, if there is a store, then the fixed header, and calls rebuild() for the first
 * content. Showing the panel asks the loader for today, and its change signals lead back to
 * rebuild(), which writes the summary anew and replaces the list section. The time comes from the
 * injected `now` function throughout.
 */
#include "widgets/calendar/DailyAgendaPanel.h"

#include "core/SafeLocalizedFormat.h"
#include "kit/DockAccentColor.h"
#include "kit/WidgetTextStyle.h"
#include "widgets/calendar/CalendarEventRow.h"
#include "widgets/calendar/CalendarEventsSection.h"
#include "widgets/calendar/CalendarFamilyPanelRows.h"
#include "widgets/calendar/CalendarFamilyShared.h"
#include "widgets/calendar/DailyAgendaWidgetContent.h"
#include "widgets/framework/WidgetPanel.h"
#include "widgets/framework/WidgetPanelSection.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QVBoxLayout>

namespace quayline {

namespace {

QString agendaText(const char* text) {
    return QCoreApplication::translate("DailyAgenda", text);
}

// The weekday's abbreviation in the accent colour over the day of the month, the lines 2 points into each other.
class AgendaDateBlock : public QWidget {
public:
    // The date isn't stored: the size hint and each paint ask `now` again, so after midnight an
    // update is enough to show the new day.
    explicit AgendaDateBlock(std::function<QDateTime()> now)
        : m_now(std::move(now)) {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    QString weekday() const { return QLocale().dayName(m_now().date().dayOfWeek(), QLocale::ShortFormat).toUpper(); }
    QString day() const { return QString::number(m_now().date().day()); }
    QSize sizeHint() const override {
        const QFontMetricsF top(widgetFont(WidgetTextStyle::caption2, QFont::Bold));
        const QFontMetricsF bottom(widgetFont(WidgetTextStyle::title2, QFont::Bold));
        // The "00" keeps a one-digit day from making the block narrower than two zeros would, so
        // the texts beside it shift less from one day to the next.
        const double w = std::max({top.horizontalAdvance(weekday()), bottom.horizontalAdvance(day()),
                                   bottom.horizontalAdvance(QStringLiteral("00"))});
        // The 2 taken off here is the overlap paintEvent() draws with; change both together or the
        // day is cut off or gets a gap.
        return QSize(int(std::ceil(w)), int(std::ceil(top.height() + bottom.height() - 2)));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const QFont topFont = widgetFont(WidgetTextStyle::caption2, QFont::Bold);
        const QFont bottomFont = widgetFont(WidgetTextStyle::title2, QFont::Bold);
        const double topHeight = QFontMetricsF(topFont).height();
        painter.setFont(topFont);
        painter.setPen(dockAccentColor(palette()));
        painter.drawText(QRectF(0, 0, width(), topHeight), Qt::AlignCenter, weekday());
        painter.setFont(bottomFont);
        painter.setPen(widgetForeground(palette(), WidgetForeground::primary));
        painter.drawText(QRectF(0, topHeight - 2, width(), QFontMetricsF(bottomFont).height()), Qt::AlignCenter, day());
    }

private:
    std::function<QDateTime()> m_now;
};

} // namespace

DailyAgendaPanel::DailyAgendaPanel(std::function<QDateTime()> now, std::function<void()> onDismiss,
                                   CalendarFamilyStore* store, QWidget* parent)
    : QWidget(parent)
    , m_now(std::move(now))
    , m_onDismiss(std::move(onDismiss)) {
    // A store passed in wins over the shared one. With neither, m_loader stays null, which
    // showEvent() and rebuild() both allow for.
    if (!store)
        if (CalendarFamilyShared* shared = CalendarFamilyShared::shared()) store = &shared->store();
    if (store) {
        m_loader =
            std::make_unique<CalendarFamilyEventLoader>(*store, m_now, dockAccentColor(QGuiApplication::palette()));
        // Either signal rebuilds everything, as the summary and the list both depend on the events
        // and on the access.
        for (auto signal : {&CalendarFamilyEventLoader::eventsChanged, &CalendarFamilyEventLoader::accessChanged})
            connect(m_loader.get(), signal, this, &DailyAgendaPanel::rebuild);
    }
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(10);
    m_dateBlock = new AgendaDateBlock(m_now);
    row->addWidget(m_dateBlock, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    //: Daily agenda panel title
    auto* title = new QLabel(agendaText("Today"));
    title->setFont(widgetFont(WidgetTextStyle::subheadline, QFont::DemiBold));
    m_summary = new QLabel;
    m_summary->setFont(widgetFont(WidgetTextStyle::caption2));
    // The label's own palette is changed, so the dimmed colour stays off the title beside it.
    QPalette faded = m_summary->palette();
    faded.setColor(QPalette::WindowText, widgetForeground(faded, WidgetForeground::secondary));
    m_summary->setPalette(faded);
    texts->addWidget(title);
    texts->addWidget(m_summary);
    row->addLayout(texts);
    row->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_panel = new WidgetPanel(width, maximumWidth, std::nullopt, std::nullopt,
                              {new WidgetPanelSection(std::nullopt, false, header)});
    layout->addWidget(m_panel);
    // Must come last: rebuild() uses m_summary, m_dateBlock and m_panel without checking them.
    rebuild();
}

DailyAgendaPanel::~DailyAgendaPanel() = default;

QString DailyAgendaPanel::summaryText(const QList<CalendarFamilyEvent>& events, CalendarFamilyAccess access,
                                      const QDateTime& now) {
    if (!events.isEmpty()) {
        // All-day events count as left until the day is over. With five events of which two have
        // ended this gives "3 of 5 events left"; with one all-day event in the list, "All done for
        // today" can't appear.
        const qlonglong left = DailyAgendaLayout::remainingEvents(events, now).size();
        if (left > 0) return SafeLocalizedFormat::format("%lld of %lld events left", left, qlonglong(events.size()));
        //: Daily agenda panel finished summary
        return agendaText("All done for today");
    }
    //: Daily agenda panel summary when calendar permission is denied
    if (access == CalendarFamilyAccess::denied) return agendaText("Calendar access needed");
    //: Daily agenda panel empty summary
    return agendaText("No events today");
}

void DailyAgendaPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Loads at every showing, not just the first, so a panel opened again the next day doesn't
    // keep yesterday's events.
    if (m_loader) m_loader->load(0, 0);
}

void DailyAgendaPanel::rebuild() {
    const QDateTime now = m_now();
    const QList<CalendarFamilyEvent> events =
        DailyAgendaLayout::sortForAgenda(m_loader ? m_loader->events() : QList<CalendarFamilyEvent>{});
    const CalendarFamilyAccess access = m_loader ? m_loader->access() : CalendarFamilyAccess::unknown;
    m_summary->setText(summaryText(events, access, now));
    // The weekday and day may have changed width since the last layout, so the size hint is asked
    // for again as well as the drawing.
    m_dateBlock->updateGeometry();
    m_dateBlock->update();
    // Deleting the widget also takes it out of the column's layout. The pointer is cleared before
    // the next call, so listSection() can't return the deleted section meanwhile.
    delete m_list;
    m_list = nullptr;
    m_list = calendarEventsSection(events, access, std::nullopt, true, m_now);
    // The layout gives the section a parent, which then owns it. When there is nothing to list,
    // m_list stays null and the panel is just its header.
    if (m_list) m_panel->column()->layout()->addWidget(m_list);
}

} // namespace quayline
