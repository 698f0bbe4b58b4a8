#include "tunewell/SettingsCGFloatSlider.h"

#include "tunewell/SettingsAppearance.h"
#include "tunewell/SettingsRow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>
#include <cmath>

namespace tunewell {

SettingsCGFloatSlider::SettingsCGFloatSlider(const QString& title, const std::optional<QString>& description,
                                             Range range, const QString& valueFormat, bool showsValue, bool refusesZero,
                                             std::optional<double> defaultValue, QWidget* parent)
    : QWidget(parent)
    , m_range(range)
    , m_valueFormat(valueFormat)
    , m_refusesZero(refusesZero)
    , m_defaultValue(defaultValue)
    , m_slider(new QSlider(Qt::Horizontal))
    , m_valueLabel(new QLabel)
    , m_reset(new QPushButton(tr("Reset"))) {
    if (m_range.step <= 0) m_range.step = 1;
    if (m_range.maximum < m_range.minimum) std::swap(m_range.minimum, m_range.maximum);
    m_slider->setRange(0, int(std::lround((m_range.maximum - m_range.minimum) / m_range.step)));
    m_slider->setAccessibleName(title);
    m_slider->setMinimumWidth(160);
    auto* controls = new QWidget;
    auto* controlsLayout = new QHBoxLayout(controls);
    controlsLayout->setContentsMargins(0, 0, 0, 0);
    controlsLayout->addWidget(m_slider);
    controlsLayout->addWidget(m_valueLabel);
    controlsLayout->addWidget(m_reset);
    m_reset->setFlat(true);
    m_reset->setFont(settingsFont(m_reset->font(), 11, QFont::Medium));
    connect(m_reset, &QPushButton::clicked, this, [this] {
        if (!m_defaultValue) return;
        const double chosen = *m_defaultValue;
        setValue(chosen);
        m_value = chosen;
        updateText();
        updateReset();
        Q_EMIT valueChanged(chosen);
    });
    m_valueLabel->setVisible(showsValue);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new SettingsRow(title, description, controls));
    // The first value is shown as it is; only later changes meet the zero guard.
    display(defaultValue.value_or(m_range.minimum));
    connect(m_slider, &QSlider::valueChanged, this, [this](int position) {
        const double chosen = valueAt(position);
        m_value = chosen;
        updateText();
        updateReset();
        Q_EMIT valueChanged(chosen);
        guardZero(chosen);
    });
}

void SettingsCGFloatSlider::guardZero(double written) {
    if (!m_refusesZero || written != 0) return;
    const double kept = m_range.minimum > 0 ? m_range.minimum : 1;
    display(kept);
    Q_EMIT valueChanged(kept);
}

int SettingsCGFloatSlider::positionOf(double value) const {
    if (!std::isfinite(value)) value = m_range.minimum;
    const double clamped = std::clamp(value, m_range.minimum, m_range.maximum);
    return int(std::lround((clamped - m_range.minimum) / m_range.step));
}

double SettingsCGFloatSlider::valueAt(int position) const {
    return std::min(m_range.maximum, m_range.minimum + position * m_range.step);
}

double SettingsCGFloatSlider::value() const {
    return m_value;
}

void SettingsCGFloatSlider::setValue(double value) {
    display(value);
    guardZero(value);
}

void SettingsCGFloatSlider::display(double value) {
    const QSignalBlocker quiet(m_slider);
    m_slider->setValue(positionOf(value));
    m_value = std::isfinite(value) ? std::clamp(value, m_range.minimum, m_range.maximum) : m_range.minimum;
    updateText();
    updateReset();
}

void SettingsCGFloatSlider::setDefaultValue(std::optional<double> defaultValue) {
    m_defaultValue = defaultValue;
    updateReset();
}

void SettingsCGFloatSlider::updateReset() {
    m_reset->setVisible(m_defaultValue.has_value());
    m_reset->setEnabled(m_defaultValue && *m_defaultValue != m_value);
}

QString SettingsCGFloatSlider::valueText() const {
    return m_valueLabel->text();
}

void SettingsCGFloatSlider::slideTo(double value) {
    m_slider->setValue(positionOf(value));
}

void SettingsCGFloatSlider::updateText() {
    m_valueLabel->setText(QString::asprintf(m_valueFormat.toUtf8().constData(), m_value));
}

} // namespace tunewell
