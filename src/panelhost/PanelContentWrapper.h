#pragma once

#include "core/MutableBox.h"
#include "kit/DockBackgroundConfiguration.h"
#include "panelhost/PanelResizeAnimator.h"
#include "settings/store/PanelPresentationStyle.h"

#include <QPointF>
#include <QPointer>
#include <QSizeF>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QScrollArea;

namespace platform {
class Platform;
}

namespace quayline {

// The frame the host gives every panel's content: a vertical scroll view without scrollers, clamped to the panel's
// largest size, sized to the content (at once until the entrance has been presented, animated afterwards), on the
// panel background, clipped to the panel's rounded shape. It reports each new clamped content size to the host
// and tells its content `panelMaxContentHeight` and `panelScrollProxy` (PanelEnvironment). Main thread.
class PanelContentWrapper : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        QPointF scaleAnchor{0.5, 1.0}; // the unit point towards the anchor, y downwards
        QSizeF maxSize;
        DockBackgroundConfiguration backgroundConfiguration;
        double presentationSpeed = 0.26; // the entrance's duration in seconds
        PanelPresentationStyle presentationStyle = PanelPresentationStyle::scale;
        bool showsBackground = false;
        bool allowsScrolling = false;
        bool animatesPresentation = true;
        std::function<void(const QSizeF&)> onSizeChange;
        // Runs once the entrance has been presented: the host lets the panel's moves animate from then on.
        std::function<void()> onPresented;
        // The host's entrance and exit, put on the wrapper; it calls `presented` when the entrance has been shown.
        // Without one the entrance counts as presented when the wrapper is first shown.
        std::function<void(PanelContentWrapper& wrapper, std::function<void()> presented)> presentationEffect;
    };

    PanelContentWrapper(platform::Platform& platform, Inputs inputs, QWidget* content, QWidget* parent = nullptr);
    ~PanelContentWrapper() override;

    const Inputs& inputs() const { return m_inputs; }
    QWidget* content() const { return m_content; }
    QScrollArea* scrollView() const { return m_scroll; }
    // The panel's shape: background and clip, at the size shown now.
    QWidget* panelView() const;

    // The size the panel takes; absent until the content has reported one.
    const std::optional<QSizeF>& displaySize() const { return m_displaySize; }
    bool hasAppeared() const { return m_appeared->value; }
    bool isResizeAnimating() const { return m_resize.isRunning(); }
    // The content has asked for a size it has not reported yet: the report waits for the event loop.
    bool hasPendingSize() const;
    // How long a resize after the entrance takes at `speed`; none when it does not animate. The curve goes through
    // the speed rule twice: at s it plays over 0.35 / (s x s).
    static std::optional<double> resizeAnimationDuration(double speed);

    // The entrance has been presented: later size changes animate.
    void presented();
    // Measures the content and reports a new size now, not on the next turn: the host places its window with it
    // within the show.
    void reportContentSize() { contentSizeChanged(); }

    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    class PanelShape;
    class CornerClip;

    QSizeF measuredContentSize() const;
    void contentSizeChanged();
    void setDisplaySize(const QSizeF& size, std::optional<double> animation);
    void layoutPanel();

    platform::Platform& m_platform;
    Inputs m_inputs;
    QPointer<QWidget> m_content;
    PanelShape* m_panel = nullptr;
    QScrollArea* m_scroll = nullptr;
    CornerClip* m_clip = nullptr;
    double m_cornerRadius = 22;
    // A box, so that flipping it redraws nothing.
    std::shared_ptr<MutableBox<bool>> m_appeared = std::make_shared<MutableBox<bool>>(false);
    std::optional<QSizeF> m_displaySize;
    std::optional<QSizeF> m_reportedSize;
    // The size drawn now, which follows displaySize through the resize animation.
    QSizeF m_shownSize;
    PanelResizeAnimator m_resize;
};

} // namespace quayline
