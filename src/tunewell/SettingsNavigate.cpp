/*
 * Attaches a navigation action or a scroll target to a widget by giving it a small child object
 * that holds the value. Readers walk from a view up through its parent widgets, and the nearest
 * holder wins. Setting a scroll target also notifies the observers below the root, though not the
 * root itself.
 */
#include "tunewell/SettingsNavigate.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <vector>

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

class ScrollTargetHolder : public QObject {
public:
    using QObject::QObject;
    std::optional<QString> target;
};

// Looks at direct children only. The holders have no Q_OBJECT, so dynamic_cast has to tell them
// apart.
template <typename Holder> Holder* holderOf(const QWidget* view) {
    for (QObject* child : view->children())
        if (auto* holder = dynamic_cast<Holder*>(child)) return holder;
    return nullptr;
}

template <typename Holder> const Holder* nearestHolder(const QWidget* view) {
    for (const QWidget* around = view; around; around = around->parentWidget())
        if (const Holder* holder = holderOf<Holder>(around)) return holder;
    return nullptr;
}

} // namespace

void setSettingsNavigate(QWidget* root, SettingsNavigate action) {
    if (!root) return;
    delete holderOf<NavigateHolder>(root);
    if (action) new NavigateHolder(root, std::move(action));
}

// Returns a copy, so a caller can run the action even if that replaces or removes the holder.
SettingsNavigate settingsNavigate(const QWidget* view) {
    if (const NavigateHolder* holder = nearestHolder<NavigateHolder>(view)) return holder->action;
    return [](int, const std::optional<QString>&) {};
}

void setSettingsScrollTarget(QWidget* root, const std::optional<QString>& target) {
    if (!root) return;
    auto* holder = holderOf<ScrollTargetHolder>(root);
    // The holder stays when the target is cleared, so a cleared root still hides a target set
    // further out.
    if (!holder) holder = new ScrollTargetHolder(root);
    if (holder->target == target) return;
    holder->target = target;
    // Observers may rebuild views while they hear of it: tell only those still alive.
    std::vector<QPointer<QObject>> inside;
    for (QObject* object : root->findChildren<QObject*>())
        if (dynamic_cast<SettingsScrollTargetObserver*>(object)) inside.emplace_back(object);
    // An observer may set another target; the check below then ends this round, so nobody hears a
    // stale value late.
    const QPointer<ScrollTargetHolder> alive(holder);
    for (const QPointer<QObject>& object : inside)
        if (object && alive && alive->target == target)
            dynamic_cast<SettingsScrollTargetObserver*>(object.data())->settingsScrollTargetChanged(target);
}

std::optional<QString> settingsScrollTarget(const QWidget* view) {
    if (const ScrollTargetHolder* holder = nearestHolder<ScrollTargetHolder>(view)) return holder->target;
    return std::nullopt;
}

} // namespace tunewell
