/*
 * Draws a track and over it a fill for the current step, where a step change hands the new share
 * of the width to a motion object whose value changes trigger repaints, and painting reads that
 * value instead of the step.
 */
#include "tunewell/SettingsProgressBar.h"

#include "tunewell/SettingsMotion.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace tunewell {

SettingsProgressBar::SettingsProgressBar(int totalSteps, int currentStep, QColor activeColor, QColor inactiveColor,
                                         double height, double cornerRadius, bool animated, QWidget* parent)
    : QWidget(parent)
    , m_totalSteps(totalSteps)
    , m_currentStep(currentStep)
    , m_active(activeColor)
    , m_inactive(inactiveColor)
    , m_height(height)
    , m_cornerRadius(cornerRadius)
    , m_animated(animated)
    , m_fraction(new SettingsMotion(fraction(totalSteps, currentStep), this)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Rounded up so that a bar of fractional height fits: 4.5 gives a widget 5 high.
    setFixedHeight(int(std::ceil(height)));
    connect(m_fraction, &SettingsMotion::valueChanged, this, qOverload<>(&QWidget::update));
}

SettingsProgressBar::~SettingsProgressBar() = default;

double SettingsProgressBar::fraction(int totalSteps, int currentStep) {
    // Steps count from 0 to totalSteps - 1: with five steps, step 2 gives 2 / 4 = 0.5 and step 4
    // gives 1. A total of 1 would divide by zero; it and lower totals give a full bar.
    return totalSteps >= 2 ? double(currentStep) / double(totalSteps - 1) : 1.0;
}

void SettingsProgressBar::setCurrentStep(int step) {
    if (m_currentStep == step) return;
    m_currentStep = step;
    const double target = fraction(m_totalSteps, step);
    if (m_animated)
        m_fraction->animateTo(target, SettingsMotion::scaledResponse(0.3), 0.85);
    else
        m_fraction->jumpTo(target);
    update();
}

double SettingsProgressBar::fillWidth() const {
    return width() * m_fraction->value();
}

QSize SettingsProgressBar::sizeHint() const {
    return {0, int(std::ceil(m_height))};
}

void SettingsProgressBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto bar = [this](double width) {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(0, 0, width, m_height), m_cornerRadius, m_cornerRadius);
        return shape;
    };
    painter.fillPath(bar(width()), m_inactive);
    // At step 0 the settled fill has no width and is left out.
    if (const double fill = fillWidth(); fill > 0) painter.fillPath(bar(fill), m_active);
}

} // namespace tunewell
