#include "kit/ActionMenuItem.h"

namespace quayline {

ActionMenuItem::ActionMenuItem(const QString& title, std::function<void()> handler, QObject* parent)
    : QAction(title, parent)
    , m_handler(std::move(handler)) {
    connect(this, &QAction::triggered, this, &ActionMenuItem::fire);
}

void ActionMenuItem::fire() {
    if (m_handler) m_handler();
}

} // namespace quayline
