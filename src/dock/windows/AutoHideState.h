#pragma once

#include <QObject>

namespace quayline {

// Whether one dock's bar is shown while hiding applies; shared by the container and its slide pieces.
// Writing the value it already holds sends nothing.
class AutoHideState final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isVisible READ isVisible WRITE setIsVisible NOTIFY isVisibleChanged)
public:
    explicit AutoHideState(bool isVisible, QObject* parent = nullptr)
        : QObject(parent)
        , m_isVisible(isVisible) {}

    bool isVisible() const { return m_isVisible; }
    void setIsVisible(bool isVisible) { assign(isVisible, false); }
    // The same change carried without animation: the slide jumps.
    void setIsVisibleWithoutAnimation(bool isVisible) { assign(isVisible, true); }

    // Valid while isVisibleChanged is being delivered.
    bool changeDisablesAnimation() const { return m_changeDisablesAnimation; }

Q_SIGNALS:
    void isVisibleChanged(bool isVisible);

private:
    void assign(bool isVisible, bool withoutAnimation);

    bool m_isVisible;
    bool m_changeDisablesAnimation = false;
};

} // namespace quayline
