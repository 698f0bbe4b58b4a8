#pragma once

#include "model/WidgetInstance.h"
#include "widgets/framework/BuiltInWidgetRegistry.h"
#include "widgets/framework/BuiltInWidgetStackPresence.h"

#include <QString>

#include <map>
#include <vector>

namespace quayline {

// What a widget stack tile has announced to the presence-aware modules of its widgets: being shown
// announces every such instance, a change announces new and changed ones and withdraws removed ones, and
// going away (or being destroyed) withdraws them all, so every announcement is eventually withdrawn.
class WidgetStackMountLifecycle {
public:
    explicit WidgetStackMountLifecycle(const BuiltInWidgetRegistry& registry = BuiltInWidgetRegistry::shared());
    ~WidgetStackMountLifecycle();

    WidgetStackMountLifecycle(const WidgetStackMountLifecycle&) = delete;
    WidgetStackMountLifecycle& operator=(const WidgetStackMountLifecycle&) = delete;

    void shown(const std::vector<WidgetInstance>& instances) { reconcile(instances); }
    void changed(const std::vector<WidgetInstance>& instances) { reconcile(instances); }
    void gone() { reconcile({}); }

    // Instance ids announced now.
    std::vector<QString> heldIds() const;

private:
    struct Held {
        WidgetInstance instance;
        const BuiltInWidgetStackPresence* module = nullptr;
    };
    void reconcile(const std::vector<WidgetInstance>& instances);

    const BuiltInWidgetRegistry& m_registry;
    std::map<QString, Held> m_held;
};

} // namespace quayline
