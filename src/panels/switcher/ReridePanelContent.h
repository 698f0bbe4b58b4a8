#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

namespace quayline {

class QuaylineService;
class ReridePanelState;

// What fills the Reride panel: the highlighted app's previews from the panel state, as a strip of window cards
// with the app header. Nothing is drawn while the state has no screen. Rebuilt as the state changes.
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

private:
    void rebuild();

    QPointer<ReridePanelState> m_state;
    QPointer<QuaylineService> m_quaylineService;
    Callbacks m_callbacks;
};

} // namespace quayline
