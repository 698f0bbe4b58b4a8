#pragma once

#include "core/SpringValueAnimation.h"
#include "widgets/framework/WidgetSwitch.h"

#include <QAbstractButton>

namespace quayline {

// WidgetSwitch as a control of its own: a click on the capsule flips `isOn` and the knob slides there on a spring
// (0.15 s response, 0.85 damping, at the animation speed). It is a checkable button, so assistive tools see a plain
// toggle; it has no label. Disabled, it is drawn at half opacity and takes no clicks.
class WidgetSwitchView : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(bool isOn READ isOn WRITE setOn NOTIFY isOnChanged)

public:
    static constexpr double springResponse = 0.15;
    static constexpr double springDamping = 0.85;

    explicit WidgetSwitchView(QWidget* parent = nullptr);

    bool isOn() const { return isChecked(); }
    void setOn(bool on) { setChecked(on); }

    // What is drawn now: the knob's place while it slides.
    WidgetSwitch drawn() const;
    const SpringValueAnimation& knob() const { return m_knob; }

    QSize sizeHint() const override;

Q_SIGNALS:
    void isOnChanged(bool isOn);

protected:
    bool hitButton(const QPoint& position) const override;
    void paintEvent(QPaintEvent* event) override;

private:
    SpringValueAnimation m_knob;
};

} // namespace quayline
