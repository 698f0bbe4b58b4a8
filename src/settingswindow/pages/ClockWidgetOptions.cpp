/*
 * Edits the clock settings of one widget instance through a shared binding: a control's change is
 * written with update, and refresh then reads the instance back into the controls. The switches,
 * date format and time zone thus follow what is stored rather than what was clicked. The
 * constructor builds the controls before its first refresh, which needs them all. The time zone
 * list is shared by the panes and built once.
 */
#include "settingswindow/pages/ClockWidgetOptions.h"

#include "settingswindow/pages/GeneralSettingsRows.h"
#include "tunewell/SettingsRow.h"
#include "tunewell/SettingsToggle.h"
#include "tunewell/SettingsViewMarks.h"
#include "widgets/framework/BuiltInWidgetRegistry.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QSignalBlocker>
#include <QTimeZone>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

namespace quayline {

namespace {

constexpr int pickerWidth = 200;

using generalSettingsRows::text;

QComboBox* hiddenLabelPicker() {
    auto* picker = new QComboBox;
    picker->setFixedWidth(pickerWidth);
    return picker;
}

// Shows a stored value without emitting the picker's signals. A value with no entry leaves the
// current choice alone, so a caller that wants a blank picker must clear it itself, as refresh
// does for time zones.
void select(QComboBox& picker, const QVariant& tag) {
    const int index = picker.findData(tag);
    if (index < 0) return;
    const QSignalBlocker quiet(&picker);
    picker.setCurrentIndex(index);
}

// The order is relied on: the constructor gives the first four ids to the switches in the order
// they are created and uses index 4 for the time zone. A row inserted or moved here needs the same
// change there, or search leads to the wrong control.
constexpr SettingsSearchRowText clockSearchRows[] = {
    {"widgets.clock.use24Hour", "24-Hour Format", "Display time in 24-hour format", "clock|24 hour|time|hours",
     "Settings control title", "Settings control description"},
    {"widgets.clock.showDate", "Show Date", "Display date below time in compact mode", "clock|date|day|date format",
     "Settings control title", "Settings control description"},
    {"widgets.clock.showAnalogFace", "Analog Clock Face", "Show the analog clock face in wider widget sizes",
     "clock|analog|face|hands|dial", "Settings control title", "Settings control description"},
    {"widgets.clock.showSeconds", "Show Seconds", "Include seconds in the digital time", "clock|seconds|digital",
     "Settings control title", "Settings control description"},
    {"widgets.clock.timeZone", "Timezone", "Override the displayed timezone", "clock|timezone|time zone|world",
     "Settings control title", "Settings control description"},
};

const char* clockSearchId(int row) {
    return clockSearchRows[row].id;
}

} // namespace

std::span<const SettingsSearchRowText> ClockWidgetOptions::searchRows() {
    return clockSearchRows;
}

ClockWidgetOptions::ClockWidgetOptions(WidgetBinding<WidgetInstance> instance, const BuiltInWidgetRegistry& registry,
                                       QWidget* parent)
    : QWidget(parent)
    , m_settings(std::move(instance))
    , m_registry(registry) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    int searchRow = 0;
    // Each call takes the next search id, so the order of the calls below must match
    // clockSearchRows. The switch also keeps a reference to m_settings, which therefore has to
    // live as long as this pane.
    const auto toggle = [&](const char* title, const char* description, bool ClockSettings::*field) {
        auto* row = builtInSettingsToggle(this, m_settings, title, description, field);
        tunewell::settingsSearchTarget(row, QLatin1String(clockSearchId(searchRow++)));
        column->addWidget(row);
        return row;
    };
    m_use24Hour = toggle("24-Hour Format", "Display time in 24-hour format", &ClockSettings::use24Hour);
    m_showDate = toggle("Show Date", "Display date below time in compact mode", &ClockSettings::showDate);
    m_showAnalogFace =
        toggle("Analog Clock Face", "Show the analog clock face in wider widget sizes", &ClockSettings::showAnalogFace);
    m_showSeconds = toggle("Show Seconds", "Include seconds in the digital time", &ClockSettings::showSeconds);

    m_dateFormat = hiddenLabelPicker();
    m_dateFormat->addItem(text("System Default", "Clock date format option"), int(ClockDateFormat::system));
    m_dateFormat->addItem(QStringLiteral("MM/DD"), int(ClockDateFormat::monthDay));
    m_dateFormat->addItem(QStringLiteral("DD/MM"), int(ClockDateFormat::dayMonth));
    // `activated` reports a choice made by the user, not an index set by code, so refresh cannot
    // cause a write through it.
    connect(m_dateFormat, &QComboBox::activated, this, [this](int index) {
        const auto format = ClockDateFormat(m_dateFormat->itemData(index).toInt());
        m_settings.update([&](ClockSettings& settings) { settings.dateFormat = format; });
        refresh();
    });
    m_dateFormatRow = new tunewell::SettingsRow(
        text("Date Format", "Settings control title"),
        text("Choose how the date is displayed", "Settings control description"), m_dateFormat);
    column->addWidget(m_dateFormatRow);

