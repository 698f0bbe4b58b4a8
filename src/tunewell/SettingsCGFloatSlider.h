#pragma once

#include <QWidget>

#include <optional>

class QLabel;
class QSlider;

namespace tunewell {

// A settings row with a slider over a number in [minimum, maximum], moving in whole steps. The
// value text is the printf-style `valueFormat` filled with the value ("%.0fs" shows "3s"). With
// `refusesZero`, 0 is never chosen (the next step is). The owner writes `valueChanged` to the
// bound setting; setValue clamps and emits nothing.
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

    double value() const;
    void setValue(double value);
    QString valueText() const;
    std::optional<double> defaultValue() const { return m_defaultValue; }
    Range range() const { return m_range; }
    // Moves the slider as the user does; the value is clamped and rounded to a step.
    void slideTo(double value);

Q_SIGNALS:
    void valueChanged(double value);

private:
    int positionOf(double value) const;
    double valueAt(int position) const;
    void updateText();

    Range m_range;
    QString m_valueFormat;
    bool m_refusesZero;
    std::optional<double> m_defaultValue;
    QSlider* m_slider;
    QLabel* m_valueLabel;
};

} // namespace tunewell
