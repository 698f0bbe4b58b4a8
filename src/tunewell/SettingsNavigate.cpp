#include "tunewell/SettingsNavigate.h"

#include <QObject>
#include <QWidget>

namespace tunewell {

namespace {

// Held as a child of the view that installed it, so it goes with that view.
class NavigateHolder : public QObject {
public:
    NavigateHolder(QObject* owner, SettingsNavigate action)
        : QObject(owner)
        , action(std::move(action)) {}
    SettingsNavigate action;
};

NavigateHolder* holderOf(const QWidget* view) {
    for (QObject* child : view->children())
        if (auto* holder = dynamic_cast<NavigateHolder*>(child)) return holder;
    return nullptr;
}

} // namespace

void setSettingsNavigate(QWidget* root, SettingsNavigate action) {
    if (!root) return;
    delete holderOf(root);
    if (action) new NavigateHolder(root, std::move(action));
}

SettingsNavigate settingsNavigate(const QWidget* view) {
    for (const QWidget* around = view; around; around = around->parentWidget())
        if (const NavigateHolder* holder = holderOf(around)) return holder->action;
    return [](int, const std::optional<QString>&) {};
}

} // namespace tunewell
