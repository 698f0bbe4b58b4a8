#pragma once

#include <QColor>
#include <QWidget>

namespace tunewell {

class SettingsMotion;

// A bar over the width it is given: the track in the inactive colour, the fill in the active colour over
// currentStep / (totalSteps − 1) of it (a bar of zero or one step is full). The first step shows an empty bar,
// the last a full one. Changes spring over 0.3 s while animated; inputs are not clamped.
class SettingsProgressBar : public QWidget {
    Q_OBJECT
public:
    SettingsProgressBar(int totalSteps, int currentStep, QColor activeColor, QColor inactiveColor, double height,
                        double cornerRadius, bool animated, QWidget* parent = nullptr);
    ~SettingsProgressBar() override;

    static double fraction(int totalSteps, int currentStep);

    int currentStep() const { return m_currentStep; }
    void setCurrentStep(int step);
    // The fill's width as now shown.
    double fillWidth() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_totalSteps;
    int m_currentStep;
    QColor m_active;
    QColor m_inactive;
    double m_height;
    double m_cornerRadius;
    bool m_animated;
    SettingsMotion* m_fraction;
};

} // namespace tunewell
