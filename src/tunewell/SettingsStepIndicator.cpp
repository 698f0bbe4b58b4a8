/*
 * Draws progress through a flow of steps in two custom-painted widgets, one a bare row of dots and
 * the other dots with labels and connector lines. Each widget keeps the requested step as an
 * integer and a motion holding the step as now shown, which may lie between two whole steps.
 * Setting a step moves the motion, whose value changes trigger repaints. Positions, sizes and
 * colours are computed afresh from the shown step on every paint, so nothing about a transition is
 * stored per dot.
 */
#include "tunewell/SettingsStepIndicator.h"

#include "tunewell/SettingsAppearance.h"
#include "tunewell/SettingsMotion.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tunewell {

namespace {

constexpr double response = 0.25;
constexpr double damping = 0.85;

// How far the shown step has reached `index`: 1 once at or past it, 0 a whole step before.
double reached(double shown, int index) {
    // With 1.3 shown, step 1 gives 1, step 2 gives 0.3 and step 3 gives 0. The clamp also absorbs
    // a spring that overshoots its target.
    return std::clamp(shown - index + 1, 0.0, 1.0);
}

// How much `index` is the current step: 1 on it, 0 a step or more away.
double currentness(double shown, int index) {
    // With 1.3 shown, step 1 gives 0.7 and step 2 gives 0.3, so one dot shrinks exactly as the
    // next grows.
    return std::clamp(1 - std::abs(shown - index), 0.0, 1.0);
}

// The square keeps its centre whatever the scale, so an enlarged dot spreads evenly and pushes no
// neighbour aside.
QRectF scaledSquare(QPointF centre, double side, double scale) {
    const double shown = side * scale;
    return {centre.x() - shown / 2, centre.y() - shown / 2, shown, shown};
}

void moveTo(SettingsMotion& motion, int step, bool animated) {
    if (animated)
        motion.animateTo(step, SettingsMotion::scaledResponse(response), damping);
    else
        motion.jumpTo(step);
}

} // namespace

// A negative step count is stored as 0, which leaves the paint loop nothing to draw. The motion
// starts at the initial step, so the first paint shows no transition.
SettingsStepIndicator::SettingsStepIndicator(int totalSteps, int currentStep, QColor activeColor, QColor inactiveColor,
                                             double dotSize, double spacing, bool animated, QWidget* parent)
    : QWidget(parent)
    , m_totalSteps(std::max(0, totalSteps))
    , m_currentStep(currentStep)
    , m_active(activeColor)
    , m_inactive(inactiveColor)
    , m_dotSize(dotSize)
    , m_spacing(spacing)
    , m_animated(animated)
    , m_motion(new SettingsMotion(currentStep, this)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The motion is a child of the widget and is deleted with it. update() is overloaded, and
    // qOverload<> picks the form without arguments.
    connect(m_motion, &SettingsMotion::valueChanged, this, qOverload<>(&QWidget::update));
}

SettingsStepIndicator::~SettingsStepIndicator() = default;

// Only the target changes at once; the dots follow the motion. Setting the step already requested
// returns early, even while a spring towards it is still running.
void SettingsStepIndicator::setCurrentStep(int step) {
    if (m_currentStep == step) return;
    m_currentStep = step;
    moveTo(*m_motion, step, m_animated);
    update();
}

double SettingsStepIndicator::shownStep() const {
    return m_motion->value();
}

QRectF SettingsStepIndicator::dotRect(int index) const {
    // Room for the enlarged dot around the row.
    const double margin = m_dotSize * (currentScale - 1) / 2;
    // With 10-point dots and a spacing of 8 the margin is 1, so dot 2 is centred at 1 + 36 + 5 =
    // 42 across and 6 down.
    const QPointF centre(margin + index * (m_dotSize + m_spacing) + m_dotSize / 2, margin + m_dotSize / 2);
    return scaledSquare(centre, m_dotSize, 1 + (currentScale - 1) * currentness(shownStep(), index));
}

QColor SettingsStepIndicator::dotColor(int index) const {
    return mixColors(m_inactive, m_active, reached(shownStep(), index));
}

QSize SettingsStepIndicator::sizeHint() const {
    const double margin = m_dotSize * (currentScale - 1);
    // Three 10-point dots with a spacing of 8 take 30 + 16 = 46, and the margin makes that 48 by
    // 12. The check for no steps avoids counting -1 gaps.
    const double row = m_totalSteps > 0 ? m_totalSteps * m_dotSize + (m_totalSteps - 1) * m_spacing : 0;
    return {int(std::ceil(row + margin)), int(std::ceil(m_dotSize + margin))};
}

void SettingsStepIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int index = 0; index < m_totalSteps; ++index) {
        painter.setBrush(dotColor(index));
        painter.drawEllipse(dotRect(index));
    }
}

