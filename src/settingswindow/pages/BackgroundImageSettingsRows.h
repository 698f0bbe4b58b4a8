#pragma once

#include "model/DockProfile.h"
#include "settings/store/SettingsKey.h"

#include <QWidget>

#include <functional>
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
// new-setting badge only when it is given one. The three values are settings keys, or a record's fields read and
// written through functions (then the owner calls refresh when the record changed).
class BackgroundImageSettingsRows : public QWidget {
    Q_OBJECT
public:
    static constexpr double opacityMinimum = DockProfile::minimumBackgroundImageOpacity;
    static constexpr double opacityMaximum = DockProfile::maximumBackgroundImageOpacity;
    static constexpr double opacityStep = 0.05;
    static constexpr double scaleMinimum = DockProfile::minimumBackgroundImageScale;
    static constexpr double scaleMaximum = DockProfile::maximumBackgroundImageScale;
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

    // The values of a record that is not a settings key: each read when the rows refresh, each written at a change.
    struct Values {
        std::function<std::optional<QString>()> path;
        std::function<void(const std::optional<QString>&)> setPath;
        std::function<double()> opacity;
        std::function<void(double)> setOpacity;
        std::function<double()> scale;
        std::function<void(double)> setScale;
    };

    BackgroundImageSettingsRows(AppearanceBindings& bindings, const Rows& rows, QWidget* parent = nullptr);
    // Over `values`; the key pointers of `rows` are not used.
    BackgroundImageSettingsRows(Values values, const Rows& rows, QWidget* parent = nullptr);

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
    // Shows the values as they stand.
    void refresh();

private:
    static Values keyValues(const Rows& rows);

    Values m_values;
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
