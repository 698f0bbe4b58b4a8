#pragma once

#include "model/PreviewConfiguration.h"
#include "panels/previews/PreviewPanelRowLayoutItem.h"
#include "services/window/WindowPreview.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <memory>

class QGridLayout;
class QLabel;

namespace quayline {

class PreviewCardPanelState;
class QuaylineService;
class WindowPreviewCard;
class WindowSwitcherPanelState;

// The switcher panel's root view: the session's cards in a grid, the selected one lit, or "No matches" when a
// search leaves nothing. It follows the panel state and draws nothing while the state has no screen.
class WindowSwitcherSessionPreviewPanelContent : public QWidget {
    Q_OBJECT
public:
    using Rows = QList<QList<PreviewPanelRowLayoutItem>>;
    struct Inputs {
        QuaylineService* quaylineService = nullptr;
        PreviewConfiguration configuration;
        std::function<void(qint64 windowId)> onWindowSelected;
        std::function<void(qint64 windowId)> onWindowHovered;
        std::function<void()> onDismiss;
        std::function<void(Rows rows)> onRowLayoutChange;
        std::function<void(qint64 windowId)> onCardAppeared;
    };
    static constexpr double outerPadding = 10;
    static constexpr double cardSpacing = 8;

    WindowSwitcherSessionPreviewPanelContent(WindowSwitcherPanelState& state, Inputs inputs,
                                             QWidget* parent = nullptr);
    ~WindowSwitcherSessionPreviewPanelContent() override;

    QList<WindowPreviewCard*> cards() const { return m_cards; }
    bool showsNoMatches() const;
    // The cards' rows as last reported, top row first.
    const Rows& rows() const { return m_rows; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void readSelection();
    void reportRows();
    int columns() const;

    WindowSwitcherPanelState& m_state;
    Inputs m_inputs;
    std::shared_ptr<PreviewCardPanelState> m_cardPanel;
    QGridLayout* m_grid = nullptr;
    QLabel* m_noMatches = nullptr;
    QList<WindowPreviewCard*> m_cards;
    Rows m_rows;
};

} // namespace quayline
