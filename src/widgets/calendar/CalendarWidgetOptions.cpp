/*
 * Builds one settings row that shows and stores the preferred calendar app. The constructor and
 * each showEvent() run reload(), which reads the stored bundle id, lists the choices and puts a
 * fresh picker in the layout. A choice made there is written straight to the settings store.
 */
#include "widgets/calendar/CalendarWidgetOptions.h"

#include "settings/store/SettingsStore.h"
#include "settings/store/WidgetKeys.h"
#include "tunewell/SettingsPicker.h"

#include <QCoreApplication>
#include <QVBoxLayout>

namespace quayline {

CalendarWidgetOptions::CalendarWidgetOptions(QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    reload();
}

CalendarWidgetOptions::~CalendarWidgetOptions() = default;

void CalendarWidgetOptions::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    reload();
}

void CalendarWidgetOptions::reload() {
    const QString stored = SettingsStore::read(SettingsKeys::preferredCalendarAppBundleId());
    m_installedApps = calendarWidgetChoices(stored);
    // A picker's choices are fixed once made: a new list makes a new picker in its place.
    auto* picker = new tunewell::SettingsPicker(
        //: Settings control title
        QCoreApplication::translate("CalendarWidgetOptions", "Calendar App"),
        //: Settings control description
        QCoreApplication::translate("CalendarWidgetOptions", "The app that opens when clicking the widget or a day"),
        std::nullopt);
    //: Calendar app picker default choice
    picker->addOption(QCoreApplication::translate("CalendarWidgetOptions", "System Default"), QString());
    for (const CalendarAppLauncher::Choice& choice : m_installedApps)
        picker->addOption(choice.name, choice.bundleId);
    picker->setSelection(stored);
    // Connected after setSelection(), so putting the stored value in place can't write it back.
    connect(picker, &tunewell::SettingsPicker::chosen, this, [](const QVariant& tag) {
        SettingsStore::write(SettingsKeys::preferredCalendarAppBundleId(), tag.toString());
    });
    if (m_picker) {
        // replaceWidget() hands back the old layout item, which the caller must delete; the old
        // picker itself lives on until deleteLater() takes effect. A reference taken from picker()
        // must therefore not be kept across a reload.
        delete layout()->replaceWidget(m_picker, picker);
        m_picker->deleteLater();
    } else {
        layout()->addWidget(picker);
    }
    m_picker = picker;
}

} // namespace quayline
