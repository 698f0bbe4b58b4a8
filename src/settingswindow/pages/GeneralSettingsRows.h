#pragma once

#include "settings/store/SettingsKey.h"
#include "settings/store/SettingsStore.h"
#include "settingswindow/controls/PickerOptionLabel.h"
#include "tunewell/SettingsCGFloatSlider.h"
#include "tunewell/SettingsPicker.h"
#include "tunewell/SettingsToggle.h"
#include "tunewell/SettingsViewMarks.h"

#include <QCoreApplication>
#include <QVBoxLayout>
#include <QWidget>

// Small builders the sections of the "Placement & Hiding" page share.
namespace quayline::generalSettingsRows {

inline QString text(const char* english, const char* comment) {
    return QCoreApplication::translate("Quayline", english, comment);
}

inline QString controlTitle(const char* english) {
    return text(english, "Settings control title");
}

inline QString description(const char* english) {
    return text(english, "Settings control description");
}

// The control as a settings-search target with its new-setting badge.
template <class Control> Control* marked(Control* control, const char* id) {
    const QString identifier = QLatin1String(id);
    tunewell::settingsSearchTarget(control, identifier);
    tunewell::settingsNewBadge(control, identifier);
    return control;
}

// A column of rows without margins, for rows that come and go together.
inline QWidget* column(QVBoxLayout*& rows, int spacing = 8) {
    auto* view = new QWidget;
    rows = new QVBoxLayout(view);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(spacing);
    return view;
}

// A switch that writes its flag setting.
inline tunewell::SettingsToggle* boundToggle(const SettingsKey<bool>& key, const char* id, const QString& title,
                                             const QString& description) {
    auto* toggle = marked(new tunewell::SettingsToggle(title, description), id);
    QObject::connect(toggle, &tunewell::SettingsToggle::toggled, toggle,
                     [&key](bool on) { SettingsStore::write(key, on); });
    return toggle;
}

// A picker over every case of the key's enumeration, in order, that writes the case chosen.
template <class E>
tunewell::SettingsPicker* boundPicker(const SettingsKey<E>& key, const char* id, const QString& title,
                                      const QString& description) {
    auto* picker = marked(new tunewell::SettingsPicker(title, description, std::nullopt), id);
    for (const E value : OptionEnumeration<E>::allCases())
        pickerOptionLabel(*picker, value);
    QObject::connect(picker, &tunewell::SettingsPicker::chosen, picker,
                     [&key](const QVariant& tag) { SettingsStore::write(key, E(tag.toInt())); });
    return picker;
}

// A slider that shows its value, takes zero, resets to the key's default and writes what the user slides to.
inline tunewell::SettingsCGFloatSlider* boundSlider(const SettingsKey<double>& key, const char* id,
                                                    const QString& title, const QString& description,
                                                    tunewell::SettingsCGFloatSlider::Range range, const char* format) {
    auto* slider = marked(new tunewell::SettingsCGFloatSlider(title, description, range, QString::fromUtf8(format),
                                                              true, false, key.defaultValue()),
                          id);
    QObject::connect(slider, &tunewell::SettingsCGFloatSlider::valueChanged, slider,
                     [&key](double value) { SettingsStore::write(key, value); });
    return slider;
}

} // namespace quayline::generalSettingsRows
