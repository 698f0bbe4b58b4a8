#pragma once

#include "dock/DockSlideSpring.h"
#include "dock/bar/DockNode.h"
#include "dock/magnification/DockFrameTicker.h"
#include "platform/Scheduler.h"
#include "settings/store/DockPosition.h"

#include <QObject>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
class Platform;
}

namespace quayline {

class WidgetStackDeckHint;

// The card deck of a stack tile that shows two or more widgets: the active widget's card in front, the others
// behind it, smaller and invisible at rest. A pointer resting on the tile fans the next two out away from the
// dock edge; a page turn sinks the old front card toward the dock edge (forward) or raises the new one from it
// (backward). Cards are the tile's nodes, each a card of its own around a cached face image: a frame of the deck
// only moves, scales and fades them on the dock's frame clock and paints no face again. The front card hides the
// cards behind it, whatever its card lets through: only what peeks out past its outline shows. Main thread.
class WidgetStackDeck final : public DockNode {
public:
    enum class Override { dockSide, hiddenAtRest };

    // Distance is in points away from the dock edge.
    struct Placement {
        double distance = 0;
        double scale = 1;
        double opacity = 1;
        int order = 5;
        bool operator==(const Placement&) const = default;
    };

    struct Inputs {
        int count = 0;
        int activeIndex = 0;
        int direction = 1; // of the last page step: negative is backward
        DockPosition dockPosition = DockPosition::bottom;
        double crossExtent = 48;
        // The corner radius of a card's outline, in the deck's coordinates.
        double cardRadius = 0;
        WidgetStackDeckHint* hint = nullptr;
        // Builds card i, laid out over the deck's bounds.
        std::function<std::unique_ptr<DockNode>(int index)> card;
        // Whether the panel host shows any panel now; unset: none.
        std::function<bool()> panelShown;
    };

    static constexpr double pageResponse = 0.46, pageDamping = 0.84;
    static constexpr double revealResponse = 0.42, revealDamping = 0.8, revealDelay = 0.05;
    static constexpr double settleDelay = 0.42;
    static constexpr double fadeInDuration = 0.22;
    static constexpr int visibleDepth = 2;
    static constexpr double revealDwell = 0.3;
    static constexpr double unmountDelay = 0.5;

    WidgetStackDeck(platform::Platform& platform, Inputs inputs,
                    QString identifier = QStringLiteral("widgetStackDeck"));
    ~WidgetStackDeck() override;

    const Inputs& inputs() const { return m_inputs; }
    // New inputs; a changed active index turns the page (animated unless `animated` is false).
    void setInputs(Inputs inputs, bool animated = true);

    int frontIndex() const;
    int depth(int index) const;
    std::vector<int> mountedIndices() const;
    Placement cardGeometry(int index) const;
    static QPointF scaleAnchor(DockPosition position, const QSizeF& size);
    static QPointF farDirection(DockPosition position);
    // How far past the front card's far edge a card behind it is drawn at most: the farthest revealed one, lifted
    // by the hint.
    static double farReach(double crossExtent);

    void shown();
    void pointerChanged(bool hovering);
    void reveal();
    void conceal();
    void pageChanged(int index, bool animated = true);
    int bumpGeneration(int index);
    void settle(int index, int generation);
    void fadeInCard(int index, int generation);

    bool isRevealed() const { return m_isRevealed; }
    bool isDeckMounted() const { return m_isDeckMounted; }
    std::optional<Override> override(int index) const;
    // The mounted card's node; none for a card out of the tree.
    DockNode* cardNode(int index) const;
    // Where card i is drawn now, on its way to cardGeometry.
    Placement drawnPlacement(int index) const;
    bool isAnimating() const;

    void paint(QPainter& painter) const override;

protected:
    void sizeChanged(const QSizeF& oldSize) override;

private:
    struct Animation {
        enum class Kind { none, spring, easeOut } kind = Kind::none;
        double response = 0; // spring response or ease duration, already at the animation speed
        double damping = 1;
    };
    struct Motion {
        DockSlideSpring spring{0};
        double easeFrom = 0, easeTo = 0, easeStart = 0, easeDuration = 0;
        bool easing = false;
        double value(double now) const;
        void moveTo(double target, const Animation& animation, double now);
        bool isMoving(double now) const;
    };
    struct Card {
        DockNode* node = nullptr;
        Motion distance, scale, opacity;
    };

    double now() const;
    Animation scaled(Animation::Kind kind, double response, double damping = 1) const;
    // Moves every mounted card to its placement with the animation, mounting and unmounting as needed.
    void apply(const Animation& animation);
    void later(double seconds, std::function<void()> work, std::optional<platform::Scheduler::Token>* slot = nullptr);
    void cancel(std::optional<platform::Scheduler::Token>& slot);
    void draw();
    bool onFrame();

    platform::Platform& m_platform;
    Inputs m_inputs;
    std::optional<int> m_front;
    std::map<int, Override> m_overrides;
    std::map<int, int> m_overrideGenerations;
    bool m_isRevealed = false;
    bool m_isDeckMounted = false;
    bool m_isPointerOver = false;
    std::optional<platform::Scheduler::Token> m_revealWork;
    std::optional<platform::Scheduler::Token> m_unmountWork;
    // Settles, fades and next-turn steps; cancelled with the deck.
    std::vector<platform::Scheduler::Token> m_pending;
    std::map<int, Card> m_cards;
    DockFrameTicker m_ticker;
    QMetaObject::Connection m_hintConnection;
};

} // namespace quayline
