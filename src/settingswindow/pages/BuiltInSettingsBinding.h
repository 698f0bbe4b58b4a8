#pragma once

#include "model/BuiltInWidgetSettings.h"
#include "model/WidgetInstance.h"
#include "settingswindow/pages/GeneralSettingsRows.h"
#include "tunewell/SettingsToggle.h"
#include "widgets/framework/WidgetBinding.h"

#include <QGraphicsOpacityEffect>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

namespace quayline {

// One case of a widget instance's built-in settings, as an option pane edits it: controls read the stored case
// (the defaults while the instance holds none or another kind), and every change stores a complete case, the
// fields it does not touch copied from the stored case or, without one, taken from `writeDefaults`.
template <class Settings> class BuiltInSettingsBinding {
public:
    explicit BuiltInSettingsBinding(
        WidgetBinding<WidgetInstance> instance, std::function<Settings()> writeDefaults = [] { return Settings{}; })
        : m_instance(std::move(instance))
        , m_writeDefaults(std::move(writeDefaults)) {}

    WidgetInstance instance() const { return m_instance.get ? m_instance.get() : WidgetInstance{}; }

    // The case the instance holds now; none when it holds no case of this kind.
    std::optional<Settings> stored() const {
        const WidgetInstance current = instance();
        if (current.builtInSettings)
            if (const Settings* settings = current.builtInSettings->template as<Settings>()) return *settings;
        return std::nullopt;
    }
    Settings shown() const { return stored().value_or(Settings{}); }

    template <class Change> void update(Change&& change) {
        WidgetInstance current = instance();
        Settings settings = stored().value_or(m_writeDefaults());
        change(settings);
        current.builtInSettings = BuiltInWidgetSettings(std::move(settings));
        if (m_instance.set) m_instance.set(current);
    }

private:
    WidgetBinding<WidgetInstance> m_instance;
    std::function<Settings()> m_writeDefaults;
};

// A switch over one flag of the case; after each change the pane reads the instance again.
template <class Settings, class Pane>
tunewell::SettingsToggle* builtInSettingsToggle(Pane* pane, BuiltInSettingsBinding<Settings>& settings,
                                                const char* title, const char* description, bool Settings::*field) {
    auto* toggle = new tunewell::SettingsToggle(generalSettingsRows::controlTitle(title),
                                                generalSettingsRows::description(description));
    QObject::connect(toggle, &tunewell::SettingsToggle::toggled, pane, [pane, &settings, field](bool on) {
        settings.update([&](Settings& changed) { changed.*field = on; });
        pane->refresh();
    });
    return toggle;
}

// Draws a row whose condition does not hold at half opacity and takes its input away.
inline void dimUnless(QWidget* row, bool enabled) {
    auto* fade = qobject_cast<QGraphicsOpacityEffect*>(row->graphicsEffect());
    if (!fade) {
        fade = new QGraphicsOpacityEffect(row);
        row->setGraphicsEffect(fade);
    }
    row->setEnabled(enabled);
    fade->setOpacity(enabled ? 1.0 : 0.5);
}

} // namespace quayline
