/*
 * Declares the widget that ties a panel's drawing to a live source of reminders and to its own
 * on-screen state.
 */
#pragma once

#include "widgets/calendar/CalendarFamilyReminder.h"
#include "widgets/framework/BuiltInWidgetContext.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace quayline {

class CalendarFamilyLiveReminders;
class RemindersPanel;
class WidgetVisibilityView;

// The "reminders" panel over live reminders of its own, checking off and adding through its loader.
class RemindersLivePanel : public QWidget {
    Q_OBJECT
public:
    RemindersLivePanel(const BuiltInWidgetContext& context, RemindersStyle style, const QString& listFilter,
                       std::function<void()> dismiss, QWidget* parent = nullptr);
    ~RemindersLivePanel() override;

    RemindersPanel* panel() const { return m_panel; }
    CalendarFamilyLiveReminders* reminders() const { return m_reminders; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Brings the panel up to date with the reminders. It hides QWidget::update(), so an
    // unqualified call here does not schedule a repaint.
    void update();

    RemindersStyle m_style;
    std::unique_ptr<WidgetVisibilityView> m_visibility;
    // Null when the context's services give no timers; deleted by hand in the destructor, ahead of
    // m_visibility.
    CalendarFamilyLiveReminders* m_reminders = nullptr;
    RemindersPanel* m_panel = nullptr;
};

} // namespace quayline
