#pragma once

#include "settings/store/SettingsKey.h"
#include "settings/store/SettingsStore.h"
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

} // namespace quayline::generalSettingsRows
