#pragma once

#include <QWidget>

namespace tunewell {
class SettingsCGFloatSlider;
class SettingsPicker;
class SettingsToggle;
} // namespace tunewell

namespace quayline {

class AppearanceBindings;

// The preview settings that dock previews and the window switcher share: card width, selection highlight, panel
// background and animations, and how thumbnails are captured and cached. The cache duration, the capture quality
// and the resolution scale reach the window package as the user changes them, never when the view is built.
class PreviewSharedAppearanceSettings : public QWidget {
    Q_OBJECT
public:
    explicit PreviewSharedAppearanceSettings(QWidget* parent = nullptr);
    ~PreviewSharedAppearanceSettings() override;

    tunewell::SettingsCGFloatSlider& cardWidth() const { return *m_cardWidth; }
    tunewell::SettingsCGFloatSlider& selectionOpacity() const { return *m_selectionOpacity; }
    tunewell::SettingsToggle& showBackground() const { return *m_showBackground; }
    tunewell::SettingsToggle& animations() const { return *m_animations; }
    tunewell::SettingsCGFloatSlider& cacheDuration() const { return *m_cacheDuration; }
    tunewell::SettingsPicker& captureQuality() const { return *m_captureQuality; }
    tunewell::SettingsCGFloatSlider& imageScale() const { return *m_imageScale; }

private:
    AppearanceBindings* m_bindings;
    tunewell::SettingsCGFloatSlider* m_cardWidth;
    tunewell::SettingsCGFloatSlider* m_selectionOpacity;
    tunewell::SettingsToggle* m_showBackground;
    tunewell::SettingsToggle* m_animations;
    tunewell::SettingsCGFloatSlider* m_cacheDuration;
    tunewell::SettingsPicker* m_captureQuality;
    tunewell::SettingsCGFloatSlider* m_imageScale;
};

} // namespace quayline
