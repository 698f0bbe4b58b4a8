/*
 * Keeps parked hover changes in one hash keyed by channel: defer() overwrites the channel's entry,
 * resume() takes it out and runs it, and cancelling needs a matching item key.
 */
#include "dock/DockIconHoverSuppression.h"

namespace quayline {

QHash<QString, DockIconHoverSuppression::DeferredResume>& DockIconHoverSuppression::table() {
    static QHash<QString, DeferredResume> parked;
    return parked;
}

void DockIconHoverSuppression::defer(const QString& channel, const QString& itemKey, std::function<void()> action) {
    table().insert(channel, DeferredResume{itemKey, std::move(action)});
}

void DockIconHoverSuppression::resume(const QString& channel) {
    const auto it = table().find(channel);
    if (it == table().end()) return;
    // Moved out and erased before the call, so the action can park a new change in the same
    // channel without losing it.
    const std::function<void()> action = std::move(it->action);
    table().erase(it);
    if (action) action();
}

void DockIconHoverSuppression::cancelDeferredResume(const QString& channel, const QString& itemKey) {
    const auto it = table().constFind(channel);
    if (it != table().cend() && it->key == itemKey) table().remove(channel);
}

bool DockIconHoverSuppression::hasDeferredResume(const QString& channel) {
    return table().contains(channel);
}

} // namespace quayline
