#pragma once

#include "model/ClockSettings.h"
#include "settingswindow/pages/BuiltInSettingsBinding.h"
#include "settingswindow/search/SettingsSearchRow.h"

#include <QWidget>

#include <vector>

class QComboBox;

namespace tunewell {
class SettingsRow;
class SettingsToggle;
} // namespace tunewell

namespace quayline {

class BuiltInWidgetRegistry;

// The options of a clock widget in a stack: 24-hour time, the date and its format, the analog face (standard
// face only), seconds and a time zone of its own, each a field of the instance's clock settings.
class ClockWidgetOptions : public QWidget {
    Q_OBJECT
public:
    // The settings search's rows of these options (Stacks page), each the search target of its control here.
    static std::span<const SettingsSearchRowText> searchRows();

    struct TimeZoneOption {
        QString id;
        QString label;
        bool operator==(const TimeZoneOption&) const = default;
    };

    // The registry must outlive the view.
    explicit ClockWidgetOptions(WidgetBinding<WidgetInstance> instance, const BuiltInWidgetRegistry& registry,
                                QWidget* parent = nullptr);

    // Reads the instance again.
    void refresh();

    // Every known zone, sorted by identifier and labelled with its offset now; built once per run.
    static const std::vector<TimeZoneOption>& timeZoneOptions();
    // "GMT+5:30", "GMT-8", "GMT+0" for an offset from GMT in seconds.
    static QString offsetText(int secondsFromGmt);
    // "America/New York (GMT-5)".
    static QString label(const QString& identifier, int secondsFromGmt);

    tunewell::SettingsToggle& use24Hour() const { return *m_use24Hour; }
    tunewell::SettingsToggle& showDate() const { return *m_showDate; }
    tunewell::SettingsToggle& showAnalogFace() const { return *m_showAnalogFace; }
    tunewell::SettingsToggle& showSeconds() const { return *m_showSeconds; }
    tunewell::SettingsRow& dateFormatRow() const { return *m_dateFormatRow; }
    QComboBox& dateFormat() const { return *m_dateFormat; }
    tunewell::SettingsRow& timeZoneRow() const { return *m_timeZoneRow; }
    QComboBox& timeZone() const { return *m_timeZone; }

private:
    BuiltInSettingsBinding<ClockSettings> m_settings;
    const BuiltInWidgetRegistry& m_registry;
    tunewell::SettingsToggle* m_use24Hour;
    tunewell::SettingsToggle* m_showDate;
    tunewell::SettingsToggle* m_showAnalogFace;
    tunewell::SettingsToggle* m_showSeconds;
    tunewell::SettingsRow* m_dateFormatRow;
    QComboBox* m_dateFormat;
    tunewell::SettingsRow* m_timeZoneRow;
    QComboBox* m_timeZone;
};

} // namespace quayline
