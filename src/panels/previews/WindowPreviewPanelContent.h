#pragma once

#include "core/ProcessStats.h"
#include "dock/bar/KeyboardInputRouter.h"
#include "model/DockItemIconPresentation.h"
#include "model/PreviewConfiguration.h"
#include "panels/previews/PreviewKeyboardCommands.h"
#include "panels/previews/PreviewPanelRowLayoutItem.h"
#include "panels/previews/PreviewScrollGestures.h"
#include "panels/previews/WindowPreviewPanelFlowGrid.h"
#include "panels/previews/WindowPreviewPanelLayout.h"
#include "platform/Displays.h"
#include "platform/RunningApp.h"
#include "services/window/WindowPreview.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <variant>

class QScrollArea;
class QVBoxLayout;

namespace quayline {

class DockNavController;
class PreviewCardActions;
class PreviewCardPanelState;
class PreviewCompactList;
class PreviewPanelPeekAndDrag;
class QuaylineService;
class ScrollWheelTracker;
class SpringValueAnimation;
class WindowPreviewCard;

// What the panel scrolls into view for its selection: a card by its window id, or a row of the flow grid by
// its identifier ("window-preview-flow-row-N").
using PreviewScrollTarget = std::variant<qint64, QString>;

// The one view that shows a set of window previews inside a floating panel, for the dock's icons, the window
// switcher and Reride: the loading and empty states, a strip or a flow grid of cards, or the compact list, under
// an optional app header. It keeps the keyboard selection in view, holds the panel's key handling while it is on
// screen and drops the cards that an action of its own took away. Main thread.
class WindowPreviewPanelContent : public QWidget {
    Q_OBJECT
public:
    // What a host sets; everything else starts afresh with each content.
    struct Inputs {
        DockNavController* navController = nullptr;
        std::optional<int> keyboardIndex;
        KeyboardInputRouter* keyboardInputRouter = nullptr; // none: the panel takes no keys
        // None: the panel neither peeks, lets cards be dragged out nor turns scrolling into window actions.
        QuaylineService* quaylineService = nullptr;
        SharedIconImage appIcon;
        QString appName;
        QList<QColor> highlightColors; // empty: the name in plain text
        std::optional<platform::DisplayInfo> screen;
        std::optional<platform::RunningApp> runningApp;
        std::optional<ProcessStats> prefetchedProcessStats;
        std::optional<qint64> selectedWindowId;
        bool showsHeader = true;
        double compactWidth = 240;
        WindowPreviewPanelLayout layout = WindowPreviewPanelLayout::strip;
        std::optional<double> maxViewportWidth;
        bool fitsCompactContentHeight = false;
        // In the grid layout: a ring this wide around the cards where what they draw beyond their bounds (the
        // selection's growth, shadows) still shows, also while they scroll. It widens the content on every side;
        // the host takes it off its own padding.
        double overflowOutset = 0;
        PreviewConfiguration configuration;
        QSet<QString> externallyRemovedPreviewIds;
        std::function<QList<WindowPreview>()> onRefreshPreviews;
        std::function<void(qint64 windowId)> onWindowSelected;
        std::function<void(qint64 windowId)> onWindowHovered;
        std::function<void()> onDismiss;
        std::function<void(const PreviewPanelRows& rows)> onRowLayoutChange;
        std::function<void(qint64 windowId)> onCardAppeared;
        std::optional<QList<WindowPreview>> sourcePreviews; // none while they load
    };

    // What the content shows below its header.
    enum class Shown { loading, empty, strip, grid, compactList };

    static constexpr double defaultHeaderIconSize = 22;
    static constexpr double headerSpacing = 6;
    static constexpr double headerHoverOpacity = 0.7;
    static constexpr double compactMaxWidth = 360;
    static constexpr double selectionScrollResponse = 0.125;
    static constexpr double selectionScrollDamping = 0.85;

    explicit WindowPreviewPanelContent(Inputs inputs, QWidget* parent = nullptr);
    ~WindowPreviewPanelContent() override;

    const Inputs& inputs() const { return m_inputs; }
    const PreviewConfiguration& configuration() const { return m_inputs.configuration; }
    // The host's new inputs; the panel's own state stays.
    void setInputs(Inputs inputs);
    void setSourcePreviews(std::optional<QList<WindowPreview>> previews);
    void setSelectedWindowId(std::optional<qint64> windowId);
    void setExternallyRemovedPreviewIds(QSet<QString> ids);