    m_timeZone = hiddenLabelPicker();
    m_timeZone->addItem(text("System Default", "Clock timezone option"), QString());
    // The separator takes index 1, so the zones begin at index 2. The handler reads the item's
    // data instead of computing from the index, and is not affected by this.
    m_timeZone->insertSeparator(1);
    for (const TimeZoneOption& option : timeZoneOptions())
        m_timeZone->addItem(option.label, option.id);
    connect(m_timeZone, &QComboBox::activated, this, [this](int index) {
        const QString identifier = m_timeZone->itemData(index).toString();
        m_settings.update([&](ClockSettings& settings) { settings.timezoneIdentifier = identifier; });
        refresh();
    });
    m_timeZoneRow =
        new tunewell::SettingsRow(text("Timezone", "Settings control title"),
                                  text("Override the displayed timezone", "Settings control description"), m_timeZone);
    tunewell::settingsSearchTarget(m_timeZoneRow, QLatin1String(clockSearchId(4)));
    column->addWidget(m_timeZoneRow);
    refresh();
}

// Safe to call repeatedly; the owner of the pane can use it when the instance changed elsewhere.
// Without stored clock settings the controls show the defaults.
void ClockWidgetOptions::refresh() {
    const WidgetInstance instance = m_settings.instance();
    const std::optional<ClockSettings> stored = m_settings.stored();
    const ClockSettings shown = stored.value_or(ClockSettings{});
    m_use24Hour->setChecked(shown.use24Hour);
    m_showDate->setChecked(shown.showDate);
    m_showAnalogFace->setChecked(shown.showAnalogFace);
    m_showSeconds->setChecked(shown.showSeconds);
    // A flip, ring or other style variant draws no analog face.
    m_showAnalogFace->setHidden(m_registry.variantModule(QStringLiteral("clock"), &instance) != nullptr);
    select(*m_dateFormat, int(shown.dateFormat));
    // Needs a stored case, not just a default: while the instance holds no clock settings the row
    // stays dimmed, whatever showDate is by default.
    dimUnless(m_dateFormatRow, stored && stored->showDate);
    // A stored zone this system does not know shows no entry rather than a wrong one.
    if (m_timeZone->findData(shown.timezoneIdentifier) >= 0)
        select(*m_timeZone, shown.timezoneIdentifier);
    else {
        // select would keep the previous zone here, so the index is cleared directly, again
        // without signals. The stored identifier is not changed.
        const QSignalBlocker quiet(m_timeZone);
        m_timeZone->setCurrentIndex(-1);
    }
}

// Works on the magnitude and puts the sign in front. -12600 seconds give 3 hours and a rest of
// 1800, hence "GMT-3:30"; 3600 gives "GMT+1" and 0 gives "GMT+0". A rest below one minute is
// dropped, and minutes are padded to two digits.
QString ClockWidgetOptions::offsetText(int secondsFromGmt) {
    const QString sign = secondsFromGmt < 0 ? QStringLiteral("-") : QStringLiteral("+");
    const int magnitude = std::abs(secondsFromGmt);
    const int hours = magnitude / 3600;
    const int rest = magnitude - 3600 * hours;
    if (rest <= 59) return QStringLiteral("GMT%1%2").arg(sign).arg(hours);
    return QStringLiteral("GMT%1%2:%3").arg(sign).arg(hours).arg(rest / 60, 2, 10, QLatin1Char('0'));
}

// Only the label loses its underscores: "America/New_York" at -18000 becomes "America/New York
// (GMT-5)". The option keeps the identifier as it is, since that is what gets stored and looked
// up.
QString ClockWidgetOptions::label(const QString& identifier, int secondsFromGmt) {
    QString name = identifier;
    name.replace(u'_', u' ');
    return QStringLiteral("%1 (%2)").arg(name, offsetText(secondsFromGmt));
}

// Built at the first call and kept for the life of the process, so the labels show the offsets in
// force at that moment, daylight saving included.
const std::vector<ClockWidgetOptions::TimeZoneOption>& ClockWidgetOptions::timeZoneOptions() {
    static const std::vector<TimeZoneOption> options = [] {
        QStringList identifiers;
        for (const QByteArray& id : QTimeZone::availableTimeZoneIds())
            identifiers << QString::fromUtf8(id);
        // Sorted by identifier, which groups the zones by region; the offsets do not affect the
        // order.
        std::sort(identifiers.begin(), identifiers.end());
        const QDateTime now = QDateTime::currentDateTimeUtc();
        std::vector<TimeZoneOption> list;
        list.reserve(std::size_t(identifiers.size()));
        for (const QString& identifier : identifiers) {
            const QTimeZone zone(identifier.toUtf8());
            // A zone that cannot be loaded stays in the list and is labelled with offset 0.
            list.push_back({identifier, label(identifier, zone.isValid() ? zone.offsetFromUtc(now) : 0)});
        }
        return list;
    }();
    return options;
}

} // namespace quayline
