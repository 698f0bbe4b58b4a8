#pragma once

#include "widgets/calendar/CalendarAppLauncher.h"

#include <QList>
#include <QWidget>

namespace tunewell {
class SettingsPicker;
}

namespace quayline {

// The "Calendar App" row of a calendar widget's options: "System Default" and the applications that open calendar
// files, bound to preferredCalendarAppBundleId. The list is read again each time the row comes on screen.
class CalendarWidgetOptions : public QWidget {
    Q_OBJECT
public:
    explicit CalendarWidgetOptions(QWidget* parent = nullptr);
    ~CalendarWidgetOptions() override;

    tunewell::SettingsPicker& picker() const { return *m_picker; }
    const QList<CalendarAppLauncher::Choice>& installedApps() const { return m_installedApps; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void reload();

    tunewell::SettingsPicker* m_picker = nullptr;
    QList<CalendarAppLauncher::Choice> m_installedApps;
};

} // namespace quayline
