#pragma once

#include "panels/previews/WindowPreviewPanelContent.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace quayline {

class QuaylineService;
class ReridePanelState;

// What fills the Reride panel: the shared preview content as a strip of the highlighted app's cards under its
// header, fed from the panel state, without keyboard navigation of its own (Reride's keys are its controller's).
// Nothing is drawn while the state has no screen.
class ReridePanelContent : public QWidget {
    Q_OBJECT
public:
    struct Callbacks {
        std::function<void(qint64 windowId)> onWindowSelected;
        std::function<void(qint64 windowId)> onWindowHovered;
        std::function<void()> onDismiss;
        std::function<void(qint64 windowId)> onCardAppeared;
    };

    ReridePanelContent(ReridePanelState& state, QuaylineService& quaylineService, Callbacks callbacks,
                       QWidget* parent = nullptr);
    ~ReridePanelContent() override;

    ReridePanelState* state() const { return m_state; }
    const Callbacks& callbacks() const { return m_callbacks; }
    // The shared preview content inside; null while the state has no screen.
    WindowPreviewPanelContent* content() const { return m_content; }

private:
    void rebuild();
    WindowPreviewPanelContent::Inputs contentInputs() const;

    QPointer<ReridePanelState> m_state;
    QPointer<QuaylineService> m_quaylineService;
    Callbacks m_callbacks;
    QPointer<WindowPreviewPanelContent> m_content;
};

} // namespace quayline
