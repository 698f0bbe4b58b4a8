#pragma once

#include "widgets/calendar/CalendarFamilyEventLoader.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QVBoxLayout;

namespace quayline {

class WidgetPanel;

// The agenda tile's panel: today's date, how much of the day is left, and every event of today as a row. Its own
// loader loads today each time the panel is shown and follows calendar changes from then on. Without a calendar
// store the day reads as empty.
class DailyAgendaPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr double width = 280;
    static constexpr double maximumWidth = 360;

    // `store` none: the calendar family's shared store, if any.
    DailyAgendaPanel(std::function<QDateTime()> now, std::function<void()> onDismiss,
                     CalendarFamilyStore* store = nullptr, QWidget* parent = nullptr);
    ~DailyAgendaPanel() override;

    static QString summaryText(const QList<CalendarFamilyEvent>& events, CalendarFamilyAccess access,
                               const QDateTime& now);

    CalendarFamilyEventLoader* loader() const { return m_loader.get(); }
    QLabel* summaryLabel() const { return m_summary; }
    // The list section, or the access row's section when access is denied; none when there is nothing to list.
    QWidget* listSection() const { return m_list; }
    WidgetPanel* panel() const { return m_panel; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();

    std::function<QDateTime()> m_now;
    std::function<void()> m_onDismiss;
    std::unique_ptr<CalendarFamilyEventLoader> m_loader;
    WidgetPanel* m_panel = nullptr;
    QWidget* m_dateBlock = nullptr;
    QLabel* m_summary = nullptr;
    QWidget* m_list = nullptr;
};

} // namespace quayline
