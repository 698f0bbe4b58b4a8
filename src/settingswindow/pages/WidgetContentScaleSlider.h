#pragma once

#include "model/WidgetInstance.h"
#include "tunewell/SettingsCGFloatSlider.h"
#include "widgets/framework/WidgetBinding.h"

#include <optional>

namespace quayline {

// "Content Scale": how large a widget's content is drawn inside its slot, 0.5 to 1.5 in steps of 0.05, written
// into the instance at once. With a search id it is a search target with its new-setting badge.
class WidgetContentScaleSlider : public tunewell::SettingsCGFloatSlider {
    Q_OBJECT
public:
    explicit WidgetContentScaleSlider(WidgetBinding<WidgetInstance> instance,
                                      const std::optional<QString>& searchTargetID = std::nullopt,
                                      QWidget* parent = nullptr);

    // Reads the instance again.
    void refresh();

private:
    WidgetBinding<WidgetInstance> m_instance;
};

} // namespace quayline
