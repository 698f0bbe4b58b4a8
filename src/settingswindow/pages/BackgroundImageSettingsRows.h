#pragma once

#include "settings/store/SettingsKey.h"

#include <QWidget>

#include <optional>

class QLabel;
class QSlider;

namespace tunewell {
class SettingsRow;
class SettingsSecondaryButton;
}

namespace quayline {

class AppearanceBindings;

// The rows that choose a background picture by its path (the file is not copied): a row with "Choose...", which
// opens an image panel without waiting for it, and while a picture is set a trash button that forgets the path
// (its opacity and scale stay), then the sliders of its opacity and scale. A row carries its search id and
// new-setting badge only when it is given one.
class BackgroundImageSettingsRows : public QWidget {
    Q_OBJECT
public:
    static constexpr double opacityMinimum = 0.05;
    static constexpr double opacityMaximum = 1.0;
    static constexpr double opacityStep = 0.05;
    static constexpr double scaleMinimum = 0.25;
    static constexpr double scaleMaximum = 3.0;
    static constexpr int sliderWidth = 120;
    static constexpr int valueWidth = 36;

    struct Rows {
        QString title;
        QString emptyDescription;
        QString panelMessage;
        const SettingsKey<std::optional<QString>>* path = nullptr;
        const SettingsKey<double>* opacity = nullptr;
        const SettingsKey<double>* scale = nullptr;
        // None: the row is neither a search target nor badged.
        const char* chooseRowId = nullptr;
        const char* opacityRowId = nullptr;
        const char* scaleRowId = nullptr;
    };

    BackgroundImageSettingsRows(AppearanceBindings& bindings, const Rows& rows, QWidget* parent = nullptr);

    tunewell::SettingsRow& chooseRow() const { return *m_chooseRow; }
    tunewell::SettingsSecondaryButton& chooseButton() const { return *m_choose; }
    QWidget& clearButton() const { return *m_clear; }
    tunewell::SettingsRow& opacityRow() const { return *m_opacityRow; }
    tunewell::SettingsRow& scaleRow() const { return *m_scaleRow; }
    QSlider& opacitySlider() const { return *m_opacitySlider; }
    QSlider& scaleSlider() const { return *m_scaleSlider; }
    QString opacityText() const;
    QString scaleText() const;
    // Opens the panel as the button does.
    void choose();

private:
    void refresh();

    const SettingsKey<std::optional<QString>>& m_path;
    const SettingsKey<double>& m_opacity;
    const SettingsKey<double>& m_scale;
    QString m_panelMessage;
    QString m_emptyDescription;
    tunewell::SettingsRow* m_chooseRow;
    tunewell::SettingsSecondaryButton* m_choose;
    QWidget* m_clear;
    tunewell::SettingsRow* m_opacityRow;
    tunewell::SettingsRow* m_scaleRow;
    QSlider* m_opacitySlider;
    QSlider* m_scaleSlider;
    QLabel* m_opacityValue;
    QLabel* m_scaleValue;
};

} // namespace quayline
