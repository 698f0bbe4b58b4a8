#pragma once

#include "core/MutableBox.h"
#include "model/PreviewConfiguration.h"
#include "services/window/WindowPreview.h"

#include <QObject>
#include <QPointF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace quayline {

// What the cards of one preview panel share: the panel's configuration, its selection and hover state, and the
// closures a card calls. Cards re-read their highlight when highlightInputsChanged is sent.
class PreviewCardPanelState : public QObject {
    Q_OBJECT
public:
    // The panel corner radius is read from its setting now.
    explicit PreviewCardPanelState(PreviewConfiguration configuration, QObject* parent = nullptr);

    const PreviewConfiguration& configuration() const { return m_configuration; }
    double panelCornerRadius() const { return m_panelCornerRadius; }
    void setPanelCornerRadius(double radius) { m_panelCornerRadius = radius; }

    const std::optional<int>& keyboardSelectedIndex() const { return m_keyboardSelectedIndex; }
    void setKeyboardSelectedIndex(std::optional<int> index);
    const std::optional<QString>& hoveredPreviewId() const { return m_hoveredPreviewId; }
    void setHoveredPreviewId(std::optional<QString> id);
    // The card last aimed at, for key commands; changing it redraws nothing.
    const std::shared_ptr<MutableBox<std::optional<QString>>>& keyHoveredPreviewId() const { return m_keyHovered; }
    // How many previews the panel shows: a focus ring needs at least two.
    int visibleWindowCount() const { return m_visibleWindowCount; }
    void setVisibleWindowCount(int count);
    // The dock's keyboard navigation, while active, leaves the highlight to the keyboard selection.
    bool isNavigationActive() const { return navigationActive && navigationActive(); }
    // Tells the cards that the navigation's state changed.
    void navigationChanged() { Q_EMIT highlightInputsChanged(); }

    std::function<bool()> navigationActive;
    std::function<void(qint64 windowId)> onWindowSelected;
    std::function<void(qint64 windowId)> onWindowHovered;
    std::function<void(qint64 windowId)> onCardAppeared;
    std::function<void(const WindowPreview& preview)> onMiddleClick;
    // The pointer rests on a card of the dock's panel while hovering shows the full-size peek.
    std::function<void(const WindowPreview& preview, QWidget* card)> onPeekRequested;
    std::function<void()> onPeekHidden;
    // A button of a card's control bar was clicked.
    std::function<void(PreviewAction action, const WindowPreview& preview)> onCardAction;
    // A card's drag gesture: every pointer move with the left button held after a press on the card, with the
    // distance from the press (global), and the release that ends a gesture that went past the tap's slack.
    std::function<void(const WindowPreview& preview, QWidget* card, QPointF translation)> onCardDragChanged;
    std::function<void(const WindowPreview& preview)> onCardDragEnded;

    // The card whose window is being dragged out; it is drawn faded.
    const std::optional<QString>& draggingPreviewId() const { return m_draggingPreviewId; }
    void setDraggingPreviewId(std::optional<QString> id);

Q_SIGNALS:
    void highlightInputsChanged();
    void draggingPreviewIdChanged();

private:
    PreviewConfiguration m_configuration;
    double m_panelCornerRadius = 22;
    std::optional<int> m_keyboardSelectedIndex;
    std::optional<QString> m_hoveredPreviewId;
    std::shared_ptr<MutableBox<std::optional<QString>>> m_keyHovered =
        std::make_shared<MutableBox<std::optional<QString>>>();
    int m_visibleWindowCount = 0;
    std::optional<QString> m_draggingPreviewId;
};

} // namespace quayline
