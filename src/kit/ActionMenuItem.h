#pragma once

#include <QAction>

#include <functional>

namespace quayline {

// A menu item that runs its handler when chosen, so that menus can be built from closures.
class ActionMenuItem : public QAction {
    Q_OBJECT
public:
    ActionMenuItem(const QString& title, std::function<void()> handler, QObject* parent = nullptr);

    // Runs the handler; choosing the item calls it.
    void fire();

private:
    std::function<void()> m_handler;
};

} // namespace quayline
