/*
 * Walks from a content up its parent chain and returns the first pin actions given; a source that
 * gives none is passed over.
 */
#include "panelhost/PanelPinActions.h"

#include <QWidget>

namespace quayline {

std::optional<PanelPinActions> panelPinActions(const QWidget* content) {
    for (const QWidget* view = content; view; view = view->parentWidget())
        if (const auto* source = dynamic_cast<const PanelPinActionsSource*>(view))
            if (std::optional<PanelPinActions> actions = source->panelPinActions()) return actions;
    return std::nullopt;
}

} // namespace quayline