    // The previews without those this panel or its host removed, in their order.
    QList<WindowPreview> visiblePreviews() const;
    // The host's selected window, else the dock navigation's selection while this panel is the one it asked for;
    // not checked against the list.
    std::optional<int> keyboardSelectedIndex() const;
    const QSet<QString>& locallyRemovedPreviewIds() const { return m_locallyRemoved; }
    bool isCompact() const;
    Shown shown() const { return m_shown; }
    bool showsAppHeader() const;
    double appHeaderIconSize() const;
    // 0.72 of the screen's visible height, at least a picture's height; 504 without any screen.
    double maxPanelHeight() const;
    double compactContentHeight() const;
    WindowPreviewPanelFlowGrid::Inputs flowGridInputs() const;
    const WindowPreviewPanelFlowGrid::Measurement& measurement() const { return m_measurement; }
    // What scrolling to the selection aims at now; none without a valid selection.
    std::optional<PreviewScrollTarget> selectionScrollTarget() const;
    // What the panel last scrolled to, and whether that was animated.
    const std::optional<PreviewScrollTarget>& lastScrollTarget() const { return m_lastScrollTarget; }
    bool lastScrollAnimated() const { return m_lastScrollAnimated; }

    // As a click on the header does: the first card's app comes forward and the panel closes, or a windowless
    // app's placeholder is chosen.
    void clickHeader();
    bool isHeaderHovered() const { return m_headerHovered; }
    QWidget* header() const { return m_header; }
    QWidget* body() const { return m_body; }
    QScrollArea* scrollArea() const { return m_scroll; }
    QList<WindowPreviewCard*> cards() const;
    WindowPreviewCard* card(qint64 windowId) const;
    PreviewCardPanelState& cardPanel() const { return *m_cardPanel; }
    PreviewCardActions& actions() const { return *m_actions; }
    // The key registration while the panel holds its keys; none before it shows and after it hid.
    const KeyboardInputRouter::Registration* keyRegistration() const;
    // The compact list while it is shown.
    PreviewCompactList* compactList() const;
    // The strip's scroll gesture watcher: only over the strip column, with a scroll action set.
    ScrollWheelTracker* scrollGestureTracker() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void installActions();
    void watchNavigation();
    void rebuild();
    Shown decideShown(const QList<WindowPreview>& visible) const;
    void rebuildHeader();
    void showHeaderWithStripColumn();
    void rebuildBody(const QList<WindowPreview>& visible);
    void buildCards(const QList<WindowPreview>& visible, QWidget* document);
    void placeCards(const QList<WindowPreview>& visible);
    void readKeyboardSelection();
    void selectionChanged();
    void visibleIdsChanged();
    void scrollToSelection(bool animated);
    void scrollTo(const PreviewScrollTarget& target, bool animated);
    void reportCardsOnScreen();
    void registerKeys();
    void preparePeekAndDrag();
    void updateScrollGestures();
    void performCardAction(PreviewAction action, const WindowPreview& preview);
    std::optional<QRectF> visibleFrame() const;
    double overflowOutset() const;
    QMargins overflowMargins() const;
    void fitCompactScrollHeight();

    Inputs m_inputs;
    std::shared_ptr<PreviewCardPanelState> m_cardPanel;
    std::unique_ptr<PreviewCardActions> m_actions;
    std::unique_ptr<PreviewPanelPeekAndDrag> m_peekAndDrag;
    QSet<QString> m_locallyRemoved;
    PreviewKeyboardCommands m_keys;
    std::shared_ptr<MutableBox<PreviewScrollGestureState>> m_scrollGestureState =
        std::make_shared<MutableBox<PreviewScrollGestureState>>();
    QPointer<ScrollWheelTracker> m_scrollTracker;
    bool m_headerHovered = false;

    Shown m_shown = Shown::loading;
    QList<qint64> m_visibleIds;
    std::optional<int> m_selectedIndex;
    WindowPreviewPanelFlowGrid::Measurement m_measurement;
    QList<QRectF> m_rowRects;
    std::map<qint64, QPointer<WindowPreviewCard>> m_cards;
    std::set<qint64> m_cardsOnScreen;
    std::optional<PreviewScrollTarget> m_lastScrollTarget;
    bool m_lastScrollAnimated = false;
    bool m_appeared = false;

    QVBoxLayout* m_column = nullptr;
    QWidget* m_header = nullptr;
    QWidget* m_body = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_document = nullptr;
    QPointer<PreviewCompactList> m_compactList;
    SpringValueAnimation* m_scrollMotion = nullptr;
    QPoint m_scrollFrom;
    QPoint m_scrollTo;
    QPointer<DockNavController> m_watchedNavigation;
};

} // namespace quayline
