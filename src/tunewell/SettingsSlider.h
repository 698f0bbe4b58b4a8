#pragma once

#include "tunewell/SettingsCGFloatSlider.h"

namespace tunewell {

// A settings card with a slider over a double: the title, a divider and the value text (both only with
// `showValue`), an optional "Reset" and the slider. No description and no zero guard.
class SettingsSlider : public SettingsCGFloatSlider {
    Q_OBJECT
public:
    SettingsSlider(const QString& title, Range range, const QString& format, bool showValue,
                   std::optional<double> defaultValue, QWidget* parent = nullptr)
        : SettingsCGFloatSlider(Header::inlineValue, title, std::nullopt, range, format, showValue, false, defaultValue,
                                parent) {}
};

// A settings card with a slider over a double under the title, a description that always shows, and the value
// text; no reset.
class SettingsDescribedSlider : public SettingsCGFloatSlider {
    Q_OBJECT
public:
    SettingsDescribedSlider(const QString& title, const QString& description, Range range, const QString& format,
                            QWidget* parent = nullptr)
        : SettingsCGFloatSlider(Header::alwaysDescribed, title, description, range, format, true, false, std::nullopt,
                                parent) {}
};

} // namespace tunewell
