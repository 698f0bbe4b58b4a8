#pragma once

#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <optional>

namespace platform {
class Platform;
}

namespace quayline {

// The frame around every panel's content: it dismisses the panel once the pointer has left both the panel
// and its anchor. Leaving starts a wait of the setting `panelDismissDelay`, so that the pointer can cross from
// the anchor to the panel; the dismissal runs only when the pointer is still in neither after it.
class DismissalContainer : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        std::optional<QRectF> anchorRect;           // screen coordinates, bottom-left origin
        std::function<bool()> isAnchorStillHovered; // empty: the anchor counts as left
        std::function<void()> onDismiss;
        bool retainOriginalFrame = false;
    };

    DismissalContainer(platform::Platform& platform, Inputs inputs, QWidget* content, QWidget* parent = nullptr);
    ~DismissalContainer() override;

    const Inputs& inputs() const { return m_inputs; }
    QWidget* content() const { return m_content; }
    bool isPointerInside() const { return m_pointerInside; }
    bool isDismissalPending() const { return m_pending.has_value(); }

    // Tells the container that the pointer may have left the anchor; the panel's own leave does the same.
    void anchorHoverChanged();
    // What the window's enter and leave events report; public for the anchor-less pointer paths and tests.
    void setPointerInside(bool inside);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool anchorHovered() const;
    void evaluate();
    void cancelPending();

    platform::Platform& m_platform;
    Inputs m_inputs;
    QPointer<QWidget> m_content;
    bool m_pointerInside = false;
    std::optional<quint64> m_pending; // the scheduled check
};

} // namespace quayline
