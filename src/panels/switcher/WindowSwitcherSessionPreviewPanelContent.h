#pragma once

#include "model/PreviewConfiguration.h"
#include "panels/previews/PreviewPanelRowLayoutItem.h"

#include <QList>
#include <QWidget>

#include <functional>

class QLabel;
class QVBoxLayout;

namespace quayline {

class QuaylineService;
class WindowPreviewCard;
class WindowPreviewPanelContent;
class WindowSwitcherPanelState;

// The switcher panel's root view: the shared preview content in its grid layout, or "No matches" when a search
// leaves nothing. It follows the panel state and draws nothing while the state has no screen.
class WindowSwitcherSessionPreviewPanelContent : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        QuaylineService* quaylineService = nullptr;
        PreviewConfiguration configuration;
        std::function<void(qint64 windowId)> onWindowSelected;
        std::function<void(qint64 windowId)> onWindowHovered;
        std::function<void()> onDismiss;
        std::function<void(const PreviewPanelRows& rows)> onRowLayoutChange;
        std::function<void(qint64 windowId)> onCardAppeared;
    };
    static constexpr double padding = 10;
    // Around the grid, within the padding, the edge cards' selection and shadows still show.
    static constexpr double clipOutset = 8;
    static constexpr double compactMaxWidth = 520;
    static constexpr double compactScreenFraction = 0.92;

    WindowSwitcherSessionPreviewPanelContent(WindowSwitcherPanelState& state, Inputs inputs, QWidget* parent = nullptr);
    ~WindowSwitcherSessionPreviewPanelContent() override;

    // Null while the state has no screen or shows "No matches".
    WindowPreviewPanelContent* previewContent() const { return m_content; }
    QList<WindowPreviewCard*> cards() const;
    bool showsNoMatches() const;

private:
    void rebuild();

    WindowSwitcherPanelState& m_state;
    Inputs m_inputs;
    QVBoxLayout* m_column = nullptr;
    WindowPreviewPanelContent* m_content = nullptr;
    QWidget* m_noMatches = nullptr;
};

} // namespace quayline
