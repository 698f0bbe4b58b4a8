#pragma once

#include "core/SpringValueAnimation.h"
#include "settings/store/PreviewAction.h"

#include <QAbstractButton>
#include <QWidget>

#include <functional>
#include <vector>


namespace quayline {

// One round window-action button of a row: the action's glyph filling a square of the row's button size.
class PreviewTrafficLightButton : public QAbstractButton {
    Q_OBJECT
public:
    PreviewTrafficLightButton(PreviewAction action, bool useMonochrome, double buttonSize, QWidget* parent = nullptr);

    PreviewAction action() const { return m_action; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PreviewAction m_action;
    bool m_useMonochrome = false;
    double m_buttonSize = 14;
};

// The row of window-action buttons on window previews and in the app action panel, bare or on a capsule, and
// faded to a quarter while dimmed (the buttons still work).
class PreviewTrafficLightControls : public QWidget {
    Q_OBJECT
public:
    static constexpr int buttonSpacing = 6;
    static constexpr int pillHorizontalPadding = 8;
    static constexpr int pillVerticalPadding = 5;
    static constexpr double dimmedOpacity = 0.25;
    static constexpr double dimResponse = 0.2; // of the critically damped spring, at the animation speed

    PreviewTrafficLightControls(std::vector<PreviewAction> actions, bool useMonochrome, bool usePill, double buttonSize,
                                bool isDimmed, std::function<void(PreviewAction)> perform, QWidget* parent = nullptr);

    const std::vector<PreviewAction>& actions() const { return m_actions; }
    bool usePill() const { return m_usePill; }
    bool isDimmed() const { return m_isDimmed; }
    // Fades with a critically damped spring, at the animation speed.
    void setDimmed(bool dimmed);
    // The opacity the row is drawn at now.
    double opacity() const { return m_opacity.value(); }
    PreviewTrafficLightButton* button(PreviewAction action) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<PreviewAction> m_actions;
    bool m_usePill = false;
    bool m_isDimmed = false;
    std::function<void(PreviewAction)> m_perform;
    SpringValueAnimation m_opacity;
};

} // namespace quayline
