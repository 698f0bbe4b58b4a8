#pragma once

#include <QColor>
#include <QStringList>
#include <QWidget>

namespace tunewell {

class SettingsMotion;

// The position in a flow of steps as a row of dots: the steps done and the current one in the active colour, the
// current one enlarged by 1.2 about its centre (taking no more room), the rest inactive. Changes of the current
// step spring over 0.25 s while animated, else jump. Inputs are not clamped: a step past the end marks every dot.
class SettingsStepIndicator : public QWidget {
    Q_OBJECT
public:
    static constexpr double currentScale = 1.2;

    SettingsStepIndicator(int totalSteps, int currentStep, QColor activeColor, QColor inactiveColor, double dotSize,
                          double spacing, bool animated, QWidget* parent = nullptr);
    ~SettingsStepIndicator() override;

    int totalSteps() const { return m_totalSteps; }
    int currentStep() const { return m_currentStep; }
    void setCurrentStep(int step);

    // Where dot `index` is drawn (its scale included) and its colour, as now shown.
    QRectF dotRect(int index) const;
    QColor dotColor(int index) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double shownStep() const;

    int m_totalSteps;
    int m_currentStep;
    QColor m_active;
    QColor m_inactive;
    double m_dotSize;
    double m_spacing;
    bool m_animated;
    SettingsMotion* m_motion;
};

// Dots with a label under each, joined by 2-point connector lines: n steps give n columns and n − 1 connectors,
// alternating and sharing the width. The current dot is enlarged by 1.3; labels of steps not reached are dimmed;
// a connector is active once the step after it is reached.
class SettingsLabeledStepIndicator : public QWidget {
    Q_OBJECT
public:
    static constexpr double currentScale = 1.3;
    static constexpr int labelSpacing = 6;
    static constexpr int connectorHeight = 2;
    static constexpr int connectorPadding = 20;

    SettingsLabeledStepIndicator(QStringList steps, int currentStep, QColor activeColor, QColor inactiveColor,
                                 double dotSize, bool animated, QWidget* parent = nullptr);
    ~SettingsLabeledStepIndicator() override;

    int currentStep() const { return m_currentStep; }
    void setCurrentStep(int step);

    QRectF dotRect(int index) const;
    QColor dotColor(int index) const;
    QRectF connectorRect(int index) const;
    QColor connectorColor(int index) const;
    QRectF labelRect(int index) const;
    QColor labelColor(int index) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double shownStep() const;
    double slice() const;
    QFont labelFont() const;

    QStringList m_steps;
    int m_currentStep;
    QColor m_active;
    QColor m_inactive;
    double m_dotSize;
    bool m_animated;
    SettingsMotion* m_motion;
};

} // namespace tunewell
