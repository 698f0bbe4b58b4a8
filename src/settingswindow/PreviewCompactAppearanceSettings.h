#pragma once

#include "settings/store/PreviewCompactItemSize.h"
#include "settings/store/PreviewContext.h"
#include "tunewell/SettingsSection.h"

namespace tunewell {
class SettingsCGFloatSlider;
}

namespace quayline {

class AppearanceBindings;

// "List Appearance": the compact preview list of one preview surface (app icon, its size, title format, row and
// text size, window controls). It reads and writes only its own surface's keys.
class PreviewCompactAppearanceSettings : public tunewell::SettingsSection {
    Q_OBJECT
public:
    explicit PreviewCompactAppearanceSettings(PreviewContext context, QWidget* parent = nullptr);
    ~PreviewCompactAppearanceSettings() override;

    // The icon size that follows a row size, in points.
    static double automaticIconSize(PreviewCompactItemSize size);

    PreviewContext context() const { return m_context; }
    tunewell::SettingsCGFloatSlider& iconSizeSlider() const { return *m_iconSize; }

private:
    PreviewContext m_context;
    AppearanceBindings* m_bindings;
    tunewell::SettingsCGFloatSlider* m_iconSize;
};

} // namespace quayline
