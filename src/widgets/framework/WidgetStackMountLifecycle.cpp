/*
 * Compares the instances a tile has now with those it announced before, and tells the modules only
 * the difference. Showing, changing and going away all run through reconcile, with m_held as the
 * memory between calls.
 */
#include "widgets/framework/WidgetStackMountLifecycle.h"

#include "widgets/framework/BuiltInWidgetStackPresence.h"

namespace quayline {

WidgetStackMountLifecycle::WidgetStackMountLifecycle(const BuiltInWidgetRegistry& registry)
    : m_registry(registry) {}

WidgetStackMountLifecycle::~WidgetStackMountLifecycle() {
    // This leaves m_held empty, so an earlier call to gone makes this one do nothing.
    gone();
}

std::vector<QString> WidgetStackMountLifecycle::heldIds() const {
    std::vector<QString> ids;
    for (const auto& [id, held] : m_held)
        ids.push_back(id);
    return ids;
}

void WidgetStackMountLifecycle::reconcile(const std::vector<WidgetInstance>& instances) {
    std::map<QString, Held> wanted;
    for (const WidgetInstance& instance : instances) {
        const auto* module = dynamic_cast<const BuiltInWidgetStackPresence*>(m_registry.resolve(instance));
        if (!module) continue;
        wanted[instance.id] = Held{instance, module};
        const auto previous = m_held.find(instance.id);
        if (previous != m_held.end() && previous->second.instance == instance) continue;
        // Began before ended, so a count per instance id never drops to zero while only options change.
        module->stackPresenceBegan(instance.id, m_registry.optionValues(*module, &instance));
        // The end goes to the module that heard the beginning, even if the instance now resolves
        // to another.
        if (previous != m_held.end()) previous->second.module->stackPresenceEnded(instance.id);
    }
    // An id lands here when its instance was removed or no longer resolves to a presence-aware
    // module.
    for (const auto& [id, held] : m_held)
        if (!wanted.count(id)) held.module->stackPresenceEnded(id);
    m_held = std::move(wanted);
}

} // namespace quayline
