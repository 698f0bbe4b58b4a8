#pragma once

#include <QKeyCombination>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>

#include <memory>
#include <optional>

#include <sys/types.h>

namespace platform {

class Input;

// Left-button drags and releases anywhere on the desktop, reported while it lives (see
// Input::addGlobalDragMonitor). Main thread.
class GlobalDragMonitor final : public QObject {
    Q_OBJECT
public:
    ~GlobalDragMonitor() override;

Q_SIGNALS:
    // The pointer moved with the left button held.
    void leftMouseDragged();
    void leftMouseUp();

private:
    friend class Input;
    explicit GlobalDragMonitor(Input& input)
        : m_input(&input) {}
    QPointer<Input> m_input;
};

// Presses of any mouse button anywhere on the desktop, reported while it lives (see
// Input::addGlobalMouseDownMonitor). The press itself goes on to its target. Main thread.
class GlobalMouseDownMonitor final : public QObject {
    Q_OBJECT
public:
    ~GlobalMouseDownMonitor() override;

Q_SIGNALS:
    void mouseDown();

private:
    friend class Input;
    explicit GlobalMouseDownMonitor(Input& input)
        : m_input(&input) {}
    QPointer<Input> m_input;
};

// The pointer: where it is, whether a button is held, and moving it. Points are global, origin at the
// top left of the primary display, in logical pixels like Qt's geometry (the backend converts the window
// server's device pixels). And synthesized keys.
class Input : public QObject {
    Q_OBJECT
public:
    ~Input() override = default;

    virtual std::optional<QPointF> pointerPosition() const = 0;
    virtual bool isAnyMouseButtonPressed() const = 0;
    // The primary (left) button alone is held down; other buttons do not count.
    virtual bool isPrimaryMouseButtonPressed() const = 0;
    // False when the pointer could not be moved.
    virtual bool warpPointer(QPointF point) = 0;
    // Presses and releases the key with its modifiers for the process, which must own the focused
    // window: keys go where the focus is, so false (and nothing typed) when it does not, or when the
    // key cannot be typed on this keyboard.
    virtual bool postKey(pid_t pid, QKeyCombination key) = 0;

    // Reports left-button drags and releases of every client until the monitor is destroyed. The desktop is
    // watched only while a monitor lives, so that an idle pointer wakes nothing.
    std::unique_ptr<GlobalDragMonitor> addGlobalDragMonitor() {
        std::unique_ptr<GlobalDragMonitor> monitor(new GlobalDragMonitor(*this));
        m_dragMonitors.append(monitor.get());
        if (m_dragMonitors.size() == 1) setDragMonitoring(true);
        return monitor;
    }
    bool isDragMonitoring() const { return !m_dragMonitors.isEmpty(); }

    // Reports button presses of every client until the monitor is destroyed; the desktop's buttons are
    // watched for it only while a monitor lives.
    std::unique_ptr<GlobalMouseDownMonitor> addGlobalMouseDownMonitor() {
        std::unique_ptr<GlobalMouseDownMonitor> monitor(new GlobalMouseDownMonitor(*this));
        m_mouseDownMonitors.append(monitor.get());
        if (m_mouseDownMonitors.size() == 1) setMouseDownMonitoring(true);
        return monitor;
    }
    bool isMouseDownMonitoring() const { return !m_mouseDownMonitors.isEmpty(); }

protected:
    Input() = default;
    // The backend starts or stops watching the desktop's left button.
    virtual void setDragMonitoring(bool on) = 0;
    virtual void setMouseDownMonitoring(bool on) { Q_UNUSED(on); }
    void deliverMouseDown() {
        for (GlobalMouseDownMonitor* monitor : QList(m_mouseDownMonitors))
            if (m_mouseDownMonitors.contains(monitor)) Q_EMIT monitor->mouseDown();
    }
    void deliverLeftMouseDragged() {
        for (GlobalDragMonitor* monitor : QList(m_dragMonitors))
            if (m_dragMonitors.contains(monitor)) Q_EMIT monitor->leftMouseDragged();
    }
    void deliverLeftMouseUp() {
        for (GlobalDragMonitor* monitor : QList(m_dragMonitors))
            if (m_dragMonitors.contains(monitor)) Q_EMIT monitor->leftMouseUp();
    }

private:
    friend class GlobalDragMonitor;
    friend class GlobalMouseDownMonitor;
    void removeDragMonitor(GlobalDragMonitor* monitor) {
        if (m_dragMonitors.removeAll(monitor) > 0 && m_dragMonitors.isEmpty()) setDragMonitoring(false);
    }
    void removeMouseDownMonitor(GlobalMouseDownMonitor* monitor) {
        if (m_mouseDownMonitors.removeAll(monitor) > 0 && m_mouseDownMonitors.isEmpty()) setMouseDownMonitoring(false);
    }

    QList<GlobalDragMonitor*> m_dragMonitors;
    QList<GlobalMouseDownMonitor*> m_mouseDownMonitors;
};

inline GlobalDragMonitor::~GlobalDragMonitor() {
    if (m_input) m_input->removeDragMonitor(this);
}

inline GlobalMouseDownMonitor::~GlobalMouseDownMonitor() {
    if (m_input) m_input->removeMouseDownMonitor(this);
}

} // namespace platform
