#pragma once

#include "tunewell/SettingsCGFloatSlider.h"

namespace tunewell {

// A settings row with a slider over a double: the title with the value text, an optional "Reset" and the
// slider. The row of SettingsCGFloatSlider without a description and without the zero guard.
class SettingsSlider : public SettingsCGFloatSlider {
    Q_OBJECT
public:
    SettingsSlider(const QString& title, Range range, const QString& format, bool showValue,
                   std::optional<double> defaultValue, QWidget* parent = nullptr)
        : SettingsCGFloatSlider(title, std::nullopt, range, format, showValue, false, defaultValue, parent) {}
};

} // namespace tunewell
