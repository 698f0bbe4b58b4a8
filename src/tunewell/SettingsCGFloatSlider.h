#pragma once

#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class QSlider;

namespace tunewell {

class SettingsMotion;

// A settings card with a slider over a number in [minimum, maximum], moving in whole steps, under a header of the
// title (and description), the value text and, with a default value, a "Reset" capsule that writes it back. The
// value text is the printf-style `valueFormat` filled with the value ("%.0fs" shows "3s"). The owner writes
// `valueChanged` to the bound setting; setValue clamps and emits nothing, except that with `refusesZero` a later 0
// (dragged, set or reset) is written back as the lower bound, or 1 when that bound is not above 0.
class SettingsCGFloatSlider : public QWidget {
    Q_OBJECT
public:
    struct Range {
        double minimum = 0;
        double maximum = 1;
        double step = 0.1;
    };

    SettingsCGFloatSlider(const QString& title, const std::optional<QString>& description, Range range,
                          const QString& valueFormat, bool showsValue = true, bool refusesZero = false,
                          std::optional<double> defaultValue = std::nullopt, QWidget* parent = nullptr);

    QString title() const;
    // Names the slider anew, for a setting whose meaning follows another.
    void setTitle(const QString& title);
    double value() const;
    void setValue(double value);
    QString valueText() const;
    std::optional<double> defaultValue() const { return m_defaultValue; }
    void setDefaultValue(std::optional<double> defaultValue);
    // Shown only with a default value; enabled while the value differs from it.
    QPushButton* resetButton() const { return m_reset; }
    Range range() const { return m_range; }
    // Moves the slider as the user does; the value is clamped and rounded to a step.
    void slideTo(double value);

Q_SIGNALS:
    void valueChanged(double value);

protected:
    // How the header reads: the title with its description, the value text at the trailing edge (the described
    // slider's description line shows even when empty); or the title, a divider and the value text in the body font.
    enum class Header { described, alwaysDescribed, inlineValue };
    SettingsCGFloatSlider(Header header, const QString& title, const std::optional<QString>& description, Range range,
                          const QString& valueFormat, bool showsValue, bool refusesZero,
                          std::optional<double> defaultValue, QWidget* parent);

private:
    int positionOf(double value) const;
    double valueAt(int position) const;
    void display(double value, bool animated = false);
    void guardZero(double written);
    void updateText();
    void showValueText();
    void updateReset();

    Range m_range;
    QString m_valueFormat;
    bool m_refusesZero;
    std::optional<double> m_defaultValue;
    QSlider* m_slider;
    QLabel* m_valueLabel;
    QPushButton* m_reset;
    SettingsMotion* m_knob;       // the slider's position, springing on a reset
    SettingsMotion* m_shownValue; // the value the text shows, rolling to a new one
    // The bound value itself, which a default off the steps may leave between two slider positions.
    double m_value = 0;
};

} // namespace tunewell
