#pragma once

#include <QPoint>
#include <QWidget>

#include <optional>

namespace paneforge {

// A borderless, translucent window that floats above everything and on every desktop. It can take focus
// and be dragged by its background while movable; while not interactive it lets every input through and
// never takes focus.
class TopmostWindow : public QWidget {
    Q_OBJECT
public:
    explicit TopmostWindow(QWidget* parent = nullptr);

    bool isMovable() const { return m_movable; }
    void setMovable(bool movable) { m_movable = movable; }
    bool isInteractive() const { return m_interactive; }
    void setInteractive(bool interactive);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_movable = true;
    bool m_interactive = true;
    std::optional<QPoint> m_dragOffset;
};

} // namespace paneforge
