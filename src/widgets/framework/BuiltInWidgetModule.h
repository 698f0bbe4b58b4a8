#pragma once

#include "widgets/framework/BuiltInWidgetCategory.h"
#include "widgets/framework/BuiltInWidgetContext.h"
#include "widgets/framework/BuiltInWidgetFace.h"
#include "widgets/framework/BuiltInWidgetTap.h"
#include "widgets/framework/WidgetOptionDescriptor.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quayline {

// One kind of built-in widget. A module is stateless: the registry holds one object per kind, and whatever
// belongs to a placed widget reaches it through the context or lives in the widget state store (keyed by
// the context's instance id, or by the module's id for state all its instances share). Everything is called
// on the main thread.
class BuiltInWidgetModule {
public:
    virtual ~BuiltInWidgetModule() = default;

    // The widget type id, unique among modules: a `WidgetInstance`'s `typeId`.
    virtual QString id() const = 0;
    // Localized.
    virtual QString name() const = 0;
    // The symbol name of its catalogue entry.
    virtual QString symbol() const = 0;
    virtual BuiltInWidgetCategory category() const { return BuiltInWidgetCategory::clocks; }
    // Extra localized search words of the picker.
    virtual QStringList keywords() const { return {}; }
    // What the user can set per instance, in display order.
    virtual std::vector<WidgetOptionDescriptor> optionDescriptors() const { return {}; }
    // False: the tile insets the face by 3 points on every side.
    virtual bool fillsSlot() const { return false; }
    // The tile of such a widget takes dropped files.
    virtual bool hostsDropTarget() const { return false; }

    virtual std::unique_ptr<BuiltInWidgetFace> dockView(const BuiltInWidgetContext& context) const = 0;
    virtual BuiltInWidgetTap tap(const BuiltInWidgetContext& context) const;
    // The panel's content, which calls `dismiss` to close the panel; null: the widget has no panel. The caller
    // owns the widget.
    virtual QWidget* panelView(const BuiltInWidgetContext& context, std::function<void()> dismiss) const;
    virtual std::optional<QString> tooltip(const BuiltInWidgetContext& context) const;
    // Drops per-instance resources (timers, schedules, notifications) of instances no longer placed.
    virtual void pruneInstances(const QSet<QString>& keeping) const;

    // Asks for a panel with a dismiss that does nothing and drops it.
    bool hasPanel(const BuiltInWidgetContext& context) const;

protected:
    BuiltInWidgetModule() = default;
};

} // namespace quayline
