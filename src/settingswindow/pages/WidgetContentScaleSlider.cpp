/*
 * Shows the content scale of the instance behind a binding and writes what the slider reports back
 * through the same binding. The constructor connects the writing side and then calls refresh() for
 * the first value; later calls of refresh() read the instance again.
 */
#include "settingswindow/pages/WidgetContentScaleSlider.h"

#include "tunewell/SettingsViewMarks.h"

#include <QCoreApplication>

namespace quayline {

WidgetContentScaleSlider::WidgetContentScaleSlider(WidgetBinding<WidgetInstance> instance,
                                                   const std::optional<QString>& searchTargetID, QWidget* parent)
    : tunewell::SettingsCGFloatSlider(
          QCoreApplication::translate("Quayline", "Content Scale", "Settings control title"),
          QCoreApplication::translate("Quayline", "Make this widget's content bigger or smaller inside its slot",
                                      "Settings control description"),
          {WidgetInstance::minimumContentScale, WidgetInstance::maximumContentScale, 0.05}, QStringLiteral("%.2f×"),
          true, false, 1.0, parent)
    , m_instance(std::move(instance)) {
    if (searchTargetID) {
        tunewell::settingsSearchTarget(this, *searchTargetID);
        tunewell::settingsNewBadge(this, *searchTargetID);
    }
    connect(this, &tunewell::SettingsCGFloatSlider::valueChanged, this, [this](double scale) {
        // A binding may lack either function; the slider then still moves but writes nothing.
        if (!m_instance.get || !m_instance.set) return;
        // The whole instance is read just before the write, so changes made to its other fields
        // meanwhile are kept.
        WidgetInstance changed = m_instance.get();
        changed.contentScale = scale;
        m_instance.set(changed);
    });
    refresh();
}

void WidgetContentScaleSlider::refresh() {
    if (m_instance.get) setValue(m_instance.get().contentScale);
}

} // namespace quayline
