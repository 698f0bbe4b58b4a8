#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QWheelEvent;
class QWidget;

namespace quayline {

// Turns pages on the scroll wheel or a trackpad swipe over a widget and everything inside it, which never see a
// wheel event; clicks, hovers and drags reach them as usual. A notch of a classic wheel turns one page; a trackpad
// gesture turns one page once it has moved `swipeDistance` points, and no more until it ends. Momentum after a
// swipe turns nothing.
class PageFlipScrollView : public QObject {
    Q_OBJECT

public:
    static constexpr double swipeDistance = 24;

    // Watches `area` and the widgets added inside it from then on; a child of `area`.
    explicit PageFlipScrollView(QWidget* area);

    // +1 for the next page, −1 for the previous one.
    std::function<void(int direction)> onFlip;

    // The direction one wheel event asks for, if any; it counts towards the gesture under way.
    static std::optional<int> flipFor(const QWheelEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QObject* object);

    QPointer<QWidget> m_area;
};

} // namespace quayline
