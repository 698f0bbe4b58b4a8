#pragma once

#include "core/SpringValueAnimation.h"
#include "panels/previews/PreviewCardControlBar.h"
#include "panels/previews/PreviewCardRules.h"
#include "panels/previews/PreviewListPresence.h"
#include "services/window/WindowPreview.h"

#include <QPainterPath>
#include <QWidget>

#include <functional>
#include <memory>

namespace quayline {

class PreviewCardPanelState;
class WindowThumbnailImage;

// One window's card in a preview panel: its thumbnail with the control bars above and below it (or laid over it),
// on a rounded translucent plate that lights up while the card is selected or hovered and rings the focused
// window, with two shadows and a slight growth while highlighted. A click chooses the window.
class WindowPreviewCard : public QWidget {
    Q_OBJECT
public:
    static constexpr double padding = 6;
    static constexpr double barGap = 4;
    static constexpr double embeddedBarInset = 8;
    static constexpr double embeddedBarEdge = 4;
    static constexpr double hairlineInset = 0.875;
    static constexpr double hairlineWidth = 1.75;
    static constexpr double hairlineOpacity = 0.1;
    static constexpr double focusRingInset = 1.25;
    static constexpr double focusRingWidth = 2.5;
    static constexpr double highlightedScale = 1.015;
    static constexpr double highlightResponse = 0.2;
    static constexpr double highlightDamping = 0.85;
    // Pointer travel past which a press becomes a drag of the window out of the panel, not a tap.
    static constexpr double dragSlack = PreviewCardRules::dragSlack;
    static constexpr double draggedOpacity = PreviewCardRules::draggedOpacity;

    // One of the cards of a panel, at `index` of its list.
    WindowPreviewCard(WindowPreview preview, std::shared_ptr<PreviewCardPanelState> panel, int index,
                      QWidget* parent = nullptr);
    // A dock preview card of its own, reporting a click to `onSelected`.
    WindowPreviewCard(WindowPreview preview, std::function<void(qint64)> onSelected, QWidget* parent = nullptr);
    ~WindowPreviewCard() override;

    const WindowPreview& preview() const { return m_preview; }
    // The same window with a newer picture, title or state.
    void setPreview(WindowPreview preview);
    int index() const { return m_index; }
    void setIndex(int index);
    // As a click does.
    void select();

    // The picture as drawn: the window's image fitted into the thumbnail, scaled once per image.
    const QImage& thumbnail() const;
    const WindowThumbnailImage& picture() const { return *m_picture; }
    QRectF thumbnailRect() const;
    // The vertical centre of the thumbnail, which lines cards of different heights up.
    double imageCenterY() const { return thumbnailRect().center().y(); }
    PreviewCardControlBar* bar(PreviewCardEdge edge) const {
        return edge == PreviewCardEdge::top ? m_topBar : m_bottomBar;
    }
    // What the bar of an edge is told: the flags only for the elements on that edge.
    PreviewCardControlBar::Inputs barInputs(PreviewCardEdge edge) const;

    bool isHighlighted() const { return m_highlighted; }
    // 0 at rest, 1 highlighted; passes through the values between while the change animates.
    double highlightProgress() const { return m_highlight.value(); }
    double scale() const;
    // 1 at rest; draggedOpacity while its window is dragged out, passing through the values between.
    double dragOpacity() const { return m_dragFade.value(); }
    // How far the card stands in its list while it comes or goes; drawn into its opacity and scale.
    PreviewListPresence& presence() { return m_presence; }
    const PreviewListPresence& presence() const { return m_presence; }
    bool showsFocusRing() const;
    double cornerRadius() const;
    double thumbnailCornerRadius() const;
    // Where the card takes clicks and hover: its rounded plate.
    QPainterPath hitShape() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void refreshBars();
    void placeContent();
    void readHighlight(bool animate);
    void hoverMoved();
    void hoverEnded();
    void readDragging(bool animate);
    PreviewCardControlBar* makeBar(PreviewCardControlBar::Inputs inputs, QWidget* titleElement);
    // The title element of a bar with `inputs`, brought up to date: `held` while it is of the kind wanted, else a
    // new one; none without a title.
    QWidget* titleElement(const PreviewCardControlBar::Inputs& inputs, QWidget* held);

    WindowPreview m_preview;
    std::shared_ptr<PreviewCardPanelState> m_panel;
    int m_index = 0;
    WindowThumbnailImage* m_picture = nullptr;
    PreviewCardControlBar* m_topBar = nullptr;
    PreviewCardControlBar* m_bottomBar = nullptr;
    bool m_highlighted = false;
    bool m_hovering = false;
    bool m_pressed = false;
    // The left press's global point while the button is held, and whether the pointer went past the slack.
    std::optional<QPointF> m_pressPoint;
    bool m_dragging = false;
    SpringValueAnimation m_highlight{0};
    SpringValueAnimation m_dragFade{1};
    PreviewListPresence m_presence{*this};
};

} // namespace quayline
