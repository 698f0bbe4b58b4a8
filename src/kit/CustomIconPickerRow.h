#pragma once

#include "model/CustomIconManager.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace tunewell {
class SettingsCGFloatSlider;
class SettingsNote;
class SettingsRow;
class SettingsSecondaryButton;
} // namespace tunewell

namespace quayline {

class SettingsUpdateSequence;

// A settings row for a custom icon: "Choose" asks for an image file, "Reset" (while one is configured) asks
// the owner to remove it, the description tells whether the file is still there, and while it is, a slider
// sets the icon's scale in customIconScales. The row keeps no state of its own: all of it is worked out
// again whenever it is shown, its window becomes active, the configured path changes or the scales do.
// A chosen file that is missing, unreadable or no image is refused with a message and changes nothing.
class CustomIconPickerRow : public QWidget {
    Q_OBJECT
public:
    // Shows the image picker without blocking and hands back its answer (CustomIconManager::chooseIcon).
    using IconChooser = std::function<void(QWidget* parent, std::function<void(const IconChoice&)> done)>;

    struct Options {
        QString title;
        std::optional<QString> unsetDescription;
        std::optional<QString> configuredIconPath;
        QString scaleDescription;
        std::optional<QString> scaleSearchTargetID;
        bool showsScaleSlider = true;
    };

    CustomIconPickerRow(Options options, std::function<void(const QString&)> onChoose, std::function<void()> onReset,
                        IconChooser chooser, QWidget* parent = nullptr);
    ~CustomIconPickerRow() override;

    // The owner hands the row the path after it has stored a choice or a reset.
    void setConfiguredIconPath(const std::optional<QString>& path);
    std::optional<QString> configuredIconPath() const { return m_options.configuredIconPath; }

    std::optional<QString> description() const;
    // The message about the last refused file; none after a file was taken.
    std::optional<QString> errorMessage() const;
    tunewell::SettingsSecondaryButton& chooseButton() const { return *m_choose; }
    tunewell::SettingsSecondaryButton& resetButton() const { return *m_reset; }
    // The scale slider; hidden while it is not offered.
    tunewell::SettingsCGFloatSlider& scaleSlider() const { return *m_slider; }
    bool showsScaleSlider() const;
    // Works the row out again from its inputs, the file and the setting.
    void refresh();

protected:
    bool event(QEvent* event) override;

private:
    void choose();
    void take(const IconChoice& choice);

    Options m_options;
    std::function<void(const QString&)> m_onChoose;
    std::function<void()> m_onReset;
    IconChooser m_chooser;
    tunewell::SettingsRow* m_row;
    tunewell::SettingsSecondaryButton* m_choose;
    tunewell::SettingsSecondaryButton* m_reset;
    QWidget* m_indentedSlider;
    tunewell::SettingsCGFloatSlider* m_slider;
    tunewell::SettingsNote* m_error = nullptr;
    std::unique_ptr<SettingsUpdateSequence> m_scales;
};

} // namespace quayline
