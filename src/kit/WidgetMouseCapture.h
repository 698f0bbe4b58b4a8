#pragma once

#include <QPointF>
#include <QWidget>

#include <functional>

namespace quayline {

// Takes left-button drags over the widget it covers (laid over its parent, following the parent's size). A left
// press calls onChange with the point, in the capture's coordinates (origin top left, y down), and grabs the
// pointer; every move while the button is held calls onChange again, and the release ends the grab and calls
// onEnded, once. A gesture also ends when the capture is hidden or loses the pointer (a popup takes it, the left
// button comes up elsewhere), and a press always starts a gesture, ending first one whose release went astray. No
// nested event loop runs. A press in a panel that is not active counts like any other, and a press never moves the
// window.
class WidgetMouseCapture : public QWidget {
    Q_OBJECT
public:
    using ChangeAction = std::function<void(QPointF)>;
    using EndAction = std::function<void()>;

    explicit WidgetMouseCapture(QWidget* parent);

    // New actions replace the old ones, also during a gesture.
    void setOnChange(ChangeAction action) { m_onChange = std::move(action); }
    void setOnEnded(EndAction action) { m_onEnded = std::move(action); }
    bool isCapturing() const { return m_capturing; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void begin();
    void end();

    ChangeAction m_onChange;
    EndAction m_onEnded;
    bool m_capturing = false;
};

} // namespace quayline
