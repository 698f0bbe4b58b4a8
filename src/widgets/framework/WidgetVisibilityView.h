#pragma once

#include <QObject>
#include <QPointer>
#include <QWindow>

#include <optional>

namespace quayline {

// Whether a widget can be seen, for the timelines and ticks that must stop while it can't. X11 has no
// occlusion state, so visible means: attached to a window that is mapped and exposed, on screen, on a
// dock that is not auto-hidden, and not scrolled out of the bar. The window is watched here; the other
// three are told by the tile that shows the widget. The first report after attaching always comes; later
// ones only on a change.
class WidgetVisibilityView : public QObject {
    Q_OBJECT
    // No change signal of its own: `visibilityChanged` is the report.
    Q_PROPERTY(bool isVisible READ isVisible)

public:
    explicit WidgetVisibilityView(QObject* parent = nullptr);
    ~WidgetVisibilityView() override;

    // Moves to a window (null: none). Leaving a window only drops the watch and reports nothing.
    void attach(QWindow* window);
    QWindow* window() const { return m_window; }

    // A window property (bool) that a dock sets on its window while its bar is slid off the screen: every widget
    // drawn in that window counts as auto-hidden then.
    static constexpr const char* dockSlidOffscreenProperty = "quaylineDockSlidOffscreen";

    void setOnScreen(bool onScreen);
    void setDockAutoHidden(bool autoHidden);
    void setScrolledOut(bool scrolledOut);

    // The last report; false before the first.
    bool isVisible() const { return m_lastReported.value_or(false); }
    std::optional<bool> lastReported() const { return m_lastReported; }

Q_SIGNALS:
    void visibilityChanged(bool visible);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void evaluate();
    void detach();

    QPointer<QWindow> m_window;
    QMetaObject::Connection m_visibleConnection;
    QMetaObject::Connection m_destroyedConnection;
    bool m_onScreen = true;
    bool m_dockAutoHidden = false;
    bool m_scrolledOut = false;
    std::optional<bool> m_lastReported;
};

} // namespace quayline