SettingsLabeledStepIndicator::SettingsLabeledStepIndicator(QStringList steps, int currentStep, QColor activeColor,
                                                           QColor inactiveColor, double dotSize, bool animated,
                                                           QWidget* parent)
    : QWidget(parent)
    , m_steps(std::move(steps))
    , m_currentStep(currentStep)
    , m_active(activeColor)
    , m_inactive(inactiveColor)
    , m_dotSize(dotSize)
    , m_animated(animated)
    , m_motion(new SettingsMotion(currentStep, this)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_motion, &SettingsMotion::valueChanged, this, qOverload<>(&QWidget::update));
}

SettingsLabeledStepIndicator::~SettingsLabeledStepIndicator() = default;

void SettingsLabeledStepIndicator::setCurrentStep(int step) {
    if (m_currentStep == step) return;
    m_currentStep = step;
    moveTo(*m_motion, step, m_animated);
    update();
}

double SettingsLabeledStepIndicator::shownStep() const {
    return m_motion->value();
}

QFont SettingsLabeledStepIndicator::labelFont() const {
    return settingsFont(font(), 11, QFont::Normal); // the caption-2 style
}

// The width of one column or connector. Three steps make 5 pieces, so a width of 500 gives 100
// each; an empty list would make -1 pieces and gives 0 instead.
double SettingsLabeledStepIndicator::slice() const {
    const qsizetype pieces = 2 * m_steps.size() - 1;
    return pieces > 0 ? double(width()) / double(pieces) : 0;
}

QRectF SettingsLabeledStepIndicator::dotRect(int index) const {
    const double columnHeight = m_dotSize + labelSpacing + QFontMetrics(labelFont()).height();
    const double top = (height() - columnHeight) / 2;
    // Columns take the even slices. With slices of 100, dot 1 is centred at 2.5 * 100 = 250, the
    // middle of the slice from 200 to 300.
    const QPointF centre((2 * index + 0.5) * slice(), top + m_dotSize / 2);
    return scaledSquare(centre, m_dotSize, 1 + (currentScale - 1) * currentness(shownStep(), index));
}

QColor SettingsLabeledStepIndicator::dotColor(int index) const {
    return mixColors(m_inactive, m_active, reached(shownStep(), index));
}

QRectF SettingsLabeledStepIndicator::labelRect(int index) const {
    const double labelHeight = QFontMetrics(labelFont()).height();
    const double columnHeight = m_dotSize + labelSpacing + labelHeight;
    const double top = (height() - columnHeight) / 2 + m_dotSize + labelSpacing;
    return {2 * index * slice(), top, slice(), labelHeight};
}

QColor SettingsLabeledStepIndicator::labelColor(int index) const {
    return mixColors(primaryColor(palette(), SettingsTint::secondary), primaryColor(palette()),
                     reached(shownStep(), index));
}

QRectF SettingsLabeledStepIndicator::connectorRect(int index) const {
    // A 2-point line with 20 points below it, the pair centred in the row.
    const double top = (height() - (connectorHeight + connectorPadding)) / 2.0;
    // Connectors take the odd slices: with slices of 100, connector 0 runs from 100 to 200,
    // between columns 0 and 1.
    return {(2 * index + 1) * slice(), top, slice(), double(connectorHeight)};
}

QColor SettingsLabeledStepIndicator::connectorColor(int index) const {
    // Active once the step after it is reached.
    return mixColors(m_inactive, m_active, reached(shownStep(), index + 1));
}

QSize SettingsLabeledStepIndicator::sizeHint() const {
    // The hint counts the dot at its enlarged size, while the column is laid out with the plain
    // size. A 10-point dot over a 14-point label hints 13 + 6 + 14 = 33; the 30-point column then
    // starts at 1.5, just the room the enlarged dot needs above it.
    const double column = m_dotSize * currentScale + labelSpacing + QFontMetrics(labelFont()).height();
    // The hint asks for no width of its own; the expanding size policy takes what the layout
    // gives.
    const int width = 0;
    return {width, int(std::ceil(std::max(column, double(connectorHeight + connectorPadding))))};
}

void SettingsLabeledStepIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const auto count = int(m_steps.size());
    // Stops one short of the last step, which has no connector after it; an empty list draws none.
    for (int index = 0; index + 1 < count; ++index)
        painter.fillRect(connectorRect(index), connectorColor(index));
    for (int index = 0; index < count; ++index) {
        painter.setBrush(dotColor(index));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(dotRect(index));
    }
    painter.setFont(labelFont());
    const QFontMetrics metrics(labelFont());
    for (int index = 0; index < count; ++index) {
        // A label has only its own slice to fill, so longer text is cut with an ellipsis before it
        // could run over the connector area.
        const QRectF box = labelRect(index);
        painter.setPen(labelColor(index));
        painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop,
                         metrics.elidedText(m_steps.at(index), Qt::ElideRight, int(box.width())));
    }
}

} // namespace tunewell
