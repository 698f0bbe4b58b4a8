#pragma once

#include "dock/bar/DockNode.h"
#include "platform/Displays.h"

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

namespace quayline {

class DockNavController;

// Wraps a dock icon for keyboard navigation: while navigation runs on this dock's screen the icons that are
// not focused are dimmed (and grey when they cannot be previewed), the focused one is drawn above its
// neighbours, and a newly focused icon is scrolled to the middle of the row. The node's identity is the
// icon's id, the target of that scroll.
class KeyboardFocusableIcon final : public DockNode {
public:
    struct Inputs {
        QString iconId;
        std::optional<int> index; // none: not reached by keyboard navigation
        bool isPreviewable = true;
        DockNavController* controller = nullptr;
        double iconSize = 48; // carried
        // The screen this dock's panels open on.
        std::optional<platform::DisplayInfo> panelScreen;
    };

    // How the icon is drawn in one situation.
    struct Look {
        double opacity = 1;
        double saturation = 1;
        double zIndex = 0;
        bool operator==(const Look&) const = default;
    };
    static Look lookFor(bool navigatedHere, bool focused, bool isPreviewable);

    // What the icon reads of its navigation controller.
    struct NavigationState {
        bool isActive = false;
        std::optional<int> focusIndex;
        bool isActiveScreen = false; // for this dock's panel screen
    };

    KeyboardFocusableIcon(Inputs inputs, std::unique_ptr<DockNode> content);
    ~KeyboardFocusableIcon() override;

    const Inputs& inputs() const { return m_inputs; }
    void setInputs(Inputs inputs);
    DockNode* content() const { return children().empty() ? nullptr : children().front().get(); }
    const Look& look() const { return m_look; }

    // Sizes the content to the node's bounds.
    void layoutContent();

    // The controller's state changed; `focusIndexChanged` when its focus index did (which may scroll).
    void navigationChanged(const NavigationState& state, bool focusIndexChanged);

    bool paintChangesPainter() const override { return false; } // draws nothing of its own
    bool drawsNothingOfItsOwn() const override { return true; }

protected:
    void sizeChanged(const QSizeF& oldSize) override;
    void finishLayer(QImage& raster) const override;
    bool desaturatesChildren() const override;

private:
    void applyGrey();
    static bool drawsThroughLayersAlone(const DockNode& node);
    void connectController();
    NavigationState readController() const;

    Inputs m_inputs;
    // The controller may go first; the icon then counts as not navigated.
    QPointer<DockNavController> m_controller;
    Look m_look;
    bool m_greyThroughLayers = false;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace quayline
