#include "panels/switcher/ReridePanelContent.h"

#include "panels/switcher/ReridePanelState.h"
#include "services/window/QuaylineService.h"

namespace quayline {

ReridePanelContent::ReridePanelContent(ReridePanelState& state, QuaylineService& quaylineService, Callbacks callbacks,
                                       QWidget* parent)
    : QWidget(parent)
    , m_state(&state)
    , m_quaylineService(&quaylineService)
    , m_callbacks(std::move(callbacks)) {
    for (auto signal : {&ReridePanelState::previewsChanged, &ReridePanelState::selectedWindowIdChanged,
                        &ReridePanelState::screenChanged, &ReridePanelState::appIconChanged,
                        &ReridePanelState::appNameChanged, &ReridePanelState::showsHeaderChanged})
        connect(&state, signal, this, &ReridePanelContent::rebuild);
    rebuild();
}

ReridePanelContent::~ReridePanelContent() = default;

void ReridePanelContent::rebuild() {
    setVisible(m_state && m_state->screen().has_value());
}

} // namespace quayline
