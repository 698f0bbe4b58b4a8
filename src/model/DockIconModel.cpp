/*
 * Turns app states, minimized windows and the other pinned items into one cell type, and gives
 * each cell an identity and an equality. `kind` says which of the remaining fields carry data: a
 * factory fills those for its kind, and the id and comparison methods read only those. A new kind
 * therefore needs a branch in each of them. Widget stack references are resolved while the cell is
 * built, through the shared profile manager if there is one.
 */
#include "model/DockIconModel.h"

#include "core/DebugLogger.h"
#include "model/DockProfileManager.h"

#include <QHash>
#include <QSet>

namespace quayline {

DockIconModel DockIconModel::fromApp(DockAppState state) {
    DockIconModel model;
    model.kind = Kind::app;
    model.app = std::move(state);
    return model;
}

DockIconModel DockIconModel::fromMinimizedWindow(OrphanedWindowState window) {
    DockIconModel model;
    model.kind = Kind::minimizedWindow;
    model.minimizedWindow = std::move(window);
    return model;
}

DockIconModel DockIconModel::fromItem(const platform::Platform& platform, const DockItem& item,
                                      const DockAppState::IconScales& customIconScales, int runningCount,
                                      bool isLaunching, const QSet<pid_t>& memberPIDs, const QStringList& openMemberIDs,
                                      double customIconInsetPadding, double customIconBaseSize) {
    using ItemKind = DockItem::Kind;
    DockIconModel model;
    // A lambda, so that the presentation is worked out only for the kinds that show an icon.
    const auto presentation = [&] {
        return DockItemIconPresentation::forItem(platform, item, customIconScales, customIconInsetPadding,
                                                 customIconBaseSize);
    };
    switch (item.kind) {
    case ItemKind::folder:
    case ItemKind::file:
    case ItemKind::url:
        model.kind = item.kind == ItemKind::folder ? Kind::folder
                     : item.kind == ItemKind::file ? Kind::file
                                                   : Kind::url;
        model.item = item;
        model.icon = presentation();
        break;
    case ItemKind::appGroup:
        model.kind = Kind::appGroup;
        model.item = item;
        model.items = item.items;
        model.icon = presentation();
        // The running count, launch state, pids and open members matter to groups alone; for other
        // kinds these arguments are ignored.
        model.runtime = AppGroupRuntime{runningCount, isLaunching, memberPIDs, openMemberIDs};
        break;
    case ItemKind::separator:
        model.kind = Kind::separator;
        model.rawId = item.itemId;
        break;
    case ItemKind::spacer:
        model.kind = Kind::spacer;
        model.rawId = item.itemId;
        break;
    case ItemKind::widgetStackReference:
        model.kind = Kind::widgetStack;
        // The cell holds its own copy of the configuration, so a later change to the stack shows
        // only in a newly built cell.
        model.widgetStack = widgetStackConfig(item);
        break;
    case ItemKind::zoneBoundary:
        model.kind = Kind::zoneBoundary;
        model.edge = item.edge;
        break;
    case ItemKind::runningAppsAnchor:
        model.kind = Kind::runningAppsAnchor;
        break;
    case ItemKind::handoffAnchor:
        model.kind = Kind::handoffAnchor;
        break;
    case ItemKind::app:
        // A programming error, but one wrong cell must not take the dock down.
        DebugLogger::log(QStringLiteral("[DockIconModel] Use DockIconModel.app(DockAppState) for app items"),
                         item.id());
        model.kind = Kind::spacer;
        model.rawId = QStringLiteral("placeholder:") + item.id();
        break;
    }
    return model;
}

QString DockIconModel::id() const {
    switch (kind) {
    case Kind::app:
        return app.id;
    case Kind::folder:
    case Kind::file:
    case Kind::url:
    case Kind::appGroup:
        return item.id();
    case Kind::separator:
    case Kind::spacer:
        return rawId;
    case Kind::widgetStack:
        return widgetStack.id;
    case Kind::minimizedWindow:
        return minimizedWindow.id;
    case Kind::zoneBoundary:
        // Boundary ids depend on the edge alone and anchor ids are constant, so two such cells of
        // the same sort in one list cannot be told apart by id.
        return QStringLiteral("zoneBoundary:") +
               (edge == DockZoneEdge::leading ? QStringLiteral("leading") : QStringLiteral("trailing"));
    case Kind::runningAppsAnchor:
        return QStringLiteral("runningAppsAnchor");
    case Kind::handoffAnchor:
        return QStringLiteral("handoffAnchor");
    }
    return {};
}

QString DockIconModel::configurationItemID() const {
    switch (kind) {
    case Kind::app:
        // Cells made from one pinned item all answer with that item's id here, even where their
        // own ids differ.
        return app.pinnedItem ? app.pinnedItem->id() : app.id;
    case Kind::separator:
        // id() gives the bare id for separators, spacers and widget stacks; the prefix is added
        // only here, so rawId "a1" becomes "separator:a1". The two results are not interchangeable
        // for these kinds.
        return QStringLiteral("separator:") + rawId;
    case Kind::spacer:
        return QStringLiteral("spacer:") + rawId;
    case Kind::widgetStack:
        return QStringLiteral("widgetStack:") + widgetStack.id;
    default:
        return id();
    }
}

bool DockIconModel::operator==(const DockIconModel& other) const {
    // Has to come first, since the fields compared below have a meaning only for their own kind.
    if (kind != other.kind) return false;
    switch (kind) {
    case Kind::app:
        return app == other.app;
    case Kind::folder:
    case Kind::file:
    case Kind::url:
        // Just the id and the icon scale count: a different picture under the same id and scale
        // leaves the cells equal.
        return item.id() == other.item.id() && icon.customIconScale == other.icon.customIconScale;
    case Kind::appGroup:
        // Groups compare the full item and the runtime data, so a member starting or a launch
        // beginning makes the cell unequal.
        return item == other.item && items == other.items && icon.customIconScale == other.icon.customIconScale &&
               runtime == other.runtime;
    case Kind::separator:
    case Kind::spacer:
        return rawId == other.rawId;
    case Kind::widgetStack:
        return widgetStack == other.widgetStack;
    case Kind::minimizedWindow:
        // Previews are compared by presence, not by content. The first preview to arrive makes the
        // cells unequal; replacing it with another one does not.
        return minimizedWindow.id == other.minimizedWindow.id && minimizedWindow.title == other.minimizedWindow.title &&
               minimizedWindow.previewImage.has_value() == other.minimizedWindow.previewImage.has_value();
    case Kind::zoneBoundary:
        return edge == other.edge;
    case Kind::runningAppsAnchor:
    case Kind::handoffAnchor:
        return true;
    }
    return false;
}

WidgetStackConfig widgetStackConfig(const DockItem& item) {
    std::optional<WidgetStackConfig> found;
    // An existing manager has the last word: if it does not know the id, the built-in stacks are
    // not tried.
    if (const DockProfileManager* manager = DockProfileManager::shared())
        found = manager->widgetStack(item.itemId);
    else
        found = WidgetStackConfig::defaultStack(item.itemId);
    if (found) return *found;
    // A reference to a stack that is gone still gets a cell, so the user can remove it.
    WidgetStackConfig placeholder;
    // With the id kept, the cell's configurationItemID() still names the reference, as
    // "widgetStack:" and the item id.
    placeholder.id = item.itemId;
    return placeholder;
}

// Open members come first, in the order of `openMemberIDs`, then the rest in stored order: [A, B,
// C, D] with open [C, A] gives [C, A, B, D].
std::vector<DockItem> orderedAppGroupMembers(const std::vector<DockItem>& items, const QStringList& openMemberIDs) {
    if (openMemberIDs.isEmpty()) return items;
    // Holds pointers into `items`, which stays unchanged throughout. Of members with the same id
    // the first is entered.
    QHash<QString, const DockItem*> byId;
    for (const DockItem& item : items)
        if (!byId.contains(item.id())) byId.insert(item.id(), &item);
    std::vector<DockItem> ordered;
    // An open id without a member in the group yields a null pointer and is skipped.
    for (const QString& id : openMemberIDs)
        if (const DockItem* item = byId.value(id)) ordered.push_back(*item);
    const QSet<QString> open(openMemberIDs.cbegin(), openMemberIDs.cend());
    for (const DockItem& item : items)
        if (!open.contains(item.id())) ordered.push_back(item);
    return ordered;
}

} // namespace quayline
